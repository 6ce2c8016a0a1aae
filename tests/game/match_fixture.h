// A fresh game on a virtual clock for every case, with the generator's clock
// reading tied to virtual time so that a match replays exactly.
#pragma once

#include <gtest/gtest.h>

#include "board_input.h"
#include "computer.h"
#include "fake_port.h"
#include "match.h"
#include "random.h"
#include "texts.h"

class MatchTest : public ::testing::Test {
public:
    // Public, so that tables of cases can drive a fixture to a phase.
    TFakePort Port;
    std::uint32_t ClockBase = 36'000'000; // 10:00 in the morning

protected:
    void SetUp() override
    {
        ResetGame();
        SetClock([this] { return static_cast<std::uint32_t>(ClockBase + Port.Now); });
    }
    void TearDown() override { SetClock({}); }

public:

    void AnswerYes()
    {
        Port.Answer = [](const std::string&) { return true; };
    }
    void AnswerNo()
    {
        Port.Answer = [](const std::string&) { return false; };
    }

    static void Click(std::int32_t x, std::int32_t y, TMouseButton button = TMouseButton::Left)
    {
        DrawGrid1MouseDown(button, x, y);
        DrawGrid1MouseUp();
    }

    // Runs the message that stands now to its end on the clock.
    void WaitOutMessage()
    {
        ASSERT_EQ(GameState, gsMessage);
        ASSERT_TRUE(Port.AdvanceUntil([] { return GameState != gsMessage; }, MessageDelayMs));
    }

    // From nothing to player 1 placing, in a one- or two-player match.
    void StartAndPlace(int mode)
    {
        mode == 1 ? RxSpeedButton1Click() : RxSpeedButton2Click();
        WaitOutMessage();
        ASSERT_EQ(GameState, gsPlacing);
    }

    // A one-player match up to the computer's first salvo, just begun.
    void ToComputerTurn()
    {
        StartAndPlace(1);
        RxSpeedButton6Click();
        WaitOutMessage();
        AnswerYes();
        RxSpeedButton6Click(); // fire nothing
        RxSpeedButton6Click(); // results seen
        WaitOutMessage();
        Port.Answer = nullptr;
        Port.Questions.clear();
        ASSERT_EQ(GameState, gsAiming);
        ASSERT_TRUE(Port.TimerRunning(TTimerId::Timer4));
    }
};
