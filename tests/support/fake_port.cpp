#include "fake_port.h"

#include <algorithm>

#include "game.h"
#include "panels.h"

FakePort::FakePort(VirtualClock* shared)
    : ownClock_(shared ? nullptr : std::make_unique<VirtualClock>()), clock_(shared ? *shared : *ownClock_)
{
    for (std::size_t i = 0; i < timers_.size(); ++i) {
        const auto id = static_cast<TimerId>(i);
        timers_[i] = clock_.NewVirtualTimer([this, id] {
            ticks.emplace_back(id, clock_.NowMs());
            if (dispatch)
                dispatch(id);
        });
    }
}

// As the window draws them: a hidden message and a hidden counter keep the
// words they last showed.
void FakePort::StateChanged(const Game& game)
{
    const Panels panels = PanelsOf(game.State());
    messageVisible = panels.messageShown;
    if (panels.messageShown)
        messageCaption = panels.message;
    counterVisible = panels.counterShown;
    if (panels.counterShown)
        counterCaption = panels.counter;
    finishVisible = panels.finishShown;
    hint = panels.hint;
    ++changes;
    if (changed)
        changed();
}

bool FakePort::Confirm(const std::string& question)
{
    questions.push_back(question);
    return answer ? answer(question) : false;
}

bool FakePort::AnyTimerRunning() const
{
    return std::any_of(timers_.begin(), timers_.end(), [](const auto& timer) { return timer->Running(); });
}
