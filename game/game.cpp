// The match flow: the new-game and exit buttons with their confirmations,
// the phase messages and their timers, the end-of-phase action, and the
// computer's salvo marked a shot a tick.
#include "game.h"

#include <optional>
#include <utility>

#include "salvo.h"
#include "splash.h"
#include "texts.h"

namespace {

constexpr TimerId AllTimers[] = {TimerId::PlacingMessage, TimerId::TurnMessage, TimerId::ComputerTurnMessage,
                                 TimerId::ComputerShot};

} // namespace

Game::Game(GamePort& port, Clock clock)
    : port_(port), random_(std::move(clock))
{
}

std::uint32_t Game::ShotDelay() const
{
    return port_.TimerInterval(TimerId::ComputerShot);
}

void Game::SetShotDelay(std::uint32_t ms)
{
    port_.SetTimerInterval(TimerId::ComputerShot, ms);
}

void Game::ShowStartPicture()
{
    state_.view = SplashGrid;
    port_.RepaintBoard();
}

void Game::ShowOwnBoard(const Board& board)
{
    state_.view = board.grid;
    port_.RepaintBoard();
}

void Game::ShowShotResults(const Board& board)
{
    state_.view = ShotResultsOf(board);
}

void Game::ShowPhaseMessage(const std::string& text)
{
    state_.view = {};
    port_.RepaintBoard();
    port_.SetMessageCaption(text);
    port_.SetMessageVisible(true);
}

void Game::ShowShotsLeft()
{
    port_.SetCounterCaption(CounterCaption(state_.shotsLeft));
}

void Game::SwapPlayers()
{
    std::swap(state_.currentPlayer, state_.otherPlayer);
}

// A confirmation runs a nested event loop: a drag must not survive it, and
// the board loses the mouse to the box anyway.
bool Game::Ask(const std::string& question)
{
    BoardReleased();
    return port_.Confirm(question);
}

void Game::StartNewGame(GameMode mode)
{
    // Timers of an abandoned match must not act on this one, and the new
    // placing message stands its full time.
    for (TimerId timer : AllTimers)
        port_.StopTimer(timer);
    BoardReleased();
    // A match abandoned while placing or aiming left "Закончить" and the
    // counter in view; a new match starts as bare as one from the start picture.
    port_.SetCounterVisible(false);
    port_.SetFinishVisible(false);
    PlaceDefaultFleet(state_.boards[1]);
    PlaceDefaultFleet(state_.boards[2]);
    state_.active = true;
    state_.vsComputer = mode == GameMode::OnePlayer;
    state_.currentPlayer = 1;
    state_.otherPlayer = 2;
    state_.phase = MatchPhase::Message;
    ShowPhaseMessage(PlacingMessage(state_.currentPlayer));
    port_.StartTimer(TimerId::PlacingMessage);
}

void Game::NewGameClicked(GameMode mode)
{
    if (!state_.active || Ask(AskNewGame))
        StartNewGame(mode);
}

void Game::OnePlayerClicked()
{
    NewGameClicked(GameMode::OnePlayer);
}

void Game::TwoPlayersClicked()
{
    NewGameClicked(GameMode::TwoPlayers);
}

void Game::ExitClicked()
{
    if (!state_.active || Ask(AskExit))
        port_.CloseMainWindow();
}

void Game::FinishPhase()
{
    switch (state_.phase) {
    case MatchPhase::Placing:
        EndPlacing();
        break;
    case MatchPhase::Aiming:
        FireSalvo();
        break;
    case MatchPhase::Results:
        EndResults();
        break;
    case MatchPhase::Idle:
    case MatchPhase::Message:
        break;
    }
}

void Game::EndPlacing()
{
    BoardReleased(); // the fleet just placed must not move once it is out of view
    if (state_.currentPlayer == 2 || state_.vsComputer) {
        if (state_.vsComputer)
            PlaceRandomFleet(state_.boards[state_.otherPlayer], random_);
        else
            SwapPlayers();
        state_.phase = MatchPhase::Message;
        ShowPhaseMessage(TurnMessage(state_.currentPlayer));
        port_.SetFinishVisible(false);
        port_.StartTimer(TimerId::TurnMessage);
    } else {
        SwapPlayers();
        state_.phase = MatchPhase::Message;
        ShowPhaseMessage(PlacingMessage(state_.currentPlayer));
        // "Закончить" stays in view here; a press on it does nothing during a message.
        port_.StartTimer(TimerId::PlacingMessage);
    }
}

void Game::FireSalvo()
{
    if (state_.shotsLeft != 0 && !Ask(AskFire))
        return;
    // While the box stood, a new match may have begun: fire only into the salvo it was asked for.
    if (state_.phase != MatchPhase::Aiming)
        return;
    Board& target = state_.boards[state_.otherPlayer];
    port_.SetCounterVisible(false);
    ApplySalvo(state_.view, target);
    state_.phase = MatchPhase::Results;
    ShowShotResults(target);
    port_.SetFinishVisible(true);
    port_.RepaintBoard();
    if (CountIntactDecks(target) == 0) {
        state_.active = false;
        port_.SetMessageCaption(VictoryMessage(state_.currentPlayer));
        port_.SetMessageVisible(true);
        port_.SetFinishVisible(false);
    }
}

void Game::EndResults()
{
    port_.SetFinishVisible(false);
    state_.phase = MatchPhase::Message;
    SwapPlayers();
    ShowPhaseMessage(TurnMessage(state_.currentPlayer));
    const bool computerNext = state_.currentPlayer == 2 && state_.vsComputer;
    port_.StartTimer(computerNext ? TimerId::ComputerTurnMessage : TimerId::TurnMessage);
}

void Game::MessageClicked()
{
    for (TimerId timer : AllTimers)
        if (port_.TimerRunning(timer)) {
            TimerFired(timer);
            return;
        }
}

void Game::TimerFired(TimerId timer)
{
    switch (timer) {
    case TimerId::PlacingMessage:
        BeginPlacing();
        break;
    case TimerId::TurnMessage:
        BeginHumanAiming();
        break;
    case TimerId::ComputerTurnMessage:
        BeginComputerAiming();
        break;
    case TimerId::ComputerShot:
        ComputerSalvoTick();
        break;
    }
}

void Game::BeginPlacing()
{
    port_.SetMessageVisible(false);
    port_.StopTimer(TimerId::PlacingMessage);
    port_.SetFinishVisible(true);
    ShowOwnBoard(state_.boards[state_.currentPlayer]);
    state_.phase = MatchPhase::Placing;
    port_.SetBoardHint(HintPlacing);
}

void Game::BeginHumanAiming()
{
    port_.SetMessageVisible(false);
    port_.StopTimer(TimerId::TurnMessage);
    state_.shotsLeft = static_cast<std::uint8_t>(CountIntactDecks(state_.boards[state_.currentPlayer]));
    ShowShotsLeft();
    port_.SetCounterVisible(true);
    port_.SetFinishVisible(true);
    ShowShotResults(state_.boards[state_.otherPlayer]);
    state_.phase = MatchPhase::Aiming;
    port_.SetBoardHint(HintAiming);
    port_.RepaintBoard();
}

void Game::BeginComputerAiming()
{
    port_.SetMessageVisible(false);
    port_.StopTimer(TimerId::ComputerTurnMessage);
    state_.shotsLeft = static_cast<std::uint8_t>(CountIntactDecks(state_.boards[state_.currentPlayer]));
    ShowShotsLeft();
    port_.SetCounterVisible(true);
    ShowShotResults(state_.boards[state_.otherPlayer]);
    port_.RepaintBoard();
    state_.phase = MatchPhase::Aiming;
    port_.SetBoardHint(HintComputer);
    port_.StartTimer(TimerId::ComputerShot);
}

bool Game::ComputerIsAiming() const
{
    return state_.phase == MatchPhase::Aiming && state_.vsComputer && state_.currentPlayer == 2;
}

void Game::ComputerSalvoTick()
{
    if (!ComputerIsAiming()) {
        port_.StopTimer(TimerId::ComputerShot); // nothing of the computer's salvo is left to act on
        return;
    }
    random_.ReseedFromClock();
    std::optional<Cell> shot;
    if (state_.shotsLeft > 0) {
        shot = ChooseComputerShot(state_.view, state_.boards[state_.otherPlayer], level_, random_);
        if (!shot)
            state_.shotsLeft = 0; // no untried water left: the salvo ends early, unasked
    }
    if (state_.shotsLeft == 0) {
        port_.StopTimer(TimerId::ComputerShot);
        FinishPhase();
        return;
    }
    state_.view[shot->x][shot->y] = CellMark;
    --state_.shotsLeft;
    ShowShotsLeft();
    port_.RepaintBoard();
}
