// The main window: the board view, the side panel with its buttons, picture
// and shot counter, the message panel over the board, and the three dialogs.
// It owns the game and its port, hands the game the player's actions from the
// board, the buttons and the keys, and after each whole event tells screen
// readers what the board now stands for and where the keyboard's cursor is.
//
// Keys (key_map.h), while no box or dialog is open: the arrows move the
// board's cursor (and repeat when held), and Home, End, Page Up, Page Down
// and Ctrl+Home take it to the row's, the column's and the board's ends;
// Space and R (the same key, К, on a Russian layout) press and turn at the
// cursor; Enter is "Закончить", or ends a message, or presses the side button
// that has the keyboard; Esc puts back the ship the cursor carries, or is
// "Выход"; F1, F2 and F3 are "Правила", "Один игрок" and "Два игрока"; F4 and
// F6 say the last salvo and where the match stands; F5 after a won network
// match asks for another; Tab and Shift+Tab go
// round the board and the side buttons. All but the cursor's keys act when
// the key comes up.
#pragma once

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

#include "game.h"
#include "key_map.h"
#include "match_window.h"
#include "qt_port.h"

class AboutDialog;
class BevelPanel;
class BoardView;
class FlatButton;
class ModalHost;
class OptionsDialog;
class QDialog;
class QKeyEvent;
class QLabel;
class RulesDialog;

class MainWindow : public QWidget, public MatchWindow {
    Q_OBJECT
public:
    // Builds the bare window. Its widgets and the game are made as it first
    // shows, just after it maps and before it paints, and show the start
    // picture; until then the accessors below have nothing to give.
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    void setVisible(bool visible) override;

    Game& Match() override { return *game_; }
    const Game& Match() const { return *game_; }
    QtPort& Port() { return *port_; }

    BevelPanel* BoardPanel() const { return boardPanel_; }
    BoardView* Board() const { return board_; }
    BevelPanel* MessagePanel() const { return messagePanel_; }
    BevelPanel* SidePanel() const { return sidePanel_; }
    QWidget* SidePicture() const { return sidePicture_; }
    // The status bar whose notices, nameless until used, say what the game says.
    QWidget* Announcements() const { return announcements_; }
    QLabel* ShotCounter() const { return shotCounter_; }
    FlatButton* OnePlayerButton() const { return onePlayerButton_; }
    FlatButton* TwoPlayersButton() const { return twoPlayersButton_; }
    FlatButton* OptionsButton() const { return optionsButton_; }
    FlatButton* RulesButton() const { return rulesButton_; }
    FlatButton* FinishButton() const { return finishButton_; }
    FlatButton* AboutButton() const { return aboutButton_; }
    FlatButton* ExitButton() const { return exitButton_; }

    // Each dialog is built when it is first wanted, not before the window's
    // first paint: building all three took a fifth of the start-up.
    RulesDialog* Rules();
    OptionsDialog* Options();
    AboutDialog* About();

    // MatchWindow
    QWidget* NoticeParent() const override;
    QRect MessagePlace() const override;
    // A held ship is let go first, and the keyboard comes back after.
    int RunModal(QDialog* dialog) override;
    // Once a whole event has been handled: the board drawn again where it
    // changed, described to screen readers, and the cursor followed. The
    // window does it after each event of its own.
    void AfterEvent() override;
    void WatchEvents(QObject* receiver, std::function<void()> listener) override;

signals:
    // At the end of every AfterEvent.
    void EventHandled();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Furnish();
    void CreateWidgets();
    void ConnectInput();
    void SetAccessibleNames();
    // The one way the window's input reaches the game, and its timers' ticks.
    void Perform(const Action& action);
    void StartMatch(ActionKind start);
    void TimerFired(TimerId timer);
    void DescribeBoard();
    void AnnouncePhase();
    // After a key moved the cursor or brought it into view, the cell it is
    // on takes the accessible focus.
    void FollowCursor();
    void HearCursorCell();
    bool BoardHasKeys() const;
    FlatButton* FocusedSideButton() const;
    void FirstShowing();
    void PlaceOnScreen();
    void TakeKeyPress(QKeyEvent* event);
    void TakeKeyRelease(QKeyEvent* event);
    void KeyReleased(WindowKey key);
    void MoveCursor(WindowKey key);
    void ShowOptions();
    void ShowRules();
    void ShowAbout();

    // Children, in creation order, which is their stacking order.
    BevelPanel* boardPanel_ = nullptr;
    BoardView* board_ = nullptr;
    BevelPanel* messagePanel_ = nullptr;
    BevelPanel* sidePanel_ = nullptr;
    QWidget* sidePicture_ = nullptr;
    QLabel* shotCounter_ = nullptr;
    FlatButton* onePlayerButton_ = nullptr;
    FlatButton* twoPlayersButton_ = nullptr;
    FlatButton* optionsButton_ = nullptr;
    FlatButton* rulesButton_ = nullptr;
    FlatButton* finishButton_ = nullptr;
    FlatButton* aboutButton_ = nullptr;
    FlatButton* exitButton_ = nullptr;
    QWidget* announcements_ = nullptr;
    RulesDialog* rules_ = nullptr;
    OptionsDialog* options_ = nullptr;
    AboutDialog* about_ = nullptr;
    KeyMap keys_;
    // Made once the widgets they drive exist, each after what it is handed, so
    // that each goes first.
    std::unique_ptr<ModalHost> modals_;
    std::unique_ptr<QtPort> port_;
    std::unique_ptr<Game> game_;

    bool shown_ = false;
    bool activated_ = false;
    // The cell a screen reader was last told the cursor is on; none while
    // the cursor is out of view.
    std::optional<Cell> cursorHeardAt_;
    // The phase a screen reader was last told of, and whose it is.
    struct PhaseMoment {
        MatchPhase phase;
        std::uint8_t player;
        bool active;
        Awaited awaited;
        friend bool operator==(const PhaseMoment&, const PhaseMoment&) = default;
    };
    std::optional<PhaseMoment> phaseHeard_;
};
