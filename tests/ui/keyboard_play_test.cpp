// The game played by keys alone, through the window system's entry as a
// keyboard types: every key of the window in every phase of a match, the
// keys typed while a box or dialog stands (none reaches the game), every box
// and dialog opened, worked and closed by keys, and Tab round the board and
// the side buttons with their focus marks.
#include "texts.h"
#include "ui_fixture.h"

using namespace uitest;

namespace {

// The moments of a match a key can come in.
enum class Phase { StartPicture, PlacingMessage, Placing, Carrying, Aiming, Results, ComputerAiming, Victory };

// What a key is expected to do there.
enum class Effect {
    Nothing,
    CursorMoves,   // one cell up, a ship carried going along
    PicksUp,       // the ship under the cursor
    PutsDown,      // the ship carried, where it is
    Turns,         // the ship under the cursor
    Marks,         // the cell under the cursor
    PutsBack,      // the ship carried, to where it was taken, nothing asked
    EndsMessage,
    Finishes,      // "Закончить": the next phase
    AsksToFire,    // "Закончить" with shots left: the question, answered No
    AsksToExit,    // answered No
    Exits,
    AsksNewGame,   // answered No
    StartsOnePlayer,
    StartsTwoPlayers,
};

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

void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    if (key <= 0xff || key >= Qt::Key_Escape) {
        QTest::keyClick(Window()->windowHandle(), key, modifiers);
        return;
    }
    // A letter Qt Test cannot type (К): straight to whoever has the keyboard.
    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent event(type, key, modifiers, QString(QChar(key)).toLower());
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

// Every deck of the computer's fleet marked by the mouse: no shot is left.
void MarkEveryDeck()
{
    for (const QPoint& deck : CellsOf(State().boards[2], CellDeck))
        ClickCell(deck.x(), deck.y());
}

// Plays a one-player match there by the mouse and the buttons alone, so that
// nothing of the keyboard is on before the key under test.
void GoTo(Phase phase)
{
    Match().SetShotDelay(60000); // the computer waits to be looked at
    if (phase == Phase::StartPicture)
        return;
    Window()->OnePlayerButton()->click();
    if (phase == Phase::PlacingMessage)
        return;
    ClickMessage();
    if (phase == Phase::Placing || phase == Phase::Carrying) {
        CursorTo(ShipFive);
        if (phase == Phase::Carrying)
            Match().Perform({ActionKind::CursorPress});
        return;
    }
    Window()->FinishButton()->click();
    ClickMessage();
    if (phase == Phase::Victory) {
        MarkEveryDeck();
        Window()->FinishButton()->click();
        return;
    }
    if (phase == Phase::Aiming) {
        CursorTo(Water);
        return;
    }
    const auto fire = WhenModal(AnswerYes()); // no shot marked: the question
    Window()->FinishButton()->click();
    QVERIFY(fire->answered);
    if (phase == Phase::ComputerAiming) {
        Window()->FinishButton()->click();
        ClickMessage();
    }
    CursorTo(Water);
}

// What a key may change, taken before and after it.
struct Snapshot {
    MatchState match;
    InputState input;
    bool visible;

    static Snapshot Now() { return {State(), Input(), Window()->isVisible()}; }
};

bool SameInput(const InputState& a, const InputState& b)
{
    return a.cursor.shown == b.cursor.shown && a.cursor.at == b.cursor.at && a.held.active == b.held.active &&
           a.held.ship == b.held.ship;
}

} // namespace

Q_DECLARE_METATYPE(Phase)
Q_DECLARE_METATYPE(Effect)
Q_DECLARE_METATYPE(Qt::Key)

class KeyboardPlayTest : public ProgramTest {
    Q_OBJECT

private slots:
    void everyKeyInEveryPhase_data()
    {
        QTest::addColumn<Phase>("phase");
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<Effect>("effect");
        using E = Effect;
        const std::vector<std::pair<const char*, Qt::Key>> keys{
            {"Up", Qt::Key_Up},       {"Space", Qt::Key_Space},      {"R", Qt::Key_R},   {"К", Qt::Key(0x041A)},
            {"Enter", Qt::Key_Return}, {"keypad Enter", Qt::Key_Enter}, {"Esc", Qt::Key_Escape}, {"F2", Qt::Key_F2},
            {"F3", Qt::Key_F3},
        };
        // One row a phase: the effect of each key above, in that order.
        const std::vector<std::tuple<const char*, Phase, std::vector<Effect>>> table{
            {"start picture", Phase::StartPicture,
             {E::Nothing, E::Nothing, E::Nothing, E::Nothing, E::Nothing, E::Nothing, E::Exits, E::StartsOnePlayer,
              E::StartsTwoPlayers}},
            {"placing message", Phase::PlacingMessage,
             {E::Nothing, E::Nothing, E::Nothing, E::Nothing, E::EndsMessage, E::EndsMessage, E::AsksToExit,
              E::AsksNewGame, E::AsksNewGame}},
            {"placing", Phase::Placing,
             {E::CursorMoves, E::PicksUp, E::Turns, E::Turns, E::Finishes, E::Finishes, E::AsksToExit, E::AsksNewGame,
              E::AsksNewGame}},
            {"a ship carried", Phase::Carrying,
             {E::CursorMoves, E::PutsDown, E::Turns, E::Turns, E::Finishes, E::Finishes, E::PutsBack, E::AsksNewGame,
              E::AsksNewGame}},
            {"aiming", Phase::Aiming,
             {E::CursorMoves, E::Marks, E::Marks, E::Marks, E::AsksToFire, E::AsksToFire, E::AsksToExit, E::AsksNewGame,
              E::AsksNewGame}},
            {"results", Phase::Results,
             {E::CursorMoves, E::Nothing, E::Nothing, E::Nothing, E::Finishes, E::Finishes, E::AsksToExit,
              E::AsksNewGame, E::AsksNewGame}},
            {"the computer aiming", Phase::ComputerAiming,
             {E::CursorMoves, E::Nothing, E::Nothing, E::Nothing, E::Nothing, E::Nothing, E::AsksToExit,
              E::AsksNewGame, E::AsksNewGame}},
            {"victory", Phase::Victory,
             {E::Nothing, E::Nothing, E::Nothing, E::Nothing, E::Nothing, E::Nothing, E::Exits, E::StartsOnePlayer,
              E::StartsTwoPlayers}},
        };
        for (const auto& [name, phase, effects] : table)
            for (std::size_t i = 0; i < keys.size(); ++i)
                QTest::addRow("%s: %s", name, keys[i].first) << phase << keys[i].second << effects[i];
    }

    void everyKeyInEveryPhase()
    {
        QFETCH(Phase, phase);
        QFETCH(Qt::Key, key);
        QFETCH(Effect, effect);
        GoTo(phase);
        if (QTest::currentTestFailed())
            return;
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Window()->Board()));

        const bool asks = effect == Effect::AsksToFire || effect == Effect::AsksToExit || effect == Effect::AsksNewGame;
        const auto box = WhenModal(AnswerNo());
        const Snapshot before = Snapshot::Now();
        const Board fleet = State().currentPlayer != 0 ? State().boards[State().currentPlayer] : Board{};
        Key(key);
        if (!asks)
            StopWatching(box);
        const Snapshot after = Snapshot::Now();
        QCOMPARE(box->answered, asks);
        if (asks) {
            const std::string question = effect == Effect::AsksToFire ? AskFire
                                         : effect == Effect::AsksToExit ? AskExit
                                                                        : AskNewGame;
            QCOMPARE(box->text, QString::fromStdString(question));
        }

        const Cell at = before.input.cursor.at;
        switch (effect) {
        case Effect::Nothing:
        case Effect::AsksToFire:
        case Effect::AsksToExit:
        case Effect::AsksNewGame: {
            QVERIFY(after.match == before.match);
            // A box lets go of the ship carried, where it is.
            InputState expected = before.input;
            expected.held.active = expected.held.active && !asks;
            QVERIFY(SameInput(after.input, expected));
            QVERIFY(after.visible);
            break;
        }
        case Effect::CursorMoves:
            QCOMPARE(after.input.cursor.at, (Cell{at.x, at.y - 1}));
            if (before.input.held.active) {
                const ShipPlace was = before.match.boards[1].ships[before.input.held.ship];
                const ShipPlace now = after.match.boards[1].ships[before.input.held.ship];
                QCOMPARE((Cell{now.x, now.y}), (Cell{was.x, was.y - 1}));
            }
            break;
        case Effect::PicksUp:
            QVERIFY(after.input.held.active);
            QCOMPARE(after.input.held.holder, Holder::Cursor);
            QCOMPARE(after.input.held.ship, std::uint8_t{5});
            break;
        case Effect::PutsDown:
            QVERIFY(!after.input.held.active);
            QVERIFY(after.match.boards[1] == fleet);
            break;
        case Effect::Turns:
            QVERIFY(after.match.boards[1].ships[5].orientation != fleet.ships[5].orientation);
            break;
        case Effect::Marks:
            QCOMPARE(after.match.view[at.x][at.y], std::uint8_t{CellMark});
            QCOMPARE(after.match.shotsLeft, before.match.shotsLeft - 1);
            break;
        case Effect::PutsBack:
            QVERIFY(!after.input.held.active);
            QVERIFY(after.visible);
            QVERIFY(after.match.active);
            break;
        case Effect::EndsMessage:
            QCOMPARE(after.match.phase, MatchPhase::Placing);
            break;
        case Effect::Finishes:
            QCOMPARE(after.match.phase, MatchPhase::Message);
            break;
        case Effect::Exits:
            QVERIFY(!after.visible);
            break;
        case Effect::StartsOnePlayer:
        case Effect::StartsTwoPlayers:
            QCOMPARE(after.match.phase, MatchPhase::Message);
            QVERIFY(after.match.active);
            QCOMPARE(after.match.vsComputer, effect == Effect::StartsOnePlayer);
            break;
        }
    }

    // Held, an arrow runs on: every repeat is a step, to the edge and no further.
    void aHeldArrowRepeats()
    {
        GoTo(Phase::Aiming);
        const QPoint from(Input().cursor.at.x, Input().cursor.at.y);
        QWidget* board = Window()->Board();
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
    // gives it: where the window system says the key's place, only that counts.
    void rIsKnownByItsPlace_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<quint32>("place");
        QTest::addColumn<bool>("turns");
        QTest::newRow("Latin R on the R key") << int(Qt::Key_R) << quint32(27) << true;
        QTest::newRow("Cyrillic К on the R key") << 0x041A << quint32(27) << true;
        QTest::newRow("an R from another key") << int(Qt::Key_R) << quint32(28) << false;
        QTest::newRow("no place given: by the letter") << int(Qt::Key_R) << quint32(0) << true;
        QTest::newRow("no place given, another letter") << int(Qt::Key_T) << quint32(0) << false;
    }

    void rIsKnownByItsPlace()
    {
        QFETCH(int, key);
        QFETCH(quint32, place);
        QFETCH(bool, turns);
        GoTo(Phase::Placing);
        const int orientation = State().boards[1].ships[5].orientation;
        for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent event(type, key, Qt::NoModifier, place, 0, 0, QString());
            QApplication::sendEvent(Window()->Board(), &event);
        }
        QCOMPARE(State().boards[1].ships[5].orientation != orientation, turns);
    }

    // Ctrl, Alt or the logo key with a board key is the desktop's, not the board's.
    void commandModifiersLeaveTheBoardAlone()
    {
        GoTo(Phase::Placing);
        const Snapshot before = Snapshot::Now();
        for (Qt::Key key : {Qt::Key_Up, Qt::Key_Space, Qt::Key_R, Qt::Key_Return})
            for (Qt::KeyboardModifier modifier : {Qt::ControlModifier, Qt::AltModifier, Qt::MetaModifier})
                Key(key, modifier);
        QVERIFY(State() == before.match);
        QVERIFY(SameInput(Input(), before.input));
    }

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
        GoTo(Phase::Placing);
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
            const bool enter = box == Window()->Rules() || box == Window()->About();
            QTest::keyPress(KeyTarget(box), enter ? Qt::Key_Return : Qt::Key_Escape);
        });
        if (modal == "rules")
            Key(Qt::Key_F1);
        else if (modal == "options")
            Window()->OptionsButton()->click();
        else if (modal == "about")
            Window()->AboutButton()->click();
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

    // The rules by F1, closed by Space on their "ОК"; the about dialog by Tab
    // and Enter, closed by Esc; the options by Tab and Space, the level moved
    // by the arrows and the delay typed, kept by Enter.
    void everyDialogByKeys()
    {
        const auto rules = WhenModal([](QWidget* box) {
            QCOMPARE(box->focusWidget(), static_cast<QWidget*>(Window()->Rules()->OkButton()));
            QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Space);
        });
        Key(Qt::Key_F1);
        QVERIFY(rules->answered);
        QCOMPARE(rules->window.data(), static_cast<QWidget*>(Window()->Rules()));

        const auto about = WhenModal([](QWidget*) { QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Escape); });
        for (int i = 0; i < 5; ++i) // the board, then "Один игрок" … "О программе"
            Key(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Window()->AboutButton()));
        Key(Qt::Key_Return);
        QVERIFY(about->answered);
        QCOMPARE(about->window.data(), static_cast<QWidget*>(Window()->About()));
        // The keyboard comes back to the button that opened it.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Window()->AboutButton()));

        const auto options = WhenModal([](QWidget*) {
            QWindow* dialog = QGuiApplication::focusWindow();
            QTest::keyClick(dialog, Qt::Key_Up); // "Студент" to "Школьник"
            QTest::keyClick(dialog, Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Window()->Options()->DelayEdit()));
            QTest::keyClick(dialog, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("1500"));
            QTest::keyClick(dialog, Qt::Key_Return);
        });
        Key(Qt::Key_Backtab);
        Key(Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Window()->OptionsButton()));
        Key(Qt::Key_Space);
        QVERIFY(options->answered);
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
        GoTo(Phase::Aiming);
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
            GoTo(Phase::Placing);
        QList<QWidget*> ring{Window()->OnePlayerButton(), Window()->TwoPlayersButton(), Window()->OptionsButton(),
                             Window()->RulesButton()};
        if (placing)
            ring << Window()->FinishButton();
        ring << Window()->AboutButton() << Window()->ExitButton() << Window()->Board();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Window()->Board()));
        for (QWidget* next : ring) {
            Key(Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next);
        }
        std::reverse(ring.begin(), ring.end());
        QList<QWidget*> back = ring.mid(1);
        back << Window()->Board();
        for (QWidget* previous : back) {
            Key(Qt::Key_Backtab);
            QCOMPARE(QApplication::focusWidget(), previous);
        }
    }

    // Until Tab is used the buttons look as they always did, also after
    // clicks; the button that Tab reaches shows a mark, and only it.
    void focusMarksShowOnlyAfterTab()
    {
        QWidget* side = Window()->SidePanel();
        const QImage untouched = side->grab().toImage();
        const auto about = WhenModal(CloseDialog());
        Window()->AboutButton()->click();
        QVERIFY(about->answered);
        QTest::mouseClick(Window()->RulesButton(), Qt::LeftButton, {}, QPoint(-5, -5)); // a press beside it
        QCOMPARE(side->grab().toImage(), untouched);

        // Typed at the widget: Qt Test's keys at the window leave out the mark
        // of a keyboard focus change that real keys leave (the real-window
        // test sees the mark after a real Tab).
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Window()->Board()));
        QTest::keyClick(Window()->Board(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Window()->OnePlayerButton()));
        const QImage marked = side->grab().toImage();
        const QRect button = Window()->OnePlayerButton()->geometry();
        int differing = 0;
        for (int y = 0; y < marked.height(); ++y)
            for (int x = 0; x < marked.width(); ++x)
                if (marked.pixel(x, y) != untouched.pixel(x, y)) {
                    QVERIFY2(button.contains(x, y), qPrintable(QStringLiteral("(%1, %2) changed").arg(x).arg(y)));
                    ++differing;
                }
        QVERIFY2(differing > 40, "no focus mark on «Один игрок»");

        QTest::keyClick(Window()->OnePlayerButton(), Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Window()->Board()));
        QCOMPARE(side->grab().toImage(), untouched);
    }

    // Enter and Space press the button that has the keyboard, as a click
    // would; "Закончить" going away hands the keyboard to the board, so
    // that the Enter that ends the next message does not press "О программе".
    void enterAndSpacePressTheFocusedButton()
    {
        Key(Qt::Key_Tab);
        Key(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Window()->TwoPlayersButton()));
        Key(Qt::Key_Return);
        QVERIFY(State().active);
        QVERIFY(!State().vsComputer);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Window()->TwoPlayersButton()));

        Key(Qt::Key_Backtab);
        Key(Qt::Key_Backtab); // the board
        Key(Qt::Key_Return);  // ends the message
        QCOMPARE(State().phase, MatchPhase::Placing);
        for (int i = 0; i < 5; ++i)
            Key(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Window()->FinishButton()));
        Key(Qt::Key_Space); // player 1's fleet stands; "Закончить" stays, as for a click
        QCOMPARE(State().phase, MatchPhase::Message);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Window()->FinishButton()));
        ClickMessage();
        Key(Qt::Key_Space); // player 2's: "Закончить" goes
        QCOMPARE(State().phase, MatchPhase::Message);
        QVERIFY(Window()->FinishButton()->isHidden());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Window()->Board()));
        Key(Qt::Key_Return);
        QCOMPARE(State().phase, MatchPhase::Aiming);
        QVERIFY(!QApplication::activeModalWidget());
    }
};

QTEST_MAIN(KeyboardPlayTest)
#include "keyboard_play_test.moc"
