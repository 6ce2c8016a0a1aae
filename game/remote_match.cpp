// A network match as the match flow plays it: both fleets placed at once, our
// moves sent to the remote opponent, and its moves taken in by handlers. The
// turn message, the salvo, its confirmation and the victory are the ones a
// match at one screen has.
#include "game.h"

#include <utility>

#include "salvo.h"
#include "texts.h"

namespace {

int HitsOn(const Board& board)
{
    int hits = 0;
    for (const auto& column : board.grid)
        for (std::uint8_t cell : column)
            hits += cell == CellHit;
    return hits;
}

std::vector<Cell> MarkedCells(const CellGrid& view)
{
    std::vector<Cell> cells;
    for (int x = 0; x < GridSize; ++x)
        for (int y = 0; y < GridSize; ++y)
            if (view[x][y] == CellMark)
                cells.push_back({x, y});
    return cells;
}

} // namespace

void Game::StartNetworkMatch(int player, RemoteOpponent& opponent)
{
    ClearForNewMatch();
    state_.localPlayer = static_cast<std::uint8_t>(player == 2 ? 2 : 1);
    PlaceDefaultFleet(state_.boards[state_.localPlayer]);
    state_.boards[state_.RemotePlayer()] = Board{};
    state_.active = true;
    state_.vsComputer = false;
    state_.currentPlayer = state_.localPlayer;
    state_.otherPlayer = state_.RemotePlayer();
    state_.opponentPlaced = false;
    state_.awaited = Awaited::Nothing;
    opponent_ = &opponent;
    state_.phase = MatchPhase::Message;
    ShowPhaseMessage(PlacingMessage(state_.localPlayer));
    port_.StartTimer(TimerId::PlacingMessage);
}

void Game::LeaveNetworkMatch()
{
    if (RemoteOpponent* opponent = std::exchange(opponent_, nullptr))
        opponent->Leave();
}

// The phase in which nothing of ours moves the match on; the two waits that
// have nothing of ours to show say why under a message.
void Game::Await(Awaited what)
{
    state_.phase = MatchPhase::Waiting;
    state_.awaited = what;
    if (what == Awaited::Fleet)
        ShowPhaseMessage(WaitingForFleetMessage);
    else if (what == Awaited::Salvo)
        ShowPhaseMessage(OpponentsTurnMessage);
}

// Both fleets stand: player 1 fires first.
void Game::BeginBattle()
{
    state_.currentPlayer = 1;
    state_.otherPlayer = 2;
    if (state_.localPlayer == 1)
        BeginOurTurn();
    else
        Await(Awaited::Salvo);
}

void Game::BeginOurTurn()
{
    state_.awaited = Awaited::Nothing;
    state_.phase = MatchPhase::Message;
    ShowPhaseMessage(TurnMessage(state_.currentPlayer));
    port_.StartTimer(TimerId::TurnMessage);
}

void Game::FireOverNetwork()
{
    if (!opponent_)
        return;
    port_.SetCounterVisible(false);
    port_.SetFinishVisible(false);
    // The marks stay in view until the answer turns them into hits and misses.
    Await(Awaited::Answer);
    opponent_->Fire(MarkedCells(state_.view));
}

void Game::PassOverNetwork()
{
    if (!opponent_)
        return;
    port_.SetFinishVisible(false);
    SwapPlayers();
    Await(Awaited::Salvo);
    opponent_->PassTurn();
}

void Game::OpponentPlaced()
{
    if (!opponent_ || state_.opponentPlaced)
        return;
    state_.opponentPlaced = true;
    if (state_.awaited == Awaited::Fleet)
        BeginBattle();
}

void Game::SalvoAnswered(const SalvoResults& results)
{
    if (!opponent_ || state_.awaited != Awaited::Answer)
        return;
    Board& theirs = state_.boards[state_.RemotePlayer()];
    SalvoOutcome outcome;
    for (const ShotResult& shot : results) {
        if (!InsideGrid(shot.cell.x, shot.cell.y))
            continue;
        theirs.grid[shot.cell.x][shot.cell.y] = shot.hit ? CellHit : CellMiss;
        ++(shot.hit ? outcome.hits : outcome.misses);
    }
    port_.Announce(SaidSalvoFell(ShooterOf(state_.localPlayer, false), outcome.hits, outcome.misses));
    ShowShotResults(theirs);
    port_.RepaintBoard();
    if (HitsOn(theirs) >= FleetDecks) {
        // Sunk, as far as the answers go; the victory waits for their fleet.
        Await(Awaited::Verdict);
        return;
    }
    state_.awaited = Awaited::Nothing;
    state_.phase = MatchPhase::Results;
    port_.SetFinishVisible(true);
}

void Game::OpponentFired(const SalvoResults& results)
{
    if (!opponent_ || state_.awaited != Awaited::Salvo)
        return;
    Board& ours = state_.boards[state_.localPlayer];
    // Our own board says what each shot struck; the answer sent was made from the same fleet.
    CellGrid marks{};
    for (const ShotResult& shot : results)
        if (InsideGrid(shot.cell.x, shot.cell.y))
            marks[shot.cell.x][shot.cell.y] = CellMark;
    const SalvoOutcome outcome = OutcomeOf(marks, ours);
    ApplySalvo(marks, ours);
    port_.Announce(SaidSalvoFell(ShooterOf(state_.currentPlayer, false), outcome.hits, outcome.misses));
    port_.SetMessageVisible(false);
    // Each screen shows only its own side: here our whole fleet, under fire.
    ShowOwnBoard(ours);
    Await(CountIntactDecks(ours) == 0 ? Awaited::Verdict : Awaited::Pass);
}

void Game::OpponentPassed()
{
    if (!opponent_ || state_.awaited != Awaited::Pass)
        return;
    SwapPlayers();
    BeginOurTurn();
}

// As at one screen: the loser's sea with every hit and miss under the
// victory message, and only a new match or the exit leads on.
void Game::MatchDecided()
{
    if (!opponent_ || state_.awaited != Awaited::Verdict)
        return;
    opponent_ = nullptr;
    state_.active = false;
    state_.awaited = Awaited::Nothing;
    state_.phase = MatchPhase::Results;
    ShowShotResults(state_.boards[state_.otherPlayer]);
    port_.RepaintBoard();
    port_.SetMessageCaption(VictoryMessage(state_.currentPlayer));
    port_.SetMessageVisible(true);
}

void Game::MatchBroken(const std::string& message)
{
    if (!opponent_)
        return;
    opponent_ = nullptr;
    ClearForNewMatch();
    state_.active = false;
    state_.awaited = Awaited::Nothing;
    state_.phase = MatchPhase::Message;
    ShowPhaseMessage(message);
}
