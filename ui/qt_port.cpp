#include "qt_port.h"

#include <QAccessible>
#include <QLabel>
#include <QMessageBox>
#include <QString>

#include "bevel_panel.h"
#include "board_description.h"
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

// A screen reader reads a message when its text becomes the panel's name
// while the panel is showing; a caption set before the panel appears has
// not been heard yet.
void AnnounceCaption(QWidget* panel)
{
    QAccessibleEvent event(panel, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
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
    // The panel's caption is its accessible name; changing it is announced.
    window_.MessagePanel()->SetCaption(ToQString(text));
    DescribeBoard();
}

void QtPort::SetMessageVisible(bool visible)
{
    BevelPanel* panel = window_.MessagePanel();
    const bool appears = visible && panel->isHidden();
    panel->setVisible(visible);
    if (appears)
        AnnounceCaption(panel);
    DescribeBoard();
}

void QtPort::SetCounterCaption(const std::string& text)
{
    window_.ShotCounter()->setText(ToQString(text));
    window_.ShotCounter()->adjustSize();
    DescribeBoard();
}

void QtPort::SetCounterVisible(bool visible)
{
    window_.ShotCounter()->setVisible(visible);
    DescribeBoard();
}

void QtPort::SetFinishVisible(bool visible)
{
    window_.FinishButton()->setVisible(visible);
    DescribeBoard();
}

void QtPort::SetBoardHint(const std::string& text)
{
    window_.Board()->setToolTip(ToQString(text));
    DescribeBoard();
}

void QtPort::RepaintBoard()
{
    window_.Board()->update();
    DescribeBoard();
}

void QtPort::DescribeBoard()
{
    // The game calls the port after it has moved to a new phase, so the last
    // call of every step leaves the description of the step's outcome.
    const QString description = BoardDescription(window_.Match().State(), window_.MessagePanel()->Caption());
    if (window_.Board()->accessibleDescription() != description)
        window_.Board()->setAccessibleDescription(description); // announces DescriptionChanged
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
