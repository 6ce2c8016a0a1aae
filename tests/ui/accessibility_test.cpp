// The window as a screen reader finds it and hears it, through Qt's
// accessibility interface: every control named as its caption reads, the
// board a table of cells named by place and content and described for the
// phase a match is in, the window a window, the delay's value and limits, a
// press by a screen reader that returns at once; and, where Qt's
// accessibility is live, what is announced as it happens: each message, the
// board's new description, each cell the cursor reaches, each thing a key
// did. Announcements reach an update handler only through a platform bridge
// (AT-SPI on X11): offscreen those cases are skipped, and
// tests/ui/with_atspi.sh runs this program again with one.
#include <QLabel>
#include <QRadioButton>
#include <QTextEdit>

#include <optional>

#include "accessible.h"
#include "spoken.h"
#include "to_qstring.h"
#include "texts.h"
#include "ui_fixture.h"

using namespace uitest;

namespace {

QString Text(const std::string& text)
{
    return QString::fromStdString(text);
}

const QString Placing = Text(HintPlacing);
const QString Aiming = Text(HintAiming);
// What the board's description adds: the keys to use in each phase.
// Every key by a Russian name: a Russian voice spells Latin letters out.
const QString NewMatchKeys = "Новая партия: кнопка «Один игрок» или «Два игрока», клавиша эф 2 или эф 3";
const QString FleetKeys = "эф 7 - флот, эф 8 и Шифт эф 8 - к следующему и предыдущему кораблю";
const QString SeaKeys = "эф 9 - попадания и промахи, эф 10 и Шифт эф 10 - к следующему и предыдущему попаданию";
const QString PlacingKeys = "Клавиши: стрелки - курсор, пробел - взять или поставить корабль, К (эр) - повернуть, "
                            "Эскейп - вернуть корабль на место, " +
                            FleetKeys + ", эф 6 - сводка";
const QString AimingKeys = "Клавиши: стрелки - курсор, пробел - пометить или снять отметку, эф 4 - последний залп, " +
                           SeaKeys + ", эф 6 - сводка";
const QString ViewKeys = "Стрелки - курсор по полю, " + SeaKeys;
const QString MessageKeys = ". Дальше: Ввод";

QString YourTurn(int shotsLeft)
{
    return QStringLiteral("Стреляет игрок 1. Осталось выстрелов: %1. ").arg(shotsLeft) + Aiming + ". " + AimingKeys +
           QStringLiteral(". Залп: кнопка «Закончить» или Ввод");
}

const Cell ShipFive{7, 15}; // the fixed fleet's three-decker at (7..9, 15), along the rows

void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    QTest::keyClick(Window()->windowHandle(), key, modifiers);
}

// Walks the cursor to (x, y) with the arrows, as a player would; the first
// arrow only shows it.
void ArrowsTo(int x, int y)
{
    const auto& cursor = Window()->Match().Input().cursor;
    if (!cursor.shown)
        Key(Qt::Key_Right);
    for (int i = 0; i < 4 * GridSize && (cursor.at.x != x || cursor.at.y != y); ++i)
        Key(cursor.at.y < y ? Qt::Key_Down : cursor.at.y > y ? Qt::Key_Up : cursor.at.x < x ? Qt::Key_Right : Qt::Key_Left);
}

// The moments of a match the cases begin from, each reached by the shortest
// path through the real widgets. The computer waits to be looked at.
void OnePlayerPlacing()
{
    Window()->Match().SetShotDelay(60000);
    OnePlayerButtonOf()->click();
    ClickMessage();
}

void OnePlayerAiming()
{
    OnePlayerPlacing();
    FinishButtonOf()->click();
    ClickMessage();
}

// Player 1 fires nothing, and says Yes to the question.
void FireNothing()
{
    const auto box = WhenModal(AnswerYes());
    FinishButtonOf()->click();
    QVERIFY(box->answered);
}

// The computer's turn message, with all of its fleet struck but one deck:
// its salvo will be one shot.
void ComputersTurnWithOneDeckLeft()
{
    OnePlayerAiming();
    FireNothing();
    FinishButtonOf()->click();
    QList<QPoint> decks = CellsOf(State().boards[2], CellDeck);
    decks.removeLast();
    for (const QPoint& deck : decks)
        SetUpState().boards[2].grid[deck.x()][deck.y()] = CellHit;
}

void Nothing() {}

// A moment of a match as the board describes it: reached, then one event.
struct Described {
    const char* name;
    std::function<void()> reach;
    std::function<void()> event;
    QString description;
};

std::vector<Described> DescribedMoments()
{
    const auto click = [](FlatButton* (*button)(const QWidget*)) {
        return [button] { button(Window())->click(); };
    };
    return {
        {"start picture", Nothing, Nothing, "Заставка. " + NewMatchKeys},
        {"placing message", Nothing, click(OnePlayerButtonOf), "Игрок 1 расставьте корабли" + MessageKeys},
        {"placing", click(OnePlayerButtonOf), ClickMessage,
         "Игрок 1 расставляет корабли. " + Placing + ". " + PlacingKeys + ". Готово: кнопка «Закончить» или Ввод"},
        {"turn message", OnePlayerPlacing, click(FinishButtonOf), "Игрок 1 делайте ваш ход" + MessageKeys},
        {"aiming",
         [] {
             OnePlayerPlacing();
             FinishButtonOf()->click();
         },
         ClickMessage, YourTurn(24)},
        {"aiming, one shot marked", OnePlayerAiming, [] { ClickCell(0, 0); }, YourTurn(23)},
        {"results", OnePlayerAiming, FireNothing,
         "Результаты залпа игрока 1. " + ViewKeys + ". Дальше: кнопка «Закончить» или Ввод"},
        {"the computer's turn message",
         [] {
             OnePlayerAiming();
             FireNothing();
         },
         click(FinishButtonOf), "Игрок 2 делайте ваш ход" + MessageKeys},
        {"the computer aiming", ComputersTurnWithOneDeckLeft, ClickMessage,
         "Стреляет компьютер. Осталось выстрелов: 1. " + ViewKeys},
        {"the computer's results",
         [] {
             ComputersTurnWithOneDeckLeft();
             ClickMessage();
         },
         [] {
             Window()->Match().SetShotDelay(1);
             QTRY_COMPARE(State().phase, MatchPhase::Results);
         },
         "Результаты залпа компьютера. " + ViewKeys + ". Дальше: кнопка «Закончить» или Ввод"},
        {"victory", OnePlayerAiming, SinkTheFleetAtOnce, Text(VictoryMessage(1)) + ". " + NewMatchKeys},
    };
}

// What a cell says at a moment: only its place on the start picture and
// under a message, then what the player may know of it.
struct CellSays {
    const char* name;
    std::function<void()> reach;
    std::function<std::vector<std::pair<Cell, QString>>()> cells;
};

QString Place(Cell cell)
{
    return ToQString(CoordinatesOf(cell));
}

// Player 1 aiming at the fixed fleet of player 2: a deck and a miss
// marked, and a shot marked and taken back.
const Cell Deck = ShipFive;
const Cell Marked{0, 0};
const Cell TakenBack{0, 1};

void AimAtTheFixedFleet()
{
    PlayToFirstSalvo();
    for (const Cell& cell : {Deck, Marked, TakenBack, TakenBack})
        ClickCell(cell.x, cell.y);
}

std::vector<CellSays> CellsSaying()
{
    using Cells = std::vector<std::pair<Cell, QString>>;
    return {
        {"start picture", Nothing, [] { return Cells{{{0, 0}, "А1"}, {{4, 6}, "Д7"}, {{19, 19}, "Ф20"}}; }},
        {"placing message", [] { OnePlayerButtonOf()->click(); }, [] { return Cells{{ShipFive, "З16"}}; }},
        {"placing", OnePlayerPlacing, [] { return Cells{{ShipFive, "З16, палуба"}, {{7, 14}, "З15, вода"}}; }},
        {"a ship held",
         [] {
             OnePlayerPlacing();
             PressCell(ShipFive.x, ShipFive.y);
         },
         [] { return Cells{{{8, 15}, "И16, палуба взятого корабля"}}; }},
        {"a ship let go",
         [] {
             OnePlayerPlacing();
             PressCell(ShipFive.x, ShipFive.y);
             QTest::mouseRelease(BoardViewOf(), Qt::LeftButton, {}, PixelOfCell(ShipFive.x, ShipFive.y));
         },
         [] { return Cells{{{8, 15}, "И16, палуба"}}; }},
        {"aiming", AimAtTheFixedFleet,
         [] {
             return Cells{{Deck, Place(Deck) + ", отмечено"}, {TakenBack, Place(TakenBack) + ", вода"}};
         }},
        {"results",
         [] {
             AimAtTheFixedFleet();
             FireNothing();
         },
         [] {
             return Cells{{Deck, Place(Deck) + ", попадание"}, {Marked, Place(Marked) + ", промах"}};
         }},
    };
}

// Keys typed at a moment, and what a screen reader says of them.
struct KeysHeard {
    const char* name;
    std::function<void()> reach;
    std::function<void()> keys;
    QStringList heard;
};

void CarryShipFive()
{
    OnePlayerPlacing();
    ArrowsTo(ShipFive.x, ShipFive.y);
    Key(Qt::Key_Space);
}

std::vector<KeysHeard> KeysHeardTable()
{
    const auto key = [](Qt::Key k) { return [k] { Key(k); }; };
    const auto notice = [](const std::string& text) { return "notice: " + Text(text); };
    return {
        {"F2 on the start picture", Nothing, key(Qt::Key_F2), {notice(PlacingMessage(1))}},
        {"Enter ends the placing message", [] { OnePlayerButtonOf()->click(); }, key(Qt::Key_Return),
         {"notice: Игрок 1 расставляет корабли"}},
        {"the first arrow shows the cursor, and the board's new description follows it",
         [] {
             OnePlayerButtonOf()->click();
             Key(Qt::Key_Return);
         },
         key(Qt::Key_Right),
         {"cell: А1, вода",
          "board: Игрок 1 расставляет корабли. " + Placing + ". " + PlacingKeys + ". Готово: кнопка «Закончить» или Ввод"}},
        {"the arrows to a deck",
         [] {
             OnePlayerPlacing();
             Key(Qt::Key_Right);
         },
         [] { ArrowsTo(ShipFive.x, ShipFive.y); }, {"cell: З16, палуба"}},
        {"Space takes the ship",
         [] {
             OnePlayerPlacing();
             ArrowsTo(ShipFive.x, ShipFive.y);
         },
         key(Qt::Key_Space), {notice(SaidPickedUp + ". три палубы, З16–К16, по горизонтали")}},
        {"an arrow carries it", CarryShipFive, key(Qt::Key_Up), {"cell: З15, палуба взятого корабля"}},
        {"no room beside the four-decker",
         [] {
             CarryShipFive();
             for (int i = 0; i < 4; ++i)
                 Key(Qt::Key_Up);
         },
         key(Qt::Key_Left), {notice(SaidNoRoom)}},
        {"Space puts it down", CarryShipFive, key(Qt::Key_Space),
         {notice(SaidPutDown + ". три палубы, З16–К16, по горизонтали")}},
        {"R turns it",
         [] {
             OnePlayerPlacing();
             ArrowsTo(ShipFive.x, ShipFive.y);
         },
         key(Qt::Key_R), {notice(SaidTurned + ". три палубы, З16–К18, по диагонали")}},
        {"Space on water",
         [] {
             OnePlayerPlacing();
             ArrowsTo(0, 5);
         },
         key(Qt::Key_Space), {notice(SaidNoShipHere)}},
        {"an arrow at the edge",
         [] {
             OnePlayerPlacing();
             ArrowsTo(0, 5);
         },
         key(Qt::Key_Left), {notice(SaidEdge)}},
        {"End to the row's end",
         [] {
             OnePlayerPlacing();
             ArrowsTo(3, 5);
         },
         key(Qt::Key_End), {"cell: Ф6, вода"}},
        {"Ctrl+Home to А1",
         [] {
             OnePlayerPlacing();
             ArrowsTo(3, 5);
         },
         [] { QTest::keyClick(Window()->windowHandle(), Qt::Key_Home, Qt::ControlModifier); }, {"cell: А1, вода"}},
        {"F6 says where the match stands", OnePlayerPlacing, key(Qt::Key_F6),
         {"notice: Ваш флот: целых палуб 24 из 24. Флот соперника: на плаву палуб 24 из 24. Игрок 1 расставляет "
          "корабли"}},
        {"F7 says the fleet, ship by ship", OnePlayerPlacing, key(Qt::Key_F7),
         {"notice: Ваш флот. Пять палуб, Н3–С7, по диагонали. Шесть палуб, двумя рядами: Е6–З6 и Ж7–И7. Четыре "
          "палубы, В11–Е11, по горизонтали. Четыре палубы, буквой Т: Р14–Т14 и С13. Три палубы, З16–К16, по "
          "горизонтали. Две палубы, В18–Г19, по диагонали"}},
        {"F8 goes to the first ship: its cell, then the ship", OnePlayerPlacing, key(Qt::Key_F8),
         {"cell: Н3, палуба", "notice: Пять палуб, Н3–С7, по диагонали"}},
        {"Shift+F8 back to the ship before",
         [] {
             OnePlayerPlacing();
             ArrowsTo(ShipFive.x, ShipFive.y);
         },
         [] { Key(Qt::Key_F8, Qt::ShiftModifier); },
         {"cell: С13, палуба", "notice: Четыре палубы, буквой Т: Р14–Т14 и С13"}},
        {"Enter: the fleet stands", OnePlayerPlacing, key(Qt::Key_Return), {notice(TurnMessage(1))}},
        {"Enter ends the turn message: aiming begins",
         [] {
             OnePlayerPlacing();
             FinishButtonOf()->click();
         },
         key(Qt::Key_Return), {"notice: Стреляет игрок 1. Осталось выстрелов: 24"}},
        {"Space marks a shot",
         [] {
             OnePlayerAiming();
             ArrowsTo(3, 3);
         },
         key(Qt::Key_Space), {notice(SaidMarked(23))}},
        {"F9 says the sea shot at",
         [] {
             OnePlayerAiming();
             ClickCell(0, 0);
         },
         key(Qt::Key_F9), {"notice: Попаданий 0. Промахов 0. Отмечено 1: А1"}},
        {"F10 goes to a hit, heard as its cell",
         [] {
             OnePlayerAiming();
             SetUpState().view[3][3] = CellHit;
         },
         key(Qt::Key_F10), {"cell: Г4, попадание"}},
        {"an arrow after the victory says where the player is and what to do",
         [] {
             OnePlayerAiming();
             SinkTheFleetAtOnce();
         },
         key(Qt::Key_Down), {"notice: " + Text(VictoryMessage(1)) + ". " + NewMatchKeys}},
        {"Enter fires the winning salvo",
         [] {
             OnePlayerAiming();
             for (const QPoint& deck : CellsOf(State().boards[2], CellDeck))
                 ClickCell(deck.x(), deck.y());
         },
         key(Qt::Key_Return),
         // In one breath: read one by one, the first would be gone before it
         // was heard. The computer's fleet lies where chance put it.
         {notice(SaidSalvoFell("игрока 1", FleetDecks, 0) + ". Попадания: ") + "…",
          "…" + Text(". " + VictoryMessage(1)) + ". " + NewMatchKeys}},
    };
}

// A table's rows for Qt Test, each by its name and its place in the table.
template <typename Row>
void RowsOf(const std::vector<Row>& table)
{
    QTest::addColumn<int>("row");
    for (std::size_t i = 0; i < table.size(); ++i)
        QTest::newRow(table[i].name) << int(i);
}

} // namespace

class AccessibilityTest : public ProgramTest {
    Q_OBJECT

private slots:
    void controlsNamedAsTheyRead_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<QString>("name");
        for (const char* caption : {"Один игрок", "Два игрока", "Опции", "Правила", "Закончить", "О программе", "Выход"})
            QTest::newRow(caption) << caption << caption;
        QTest::newRow("board") << "board" << "Поле";
        QTest::newRow("counter") << "counter" << "Осталось: ";
        QTest::newRow("message panel") << "message" << "Игрок 1 расставьте корабли";
        QTest::newRow("options: level group") << "level group" << "Сложность";
        for (const char* level : {"Ребенок", "Школьник", "Студент"})
            QTest::newRow(qPrintable(QStringLiteral("options: %1").arg(level))) << level << level;
        QTest::newRow("options: delay label") << "delay label" << "Задержка хода компьютера:";
        QTest::newRow("options: delay edit") << "delay edit" << "Задержка хода компьютера, милисекунд";
        QTest::newRow("options: unit label") << "unit label" << "милисекунд";
        QTest::newRow("options: OK") << "options OK" << "ОК";
        QTest::newRow("options: Cancel") << "options Cancel" << "Отмена";
        QTest::newRow("rules: text") << "rules text" << "Правила игры";
        QTest::newRow("rules: OK") << "rules OK" << "ОК";
        QTest::newRow("about: picture") << "about picture" << "Рисунок: корабль даёт залп";
        QTest::newRow("about: OK") << "about OK" << "ОК";
    }

    void controlsNamedAsTheyRead()
    {
        QFETCH(QString, which);
        QFETCH(QString, name);
        MainWindow* window = Window();
        OptionsDialog* options = OptionsDialogOf();
        const std::map<QString, QObject*> controls{
            {"Один игрок", OnePlayerButtonOf(window)}, {"Два игрока", TwoPlayersButtonOf(window)},
            {"Опции", OptionsButtonOf(window)}, {"Правила", RulesButtonOf(window)},
            {"Закончить", FinishButtonOf(window)}, {"О программе", AboutButtonOf(window)},
            {"Выход", ExitButtonOf(window)}, {"board", BoardViewOf(window)}, {"counter", ShotCounterOf(window)},
            {"message", MessagePanelOf(window)}, {"level group", LevelGroupOf(options)},
            {"Ребенок", LevelGroupOf(options)->Item(0)}, {"Школьник", LevelGroupOf(options)->Item(1)},
            {"Студент", LevelGroupOf(options)->Item(2)}, {"delay label", DelayLabelOf(options)},
            {"delay edit", DelayEditOf(options)}, {"unit label", UnitLabelOf(options)},
            {"options OK", OkButtonOf(options)}, {"options Cancel", CancelButtonOf(options)},
            {"rules text", RulesTextOf(RulesDialogOf())}, {"rules OK", OkButtonOf(RulesDialogOf())},
            {"about picture", PictureOf(AboutDialogOf())}, {"about OK", OkButtonOf(AboutDialogOf())},
        };
        QCOMPARE(NameOf(controls.at(which)), name);
    }

    void noControlWithoutAName()
    {
        // Whatever a screen reader can reach in the window and the dialogs,
        // down to the last child, has a name: a control added later without
        // one fails here.
        const std::function<void(QAccessibleInterface*, const QString&)> visit = [&](QAccessibleInterface* face,
                                                                                     const QString& path) {
            const QString here = path + "/" + (face->object() ? face->object()->metaObject()->className() : "?");
            QVERIFY2(!face->text(QAccessible::Name).trimmed().isEmpty() || NeedsNoName(face),
                     qPrintable(here + " has no name"));
            for (int i = 0; i < face->childCount(); ++i)
                if (QAccessibleInterface* child = face->child(i))
                    visit(child, here);
        };
        for (QWidget* top : std::initializer_list<QWidget*>{Window(), OptionsDialogOf(), RulesDialogOf(),
                                                            AboutDialogOf()})
            for (int i = 0; i < Accessible(top)->childCount(); ++i)
                visit(Accessible(top)->child(i), top->windowTitle());
    }

    // A table by its role, of cells named by their places; without Qt's
    // table interface, which makes Orca read a whole row at each step up or
    // down.
    void boardIsATableOfNamedCells()
    {
        QAccessibleInterface* board = Accessible(BoardViewOf());
        QCOMPARE(board->role(), QAccessible::Table);
        QCOMPARE(board->text(QAccessible::Name), QStringLiteral("Поле"));
        QVERIFY(!board->tableInterface());
        QCOMPARE(board->childCount(), 400);
        // Row by row; each cell knows its place, and the board finds it again.
        QAccessibleInterface* d7 = board->child(6 * 20 + 4);
        QCOMPARE(d7->role(), QAccessible::Cell);
        QCOMPARE(d7->tableCellInterface()->rowIndex(), 6);
        QCOMPARE(d7->tableCellInterface()->columnIndex(), 4);
        QCOMPARE(board->indexOfChild(d7), 6 * 20 + 4);
        QCOMPARE(d7->parent(), board);
        QCOMPARE(board->childAt(d7->rect().center().x(), d7->rect().center().y()), d7);
    }

    void cellsSayWhatThePlayerMayKnow_data() { RowsOf(CellsSaying()); }

    void cellsSayWhatThePlayerMayKnow()
    {
        QFETCH(int, row);
        const CellSays says = CellsSaying()[std::size_t(row)];
        says.reach();
        for (const auto& [cell, heard] : says.cells())
            QCOMPARE(CellHeard(BoardViewOf(), cell.x, cell.y), heard);
    }

    // The board's description in every phase, the message and the counter
    // named as they read; where accessibility is live, the new description
    // and a message that has just come up are announced by the event that
    // brought them.
    void boardDescribedInEveryPhase_data() { RowsOf(DescribedMoments()); }

    void boardDescribedInEveryPhase()
    {
        QFETCH(int, row);
        const Described moment = DescribedMoments()[std::size_t(row)];
        const bool live = AccessibilityLive();
        moment.reach();
        std::optional<Listener> listener;
        if (live)
            listener.emplace();
        moment.event();
        QCOMPARE(NameOf(BoardViewOf()), QStringLiteral("Поле"));
        QCOMPARE(DescriptionOf(BoardViewOf()), moment.description);
        if (MessagePanelOf()->isVisible())
            QCOMPARE(NameOf(MessagePanelOf()), MessageCaption());
        if (ShotCounterOf()->isVisible())
            QCOMPARE(NameOf(ShotCounterOf()), ShotCounterOf()->text());
        if (!live || QString::fromUtf8(moment.name) == QStringLiteral("start picture"))
            return; // nothing has happened to be announced
        // Told at once, or, where the board itself has a screen reader's
        // focus, before the focus comes to it again.
        if (!listener->Announced(BoardViewOf(), QAccessible::DescriptionChanged, moment.description)) {
            QVERIFY2(BoardViewOf()->hasFocus(), "the board's description was not announced");
            Key(Qt::Key_Tab);
            Key(Qt::Key_Backtab);
            QVERIFY2(listener->Announced(BoardViewOf(), QAccessible::DescriptionChanged, moment.description),
                     "the board's description was not announced as the board took the keyboard again");
        }
        if (MessagePanelOf()->isVisible()) {
            const QStringList spoken = listener->Spoken();
            QVERIFY2(std::any_of(spoken.begin(), spoken.end(),
                                 [](const QString& line) {
                                     return line.startsWith("notice: ") && line.contains(MessageCaption());
                                 }),
                     qPrintable("the message was not announced: " + spoken.join(" | ")));
        }
    }

    // A winning salvo passes through its results on the way to the victory,
    // in one event: a screen reader hears the board described once, as won,
    // at once or, where the board itself has its focus, as the board takes
    // the keyboard again.
    void winningSalvoAnnouncesOnlyTheVictory()
    {
        if (!AccessibilityLive())
            QSKIP("no accessibility bridge on this platform: nothing is announced");
        PlayToFirstSalvo();
        for (const QPoint& deck : CellsOf(State().boards[2], CellDeck))
            ClickCell(deck.x(), deck.y());
        QCOMPARE(State().shotsLeft, std::uint8_t{0}); // no question before the salvo

        QStringList described;
        {
            const Listener listener;
            FinishButtonOf()->click();
            Key(Qt::Key_Tab);
            Key(Qt::Key_Backtab);
            for (const HeardEvent& heard : listener.Heard())
                if (heard.object == BoardViewOf() && heard.type == QAccessible::DescriptionChanged)
                    described << heard.description;
        }
        QVERIFY(!State().active);
        QVERIFY2(described == QStringList{Text(VictoryMessage(1)) + ". " + NewMatchKeys},
                 qPrintable(QStringLiteral("the board was described as: «%1»").arg(described.join("», «"))));
    }

    // Orca, told that what it has in focus has a new description, speaks
    // what Qt's bridge sends with it, which is the board rather than words,
    // and fails. While the board itself has the focus, a new description
    // waits: it is told once a cell takes the focus, or before the board
    // takes it again.
    void descriptionToldOnlyAwayFromTheBoardItself()
    {
        if (!AccessibilityLive())
            QSKIP("no accessibility bridge on this platform: nothing is announced");
        QTRY_VERIFY(Window()->isActiveWindow());
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(BoardViewOf()));
        const auto told = [](const Listener& listener) {
            QStringList descriptions;
            for (const HeardEvent& heard : listener.Heard())
                if (heard.object == BoardViewOf() && heard.type == QAccessible::DescriptionChanged)
                    descriptions << heard.description;
            return descriptions;
        };
        const auto at = [](const Listener& listener, QAccessible::Event type) {
            const auto& heard = listener.Heard();
            for (std::size_t i = 0; i < heard.size(); ++i)
                if (heard[i].object == BoardViewOf() && heard[i].type == type)
                    return int(i);
            return -1;
        };
        {
            // A match begins over the start picture: its message's
            // description waits until the board's focus goes to a side
            // button and comes back, and is told before that focus.
            const Listener listener;
            Key(Qt::Key_F2);
            QCOMPARE(told(listener), QStringList{});
            Key(Qt::Key_Tab);
            Key(Qt::Key_Backtab);
            QCOMPARE(told(listener), QStringList{Text(PlacingMessage(1)) + MessageKeys});
            QVERIFY2(at(listener, QAccessible::DescriptionChanged) < at(listener, QAccessible::Focus),
                     "told after the board had the focus again");
        }
        {
            // Placing begins: its description waits for the first arrow,
            // and follows the cell it shows.
            const QString placing = "Игрок 1 расставляет корабли. " + Placing + ". " + PlacingKeys +
                                    ". Готово: кнопка «Закончить» или Ввод";
            const Listener listener;
            Key(Qt::Key_Return);
            QCOMPARE(DescriptionOf(BoardViewOf()), placing);
            QCOMPARE(told(listener), QStringList{});
            Key(Qt::Key_Right);
            QCOMPARE(told(listener), QStringList{placing});
            const QStringList spoken = listener.Spoken();
            QCOMPARE(spoken.mid(spoken.size() - 2), (QStringList{"cell: А1, вода", "board: " + placing}));
        }
    }

    void windowAndDelayAsAScreenReaderFindsThem()
    {
        QAccessibleInterface* window = Accessible(Window());
        QCOMPARE(window->role(), QAccessible::Window); // a frame to AT-SPI, not a filler
        QCOMPARE(window->text(QAccessible::Name), QStringLiteral("Залпоград"));

        OptionsDialog* options = OptionsDialogOf();
        options->SetDelay(300);
        QAccessibleValueInterface* value = Accessible(DelayEditOf(options))->valueInterface();
        QVERIFY(value);
        QCOMPARE(value->currentValue().toInt(), 300);
        QCOMPARE(value->minimumValue().toInt(), 1);
        QCOMPARE(value->maximumValue().toInt(), 3000);
        value->setCurrentValue(1200);
        QCOMPARE(options->Delay(), 1200u);
        DelayEditOf(options)->SetText(QStringLiteral("5000"));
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

    // A match by keys alone, as heard: each key at its moment, and what a
    // screen reader says of it, which goes to the test's log.
    void keysAreHeard_data() { RowsOf(KeysHeardTable()); }

    void keysAreHeard()
    {
        QFETCH(int, row);
        if (!AccessibilityLive())
            QSKIP("no accessibility bridge on this platform: nothing is heard");
        const KeysHeard keys = KeysHeardTable()[std::size_t(row)];
        QTRY_VERIFY(Window()->isActiveWindow());
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(BoardViewOf()));
        keys.reach();
        const Listener listener;
        keys.keys();
        const QStringList spoken = listener.Spoken();
        qInfo("a screen reader hears:\n  %s", qPrintable(spoken.join("\n  ")));
        // "…" stands for the rest of a line, or what goes before it.
        const auto heard = [&spoken](const QString& line) {
            return std::any_of(spoken.begin(), spoken.end(), [&line](const QString& said) {
                return line.endsWith("…") ? said.startsWith(line.chopped(1))
                       : line.startsWith("…") ? said.endsWith(line.mid(1))
                                             : said == line;
            });
        };
        for (const QString& line : keys.heard)
            QVERIFY2(heard(line), qPrintable("not heard: " + line));
    }

private:
    // Parts that a control is made of carry no name of their own (the text
    // field inside the spin edit, the viewport and scroll bars of the rules
    // text), and neither do the bare panels that only hold named controls,
    // nor the announcers before the game has said anything, nor the status
    // bar they stand in, which has nothing to show.
    static bool NeedsNoName(QAccessibleInterface* face)
    {
        QObject* object = face->object();
        if (object && (object == AnnouncementsOf() || object->parent() == AnnouncementsOf()))
            return true;
        for (QAccessibleInterface* up = face->parent(); up && up->object(); up = up->parent())
            if (qobject_cast<QAbstractSpinBox*>(up->object()) || qobject_cast<QAbstractScrollArea*>(up->object()))
                return true;
        return qobject_cast<BevelPanel*>(face->object()) && face->childCount() > 0;
    }
};

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
