/*
 * Carries the match's requests to the main form's widgets and keeps its four timers. Captions,
 * visibility and repaints go straight to the form, while timer calls pass through a lookup by id
 * to a wrapped QTimer, whose ticks return through TimerFired with that id. Timers are created
 * stopped.
 */
#include "qtport.h"

#include <QLabel>
#include <QString>

#include <algorithm>
#include <limits>
#include <utility>

#include "Unit1.h"
#include "boardview.h"
#include "match.h"
#include "widgets.h"

namespace {

// QTimer counts in a signed int, so larger values are capped: 3000000000 becomes 2147483647
// instead of turning negative.
int ToQtInterval(std::uint32_t ms)
{
    return static_cast<int>(std::min<std::uint32_t>(ms, std::numeric_limits<int>::max()));
}

QString ToQString(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace

TGameTimer::TGameTimer(std::uint32_t intervalMs, std::function<void()> onTick)
{
    // Coarse timers may come 5 % early or late; the computer's delay is what the player set.
    timer_.setTimerType(Qt::PreciseTimer);
    timer_.setInterval(ToQtInterval(intervalMs));
    QObject::connect(&timer_, &QTimer::timeout, std::move(onTick));
}

void TGameTimer::Start()
{
    if (!timer_.isActive())
        timer_.start();
}

void TGameTimer::Stop()
{
    timer_.stop();
}

bool TGameTimer::Running() const
{
    return timer_.isActive();
}

std::uint32_t TGameTimer::Interval() const
{
    return static_cast<std::uint32_t>(timer_.interval());
}

void TGameTimer::SetInterval(std::uint32_t ms)
{
    // Compared after capping, so two different values above the int limit count as the same
    // interval and leave a running count alone.
    const int interval = ToQtInterval(ms);
    if (interval == timer_.interval())
        return;
    // QTimer::start(interval) sets the interval and restarts the count; a stopped timer takes only
    // the interval, so that it stays stopped.
    if (timer_.isActive())
        timer_.start(interval);
    else
        timer_.setInterval(interval);
}

int TGameTimer::RemainingMs() const
{
    return timer_.remainingTime();
}

TQtPort::TQtPort(TForm1& form)
    : form_(form)
{
    const auto make = [](TTimerId id, std::uint32_t ms) {
        return std::make_unique<TGameTimer>(ms, [id] { TimerFired(id); });
    };
    // The order must follow the TTimerId values, since Timer() uses the id as an index into this
    // array.
    timers_ = {make(TTimerId::Timer1, MessageDelayMs), make(TTimerId::Timer2, MessageDelayMs),
               make(TTimerId::Timer3, MessageDelayMs), make(TTimerId::Timer4, ComputerDelayAtStartMs)};
}

void TQtPort::SetPanelCaption(const std::string& text)
{
    form_.Panel3->setCaption(ToQString(text));
}

void TQtPort::SetPanelVisible(bool visible)
{
    form_.Panel3->setVisible(visible);
}

void TQtPort::SetCounterCaption(const std::string& text)
{
    form_.Label1->setText(ToQString(text));
    // Setting the text does not by itself resize a label outside a layout, so a longer caption
    // could be cut off.
    form_.Label1->adjustSize();
}

void TQtPort::SetCounterVisible(bool visible)
{
    form_.Label1->setVisible(visible);
}

void TQtPort::SetFinishVisible(bool visible)
{
    form_.SpeedButton5->setVisible(visible);
}

void TQtPort::SetBoardHint(const std::string& text)
{
    form_.DrawGrid1->setToolTip(ToQString(text));
}

void TQtPort::RepaintBoard()
{
    // update() only schedules the painting, so several requests in one event end in a single
    // repaint.
    form_.DrawGrid1->update();
}

bool TQtPort::Confirm(const std::string& question)
{
    form_.BeforeModal();
    return AskYesNo(&form_, ToQString(question));
}

void TQtPort::CloseMainWindow()
{
    form_.close();
}

void TQtPort::StartTimer(TTimerId timer)
{
    Timer(timer).Start();
}

void TQtPort::StopTimer(TTimerId timer)
{
    Timer(timer).Stop();
}

bool TQtPort::TimerRunning(TTimerId timer) const
{
    return Timer(timer).Running();
}

std::uint32_t TQtPort::TimerInterval(TTimerId timer) const
{
    return Timer(timer).Interval();
}

void TQtPort::SetTimerInterval(TTimerId timer, std::uint32_t ms)
{
    Timer(timer).SetInterval(ms);
}

void TQtPort::StopAllTimers()
{
    // Stopping a timer that is not running does nothing, so no check is needed.
    for (const auto& timer : timers_)
        timer->Stop();
}
