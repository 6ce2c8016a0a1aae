// Random abuse of network matches: seeded sessions of random events on two
// games joined in memory (actions on either side, its clock run on, frames
// delivered a few at a time, boxes answered while frames arrive behind them,
// leaving in every way, a link cut now and then), every rule of both sides
// checked after every event. Between two honest games nobody is ever accused,
// once the frames are through both sides agree on every shot and one of them
// can always move, and a side that is left is told so.
//
//   ZALPOGRAD_NET_ABUSE_EVENTS  events in all (200,000 unless set)
//   ZALPOGRAD_NET_ABUSE_SEED    the seed of the first session (a fixed one unless set)
#include <cstdlib>
#include <deque>
#include <iostream>
#include <iterator>
#include <random>
#include <sstream>

#include "net_texts.h"
#include "network_fixture.h"

namespace {

constexpr int SessionLength = 3000;
constexpr std::size_t TraceLength = 40;

std::uint64_t FromEnvironment(const char* name, std::uint64_t fallback)
{
    const char* value = std::getenv(name);
    return value && *value ? std::strtoull(value, nullptr, 10) : fallback;
}

class AbuseSession : public NetworkPair {
public:
    explicit AbuseSession(std::uint64_t seed) : random_(seed)
    {
        // Some sessions leave early, some play their match out.
        static constexpr std::uint32_t leaveWeights[] = {0, 1, 2, 20};
        leaveWeight_ = leaveWeights[Below(4)];
        Connect();
    }

    // False once a rule is broken; `failure` says which, and the trace how.
    bool Step()
    {
        GameSide& drawn = Below(2) ? host : joiner;
        // A closed window has stopped its timers and takes no input.
        GameSide& side = drawn.port.closed ? Other(drawn) : drawn;
        const int roll = int(Below(100));
        if (roll < 30)
            DeliverSome(1 + Below(4));
        else if (roll < 42 && !side.port.closed)
            Note(side, "waits " + std::to_string(Advance(side)) + " ms");
        else if (roll < 44 && !linkCut_ && Below(100) < leaveWeight_)
            CutLink(side);
        else
            ActAtRandom(side);
        CheckAgreement();
        return !failure;
    }

    // The match is over for both sides, and nothing is in flight: a fresh pair plays on.
    bool Over() const
    {
        const auto in = [](const GameSide& side) {
            return invariants::PlaysAcrossNetwork(side.Match()) && side.Match().active && !side.port.closed;
        };
        return link.Idle() && !in(host) && !in(joiner);
    }
    bool Won() const { return invariants::PlaysAcrossNetwork(host.Match()) && host.Match().phase == MatchPhase::Results && !host.Match().active; }

    std::optional<std::string> failure;
    std::deque<std::string> trace;

private:
    std::uint32_t Below(std::uint32_t n) { return std::uint32_t(random_() % n); }

    void Note(const GameSide& side, const std::string& what) { Trace("player " + std::to_string(side.player) + " " + what); }

    void Trace(const std::string& line)
    {
        trace.push_back(line);
        if (trace.size() > TraceLength)
            trace.pop_front();
    }

    void Fail(const std::string& why)
    {
        if (!failure)
            failure = why;
    }

    // Every rule of both sides, as the fixture checks them, kept as the session's failure.
    void Check(const std::string& where) override
    {
        for (GameSide* side : {&host, &joiner}) {
            if (auto broken = side->Broken())
                Fail("player " + std::to_string(side->player) + ", " + where + ": " + *broken);
            if (!linkCut_ && side->port.messageCaption.find(NetRulesBrokenPrefix) != std::string::npos)
                Fail("player " + std::to_string(side->player) + " accuses an honest opponent: " + side->port.messageCaption);
        }
    }

    void DeliverSome(std::uint32_t frames)
    {
        Trace("up to " + std::to_string(frames) + " frames delivered");
        for (std::uint32_t i = 0; i < frames && link.DeliverOne(); ++i)
            Check("after a frame arrived");
    }

    std::uint32_t Advance(GameSide& side)
    {
        static constexpr std::uint32_t scales[] = {5, 400, 4000};
        const std::uint32_t ms = Below(scales[Below(3)] + 1);
        side.port.Advance(ms);
        Check("after time passed");
        return ms;
    }

    void CutLink(GameSide& side)
    {
        linkCut_ = true;
        Note(side, "loses the link");
        link.InjectEnd(&side == &host ? link.First() : link.Second(), Below(2) ? LinkEnd::Silent : LinkEnd::Closed);
    }

    // A box answered after some frames arrived behind it, as its nested loop would let them.
    void AnswerBoxes(GameSide& side)
    {
        const bool yes = Below(2) == 1;
        const std::uint32_t frames = Below(3);
        box_ = std::string(" (a box would be answered ") + (yes ? "Yes" : "No") + " after up to " +
               std::to_string(frames) + " frames)";
        side.port.answer = [this, yes, frames](const std::string&) {
            for (std::uint32_t i = 0; i < frames && link.DeliverOne(); ++i)
                Check("after a frame arrived behind a box");
            return yes;
        };
    }

    void ActAtRandom(GameSide& side)
    {
        if (side.port.closed)
            return;
        AnswerBoxes(side);
        const MatchState& match = side.Match();
        // Leaving is asked, and the box may say No: its weight counts the asks.
        if (Below(1000) < leaveWeight_) {
            const std::uint32_t way = Below(4);
            if (way == 3) {
                Note(side, "presses the close box" + box_);
                if (side.game.CloseRequested())
                    side.port.CloseMainWindow();
                Check("after the close box");
                return;
            }
            static constexpr ActionKind leaving[] = {ActionKind::StartOnePlayer, ActionKind::StartTwoPlayers,
                                                     ActionKind::Exit};
            Perform(side, {leaving[way]});
            return;
        }
        const int roll = int(Below(1000));
        Action action{ActionKind::Finish};
        if (match.phase == MatchPhase::Aiming && match.shotsLeft > 0 && Below(6) != 0) {
            action = {ActionKind::Mark, AimAt(side)}; // a salvo is mostly marked in full
        } else if (roll < 300) {
            action = {ActionKind::Finish};
        } else if (roll < 380) {
            action = {ActionKind::EndMessage};
        } else if (roll < 700 && match.phase == MatchPhase::Aiming) {
            action = {ActionKind::Mark, AimAt(side)};
        } else if (roll < 850 && match.phase == MatchPhase::Placing) {
            action = DragAShip(side);
        } else if (roll < 900) {
            static constexpr ActionKind keys[] = {ActionKind::CursorStep, ActionKind::CursorPress, ActionKind::CursorTurn,
                                                  ActionKind::PutBack, ActionKind::AnotherMatch};
            const ActionKind key = keys[Below(5)];
            action = {key, key == ActionKind::CursorStep ? Cell{int(Below(3)) - 1, int(Below(3)) - 1} : Cell{-1, -1}};
        } else {
            static constexpr ActionKind onCells[] = {ActionKind::PickUp, ActionKind::Turn, ActionKind::Mark,
                                                     ActionKind::MoveHeld, ActionKind::PutDown};
            action = {onCells[Below(5)], {int(Below(24)) - 2, int(Below(24)) - 2}};
        }
        // A hidden button or message takes no click.
        if ((action.kind == ActionKind::Finish && !side.port.finishVisible) ||
            (action.kind == ActionKind::EndMessage && !side.port.messageVisible))
            return;
        Perform(side, action);
    }

    void Perform(GameSide& side, const Action& action)
    {
        // In the order of ActionKind.
        static constexpr const char* names[] = {"Один игрок", "Два игрока", "Выход", "Закончить", "end the message",
                                                "Enter", "Esc", "press", "right press", "pick up",
                                                "move what is held", "put down", "turn", "let go", "mark",
                                                "cursor step", "cursor press", "cursor turn", "put back", "F5"};
        static_assert(std::size(names) == std::size_t(ActionKind::AnotherMatch) + 1, "a name for every action");
        std::ostringstream what;
        what << names[int(action.kind)];
        if (action.cell != Cell{-1, -1})
            what << " (" << action.cell.x << ", " << action.cell.y << ")";
        what << box_;
        Note(side, what.str());
        side.game.Perform(action);
        side.port.answer = nullptr;
        Check("after an action of player " + std::to_string(side.player));
    }

    // Mostly at the opponent's decks, which a test may peek at, or a mark taken back.
    Cell AimAt(const GameSide& side)
    {
        const GameSide& other = &side == &host ? joiner : host;
        if (Below(4) == 0 || !invariants::PlaysAcrossNetwork(other.Match()))
            return {int(Below(20)), int(Below(20))};
        const std::vector<Cell> decks = DeckCells(other.Match().boards[other.player]);
        return decks.empty() ? Cell{int(Below(20)), int(Below(20))} : decks[Below(std::uint32_t(decks.size()))];
    }

    Action DragAShip(const GameSide& side)
    {
        const HeldShip& held = side.game.Input().held;
        if (held.active && Below(4) != 0)
            return {ActionKind::MoveHeld, {held.at.x + int(Below(5)) - 2, held.at.y + int(Below(5)) - 2}};
        if (held.active)
            return {ActionKind::PutDown};
        const std::vector<Cell> decks = DeckCells(side.Match().boards[side.player]);
        if (decks.empty())
            return {ActionKind::Finish};
        return {Below(3) == 0 ? ActionKind::Turn : ActionKind::PickUp, decks[Below(std::uint32_t(decks.size()))]};
    }

    // With every frame through, two sides still in the match agree on every
    // shot, and one of them can move; a side left alone has been told.
    void CheckAgreement()
    {
        if (!link.Idle() || failure)
            return;
        const MatchState& h = host.Match();
        const MatchState& j = joiner.Match();
        const bool hostIn = invariants::PlaysAcrossNetwork(h) && h.active && !host.port.closed;
        const bool joinerIn = invariants::PlaysAcrossNetwork(j) && j.active && !joiner.port.closed;
        if (hostIn && joinerIn) {
            if (ShotResultsOf(h.boards[2]) != ShotResultsOf(j.boards[2]) ||
                ShotResultsOf(j.boards[1]) != ShotResultsOf(h.boards[1]))
                Fail("the two sides disagree on the shots fired");
            if (h.phase == MatchPhase::Waiting && j.phase == MatchPhase::Waiting)
                Fail("both sides wait for each other");
            if (h.phase == MatchPhase::Aiming && j.phase == MatchPhase::Aiming)
                Fail("both sides aim at once");
        } else if (hostIn != joinerIn && !linkCut_) {
            Fail("player " + std::string(hostIn ? "1" : "2") + " plays on alone with nothing in flight");
        }
    }

    std::mt19937_64 random_;
    std::uint32_t leaveWeight_ = 0;
    std::string box_;
    bool linkCut_ = false;
};

TEST(NetworkAbuse, EveryRuleHoldsOnBothSidesAfterEveryEvent)
{
    const std::uint64_t events = FromEnvironment("ZALPOGRAD_NET_ABUSE_EVENTS", 200'000);
    const std::uint64_t firstSeed = FromEnvironment("ZALPOGRAD_NET_ABUSE_SEED", 20'200);
    std::uint64_t played = 0;
    std::uint64_t sessions = 0;
    std::uint64_t won = 0;
    for (; played < events; ++sessions) {
        const std::uint64_t seed = firstSeed + sessions;
        AbuseSession abuse(seed);
        for (int i = 0; i < SessionLength && played < events && !abuse.Over(); ++i, ++played) {
            if (abuse.Step()) {
                won += abuse.Over() && abuse.Won();
                continue;
            }
            std::ostringstream report;
            report << *abuse.failure << "\nseed " << seed << " (ZALPOGRAD_NET_ABUSE_SEED=" << seed
                   << " replays it first), event " << i << "; the last events:\n";
            for (const std::string& line : abuse.trace)
                report << "  " << line << "\n";
            FAIL() << report.str();
        }
    }
    std::cout << played << " events in " << sessions << " matches, " << won << " of them won\n";
}

} // namespace
