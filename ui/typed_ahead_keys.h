// Keys typed as a box or dialog opens, before the X server has given it the
// keyboard: X sends them to the window underneath, which the box blocks and
// Qt drops them for. They are kept and sent again once the box has the focus.
// So are the keys Qt has read already but not yet handed out as the box
// opens: handed out behind it, they too would reach a blocked window.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QList>
#include <QObject>

#include <array>

class QWindow;

class TypedAheadKeys : public QObject, public QAbstractNativeEventFilter {
public:
    // Takes the application's X events from now on; does nothing off X11.
    TypedAheadKeys();
    ~TypedAheadKeys() override;

    // A box or dialog is about to open over the windows: the input read from
    // X so far is handed out now, before it blocks them, its keys kept for
    // the box and its clicks dropped, as the box would drop them.
    void TakeKeysReadAlready();

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using RawEvent = std::array<char, 32>; // a core X event, as X sent it

    // The box or dialog that blocks the window with the focus, if any.
    static QWindow* BoxOverFocus();
    // The box has the focus: what was typed ahead goes to it, in order.
    void SendKept(QWindow* focus);
    // The key event as X sent it, among those let through lately.
    const RawEvent* LetThrough(const QEvent& event) const;

    bool installed_ = false;
    bool taking_ = false; // TakeKeysReadAlready is under way
    // Raw key events kept for the box, oldest first.
    QList<RawEvent> kept_;
    // The key events let through to Qt lately, oldest first: a few seconds'
    // typing, more than Qt can have read and not handed out.
    QList<RawEvent> letThrough_;
};
