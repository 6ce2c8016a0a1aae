// What must hold between any two events of a network match, on one side: the
// counterpart of match_invariants.h for a Game whose second side is remote.
// Our board is sound, the opponent's is only the hits and misses we have
// seen; each phase and each wait shows what it must, runs only the timer it
// may, and offers "Закончить" and the counter only where they belong.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "match_invariants.h"

namespace invariants {

// Only an opponent away from this screen would be left behind by the close box.
inline bool PlaysAcrossNetwork(const MatchState& match)
{
    return match.opponent.closeAsksFirst;
}

// The opponent's sea as we have seen it: water, hits and misses, and no more
// hits than a fleet has decks.
inline std::optional<std::string> BrokenSeaAsSeen(const Board& board)
{
    if (Count(board.grid, CellDeck) != 0 || Count(board.grid, CellMark) != 0)
        return std::string("the opponent's sea holds a deck or a mark");
    if (HitsOn(board) > FleetDecks)
        return "the opponent's sea holds " + std::to_string(HitsOn(board)) + " hits";
    return std::nullopt;
}

// The view shows the opponent's hits and misses, with marks on its water and
// no more marks than `salvo`; with `exact`, marks and shots left make the salvo.
inline std::optional<std::string> BrokenAimedView(const MatchState& match, const Board& theirs, bool exact)
{
    const CellGrid results = ShotResultsOf(theirs);
    for (int x = 0; x < GridSize; ++x)
        for (int y = 0; y < GridSize; ++y)
            if (match.view[x][y] == CellMark ? results[x][y] != CellWater : match.view[x][y] != results[x][y])
                return "the aimed view differs from the opponent's sea at " + At(x, y);
    const int salvo = CountIntactDecks(match.boards[match.localPlayer]);
    const int marks = Count(match.view, CellMark);
    if (exact ? marks + match.shotsLeft != salvo : marks > salvo)
        return "marks " + std::to_string(marks) + " and shots left " + std::to_string(match.shotsLeft) +
               " do not make the salvo " + std::to_string(salvo);
    return std::nullopt;
}

struct Expected {
    bool message = false;
    std::string caption; // checked when not empty
    bool finish = false;
    bool counter = false;
    std::optional<std::uint8_t> shooter; // currentPlayer
};

inline std::optional<std::string> BrokenWaiting(const MatchState& match, Expected& expected)
{
    const std::uint8_t local = match.localPlayer;
    const std::uint8_t remote = match.Them();
    const Board& ours = match.boards[local];
    const Board& theirs = match.boards[remote];
    switch (match.awaited) {
    case Awaited::Nothing:
        return std::string("a wait for nothing");
    case Awaited::Fleet:
        expected = {true, WaitingForFleetMessage, false, false, local};
        if (match.opponentPlaced)
            return std::string("waits for a fleet that is placed");
        return match.view == CellGrid{} ? std::nullopt : std::optional<std::string>("the view under a message is not plain water");
    case Awaited::Salvo:
        expected = {true, OpponentsTurnMessage, false, false, remote};
        return match.view == CellGrid{} ? std::nullopt : std::optional<std::string>("the view under a message is not plain water");
    case Awaited::Answer:
        expected = {false, "", false, false, local};
        return BrokenAimedView(match, theirs, false);
    case Awaited::Pass:
        expected = {false, "", false, false, remote};
        if (match.view != ours.grid)
            return std::string("our fleet under fire is not in view");
        return std::nullopt;
    case Awaited::Verdict:
        expected = {false, "", false, false, std::nullopt};
        if (match.currentPlayer == local && (HitsOn(theirs) != FleetDecks || match.view != ShotResultsOf(theirs)))
            return std::string("a victory awaited with the opponent's sea not sunk in view");
        if (match.currentPlayer == remote && (CountIntactDecks(ours) != 0 || match.view != ours.grid))
            return std::string("a defeat awaited with our fleet not sunk in view");
        return std::nullopt;
    }
    return std::nullopt;
}

// What the phase must show, filled into `expected`; the view checked here.
template <class Timers>
inline std::optional<std::string> BrokenNetworkPhase(const MatchState& match, const Timers& port,
                                                     const KeyNames& keys, Expected& expected)
{
    const std::uint8_t local = match.localPlayer;
    const Board& ours = match.boards[local];
    const Board& theirs = match.boards[match.Them()];
    if ((match.phase == MatchPhase::Waiting) != (match.awaited != Awaited::Nothing))
        return std::string("a wait outside the waiting phase, or none in it");
    if (match.phase != MatchPhase::Message && !match.active && match.phase != MatchPhase::Results)
        return std::string("a match ended early outside its message");
    switch (match.phase) {
    case MatchPhase::Idle:
        return std::string("a network match in the idle phase");
    case MatchPhase::Placing:
        expected = {false, "", true, false, local};
        if (match.view != ours.grid)
            return std::string("the view while placing is not our own board");
        return std::nullopt;
    case MatchPhase::Message:
        if (match.view != CellGrid{})
            return std::string("the view under a message is not plain water");
        if (!match.active) {
            expected = {true, "", false, false, std::nullopt};
            return std::nullopt;
        }
        expected = {true, port.TimerRunning(TimerId::PlacingMessage) ? PlacingMessage(local) : TurnMessage(local), false,
                    false, local};
        return std::nullopt;
    case MatchPhase::Aiming:
        expected = {false, "", true, true, local};
        if (match.otherPlayer != match.Them())
            return std::string("we aim at our own fleet");
        return BrokenAimedView(match, theirs, true);
    case MatchPhase::Results:
        if (match.active) {
            expected = {false, "", true, false, local};
            return match.view == ShotResultsOf(theirs) ? std::nullopt
                                                        : std::optional<std::string>("the results view is not the opponent's sea");
        }
        // Another match, offered or asked for, is said over the victory while it can be had.
        expected = {true, VictoryMessage(match.currentPlayer), false, false, std::nullopt};
        if (match.anotherMatch == AnotherMatch::Offered)
            expected.caption = OpponentOffersAgainMessage(keys.anotherMatchLabel);
        else if (match.anotherMatch == AnotherMatch::Asked)
            expected.caption = WaitingForAgainMessage;
        if (match.currentPlayer == local ? HitsOn(theirs) != FleetDecks : CountIntactDecks(ours) != 0)
            return "player " + std::to_string(match.currentPlayer) + " won with the other fleet afloat";
        if (match.view != ShotResultsOf(match.boards[match.otherPlayer]))
            return std::string("the victory's view is not the loser's sea");
        return std::nullopt;
    case MatchPhase::Waiting:
        return BrokenWaiting(match, expected);
    }
    return std::nullopt;
}

// Whether a message says why the opponent has gone: the network's words,
// which the game only passes on.
using TellsWhyGone = std::function<bool(const std::string& message)>;

// The first rule broken by a side of a network match as it stands between
// two events. Once the opponent of a decided match has gone, why it went
// stands over the victory, as `whyGone` tells.
template <class Timers>
inline std::optional<std::string> BrokenNetwork(const Game& game, const Timers& port, const Shown& shown,
                                                const TellsWhyGone& whyGone = {})
{
    const MatchState& match = game.State();
    if (!PlaysAcrossNetwork(match))
        return std::string("not a network match");
    if (auto broken = BrokenBoard(match.boards[match.localPlayer]))
        return "our board: " + *broken;
    if (auto broken = BrokenSeaAsSeen(match.boards[match.Them()]))
        return broken;
    if (match.hand == Hand::Computer)
        return std::string("the computer marks a salvo in a network match");
    const InputState& input = game.Input();
    if (input.held.active && match.phase != MatchPhase::Placing)
        return std::string("a ship stays held after the placing phase");
    if (match.active && match.awaited != Awaited::Verdict &&
        (CountIntactDecks(match.boards[match.localPlayer]) == 0 || HitsOn(match.boards[match.Them()]) == FleetDecks))
        return std::string("the match goes on after a fleet was sunk");

    Expected expected;
    if (auto broken = BrokenNetworkPhase(match, port, game.Keys(), expected))
        return broken;
    if (expected.shooter && match.currentPlayer != *expected.shooter)
        return "player " + std::to_string(match.currentPlayer) + " has the turn where player " +
               std::to_string(*expected.shooter) + " should";
    if (port.TimerRunning(TimerId::ComputerShot) || port.TimerRunning(TimerId::ComputerTurnMessage))
        return std::string("a computer's timer runs in a network match");
    const bool placingTimer = port.TimerRunning(TimerId::PlacingMessage);
    const bool turnTimer = port.TimerRunning(TimerId::TurnMessage);
    const bool messageTimerDue = match.phase == MatchPhase::Message && match.active;
    if (placingTimer + turnTimer != int(messageTimerDue))
        return std::string(messageTimerDue ? "a message stands with no timer to end it" : "a message timer runs with no message");
    if (shown.messageVisible != expected.message)
        return std::string(shown.messageVisible ? "a message stands where none belongs" : "no message stands where one belongs");
    const bool gone = match.Won() && match.anotherMatch == AnotherMatch::None && whyGone && whyGone(shown.messageCaption);
    if (expected.message && !expected.caption.empty() && shown.messageCaption != expected.caption && !gone)
        return "the message reads \"" + shown.messageCaption + "\" where \"" + expected.caption + "\" belongs";
    if (shown.finishVisible != expected.finish)
        return std::string(shown.finishVisible ? "\"Закончить\" shows where it does nothing" : "\"Закончить\" is hidden where it is needed");
    if (shown.counterVisible != expected.counter)
        return std::string(shown.counterVisible ? "the counter shows outside aiming" : "the counter is hidden while aiming");
    if (shown.counterVisible && shown.counterCaption != CounterCaption(match.shotsLeft))
        return "the counter reads \"" + shown.counterCaption + "\" with " + std::to_string(match.shotsLeft) + " shots left";
    if (match.phase == MatchPhase::Placing && shown.hint != HintPlacing)
        return "the hint while placing reads \"" + shown.hint + "\"";
    if (match.phase == MatchPhase::Aiming && shown.hint != HintAiming)
        return "the hint while aiming reads \"" + shown.hint + "\"";
    return std::nullopt;
}

} // namespace invariants
