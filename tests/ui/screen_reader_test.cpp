// The game as a screen reader meets it: the board a table of cells named by
// place and content, the window a window, the delay's value and limits, a
// button that opens a box or dialog answering a screen reader's press at
// once; and, where Qt's accessibility is live (tests/ui/with_atspi.sh), a
// whole match played by keys and heard: each cell the cursor reaches, each
// thing a key did, each message.
#include <QAccessible>

#include "board_accessible.h"
#include "board_description.h"
#include "texts.h"
#include "ui_fixture.h"

using namespace uitest;

namespace {

QAccessibleInterface* Accessible(QObject* object)
{
    return QAccessible::queryAccessibleInterface(object);
}

QString CellHeard(int x, int y)
{
    QAccessibleTableInterface* table = Accessible(Window()->Board())->tableInterface();
    return table ? table->cellAt(y, x)->text(QAccessible::Name) : QStringLiteral("<no table>");
}

void Key(Qt::Key key)
{
    QTest::keyClick(Window()->windowHandle(), key);
}

// What a listener hears, in order, as a screen reader would speak it: the
// cell that takes the focus, a notice as it appears with its words, a
// message, and the board's new description.
QStringList& Heard()
{
    static QStringList heard;
    return heard;
}

void Listen(QAccessibleEvent* event)
{
    QAccessibleInterface* face = event->accessibleInterface();
    if (!face)
        return;
    const QString name = face->text(QAccessible::Name);
    if (event->type() == QAccessible::Focus && face->role() == QAccessible::Cell)
        Heard() << QStringLiteral("cell: ") + name;
    else if (event->type() == QAccessible::NameChanged && face->role() == QAccessible::Notification &&
             !face->state().invisible && !name.isEmpty())
        Heard() << QStringLiteral("notice: ") + name;
    else if (event->type() == QAccessible::DescriptionChanged && face->object() == Window()->Board())
        Heard() << QStringLiteral("board: ") + face->text(QAccessible::Description);
}

// Whether Qt's accessibility is live here, as under a screen reader.
bool Live()
{
    const bool bridge = qEnvironmentVariableIsSet("ZALPOGRAD_ACCESSIBILITY_BRIDGE");
    if (bridge && !QTest::qWaitFor([] { return QAccessible::isActive(); }, 10000))
        QTest::qFail("the bridge never became active", __FILE__, __LINE__);
    return QAccessible::isActive();
}

// Walks the cursor to (x, y) with the arrows, as a player would.
void ArrowsTo(int x, int y)
{
    const auto& cursor = Window()->Match().Input().cursor;
    for (int i = 0; i < 4 * GridSize && (cursor.at.x != x || cursor.at.y != y); ++i)
        Key(cursor.at.y < y ? Qt::Key_Down : cursor.at.y > y ? Qt::Key_Up : cursor.at.x < x ? Qt::Key_Right : Qt::Key_Left);
}

} // namespace

class ScreenReaderTest : public ProgramTest {
    Q_OBJECT

private slots:
    void boardIsATableOfNamedCells()
    {
        QAccessibleInterface* board = Accessible(Window()->Board());
        QCOMPARE(board->role(), QAccessible::Table);
        QCOMPARE(board->text(QAccessible::Name), QStringLiteral("Поле"));
        QAccessibleTableInterface* table = board->tableInterface();
        QVERIFY(table);
        QCOMPARE(table->rowCount(), 20);
        QCOMPARE(table->columnCount(), 20);
        QCOMPARE(board->childCount(), 400);
        QCOMPARE(table->columnDescription(19), QStringLiteral("Ф"));
        QCOMPARE(table->rowDescription(0), QStringLiteral("1"));
        // Row by row; each cell knows its place, and the board finds it again.
        QAccessibleInterface* d7 = board->child(6 * 20 + 4);
        QCOMPARE(d7->role(), QAccessible::Cell);
        QCOMPARE(d7->tableCellInterface()->rowIndex(), 6);
        QCOMPARE(d7->tableCellInterface()->columnIndex(), 4);
        QCOMPARE(board->indexOfChild(d7), 6 * 20 + 4);
        QCOMPARE(d7->parent(), board);
        QCOMPARE(table->cellAt(6, 4), d7);
        QCOMPARE(board->childAt(d7->rect().center().x(), d7->rect().center().y()), d7);
    }

    // What a cell says in each phase: the start picture, a message and the
    // victory give only its place.
    void cellsSayWhatThePlayerMayKnow()
    {
        Window()->Match().SetShotDelay(60000);
        QCOMPARE(CellHeard(0, 0), QStringLiteral("А1"));
        QCOMPARE(CellHeard(4, 6), QStringLiteral("Д7"));
        QCOMPARE(CellHeard(19, 19), QStringLiteral("Ф20"));

        Window()->OnePlayerButton()->click();
        QCOMPARE(CellHeard(7, 15), QStringLiteral("З16"));
        ClickMessage();
        QCOMPARE(CellHeard(7, 15), QStringLiteral("З16, палуба")); // the fixed fleet's three-decker
        QCOMPARE(CellHeard(7, 14), QStringLiteral("З15, вода"));
        PressCell(7, 15);
        QCOMPARE(CellHeard(8, 15), QStringLiteral("И16, палуба взятого корабля"));
        QTest::mouseRelease(Window()->Board(), Qt::LeftButton, {}, PixelOfCell(7, 15));
        QCOMPARE(CellHeard(8, 15), QStringLiteral("И16, палуба"));

        Window()->FinishButton()->click();
        ClickMessage();
        const QPoint deck = CellsOf(State().boards[2], CellDeck).first();
        const QList<QPoint> water = CellsOf(State().boards[2], CellWater);
        ClickCell(deck.x(), deck.y());
        ClickCell(water[0].x(), water[0].y());
        ClickCell(water[0].x(), water[0].y()); // marked and taken back
        ClickCell(water[1].x(), water[1].y());
        const auto heard = [](QPoint cell) { return CellHeard(cell.x(), cell.y()); };
        const auto place = [](QPoint cell) { return CellCoordinates({cell.x(), cell.y()}); };
        QCOMPARE(heard(deck), place(deck) + ", отмечено");
        QCOMPARE(heard(water[0]), place(water[0]) + ", вода");
        const auto fire = WhenModal(AnswerYes());
        Window()->FinishButton()->click();
        QVERIFY(fire->answered);
        QCOMPARE(heard(deck), place(deck) + ", попадание");
        QCOMPARE(heard(water[1]), place(water[1]) + ", промах");
    }

    void windowAndDelayAsAScreenReaderFindsThem()
    {
        QAccessibleInterface* window = Accessible(Window());
        QCOMPARE(window->role(), QAccessible::Window); // a frame to AT-SPI, not a filler
        QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Залпоград"));

        OptionsDialog* options = Window()->Options();
        options->SetDelay(300);
        QAccessibleValueInterface* value = Accessible(options->DelayEdit())->valueInterface();
        QVERIFY(value);
        QCOMPARE(value->currentValue().toInt(), 300);
        QCOMPARE(value->minimumValue().toInt(), 1);
        QCOMPARE(value->maximumValue().toInt(), 3000);
        value->setCurrentValue(1200);
        QCOMPARE(options->Delay(), 1200u);
        options->DelayEdit()->SetText(QStringLiteral("5000"));
        QCOMPARE(value->currentValue().toInt(), 3000); // as OK would store it
    }

    // A screen reader presses a button with a call that waits for its answer:
    // the call returns before anything opens, and the box or dialog opens
    // right after, in the event loop.
    void aPressThatOpensABoxReturnsAtOnce_data()
    {
        QTest::addColumn<SideButton>("button");
        QTest::addColumn<bool>("inMatch");
        QTest::addColumn<QString>("title");
        QTest::newRow("Правила") << SideButton::Rules << false << "Правила игры";
        QTest::newRow("Опции") << SideButton::Options << false << "Опции игры";
        QTest::newRow("О программе") << SideButton::About << false << "О программе";
        QTest::newRow("Закончить with shots left") << SideButton::Finish << true << "Confirm";
        QTest::newRow("Один игрок in a match") << SideButton::OnePlayer << true << "Confirm";
        QTest::newRow("Два игрока in a match") << SideButton::TwoPlayers << true << "Confirm";
        QTest::newRow("Выход in a match") << SideButton::Exit << true << "Confirm";
    }

    void aPressThatOpensABoxReturnsAtOnce()
    {
        QFETCH(SideButton, button);
        QFETCH(bool, inMatch);
        QFETCH(QString, title);
        if (inMatch)
            PlayToFirstSalvo();
        QAccessibleActionInterface* actions = Accessible(ButtonOf(button))->actionInterface();
        QVERIFY(actions);
        QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::pressAction()));
        const auto seen = WhenModal([](QWidget* modal) {
            if (qobject_cast<QMessageBox*>(modal))
                ClickBoxButton(modal, QMessageBox::No);
            else
                CloseDialog()(modal);
        });
        actions->doAction(QAccessibleActionInterface::pressAction());
        QVERIFY2(!seen->answered && !QApplication::activeModalWidget(), "the press held the call until it closed");
        QTRY_VERIFY(seen->answered);
        QCOMPARE(seen->title, title);
    }

    // A one-player match by keys alone, as heard. The transcript goes to the
    // test's log.
    void aMatchByKeysIsHeard()
    {
        if (!Live())
            QSKIP("no accessibility bridge on this platform: nothing is heard");
        Window()->Match().SetShotDelay(60000);
        QTRY_VERIFY(Window()->isActiveWindow());
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Window()->Board()));
        Heard().clear();
        const auto previous = QAccessible::installUpdateHandler(Listen);
        const auto hear = [](const QString& what) {
            const bool heard = Heard().contains(what);
            if (!heard)
                qWarning("heard so far:\n  %s", qPrintable(Heard().join("\n  ")));
            return heard;
        };
        QStringList transcript;
        const auto step = [&transcript](const QString& keys) {
            transcript << "[" + keys + "]" << Heard();
            Heard().clear();
        };

        Key(Qt::Key_F2);
        QVERIFY(hear("notice: " + QString::fromStdString(PlacingMessage(1))));
        step("F2");
        Key(Qt::Key_Return);
        QVERIFY(hear("board: Игрок 1 расставляет корабли. " + QString::fromStdString(HintPlacing)
                     + ". Клавиши: стрелки - курсор, пробел - взять или поставить корабль, R (К) - повернуть, "
                       "Esc - вернуть корабль на место. Готово: кнопка «Закончить» или Enter"));
        step("Enter");
        Key(Qt::Key_Right);
        QVERIFY(hear("cell: А1, вода"));
        step("Right: the cursor appears");
        ArrowsTo(7, 15);
        QVERIFY(hear("cell: З16, палуба"));
        step("arrows to З16");
        Key(Qt::Key_Space);
        QVERIFY(hear("notice: " + QString::fromStdString(SaidPickedUp)));
        step("Space");
        Key(Qt::Key_Up);
        QVERIFY(hear("cell: З15, палуба взятого корабля"));
        step("Up");
        for (int i = 0; i < 3; ++i)
            Key(Qt::Key_Up);
        step("Up, Up, Up");
        Key(Qt::Key_Left); // (6, 11) would touch the four-decker
        QVERIFY(hear("notice: " + QString::fromStdString(SaidNoRoom)));
        step("Left");
        Key(Qt::Key_Space);
        QVERIFY(hear("notice: " + QString::fromStdString(SaidPutDown)));
        step("Space");
        Key(Qt::Key_R);
        QVERIFY(hear("notice: " + QString::fromStdString(SaidTurned)));
        step("R");
        Key(Qt::Key_Return);
        QVERIFY(hear("notice: " + QString::fromStdString(TurnMessage(1))));
        step("Enter");
        Key(Qt::Key_Return);
        step("Enter");

        const QList<QPoint> decks = CellsOf(State().boards[2], CellDeck);
        for (int i = 0; i < decks.size(); ++i) {
            ArrowsTo(decks[i].x(), decks[i].y());
            Key(Qt::Key_Space);
            QVERIFY(hear("notice: " + QString::fromStdString(SaidMarked(int(decks.size()) - 1 - i))));
            if (i < 2 || i == decks.size() - 1)
                step(QStringLiteral("arrows, Space: shot %1").arg(i + 1));
            else
                Heard().clear();
        }
        Key(Qt::Key_Return);
        QVERIFY(hear("notice: " + QString::fromStdString(SaidSalvoFell("игрока 1", int(decks.size()), 0))));
        QVERIFY(hear("notice: " + QString::fromStdString(VictoryMessage(1))));
        step("Enter: the salvo");
        QAccessible::installUpdateHandler(previous);
        qInfo("what a screen reader hears:\n%s", qPrintable(transcript.join("\n")));
    }
};

QTEST_MAIN(ScreenReaderTest)
#include "screen_reader_test.moc"
