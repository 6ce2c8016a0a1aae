#include "qt_port.h"

#include <QAccessible>
#include <QLabel>
#include <QMessageBox>
#include <QString>

#include "bevel_panel.h"
#include "board_view.h"
#include "modal_host.h"
#include "to_qstring.h"

namespace {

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

QtPort::QtPort(Widgets widgets, ModalHost& modals, std::function<void(TimerId)> timerFired)
    : widgets_(widgets), modals_(modals), timerFired_(std::move(timerFired))
{
    // The game gives every timer its interval before it first starts one.
    for (std::size_t i = 0; i < timers_.size(); ++i) {
        const auto id = static_cast<TimerId>(i);
        timers_[i] = std::make_unique<GameTimer>(0, [this, id] { timerFired_(id); });
    }
}

void QtPort::SetMessageCaption(const std::string& text)
{
    // The panel's caption is its accessible name; changing it is announced.
    widgets_.messagePanel->SetCaption(ToQString(text));
}

void QtPort::SetMessageVisible(bool visible)
{
    BevelPanel* panel = widgets_.messagePanel;
    const bool appears = visible && panel->isHidden();
    panel->setVisible(visible);
    if (appears)
        AnnounceCaption(panel);
}

void QtPort::SetCounterCaption(const std::string& text)
{
    widgets_.shotCounter->setText(ToQString(text));
    widgets_.shotCounter->adjustSize();
}

void QtPort::SetCounterVisible(bool visible)
{
    widgets_.shotCounter->setVisible(visible);
}

void QtPort::SetFinishVisible(bool visible)
{
    widgets_.finishButton->setVisible(visible);
}

void QtPort::SetBoardHint(const std::string& text)
{
    widgets_.board->setToolTip(ToQString(text));
}

void QtPort::Announce(const std::string& text)
{
    // As a message is heard: the announcer appears anew with the text as its
    // name. A notice appearing is what screen readers speak unasked, and the
    // same words twice in a row are heard twice.
    QWidget* announcer = widgets_.announcer;
    if (!announcer)
        return;
    announcer->hide();
    announcer->setAccessibleName(ToQString(text));
    announcer->show();
    AnnounceCaption(announcer);
}

bool QtPort::Confirm(const std::string& question)
{
    bool yes = false;
    modals_.RunBox([&] { yes = AskYesNo(widgets_.board->window(), ToQString(question)); });
    return yes;
}

void QtPort::CloseMainWindow()
{
    widgets_.board->window()->close();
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

void QtPort::SetTimerInterval(TimerId timer, std::uint32_t ms)
{
    Timer(timer).SetInterval(ms);
}

void QtPort::StopAllTimers()
{
    for (const auto& timer : timers_)
        timer->Stop();
}
