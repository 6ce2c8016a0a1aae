#include "platform_choice.h"

namespace {

bool IsSet(const std::optional<std::string>& value)
{
    return value && !value->empty();
}

} // namespace

std::string ChosenPlatform(const PlatformEnvironment& environment, const std::function<bool()>& xServerReachable)
{
    // Qt takes an empty QT_QPA_PLATFORM for an unset one, and so do we.
    if (IsSet(environment.qtPlatform) || !IsSet(environment.display))
        return {};
    // A Wayland session with XWayland offers both, and Qt would take Wayland.
    const bool waylandInSight = IsSet(environment.waylandDisplay) || environment.sessionType == "wayland";
    if (waylandInSight && !xServerReachable())
        return {};
    return "xcb";
}
