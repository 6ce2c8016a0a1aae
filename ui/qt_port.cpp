#include "qt_port.h"

#include <QLabel>
#include <QMessageBox>
#include <QString>

#include "bevel_panel.h"
#include "board_view.h"
#include "flat_button.h"
#include "main_window.h"

namespace {

QString ToQString(const std::string& text)
{
    return QString::fromStdString(text);
}

// The confirmation box: question icon, title "Confirm", Yes and No, Yes the
// default, Esc answers No. True only for Yes.
bool AskYesNo(QWidget* parent, const QString& question)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Confirm"), question, QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

} // namespace

QtPort::QtPort(MainWindow& window)
    : window_(window)
{
    const auto make = [this](TimerId id, std::uint32_t ms) {
        return std::make_unique<GameTimer>(ms, [this, id] { window_.Match().TimerFired(id); });
    };
    timers_ = {make(TimerId::PlacingMessage, MessageDelayMs), make(TimerId::TurnMessage, MessageDelayMs),
               make(TimerId::ComputerTurnMessage, MessageDelayMs), make(TimerId::ComputerShot, ComputerDelayAtStartMs)};
}

void QtPort::SetMessageCaption(const std::string& text)
{
    window_.MessagePanel()->SetCaption(ToQString(text));
}

void QtPort::SetMessageVisible(bool visible)
{
    window_.MessagePanel()->setVisible(visible);
}

void QtPort::SetCounterCaption(const std::string& text)
{
    window_.ShotCounter()->setText(ToQString(text));
    window_.ShotCounter()->adjustSize();
}

void QtPort::SetCounterVisible(bool visible)
{
    window_.ShotCounter()->setVisible(visible);
}

void QtPort::SetFinishVisible(bool visible)
{
    window_.FinishButton()->setVisible(visible);
}

void QtPort::SetBoardHint(const std::string& text)
{
    window_.Board()->setToolTip(ToQString(text));
}

void QtPort::RepaintBoard()
{
    window_.Board()->update();
}

bool QtPort::Confirm(const std::string& question)
{
    window_.BeforeModal();
    const bool yes = AskYesNo(&window_, ToQString(question));
    window_.AfterModal();
    return yes;
}

void QtPort::CloseMainWindow()
{
    window_.close();
}

void QtPort::StartTimer(TimerId timer)
{
    Timer(timer).Start();
}

void QtPort::StopTimer(TimerId timer)
{
    Timer(timer).Stop();
}

bool QtPort::TimerRunning(TimerId timer) const
{
    return Timer(timer).Running();
}

std::uint32_t QtPort::TimerInterval(TimerId timer) const
{
    return Timer(timer).Interval();
}

void QtPort::SetTimerInterval(TimerId timer, std::uint32_t ms)
{
    Timer(timer).SetInterval(ms);
}

void QtPort::StopAllTimers()
{
    for (const auto& timer : timers_)
        timer->Stop();
}
