// Network play as the program sees it: an interface, and the loader of the
// module that implements it. The module (zalpograd-network.so) carries Qt
// Network and everything of network play, so that the plain program never
// loads them: it is loaded only when the command line asks for a match.
#pragma once

#include <QString>

#include <memory>
#include <optional>

class MatchWindow;

// How network play is to behave, as the program's start decides it.
struct NetworkSettings {
    // Milliseconds a broken connection may take to come back; the protocol's
    // own time where none is given.
    std::optional<int> restoreMs;
};

class NetworkPlay {
public:
    virtual ~NetworkPlay() = default;
    // Waits for one opponent on `port`, on every interface.
    virtual void Host(quint16 port) = 0;
    virtual void Join(const QString& host, quint16 port) = 0;
    // Asks for the address first; a cancelled dialog leaves the window as
    // the plain program starts.
    virtual void AskAndJoin() = 0;
    // The program is ending: lets go of the link, then waits at most `ms` for
    // what was sent to leave, so that the opponent hears that we left.
    virtual void Close(int ms) = 0;
};

// The module's one entry point, by this name: a new NetworkPlay for the
// window, which must outlive it.
using NetworkPlayFactory = NetworkPlay* (*)(MatchWindow& window, const NetworkSettings& settings);
inline constexpr char NetworkPlayEntry[] = "ZalpogradNetworkPlay";

// Loads the module, from beside the program (a build) or from its private
// folder (an installed program), and makes its network play for the window.
// Nothing, with `error` set, when it cannot; a module once loaded stays.
std::unique_ptr<NetworkPlay> LoadNetworkPlay(MatchWindow& window, const NetworkSettings& settings, QString& error);
