// A screen reader's bridge that comes up once the window is active: Qt's
// bridge to screen readers connects to the accessibility bus in the
// background, and the window's activation and first focus, told before it is
// up, were lost; a screen reader announces a new program only on them. They
// are told again as soon as the bridge is up.
#pragma once

#include <QAccessible>
#include <QPointer>
#include <QWidget>

#include <functional>

class ScreenReaderArrival : public QAccessible::ActivationObserver {
public:
    // `window` is the main window; `tellFocus` tells screen readers where the
    // keyboard is in it. Made before the window shows, to see the bridge come up.
    ScreenReaderArrival(QWidget& window, std::function<void()> tellFocus);
    ~ScreenReaderArrival() override;
    ScreenReaderArrival(const ScreenReaderArrival&) = delete;
    ScreenReaderArrival& operator=(const ScreenReaderArrival&) = delete;

    void accessibilityActiveChanged(bool active) override;

private:
    void Retell();

    QPointer<QWidget> window_;
    std::function<void()> tellFocus_;
};
