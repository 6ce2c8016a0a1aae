// Two games playing one network match, headless: each side a Game on its own
// fake window and virtual clock, with a SessionOpponent over a link. In
// memory, every frame is delivered by the test as an event of its own, so a
// match replays exactly; the network invariants are checked after each.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "deck_cells.h"
#include "fake_port.h"
#include "game.h"
#include "memory_link.h"
#include "net_texts.h"
#include "network_invariants.h"
#include "session_opponent.h"
#include "test_key_names.h"

// One side of the match: a window and its game, and once connected, its opponent.
struct GameSide {
    // On `clock` when given, as network play's own timers may need; else on
    // a clock of its own.
    explicit GameSide(int player, VirtualClock* clock = nullptr) : player(player), port(clock)
    {
        port.dispatch = [this](TimerId timer) { game.TimerFired(timer); };
        game.ShowStartPicture(); // as the window does when it first shows
    }

    void Connect(MatchLink& link)
    {
        opponent = std::make_unique<SessionOpponent>(link, player == 1 ? Role::Host : Role::Joiner, game,
                                                     SessionOpponent::WhenOver{}, coin);
    }

    const MatchState& Match() const { return game.State(); }
    invariants::Shown Shown() const
    {
        return {port.counterVisible, port.counterCaption, port.finishVisible, port.messageVisible, port.messageCaption,
                port.hint};
    }
    // The first rule broken now: the network's while its match lasts, a
    // local match's after.
    std::optional<std::string> Broken() const
    {
        if (port.closed)
            return std::nullopt;
        if (invariants::PlaysAcrossNetwork(Match()))
            return invariants::BrokenNetwork(game, port, Shown(), [](const std::string& message) {
                return message == NetOpponentLeft || message == NetConnectionLost ||
                       message.starts_with(NetRulesBrokenPrefix + "\n");
            });
        return invariants::Broken(game, port, Shown());
    }
    bool Shows(const std::string& message) const { return port.messageVisible && port.messageCaption == message; }

    const int player; // 1 the host, 2 the joiner, and so the players the coin makes them unless told otherwise
    // The halves of the coin this side tosses: both sides' alike make the host player 1.
    CoinSource coin = [] { return Coin{}; };
    FakePort port;
    Game game{port, [this] { return 36'000'000u + static_cast<std::uint32_t>(port.Now()); }, TestKeyNames()};
    std::unique_ptr<SessionOpponent> opponent;
};

// The two sides joined in memory, and the moves a test makes them play.
class NetworkPair {
public:
    MemoryLinkPair link;
    GameSide host{1};
    GameSide joiner{2};

    // Every rule is checked at the end of every event of either side.
    NetworkPair()
    {
        host.port.changed = [this] { Check("after an event of player 1"); };
        joiner.port.changed = [this] { Check("after an event of player 2"); };
    }
    // The opponents go last of all, each telling its game that the
    // connection is lost: nothing checks the other side then, half gone.
    virtual ~NetworkPair()
    {
        host.port.changed = nullptr;
        joiner.port.changed = nullptr;
    }
    NetworkPair(const NetworkPair&) = delete;
    NetworkPair& operator=(const NetworkPair&) = delete;

    GameSide& Other(const GameSide& side) { return &side == &host ? joiner : host; }

    void Connect()
    {
        host.Connect(link.First());
        joiner.Connect(link.Second());
        Check("once connected");
        Deliver(); // the coin
    }

    // Both sides back in their event loops: every rule must hold.
    virtual void Check(const std::string& where)
    {
        for (GameSide* side : {&host, &joiner}) {
            if (auto broken = side->Broken())
                ADD_FAILURE() << "player " << side->player << ", " << where << ": " << *broken;
        }
    }

    // Hands every frame in flight to its side; bounded, as a match has few.
    void Deliver()
    {
        for (int i = 0; i < 10000 && link.DeliverOne(); ++i) {
        }
        Check("after the frames arrived");
    }

    void Act(GameSide& side, ActionKind kind, Cell cell = {-1, -1})
    {
        side.game.Perform({kind, cell});
        Check("after an action of player " + std::to_string(side.player));
    }

    void WaitOutMessage(GameSide& side)
    {
        ASSERT_EQ(side.Match().phase, MatchPhase::Message);
        ASSERT_TRUE(side.port.AdvanceUntil([&side] { return side.Match().phase != MatchPhase::Message; }, MessageDelayMs));
        Check("after a message of player " + std::to_string(side.player) + " ended");
    }

    // Connected, both fleets placed as they stand at the start, the host
    // about to aim and the joiner under "Ходит соперник".
    void ToFirstSalvo()
    {
        Connect();
        for (GameSide* side : {&host, &joiner}) {
            WaitOutMessage(*side);
            ASSERT_EQ(side->Match().phase, MatchPhase::Placing);
            Act(*side, ActionKind::Finish);
        }
        Deliver();
        WaitOutMessage(host);
        ASSERT_EQ(host.Match().phase, MatchPhase::Aiming);
        ASSERT_TRUE(joiner.Shows(OpponentsTurnMessage));
    }

    // Marks `cells` and fires; a box that asks is answered Yes.
    void Fire(GameSide& side, const std::vector<Cell>& cells)
    {
        ASSERT_EQ(side.Match().phase, MatchPhase::Aiming);
        for (const Cell& cell : cells)
            Act(side, ActionKind::Mark, cell.x, cell.y);
        side.port.answer = [](const std::string&) { return true; };
        Act(side, ActionKind::Finish);
        side.port.answer = nullptr;
        Deliver();
    }

    // The shooter has seen its results and hands the turn on; the other side's turn message is waited out.
    void PassAndBeginNextTurn(GameSide& shooter)
    {
        ASSERT_EQ(shooter.Match().phase, MatchPhase::Results);
        Act(shooter, ActionKind::Finish);
        Deliver();
        WaitOutMessage(Other(shooter));
    }

    void Act(GameSide& side, ActionKind kind, int x, int y) { Act(side, kind, Cell{x, y}); }
};

class NetworkMatchTest : public ::testing::Test, public NetworkPair {};
