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

void AnnounceName(QWidget* widget)
{
    QAccessibleEvent event(widget, QAccessible::NameChanged);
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

// The panel's caption is its accessible name. It is heard through the
// announcer as it appears or changes in view: a notice of its own would be
// heard with its role's word before it.
void QtPort::SetMessageCaption(const std::string& text)
{
    BevelPanel* panel = widgets_.messagePanel;
    const QString caption = ToQString(text);
    const bool changesInView = panel->isVisible() && panel->Caption() != caption;
    panel->SetCaption(caption);
    if (changesInView)
        Announce(text);
}

void QtPort::SetMessageVisible(bool visible)
{
    BevelPanel* panel = widgets_.messagePanel;
    const bool appears = visible && panel->isHidden();
    panel->setVisible(visible);
    if (appears)
        Announce(panel->Caption().toStdString());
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

// Kept until the event ends: a screen reader asks for the announcer's name
// only when it comes to the announcement, by which time a second one in the
// same event would have replaced the first.
void QtPort::Announce(const std::string& text)
{
    if (!text.empty())
        pending_ << ToQString(text);
}

void QtPort::SayPending()
{
    // The announcer appears anew with the text as its name. A notice
    // appearing is what screen readers speak unasked, and the same words
    // twice in a row are heard twice.
    const QString said = pending_.join(QStringLiteral(". "));
    pending_.clear();
    if (!widgets_.announcements || said.isEmpty())
        return;
    const QList<QWidget*> announcers = widgets_.announcements->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    if (announcers.isEmpty())
        return;
    QWidget* announcer = announcers[nextAnnouncer_++ % announcers.size()];
    announcer->hide();
    announcer->setAccessibleName(said);
    announcer->show();
    AnnounceName(announcer);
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
