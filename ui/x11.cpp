#include "x11.h"

#include <QGuiApplication>
#include <QWindow>

#include <xcb/xcb.h>
// The XKB header names a member `explicit`, a C++ keyword: renamed for its
// length, as Qt's own X code does.
#define explicit xkb_explicit
#include <xcb/xkb.h>
#undef explicit

#include <cstdint>
#include <cstdlib>

xcb_connection_t* ApplicationXConnection()
{
    if (qGuiApp == nullptr || QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

bool XServerReachable(const QByteArray& display)
{
    if (display.isEmpty())
        return false;
    xcb_connection_t* connection = xcb_connect(display.constData(), nullptr);
    const bool reachable = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return reachable;
}

// Without it, X sends a release before every repeated press, and the only
// way to tell such a release from the real one is whether the next press has
// come in already: Qt looks only at the first event queued after it, and
// asking the server whether the key is still down answers for the moment of
// asking, after any quick second press. Both lost keys typed fast, on a busy
// machine and always under a screen reader, which holds every key event for
// a round trip before Qt sees it.
void AskForDetectableAutoRepeat()
{
    xcb_connection_t* connection = ApplicationXConnection();
    if (connection == nullptr)
        return;
    constexpr std::uint32_t Flag = XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT;
    const xcb_xkb_per_client_flags_cookie_t cookie =
        xcb_xkb_per_client_flags(connection, XCB_XKB_ID_USE_CORE_KBD, Flag, Flag, 0, 0, 0);
    // A server that refuses leaves Qt's own marking of repeats, which the key
    // map reads as well: neither its answer nor an error is of use.
    xcb_discard_reply(connection, cookie.sequence);
}

void RequestTitleOnly(QWindow* window)
{
    xcb_connection_t* connection = ApplicationXConnection();
    if (connection == nullptr || window == nullptr)
        return;
    static const char Name[] = "_MOTIF_WM_HINTS";
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof Name - 1, Name), nullptr);
    if (atom == nullptr)
        return;
    // flags (functions, decorations), functions (move), decorations (border,
    // title), input mode, status.
    enum : std::uint32_t { Functions = 1, Decorations = 2, Move = 4, Border = 2, Title = 8 };
    const std::uint32_t hints[5] = {Functions | Decorations, Move, Border | Title, 0, 0};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window->winId()), atom->atom,
                        atom->atom, 32, 5, hints);
    std::free(atom);
    xcb_flush(connection);
}
