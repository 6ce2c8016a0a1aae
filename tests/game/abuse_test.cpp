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

enum class Kind : std::uint8_t {
    OnePlayer,
    TwoPlayers,
    Exit,
    Finish,
    MessageClick,
    Press,
    Move,
    Release,
    Advance,
    SetLevel,
    SetDelay,
};

// One event of the window. A box that the event opens is answered `yes` after
// `waitMs` of virtual time, during which due timers fire behind it.
struct Event {
    Kind kind = Kind::Advance;
    MouseButton button = MouseButton::Left;
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::uint32_t value = 0; // ms to advance, the level, or the delay
    bool yes = false;
    std::uint32_t waitMs = 0;
};

std::string Describe(const Event& e)
{
    static const char* const buttons[] = {"left", "right", "middle"};
    std::ostringstream out;
    const auto answer = [&] { out << " (answer " << (e.yes ? "Yes" : "No") << " after " << e.waitMs << " ms)"; };
    switch (e.kind) {
    case Kind::OnePlayer:
        out << "Один игрок";
        answer();
        break;
    case Kind::TwoPlayers:
        out << "Два игрока";
        answer();
        break;
    case Kind::Exit:
        out << "Выход";
        answer();
        break;
    case Kind::Finish:
        out << "Закончить";
        answer();
        break;
    case Kind::MessageClick:
        out << "click on the message";
        break;
    case Kind::Press:
        out << buttons[static_cast<int>(e.button)] << " press at (" << e.x << ", " << e.y << ")";
        break;
    case Kind::Move:
        out << "move to (" << e.x << ", " << e.y << ")";
        break;
    case Kind::Release:
        out << "release";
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
// It peeks at the match only to choose well: with no match under way a new
// one is likely, and a shooter often aims at a deck as a sharp player would.
// A list once drawn replays alone; the peeking never enters it.
class EventSource {
public:
    explicit EventSource(std::uint64_t seed)
        : random_(seed)
    {
        // Some sessions restart often, some play long matches.
        static constexpr int restartWeights[] = {2, 8, 30};
        restartWeight_ = restartWeights[Below(3)];
    }

    Event Next(const MatchState& match)
    {
        Event e;
        e.yes = Below(2) == 1;
        e.waitMs = Below(3) == 0 ? Below(4001) : 0;
        if ((match.phase == MatchPhase::Idle || !match.active) && Below(10) == 0) {
            e.kind = Below(2) ? Kind::OnePlayer : Kind::TwoPlayers;
            return e;
        }
        if (match.phase == MatchPhase::Aiming && Below(4) == 0 && AimAtDeck(match.boards[match.otherPlayer], e))
            return e;
        const int roll = static_cast<int>(Below(1000));
        int edge = 0;
        const auto take = [&](int weight) { return roll < (edge += weight); };
        if (take(restartWeight_))
            e.kind = Kind::OnePlayer;
        else if (take(restartWeight_))
            e.kind = Kind::TwoPlayers;
        else if (take(3))
            e.kind = Kind::Exit;
        else if (take(110))
            e.kind = Kind::Finish;
        else if (take(40))
            e.kind = Kind::MessageClick;
        else if (take(250)) {
            e.kind = Kind::Press;
            e.button = static_cast<MouseButton>(Below(3));
            Place(e);
        } else if (take(150)) {
            e.kind = Kind::Move;
            Place(e);
        } else if (take(70))
            e.kind = Kind::Release;
        else if (take(15)) {
            e.kind = Kind::SetLevel;
            e.value = Below(3);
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

    bool AimAtDeck(const Board& target, Event& e)
    {
        const std::int32_t decks = CountIntactDecks(target);
        if (decks == 0)
            return false;
        std::int32_t pick = static_cast<std::int32_t>(Below(static_cast<std::uint32_t>(decks)));
        for (int x = 0; x < GridSize; ++x)
            for (int y = 0; y < GridSize; ++y)
                if (target.grid[x][y] == CellDeck && pick-- == 0) {
                    e.kind = Kind::Press;
                    e.button = static_cast<MouseButton>(Below(3));
                    e.x = x;
                    e.y = y;
                    return true;
                }
        return false;
    }

    // Mostly on the cells or just off them; now and then far away.
    void Place(Event& e)
    {
        if (Below(100) == 0) {
            static constexpr std::int32_t far[] = {std::numeric_limits<std::int32_t>::min(), -1000, 1000,
                                                   std::numeric_limits<std::int32_t>::max()};
            e.x = far[Below(4)];
            e.y = far[Below(4)];
            return;
        }
        e.x = static_cast<std::int32_t>(Below(24)) - 2;
        e.y = static_cast<std::int32_t>(Below(24)) - 2;
    }

    std::mt19937_64 random_;
    int restartWeight_ = 1;
};

// One session: a fresh window and game, the events played in order until one
// breaks a rule or the window closes.
class Session {
public:
    Session()
        : game_(port_, [this] { return 36'000'000u + static_cast<std::uint32_t>(port_.now); })
    {
        port_.dispatch = [this](TimerId timer) {
            game_.TimerFired(timer);
            Check("after a tick of timer " + std::to_string(static_cast<int>(timer)));
        };
        port_.answer = [this](const std::string&) {
            port_.Advance(current_.waitMs);
            return current_.yes;
        };
        port_.WatchView(game_.View());
        game_.ShowStartPicture(); // as the window does when it first shows
        port_.ReturnToEventLoop();
    }

    bool Closed() const { return port_.closed; }
    const MatchState& Match() const { return game_.State(); }
    const std::optional<std::string>& Failure() const { return failure_; }

    // False once a rule is broken.
    bool Play(const Event& e)
    {
        current_ = e;
        switch (e.kind) {
        case Kind::OnePlayer:
            game_.OnePlayerClicked();
            break;
        case Kind::TwoPlayers:
            game_.TwoPlayersClicked();
            break;
        case Kind::Exit:
            game_.ExitClicked();
            break;
        case Kind::Finish:
            // A hidden button takes no click.
            if (port_.finishVisible)
                game_.FinishPhase();
            break;
        case Kind::MessageClick:
            if (port_.messageVisible)
                game_.MessageClicked();
            break;
        case Kind::Press:
            game_.BoardPressed(e.button, e.x, e.y);
            break;
        case Kind::Move:
            game_.BoardMoved(e.x, e.y);
            break;
        case Kind::Release:
            game_.BoardReleased();
            break;
        case Kind::Advance:
            port_.Advance(e.value);
            break;
        case Kind::SetLevel:
            game_.SetLevel(static_cast<SkillLevel>(e.value));
            break;
        case Kind::SetDelay:
            // The options dialog is modal: the mouse is released before it opens.
            game_.BoardReleased();
            game_.SetShotDelay(e.value);
            break;
        }
        Check("after the event");
        return !failure_;
    }

private:
    void Check(const std::string& where)
    {
        if (failure_)
            return;
        port_.ReturnToEventLoop(where);
        if (!port_.staleViews.empty()) {
            failure_ = "the board was left stale " + port_.staleViews.front();
            return;
        }
        if (port_.closed)
            return; // the program has ended; nothing of it is on screen
        const invariants::Shown shown{port_.counterVisible, port_.counterCaption, port_.finishVisible};
        if (auto broken = invariants::Broken(game_, port_, shown))
            failure_ = *broken + " (" + where + ")";
    }

    FakePort port_;
    Game game_;
    Event current_;
    std::optional<std::string> failure_;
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
