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
    for (TimerId timer : {TimerId::PlacingMessage, TimerId::TurnMessage, TimerId::ComputerTurnMessage})
        port_.SetTimerInterval(timer, MessageDelayMs);
    port_.SetTimerInterval(TimerId::ComputerShot, shotDelay_);
}

void Game::SetShotDelay(std::uint32_t ms)
{
    shotDelay_ = ms;
    port_.SetTimerInterval(TimerId::ComputerShot, shotDelay_);
}

void Game::Perform(const Action& action)
{
    switch (action.kind) {
    case ActionKind::StartOnePlayer:
        RequestNewGame(GameMode::OnePlayer);
        break;
    case ActionKind::StartTwoPlayers:
        RequestNewGame(GameMode::TwoPlayers);
        break;
    case ActionKind::Exit:
        RequestExit();
        break;
    case ActionKind::Finish:
        // The computer's salvo is the computer's to fire.
        if (!ComputerIsAiming())
            FinishPhase();
        break;
    case ActionKind::EndMessage:
        EndMessage();
        break;
    case ActionKind::PickUp:
        HideCursor();
        PickUp(action.cell, Holder::Pointer);
        break;
    case ActionKind::MoveHeld:
        // The pointer passing over the board must not carry off what the cursor holds.
        if (input_.held.holder == Holder::Pointer)
            MoveHeld(action.cell);
        break;
    case ActionKind::PutDown:
        if (input_.held.active && input_.held.holder == Holder::Pointer) {
            PutDown();
            if (state_.phase == MatchPhase::Placing)
                port_.Announce(SaidPutDown);
        }
        break;
    case ActionKind::LetGo:
        PutDown();
        break;
    case ActionKind::Turn:
        HideCursor();
        Turn(action.cell);
        break;
    case ActionKind::Mark:
        HideCursor();
        ToggleMark(action.cell);
        break;
    case ActionKind::CursorStep:
        if (CursorWorks())
            StepCursor(action.cell);
        break;
    case ActionKind::CursorPress:
        if (CursorWorks())
            PressAtCursor();
        break;
    case ActionKind::CursorTurn:
        if (CursorWorks())
            TurnAtCursor();
        break;
    case ActionKind::PutBack:
        PutBack();
        break;
    }
}

// A press of the pointer on the board means the player has left the
// keyboard: the cursor's frame would only be in the way.
void Game::HideCursor()
{
    if (!input_.cursor.shown)
        return;
    input_.cursor.shown = false;
    port_.RepaintBoard();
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

// A confirmation runs a nested event loop: a held ship must not survive it,
// and the board loses the mouse to the box anyway.
bool Game::Ask(const std::string& question)
{
    PutDown();
    return port_.Confirm(question);
}

void Game::ClearForNewMatch()
{
    // Timers of an abandoned match must not act on this one, and the new
    // placing message stands its full time.
    for (TimerId timer : AllTimers)
        port_.StopTimer(timer);
    PutDown();
    // A match abandoned while placing or aiming left "Закончить" and the
    // counter in view; a new match starts as bare as one from the start picture.
    port_.SetCounterVisible(false);
    port_.SetFinishVisible(false);
}

void Game::StartNewGame(GameMode mode)
{
    ClearForNewMatch();
    PlaceDefaultFleet(state_.boards[1]);
    PlaceDefaultFleet(state_.boards[2]);
    state_.active = true;
    state_.vsComputer = mode == GameMode::OnePlayer;
    state_.currentPlayer = 1;
    state_.otherPlayer = 2;
    state_.localPlayer = 0;
    state_.opponentPlaced = false;
    state_.awaited = Awaited::Nothing;
    state_.phase = MatchPhase::Message;
    ShowPhaseMessage(PlacingMessage(state_.currentPlayer));
    port_.StartTimer(TimerId::PlacingMessage);
}

void Game::RequestNewGame(GameMode mode)
{
    if (state_.active && !Ask(AskNewGame))
        return;
    LeaveNetworkMatch();
    StartNewGame(mode);
}

void Game::RequestExit()
{
    if (state_.active && !Ask(AskExit))
        return;
    LeaveNetworkMatch();
    port_.CloseMainWindow();
}

bool Game::CloseRequested()
{
    if (opponent_ && !Ask(AskExit))
        return false;
    LeaveNetworkMatch();
    return true;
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
        // A won match has no next turn; "Закончить" is hidden then, but a
        // key or a peer could still ask.
        if (state_.active)
            EndResults();
        break;
    case MatchPhase::Idle:
    case MatchPhase::Message:
    case MatchPhase::Waiting:
        break;
    }
}

void Game::EndPlacing()
{
    PutDown(); // the fleet just placed must not move once it is out of view
    if (state_.Networked()) {
        if (!opponent_)
            return;
        port_.SetFinishVisible(false);
        if (state_.opponentPlaced)
            BeginBattle();
        else
            Await(Awaited::Fleet);
        opponent_->FleetPlaced(state_.boards[state_.localPlayer]);
        return;
    }
    if (state_.currentPlayer == 2 || state_.vsComputer) {
        if (state_.vsComputer) {
            random_.ReseedFromClock(); // a layout follows from the clock reading alone
            PlaceRandomFleet(state_.boards[state_.otherPlayer], random_);
        } else {
            SwapPlayers();
        }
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
    if (state_.Networked()) {
        FireOverNetwork();
        return;
    }
    Board& target = state_.boards[state_.otherPlayer];
    port_.SetCounterVisible(false);
    const SalvoOutcome outcome = OutcomeOf(state_.view, target);
    ApplySalvo(state_.view, target);
    port_.Announce(SaidSalvoFell(ShooterOf(state_.currentPlayer, state_.ComputersTurn()), outcome.hits, outcome.misses));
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
    if (state_.Networked()) {
        PassOverNetwork();
        return;
    }
    port_.SetFinishVisible(false);
    state_.phase = MatchPhase::Message;
    SwapPlayers();
    ShowPhaseMessage(TurnMessage(state_.currentPlayer));
    port_.StartTimer(state_.ComputersTurn() ? TimerId::ComputerTurnMessage : TimerId::TurnMessage);
}

// Ends the message that stands at once, as its timer would.
void Game::EndMessage()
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

// What a human's and the computer's aiming share: the message gone, the
// salvo as large as the shooter's intact decks, the target's hits and misses.
void Game::BeginAiming(TimerId message)
{
    port_.SetMessageVisible(false);
    port_.StopTimer(message);
    state_.shotsLeft = static_cast<std::uint8_t>(CountIntactDecks(state_.boards[state_.currentPlayer]));
    ShowShotsLeft();
    port_.SetCounterVisible(true);
    ShowShotResults(state_.boards[state_.otherPlayer]);
    port_.RepaintBoard();
    state_.phase = MatchPhase::Aiming;
}

void Game::BeginHumanAiming()
{
    BeginAiming(TimerId::TurnMessage);
    port_.SetFinishVisible(true);
    port_.SetBoardHint(HintAiming);
}

void Game::BeginComputerAiming()
{
    BeginAiming(TimerId::ComputerTurnMessage);
    port_.SetBoardHint(HintComputer);
    port_.StartTimer(TimerId::ComputerShot);
}

bool Game::ComputerIsAiming() const
{
    return state_.phase == MatchPhase::Aiming && state_.ComputersTurn();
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
