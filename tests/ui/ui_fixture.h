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

#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"
#include "Unit4.h"
#include "boardview.h"
#include "match.h"
#include "qtport.h"
#include "widgets.h"

namespace uitest {

inline void UseProgramStyle()
{
    QApplication::setStyle(QStringLiteral("Fusion"));
}

// The windows as start-up makes them, shown; every case begins from here.
inline bool StartProgram()
{
    ResetGame();
    CreateForms();
    Form1->show();
    return QTest::qWaitForWindowExposed(Form1);
}

inline void EndProgram()
{
    DestroyForms();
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

inline TQtPort& Port()
{
    return Form1->Port();
}

// The pixel a test presses for cell (x, y): the middle of the square painted for it.
inline QPoint PixelOfCell(int x, int y)
{
    return CellRect(x, y).center();
}

inline void PressCell(int x, int y, Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mousePress(Form1->DrawGrid1, button, {}, PixelOfCell(x, y));
}

inline void MoveToCell(int x, int y)
{
    QTest::mouseMove(Form1->DrawGrid1, PixelOfCell(x, y));
}

inline void ClickCell(int x, int y, Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mouseClick(Form1->DrawGrid1, button, {}, PixelOfCell(x, y));
}

inline void ClickPixel(QPoint pixel, Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mouseClick(Form1->DrawGrid1, button, {}, pixel);
}

// A pointer move with no button held, as the window system sends it; QTest
// itself would only move the cursor then.
inline void HoverPixel(QPoint pixel)
{
    QWidget* board = Form1->DrawGrid1;
    QMouseEvent move(QEvent::MouseMove, pixel, board->mapToGlobal(pixel), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(board, &move);
}

inline void ClickPanel3()
{
    QTest::mouseClick(Form1->Panel3, Qt::LeftButton);
}

inline int CountInView(std::uint8_t code)
{
    int count = 0;
    for (const auto& column : ViewGrid)
        for (std::uint8_t cell : column)
            count += cell == code;
    return count;
}

inline QList<QPoint> CellsOf(const TBoard& board, std::uint8_t code)
{
    QList<QPoint> cells;
    for (int x = 0; x < GridSize; ++x)
        for (int y = 0; y < GridSize; ++y)
            if (board.Grid[x][y] == code)
                cells.append({x, y});
    return cells;
}

inline QString PanelCaption()
{
    return Form1->Panel3->caption();
}

// What a modal window looked like when it was answered.
struct TModalSeen {
    bool answered = false;
    bool gaveUp = false; // no modal window, or the wait for `ready` ran out
    QString title;
    QString text; // a message box's question
    QPointer<QWidget> window;
    QPointer<QTimer> poll;
    bool forced = false; // the answer did not close it, so it was closed by force
};

// For a case that expects no modal window at all: stops the watch.
inline void StopWatching(const std::shared_ptr<TModalSeen>& seen)
{
    if (seen->poll) {
        seen->poll->stop();
        seen->poll->deleteLater();
    }
}

// Answers the next modal window from inside its own event loop, once `ready`
// holds. Nobody could close a forgotten box, so after some thousands of looks
// it is answered anyway and `gaveUp` is set for the test to report.
inline std::shared_ptr<TModalSeen> WhenModal(std::function<void(QWidget*)> answer,
                                              std::function<bool()> ready = [] { return true; })
{
    auto seen = std::make_shared<TModalSeen>();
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
    if (modal == Form3)
        Form3->SpinEdit1->setFocus();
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
        if (modal == Form2)
            ok = Form2->RxSpeedButton1;
        else if (modal == Form3)
            ok = Form3->RxSpeedButton1;
        else if (modal == Form4)
            ok = Form4->SpeedButton1;
        QVERIFY2(ok, qPrintable(modal->windowTitle()));
        QTest::mouseClick(ok, Qt::LeftButton);
    };
}

} // namespace uitest
