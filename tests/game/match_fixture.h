// A fresh game on a virtual clock for every case, with the generator's clock
// reading tied to virtual time so that a match replays exactly; and the
// moves a case makes on it: a message waited out, a match begun and brought
// to its first placing, to the first salvo or to the computer's, the
// keyboard's cursor walked to a cell.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

#include "computer.h"
#include "deck_cells.h"
#include "fake_port.h"
#include "game.h"
#include "game_test_access.h"
#include "random.h"
#include "test_key_names.h"
#include "texts.h"

inline std::ostream& operator<<(std::ostream& out, MatchPhase phase)
{
    static const char* const names[] = {"Idle", "Placing", "Aiming", "Message", "Results", "Waiting"};
    return out << names[static_cast<int>(phase)];
}

// One game and its fake window, which tables of cases can make as many of as
// they compare.
class MatchRig {
public:
    FakePort port;
    std::uint32_t clockBase = 36'000'000; // 10:00 in the morning
    std::optional<std::uint32_t> stoppedClock; // a reading that no longer moves with time
    Game game{port, [this] { return stoppedClock ? *stoppedClock : static_cast<std::uint32_t>(clockBase + port.Now()); },
              TestKeyNames()};

    MatchRig()
    {
        port.dispatch = [this](TimerId timer) { game.TimerFired(timer); };
    }
    MatchRig(const MatchRig&) = delete;
    MatchRig& operator=(const MatchRig&) = delete;

    const MatchState& Match() const { return game.State(); }
    MatchState& SetUpMatch() { return GameTestAccess::State(game); }

    void AnswerYes()
    {
        port.answer = [](const std::string&) { return true; };
    }
    void AnswerNo()
    {
        port.answer = [](const std::string&) { return false; };
    }

    // An action on cell (x, y).
    void Act(ActionKind kind, std::int32_t x, std::int32_t y) { game.Perform({kind, {x, y}}); }
    void Mark(std::int32_t x, std::int32_t y) { Act(ActionKind::Mark, x, y); }

    // Runs the message that stands now to its end on the clock.
    void WaitOutMessage()
    {
        ASSERT_EQ(Match().phase, MatchPhase::Message);
        ASSERT_TRUE(port.AdvanceUntil([this] { return Match().phase != MatchPhase::Message; }, MessageDelayMs));
    }

    // From nothing to player 1 placing, in a one- or two-player match.
    void StartAndPlace(int mode)
    {
        mode == 1 ? game.Perform({ActionKind::StartOnePlayer}) : game.Perform({ActionKind::StartTwoPlayers});
        WaitOutMessage();
        ASSERT_EQ(Match().phase, MatchPhase::Placing);
    }

    // A one-player match up to player 1 marking the first salvo.
    void ToFirstSalvo()
    {
        StartAndPlace(1);
        game.Perform({ActionKind::Finish});
        WaitOutMessage();
        ASSERT_EQ(Match().phase, MatchPhase::Aiming);
    }

    // A one-player match up to the computer's first salvo, just begun.
    void ToComputerTurn()
    {
        ToFirstSalvo();
        AnswerYes();
        game.Perform({ActionKind::Finish}); // fire nothing
        game.Perform({ActionKind::Finish}); // results seen
        WaitOutMessage();
        port.answer = nullptr;
        port.questions.clear();
        ASSERT_EQ(Match().phase, MatchPhase::Aiming);
        ASSERT_TRUE(port.TimerRunning(TimerId::ComputerShot));
    }

    // Walks the keyboard's cursor to a cell with single steps, as the arrows
    // would, diagonally first; shows it first if it is hidden.
    void CursorTo(Cell target)
    {
        const BoardCursor& cursor = game.Input().cursor;
        if (!cursor.shown)
            game.Perform({ActionKind::CursorStep, {0, 0}});
        for (int steps = 0; cursor.at != target; ++steps) {
            ASSERT_LT(steps, 2 * GridSize) << "the cursor does not reach (" << target.x << ", " << target.y << ")";
            const auto toward = [](std::int32_t from, std::int32_t to) { return to > from ? 1 : to < from ? -1 : 0; };
            game.Perform({ActionKind::CursorStep, {toward(cursor.at.x, target.x), toward(cursor.at.y, target.y)}});
        }
    }
};

class MatchTest : public ::testing::Test, public MatchRig {};

