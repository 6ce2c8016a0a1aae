// What the widget tests share: the windows built as the program builds them,
// aiming at cells through the board view's own pixel ↔ cell pair, and answers
// to modal boxes and dialogs given from inside their event loops.
#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

#include "about_dialog.h"
#include "bevel_panel.h"
#include "board_view.h"
#include "delay_spin_box.h"
#include "flat_button.h"
#include "main_window.h"
#include "options_dialog.h"
#include "qt_port.h"
#include "radio_group.h"
#include "rules_dialog.h"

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
    Window()->show();
    return QTest::qWaitForWindowExposed(Window());
}

inline void EndProgram()
{
    Program().reset();
}

inline const MatchState& State()
{
    return Window()->Match().State();
}

// For cases that set a position up by hand.
inline MatchState& SetUpState()
{
    return Window()->Match().StateForTesting();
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
        return window->OnePlayerButton();
    case SideButton::TwoPlayers:
        return window->TwoPlayersButton();
    case SideButton::Options:
        return window->OptionsButton();
    case SideButton::Rules:
        return window->RulesButton();
    case SideButton::Finish:
        return window->FinishButton();
    case SideButton::About:
        return window->AboutButton();
    case SideButton::Exit:
        return window->ExitButton();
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

inline QtPort& Port()
{
    return Window()->Port();
}

// The frame of a test class that drives the whole program: the program's
// style, a fresh window for every case, and no window left open after it.
class ProgramTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { UseProgramStyle(); }
    void init() { QVERIFY(StartProgram()); }
    void cleanup()
    {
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
    QTest::mousePress(Window()->Board(), button, {}, PixelOfCell(x, y));
}

inline void MoveToCell(int x, int y)
{
    QTest::mouseMove(Window()->Board(), PixelOfCell(x, y));
}

inline void ClickCell(int x, int y, Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mouseClick(Window()->Board(), button, {}, PixelOfCell(x, y));
}

inline void ClickPixel(QPoint pixel, Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mouseClick(Window()->Board(), button, {}, pixel);
}

// A pointer move with no button held, as the window system sends it; QTest
// itself would only move the cursor then.
inline void HoverPixel(QPoint pixel)
{
    QWidget* board = Window()->Board();
    QMouseEvent move(QEvent::MouseMove, pixel, board->mapToGlobal(pixel), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(board, &move);
}

inline void ClickMessage()
{
    QTest::mouseClick(Window()->MessagePanel(), Qt::LeftButton);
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

inline QString MessageCaption()
{
    return Window()->MessagePanel()->Caption();
}

// What a modal window looked like when it was answered.
struct ModalSeen {
    bool answered = false;
    bool gaveUp = false; // no modal window, or the wait for `ready` ran out
    QString title;
    QString text; // a message box's question
    QPointer<QWidget> window;
    QPointer<QTimer> poll;
    bool forced = false; // the answer did not close it, so it was closed by force
};

// For a case that expects no modal window at all: stops the watch.
inline void StopWatching(const std::shared_ptr<ModalSeen>& seen)
{
    if (seen->poll) {
        seen->poll->stop();
        seen->poll->deleteLater();
    }
}

// Answers the next modal window from inside its own event loop, once `ready`
// holds. Nobody could close a forgotten box, so after some thousands of looks
// it is answered anyway and `gaveUp` is set for the test to report.
inline std::shared_ptr<ModalSeen> WhenModal(std::function<void(QWidget*)> answer,
                                              std::function<bool()> ready = [] { return true; })
{
    auto seen = std::make_shared<ModalSeen>();
    auto* poll = new QTimer(qApp);
    poll->setInterval(1);
    seen->poll = poll;
    auto looks = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, poll, [=] {
        const bool patient = ++*looks < 5000;
        if (seen->answered) {
            // Still open long after its answer: a failing case must fail, not hang.
            if (!seen->window || !seen->window->isVisible()) {
                poll->stop();
                poll->deleteLater();
            } else if (!patient) {
                seen->forced = true;
                if (auto* dialog = qobject_cast<QDialog*>(seen->window.data()))
                    dialog->done(0);
            }
            return;
        }
        QWidget* modal = QApplication::activeModalWidget();
        if (patient && (!modal || !ready()))
            return;
        seen->gaveUp = !patient;
        if (!modal) {
            poll->stop();
            poll->deleteLater();
            return;
        }
        seen->answered = true;
        seen->window = modal;
        seen->title = modal->windowTitle();
        if (const auto* box = qobject_cast<QMessageBox*>(modal))
            seen->text = box->text();
        *looks = 0;
        answer(modal);
    });
    poll->start();
    return seen;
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
    if (modal == Window()->Options())
        Window()->Options()->DelayEdit()->setFocus();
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
        QAbstractButton* ok = nullptr;
        if (modal == Window()->Rules())
            ok = Window()->Rules()->OkButton();
        else if (modal == Window()->Options())
            ok = Window()->Options()->OkButton();
        else if (modal == Window()->About())
            ok = Window()->About()->OkButton();
        QVERIFY2(ok, qPrintable(modal->windowTitle()));
        QTest::mouseClick(ok, Qt::LeftButton);
    };
}

} // namespace uitest

Q_DECLARE_METATYPE(uitest::SideButton)
