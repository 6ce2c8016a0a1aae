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
    // What the port hands back to the window: at the end of every event,
    // what was said in it; each timer's tick; and the game's word that the
    // window closes, which the game has decided already.
    struct Calls {
        std::function<void(const QStringList& said)> changed;
        std::function<void(TimerId)> timerFired;
        std::function<void()> close;
    };
    // `window` is the confirmation boxes' parent and the owner of the
    // timers; the boxes run through `modals`. Both must outlive the port.
    QtPort(QWidget& window, ModalHost& modals, Calls calls);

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
    Calls calls_;
    std::array<std::unique_ptr<GameTimer>, 4> timers_;
    QStringList said_;
};
