// The game's port on Qt: the word that the state changed goes to the window
// with the sentences of the event, four game timers tick into a callback,
// and confirmations are Qt message boxes, run by the window's modal host.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <QStringList>

#include "game_timer.h"
#include "port.h"

class ModalHost;
class QWidget;

class QtPort final : public GamePort {
public:
    // `window` is the confirmation boxes' parent, the one closed, and the
    // owner of the timers; the boxes run through `modals`. Both must outlive
    // the port. At the end of every event `changed` gets what was said in it;
    // each timer's tick goes to `timerFired`.
    QtPort(QWidget& window, ModalHost& modals, std::function<void(const QStringList& said)> changed,
           std::function<void(TimerId)> timerFired);

    void StateChanged(const Game& game) override;
    void Say(const std::string& sentence) override;
    bool Confirm(const std::string& question) override;
    void CloseMainWindow() override;
    void StartTimer(TimerId timer) override;
    void StopTimer(TimerId timer) override;
    bool TimerRunning(TimerId timer) const override;
    void SetTimerInterval(TimerId timer, std::uint32_t ms) override;

    void StopAllTimers();

private:
    GameTimer& Timer(TimerId timer) { return *timers_[static_cast<std::size_t>(timer)]; }
    const GameTimer& Timer(TimerId timer) const { return *timers_[static_cast<std::size_t>(timer)]; }

    QWidget& window_;
    ModalHost& modals_;
    std::function<void(const QStringList&)> changed_;
    std::function<void(TimerId)> timerFired_;
    std::array<std::unique_ptr<GameTimer>, 4> timers_;
    QStringList said_;
};
