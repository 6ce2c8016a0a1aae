// Which window system the program asks Qt for. Placing the window and its
// dialogs and keeping buttons off their title bars need X11; a Wayland client
// can do neither, so where an X server is within reach the program uses it.
#pragma once

#include <functional>
#include <optional>
#include <string>

// The environment as the program finds it; an unset variable is nullopt.
struct PlatformEnvironment {
    std::optional<std::string> qtPlatform; // QT_QPA_PLATFORM
    std::optional<std::string> display; // DISPLAY
    std::optional<std::string> waylandDisplay; // WAYLAND_DISPLAY
    std::optional<std::string> sessionType; // XDG_SESSION_TYPE
};

// "xcb" when the program must ask Qt for X11; empty when Qt's own choice
// stands: the user chose a platform, or no X server can be reached (a bare
// Wayland session, where the program still runs, only less exactly placed).
// `xServerReachable` is called only where Wayland is in sight, as Qt would
// take it: elsewhere Qt takes X11 itself, and asking the server first would
// cost a connection of its own before Qt's.
std::string ChosenPlatform(const PlatformEnvironment& environment, const std::function<bool()>& xServerReachable);
