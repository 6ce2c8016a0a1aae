#include "qt_port.h"

#include <QMessageBox>
#include <QString>
#include <QWidget>

#include "modal_host.h"
#include "to_qstring.h"

namespace {

// By these names tests find them among the window's children.
constexpr const char* TimerNames[] = {"placingMessageTimer", "turnMessageTimer", "computerTurnMessageTimer",
                                      "computerShotTimer"};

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

QtPort::QtPort(QWidget& window, ModalHost& modals, Calls calls)
    : window_(window), modals_(modals), calls_(std::move(calls))
{
    // The game gives every timer its interval before it first starts one.
    for (std::size_t i = 0; i < timers_.size(); ++i) {
        const auto id = static_cast<TimerId>(i);
        timers_[i] = std::make_unique<GameTimer>([this, id] { calls_.timerFired(id); }, &window_, TimerNames[i]);
    }
}

void QtPort::StateChanged(const Game&)
{
    const QStringList said = std::exchange(said_, {});
    calls_.changed(said);
}

void QtPort::Say(const std::string& sentence)
{
    said_ << ToQString(sentence);
}

bool QtPort::Confirm(const std::string& question)
{
    bool yes = false;
    modals_.RunBox([&] { yes = AskYesNo(&window_, ToQString(question)); });
    return yes;
}

void QtPort::CloseMainWindow()
{
    calls_.close();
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
