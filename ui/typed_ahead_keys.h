// Keys typed as a box or dialog opens, before the X server has given it the
// keyboard: X sends them to the window underneath, which the box blocks and
// Qt drops them for. They are kept and sent again once the box has the focus.
#pragma once

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QList>
#include <QObject>

#include <array>

class QWindow;
struct xcb_key_press_event_t;

class TypedAheadKeys : public QObject, public QAbstractNativeEventFilter {
public:
    // Takes the application's X events from now on; does nothing off X11.
    TypedAheadKeys();
    ~TypedAheadKeys() override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    // The window Qt hands a key to: its focus window, or with none, the
    // window X sent the key to.
    static QWindow* ReceiverOf(const xcb_key_press_event_t& key);
    // The box or dialog that blocks `receiver`, if any.
    static QWindow* BoxOver(const QWindow* receiver);
    // The box has the focus: what was typed ahead goes to it, in order.
    void SendKept(QWindow* focus);

    bool installed_ = false;
    // Raw key events as X sent them (32 bytes, as every core event), oldest first.
    QList<std::array<char, 32>> kept_;
};
