// The window's own keys: which key is which of the game's actions, whatever
// the layout calls it, and the modifiers a desktop keeps for itself; keys that
// act as they come up, and only for a press the window saw; a held arrow
// running on; no key reaching the game while a box or dialog stands, and the
// keyboard coming back after; every box and dialog worked by keys; Tab round
// the board and the side buttons, whose focus marks show only after Tab, and
// Enter and Space pressing the button that has the keyboard. What each action
// means in each phase is the game's, and is proven headless
// (tests/game/keys_test.cpp).
#include <QTextEdit>

#include "spoken.h"
#include "texts.h"
#include "to_qstring.h"
#include "ui_fixture.h"

using namespace uitest;

namespace {

QWidget* Receiver(const QString& name)
{
    return name == "board" ? static_cast<QWidget*>(BoardViewOf()) : static_cast<QWidget*>(Window());
}

// What holding a key sends between its press and its release.
void AutoRepeat(QWidget* receiver, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    for (int i = 0; i < 3; ++i) {
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, QString(), true);
        QApplication::sendEvent(receiver, &release);
        QKeyEvent press(QEvent::KeyPress, key, modifiers, QString(), true);
        QApplication::sendEvent(receiver, &press);
    }
}

const Cell ShipFive{7, 15}; // the fixed fleet's three-decker at (7..9, 15), along the rows
const Cell Water{0, 5};     // water in every fleet and in every view here

Game& Match()
{
    return Window()->Match();
}

const InputState& Input()
{
    return Match().Input();
}

// A key as the window system types it; one with a place on the keyboard
// (its scan code), or a letter Qt Test cannot type (К), straight to whoever
// has the keyboard.
void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}, quint32 place = 0)
{
    if (place == 0 && (key <= 0xff || key >= Qt::Key_Escape)) {
        QTest::keyClick(Window()->windowHandle(), key, modifiers);
        return;
    }
    const QString text = key <= 0xffff ? QString(QChar(key)).toLower() : QString();
    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent event(type, key, modifiers, place, 0, 0, text);
        QApplication::sendEvent(QApplication::focusWidget(), &event);
    }
}

// The cursor shown and walked to `cell` by the game's own cursor steps.
void CursorTo(Cell cell)
{
    Match().Perform({ActionKind::CursorStep, {0, 0}});
    for (int steps = 0; Input().cursor.at != cell && steps < 2 * GridSize; ++steps) {
        const auto toward = [](int from, int to) { return to > from ? 1 : to < from ? -1 : 0; };
        Match().Perform(
            {ActionKind::CursorStep, {toward(Input().cursor.at.x, cell.x), toward(Input().cursor.at.y, cell.y)}});
    }
    QCOMPARE(Input().cursor.at, cell);
}

// The moments the cases begin from, reached by the mouse and the buttons
// and the game's own cursor steps, so that nothing of the window's keys is
// on before the key under test. The computer waits to be looked at.
void Placing()
{
    Match().SetShotDelay(60000);
    OnePlayerButtonOf()->click();
    ClickMessage();
    CursorTo(ShipFive);
}

// Ship 5 taken by the cursor and carried a cell up, to (7, 14).
void Carrying()
{
    Placing();
    Match().Perform({ActionKind::CursorPress});
    Match().Perform({ActionKind::CursorStep, {0, -1}});
}

void Aiming()
{
    Match().SetShotDelay(60000);
    PlayToFirstSalvo(SideButton::OnePlayer);
    CursorTo(Water);
}

// What a key may change, taken before and after it.
struct Snapshot {
    MatchState match;
    InputState input;
    bool visible;

    static Snapshot Now() { return {State(), Input(), Window()->isVisible()}; }
};

// What the window's notices to screen readers say now, one by one.
QStringList Notices()
{
    QStringList said;
    for (const QWidget* notice : AnnouncementsOf()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        said << notice->accessibleName();
    return said;
}

bool SameInput(const InputState& a, const InputState& b)
{
    return a.cursor.shown == b.cursor.shown && a.cursor.at == b.cursor.at && a.held.active == b.held.active &&
           a.held.ship == b.held.ship;
}

// The game's actions a key of the window may be, and the side button F1 presses.
enum class KeyAction {
    None,
    StepUp,
    StepDown,
    StepLeft,
    StepRight,
    RowStart,
    RowEnd,
    ColumnTop,
    ColumnBottom,
    FirstCell,
    Says, // the last salvo or the standing, heard again; nothing changes
    Press,
    Turn,
    Next,
    Back,
    OnePlayer,
    TwoPlayers,
    Rules
};

} // namespace

Q_DECLARE_METATYPE(Qt::Key)
Q_DECLARE_METATYPE(KeyAction)

class KeysTest : public ProgramTest {
    Q_OBJECT

private slots:
    // Which key is which action, told apart by what each does with ship 5
    // carried at (7, 14): no two actions do the same there. A question is
    // answered Yes, so that F2 and F3 show which match they begin.
    void eachKeyIsItsAction_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<quint32>("place"); // the key's place on the keyboard, 0 for none given
        QTest::addColumn<KeyAction>("action");
        using A = KeyAction;
        const Qt::KeyboardModifiers none;
        QTest::newRow("Up") << int(Qt::Key_Up) << none << 0u << A::StepUp;
        QTest::newRow("Down") << int(Qt::Key_Down) << none << 0u << A::StepDown;
        QTest::newRow("Left") << int(Qt::Key_Left) << none << 0u << A::StepLeft;
        QTest::newRow("Right") << int(Qt::Key_Right) << none << 0u << A::StepRight;
        QTest::newRow("Space") << int(Qt::Key_Space) << none << 0u << A::Press;
        QTest::newRow("R") << int(Qt::Key_R) << none << 0u << A::Turn;
        QTest::newRow("К") << 0x041A << none << 0u << A::Turn;
        // R is known by its place on the keyboard, whatever letter the layout
        // gives it: where the window system says the key's place, only that counts.
        QTest::newRow("Latin R on the R key") << int(Qt::Key_R) << none << 27u << A::Turn;
        QTest::newRow("Cyrillic К on the R key") << 0x041A << none << 27u << A::Turn;
        QTest::newRow("an R from another key") << int(Qt::Key_R) << none << 28u << A::None;
        QTest::newRow("no place given, another letter") << int(Qt::Key_T) << none << 0u << A::None;
        QTest::newRow("Enter") << int(Qt::Key_Return) << none << 0u << A::Next;
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << none << 0u << A::Next;
        QTest::newRow("Esc") << int(Qt::Key_Escape) << none << 0u << A::Back;
        QTest::newRow("Shift+Esc") << int(Qt::Key_Escape) << Qt::KeyboardModifiers(Qt::ShiftModifier) << 0u << A::Back;
        QTest::newRow("F1") << int(Qt::Key_F1) << none << 0u << A::Rules;
        QTest::newRow("Ctrl+Shift+F1") << int(Qt::Key_F1)
                                       << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::ShiftModifier) << 0u
                                       << A::Rules;
        QTest::newRow("F2") << int(Qt::Key_F2) << none << 0u << A::OnePlayer;
        QTest::newRow("F3") << int(Qt::Key_F3) << none << 0u << A::TwoPlayers;
        // Another match over the network; in a match at one screen, nothing.
        QTest::newRow("F5") << int(Qt::Key_F5) << none << 0u << A::None;
        QTest::newRow("Home") << int(Qt::Key_Home) << none << 0u << A::RowStart;
        QTest::newRow("End") << int(Qt::Key_End) << none << 0u << A::RowEnd;
        QTest::newRow("Page Up") << int(Qt::Key_PageUp) << none << 0u << A::ColumnTop;
        QTest::newRow("Page Down") << int(Qt::Key_PageDown) << none << 0u << A::ColumnBottom;
        QTest::newRow("Ctrl+Home") << int(Qt::Key_Home) << Qt::KeyboardModifiers(Qt::ControlModifier) << 0u
                                   << A::FirstCell;
        QTest::newRow("Alt+Home") << int(Qt::Key_Home) << Qt::KeyboardModifiers(Qt::AltModifier) << 0u << A::None;
        QTest::newRow("F4") << int(Qt::Key_F4) << none << 0u << A::Says;
        QTest::newRow("F6") << int(Qt::Key_F6) << none << 0u << A::Says;
        QTest::newRow("A") << int(Qt::Key_A) << none << 0u << A::None;
        QTest::newRow("5") << int(Qt::Key_5) << none << 0u << A::None;
        // Ctrl, Alt or the logo key with a board key is the desktop's, not the board's.
        const std::pair<const char*, Qt::KeyboardModifier> commands[] = {
            {"Ctrl", Qt::ControlModifier}, {"Alt", Qt::AltModifier}, {"Meta", Qt::MetaModifier}};
        const std::pair<const char*, Qt::Key> boardKeys[] = {
            {"Up", Qt::Key_Up}, {"Space", Qt::Key_Space}, {"R", Qt::Key_R}, {"Enter", Qt::Key_Return}};
        for (const auto& [modifierName, modifier] : commands)
            for (const auto& [keyName, key] : boardKeys)
                QTest::addRow("%s+%s", modifierName, keyName)
                    << int(key) << Qt::KeyboardModifiers(modifier) << 0u << A::None;
    }

    void eachKeyIsItsAction()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(quint32, place);
        QFETCH(KeyAction, action);
        Carrying();
        if (QTest::currentTestFailed())
            return;
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(BoardViewOf()));
        const auto box = WhenModal([](QWidget* modal) {
            if (qobject_cast<QMessageBox*>(modal))
                AnswerYes()(modal);
            else
                CloseDialog()(modal);
        });
        const Snapshot before = Snapshot::Now();
        const ShipPlace carried = before.match.boards[1].ships[5];
        Key(Qt::Key(key), modifiers, place);
        const bool opens = action == KeyAction::OnePlayer || action == KeyAction::TwoPlayers || action == KeyAction::Rules;
        if (!opens)
            StopWatching(box);
        QCOMPARE(box->answered, opens);
        const Snapshot after = Snapshot::Now();
        const ShipPlace now = after.match.boards[1].ships[5];
        const auto stepped = [&](int dx, int dy) {
            QCOMPARE(after.input.cursor.at, (Cell{before.input.cursor.at.x + dx, before.input.cursor.at.y + dy}));
            QCOMPARE((Cell{now.x, now.y}), (Cell{carried.x + dx, carried.y + dy}));
        };
        // A grid key takes the cursor, and the ship it carries, that way
        // as far as the ship fits: at least a cell here.
        const auto jumped = [&](int dx, int dy) {
            const Cell from = before.input.cursor.at;
            const Cell to = after.input.cursor.at;
            const auto toward = [](int moved, int way) { return way == 0 ? moved == 0 : moved * way > 0; };
            QVERIFY(to != from);
            QVERIFY(toward(to.x - from.x, dx) || (dx != 0 && dy != 0 && to.x == from.x));
            QVERIFY(toward(to.y - from.y, dy) || (dx != 0 && dy != 0 && to.y == from.y));
            QCOMPARE((Cell{now.x - carried.x, now.y - carried.y}), (Cell{to.x - from.x, to.y - from.y}));
        };
        switch (action) {
        case KeyAction::RowStart:
            jumped(-1, 0);
            break;
        case KeyAction::RowEnd:
            jumped(1, 0);
            break;
        case KeyAction::ColumnTop:
            jumped(0, -1);
            break;
        case KeyAction::ColumnBottom:
            jumped(0, 1);
            break;
        case KeyAction::FirstCell:
            jumped(-1, -1);
            break;
        case KeyAction::None:
        case KeyAction::Says:
            QVERIFY(after.match == before.match);
            QVERIFY(SameInput(after.input, before.input));
            QVERIFY(after.visible);
            break;
        case KeyAction::StepUp:
            stepped(0, -1);
            break;
        case KeyAction::StepDown:
            stepped(0, 1);
            break;
        case KeyAction::StepLeft:
            stepped(-1, 0);
            break;
        case KeyAction::StepRight:
            stepped(1, 0);
            break;
        case KeyAction::Press: // the ship carried is put down where it is
            QVERIFY(!after.input.held.active);
            QCOMPARE(now, carried);
            break;
        case KeyAction::Turn:
            QVERIFY(now.orientation != carried.orientation);
            break;
        case KeyAction::Next: // "Закончить": the fleet stands
            QCOMPARE(after.match.phase, MatchPhase::Message);
            QCOMPARE(MessageCaption(), QString::fromStdString(TurnMessage(1)));
            break;
        case KeyAction::Back: // the ship carried goes back, nothing asked
            QVERIFY(!after.input.held.active);
            QCOMPARE(now, MakeShipPlace(ShipFive.x, ShipFive.y, 0));
            QVERIFY(after.match.active);
            break;
        case KeyAction::OnePlayer:
        case KeyAction::TwoPlayers:
            QCOMPARE(box->text, QString::fromStdString(AskNewGame));
            QCOMPARE(after.match.phase, MatchPhase::Message);
            QCOMPARE(AgainstTheComputer(after.match), action == KeyAction::OnePlayer);
            break;
        case KeyAction::Rules:
            QCOMPARE(box->window.data(), static_cast<QWidget*>(RulesDialogOf()));
            QVERIFY(after.match == before.match);
            break;
        }
    }

    // F7 to F10 reach the game as its actions: each told apart by what it
    // does placing with the cursor on water, or aiming with two hits in view
    // and the cursor between them. With Ctrl, Alt or the logo key they are
    // the desktop's.
    void glanceKeysAreTheirActions_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<bool>("aiming");
        QTest::addColumn<QString>("said");    // what the key said, if anything
        QTest::addColumn<QString>("cursorTo"); // where the key took the cursor, if anywhere
        const Qt::KeyboardModifiers none;
        const Qt::KeyboardModifiers shift(Qt::ShiftModifier);
        const QString fleet = "Ваш флот. Пять палуб, Н3–С7, по диагонали…";
        QTest::newRow("F7") << int(Qt::Key_F7) << none << false << fleet << "";
        QTest::newRow("F8") << int(Qt::Key_F8) << none << false << "Шесть палуб, двумя рядами: Е6–З6 и Ж7–И7"
                            << "Е6";
        QTest::newRow("Shift+F8") << int(Qt::Key_F8) << shift << false << "Пять палуб, Н3–С7, по диагонали" << "Н3";
        QTest::newRow("F9") << int(Qt::Key_F9) << none << true << "Попаданий 2: Г4, Б8. Промахов 0" << "";
        QTest::newRow("F10") << int(Qt::Key_F10) << none << true << "" << "Б8";
        QTest::newRow("Shift+F10") << int(Qt::Key_F10) << shift << true << "" << "Г4";
        QTest::newRow("Shift+F7, as F7") << int(Qt::Key_F7) << shift << false << fleet << "";
        const std::pair<const char*, Qt::KeyboardModifier> commands[] = {
            {"Ctrl", Qt::ControlModifier}, {"Alt", Qt::AltModifier}, {"Meta", Qt::MetaModifier}};
        for (const auto& [name, modifier] : commands) {
            QTest::addRow("%s+F7", name) << int(Qt::Key_F7) << Qt::KeyboardModifiers(modifier) << false << "" << "";
            QTest::addRow("%s+F8", name) << int(Qt::Key_F8) << Qt::KeyboardModifiers(modifier) << false << "" << "";
            QTest::addRow("%s+F10", name) << int(Qt::Key_F10) << Qt::KeyboardModifiers(modifier) << true << "" << "";
        }
    }

    void glanceKeysAreTheirActions()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(bool, aiming);
        QFETCH(QString, said);
        QFETCH(QString, cursorTo);
        if (aiming) {
            Aiming();
            SetUpState().view[3][3] = CellHit;
            SetUpState().view[1][7] = CellHit;
            CursorTo({9, 4});
        } else {
            Placing();
            CursorTo({0, 4});
        }
        if (QTest::currentTestFailed())
            return;
        const Snapshot before = Snapshot::Now();
        const QStringList noticesBefore = Notices();
        QTest::keyClick(Window()->windowHandle(), Qt::Key(key), modifiers);
        const Snapshot after = Snapshot::Now();
        QVERIFY(after.match == before.match);
        QCOMPARE(after.input.held.active, before.input.held.active);
        const QString place = ToQString(CoordinatesOf(after.input.cursor.at));
        QCOMPARE(after.input.cursor.at != before.input.cursor.at ? place : QString(), cursorTo);
        const QStringList noticesAfter = Notices();
        QString heard;
        for (qsizetype i = 0; i < noticesAfter.size(); ++i)
            if (noticesAfter[i] != noticesBefore.value(i))
                heard = noticesAfter[i];
        if (said.endsWith("…"))
            QVERIFY2(heard.startsWith(said.chopped(1)), qPrintable(heard));
        else
            QCOMPARE(heard, said);
    }

    void keysActOnTheirRelease_data()
    {
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QString>("receiver");
        QTest::addColumn<QString>("action");
        QTest::newRow("Esc on the board") << Qt::Key_Escape << Qt::KeyboardModifiers() << "board" << "exit";
        QTest::newRow("Shift+Esc") << Qt::Key_Escape << Qt::KeyboardModifiers(Qt::ShiftModifier) << "board" << "exit";
        QTest::newRow("Esc on the window") << Qt::Key_Escape << Qt::KeyboardModifiers() << "window" << "exit";
        QTest::newRow("F1 on the board") << Qt::Key_F1 << Qt::KeyboardModifiers() << "board" << "rules";
        QTest::newRow("Ctrl+Shift+F1") << Qt::Key_F1 << Qt::KeyboardModifiers(Qt::ControlModifier | Qt::ShiftModifier)
                                       << "board" << "rules";
        QTest::newRow("F1 on the window") << Qt::Key_F1 << Qt::KeyboardModifiers() << "window" << "rules";
        QTest::newRow("Enter") << Qt::Key_Return << Qt::KeyboardModifiers() << "board" << "none";
        QTest::newRow("F2") << Qt::Key_F2 << Qt::KeyboardModifiers() << "board" << "none";
        QTest::newRow("Space") << Qt::Key_Space << Qt::KeyboardModifiers() << "window" << "none";
    }

    void keysActOnTheirRelease()
    {
        QFETCH(Qt::Key, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QString, receiver);
        QFETCH(QString, action);
        QWidget* target = Receiver(receiver);
        const auto seen = WhenModal(CloseDialog());

        QTest::keyPress(target, key, modifiers);
        AutoRepeat(target, key, modifiers); // holding the key does nothing either
        QVERIFY(Window()->isVisible());
        QVERIFY(!seen->answered);

        QTest::keyRelease(target, key, modifiers);
        if (action != "rules")
            StopWatching(seen);
        QCOMPARE(Window()->isVisible(), action != "exit"); // no match: the program ends at once
        QCOMPARE(seen->window.data(), action == "rules" ? static_cast<QWidget*>(RulesDialogOf()) : nullptr);
    }

    // An X server that grants repeats without releases sends a held key as
    // presses, each after the first marked as a repeat, and one release: the
    // key acts once, on that release.
    void repeatsWithoutReleasesActOnTheRelease_data()
    {
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Esc in a match") << Qt::Key_Escape << "Confirm";
        QTest::newRow("F1") << Qt::Key_F1 << "Правила игры";
    }

    void repeatsWithoutReleasesActOnTheRelease()
    {
        QFETCH(Qt::Key, key);
        QFETCH(QString, expected);
        TwoPlayersButtonOf()->click();
        auto seen = WhenModal([](QWidget* modal) {
            if (qobject_cast<QMessageBox*>(modal))
                ClickBoxButton(modal, QMessageBox::No);
            else
                CloseDialog()(modal);
        });

        QWidget* board = BoardViewOf();
        QTest::keyPress(board, key);
        for (int i = 0; i < 3; ++i) {
            QKeyEvent repeat(QEvent::KeyPress, key, Qt::NoModifier, QString(), true);
            QApplication::sendEvent(board, &repeat);
        }
        QVERIFY2(!seen->answered, qPrintable(seen->title));

        QTest::keyRelease(board, key);
        QVERIFY(seen->answered);
        QCOMPARE(seen->title, expected);
        QVERIFY(State().active);
    }

    void escDuringAMatchAsks()
    {
        OnePlayerButtonOf()->click();
        auto box = WhenModal(AnswerNo());
        QTest::keyClick(BoardViewOf(), Qt::Key_Escape);
        QCOMPARE(box->text, QString::fromStdString(AskExit));
        QVERIFY(Window()->isVisible());
        box = WhenModal(AnswerYes());
        QTest::keyClick(BoardViewOf(), Qt::Key_Escape);
        QVERIFY(box->answered);
        QVERIFY(!Window()->isVisible());
    }

    // Esc's press closes the box or dialog; its release comes to the main
    // window, which had not seen the press and must let it pass. Held, the
    // key's repeats come there first, as presses marked as repeats, with or
    // without releases between them (as the X server grants): none of them
    // is the press the window never saw, and the release passes all the same.
    void escThatClosedABoxDoesNotActOnItsRelease_data()
    {
        QTest::addColumn<QString>("closed");
        QTest::addColumn<QString>("held");
        for (const char* held : {"released at once", "held, repeats without releases", "held, repeats with releases"}) {
            const auto row = [held](const char* box) -> QTestData& {
                return QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(box), QLatin1String(held))));
            };
            row("exit question") << "exit question" << held;
            row("new-game question") << "new-game question" << held;
            row("about dialog") << "about" << held;
            row("options dialog") << "options" << held;
        }
    }

    void escThatClosedABoxDoesNotActOnItsRelease()
    {
        QFETCH(QString, closed);
        QFETCH(QString, held);
        const bool inMatch = closed.endsWith("question");
        if (inMatch)
            TwoPlayersButtonOf()->click();

        const auto first = WhenModal(PressEsc());
        if (closed == "exit question")
            QTest::keyClick(BoardViewOf(), Qt::Key_Escape);
        else if (closed == "new-game question")
            OnePlayerButtonOf()->click();
        else
            (closed == "about" ? AboutButtonOf() : OptionsButtonOf())->click();
        QVERIFY(first->answered);
        QVERIFY(!QApplication::activeModalWidget());
        QCOMPARE(State().active, inMatch);

        const auto again = WhenModal(AnswerNo());
        if (held == "held, repeats without releases") {
            for (int i = 0; i < 3; ++i) {
                QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QString(), true);
                QApplication::sendEvent(BoardViewOf(), &repeat);
            }
        } else if (held == "held, repeats with releases") {
            AutoRepeat(BoardViewOf(), Qt::Key_Escape, Qt::NoModifier);
        }
        QTest::keyRelease(BoardViewOf(), Qt::Key_Escape);
        StopWatching(again);
        QVERIFY2(!again->answered, qPrintable(again->text));
        QVERIFY(Window()->isVisible());

        // A whole Esc of the main window's own still acts.
        const auto exit = WhenModal(AnswerYes());
        QTest::keyClick(BoardViewOf(), Qt::Key_Escape);
        StopWatching(exit);
        QCOMPARE(exit->answered, inMatch);
        QVERIFY(!Window()->isVisible());
    }

    // With no window manager nobody hands the keyboard back when a box or
    // dialog closes; the window takes it back itself, onto the board even from
    // the button that opened it, and F1 typed into whatever window has the
    // keyboard then opens the rules.
    void keyboardComesBackWhenABoxOrDialogCloses_data()
    {
        QTest::addColumn<QString>("closed");
        QTest::newRow("exit question") << "exit question";
        QTest::newRow("new-game question") << "new-game question";
        QTest::newRow("fire question") << "fire question";
        QTest::newRow("rules dialog") << "rules";
        QTest::newRow("options dialog") << "options";
        QTest::newRow("about dialog") << "about";
    }

    void keyboardComesBackWhenABoxOrDialogCloses()
    {
        QFETCH(QString, closed);
        if (closed.endsWith("question")) {
            OnePlayerButtonOf()->click();
            if (closed == "fire question") {
                ClickMessage();
                FinishButtonOf()->click();
                ClickMessage();
            }
        }
        const auto first = WhenModal(closed.endsWith("question") ? std::function<void(QWidget*)>(AnswerNo()) : CloseDialog());
        // Opened by Space on its button, which Tab gave the keyboard.
        QWidget* opener = closed == "exit question"       ? ExitButtonOf()
                          : closed == "new-game question" ? TwoPlayersButtonOf()
                          : closed == "fire question"     ? FinishButtonOf()
                                                          : ButtonOf(closed == "rules"     ? SideButton::Rules
                                                                     : closed == "options" ? SideButton::Options
                                                                                           : SideButton::About);
        opener->setFocus(Qt::TabFocusReason);
        Key(Qt::Key_Space);
        QVERIFY(first->answered);
        QVERIFY(!QApplication::activeModalWidget());
        QTRY_COMPARE(QGuiApplication::focusWindow(), Window()->windowHandle());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(BoardViewOf()));

        const auto rules = WhenModal(CloseDialog());
        QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_F1);
        QCOMPARE(rules->window.data(), static_cast<QWidget*>(RulesDialogOf()));
    }

    // Held, an arrow runs on: every repeat is a step, to the edge and no further.
    void aHeldArrowRepeats()
    {
        Aiming();
        const QPoint from(Input().cursor.at.x, Input().cursor.at.y);
        QWidget* board = BoardViewOf();
        QTest::keyPress(board, Qt::Key_Right);
        for (int i = 0; i < 30; ++i) {
            QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier, QString(), true);
            QApplication::sendEvent(board, &repeat);
        }
        QTest::keyRelease(board, Qt::Key_Right);
        QCOMPARE(Input().cursor.at, (Cell{GridSize - 1, from.y()}));
        QVERIFY2(State().view == CellGrid{}, "a mark on the way");
    }

    // R is known by its place on the keyboard, whatever letter the layout

    // With a box or dialog up, no key reaches the game: not one typed at the
    // main window, not one typed into the box that it leaves unused, and not
    // the release of the key that closed it.
    void noKeyActsWhileABoxOrDialogStands_data()
    {
        QTest::addColumn<QString>("modal");
        for (const char* modal : {"rules", "options", "about", "exit question", "new-game question"})
            QTest::newRow(modal) << modal;
    }

    void noKeyActsWhileABoxOrDialogStands()
    {
        QFETCH(QString, modal);
        Placing();
        const Snapshot before = Snapshot::Now();
        const Qt::Key keys[] = {Qt::Key_Up,   Qt::Key_Down,  Qt::Key_Left,   Qt::Key_Right, Qt::Key_R,
                                Qt::Key_F1,   Qt::Key_F2,    Qt::Key_F3,     Qt::Key_Tab,   Qt::Key_Backtab,
                                Qt::Key_Space, Qt::Key_Return, Qt::Key_Escape};
        const auto seen = WhenModal([&keys](QWidget* box) {
            for (Qt::Key key : keys)
                QTest::keyClick(Window()->windowHandle(), key); // blocked: the box is modal
            // Typed into the box, all but those that close it.
            for (Qt::Key key : keys)
                if (key != Qt::Key_Space && key != Qt::Key_Return && key != Qt::Key_Escape && key != Qt::Key_Tab &&
                    key != Qt::Key_Backtab)
                    QTest::keyClick(KeyTarget(box), key);
            // Only the press of the key that closes it (Enter for a dialog, Esc,
            // which is No, for a question, Esc for the options' Cancel): its
            // release is left to land in the main window.
            const bool enter = box == RulesDialogOf() || box == AboutDialogOf();
            QTest::keyPress(KeyTarget(box), enter ? Qt::Key_Return : Qt::Key_Escape);
        });
        if (modal == "rules")
            Key(Qt::Key_F1);
        else if (modal == "options")
            OptionsButtonOf()->click();
        else if (modal == "about")
            AboutButtonOf()->click();
        else if (modal == "exit question")
            Key(Qt::Key_Escape);
        else
            Key(Qt::Key_F3);
        QVERIFY(seen->answered);
        QVERIFY(!QApplication::activeModalWidget());
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape, Qt::Key_Space, Qt::Key_R})
            QTest::keyRelease(Window()->windowHandle(), key);

        QVERIFY(State() == before.match);
        QVERIFY(SameInput(Input(), before.input));
        QVERIFY(Window()->isVisible());
    }

    // The rules by F1, read a line on by Down, closed by Space on their "ОК"; the about dialog by Tab
    // and Enter, closed by Esc; the options by Tab and Space, the level moved
    // by the arrows and the delay typed, kept by Enter.
    void everyDialogByKeys()
    {
        const auto rules = WhenModal([](QWidget* box) {
            // The text has the keyboard, its caret at the start, and Down
            // takes it a line on; Tab goes to "ОК".
            QTextEdit* text = RulesTextOf(RulesDialogOf());
            QCOMPARE(box->focusWidget(), static_cast<QWidget*>(text));
            QCOMPARE(text->textCursor().position(), 0);
            QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Down);
            QCOMPARE(text->textCursor().blockNumber(), 1);
            QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Tab);
            QCOMPARE(box->focusWidget(), static_cast<QWidget*>(OkButtonOf(RulesDialogOf())));
            QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Space);
        });
        Key(Qt::Key_F1);
        QVERIFY(rules->answered);
        QCOMPARE(rules->window.data(), static_cast<QWidget*>(RulesDialogOf()));

        const auto about = WhenModal([](QWidget*) { QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Escape); });
        for (int i = 0; i < 5; ++i) // the board, then "Один игрок" … "О программе"
            Key(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(AboutButtonOf()));
        Key(Qt::Key_Return);
        QVERIFY(about->answered);
        QCOMPARE(about->window.data(), static_cast<QWidget*>(AboutDialogOf()));
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(BoardViewOf()));

        const auto options = WhenModal([](QWidget*) {
            QWindow* dialog = QGuiApplication::focusWindow();
            QTest::keyClick(dialog, Qt::Key_Up); // "Студент" to "Школьник"
            QTest::keyClick(dialog, Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(DelayEditOf(OptionsDialogOf())));
            QTest::keyClick(dialog, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1500"));
            QTest::keyClick(dialog, Qt::Key_Return);
        });
        for (int i = 0; i < 3; ++i) // "Один игрок" … "Опции"
            Key(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(OptionsButtonOf()));
        Key(Qt::Key_Space);
        QVERIFY(options->answered);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(BoardViewOf()));
        QCOMPARE(Match().Level(), SkillLevel::Pupil);
        QCOMPARE(Match().ShotDelay(), 1500u);
    }

    // Each question by its key, answered by Esc (No) and then by Enter (Yes, the default).
    void everyQuestionByKeys_data()
    {
        QTest::addColumn<QString>("question");
        QTest::newRow("new game") << "new game";
        QTest::newRow("fire") << "fire";
        QTest::newRow("exit") << "exit";
    }

    void everyQuestionByKeys()
    {
        QFETCH(QString, question);
        Aiming();
        const Qt::Key ask = question == "new game" ? Qt::Key_F3 : question == "fire" ? Qt::Key_Return : Qt::Key_Escape;
        for (Qt::Key answer : {Qt::Key_Escape, Qt::Key_Return}) {
            const auto box = WhenModal([answer](QWidget*) { QTest::keyClick(QGuiApplication::focusWindow(), answer); });
            Key(ask);
            QVERIFY(box->answered);
            const bool yes = answer == Qt::Key_Return;
            if (question == "new game")
                QCOMPARE(State().phase, yes ? MatchPhase::Message : MatchPhase::Aiming);
            else if (question == "fire")
                QCOMPARE(State().phase, yes ? MatchPhase::Results : MatchPhase::Aiming);
            else
                QCOMPARE(Window()->isVisible(), !yes);
        }
    }

    // Tab goes round the board and the buttons shown, in their order, and
    // Shift+Tab back; the focus mark shows only on the button that has it.
    void tabGoesRoundTheBoardAndTheButtonsShown_data()
    {
        QTest::addColumn<bool>("placing");
        QTest::newRow("start picture") << false;
        QTest::newRow("placing, with «Закончить»") << true;
    }

    void tabGoesRoundTheBoardAndTheButtonsShown()
    {
        QFETCH(bool, placing);
        if (placing)
            Placing();
        QList<QWidget*> ring{OnePlayerButtonOf(), TwoPlayersButtonOf(), OptionsButtonOf(),
                             RulesButtonOf()};
        if (placing)
            ring << FinishButtonOf();
        ring << AboutButtonOf() << ExitButtonOf() << BoardViewOf();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(BoardViewOf()));
        for (QWidget* next : ring) {
            Key(Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next);
        }
        std::reverse(ring.begin(), ring.end());
        QList<QWidget*> back = ring.mid(1);
        back << BoardViewOf();
        for (QWidget* previous : back) {
            Key(Qt::Key_Backtab);
            QCOMPARE(QApplication::focusWidget(), previous);
        }
    }

    // Until Tab is used the buttons look as they always did, also after
    // clicks; the button that Tab reaches shows a mark, and only it.
    void focusMarksShowOnlyAfterTab()
    {
        QWidget* side = SidePanelOf();
        const QImage untouched = side->grab().toImage();
        const auto about = WhenModal(CloseDialog());
        AboutButtonOf()->click();
        QVERIFY(about->answered);
        QTest::mouseClick(RulesButtonOf(), Qt::LeftButton, {}, QPoint(-5, -5)); // a press beside it
        QCOMPARE(side->grab().toImage(), untouched);

        // Typed at the widget: Qt Test's keys at the window leave out the mark
        // of a keyboard focus change that real keys leave (the real-window
        // test sees the mark after a real Tab).
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(BoardViewOf()));
        QTest::keyClick(BoardViewOf(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(OnePlayerButtonOf()));
        const QImage marked = side->grab().toImage();
        const QRect button = OnePlayerButtonOf()->geometry();
        int differing = 0;
        for (int y = 0; y < marked.height(); ++y)
            for (int x = 0; x < marked.width(); ++x)
                if (marked.pixel(x, y) != untouched.pixel(x, y)) {
                    QVERIFY2(button.contains(x, y), qPrintable(QStringLiteral("(%1, %2) changed").arg(x).arg(y)));
                    ++differing;
                }
        QVERIFY2(differing > 40, "no focus mark on «Один игрок»");

        QTest::keyClick(OnePlayerButtonOf(), Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(BoardViewOf()));
        QCOMPARE(side->grab().toImage(), untouched);
    }

    // Enter and Space press the button that has the keyboard, as a click
    // would; a match so begun hands the keyboard to the board; "Закончить" going away hands the keyboard to the board, so
    // that the Enter that ends the next message does not press "О программе".
    void enterAndSpacePressTheFocusedButton()
    {
        Key(Qt::Key_Tab);
        Key(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(TwoPlayersButtonOf()));
        Key(Qt::Key_Return);
        QVERIFY(State().active);
        QVERIFY(!AgainstTheComputer(State()));
        // A match begins on the board: the next Enter is the board's.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(BoardViewOf()));
        Key(Qt::Key_Return); // ends the message
        QCOMPARE(State().phase, MatchPhase::Placing);
        for (int i = 0; i < 5; ++i)
            Key(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(FinishButtonOf()));
        Key(Qt::Key_Space); // player 1's fleet stands; "Закончить" stays, as for a click
        QCOMPARE(State().phase, MatchPhase::Message);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(FinishButtonOf()));
        ClickMessage();
        Key(Qt::Key_Space); // player 2's: "Закончить" goes
        QCOMPARE(State().phase, MatchPhase::Message);
        QVERIFY(FinishButtonOf()->isHidden());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(BoardViewOf()));
        Key(Qt::Key_Return);
        QCOMPARE(State().phase, MatchPhase::Aiming);
        QVERIFY(!QApplication::activeModalWidget());
    }
};

QTEST_MAIN(KeysTest)
#include "keys_test.moc"
