// The main window: the board view, the side panel with its buttons, picture
// and shot counter, the message panel over the board, and the three dialogs.
// It owns the game and its port, hands the game the player's actions from the
// board, the buttons and the keys, and draws the game once at the end of each
// of its events: the panels, the board, what screen readers hear and where
// the keyboard's cursor is.
//
// Keys (key_map.h), while no box or dialog is open: the arrows move the
// board's cursor (and repeat when held), and Home, End, Page Up, Page Down
// and Ctrl+Home take it to the row's, the column's and the board's ends;
// Space and R (the same key, К, on a Russian layout) press and turn at the
// cursor; Enter is "Закончить", or ends a message, or presses the side button
// that has the keyboard; Esc puts back the ship the cursor carries, or is
// "Выход"; F1, F2 and F3 are "Правила", "Один игрок" and "Два игрока"; F4 and
// F6 say the last salvo and where the match stands; F7 says our fleet and F8
// and Shift+F8 take the cursor to the next and the previous ship; F9 says the
// sea shot at and F10 and Shift+F10 go from hit to hit; F5 after a won
// network match asks for another; Tab and Shift+Tab go round the board and
// the side buttons. All but the cursor's keys act when the key comes up.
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
class Announcer;
class BevelPanel;
class BoardView;
class FlatButton;
class ModalHost;
class OptionsDialog;
class QDialog;
class ScreenReaderArrival;
class QKeyEvent;
class QLabel;
class RulesDialog;

class MainWindow : public QWidget, public MatchWindow {
    Q_OBJECT
public:
    // Builds the bare window. Its widgets and the game are made as it first
    // shows, just after it maps and before it paints, and show the start
    // picture. Tests find the widgets by their object names.
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;

    void setVisible(bool visible) override;

    // MatchWindow
    Game& Match() override { return *game_; }
    QWidget* NoticeParent() const override;
    QRect MessagePlace() const override;
    // A held ship is let go first, and the keyboard comes back after.
    int RunModal(QDialog* dialog) override;
    void Announce(const QString& text) override;
    void WhenMatchBegunHere(QObject* receiver, std::function<void()> begun) override;

signals:
    void MatchBegunHere();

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
    // The window's input reaches the game only here, and its timers' ticks.
    void Perform(const Action& action);
    void StartMatch(ActionKind start);
    // The window brought up to date with the game, at the end of each of its
    // events: the panels, the board, its description, what was said, and
    // the cursor. The only place that does, and only the port calls it.
    void Redraw(const QStringList& said);
    void DescribeBoard();
    // The board's new description told to screen readers, where it waits.
    void TellDescription();
    // Whether the board itself, not a cell of it, is what screen readers
    // were last told has the keyboard, and has it.
    bool BoardItselfHeard() const;
    // After a key moved the cursor or brought it into view, the cell it is
    // on takes the accessible focus.
    void FollowCursor();
    void HearCursorCell();
    // Where the keyboard is in the window, told to screen readers again: the
    // cursor's cell where it is in view, else the control that has it.
    void TellFocus();
    bool BoardHasKeys() const;
    FlatButton* FocusedSideButton() const;
    void FirstShowing();
    void CloseForTheGame();
    void PlaceOnScreen();
    void TakeKeyPress(QKeyEvent* event);
    void TakeKeyRelease(QKeyEvent* event);
    void KeyReleased(WindowKey key);
    void MoveCursor(WindowKey key);
    // Each dialog is built when it is first wanted, not before the window's
    // first paint: building all three took a fifth of the start-up. Once
    // built, each lives as long as the window, keeping its place and choices.
    template <class Dialog>
    Dialog* DialogOnce(Dialog*& dialog);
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
    RulesDialog* rules_ = nullptr;
    OptionsDialog* options_ = nullptr;
    AboutDialog* about_ = nullptr;
    KeyMap keys_;
    std::unique_ptr<ScreenReaderArrival> screenReaderArrival_;
    // Made once the widgets they drive exist, each after what it is handed, so
    // that each goes first.
    std::unique_ptr<Announcer> announcer_;
    std::unique_ptr<ModalHost> modals_;
    std::unique_ptr<QtPort> port_;
    std::unique_ptr<Game> game_;

    bool shown_ = false;
    bool closingForTheGame_ = false;
    bool activated_ = false;
    // The cell a screen reader was last told the cursor is on; none while
    // the cursor is out of view.
    std::optional<Cell> cursorHeardAt_;
    // The board's description changed, and screen readers are still to be told.
    bool descriptionUntold_ = false;
    // Screen readers were last told that the board itself has the keyboard,
    // not a cell of it: its new description waits while it does.
    bool boardItselfHeard_ = false;
};
