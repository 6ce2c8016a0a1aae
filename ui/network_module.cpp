// The entry point of the network module, which the program finds by name once
// it has loaded the module (network_play.h).
#include "network_match.h"

extern "C" Q_DECL_EXPORT NetworkPlay* ZalpogradNetworkPlay(MatchWindow& window, const NetworkSettings& settings)
{
    NetworkMatch::Setup setup;
    setup.restoreMs = settings.restoreMs;
    return new NetworkMatch(window, std::move(setup));
}
