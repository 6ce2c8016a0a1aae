// What tests read of network play's own state, which it keeps to itself: the
// classes name this as their friend, and nothing public exists for tests alone.
#pragma once

#include "match_host.h"
#include "match_session.h"
#include "session_opponent.h"

struct NetTestAccess {
    // The cells opened so far, ours to their salvos and theirs to ours: a
    // hit where a deck was opened, a miss where water was.
    static const CellGrid& OursOpened(const MatchSession& session) { return session.oursOpened_; }
    static const CellGrid& TheirsOpened(const MatchSession& session) { return session.theirsOpened_; }
    static const MatchSession& Session(const SessionOpponent& opponent) { return opponent.session_; }
    // Callers that connected and have not greeted yet, and the opponent once one has.
    static int PendingCallers(const MatchHost& host) { return int(host.pending_.size()); }
    static const TcpLink* Opponent(const MatchHost& host) { return host.opponent_; }
};
