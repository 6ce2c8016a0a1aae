// The match flow: the new-game and exit buttons with their confirmations, the
// phase messages and their timers, the end-of-phase action, and the turns,
// each side's salvo and the victory, whoever the opponent is.
#include "game.h"

#include <type_traits>
#include <utility>

#include "local_opponents.h"
#include "salvo.h"
#include "splash.h"
#include "spoken.h"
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

Game::~Game() = default;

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
    case ActionKind::Next:
        Next();
        break;
    case ActionKind::Back:
        Back();
        break;
    case ActionKind::AnotherMatch:
        AskAnotherMatch();
        break;
    case ActionKind::SayLastSalvo:
        port_.Announce(state_.lastSalvo.empty() ? SaidNoSalvoYet : state_.lastSalvo);
        break;
    case ActionKind::SayStanding:
        port_.Announce(SaidStanding(state_));
        break;
    default:
        input_.Perform(action);
        break;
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

void Game::Hear(const OpponentMove& move)
{
    if (wonAgainst_) {
        if (std::holds_alternative<move::OffersAgain>(move))
            OpponentOffersAgain();
        else if (std::holds_alternative<move::Broke>(move))
            AnotherMatchDeclined();
        return;
    }
    if (!opponent_)
        return; // the match is over: nothing more of it counts
    std::visit(
        [this](const auto& m) {
            using Move = std::decay_t<decltype(m)>;
            if constexpr (std::is_same_v<Move, move::PlacesHere>) {
                OpponentPlacesHere();
            } else if constexpr (std::is_same_v<Move, move::Placed>) {
                OpponentPlaced(m);
            } else if constexpr (std::is_same_v<Move, move::Answered>) {
                if (state_.awaited == Awaited::Answer)
                    SalvoFell(m.results);
            } else if constexpr (std::is_same_v<Move, move::AimsHere>) {
                OpponentAimsHere(m.hand);
            } else if constexpr (std::is_same_v<Move, move::AimsAway>) {
                if (state_.awaited == Awaited::Salvo)
                    ShowPhaseMessage(OpponentsTurnMessage);
            } else if constexpr (std::is_same_v<Move, move::Marks>) {
                if (ComputerIsAiming())
                    input_.ToggleMark(m.cell);
            } else if constexpr (std::is_same_v<Move, move::Fires>) {
                if (ComputerIsAiming()) {
                    state_.shotsLeft = 0; // what is not marked by now is not fired
                    port_.StopTimer(TimerId::ComputerShot);
                    FinishPhase();
                }
            } else if constexpr (std::is_same_v<Move, move::Fired>) {
                OpponentFired(m.cells);
            } else if constexpr (std::is_same_v<Move, move::Passed>) {
                if (state_.awaited == Awaited::Pass)
                    BeginOurTurn();
            } else if constexpr (std::is_same_v<Move, move::Decided>) {
                if (state_.awaited == Awaited::Verdict)
                    DeclareVictory();
            } else if constexpr (std::is_same_v<Move, move::Broke>) {
                EndEarly(m.message);
            } else if constexpr (std::is_same_v<Move, move::OffersAgain>) {
                // only once the match is won, above
            }
        },
        move);
}

void Game::ShowStartPicture()
{
    state_.view = SplashGrid;
}

// --- The match as a whole ------------------------------------------------------

// A confirmation runs a nested event loop: a held ship must not survive it,
// and the board loses the mouse to the box anyway.
bool Game::Ask(const std::string& question)
{
    input_.LetGo();
    return port_.Confirm(question);
}

void Game::RequestNewGame(GameMode mode)
{
    if (state_.active && !Ask(AskNewGame))
        return;
    LeaveMatch();
    StartNewGame(mode);
}

void Game::RequestExit()
{
    if (state_.active && !Ask(AskExit))
        return;
    LeaveMatch();
    port_.CloseMainWindow();
}

bool Game::CloseRequested()
{
    // Only an opponent away from this screen would be left behind: not
    // once it has been told that we leave.
    if (opponent_ && state_.overNetwork && !Ask(AskExit))
        return false;
    LeaveMatch();
    return true;
}

void Game::ClearForNewMatch()
{
    // Timers of an abandoned match must not act on this one, and the new
    // placing message stands its full time.
    for (TimerId timer : AllTimers)
        port_.StopTimer(timer);
    input_.LetGo();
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
    state_.vsComputer = mode == GameMode::OnePlayer;
    state_.overNetwork = false;
    if (mode == GameMode::OnePlayer)
        ownOpponent_ = std::make_unique<ComputerOpponent>(*this, random_);
    else
        ownOpponent_ = std::make_unique<SameScreenOpponent>(*this);
    BeginMatch(*ownOpponent_, 1);
}

void Game::StartMatchWith(Opponent& opponent, int player)
{
    ClearForNewMatch();
    const std::uint8_t local = player == 2 ? 2 : 1;
    PlaceDefaultFleet(state_.boards[local]);
    state_.boards[3 - local] = Board{}; // its sea, as yet unseen
    state_.vsComputer = false;
    state_.overNetwork = true;
    ownOpponent_.reset();
    BeginMatch(opponent, local);
}

void Game::BeginMatch(Opponent& opponent, int localPlayer)
{
    opponent_ = &opponent;
    wonAgainst_ = nullptr;
    offeredAgain_ = false;
    state_.anotherMatchPossible = false;
    state_.active = true;
    state_.localPlayer = static_cast<std::uint8_t>(localPlayer);
    state_.currentPlayer = Us();
    state_.otherPlayer = Them();
    state_.opponentPlaced = false;
    state_.awaited = Awaited::Nothing;
    state_.hand = Hand::Person;
    state_.lastSalvo.clear();
    state_.phase = MatchPhase::Message;
    ShowPhaseMessage(PlacingMessage(Us()));
    port_.StartTimer(TimerId::PlacingMessage);
}

void Game::LeaveMatch()
{
    if (Opponent* opponent = std::exchange(opponent_, nullptr))
        opponent->Leave();
    state_.anotherMatchPossible = false;
    offeredAgain_ = false;
    if (Opponent* won = std::exchange(wonAgainst_, nullptr))
        won->Leave(); // another match declined
}

// --- What the window shows -----------------------------------------------------

void Game::ShowOwnBoard(const Board& board)
{
    state_.view = board.grid;
}

void Game::ShowShotResults(const Board& board)
{
    state_.view = ShotResultsOf(board);
}

void Game::ShowMessage(const std::string& text)
{
    state_.message = text;
    state_.messageShown = true;
    port_.SetMessageCaption(text);
    port_.SetMessageVisible(true);
}

void Game::ShowPhaseMessage(const std::string& text)
{
    state_.view = {};
    ShowMessage(text);
}

void Game::HideMessage()
{
    state_.messageShown = false;
    port_.SetMessageVisible(false);
}

void Game::ShowShotsLeft()
{
    port_.SetCounterCaption(CounterCaption(state_.shotsLeft));
}

// The phase in which nothing of ours moves the match on.
void Game::Await(Awaited what)
{
    state_.phase = MatchPhase::Waiting;
    state_.awaited = what;
}

// --- The phases ----------------------------------------------------------------

// Enter: a message that stands ends, as a click on it would; otherwise
// "Закончить", which does nothing wherever it is hidden.
void Game::Next()
{
    if (state_.messageShown)
        EndMessage();
    else if (!ComputerIsAiming())
        FinishPhase();
}

// Esc: a ship on its way is put back unasked; only then is it "Выход".
void Game::Back()
{
    if (!input_.PutBack())
        RequestExit();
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
        // key could still ask.
        if (state_.active)
            EndResults();
        break;
    case MatchPhase::Idle:
    case MatchPhase::Message:
    case MatchPhase::Waiting:
        break;
    }
}

void Game::BeginPlacing()
{
    HideMessage();
    port_.StopTimer(TimerId::PlacingMessage);
    port_.SetFinishVisible(true);
    ShowOwnBoard(state_.boards[state_.currentPlayer]);
    state_.phase = MatchPhase::Placing;
    port_.SetBoardHint(HintPlacing);
}

void Game::EndPlacing()
{
    input_.LetGo(); // the fleet just placed must not move once it is out of view
    if (state_.currentPlayer != Us()) {
        // The opponent's fleet, placed at this screen, stands.
        state_.opponentPlaced = true;
        BeginBattle();
        return;
    }
    Await(Awaited::Fleet);
    opponent_->FleetPlaced(state_.boards[Us()]);
    if (state_.awaited != Awaited::Fleet)
        return; // the opponent answered at once
    port_.SetFinishVisible(false);
    if (state_.opponentPlaced)
        BeginBattle();
    else
        ShowPhaseMessage(WaitingForFleetMessage);
}

void Game::OpponentPlacesHere()
{
    if (state_.awaited != Awaited::Fleet)
        return;
    state_.awaited = Awaited::Nothing;
    state_.currentPlayer = Them();
    state_.otherPlayer = Us();
    state_.phase = MatchPhase::Message;
    ShowPhaseMessage(PlacingMessage(state_.currentPlayer));
    // "Закончить" stays in view here; a press on it does nothing during a message.
    port_.StartTimer(TimerId::PlacingMessage);
}

void Game::OpponentPlaced(const move::Placed& placed)
{
    if (state_.opponentPlaced)
        return;
    state_.opponentPlaced = true;
    if (placed.fleet)
        state_.boards[Them()] = *placed.fleet;
    if (state_.awaited == Awaited::Fleet)
        BeginBattle();
}

// Both fleets stand: player 1 fires first.
void Game::BeginBattle()
{
    if (Us() == 1)
        BeginOurTurn();
    else
        BeginTheirTurn();
}

void Game::BeginOurTurn()
{
    state_.currentPlayer = Us();
    state_.otherPlayer = Them();
    state_.awaited = Awaited::Nothing;
    state_.hand = Hand::Person;
    state_.phase = MatchPhase::Message;
    ShowPhaseMessage(TurnMessage(Us()));
    port_.SetFinishVisible(false);
    port_.StartTimer(TimerId::TurnMessage);
}

void Game::BeginTheirTurn()
{
    state_.currentPlayer = Them();
    state_.otherPlayer = Us();
    Await(Awaited::Salvo);
    opponent_->TakeTurn();
}

void Game::OpponentAimsHere(Hand hand)
{
    if (state_.awaited != Awaited::Salvo)
        return;
    state_.awaited = Awaited::Nothing;
    state_.hand = hand;
    state_.phase = MatchPhase::Message;
    ShowPhaseMessage(TurnMessage(state_.currentPlayer));
    port_.StartTimer(hand == Hand::Computer ? TimerId::ComputerTurnMessage : TimerId::TurnMessage);
}

// What a human's and the computer's aiming share: the message gone, the
// salvo as large as the shooter's intact decks, the target's hits and misses.
void Game::BeginAiming(TimerId message)
{
    HideMessage();
    port_.StopTimer(message);
    state_.shotsLeft = static_cast<std::uint8_t>(CountIntactDecks(state_.boards[state_.currentPlayer]));
    ShowShotsLeft();
    port_.SetCounterVisible(true);
    ShowShotResults(state_.boards[state_.otherPlayer]);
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
    return state_.phase == MatchPhase::Aiming && state_.hand == Hand::Computer;
}

void Game::ComputerSalvoTick()
{
    if (!ComputerIsAiming() || !opponent_) {
        port_.StopTimer(TimerId::ComputerShot); // nothing of the computer's salvo is left to act on
        return;
    }
    opponent_->ShotDue();
}

void Game::FireSalvo()
{
    if (state_.shotsLeft != 0 && !Ask(AskFire))
        return;
    // While the box stood, a new match may have begun: fire only into the salvo it was asked for.
    if (state_.phase != MatchPhase::Aiming)
        return;
    const std::vector<Cell> cells = MarkedCells(state_.view);
    port_.SetCounterVisible(false);
    if (state_.currentPlayer == Them()) {
        // The opponent's salvo, marked at this screen: our own fleet answers it.
        SalvoFell(ResultsOf(cells, state_.boards[Us()]));
        return;
    }
    Await(Awaited::Answer);
    opponent_->Fire(cells);
    if (state_.awaited == Awaited::Answer)
        port_.SetFinishVisible(false); // the marks stay in view until the answer turns them into hits and misses
}

// A salvo aimed at this screen has fallen: the shooter sees where.
void Game::SalvoFell(const SalvoResults& results)
{
    Board& target = state_.boards[state_.otherPlayer];
    ApplySalvo(results, target);
    AnnounceSalvo(results);
    state_.awaited = Awaited::Nothing;
    state_.phase = MatchPhase::Results;
    ShowShotResults(target);
    if (HitsOn(target) < FleetDecks)
        port_.SetFinishVisible(true);
    else
        FleetSunk();
}

// The opponent's salvo, aimed elsewhere, on our fleet. Each screen shows only
// its own side: here our whole fleet, under fire, until the turn comes back.
void Game::OpponentFired(const std::vector<Cell>& cells)
{
    if (state_.awaited != Awaited::Salvo)
        return;
    Board& ours = state_.boards[Us()];
    const SalvoResults results = ResultsOf(cells, ours);
    ApplySalvo(results, ours);
    AnnounceSalvo(results);
    HideMessage();
    ShowOwnBoard(ours);
    if (HitsOn(ours) < FleetDecks)
        Await(Awaited::Pass);
    else
        FleetSunk();
}

// Where each shot fell, not only how many hit: a player without sight would
// otherwise search the whole sea for them.
void Game::AnnounceSalvo(const SalvoResults& results)
{
    state_.lastSalvo = SaidSalvo(ShooterOf(state_.currentPlayer, state_.ComputersTurn()), results);
    port_.Announce(state_.lastSalvo);
}

void Game::FleetSunk()
{
    Await(Awaited::Verdict);
    opponent_->FleetSunk();
}

void Game::EndResults()
{
    port_.SetFinishVisible(false);
    if (state_.currentPlayer == Us())
        BeginTheirTurn();
    else
        BeginOurTurn();
}

// As the salvo left it: the loser's sea with every hit and miss under the
// victory message, and only a new match or the exit leads on.
void Game::DeclareVictory()
{
    if (opponent_->CanPlayAgain())
        wonAgainst_ = opponent_;
    state_.anotherMatchPossible = wonAgainst_ != nullptr;
    opponent_ = nullptr;
    state_.active = false;
    state_.awaited = Awaited::Nothing;
    state_.phase = MatchPhase::Results;
    ShowShotResults(state_.boards[state_.otherPlayer]);
    ShowMessage(VictoryMessage(state_.currentPlayer));
    port_.SetFinishVisible(false);
}

// The opponent left, the connection was lost, or the rules were broken: the
// window is free for a new match.
void Game::EndEarly(const std::string& message)
{
    opponent_ = nullptr;
    ClearForNewMatch();
    state_.active = false;
    state_.awaited = Awaited::Nothing;
    state_.phase = MatchPhase::Message;
    ShowPhaseMessage(message);
}

// F5 after a won match. Where no other can be had (a match at one screen) it
// does nothing, as it always has.
void Game::AskAnotherMatch()
{
    if (!wonAgainst_ || state_.active)
        return;
    wonAgainst_->OfferAnotherMatch();
    // Offered already, the match begins as soon as the coin falls.
    if (!offeredAgain_)
        ShowMessage(WaitingForAgainMessage);
}

void Game::OpponentOffersAgain()
{
    offeredAgain_ = true;
    ShowMessage(OpponentOffersAgainMessage);
}

// The opponent declined, or the connection ended: the won match stands as it was.
void Game::AnotherMatchDeclined()
{
    wonAgainst_ = nullptr;
    offeredAgain_ = false;
    state_.anotherMatchPossible = false;
    ShowMessage(VictoryMessage(state_.currentPlayer));
}
