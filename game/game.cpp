// The match flow: the new-game and exit buttons with their confirmations, the
// phase messages and their timers, the end-of-phase action, and the turns,
// each side's salvo and the victory, whoever the opponent is; and the one
// way each event ends.
#include "game.h"

#include <cassert>
#include <type_traits>
#include <utility>

#include "computer.h"
#include "local_opponents.h"
#include "panels.h"
#include "salvo.h"
#include "splash.h"
#include "texts.h"

namespace {

constexpr TimerId AllTimers[] = {TimerId::PlacingMessage, TimerId::TurnMessage, TimerId::ComputerTurnMessage,
                                 TimerId::ComputerShot};

} // namespace

class Game::Event {
public:
    explicit Event(Game& game)
        : game_(game)
    {
        // An entry from inside another would act on a state half changed,
        // and the outer one would go on from a state it never saw.
        assert(game_.depth_ == game_.eventDepth_ && "the game was entered from inside itself");
        ++game_.depth_;
    }
    ~Event()
    {
        if (game_.depth_ == game_.eventDepth_ + 1)
            game_.EndOfEvent();
        --game_.depth_;
    }
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

private:
    Game& game_;
};

Game::Game(GamePort& port, Clock clock, KeyNames keys)
    : port_(port), random_(std::move(clock)), keys_(std::move(keys))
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

// --- The entries ----------------------------------------------------------------

namespace {

// The keys a screen reader's user presses to find out where things are: one
// that does nothing at the moment says where the player is and what can be
// done, so that it is not taken for a key lost.
bool AnswersWhenIdle(ActionKind kind)
{
    switch (kind) {
    case ActionKind::Next:
    case ActionKind::CursorStep:
    case ActionKind::CursorJump:
    case ActionKind::CursorPress:
    case ActionKind::CursorTurn:
    case ActionKind::CursorToShip:
    case ActionKind::CursorToHit:
    case ActionKind::AnotherMatch:
        return true;
    default:
        return false;
    }
}

} // namespace

void Game::Perform(const Action& action)
{
    Event event(*this);
    if (!AnswersWhenIdle(action.kind)) {
        Act(action);
        return;
    }
    const MatchState state = state_;
    const InputState input = Input();
    const std::uint32_t questions = questionsAsked_;
    Act(action);
    if (speech_.Quiet() && questionsAsked_ == questions && state_ == state && Input() == input)
        speech_.Say(BoardDescription(state_, keys_));
}

void Game::Act(const Action& action)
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
        // A hidden "Закончить" acts on no key either; the computer's salvo is the computer's to fire.
        if (FinishShown(state_))
            FinishPhase();
        break;
    case ActionKind::EndMessage:
        EndMessage();
        break;
    case ActionKind::Next:
        // Enter: a message that stands ends, as a click on it would; otherwise "Закончить".
        if (state_.messageShown)
            EndMessage();
        else if (FinishShown(state_))
            FinishPhase();
        break;
    case ActionKind::Back:
        // Esc: a ship on its way is put back unasked; only then is it "Выход".
        if (!input_.PutBack())
            RequestExit();
        break;
    case ActionKind::AnotherMatch:
        AskAnotherMatch();
        break;
    case ActionKind::SayLastSalvo:
        speech_.Say(state_.lastSalvo.empty() ? SaidNoSalvoYet : state_.lastSalvo);
        break;
    case ActionKind::SayStanding:
        speech_.Say(SaidStanding(state_));
        break;
    case ActionKind::SayFleet:
        speech_.Say(SaidFleet(state_));
        break;
    case ActionKind::SaySea:
        speech_.Say(SaidSea(state_));
        break;
    default:
        input_.Perform(action);
        break;
    }
}

void Game::TimerFired(TimerId timer)
{
    Event event(*this);
    switch (timer) {
    case TimerId::PlacingMessage:
        BeginPlacing();
        break;
    case TimerId::TurnMessage:
    case TimerId::ComputerTurnMessage:
        BeginAiming();
        break;
    case TimerId::ComputerShot:
        ComputerSalvoTick();
        break;
    }
}

void Game::Hear(const OpponentMove& move)
{
    if (depth_ > eventDepth_) {
        inbox_.push_back(move);
        return;
    }
    Event event(*this);
    Handle(move);
}

void Game::ShowStartPicture()
{
    Event event(*this);
    state_.view = SplashGrid;
}

bool Game::CloseRequested()
{
    Event event(*this);
    if (opponent_ && state_.active && state_.opponent.closeAsksFirst && !Ask(AskExit))
        return false;
    LeaveMatch();
    return true;
}

void Game::StartMatchWith(Opponent& opponent, int player)
{
    Event event(*this);
    ClearForNewMatch();
    const std::uint8_t local = player == 2 ? 2 : 1;
    PlaceDefaultFleet(state_.boards[local]);
    state_.boards[3 - local] = Board{}; // its sea, as yet unseen
    ownOpponent_.reset();
    BeginMatch(opponent, local);
}

void Game::BreakOffBeforeMatch(const std::string& message)
{
    Event event(*this);
    if (state_.active)
        return;
    state_.lastSalvo.clear(); // of a match before, if any: not this one's
    EndEarly(message);
}

// The moves that arrived during the event, each in its turn; then the words
// of the event and the word that the state changed.
void Game::EndOfEvent()
{
    while (!inbox_.empty()) {
        const OpponentMove move = std::move(inbox_.front());
        inbox_.pop_front();
        Handle(move);
    }
    for (const std::string& sentence : speech_.EndOfEvent(state_, keys_))
        port_.Say(sentence);
    port_.StateChanged(*this);
}

// A confirmation runs a nested event loop: a held ship must not survive it,
// and the board loses the mouse to the box anyway. The board behind the box
// shows the game as it stands, and time and the opponent's moves go on as
// events of their own until the answer comes.
bool Game::Ask(const std::string& question)
{
    input_.LetGo();
    ++questionsAsked_;
    EndOfEvent();
    const int outer = std::exchange(eventDepth_, depth_);
    const bool yes = port_.Confirm(question);
    eventDepth_ = outer;
    return yes;
}

void Game::Handle(const OpponentMove& move)
{
    if (!opponent_)
        return; // the match is over: nothing more of it counts
    // The opponent is the only one who moves a match on while we wait, and
    // only where the flow waits for it; a move out of place is a broken rule.
    const auto fits = [this, &move] {
        if (std::holds_alternative<move::Broke>(move))
            return true;
        if (state_.Won())
            return std::holds_alternative<move::OffersAgain>(move) && rematch_ != nullptr;
        if (const auto* placed = std::get_if<move::Placed>(&move))
            return !state_.opponentPlaced && (!placed->fleet || state_.awaited == Awaited::Fleet);
        const Awaited expected = std::holds_alternative<move::PlacesHere>(move) ? Awaited::Fleet
                                 : std::holds_alternative<move::Answered>(move) ? Awaited::Answer
                                 : std::holds_alternative<move::Passed>(move)   ? Awaited::Pass
                                 : std::holds_alternative<move::Decided>(move)  ? Awaited::Verdict
                                 : std::holds_alternative<move::OffersAgain>(move) ? Awaited::Nothing
                                                                                  : Awaited::Salvo;
        return expected != Awaited::Nothing && state_.phase == MatchPhase::Waiting && state_.awaited == expected;
    };
    if (!fits()) {
        LeaveMatch();
        EndEarly(OpponentMoveOutOfTurnMessage);
        return;
    }
    std::visit(
        [this](const auto& m) {
            using Move = std::decay_t<decltype(m)>;
            if constexpr (std::is_same_v<Move, move::PlacesHere>) {
                state_.awaited = Awaited::Nothing;
                state_.currentPlayer = state_.Them();
                state_.otherPlayer = state_.Us();
                // "Закончить" stays in view here; a press on it does nothing during a message.
                BeginMessage(PlacingMessage(state_.currentPlayer), MessageLeadsTo::Placing);
            } else if constexpr (std::is_same_v<Move, move::Placed>) {
                state_.opponentPlaced = true;
                if (m.fleet)
                    state_.boards[state_.Them()] = *m.fleet;
                if (state_.awaited == Awaited::Fleet)
                    BeginTurn(1);
            } else if constexpr (std::is_same_v<Move, move::Answered> || std::is_same_v<Move, move::Fired>) {
                SalvoFell(m.results);
            } else if constexpr (std::is_same_v<Move, move::AimsHere>) {
                state_.awaited = Awaited::Nothing;
                state_.hand = m.hand;
                BeginMessage(TurnMessage(state_.currentPlayer), MessageLeadsTo::Aiming);
            } else if constexpr (std::is_same_v<Move, move::AimsAway>) {
                state_.view = {};
                ShowMessage(OpponentsTurnMessage);
            } else if constexpr (std::is_same_v<Move, move::Passed>) {
                BeginTurn(state_.Us());
            } else if constexpr (std::is_same_v<Move, move::Decided>) {
                DeclareVictory(m.rematch);
            } else if constexpr (std::is_same_v<Move, move::OffersAgain>) {
                state_.anotherMatch = AnotherMatch::Offered;
                ShowMessage(OpponentOffersAgainMessage(keys_.anotherMatchLabel));
            } else if constexpr (std::is_same_v<Move, move::Broke>) {
                if (state_.Won()) {
                    // Another match is off, and the player is told why; the
                    // won match stands as it was, its last results in view.
                    opponent_ = nullptr;
                    rematch_ = nullptr;
                    state_.anotherMatch = AnotherMatch::None;
                    ShowMessage(m.message);
                } else {
                    EndEarly(m.message);
                }
            }
        },
        move);
}

// --- The match as a whole ------------------------------------------------------

void Game::RequestNewGame(GameMode mode)
{
    if (state_.active && !Ask(AskNewGame))
        return;
    LeaveMatch();
    ClearForNewMatch();
    PlaceDefaultFleet(state_.boards[1]);
    PlaceDefaultFleet(state_.boards[2]);
    if (mode == GameMode::OnePlayer)
        ownOpponent_ = std::make_unique<ComputerOpponent>(*this, random_);
    else
        ownOpponent_ = std::make_unique<SameScreenOpponent>(*this);
    BeginMatch(*ownOpponent_, 1);
}

void Game::RequestExit()
{
    if (state_.active && !Ask(AskExit))
        return;
    LeaveMatch();
    port_.CloseMainWindow();
}

// Timers of an abandoned match must not act on this one, and the new placing
// message stands its full time.
void Game::ClearForNewMatch()
{
    for (TimerId timer : AllTimers)
        port_.StopTimer(timer);
    input_.LetGo();
}

void Game::BeginMatch(Opponent& opponent, int localPlayer)
{
    opponent_ = &opponent;
    rematch_ = nullptr;
    state_.opponent = opponent.Traits();
    state_.anotherMatch = AnotherMatch::None;
    ++state_.matchesBegun;
    state_.active = true;
    state_.localPlayer = static_cast<std::uint8_t>(localPlayer);
    state_.currentPlayer = state_.Us();
    state_.otherPlayer = state_.Them();
    state_.opponentPlaced = false;
    state_.awaited = Awaited::Nothing;
    state_.hand = Hand::Person;
    state_.lastSalvo.clear();
    BeginMessage(PlacingMessage(state_.Us()), MessageLeadsTo::Placing);
}

// Also declines another match after a won one.
void Game::LeaveMatch()
{
    rematch_ = nullptr;
    state_.anotherMatch = AnotherMatch::None;
    if (Opponent* opponent = std::exchange(opponent_, nullptr))
        opponent->Leave();
}

void Game::ShowMessage(const std::string& text)
{
    state_.message = text;
    state_.messageShown = true;
}

// A message between two phases, over plain water, that its timer or a click ends.
void Game::BeginMessage(const std::string& text, MessageLeadsTo leadsTo)
{
    state_.view = {};
    ShowMessage(text);
    state_.phase = MatchPhase::Message;
    state_.leadsTo = leadsTo;
    if (leadsTo == MessageLeadsTo::Placing)
        port_.StartTimer(TimerId::PlacingMessage);
    else if (leadsTo == MessageLeadsTo::Aiming)
        port_.StartTimer(state_.hand == Hand::Computer ? TimerId::ComputerTurnMessage : TimerId::TurnMessage);
}

// The phase in which nothing of ours moves the match on.
void Game::Await(Awaited what)
{
    state_.phase = MatchPhase::Waiting;
    state_.awaited = what;
}

// --- The phases ----------------------------------------------------------------

// Ends the message that stands at once, as its timer would.
void Game::EndMessage()
{
    if (state_.phase != MatchPhase::Message)
        return;
    if (state_.leadsTo == MessageLeadsTo::Placing)
        BeginPlacing();
    else if (state_.leadsTo == MessageLeadsTo::Aiming)
        BeginAiming();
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
        if (state_.active) // a won match has no next turn
            BeginTurn(state_.otherPlayer);
        break;
    case MatchPhase::Idle:
    case MatchPhase::Message:
    case MatchPhase::Waiting:
        break;
    }
}

void Game::BeginPlacing()
{
    state_.messageShown = false;
    state_.leadsTo = MessageLeadsTo::Nothing;
    port_.StopTimer(TimerId::PlacingMessage);
    state_.view = state_.boards[state_.currentPlayer].grid;
    state_.phase = MatchPhase::Placing;
    state_.hint = BoardHint::Placing;
}

void Game::EndPlacing()
{
    input_.LetGo(); // the fleet just placed must not move once it is out of view
    if (state_.currentPlayer != state_.Us()) {
        // The opponent's fleet, placed at this screen, stands.
        state_.opponentPlaced = true;
        BeginTurn(1);
        return;
    }
    Await(Awaited::Fleet);
    opponent_->FleetPlaced(state_.boards[state_.Us()]);
    if (state_.opponentPlaced) {
        BeginTurn(1);
        return;
    }
    state_.view = {};
    ShowMessage(WaitingForFleetMessage);
}

// Both fleets stand, player 1 firing first; or a salvo's results have been seen.
void Game::BeginTurn(std::uint8_t player)
{
    state_.currentPlayer = player;
    state_.otherPlayer = static_cast<std::uint8_t>(3 - player);
    if (player != state_.Us()) {
        Await(Awaited::Salvo);
        opponent_->TakeTurn();
        return;
    }
    state_.awaited = Awaited::Nothing;
    state_.hand = Hand::Person;
    BeginMessage(TurnMessage(player), MessageLeadsTo::Aiming);
}

// A person's and the computer's aiming alike: the message gone, the salvo as
// large as the shooter's intact decks, the target's hits and misses in view.
void Game::BeginAiming()
{
    state_.messageShown = false;
    state_.leadsTo = MessageLeadsTo::Nothing;
    port_.StopTimer(TimerId::TurnMessage);
    port_.StopTimer(TimerId::ComputerTurnMessage);
    state_.shotsLeft = static_cast<std::uint8_t>(CountIntactDecks(state_.boards[state_.currentPlayer]));
    state_.view = ShotResultsOf(state_.boards[state_.otherPlayer]);
    state_.phase = MatchPhase::Aiming;
    if (state_.hand == Hand::Computer) {
        state_.hint = BoardHint::Computer;
        port_.StartTimer(TimerId::ComputerShot);
    } else {
        state_.hint = BoardHint::Aiming;
    }
}

// The computer marks one shot a tick, through the same marking as a
// person's; the tick after the last, or when no untried water is left, fires
// the salvo, one shot delay after its last mark.
void Game::ComputerSalvoTick()
{
    if (!state_.ComputerAims() || !opponent_) {
        port_.StopTimer(TimerId::ComputerShot); // nothing of the computer's salvo is left to act on
        return;
    }
    random_.ReseedFromClock();
    std::optional<Cell> shot;
    if (state_.shotsLeft > 0)
        shot = ChooseComputerShot(state_.view, state_.boards[state_.otherPlayer], level_, random_);
    if (shot) {
        input_.ToggleMark(*shot);
        return;
    }
    state_.shotsLeft = 0; // what is not marked by now is not fired
    port_.StopTimer(TimerId::ComputerShot);
    FireSalvo();
}

void Game::FireSalvo()
{
    if (state_.shotsLeft != 0 && !Ask(AskFire))
        return;
    // While the box stood, a new match may have begun: fire only into the salvo it was asked for.
    if (state_.phase != MatchPhase::Aiming)
        return;
    const std::vector<Cell> cells = MarkedCells(state_.view);
    if (state_.currentPlayer == state_.Them()) {
        // The opponent's salvo, marked at this screen: our own fleet answers it.
        SalvoFell(ResultsOf(cells, state_.boards[state_.Us()]));
        return;
    }
    // The marks stay in view until the answer turns them into hits and misses.
    Await(Awaited::Answer);
    opponent_->Fire(cells);
}

// A salvo has fallen. Marked at this screen, its shooter sees where; aimed
// elsewhere at our fleet, each screen showing only its own side, our whole
// fleet stands in view under fire until the turn comes back. Where each shot
// fell is said, not only how many hit: a player without sight would
// otherwise search the whole sea for them.
void Game::SalvoFell(const SalvoResults& results)
{
    Board& target = state_.boards[state_.otherPlayer];
    ApplySalvo(results, target);
    state_.lastSalvo = SaidSalvo(ShooterOf(state_), results);
    speech_.Say(state_.lastSalvo);
    if (state_.awaited == Awaited::Salvo) {
        state_.messageShown = false;
        state_.view = target.grid;
        Await(Awaited::Pass);
    } else {
        state_.awaited = Awaited::Nothing;
        state_.phase = MatchPhase::Results;
        state_.view = ShotResultsOf(target);
    }
    if (HitsOn(target) >= FleetDecks)
        FleetSunk();
}

void Game::FleetSunk()
{
    Await(Awaited::Verdict);
    opponent_->FleetSunk();
}

// As the salvo left it: the loser's sea with every hit and miss under the
// victory message, and only a new match, the exit, or another with the same
// opponent leads on.
void Game::DeclareVictory(Rematch* rematch)
{
    state_.active = false;
    state_.awaited = Awaited::Nothing;
    state_.phase = MatchPhase::Results;
    state_.view = ShotResultsOf(state_.boards[state_.otherPlayer]);
    ShowMessage(VictoryMessage(state_.currentPlayer));
    rematch_ = rematch;
    state_.anotherMatch = rematch ? AnotherMatch::Possible : AnotherMatch::None;
    if (!rematch)
        opponent_ = nullptr;
}

// The opponent left, the connection was lost, or the rules were broken: the
// window is free for a new match.
void Game::EndEarly(const std::string& message)
{
    opponent_ = nullptr;
    rematch_ = nullptr;
    state_.anotherMatch = AnotherMatch::None;
    ClearForNewMatch();
    state_.active = false;
    state_.awaited = Awaited::Nothing;
    BeginMessage(message, MessageLeadsTo::Nothing);
}

// F5 after a won match. Where no other can be had (a match at one screen) it
// does nothing, as it always has. Offered already, the match begins as soon
// as the coin falls.
void Game::AskAnotherMatch()
{
    if (!rematch_ || !state_.Won())
        return;
    if (state_.anotherMatch != AnotherMatch::Offered) {
        state_.anotherMatch = AnotherMatch::Asked;
        ShowMessage(WaitingForAgainMessage);
    }
    rematch_->Ask();
}
