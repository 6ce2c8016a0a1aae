// What must hold between any two events of a match, whatever came before:
// sound boards, a salvo that adds up, a view that hides what it must, timers
// that fit the phase, the right texts, and a match that ends when a fleet is sunk. Shared by the random abuse of the headless game
// and of the real window; each names the first rule broken, or nothing.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "fleet.h"
#include "game.h"
#include "port.h"
#include "salvo.h"
#include "texts.h"

namespace invariants {

// What the window shows besides the board, as the port last set it.
struct Shown {
    bool counterVisible = false;
    std::string counterCaption;
    bool finishVisible = false;
    bool messageVisible = false;
    std::string messageCaption;
    std::string hint;
};

// The checks that read timers take anything that says whether each of the
// game's timers runs (TimerRunning(TimerId)): the fake port, or a window's timers.

inline std::string At(int x, int y)
{
    // Appended piece by piece: GCC 12 warns falsely on "(" + std::to_string(x).
    std::string text(1, '(');
    text += std::to_string(x);
    text += ", ";
    text += std::to_string(y);
    text += ')';
    return text;
}

// Valid codes only; the decks and hits are exactly the six ships' decks, each
// inside the grid and none on another; no two ships touch, not at a corner.
inline std::optional<std::string> BrokenBoard(const Board& board)
{
    std::array<std::array<std::uint8_t, GridSize>, GridSize> owner{}; // ship number, 0 for none
    for (std::uint8_t ship = 1; ship <= ShipCount; ++ship) {
        const ShipShape& shape = ShapeOf(board, ship);
        const ShipPlace& place = board.ships[ship];
        for (int deck = 0; deck < shape.deckCount; ++deck) {
            const long long x = static_cast<long long>(place.x) + shape.dx[deck];
            const long long y = static_cast<long long>(place.y) + shape.dy[deck];
            if (!InsideGrid(x, y))
                return "ship " + std::to_string(ship) + " has a deck outside the grid";
            const int cx = static_cast<int>(x);
            const int cy = static_cast<int>(y);
            if (owner[cx][cy] != 0)
                return "ships " + std::to_string(owner[cx][cy]) + " and " + std::to_string(ship) + " share " + At(cx, cy);
            owner[cx][cy] = ship;
        }
    }
    for (int x = 0; x < GridSize; ++x)
        for (int y = 0; y < GridSize; ++y) {
            const std::uint8_t cell = board.grid[x][y];
            if (cell != CellWater && cell != CellDeck && cell != CellHit && cell != CellMiss)
                return "code " + std::to_string(cell) + " at " + At(x, y);
            const bool onShip = cell == CellDeck || cell == CellHit;
            if (onShip != (owner[x][y] != 0))
                return (onShip ? "a deck where no ship lies at " : "a ship's deck reads water or miss at ") + At(x, y);
            if (owner[x][y] == 0)
                continue;
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy)
                    if (InsideGrid(x + dx, y + dy) && owner[x + dx][y + dy] != 0 && owner[x + dx][y + dy] != owner[x][y])
                        return "ships " + std::to_string(owner[x][y]) + " and " +
                               std::to_string(owner[x + dx][y + dy]) + " touch at " + At(x, y);
        }
    return std::nullopt;
}

inline int Count(const CellGrid& grid, std::uint8_t code)
{
    int count = 0;
    for (const auto& column : grid)
        for (std::uint8_t cell : column)
            count += cell == code;
    return count;
}

// The view as the phase fills it: the own board while placing, water under a
// message, the target's hits and misses (with this salvo's marks on water
// while aiming) otherwise. Marks plus shots left make the salvo.
inline std::optional<std::string> BrokenView(const MatchState& match)
{
    const CellGrid& view = match.view;
    if (match.phase == MatchPhase::Idle)
        return std::nullopt; // the start picture is no match's view
    if (match.phase != MatchPhase::Placing && Count(view, CellDeck) != 0)
        return std::string("an intact deck in view outside placing");
    switch (match.phase) {
    case MatchPhase::Idle:
    case MatchPhase::Placing:
        if (view != match.boards[match.currentPlayer].grid)
            return std::string("the view while placing is not the placer's own board");
        return std::nullopt;
    case MatchPhase::Message:
        if (view != CellGrid{})
            return std::string("the view under a message is not plain water");
        return std::nullopt;
    case MatchPhase::Results:
        if (view != ShotResultsOf(match.boards[match.otherPlayer]))
            return std::string("the results view is not the target's hits and misses");
        return std::nullopt;
    case MatchPhase::Waiting:
        return std::string("a match at one screen waits for an opponent across the network");
    case MatchPhase::Aiming:
        break;
    }
    const CellGrid results = ShotResultsOf(match.boards[match.otherPlayer]);
    for (int x = 0; x < GridSize; ++x)
        for (int y = 0; y < GridSize; ++y)
            if (view[x][y] == CellMark ? results[x][y] != CellWater : view[x][y] != results[x][y])
                return "the aiming view differs from the target's results at " + At(x, y);
    const int salvo = CountIntactDecks(match.boards[match.currentPlayer]);
    if (Count(view, CellMark) + match.shotsLeft != salvo)
        return "marks " + std::to_string(Count(view, CellMark)) + " plus shots left " + std::to_string(match.shotsLeft) +
               " are not the salvo " + std::to_string(salvo);
    return std::nullopt;
}

inline bool ComputerAims(const MatchState& match)
{
    return match.ComputerAims();
}

// A match goes on exactly while both fleets have an intact deck; once one has
// none, the other side has won and the victory stands.
inline std::optional<std::string> BrokenOutcome(const MatchState& match)
{
    if (match.phase == MatchPhase::Idle)
        return std::nullopt;
    const bool bothAfloat = CountIntactDecks(match.boards[1]) > 0 && CountIntactDecks(match.boards[2]) > 0;
    if (match.active && !bothAfloat)
        return std::string("the match goes on after a fleet was sunk");
    if (!match.active && CountIntactDecks(match.boards[match.otherPlayer]) != 0)
        return "player " + std::to_string(match.currentPlayer) + " won with the other fleet afloat";
    if (!match.active && match.phase != MatchPhase::Results)
        return std::string("a won match left its results");
    return std::nullopt;
}

// At most one message timer, and one exactly while a message stands; the
// shot timer runs exactly while the computer aims; a won match has none.
template <class Timers>
inline std::optional<std::string> BrokenTimers(const MatchState& match, const Timers& port)
{
    int messageTimers = 0;
    for (TimerId timer : {TimerId::PlacingMessage, TimerId::TurnMessage, TimerId::ComputerTurnMessage})
        messageTimers += port.TimerRunning(timer);
    const bool shotTimer = port.TimerRunning(TimerId::ComputerShot);
    if (messageTimers > 1)
        return std::to_string(messageTimers) + " message timers run";
    if ((match.phase == MatchPhase::Message) != (messageTimers == 1))
        return std::string(messageTimers ? "a message timer runs with no message" : "a message stands with no timer to end it");
    if (shotTimer != ComputerAims(match))
        return std::string(shotTimer ? "the shot timer runs while the computer does not aim"
                                     : "the computer aims with its shot timer stopped");
    if (match.phase != MatchPhase::Idle && !match.active && (messageTimers || shotTimer))
        return std::string("a timer runs after the match was won");
    return std::nullopt;
}

// The counter shows exactly while someone aims, with the shots left;
// "Закончить" never while the computer aims, after a win, or before the
// first placing of a match.
template <class Timers>
inline std::optional<std::string> BrokenShown(const MatchState& match, const Shown& shown, const Timers& port)
{
    if (shown.counterVisible != (match.phase == MatchPhase::Aiming))
        return std::string(shown.counterVisible ? "the counter shows outside aiming" : "the counter is hidden while aiming");
    if (shown.counterVisible && shown.counterCaption != CounterCaption(match.shotsLeft))
        return "the counter reads \"" + shown.counterCaption + "\" with " + std::to_string(match.shotsLeft) + " shots left";
    if (!shown.finishVisible)
        return std::nullopt;
    if (ComputerAims(match))
        return std::string("\"Закончить\" shows while the computer aims");
    if (match.phase != MatchPhase::Idle && !match.active)
        return std::string("\"Закончить\" shows after the match was won");
    if (match.phase == MatchPhase::Idle)
        return std::string("\"Закончить\" shows before any match");
    // Only the message after player 1's placing in a two-player match keeps it.
    if (match.phase == MatchPhase::Message &&
        (!match.opponent.sharesScreen || match.currentPlayer != 2 || !port.TimerRunning(TimerId::PlacingMessage)))
        return std::string("\"Закончить\" shows under a message");
    return std::nullopt;
}

// The message stands exactly while the phase is a message or a victory, with
// the text its timer or the victory calls for; the board's hint fits whoever
// places or aims.
template <class Timers>
inline std::optional<std::string> BrokenTexts(const MatchState& match, const Shown& shown, const Timers& port)
{
    const bool won = match.phase == MatchPhase::Results && !match.active;
    const bool stands = match.phase == MatchPhase::Message || won;
    if (shown.messageVisible != stands)
        return std::string(shown.messageVisible ? "a message stands outside a message or a victory"
                                                : "no message stands in a message or a victory");
    std::string expected;
    if (won)
        expected = VictoryMessage(match.currentPlayer);
    else if (match.phase == MatchPhase::Message)
        expected = port.TimerRunning(TimerId::PlacingMessage) ? PlacingMessage(match.currentPlayer)
                                                              : TurnMessage(match.currentPlayer);
    if (stands && shown.messageCaption != expected)
        return "the message reads \"" + shown.messageCaption + "\" where \"" + expected + "\" belongs";
    if (match.phase == MatchPhase::Placing && shown.hint != HintPlacing)
        return "the hint while placing reads \"" + shown.hint + "\"";
    if (match.phase == MatchPhase::Aiming && shown.hint != (match.hand == Hand::Computer ? HintComputer : HintAiming))
        return "the hint while aiming reads \"" + shown.hint + "\"";
    return std::nullopt;
}

// The first rule broken by the game as it stands between two events.
template <class Timers>
inline std::optional<std::string> Broken(const Game& game, const Timers& port, const Shown& shown)
{
    const MatchState& match = game.State();
    if (match.phase != MatchPhase::Idle)
        for (std::uint8_t player = 1; player <= 2; ++player)
            if (auto broken = BrokenBoard(match.boards[player]))
                return "board " + std::to_string(player) + ": " + *broken;
    const InputState& input = game.Input();
    if (input.held.active && match.phase != MatchPhase::Placing)
        return std::string("a ship stays held after the placing phase");
    if (!InsideGrid(input.cursor.at.x, input.cursor.at.y))
        return "the cursor is off the board at " + At(input.cursor.at.x, input.cursor.at.y);
    if (input.held.active && input.held.holder == Holder::Cursor &&
        (input.cursor.at != input.held.at ||
         ShipAt(input.cursor.at.x, input.cursor.at.y, match.boards[match.currentPlayer]) != input.held.ship))
        return std::string("the cursor carries a ship it is not on");
    if (auto broken = BrokenOutcome(match))
        return broken;
    if (auto broken = BrokenView(match))
        return broken;
    if (auto broken = BrokenTimers(match, port))
        return broken;
    if (auto broken = BrokenTexts(match, shown, port))
        return broken;
    return BrokenShown(match, shown, port);
}

} // namespace invariants
