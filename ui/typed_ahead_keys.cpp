#include "typed_ahead_keys.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstring>

#include "x11.h"

static_assert(sizeof(xcb_key_press_event_t) == 32);

TypedAheadKeys::TypedAheadKeys()
{
    if (ApplicationXConnection() == nullptr)
        return;
    QCoreApplication::instance()->installNativeEventFilter(this);
    installed_ = true;
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &TypedAheadKeys::SendKept);
}

TypedAheadKeys::~TypedAheadKeys()
{
    if (installed_)
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

// Qt and X can disagree on the focus: a window manager that was held up can
// map a box without giving it X's focus; Qt takes the box for its focus all
// the same, and once the box closes it has no focus window, while X goes on
// sending the keys to the window underneath.
QWindow* TypedAheadKeys::ReceiverOf(const xcb_key_press_event_t& key)
{
    if (QWindow* focus = QGuiApplication::focusWindow())
        return focus;
    const QWindowList windows = QGuiApplication::topLevelWindows();
    for (QWindow* window : windows) {
        if (window->handle() != nullptr && window->winId() == key.event)
            return window;
    }
    return nullptr;
}

QWindow* TypedAheadKeys::BoxOver(const QWindow* receiver)
{
    QWindow* box = QGuiApplication::modalWindow();
    if (box == nullptr || receiver == nullptr || receiver == box)
        return nullptr;
    // Only the windows the box stands over: a box of its own, or a popup
    // of the box, has the keys already.
    for (QWindow* under = box->transientParent(); under != nullptr; under = under->transientParent()) {
        if (under == receiver)
            return box;
    }
    return nullptr;
}

bool TypedAheadKeys::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const std::uint8_t type = event->response_type & 0x7f;
    if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE)
        return false;
    const auto* key = static_cast<const xcb_key_press_event_t*>(message);
    // Once kept, every later key waits its turn, so that none overtakes another.
    if (kept_.isEmpty() && BoxOver(ReceiverOf(*key)) == nullptr)
        return false;
    if (QGuiApplication::modalWindow() == nullptr) {
        kept_.clear(); // the box went before it had the keys: nothing is theirs now
        return false;
    }
    std::array<char, 32> raw;
    std::memcpy(raw.data(), message, raw.size());
    kept_.append(raw);
    return true;
}

void TypedAheadKeys::SendKept(QWindow* focus)
{
    if (kept_.isEmpty())
        return;
    QWindow* box = QGuiApplication::modalWindow();
    if (box == nullptr) {
        kept_.clear();
        return;
    }
    if (focus != box)
        return;
    xcb_connection_t* connection = ApplicationXConnection();
    for (const std::array<char, 32>& raw : std::as_const(kept_)) {
        xcb_key_press_event_t key;
        std::memcpy(&key, raw.data(), sizeof key);
        key.event = static_cast<xcb_window_t>(box->winId());
        key.child = XCB_NONE;
        // No event mask: X hands it to the client that made the window, us.
        xcb_send_event(connection, 0, key.event, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&key));
    }
    kept_.clear();
    xcb_flush(connection);
}
