#include "match_session.h"

#include "commitment.h"
#include "fleet_check.h"

namespace {

std::vector<ShipPlace> ShipsOf(const Board& board)
{
    return std::vector<ShipPlace>(board.ships.items.begin(), board.ships.items.end());
}

void Strike(Board& board, Cell cell)
{
    std::uint8_t& c = board.grid[cell.x][cell.y];
    c = c == CellDeck ? CellHit : CellMiss;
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
    if (step_ != SessionStep::Placing || ourCommitted_)
        return false;
    Board stamped;
    if (StampFleet(ShipsOf(board), stamped) || stamped.grid != board.grid)
        return false;
    ourFleet_ = stamped;
    ourBoard_ = stamped;
    ourSalts_ = FreshSalts();
    ourCommitted_ = true;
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
        if (!InsideGrid(cell.x, cell.y) || theirSea_[cell.x][cell.y] != CellWater || marked[cell.x][cell.y])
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
        Finish(); // decided, and our fleet is out already
        return;
    }
    SendReveal();
    Send(LeaveMessage{});
    if (theirCommitted_ && !theirReveal_)
        step_ = SessionStep::Leaving;
    else
        Finish();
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
        Finish();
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
        Finish();
        observer_.ConnectionLost();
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
            Finish();
        return;
    }
    // A fleet shown during the match announces a leave, and nothing else may follow.
    if (theirReveal_ && step_ != SessionStep::Revealing && kind != MessageKind::Leave) {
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

void MatchSession::Unexpected(MessageKind kind)
{
    const bool again = (lastTaken_ && *lastTaken_ == kind) || kind == MessageKind::Hello ||
                       (kind == MessageKind::Commit && theirCommitted_) ||
                       (kind == MessageKind::Reveal && theirReveal_);
    Break(again ? Violation::Replayed : Violation::OutOfTurn);
}

void MatchSession::OnCommit(const CommitMessage& message)
{
    if (step_ != SessionStep::Placing || theirCommitted_) {
        Unexpected(MessageKind::Commit);
        return;
    }
    lastTaken_ = MessageKind::Commit;
    theirDigests_ = message.digests;
    theirCommitted_ = true;
    BeginBattleIfPlaced();
    observer_.OpponentPlaced();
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
        const std::uint8_t ours = ourBoard_.grid[cell.x][cell.y];
        if (ours == CellHit || ours == CellMiss || marked[cell.x][cell.y]) {
            Break(Violation::RepeatedShot);
            return;
        }
        marked[cell.x][cell.y] = 1;
    }
    lastTaken_ = MessageKind::Salvo;

    AnswerMessage answer;
    SalvoResults results;
    Salvo record{3 - player_, message.cells, {}};
    for (CellIndex index : message.cells) {
        const Cell cell = CellOf(index);
        const std::uint8_t content = ContentAt(ourFleet_, index);
        answer.openings.push_back(Opening{index, content, ourSalts_[index]});
        record.contents.push_back(content);
        results.push_back(ShotResult{cell, content == ContentDeck});
        Strike(ourBoard_, cell);
    }
    record_.push_back(std::move(record));
    Send(answer);
    if (OurIntactDecks() == 0)
        Decide(3 - player_);
    else
        step_ = SessionStep::TheirResults;
    observer_.OpponentFired(results);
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
    Salvo record{player_, ourSalvo_, {}};
    for (const Opening& opening : message.openings) {
        const Cell cell = CellOf(opening.cell);
        const bool hit = opening.content == ContentDeck;
        theirSea_[cell.x][cell.y] = hit ? CellHit : CellMiss;
        hitsOnThem_ += hit;
        record.contents.push_back(opening.content);
        results.push_back(ShotResult{cell, hit});
    }
    shotsAtThem_ += int(ourSalvo_.size());
    record_.push_back(std::move(record));
    ourSalvo_.clear();
    // A fleet has 24 decks: more than that opened, or fewer cells left unshot
    // than decks unfound, and the committed board cannot be a fleet.
    if (hitsOnThem_ > FleetDecks || CellCount - shotsAtThem_ < FleetDecks - hitsOnThem_) {
        Break(Violation::WrongDeckCount);
        return;
    }
    if (hitsOnThem_ == FleetDecks)
        Decide(player_);
    else
        step_ = SessionStep::OurResults;
    observer_.SalvoAnswered(results);
}

void MatchSession::OnPass()
{
    if (step_ != SessionStep::TheirResults) {
        Unexpected(MessageKind::Pass);
        return;
    }
    lastTaken_ = MessageKind::Pass;
    step_ = SessionStep::OurAim;
    observer_.OpponentPassed();
}

void MatchSession::OnReveal(const RevealMessage& message)
{
    if (!theirCommitted_ || theirReveal_) {
        Unexpected(MessageKind::Reveal);
        return;
    }
    lastTaken_ = MessageKind::Reveal;
    theirReveal_ = message;
    keepalivesWhileOwed_ = 0;
    if (step_ != SessionStep::Revealing && step_ != SessionStep::Leaving)
        return; // a leave must follow
    if (const auto broken = CheckTheirReveal()) {
        Break(*broken);
        return;
    }
    const bool decided = step_ == SessionStep::Revealing;
    Finish();
    if (decided)
        observer_.MatchOver(winner_);
}

void MatchSession::OnLeave()
{
    if (step_ == SessionStep::Revealing || (theirCommitted_ && !theirReveal_)) {
        Break(Violation::RefusedReveal);
        return;
    }
    if (theirReveal_) {
        if (const auto broken = CheckTheirReveal()) {
            Break(*broken);
            return;
        }
    }
    // So that the leaver can check us as well.
    SendReveal();
    Finish();
    observer_.OpponentLeft();
}

void MatchSession::OnKeepalive()
{
    const bool owed = (step_ == SessionStep::Revealing && !theirReveal_) ||
                      (theirReveal_ && step_ != SessionStep::Revealing && step_ != SessionStep::Leaving);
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
    if (!ourCommitted_ || ourRevealed_)
        return;
    ourRevealed_ = true;
    Send(RevealMessage{ShipsOf(ourFleet_), ourSalts_});
}

void MatchSession::BeginBattleIfPlaced()
{
    if (ourCommitted_ && theirCommitted_ && step_ == SessionStep::Placing)
        step_ = player_ == 1 ? SessionStep::OurAim : SessionStep::TheirAim;
}

void MatchSession::Decide(int winner)
{
    winner_ = winner;
    step_ = SessionStep::Revealing;
    keepalivesWhileOwed_ = 0;
    SendReveal();
}

// The reveal itself, then the whole match replayed on the two fleets: every
// answer the opponent gave, every salvo's size, and the end.
std::optional<Violation> MatchSession::CheckTheirReveal() const
{
    Board theirs;
    if (const auto broken = CheckReveal(theirDigests_, *theirReveal_, theirs))
        return broken;
    Board ours = ourFleet_;
    for (const Salvo& salvo : record_) {
        const bool byUs = salvo.shooter == player_;
        Board& shooter = byUs ? ours : theirs;
        Board& target = byUs ? theirs : ours;
        if (!byUs && salvo.cells.size() > std::size_t(CountIntactDecks(shooter)))
            return Violation::SalvoTooBig;
        for (std::size_t i = 0; i < salvo.cells.size(); ++i) {
            if (byUs && salvo.contents[i] != ContentAt(theirs, salvo.cells[i]))
                return Violation::AnswersDisagree;
            Strike(target, CellOf(salvo.cells[i]));
        }
    }
    if (winner_ != 0 && CountIntactDecks(winner_ == player_ ? theirs : ours) != 0)
        return Violation::FalseVictory;
    return std::nullopt;
}

void MatchSession::Break(Violation why)
{
    Finish();
    observer_.OpponentBrokeRules(why);
}

void MatchSession::Finish()
{
    step_ = SessionStep::Ended;
    link_.Close();
}
