// The game's port on Qt: the widgets it is handed answer the game's requests,
// four game timers tick into a callback, and confirmations are Qt message
// boxes, run by the window's modal host. Screen readers hear of each message
// as it appears, and of what a player's action did, once the event is over.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include <QStringList>

#include "game_timer.h"
#include "port.h"

class BevelPanel;
class BoardView;
class ModalHost;
class QLabel;
class QWidget;

class QtPort final : public GamePort {
public:
    // What the port shows and hides; each must outlive the port.
    struct Widgets {
        BevelPanel* messagePanel;
        QLabel* shotCounter;
        QWidget* finishButton;
        BoardView* board; // its window is the confirmation boxes' parent, and the one closed
        // Holds notices that show nothing: what the game says to screen
        // readers becomes the name of one, in turn, as it appears. Without
        // them, nothing is said.
        QWidget* announcements = nullptr;
    };
    // The confirmation boxes run through `modals`, which must outlive the
    // port; each timer's tick goes to `timerFired`.
    QtPort(Widgets widgets, ModalHost& modals, std::function<void(TimerId)> timerFired);

    void SetMessageCaption(const std::string& text) override;
    void SetMessageVisible(bool visible) override;
    void SetCounterCaption(const std::string& text) override;
    void SetCounterVisible(bool visible) override;
    void SetFinishVisible(bool visible) override;
    void SetBoardHint(const std::string& text) override;
    void Announce(const std::string& text) override;
    bool Confirm(const std::string& question) override;
    void CloseMainWindow() override;
    void StartTimer(TimerId timer) override;
    void StopTimer(TimerId timer) override;
    bool TimerRunning(TimerId timer) const override;
    void SetTimerInterval(TimerId timer, std::uint32_t ms) override;

    // What the game said during an event, said at once at its end.
    void SayPending();

    void StopAllTimers();
    GameTimer& Timer(TimerId timer) { return *timers_[static_cast<std::size_t>(timer)]; }
    const GameTimer& Timer(TimerId timer) const { return *timers_[static_cast<std::size_t>(timer)]; }

private:
    Widgets widgets_;
    ModalHost& modals_;
    std::function<void(TimerId)> timerFired_;
    std::array<std::unique_ptr<GameTimer>, 4> timers_;
    QStringList pending_;
    int nextAnnouncer_ = 0;
};
