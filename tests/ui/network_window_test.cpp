// The window's side of network play, offscreen, on loopback only: the host's
// notice with the addresses to tell, a match at one screen ending the
// waiting, two windows in one process joined into a match, the close box
// asking during it, a close after the victory, a peer cheating at the coin
// before the match begins, failures shown in the notice, and the join dialog.
#include "accessible.h"
#include "frame_reader.h"
#include "handshake.h"
#include "spoken.h"
#include "to_qstring.h"
#include "join_dialog.h"
#include "net_texts.h"
#include "network_match.h"
#include "session_opponent.h"
#include "texts.h"
#include "ui_fixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QTcpServer>

using namespace uitest;

namespace {

const QList<QHostAddress> Loopback = {QHostAddress::LocalHost, QHostAddress::LocalHostIPv6};
constexpr int NetworkWaitMs = 5000;

QString Text(const std::string& text)
{
    return QString::fromStdString(text);
}

// Network play listening on loopback alone; the coin as given.
NetworkMatch::Setup OnLoopback(CoinSource coin = {})
{
    return {std::nullopt, Loopback, std::move(coin)};
}

// A port nobody listens on just now, for a host to take.
quint16 FreePort()
{
    QTcpServer probe;
    return probe.listen(QHostAddress::LocalHost) ? probe.serverPort() : 0;
}

// The notice network play shows over the board: its panel, and its words
// while it stands.
BevelPanel* NoticePanelOf(const QWidget* window)
{
    return Part<BevelPanel>(window, "networkNotice");
}

QString NoticeOf(const QWidget* window = Window())
{
    const BevelPanel* panel = NoticePanelOf(window);
    return panel && !panel->isHidden() ? Part<QLabel>(panel, "networkNoticeText")->text() : QString();
}

} // namespace

class NetworkWindowTest : public ProgramTest {
    Q_OBJECT

private slots:
    void hostShowsWhereToJoin();
    void aMatchAtOneScreenEndsTheWaiting();
    void twoWindowsPlayAMatch();
    void theCloseBoxAsksDuringANetworkMatch_data();
    void theCloseBoxAsksDuringANetworkMatch();
    void aCloseAfterTheVictoryIsTheOpponentGoing_data();
    void aCloseAfterTheVictoryIsTheOpponentGoing();
    void aPeerCheatingAtTheCoinIsTold();
    void aPortInUseIsSaid();
    void aFailedJoinIsSaid();
    void joinDialog_data();
    void joinDialog();
    void joinDialogLooksLikeTheOthers();

private:
    // A second window joined to the program's, which hosts: both in their match.
    void Pair(std::unique_ptr<MainWindow>& joinerWindow, std::unique_ptr<NetworkMatch>& host,
              std::unique_ptr<NetworkMatch>& joiner);
};

void NetworkWindowTest::hostShowsWhereToJoin()
{
    NetworkMatch network(*Window(), OnLoopback());
    const quint16 port = FreePort();
    network.Host(port);
    const QStringList lines = NoticeOf().split(QLatin1Char('\n'));
    QVERIFY2(lines.size() >= 3, qPrintable(NoticeOf()));
    QCOMPARE(lines[0], Text(NetWaitingForOpponent));
    QCOMPARE(lines[1], Text(NetTellAddress));
    for (const QString& line : lines.mid(2)) {
        QVERIFY2(line.contains(QString::number(port)), qPrintable(line));
        if (line.contains(QLatin1Char(':')) && !line.contains(QLatin1Char(' ')))
            QVERIFY2(ParseJoinAddress(line).has_value(), qPrintable(line + " is no address --join reads"));
    }
    // Over the board, in the message panel's look, every line inside it.
    BevelPanel* notice = NoticePanelOf(Window());
    QVERIFY(notice->isVisible());
    QCOMPARE(notice->parentWidget(), static_cast<QWidget*>(BoardPanelOf()));
    QVERIFY(BoardPanelOf()->rect().contains(notice->geometry()));
    QVERIFY(notice->width() >= 185 && notice->height() >= 41);
    const QFontMetrics metrics(AppFont(true));
    for (const QString& line : lines)
        QVERIFY2(metrics.horizontalAdvance(line) < notice->width(), qPrintable(line));
    QCOMPARE(notice->accessibleName(), NoticeOf());
    QCOMPARE(State().phase, MatchPhase::Idle);
}

void NetworkWindowTest::aMatchAtOneScreenEndsTheWaiting()
{
    NetworkMatch network(*Window(), OnLoopback());
    const quint16 port = FreePort();
    network.Host(port);
    QVERIFY(!NoticeOf().isEmpty());
    OnePlayerButtonOf()->click();
    QVERIFY(State().active);
    QVERIFY(AgainstTheComputer(State()));
    QVERIFY(NoticeOf().isEmpty());
    // Nobody listens there any more.
    QTcpSocket caller;
    caller.connectToHost(QHostAddress::LocalHost, port);
    QVERIFY(!caller.waitForConnected(2000));
}

void NetworkWindowTest::Pair(std::unique_ptr<MainWindow>& joinerWindow, std::unique_ptr<NetworkMatch>& host,
                             std::unique_ptr<NetworkMatch>& joiner)
{
    // Halves alike on both sides: the host is player 1.
    const auto alike = [] { return Coin{}; };
    host = std::make_unique<NetworkMatch>(*Window(), OnLoopback(alike));
    const quint16 port = FreePort();
    host->Host(port);
    joinerWindow = std::make_unique<MainWindow>();
    joinerWindow->show();
    QVERIFY(QTest::qWaitForWindowExposed(joinerWindow.get()));
    joiner = std::make_unique<NetworkMatch>(*joinerWindow, OnLoopback(alike));
    joiner->Join(QStringLiteral("::1"), port);
    QCOMPARE(NoticeOf(joinerWindow.get()), Text(NetConnecting));
    QTRY_VERIFY_WITH_TIMEOUT(AcrossTheNetwork(State()) && AcrossTheNetwork(joinerWindow->Match().State()), NetworkWaitMs);
    QVERIFY(NoticeOf().isEmpty());
    QVERIFY(NoticeOf(joinerWindow.get()).isEmpty());
}

void NetworkWindowTest::twoWindowsPlayAMatch()
{
    std::unique_ptr<MainWindow> joinerWindow;
    std::unique_ptr<NetworkMatch> host, joiner;
    Pair(joinerWindow, host, joiner);
    QCOMPARE(MessageCaption(), Text(PlacingMessage(1)));
    QCOMPARE(MessagePanelOf(joinerWindow.get())->Caption(), Text(PlacingMessage(2)));
    QCOMPARE(DescriptionOf(BoardViewOf()), Text(PlacingMessage(1)) + QStringLiteral(". Дальше: Ввод"));

    // Both place as their fleets stand; the host's first salvo sinks all of
    // the joiner's fleet but one deck, and its second the last one.
    ClickMessage();
    QTest::mouseClick(MessagePanelOf(joinerWindow.get()), Qt::LeftButton);
    FinishButtonOf(joinerWindow.get())->click();
    QTRY_COMPARE_WITH_TIMEOUT(MessagePanelOf(joinerWindow.get())->Caption(), Text(WaitingForFleetMessage), NetworkWaitMs);
    FinishButtonOf()->click();
    QTRY_COMPARE_WITH_TIMEOUT(MessagePanelOf(joinerWindow.get())->Caption(), Text(OpponentsTurnMessage), NetworkWaitMs);
    QCOMPARE(MessageCaption(), Text(TurnMessage(1)));
    ClickMessage();
    QCOMPARE(State().phase, MatchPhase::Aiming);
    const QList<QPoint> decks = CellsOf(joinerWindow->Match().State().boards[2], CellDeck);
    const QPoint spared = decks.last();
    const QPoint water = CellsOf(joinerWindow->Match().State().boards[2], CellWater).first();
    for (const QPoint& deck : decks)
        if (deck != spared)
            ClickCell(deck.x(), deck.y());
    ClickCell(water.x(), water.y());
    FinishButtonOf()->click();

    // The joiner, its fleet in view until the turn comes back, reads it cell by cell.
    QTRY_COMPARE_WITH_TIMEOUT(joinerWindow->Match().State().awaited, Awaited::Pass, NetworkWaitMs);
    QVERIFY(DescriptionOf(BoardViewOf(joinerWindow.get())).startsWith(
        QStringLiteral("Ваш флот после залпа соперника. Стрелки - курсор по полю")));
    const auto heard = [&joinerWindow](QPoint cell) { return CellHeard(BoardViewOf(joinerWindow.get()), cell.x(), cell.y()); };
    const auto place = [](QPoint cell) { return ToQString(CoordinatesOf({cell.x(), cell.y()})); };
    QCOMPARE(heard(decks.first()), place(decks.first()) + ", попадание");
    QCOMPARE(heard(spared), place(spared) + ", палуба");
    QCOMPARE(heard(water), place(water) + ", промах");

    // The turn goes round: the joiner fires nothing, Yes to the question.
    // Each side passes once its own salvo's answer has come.
    QTRY_COMPARE_WITH_TIMEOUT(State().phase, MatchPhase::Results, NetworkWaitMs);
    FinishButtonOf()->click();
    QTRY_COMPARE_WITH_TIMEOUT(MessagePanelOf(joinerWindow.get())->Caption(), Text(TurnMessage(2)), NetworkWaitMs);
    QTest::mouseClick(MessagePanelOf(joinerWindow.get()), Qt::LeftButton);
    const auto fireNothing = WhenModal(AnswerYes());
    FinishButtonOf(joinerWindow.get())->click();
    QVERIFY(fireNothing->answered);
    QTRY_COMPARE_WITH_TIMEOUT(State().awaited, Awaited::Pass, NetworkWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(joinerWindow->Match().State().phase, MatchPhase::Results, NetworkWaitMs);
    FinishButtonOf(joinerWindow.get())->click();
    QTRY_COMPARE_WITH_TIMEOUT(MessageCaption(), Text(TurnMessage(1)), NetworkWaitMs);
    ClickMessage();
    ClickCell(spared.x(), spared.y());
    const auto fireOne = WhenModal(AnswerYes());
    FinishButtonOf()->click();
    QVERIFY(fireOne->answered);
    QTRY_COMPARE_WITH_TIMEOUT(MessageCaption(), Text(VictoryMessage(1)), NetworkWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(MessagePanelOf(joinerWindow.get())->Caption(), Text(VictoryMessage(1)), NetworkWaitMs);
    // The screen reader heard every network move as it came, the victory last.
    QCOMPARE(DescriptionOf(BoardViewOf(joinerWindow.get())),
             Text(VictoryMessage(1)) + QStringLiteral(". Ещё партия с тем же соперником: клавиша эф 5. "
                                                      "Новая партия: кнопка «Один игрок» или «Два игрока», клавиша эф 2 или эф 3"));
    QVERIFY(!FinishButtonOf()->isVisible());

    // F5 from each side: another match on the same connection.
    QTest::keyClick(joinerWindow->windowHandle(), Qt::Key_F5);
    QCOMPARE(MessagePanelOf(joinerWindow.get())->Caption(), Text(WaitingForAgainMessage));
    QTRY_COMPARE_WITH_TIMEOUT(MessageCaption(), Text(OpponentOffersAgainMessage("F5")), NetworkWaitMs);
    QVERIFY(DescriptionOf(BoardViewOf()).startsWith(Text(OpponentOffersAgainMessage("F5"))));
    QTest::keyClick(Window()->windowHandle(), Qt::Key_F5);
    QTRY_VERIFY_WITH_TIMEOUT(State().active && joinerWindow->Match().State().active, NetworkWaitMs);
    QCOMPARE(MessageCaption(), Text(PlacingMessage(1)));
    QCOMPARE(MessagePanelOf(joinerWindow.get())->Caption(), Text(PlacingMessage(2)));
    // During it, the close box asks again; after Yes the other side is told.
    const auto leave = WhenModal(AnswerYes());
    QVERIFY(joinerWindow->close());
    QVERIFY(leave->answered);
    QTRY_COMPARE_WITH_TIMEOUT(MessageCaption(), Text(NetOpponentLeft), NetworkWaitMs);
}

void NetworkWindowTest::theCloseBoxAsksDuringANetworkMatch_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("No keeps the match") << false;
    QTest::newRow("Yes leaves it") << true;
}

void NetworkWindowTest::theCloseBoxAsksDuringANetworkMatch()
{
    QFETCH(bool, yes);
    std::unique_ptr<MainWindow> joinerWindow;
    std::unique_ptr<NetworkMatch> host, joiner;
    Pair(joinerWindow, host, joiner);
    const auto seen = WhenModal(yes ? AnswerYes() : AnswerNo());
    const bool closed = joinerWindow->close();
    QTRY_VERIFY(seen->answered);
    QCOMPARE(seen->text, Text(AskExit));
    QCOMPARE(closed, yes);
    QCOMPARE(joinerWindow->isVisible(), !yes);
    if (yes)
        QTRY_COMPARE_WITH_TIMEOUT(MessageCaption(), Text(NetOpponentLeft), NetworkWaitMs);
    else
        QVERIFY(joinerWindow->Match().State().active);
    QVERIFY(AcrossTheNetwork(State()));
    QCOMPARE(State().active, !yes);
    joinerWindow->hide();
}

void NetworkWindowTest::aCloseAfterTheVictoryIsTheOpponentGoing_data()
{
    QTest::addColumn<bool>("hostCloses");
    QTest::newRow("the joiner closes") << false;
    QTest::newRow("the host closes") << true;
}

// A side that does not want another match may just close, with no Leave:
// the other window says the opponent has gone, over the match that stands,
// and counts nothing down.
void NetworkWindowTest::aCloseAfterTheVictoryIsTheOpponentGoing()
{
    QFETCH(bool, hostCloses);
    std::unique_ptr<MainWindow> joinerWindow;
    std::unique_ptr<NetworkMatch> host, joiner;
    Pair(joinerWindow, host, joiner);
    ClickMessage();
    QTest::mouseClick(MessagePanelOf(joinerWindow.get()), Qt::LeftButton);
    FinishButtonOf(joinerWindow.get())->click();
    FinishButtonOf()->click();
    QTRY_COMPARE_WITH_TIMEOUT(MessageCaption(), Text(TurnMessage(1)), NetworkWaitMs);
    ClickMessage();
    for (const QPoint& deck : CellsOf(joinerWindow->Match().State().boards[2], CellDeck))
        ClickCell(deck.x(), deck.y());
    FinishButtonOf()->click();
    QTRY_COMPARE_WITH_TIMEOUT(MessageCaption(), Text(VictoryMessage(1)), NetworkWaitMs);
    QTRY_COMPARE_WITH_TIMEOUT(MessagePanelOf(joinerWindow.get())->Caption(), Text(VictoryMessage(1)), NetworkWaitMs);

    // The closing side's network play goes as the program's end takes it: no Leave.
    (hostCloses ? host : joiner).reset();
    QWidget* stays = hostCloses ? static_cast<QWidget*>(joinerWindow.get()) : Window();
    const Game& match = hostCloses ? joinerWindow->Match() : Window()->Match();
    QTRY_COMPARE_WITH_TIMEOUT(MessagePanelOf(stays)->Caption(), Text(NetOpponentLeft), NetworkWaitMs);
    QVERIFY2(NoticeOf(stays).isEmpty(), qPrintable(NoticeOf(stays)));
    QVERIFY(match.State().Won());
    QCOMPARE(match.State().currentPlayer, std::uint8_t(1));
    QVERIFY(DescriptionOf(BoardViewOf(stays)).startsWith(Text(VictoryMessage(1)) + ". Новая партия"));
    QTest::qWait(1500); // a countdown would be up within a second
    QVERIFY2(NoticeOf(stays).isEmpty(), qPrintable(NoticeOf(stays)));
    joinerWindow->hide();
}

// Before the first match: the peer greets, then sends the host's own Coin
// commit back. The host refuses it before its half goes out, and the window
// says why, on the board and in its description, in place of the start
// picture; the window plays on at one screen.
void NetworkWindowTest::aPeerCheatingAtTheCoinIsTold()
{
    NetworkMatch network(*Window(), OnLoopback());
    const quint16 port = FreePort();
    network.Host(port);
    QTcpSocket peer;
    peer.connectToHost(QHostAddress::LocalHost, port);
    QVERIFY(peer.waitForConnected(NetworkWaitMs));
    peer.write(FrameOf(GreetingPayload()));
    FrameReader reader;
    std::vector<Message> taken;
    const auto take = [&] {
        reader.Feed(peer.readAll(), [&](const QByteArray& payload) {
            if (const auto message = DecodeMessage(payload); message && KindOf(*message) != MessageKind::Keepalive)
                taken.push_back(*message);
            return true;
        });
        return taken;
    };
    QTRY_VERIFY_WITH_TIMEOUT(take().size() >= 2, NetworkWaitMs);
    const auto* hostsCommit = std::get_if<CoinCommitMessage>(&taken[1]);
    QVERIFY(hostsCommit);
    peer.write(FrameOf(EncodeMessage(*hostsCommit)));

    const QString told = Text(NetRulesBroken(Violation::CoinMismatch));
    QTRY_COMPARE_WITH_TIMEOUT(MessageCaption(), told, NetworkWaitMs);
    QVERIFY2(NoticeOf().isEmpty(), qPrintable(NoticeOf()));
    QCOMPARE(DescriptionOf(BoardViewOf()), told + QStringLiteral(". Дальше: Ввод"));
    QTRY_COMPARE_WITH_TIMEOUT(peer.state(), QAbstractSocket::UnconnectedState, NetworkWaitMs);
    take();
    for (const Message& message : taken)
        QVERIFY2(!std::holds_alternative<CoinOpenMessage>(message), "the host's half went out");
    OnePlayerButtonOf()->click();
    QVERIFY(State().active);
    QVERIFY(AgainstTheComputer(State()));
}

void NetworkWindowTest::aPortInUseIsSaid()
{
    QTcpServer taken;
    QVERIFY(taken.listen(QHostAddress::LocalHost));
    NetworkMatch network(*Window(), {std::nullopt, {QHostAddress::LocalHost}, {}});
    network.Host(taken.serverPort());
    QCOMPARE(NoticeOf(), Text(NetPortUnavailable(taken.serverPort())));
    QCOMPARE(NoticePanelOf(Window())->geometry(), QRect(119, 180, 185, 41)); // where the message panel stands
    TwoPlayersButtonOf()->click();
    QVERIFY(NoticeOf().isEmpty());
}

void NetworkWindowTest::aFailedJoinIsSaid()
{
    quint16 closedPort = 0;
    {
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        closedPort = probe.serverPort();
    }
    NetworkMatch network(*Window(), OnLoopback());
    network.Join(QStringLiteral("127.0.0.1"), closedPort);
    QTRY_COMPARE_WITH_TIMEOUT(NoticeOf(), Text(NetConnectFailed), NetworkWaitMs);
    QVERIFY(!State().active);
}

void NetworkWindowTest::joinDialog_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::newRow("a name") << "example.org" << Qt::Key_Return << int(JoinDialog::Ok) << "example.org" << 20200;
    QTest::newRow("IPv4 and a port") << " 10.0.0.2:4000 " << Qt::Key_Enter << int(JoinDialog::Ok) << "10.0.0.2" << 4000;
    QTest::newRow("IPv6 and a port") << "[::1]:5000" << Qt::Key_Return << int(JoinDialog::Ok) << "::1" << 5000;
    QTest::newRow("Esc") << "example.org" << Qt::Key_Escape << int(JoinDialog::Cancel) << "" << 0;
    QTest::newRow("no address stays") << "host:99999" << Qt::Key_Return << 0 << "" << 0;
    QTest::newRow("nothing typed stays") << "" << Qt::Key_Return << 0 << "" << 0;
}

void NetworkWindowTest::joinDialog()
{
    QFETCH(QString, typed);
    QFETCH(Qt::Key, key);
    QFETCH(int, result);
    QFETCH(QString, host);
    QFETCH(int, port);
    JoinDialog dialog(Window());
    const QString hint = HintOf(&dialog)->text();
    bool stayed = false;
    QString hintWhenStayed, textWhenStayed, hintAfterTyping;
    QTimer::singleShot(0, &dialog, [&] {
        QTest::keyClicks(AddressEditOf(&dialog), typed);
        QTest::keyClick(AddressEditOf(&dialog), key);
        if (!dialog.isVisible())
            return;
        stayed = true;
        hintWhenStayed = HintOf(&dialog)->text();
        textWhenStayed = AddressEditOf(&dialog)->text();
        QTest::keyClick(AddressEditOf(&dialog), Qt::Key_A); // typing again brings the hint back
        hintAfterTyping = HintOf(&dialog)->text();
        dialog.done(0);
    });
    const int ended = dialog.exec();
    QCOMPARE(ended, result);
    QCOMPARE(stayed, result == 0);
    if (stayed) {
        QVERIFY(hintWhenStayed != hint);
        QCOMPARE(textWhenStayed, typed);
        QCOMPARE(hintAfterTyping, hint);
    }
    QCOMPARE(dialog.Address().has_value(), !host.isEmpty());
    if (dialog.Address()) {
        QCOMPARE(dialog.Address()->host, host);
        QCOMPARE(int(dialog.Address()->port), port);
    }
}

void NetworkWindowTest::joinDialogLooksLikeTheOthers()
{
    JoinDialog dialog(Window());
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Игра по сети"));
    QCOMPARE(dialog.minimumSize(), dialog.maximumSize());
    QCOMPARE(dialog.palette().color(QPalette::Window), FormColor);
    QCOMPARE(OkButtonOf(&dialog)->text(), QStringLiteral("ОК"));
    QCOMPARE(CancelButtonOf(&dialog)->text(), QStringLiteral("Отмена"));
    QCOMPARE(AddressEditOf(&dialog)->accessibleName(), QStringLiteral("Адрес соперника"));
    for (QWidget* child : dialog.findChildren<QWidget*>())
        QVERIFY2(dialog.rect().contains(child->geometry()), qPrintable(child->objectName()));
}

QTEST_MAIN(NetworkWindowTest)
#include "network_window_test.moc"
