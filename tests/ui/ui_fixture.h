// What the widget tests share: the windows built as the program builds them,
// aiming at cells through the board view's own pixel ↔ cell pair, and answers
// to modal boxes and dialogs given from inside their event loops.
#pragma once

#include "game_test_access.h"
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

#include <QDeadlineTimer>

#include <functional>
#include <memory>
#include <source_location>
#include <vector>

#include "about_dialog.h"
#include "application_identity.h"
#include "bevel_panel.h"
#include "board_view.h"
#include "delay_spin_box.h"
#include "flat_button.h"
#include "main_window.h"
#include "options_dialog.h"
#include "radio_group.h"
#include "rules_dialog.h"
#include "texts.h"

namespace uitest {

inline void UseProgramStyle()
{
    QApplication::setStyle(QStringLiteral("Fusion"));
}

// The program's window while a case runs; every case begins with a fresh one.
inline std::unique_ptr<MainWindow>& Program()
{
    static std::unique_ptr<MainWindow> window;
    return window;
}

inline MainWindow* Window()
{
    return Program().get();
}

// The window as start-up makes it, shown.
inline bool StartProgram()
{
    Program() = std::make_unique<MainWindow>();
    ClaimApplicationIdentity(*Window());
    Window()->show();
    return QTest::qWaitForWindowExposed(Window());
}

inline void EndProgram()
{
    Program().reset();
}

// The window's parts, found by the names the window gives them, as a test
// finds them; `window` is the program's window unless another is named.
template <class T>
T* Part(const QObject* owner, const char* name)
{
    return owner ? owner->findChild<T*>(QString::fromLatin1(name)) : nullptr;
}

inline BevelPanel* BoardPanelOf(const QWidget* window = Window()) { return Part<BevelPanel>(window, "boardPanel"); }
inline BoardView* BoardViewOf(const QWidget* window = Window()) { return Part<BoardView>(window, "board"); }
inline BevelPanel* MessagePanelOf(const QWidget* window = Window()) { return Part<BevelPanel>(window, "messagePanel"); }
inline BevelPanel* SidePanelOf(const QWidget* window = Window()) { return Part<BevelPanel>(window, "sidePanel"); }
inline QWidget* SidePictureOf(const QWidget* window = Window()) { return Part<QWidget>(window, "sidePicture"); }
inline QWidget* AnnouncementsOf(const QWidget* window = Window()) { return Part<QWidget>(window, "announcements"); }
inline QLabel* ShotCounterOf(const QWidget* window = Window()) { return Part<QLabel>(window, "shotCounter"); }
inline FlatButton* OnePlayerButtonOf(const QWidget* window = Window()) { return Part<FlatButton>(window, "onePlayerButton"); }
inline FlatButton* TwoPlayersButtonOf(const QWidget* window = Window()) { return Part<FlatButton>(window, "twoPlayersButton"); }
inline FlatButton* OptionsButtonOf(const QWidget* window = Window()) { return Part<FlatButton>(window, "optionsButton"); }
inline FlatButton* RulesButtonOf(const QWidget* window = Window()) { return Part<FlatButton>(window, "rulesButton"); }
inline FlatButton* FinishButtonOf(const QWidget* window = Window()) { return Part<FlatButton>(window, "finishButton"); }
inline FlatButton* AboutButtonOf(const QWidget* window = Window()) { return Part<FlatButton>(window, "aboutButton"); }
inline FlatButton* ExitButtonOf(const QWidget* window = Window()) { return Part<FlatButton>(window, "exitButton"); }

// The parts of a dialog.
inline FlatButton* OkButtonOf(const QWidget* dialog) { return Part<FlatButton>(dialog, "okButton"); }
inline FlatButton* CancelButtonOf(const QWidget* dialog) { return Part<FlatButton>(dialog, "cancelButton"); }
inline QTextEdit* RulesTextOf(const QWidget* dialog) { return Part<QTextEdit>(dialog, "rulesText"); }
inline RadioGroup* LevelGroupOf(const QWidget* dialog) { return Part<RadioGroup>(dialog, "levelGroup"); }
inline QLabel* DelayLabelOf(const QWidget* dialog) { return Part<QLabel>(dialog, "delayLabel"); }
inline DelaySpinBox* DelayEditOf(const QWidget* dialog) { return Part<DelaySpinBox>(dialog, "delayEdit"); }
inline QLabel* UnitLabelOf(const QWidget* dialog) { return Part<QLabel>(dialog, "unitLabel"); }
inline QLabel* PictureOf(const QWidget* dialog) { return Part<QLabel>(dialog, "picture"); }
inline QLabel* CreditsOf(const QWidget* dialog) { return Part<QLabel>(dialog, "credits"); }
inline QLineEdit* AddressEditOf(const QWidget* dialog) { return Part<QLineEdit>(dialog, "addressEdit"); }
inline QListWidget* GameListOf(const QWidget* dialog) { return Part<QListWidget>(dialog, "gameList"); }
inline QLabel* HintOf(const QWidget* dialog) { return Part<QLabel>(dialog, "hint"); }
// What the join dialog's line under its list of games says.
inline QString SearchStatusOf(const QWidget* dialog) { return Part<QLabel>(dialog, "searchStatus")->text(); }

// The game's four timers, by the names the window gives them.
inline QTimer* TimerOf(TimerId timer)
{
    static const char* const names[] = {"placingMessageTimer", "turnMessageTimer", "computerTurnMessageTimer",
                                        "computerShotTimer"};
    return Part<QTimer>(Window(), names[static_cast<int>(timer)]);
}

inline bool TimerRunning(TimerId timer)
{
    return TimerOf(timer)->isActive();
}

// Whom the match is played against, as its opponent describes itself.
inline bool AgainstTheComputer(const MatchState& match)
{
    return match.opponent.name == ComputerName;
}

inline bool AcrossTheNetwork(const MatchState& match)
{
    return match.opponent.closeAsksFirst;
}

// The window's timers as the rules of a match read them.
struct WindowTimers {
    bool TimerRunning(TimerId timer) const { return uitest::TimerRunning(timer); }
};

inline const MatchState& State()
{
    return Window()->Match().State();
}

// For cases that set a position up by hand.
inline MatchState& SetUpState()
{
    return GameTestAccess::State(Window()->Match());
}

inline bool Dragging()
{
    return Window()->Match().Input().held.active;
}

// The buttons of the side panel, from the top down.
enum class SideButton { OnePlayer, TwoPlayers, Options, Rules, Finish, About, Exit };

inline FlatButton* ButtonOf(SideButton which)
{
    MainWindow* window = Window();
    switch (which) {
    case SideButton::OnePlayer:
        return OnePlayerButtonOf(window);
    case SideButton::TwoPlayers:
        return TwoPlayersButtonOf(window);
    case SideButton::Options:
        return OptionsButtonOf(window);
    case SideButton::Rules:
        return RulesButtonOf(window);
    case SideButton::Finish:
        return FinishButtonOf(window);
    case SideButton::About:
        return AboutButtonOf(window);
    case SideButton::Exit:
        return ExitButtonOf(window);
    }
    return nullptr;
}

// The titles of the windows still showing; empty when nothing was left open.
inline QString WindowsLeftOpen()
{
    QStringList titles;
    for (const QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible())
            titles << window->windowTitle();
    return titles.join(QStringLiteral(", "));
}

// Ends every wait for a box or dialog that a case left going (below).
inline void EndModalWatches();

// The frame of a test class that drives the whole program: the program's
// style, a fresh window for every case, and no window left open after it.
class ProgramTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { UseProgramStyle(); }
    void init() { QVERIFY(StartProgram()); }
    void cleanup()
    {
        EndModalWatches();
        EndProgram();
        QVERIFY2(WindowsLeftOpen().isEmpty(), qPrintable(WindowsLeftOpen() + " left open"));
    }
};

// The pixel a test presses for cell (x, y): the middle of the square painted for it.
inline QPoint PixelOfCell(int x, int y)
{
    return CellRect(x, y).center();
}

inline void PressCell(int x, int y, Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mousePress(BoardViewOf(), button, {}, PixelOfCell(x, y));
}

inline void MoveToCell(int x, int y)
{
    QTest::mouseMove(BoardViewOf(), PixelOfCell(x, y));
}

inline void ClickCell(int x, int y, Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mouseClick(BoardViewOf(), button, {}, PixelOfCell(x, y));
}

inline void ClickPixel(QPoint pixel, Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mouseClick(BoardViewOf(), button, {}, pixel);
}

// A pointer move with no button held, as the window system sends it; QTest
// itself would only move the cursor then.
inline void HoverPixel(QPoint pixel)
{
    QWidget* board = BoardViewOf();
    QMouseEvent move(QEvent::MouseMove, pixel, board->mapToGlobal(pixel), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(board, &move);
}

inline void ClickMessage()
{
    QTest::mouseClick(MessagePanelOf(), Qt::LeftButton);
}

// A match of two players, or one, with the fleets as they start (the
// computer's laid out anew), up to player 1 marking the first salvo.
inline void PlayToFirstSalvo(SideButton mode = SideButton::TwoPlayers)
{
    ButtonOf(mode)->click();
    ClickMessage();
    FinishButtonOf()->click();
    ClickMessage();
    if (mode == SideButton::TwoPlayers) {
        FinishButtonOf()->click();
        ClickMessage();
    }
}

inline int CountInView(std::uint8_t code)
{
    int count = 0;
    for (const auto& column : State().view)
        for (std::uint8_t cell : column)
            count += cell == code;
    return count;
}

inline QList<QPoint> CellsOf(const Board& board, std::uint8_t code)
{
    QList<QPoint> cells;
    for (int x = 0; x < GridSize; ++x)
        for (int y = 0; y < GridSize; ++y)
            if (board.grid[x][y] == code)
                cells.append({x, y});
    return cells;
}

// Player 1, aiming, marks every deck of the other fleet and fires: won in
// one salvo, nothing asked.
inline void SinkTheFleetAtOnce()
{
    for (const QPoint& deck : CellsOf(State().boards[State().otherPlayer], CellDeck))
        ClickCell(deck.x(), deck.y());
    FinishButtonOf()->click();
}

inline QString MessageCaption()
{
    return MessagePanelOf()->Caption();
}

// What a modal window looked like when it was answered.
struct ModalSeen {
    bool answered = false;
    QString title;
    QString text; // a message box's question
    QPointer<QWidget> window;
};

// One wait for a box or dialog, and where the case asked for it.
struct ModalWatch {
    std::shared_ptr<ModalSeen> seen = std::make_shared<ModalSeen>();
    QPointer<QTimer> poll;
    std::source_location asked; // the case's WhenModal, where a failure is reported
    bool done = false;
};

inline std::vector<std::shared_ptr<ModalWatch>>& ModalWatches()
{
    static std::vector<std::shared_ptr<ModalWatch>> watches;
    return watches;
}

// How long a watch waits for its window, and for `ready`, before it gives up.
inline constexpr int ModalPatienceMs = 10'000;

inline void FailModal(const ModalWatch& watch, const QString& what)
{
    QTest::qFail(qPrintable(what), watch.asked.file_name(), int(watch.asked.line()));
}

inline void EndWatch(ModalWatch& watch)
{
    watch.done = true;
    if (watch.poll) {
        watch.poll->stop();
        watch.poll->deleteLater();
    }
}

// The one way a case answers a box or dialog: `answer` runs inside the
// modal window's own loop, once the window is up, active and `ready` holds,
// as Qt's own message-box tests answer theirs. No case can hang on it:
// - no window within ModalPatienceMs fails the case, and the wait ends;
// - `ready` still false then fails the case, and the answer is given anyway;
// - a window the answer left open is closed at once, and fails the case;
// - a wait still going when the case ends (see EndModalWatches), or when the
//   case waits for the next window, fails it.
// A case that expects no window at all ends the wait with StopWatching.
inline std::shared_ptr<ModalSeen> WhenModal(std::function<void(QWidget*)> answer,
                                              std::function<bool()> ready = [] { return true; },
                                              std::source_location where = std::source_location::current())
{
    // One wait at a time: two could both answer one window, and an earlier
    // wait's answer may refer to what its case has since left.
    for (const auto& earlier : ModalWatches())
        if (!earlier->done) {
            FailModal(*earlier, QStringLiteral("another box or dialog was awaited before this one came up"));
            EndWatch(*earlier);
        }
    auto watch = std::make_shared<ModalWatch>();
    watch->asked = where;
    ModalWatches().push_back(watch);
    auto* poll = new QTimer(qApp);
    poll->setInterval(1);
    watch->poll = poll;
    auto deadline = std::make_shared<QDeadlineTimer>(ModalPatienceMs);
    QObject::connect(poll, &QTimer::timeout, poll, [watch, answer, ready, deadline] {
        QWidget* modal = QApplication::activeModalWidget();
        const bool up = modal && modal->isActiveWindow();
        if (!deadline->hasExpired() && !(up && ready()))
            return;
        EndWatch(*watch);
        if (!modal) {
            FailModal(*watch, QStringLiteral("no box or dialog came up within %1 ms").arg(ModalPatienceMs));
            return;
        }
        if (!up || !ready())
            FailModal(*watch, QStringLiteral("\"%1\" was up %2 ms, and %3: answered all the same")
                                  .arg(modal->windowTitle())
                                  .arg(ModalPatienceMs)
                                  .arg(up ? QStringLiteral("what it waited for never came") : QStringLiteral("never active")));
        ModalSeen& seen = *watch->seen;
        seen.answered = true;
        seen.window = modal;
        seen.title = modal->windowTitle();
        if (const auto* box = qobject_cast<QMessageBox*>(modal))
            seen.text = box->text();
        answer(modal);
        if (seen.window && seen.window->isVisible()) {
            FailModal(*watch, QStringLiteral("\"%1\" was left open by its answer: closed by force").arg(seen.title));
            if (auto* dialog = qobject_cast<QDialog*>(seen.window.data()))
                dialog->done(0);
            else
                seen.window->close();
        }
    });
    poll->start();
    return watch->seen;
}

// For a case that expects no box or dialog: ends the wait for `seen`.
inline void StopWatching(const std::shared_ptr<ModalSeen>& seen)
{
    for (const auto& watch : ModalWatches())
        if (watch->seen == seen)
            EndWatch(*watch);
}

// At the end of every case: a wait still going fails it, and is ended, so
// that it cannot answer a window of the next case.
inline void EndModalWatches()
{
    for (const auto& watch : ModalWatches())
        if (!watch->done) {
            FailModal(*watch, QStringLiteral("the case ended while a box or dialog was still awaited"));
            EndWatch(*watch);
        }
    ModalWatches().clear();
}

inline void ClickBoxButton(QWidget* modal, QMessageBox::StandardButton which)
{
    auto* box = qobject_cast<QMessageBox*>(modal);
    QVERIFY(box);
    QTest::mouseClick(box->button(which), Qt::LeftButton);
}

inline auto AnswerYes()
{
    return [](QWidget* modal) { ClickBoxButton(modal, QMessageBox::Yes); };
}

inline auto AnswerNo()
{
    return [](QWidget* modal) { ClickBoxButton(modal, QMessageBox::No); };
}

// Where a key typed into a modal window goes. The options dialog takes Esc
// only in its spin edit, so the typist is put there first.
inline QWidget* KeyTarget(QWidget* modal)
{
    if (qobject_cast<OptionsDialog*>(modal))
        DelayEditOf(modal)->setFocus();
    return modal->focusWidget() ? modal->focusWidget() : modal;
}

// Esc in full: press and release both reach the box.
inline auto AnswerEsc()
{
    return [](QWidget* modal) { QTest::keyClick(KeyTarget(modal), Qt::Key_Escape); };
}

// Only Esc's press: its release is left to come wherever the keyboard goes next.
inline auto PressEsc()
{
    return [](QWidget* modal) { QTest::keyPress(KeyTarget(modal), Qt::Key_Escape); };
}

// A dialog closed by a click on its "ОК".
inline auto CloseDialog()
{
    return [](QWidget* modal) {
        QAbstractButton* ok = OkButtonOf(modal);
        QVERIFY2(ok, qPrintable(modal->windowTitle()));
        QTest::mouseClick(ok, Qt::LeftButton);
    };
}

// The program window's dialogs. The window makes each as it first opens it:
// one not made yet is opened once by its button, as a player would, and
// closed by Esc, which changes nothing.
template <class Dialog>
Dialog* DialogOf(SideButton opener)
{
    if (auto* dialog = Window()->findChild<Dialog*>())
        return dialog;
    WhenModal(AnswerEsc());
    ButtonOf(opener)->click();
    return Window()->findChild<Dialog*>();
}

inline RulesDialog* RulesDialogOf() { return DialogOf<RulesDialog>(SideButton::Rules); }
inline OptionsDialog* OptionsDialogOf() { return DialogOf<OptionsDialog>(SideButton::Options); }
inline AboutDialog* AboutDialogOf() { return DialogOf<AboutDialog>(SideButton::About); }

} // namespace uitest

Q_DECLARE_METATYPE(uitest::SideButton)
