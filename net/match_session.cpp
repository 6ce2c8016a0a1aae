#include "match_session.h"

#include "commitment.h"
#include "fleet_check.h"
#include "net_texts.h"

namespace {

std::vector<ShipPlace> ShipsOf(const Board& board)
{
    return std::vector<ShipPlace>(board.ships.items.begin(), board.ships.items.end());
}

// The cells of a sea as seen that nobody has shot yet.
int Unshot(const Board& sea)
{
    int unshot = 0;
    for (const auto& column : sea.grid)
        for (std::uint8_t cell : column)
            unshot += cell == CellWater;
    return unshot;
}

} // namespace

MatchSession::MatchSession(MatchLink& link, int player, SessionObserver& observer)
    : link_(link), player_(player), observer_(observer)
{
    link_.SetReceiver(this);
}

MatchSession::~MatchSession()
{
    if (step_ != SessionStep::Ended)
        link_.Close();
    link_.SetReceiver(nullptr);
}

// --- Commands ------------------------------------------------------------------

bool MatchSession::FleetPlaced(const Board& board)
{
    if (step_ != SessionStep::Placing || WeCommitted())
        return false;
    Board stamped;
    if (StampFleet(ShipsOf(board), stamped) || stamped.grid != board.grid)
        return false;
    ourFleet_ = stamped;
    ourSalts_ = FreshSalts();
    Send(CommitMessage{CommitBoard(ourFleet_, ourSalts_)});
    BeginBattleIfPlaced();
    return true;
}

bool MatchSession::Fire(const std::vector<Cell>& cells)
{
    if (step_ != SessionStep::OurAim || cells.size() > std::size_t(OurIntactDecks()))
        return false;
    CellGrid marked{};
    std::vector<CellIndex> salvo;
    for (const Cell& cell : cells) {
        if (!InsideGrid(cell.x, cell.y) || theirSea_.grid[cell.x][cell.y] != CellWater || marked[cell.x][cell.y])
            return false;
        marked[cell.x][cell.y] = 1;
        salvo.push_back(IndexOf(cell));
    }
    ourSalvo_ = salvo;
    step_ = SessionStep::AwaitAnswer;
    Send(SalvoMessage{std::move(salvo)});
    return true;
}

bool MatchSession::PassTurn()
{
    if (step_ != SessionStep::OurResults)
        return false;
    step_ = SessionStep::TheirAim;
    Send(PassMessage{});
    return true;
}

void MatchSession::Leave()
{
    if (step_ == SessionStep::Ended || step_ == SessionStep::Leaving)
        return;
    if (step_ == SessionStep::Revealing) {
        EndAndCloseLink(); // decided, and our fleet is out already
        return;
    }
    SendReveal();
    Send(LeaveMessage{});
    if (TheyCommitted() && !theirReveal_)
        step_ = SessionStep::Leaving;
    else
        EndAndCloseLink();
}

// --- What arrives ---------------------------------------------------------------

void MatchSession::MessageReceived(const QByteArray& payload)
{
    if (step_ == SessionStep::Ended)
        return;
    const std::optional<Message> message = DecodeMessage(payload);
    if (!message) {
        Break(Violation::BadMessage);
        return;
    }
    Handle(*message);
}

void MatchSession::LinkEnded(LinkEnd why)
{
    switch (step_) {
    case SessionStep::Ended:
        return;
    case SessionStep::Leaving:
        EndAndCloseLink();
        return;
    case SessionStep::Revealing:
        Break(why == LinkEnd::BadFrame ? Violation::BadMessage : Violation::RefusedReveal);
        return;
    default:
        break;
    }
    if (why == LinkEnd::BadFrame) {
        Break(Violation::BadMessage);
    } else if (theirReveal_) {
        OnLeave(); // revealed, then gone without a word: a leave all the same
    } else {
        EndAndCloseLink();
        observer_.Heard(move::Broke{NetConnectionLost});
    }
}

void MatchSession::Handle(const Message& message)
{
    const MessageKind kind = KindOf(message);
    if (kind == MessageKind::Keepalive) {
        OnKeepalive();
        return;
    }
    if (step_ == SessionStep::Leaving) {
        // Whatever the opponent sent before it heard that we left is moot;
        // only its fleet still counts.
        if (kind == MessageKind::Reveal && !theirReveal_)
            OnReveal(std::get<RevealMessage>(message));
        else if (kind == MessageKind::Leave)
            EndAndCloseLink();
        return;
    }
    // A fleet shown during the match announces a leave, and nothing else may
    // follow. (Once the match is decided, the fleet it shows ends the session.)
    if (theirReveal_ && kind != MessageKind::Leave) {
        Unexpected(kind);
        return;
    }
    switch (kind) {
    case MessageKind::Commit:
        OnCommit(std::get<CommitMessage>(message));
        break;
    case MessageKind::Salvo:
        OnSalvo(std::get<SalvoMessage>(message));
        break;
    case MessageKind::Answer:
        OnAnswer(std::get<AnswerMessage>(message));
        break;
    case MessageKind::Pass:
        OnPass();
        break;
    case MessageKind::Reveal:
        OnReveal(std::get<RevealMessage>(message));
        break;
    case MessageKind::Leave:
        OnLeave();
        break;
    default: // a greeting or a refusal, which belong to the handshake
        Unexpected(kind);
        break;
    }
}

// A message that came again, or a commitment once committed, is a replay; a
// greeting is one by its nature. Anything else is out of turn. (A second
// reveal is always the last message taken: nothing but a leave may follow one.)
void MatchSession::Unexpected(MessageKind kind)
{
    const bool again = (lastTaken_ && *lastTaken_ == kind) || kind == MessageKind::Hello ||
                       (kind == MessageKind::Commit && TheyCommitted());
    Break(again ? Violation::Replayed : Violation::OutOfTurn);
}

void MatchSession::OnCommit(const CommitMessage& message)
{
    if (step_ != SessionStep::Placing || TheyCommitted()) {
        Unexpected(MessageKind::Commit);
        return;
    }
    lastTaken_ = MessageKind::Commit;
    theirDigests_ = message.digests;
    BeginBattleIfPlaced();
    observer_.Heard(move::Placed{});
}

void MatchSession::OnSalvo(const SalvoMessage& message)
{
    if (step_ != SessionStep::TheirAim) {
        Unexpected(MessageKind::Salvo);
        return;
    }
    if (message.cells.size() > std::size_t(TheirIntactDecks())) {
        Break(Violation::SalvoTooBig);
        return;
    }
    CellGrid marked{};
    for (CellIndex index : message.cells) {
        const Cell cell = CellOf(index);
        if (ourSea_.grid[cell.x][cell.y] != CellWater || marked[cell.x][cell.y]) {
            Break(Violation::RepeatedShot);
            return;
        }
        marked[cell.x][cell.y] = 1;
    }
    lastTaken_ = MessageKind::Salvo;

    AnswerMessage answer;
    std::vector<Cell> cells;
    for (CellIndex index : message.cells) {
        answer.openings.push_back(Opening{index, ContentAt(ourFleet_, index), ourSalts_[index]});
        cells.push_back(CellOf(index));
    }
    ApplySalvo(ResultsOf(cells, ourFleet_), ourSea_);
    Send(answer);
    if (OurIntactDecks() == 0)
        Decide();
    else
        step_ = SessionStep::TheirResults;
    observer_.Heard(move::Fired{cells});
}

void MatchSession::OnAnswer(const AnswerMessage& message)
{
    if (step_ != SessionStep::AwaitAnswer) {
        Unexpected(MessageKind::Answer);
        return;
    }
    if (message.openings.size() != ourSalvo_.size()) {
        Break(Violation::WrongCellsOpened);
        return;
    }
    for (std::size_t i = 0; i < ourSalvo_.size(); ++i) {
        if (message.openings[i].cell != ourSalvo_[i]) {
            Break(Violation::WrongCellsOpened);
            return;
        }
        if (!OpensTo(theirDigests_, message.openings[i])) {
            Break(Violation::FalseAnswer);
            return;
        }
    }
    lastTaken_ = MessageKind::Answer;

    SalvoResults results;
    for (const Opening& opening : message.openings)
        results.push_back(ShotResult{CellOf(opening.cell), opening.content == ContentDeck});
    ApplySalvo(results, theirSea_);
    ourSalvo_.clear();
    // A fleet has 24 decks: more than that opened, or fewer cells left unshot
    // than decks unfound, and the committed board cannot be a fleet.
    if (TheirIntactDecks() < 0 || Unshot(theirSea_) < TheirIntactDecks()) {
        Break(Violation::WrongDeckCount);
        return;
    }
    if (TheirIntactDecks() == 0)
        Decide();
    else
        step_ = SessionStep::OurResults;
    observer_.Heard(move::Answered{results});
}

void MatchSession::OnPass()
{
    if (step_ != SessionStep::TheirResults) {
        Unexpected(MessageKind::Pass);
        return;
    }
    lastTaken_ = MessageKind::Pass;
    step_ = SessionStep::OurAim;
    observer_.Heard(move::Passed{});
}

// Each opening was checked against the digests as it arrived, and the reveal
// must open the same digests: the answers, the salvos' sizes and the end of
// the match follow from the fleet shown, and are not checked again.
void MatchSession::OnReveal(const RevealMessage& message)
{
    if (!TheyCommitted()) {
        Unexpected(MessageKind::Reveal);
        return;
    }
    lastTaken_ = MessageKind::Reveal;
    theirReveal_ = message;
    keepalivesWhileOwed_ = 0;
    if (step_ != SessionStep::Revealing && step_ != SessionStep::Leaving)
        return; // a leave must follow
    if (const auto broken = CheckReveal(theirDigests_, *theirReveal_)) {
        Break(*broken);
        return;
    }
    const bool decided = step_ == SessionStep::Revealing;
    EndAndCloseLink();
    if (decided)
        observer_.Heard(move::Decided{});
}

void MatchSession::OnLeave()
{
    // Once committed, a side owes its fleet before it leaves, decided or not.
    if (TheyCommitted() && !theirReveal_) {
        Break(Violation::RefusedReveal);
        return;
    }
    if (theirReveal_) {
        if (const auto broken = CheckReveal(theirDigests_, *theirReveal_)) {
            Break(*broken);
            return;
        }
    }
    // So that the leaver can check us as well.
    SendReveal();
    EndAndCloseLink();
    observer_.Heard(move::Broke{NetOpponentLeft});
}

// Their fleet is owed once the match is decided, and their leave once they
// have shown it mid-match.
void MatchSession::OnKeepalive()
{
    const bool owed = step_ == SessionStep::Revealing || theirReveal_;
    if (owed && ++keepalivesWhileOwed_ > RevealKeepaliveAllowance)
        Break(Violation::RefusedReveal);
}

// --- Steps ------------------------------------------------------------------------

void MatchSession::Send(const Message& message)
{
    link_.Send(EncodeMessage(message));
}

void MatchSession::SendReveal()
{
    if (!WeCommitted() || ourRevealed_)
        return;
    ourRevealed_ = true;
    Send(RevealMessage{ShipsOf(ourFleet_), ourSalts_});
}

void MatchSession::BeginBattleIfPlaced()
{
    if (WeCommitted() && TheyCommitted() && step_ == SessionStep::Placing)
        step_ = player_ == 1 ? SessionStep::OurAim : SessionStep::TheirAim;
}

// A fleet is sunk: whoever fired last has won, which the game knows as well.
void MatchSession::Decide()
{
    step_ = SessionStep::Revealing;
    keepalivesWhileOwed_ = 0;
    SendReveal();
}

void MatchSession::Break(Violation why)
{
    EndAndCloseLink();
    observer_.Heard(move::Broke{NetRulesBroken(why)});
}

void MatchSession::EndAndCloseLink()
{
    step_ = SessionStep::Ended;
    link_.Close();
}
