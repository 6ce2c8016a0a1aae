// Random abuse of the headless match: seeded sessions of random events on a
// Game through its FakePort and virtual clock, every invariant checked after
// every event and every tick. A failure prints the seed and the failing
// session's events, shrunk to a list that still fails.
//
//   ZALPOGRAD_ABUSE_EVENTS  events in all (1,000,000 unless set)
//   ZALPOGRAD_ABUSE_SEED    the seed of the first session (a fixed one unless set)
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "fake_port.h"
#include "game.h"
#include "match_invariants.h"

namespace {

// What a window event amounts to: a player's action, time passing, or one of
// the options set.
enum class Kind : std::uint8_t { Action, Advance, SetLevel, SetDelay };

// One event of the window. A box that the event opens is answered `yes` after
// `waitMs` of virtual time, during which due timers fire behind it.
struct Event {
    Kind kind = Kind::Advance;
    Action action{ActionKind::PutDown};
    std::uint32_t value = 0; // ms to advance, the level, the delay, or 1 for "Закончить" asked while hidden
    bool yes = false;
    std::uint32_t waitMs = 0;
};

const char* NameOf(ActionKind kind)
{
    switch (kind) {
    case ActionKind::StartOnePlayer:
        return "Один игрок";
    case ActionKind::StartTwoPlayers:
        return "Два игрока";
    case ActionKind::Exit:
        return "Выход";
    case ActionKind::Finish:
        return "Закончить";
    case ActionKind::EndMessage:
        return "end the message";
    case ActionKind::Next:
        return "Enter";
    case ActionKind::Back:
        return "Esc";
    case ActionKind::PointerPress:
        return "left press";
    case ActionKind::PointerTurn:
        return "right press";
    case ActionKind::PickUp:
        return "pick up";
    case ActionKind::MoveHeld:
        return "move what is held";
    case ActionKind::PutDown:
        return "put down";
    case ActionKind::Turn:
        return "turn";
    case ActionKind::LetGo:
        return "let go (a box opens)";
    case ActionKind::Mark:
        return "mark";
    case ActionKind::CursorStep:
        return "cursor step";
    case ActionKind::CursorPress:
        return "Space on the cursor";
    case ActionKind::CursorTurn:
        return "R on the cursor";
    case ActionKind::PutBack:
        return "Esc: put back";
    case ActionKind::AnotherMatch:
        return "F5";
    case ActionKind::CursorJump:
        return "cursor to the edge";
    case ActionKind::SayLastSalvo:
        return "the last salvo again";
    case ActionKind::SayStanding:
        return "where the match stands";
    case ActionKind::SayFleet:
        return "the fleet in words";
    case ActionKind::SaySea:
        return "the sea in words";
    case ActionKind::CursorToShip:
        return "cursor to a ship";
    case ActionKind::CursorToHit:
        return "cursor to a hit";
    }
    return "?";
}

std::string Describe(const Event& e)
{
    std::ostringstream out;
    switch (e.kind) {
    case Kind::Action:
        out << NameOf(e.action.kind);
        if (e.action.cell != Cell{-1, -1})
            out << (e.action.kind == ActionKind::CursorStep || e.action.kind == ActionKind::CursorJump ||
                            e.action.kind == ActionKind::CursorToShip || e.action.kind == ActionKind::CursorToHit
                        ? " by ("
                        : " at (")
                << e.action.cell.x << ", "
                << e.action.cell.y << ")";
        if (e.action.kind == ActionKind::Finish && e.value != 0)
            out << " (even if hidden)";
        out << " (a box answered " << (e.yes ? "Yes" : "No") << " after " << e.waitMs << " ms)";
        break;
    case Kind::Advance:
        out << "wait " << e.value << " ms";
        break;
    case Kind::SetLevel:
        out << "level " << e.value;
        break;
    case Kind::SetDelay:
        out << "delay " << e.value << " ms";
        break;
    }
    return out.str();
}

// Draws events with weights that let matches run to their end now and then:
// time passes and "Закончить" comes often, a new match or the exit seldom.
// It peeks at the match only to choose well, as a sharp player would: with no
// match under way a new one is likely; while placing it mostly takes hold of
// ships and moves them a cell or two; a shooter often aims at a deck or takes
// a mark back. A list once drawn replays alone; the peeking never enters it.
class EventSource {
public:
    explicit EventSource(std::uint64_t seed)
        : random_(seed)
    {
        // Some sessions restart often, some play long matches.
        static constexpr int restartWeights[] = {2, 8, 30};
        restartWeight_ = restartWeights[Below(3)];
    }

    Event Next(const Game& game)
    {
        const MatchState& match = game.State();
        Event e;
        e.yes = Below(2) == 1;
        e.waitMs = Below(3) == 0 ? Below(4001) : 0;
        if ((match.phase == MatchPhase::Idle || !match.active) && Below(10) == 0)
            return Act(e, Below(2) ? ActionKind::StartOnePlayer : ActionKind::StartTwoPlayers);
        if (Below(8) == 0)
            return UseKeyboard(game, e);
        if (match.phase == MatchPhase::Placing && Below(2) == 0 && ActOnFleet(game, e))
            return e;
        if (match.phase == MatchPhase::Aiming && Below(3) == 0 && AimSharply(match, e))
            return e;
        const int roll = static_cast<int>(Below(1000));
        int edge = 0;
        const auto take = [&](int weight) { return roll < (edge += weight); };
        if (take(restartWeight_))
            return Act(e, ActionKind::StartOnePlayer);
        if (take(restartWeight_))
            return Act(e, ActionKind::StartTwoPlayers);
        if (take(3))
            return Act(e, ActionKind::Exit);
        if (take(110)) {
            e.value = Below(8) == 0; // asked even while the button is hidden, as a key or a peer may
            return Act(e, ActionKind::Finish);
        }
        if (take(40))
            return Act(e, ActionKind::EndMessage);
        if (take(250)) {
            static constexpr ActionKind onCells[] = {ActionKind::PickUp, ActionKind::Turn, ActionKind::Mark,
                                                     ActionKind::PointerPress, ActionKind::PointerTurn};
            return Act(e, onCells[Below(5)], AnyCell());
        }
        if (take(150))
            return Act(e, ActionKind::MoveHeld, AnyCell());
        if (take(70))
            return Act(e, ActionKind::PutDown);
        if (take(15)) {
            e.kind = Kind::SetLevel;
            e.value = Below(static_cast<std::uint32_t>(SkillLevels.size()));
        } else if (take(20)) {
            e.kind = Kind::SetDelay;
            e.value = Below(2) ? 1 + Below(50) : 1 + Below(3000);
        } else {
            e.kind = Kind::Advance;
            static constexpr std::uint32_t scales[] = {5, 400, 4000};
            e.value = Below(scales[Below(3)] + 1);
        }
        return e;
    }

private:
    std::uint32_t Below(std::uint32_t n) { return static_cast<std::uint32_t>(random_() % n); }

    static Event& Act(Event& e, ActionKind kind, Cell cell = {-1, -1})
    {
        e.kind = Kind::Action;
        e.action = {kind, cell};
        return e;
    }

    // A random cell among those holding `code`; false when there is none.
    bool PickCell(const CellGrid& grid, std::uint8_t code, Cell& cell)
    {
        const int count = invariants::Count(grid, code);
        if (count == 0)
            return false;
        int pick = static_cast<int>(Below(static_cast<std::uint32_t>(count)));
        for (int x = 0; x < GridSize; ++x)
            for (int y = 0; y < GridSize; ++y)
                if (grid[x][y] == code && pick-- == 0) {
                    cell = {x, y};
                    return true;
                }
        return false;
    }

    // Holding a ship, mostly a short step of it, the way a hand drags; else
    // a deck taken hold of or turned.
    bool ActOnFleet(const Game& game, Event& e)
    {
        const HeldShip& held = game.Input().held;
        if (held.active && Below(5) != 0) {
            const auto step = [this] { return static_cast<std::int32_t>(Below(5)) - 2; };
            Act(e, ActionKind::MoveHeld, {held.at.x + step(), held.at.y + step()});
            return true;
        }
        Cell deck;
        if (!PickCell(game.State().view, CellDeck, deck))
            return false;
        Act(e, Below(3) == 0 ? ActionKind::Turn : ActionKind::PickUp, deck);
        return true;
    }

    // The keyboard: mostly the cursor's steps, now and then a jump to an
    // edge or to a ship or a hit, a press, a turn, Enter, F4, F6, F7 or F9,
    // F5 (which a match at one screen ignores), or Esc while the cursor
    // carries a ship.
    Event& UseKeyboard(const Game& game, Event& e)
    {
        const int roll = static_cast<int>(Below(16));
        const auto step = [this] { return static_cast<std::int32_t>(Below(3)) - 1; };
        if (roll < 6)
            return Act(e, ActionKind::CursorStep, {step(), step()});
        if (roll == 11)
            return Act(e, ActionKind::CursorJump, {step(), step()});
        if (roll == 12) {
            static constexpr ActionKind sayings[] = {ActionKind::SayLastSalvo, ActionKind::SayStanding,
                                                     ActionKind::SayFleet, ActionKind::SaySea};
            return Act(e, sayings[Below(4)]);
        }
        if (roll == 13)
            return Act(e, ActionKind::AnotherMatch);
        if (roll >= 14)
            return Act(e, roll == 14 ? ActionKind::CursorToShip : ActionKind::CursorToHit, {Below(2) ? 1 : -1, 0});
        if (roll < 8)
            return Act(e, ActionKind::CursorPress);
        if (roll < 9)
            return Act(e, ActionKind::Next);
        if (roll < 10 || !game.Input().held.active)
            return Act(e, ActionKind::CursorTurn);
        return Act(e, Below(2) ? ActionKind::Back : ActionKind::PutBack);
    }

    // At a deck of the target, or at a mark to take it back.
    bool AimSharply(const MatchState& match, Event& e)
    {
        Cell cell;
        const bool found = Below(4) == 0 ? PickCell(match.view, CellMark, cell)
                                         : PickCell(match.boards[match.otherPlayer].grid, CellDeck, cell);
        if (found)
            Act(e, ActionKind::Mark, cell);
        return found;
    }

    // Mostly on the cells or just off them; now and then far away.
    Cell AnyCell()
    {
        if (Below(100) == 0) {
            static constexpr std::int32_t far[] = {std::numeric_limits<std::int32_t>::min(), -1000, 1000,
                                                   std::numeric_limits<std::int32_t>::max()};
            return {far[Below(4)], far[Below(4)]};
        }
        return {static_cast<std::int32_t>(Below(24)) - 2, static_cast<std::int32_t>(Below(24)) - 2};
    }

    std::mt19937_64 random_;
    int restartWeight_ = 1;
};

// One session: a fresh window and game, the events played in order until one
// breaks a rule or the window closes.
class Session {
public:
    Session()
        : game_(port_, [this] { return 36'000'000u + static_cast<std::uint32_t>(port_.Now()); })
    {
        port_.dispatch = [this](TimerId timer) {
            game_.TimerFired(timer);
            Check("after a tick of timer " + std::to_string(static_cast<int>(timer)));
        };
        port_.answer = [this](const std::string&) {
            port_.Advance(current_.waitMs);
            return current_.yes;
        };
        game_.ShowStartPicture(); // as the window does when it first shows
    }

    bool Closed() const { return port_.closed; }
    const Game& Match() const { return game_; }
    const std::optional<std::string>& Failure() const { return failure_; }

    // False once a rule is broken.
    bool Play(const Event& e)
    {
        current_ = e;
        switch (e.kind) {
        case Kind::Action:
            // A hidden button or message takes no click; a key or a peer
            // may still ask for "Закончить" now and then, which must change nothing.
            if (e.action.kind == ActionKind::Finish && !port_.finishVisible && e.value == 0)
                break;
            if (e.action.kind == ActionKind::EndMessage && !port_.messageVisible)
                break;
            PerformAndFollowTheDrag(e.action);
            break;
        case Kind::Advance:
            port_.Advance(e.value);
            break;
        case Kind::SetLevel:
            game_.SetLevel(static_cast<SkillLevel>(e.value));
            break;
        case Kind::SetDelay:
            // The options dialog is modal: the mouse is released before it opens.
            game_.Perform({ActionKind::LetGo});
            game_.SetShotDelay(e.value);
            break;
        }
        Check("after the event");
        return !failure_;
    }

private:
    // A ship held by the pointer moves by exactly the pointer's change of
    // cell since it last moved, which the session follows on its own rather
    // than reading it back from the game; one the cursor carries moves by
    // exactly the cursor's step.
    void PerformAndFollowTheDrag(const Action& action)
    {
        const HeldShip before = game_.Input().held;
        const auto place = [this](std::uint8_t ship) {
            return game_.State().boards[game_.State().currentPlayer].ships[ship];
        };
        const ShipPlace placeBefore = before.active ? place(before.ship) : ShipPlace{};
        const MatchState& match = game_.State();
        const bool takesHold = (action.kind == ActionKind::PickUp || action.kind == ActionKind::PointerPress) &&
                               match.phase == MatchPhase::Placing &&
                               ShipAt(action.cell.x, action.cell.y, match.boards[match.currentPlayer]) != 0;
        game_.Perform(action);
        const HeldShip& after = game_.Input().held;
        if (takesHold)
            dragAnchor_ = action.cell;
        const bool step = action.kind == ActionKind::CursorStep;
        if ((action.kind != ActionKind::MoveHeld && !step) || !before.active || !after.active)
            return;
        const ShipPlace placeAfter = place(after.ship);
        if (placeAfter == placeBefore)
            return;
        const Cell moved{placeAfter.x - placeBefore.x, placeAfter.y - placeBefore.y};
        if (step) {
            if (moved != action.cell && !failure_)
                failure_ = "a carried ship moved by " + invariants::At(moved.x, moved.y) + " on a cursor step of " +
                           invariants::At(action.cell.x, action.cell.y);
            return;
        }
        const Cell pointer{action.cell.x - dragAnchor_.x, action.cell.y - dragAnchor_.y};
        if (moved != pointer && !failure_)
            failure_ = "a dragged ship moved by " + invariants::At(moved.x, moved.y) + " where the pointer moved by " +
                       invariants::At(pointer.x, pointer.y);
        dragAnchor_ = action.cell;
    }

    // Turns alternate: a player who has fired never aims next in the same match.
    void FollowTheTurns()
    {
        const MatchState& match = game_.State();
        if (match.phase == MatchPhase::Placing)
            lastShooter_ = 0;
        if (match.phase == MatchPhase::Results)
            lastShooter_ = match.currentPlayer;
        if (match.phase == MatchPhase::Aiming && lastPhase_ != MatchPhase::Aiming &&
            match.currentPlayer == lastShooter_ && !failure_)
            failure_ = "player " + std::to_string(lastShooter_) + " aims twice in a row";
        lastPhase_ = match.phase;
    }

    void Check(const std::string& where)
    {
        if (failure_)
            return;
        FollowTheTurns();
        if (port_.closed)
            return; // the program has ended; nothing of it is on screen
        const invariants::Shown shown{port_.counterVisible, port_.counterCaption, port_.finishVisible,
                                      port_.messageVisible, port_.messageCaption, port_.hint};
        if (auto broken = invariants::Broken(game_, port_, shown))
            failure_ = *broken + " (" + where + ")";
    }

    FakePort port_;
    Game game_;
    Event current_;
    std::optional<std::string> failure_;
    Cell dragAnchor_;
    std::uint8_t lastShooter_ = 0;
    MatchPhase lastPhase_ = MatchPhase::Idle;
};

// The events up to the first broken rule, or nothing if all hold.
std::optional<std::string> Replay(const std::vector<Event>& events)
{
    Session session;
    for (const Event& e : events) {
        if (session.Closed())
            return std::nullopt;
        if (!session.Play(e))
            return session.Failure();
    }
    return std::nullopt;
}

// Removes chunks, then single events, as long as the rest still fails.
std::vector<Event> Shrink(std::vector<Event> events)
{
    for (std::size_t chunk = events.size() / 2; chunk >= 1; chunk /= 2) {
        for (std::size_t start = 0; start + chunk <= events.size();) {
            std::vector<Event> fewer(events.begin(), events.begin() + static_cast<std::ptrdiff_t>(start));
            fewer.insert(fewer.end(), events.begin() + static_cast<std::ptrdiff_t>(start + chunk), events.end());
            if (Replay(fewer))
                events = std::move(fewer);
            else
                start += chunk;
        }
        if (chunk == 1)
            break;
    }
    return events;
}

std::uint64_t FromEnvironment(const char* name, std::uint64_t fallback)
{
    const char* text = std::getenv(name);
    if (!text || !*text)
        return fallback;
    return std::strtoull(text, nullptr, 10);
}

constexpr std::uint64_t DefaultSeed = 20'261'216;
constexpr std::uint64_t DefaultEvents = 1'000'000;
constexpr int SessionEvents = 2'000;

TEST(RandomAbuse, EveryRuleHoldsAfterEveryEvent)
{
    const std::uint64_t seed = FromEnvironment("ZALPOGRAD_ABUSE_SEED", DefaultSeed);
    const std::uint64_t total = FromEnvironment("ZALPOGRAD_ABUSE_EVENTS", DefaultEvents);
    std::uint64_t played = 0;
    for (std::uint64_t session = 0; played < total; ++session) {
        EventSource source(seed + session);
        Session game;
        std::vector<Event> events;
        for (int i = 0; i < SessionEvents && played < total && !game.Closed(); ++i, ++played) {
            events.push_back(source.Next(game.Match()));
            if (game.Play(events.back()))
                continue;
            const std::vector<Event> shrunk = Shrink(events);
            std::ostringstream list;
            for (const Event& e : shrunk)
                list << "\n  " << Describe(e);
            FAIL() << "ZALPOGRAD_ABUSE_SEED=" << seed << ": session " << session << " (seed " << seed + session
                   << "), event " << events.size() << ": " << *game.Failure() << "\nshrunk to " << shrunk.size()
                   << " events, which end in: " << Replay(shrunk).value_or("(no failure on replay)") << list.str();
        }
    }
    RecordProperty("events", std::to_string(played));
}

} // namespace
