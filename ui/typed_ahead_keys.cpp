#include "typed_ahead_keys.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstring>

#include "x11.h"

static_assert(sizeof(xcb_key_press_event_t) == 32);

namespace {

constexpr qsizetype LetThroughKept = 64;

xcb_key_press_event_t KeyEventOf(const std::array<char, 32>& raw)
{
    xcb_key_press_event_t key;
    std::memcpy(&key, raw.data(), sizeof key);
    return key;
}

} // namespace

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

QWindow* TypedAheadKeys::BoxOverFocus()
{
    QWindow* box = QGuiApplication::modalWindow();
    QWindow* focus = QGuiApplication::focusWindow();
    if (box == nullptr || focus == nullptr || focus == box)
        return nullptr;
    // Only the windows the box stands over: a box of its own, or a popup
    // of the box, has the keys already.
    for (QWindow* under = box->transientParent(); under != nullptr; under = under->transientParent()) {
        if (under == focus)
            return box;
    }
    return nullptr;
}

// Qt reads X's events in batches and hands each out after the whole batch is
// read: a key typed right after the click that opens a box can be read with
// it, and handed out once the box blocks the window it was typed into, where
// Qt drops it. Everything X has sent up to now is handed out here instead,
// while nothing blocks it yet.
void TypedAheadKeys::TakeKeysReadAlready()
{
    if (!installed_ || taking_)
        return;
    taking_ = true;
    qApp->installEventFilter(this);
    QGuiApplication::sync();
    qApp->removeEventFilter(this);
    taking_ = false;
}

bool TypedAheadKeys::eventFilter(QObject* watched, QEvent* event)
{
    if (!taking_ || !event->spontaneous() || !watched->isWindowType())
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        if (const RawEvent* raw = LetThrough(*event)) {
            kept_.append(*raw);
            return true;
        }
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
        return true;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

const TypedAheadKeys::RawEvent* TypedAheadKeys::LetThrough(const QEvent& event) const
{
    const auto& key = static_cast<const QKeyEvent&>(event);
    const std::uint8_t type = event.type() == QEvent::KeyPress ? XCB_KEY_PRESS : XCB_KEY_RELEASE;
    for (const RawEvent& raw : letThrough_) {
        const xcb_key_press_event_t sent = KeyEventOf(raw);
        if ((sent.response_type & 0x7f) == type && sent.detail == key.nativeScanCode() && sent.time == key.timestamp())
            return &raw;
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
    RawEvent raw;
    std::memcpy(raw.data(), message, raw.size());
    // Once kept, every later key waits its turn, so that none overtakes another.
    if (taking_ || (kept_.isEmpty() && BoxOverFocus() == nullptr)) {
        letThrough_.append(raw);
        if (letThrough_.size() > LetThroughKept)
            letThrough_.removeFirst();
        return false;
    }
    if (QGuiApplication::modalWindow() == nullptr) {
        kept_.clear(); // the box went before it had the keys: nothing is theirs now
        return false;
    }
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
    for (const RawEvent& raw : std::as_const(kept_)) {
        xcb_key_press_event_t key = KeyEventOf(raw);
        key.event = static_cast<xcb_window_t>(box->winId());
        key.child = XCB_NONE;
        // No event mask: X hands it to the client that made the window, us.
        xcb_send_event(connection, 0, key.event, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&key));
    }
    kept_.clear();
    xcb_flush(connection);
}
