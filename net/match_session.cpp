#include "match_session.h"

#include "commitment.h"
#include "fleet_check.h"
#include "net_texts.h"
#include "salvo.h"

namespace {

std::vector<ShipPlace> ShipsOf(const Board& board)
{
    return std::vector<ShipPlace>(board.ships.items.begin(), board.ships.items.end());
}

int CountOf(const CellGrid& opened, std::uint8_t code)
{
    int count = 0;
    for (const auto& column : opened)
        for (std::uint8_t cell : column)
            count += cell == code;
    return count;
}

void Open(CellGrid& opened, const SalvoResults& results)
{
    for (const ShotResult& shot : results)
        opened[shot.cell.x][shot.cell.y] = shot.hit ? CellHit : CellMiss;
}

} // namespace

MatchSession::MatchSession(MatchLink& link, Role role, CoinSource coin)
    : link_(link), role_(role), coinSource_(coin ? std::move(coin) : CoinSource(FreshCoin))
{
    Toss();
}

MatchSession::~MatchSession()
{
    if (step_ != SessionStep::Ended)
        link_.Close();
}

int MatchSession::OurIntactDecks() const
{
    return FleetDecks - CountOf(oursOpened_, CellHit);
}

int MatchSession::TheirIntactDecks() const
{
    return FleetDecks - CountOf(theirsOpened_, CellHit);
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
        if (!InsideGrid(cell.x, cell.y) || theirsOpened_[cell.x][cell.y] != CellWater || marked[cell.x][cell.y])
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

// A fleet is sunk: whoever fired last has won, which the game has seen; our
// fleet goes out, and theirs is owed.
bool MatchSession::FleetSunk()
{
    const bool sunk = (step_ == SessionStep::OurResults && TheirIntactDecks() == 0) ||
                      (step_ == SessionStep::TheirResults && OurIntactDecks() == 0);
    if (!sunk)
        return false;
    step_ = SessionStep::Revealing;
    keepalivesWhileOwed_ = 0;
    SendReveal();
    return true;
}

bool MatchSession::AskAgain()
{
    if (step_ != SessionStep::Decided || weAskedAgain_)
        return false;
    weAskedAgain_ = true;
    Send(AgainMessage{});
    if (theyAskedAgain_)
        Toss();
    return true;
}

void MatchSession::Leave()
{
    switch (step_) {
    case SessionStep::Ended:
    case SessionStep::Leaving:
        return;
    case SessionStep::Revealing:
        EndAndCloseLink(); // decided, and our fleet is out already
        return;
    default:
        break;
    }
    // Before the fleet is committed, or once both fleets are shown, a leave
    // carries nothing; otherwise it shows ours.
    const bool decided = step_ == SessionStep::Decided;
    Send(LeaveMessage{decided ? std::nullopt : OurReveal()});
    ourRevealed_ = WeCommitted();
    if (!decided && TheyCommitted())
        step_ = SessionStep::Leaving;
    else
        EndAndCloseLink();
}

// --- What arrives ---------------------------------------------------------------

void MatchSession::Receive(const QByteArray& payload)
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
    if (step_ == SessionStep::Ended)
        return;
    if (step_ == SessionStep::Leaving) {
        EndAndCloseLink();
        return;
    }
    // Between a decided match and another nothing is owed: however the
    // connection ended, the opponent has gone.
    if (step_ == SessionStep::Decided && why != LinkEnd::BadFrame) {
        EndAndCloseLink();
        Tell(move::Broke{NetOpponentLeft});
        return;
    }
    // A link that cannot be restored ends a match where a frame was cut, as
    // where one was broken.
    if (why == LinkEnd::BadFrame || why == LinkEnd::Cut) {
        Break(Violation::BadMessage);
    } else if (step_ == SessionStep::Revealing) {
        Break(Violation::RefusedReveal);
    } else if (TheyOweTheirCoin()) {
        // It has seen our half, and goes rather than show its own.
        Break(Violation::CoinNotOpened);
    } else {
        EndAndCloseLink();
        Tell(move::Broke{NetConnectionLost});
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
        if (kind == MessageKind::Reveal)
            OnReveal(std::get<RevealMessage>(message));
        else if (kind == MessageKind::Leave)
            EndAndCloseLink();
        return;
    }
    if (TheyOweTheirCoin() && kind != MessageKind::CoinOpen && kind != MessageKind::CoinCommit) {
        Break(Violation::CoinNotOpened);
        return;
    }
    switch (kind) {
    case MessageKind::CoinCommit:
        OnCoinCommit(std::get<CoinCommitMessage>(message));
        break;
    case MessageKind::CoinOpen:
        OnCoinOpen(std::get<CoinOpenMessage>(message));
        break;
    case MessageKind::Again:
        OnAgain();
        break;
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
        OnLeave(std::get<LeaveMessage>(message));
        break;
    default: // a greeting or a refusal, which belong to the handshake
        Unexpected(kind);
        break;
    }
}

// A message that came again, or a commitment or a fleet shown once the match
// has had its one, is a replay; a greeting is one by its nature. Anything
// else is out of turn.
void MatchSession::Unexpected(MessageKind kind)
{
    const bool again = (lastTaken_ && *lastTaken_ == kind) || kind == MessageKind::Hello ||
                       (kind == MessageKind::Commit && TheyCommitted()) ||
                       (kind == MessageKind::CoinCommit && theirCoinDigest_) ||
                       (kind == MessageKind::Reveal && step_ == SessionStep::Decided);
    Break(again ? Violation::Replayed : Violation::OutOfTurn);
}

// Our half goes out only once theirs is fixed, so neither side can choose its
// half knowing the other's. Our own digest sent back would cancel our half
// out; with their side byte no half of theirs can open it, so it is refused
// before ours is shown. The keepalives counted since our toss go on counting:
// the whole coin is owed within them.
void MatchSession::OnCoinCommit(const CoinCommitMessage& message)
{
    if (step_ != SessionStep::Tossing || theirCoinDigest_) {
        Unexpected(MessageKind::CoinCommit);
        return;
    }
    if (message.digest == CoinDigest(role_, ourCoin_)) {
        Break(Violation::CoinMismatch);
        return;
    }
    lastTaken_ = MessageKind::CoinCommit;
    theirCoinDigest_ = message.digest;
    Send(CoinOpenMessage{ourCoin_});
}

void MatchSession::OnCoinOpen(const CoinOpenMessage& message)
{
    if (!TheyOweTheirCoin()) {
        Unexpected(MessageKind::CoinOpen);
        return;
    }
    const Role theirs = role_ == Role::Host ? Role::Joiner : Role::Host;
    if (CoinDigest(theirs, message.coin) != *theirCoinDigest_) {
        Break(Violation::CoinMismatch);
        return;
    }
    lastTaken_ = MessageKind::CoinOpen;
    const int hostPlayer =
        role_ == Role::Host ? HostPlayerOf(ourCoin_, message.coin) : HostPlayerOf(message.coin, ourCoin_);
    player_ = role_ == Role::Host ? hostPlayer : 3 - hostPlayer;
    step_ = SessionStep::Placing;
    Tell(Tossed{player_});
}

void MatchSession::OnAgain()
{
    if (step_ != SessionStep::Decided || theyAskedAgain_) {
        Unexpected(MessageKind::Again);
        return;
    }
    lastTaken_ = MessageKind::Again;
    theyAskedAgain_ = true;
    if (weAskedAgain_)
        Toss();
    else
        Tell(move::OffersAgain{});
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
    Tell(move::Placed{});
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
        if (oursOpened_[cell.x][cell.y] != CellWater || marked[cell.x][cell.y]) {
            Break(Violation::RepeatedShot);
            return;
        }
        marked[cell.x][cell.y] = 1;
    }
    lastTaken_ = MessageKind::Salvo;

    AnswerMessage answer;
    SalvoResults results;
    for (CellIndex index : message.cells) {
        const std::uint8_t content = ContentAt(ourFleet_, index);
        answer.openings.push_back(Opening{index, content, ourSalts_[index]});
        results.push_back(ShotResult{CellOf(index), content == ContentDeck});
    }
    Open(oursOpened_, results);
    Send(answer);
    step_ = SessionStep::TheirResults;
    Tell(move::Fired{results});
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
    Open(theirsOpened_, results);
    ourSalvo_.clear();
    // A fleet has 24 decks: more than that opened, or fewer cells left unshot
    // than decks unfound, and the committed board cannot be a fleet.
    if (TheirIntactDecks() < 0 || CountOf(theirsOpened_, CellWater) < TheirIntactDecks()) {
        Break(Violation::WrongDeckCount);
        return;
    }
    step_ = SessionStep::OurResults;
    Tell(move::Answered{results});
}

void MatchSession::OnPass()
{
    if (step_ != SessionStep::TheirResults) {
        Unexpected(MessageKind::Pass);
        return;
    }
    lastTaken_ = MessageKind::Pass;
    step_ = SessionStep::OurAim;
    Tell(move::Passed{});
}

// Each opening was checked against the digests as it arrived, and the reveal
// must open the same digests: the answers, the salvos' sizes and the end of
// the match follow from the fleet shown, and are not checked again. A fleet
// shows only once the match is decided, or in answer to our leave; one shown
// while the match goes on claims a victory nobody has won.
void MatchSession::OnReveal(const RevealMessage& message)
{
    if (step_ != SessionStep::Revealing && step_ != SessionStep::Leaving) {
        const bool underWay = TheyCommitted() && step_ != SessionStep::Decided;
        if (underWay && lastTaken_ != MessageKind::Reveal)
            Break(Violation::FalseVictory);
        else
            Unexpected(MessageKind::Reveal);
        return;
    }
    lastTaken_ = MessageKind::Reveal;
    if (!CheckTheirFleet(message))
        return;
    if (step_ == SessionStep::Leaving) {
        EndAndCloseLink();
        return;
    }
    step_ = SessionStep::Decided;
    link_.SetRestorable(false);
    Tell(move::Decided{});
}

void MatchSession::OnLeave(const LeaveMessage& message)
{
    // Before its half of the coin is in, a side may go; after it, not until it is open.
    if (step_ == SessionStep::Decided || (step_ == SessionStep::Tossing && !theirCoinDigest_)) {
        EndAndCloseLink();
        Tell(move::Broke{NetOpponentLeft});
        return;
    }
    // Once committed, a side owes its fleet before it leaves, decided or not;
    // before, it has none to show.
    if (TheyCommitted() != message.reveal.has_value()) {
        Break(TheyCommitted() ? Violation::RefusedReveal : Violation::OutOfTurn);
        return;
    }
    if (message.reveal && !CheckTheirFleet(*message.reveal))
        return;
    const bool decided = step_ == SessionStep::Revealing;
    // So that the leaver can check us as well.
    if (!decided)
        SendReveal();
    EndAndCloseLink();
    Tell(decided ? OpponentMove{move::Decided{}} : OpponentMove{move::Broke{NetOpponentLeft}});
}

// Their fleet is owed once the match is decided, and the whole coin, its
// digest and its half, from our toss on.
void MatchSession::OnKeepalive()
{
    const bool owed = step_ == SessionStep::Revealing || step_ == SessionStep::Tossing;
    if (owed && ++keepalivesWhileOwed_ > RevealKeepaliveAllowance)
        Break(step_ == SessionStep::Revealing ? Violation::RefusedReveal : Violation::CoinNotOpened);
}

// --- Steps ------------------------------------------------------------------------

void MatchSession::Send(const Message& message)
{
    link_.Send(EncodeMessage(message));
}

// A match begins, the first or another: a fresh coin, and nothing of the
// match before it.
void MatchSession::Toss()
{
    step_ = SessionStep::Tossing;
    link_.SetRestorable(true);
    player_ = 0;
    ourFleet_ = Board{};
    ourSalts_.clear();
    ourRevealed_ = false;
    theirDigests_.clear();
    oursOpened_ = {};
    theirsOpened_ = {};
    ourSalvo_.clear();
    keepalivesWhileOwed_ = 0;
    weAskedAgain_ = theyAskedAgain_ = false;
    theirCoinDigest_.reset();
    ourCoin_ = coinSource_();
    Send(CoinCommitMessage{CoinDigest(role_, ourCoin_)});
}

std::optional<RevealMessage> MatchSession::OurReveal() const
{
    if (!WeCommitted())
        return std::nullopt;
    return RevealMessage{ShipsOf(ourFleet_), ourSalts_};
}

void MatchSession::SendReveal()
{
    if (!WeCommitted() || ourRevealed_)
        return;
    ourRevealed_ = true;
    Send(*OurReveal());
}

// False, the session broken, when the fleet is not the committed one.
bool MatchSession::CheckTheirFleet(const RevealMessage& reveal)
{
    if (const auto broken = CheckReveal(theirDigests_, reveal)) {
        Break(*broken);
        return false;
    }
    return true;
}

void MatchSession::BeginBattleIfPlaced()
{
    if (WeCommitted() && TheyCommitted() && step_ == SessionStep::Placing)
        step_ = player_ == 1 ? SessionStep::OurAim : SessionStep::TheirAim;
}

void MatchSession::Break(Violation why)
{
    EndAndCloseLink();
    Tell(move::Broke{NetRulesBroken(why)});
}

void MatchSession::EndAndCloseLink()
{
    step_ = SessionStep::Ended;
    link_.Close();
}
