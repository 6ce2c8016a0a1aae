// What must hold between any two events of a match, whatever came before:
// sound boards, a salvo that adds up, a view that hides what it must, and
// timers that fit the phase. Shared by the random abuse of the headless game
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
};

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
    return match.phase == MatchPhase::Aiming && match.vsComputer && match.currentPlayer == 2;
}

// At most one message timer, and one exactly while a message stands; the
// shot timer runs exactly while the computer aims; a won match has none.
inline std::optional<std::string> BrokenTimers(const MatchState& match, const GamePort& port)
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
inline std::optional<std::string> BrokenShown(const MatchState& match, const Shown& shown, const GamePort& port)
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
        (match.vsComputer || match.currentPlayer != 2 || !port.TimerRunning(TimerId::PlacingMessage)))
        return std::string("\"Закончить\" shows under a message");
    return std::nullopt;
}

// The first rule broken by the game as it stands between two events.
inline std::optional<std::string> Broken(const Game& game, const GamePort& port, const Shown& shown)
{
    const MatchState& match = game.State();
    if (match.phase != MatchPhase::Idle)
        for (std::uint8_t player = 1; player <= 2; ++player)
            if (auto broken = BrokenBoard(match.boards[player]))
                return "board " + std::to_string(player) + ": " + *broken;
    if (game.Drag().active && match.phase != MatchPhase::Placing)
        return std::string("a drag outlives the placing phase");
    if (auto broken = BrokenView(match))
        return broken;
    if (auto broken = BrokenTimers(match, port))
        return broken;
    return BrokenShown(match, shown, port);
}

} // namespace invariants
