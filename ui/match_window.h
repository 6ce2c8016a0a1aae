// What a network match asks of the window it plays in, and no more: the
// game, where a notice of its own stands, dialogs run over the window, the
// window's one way out of an event, and a word after every event, so that it
// learns of a match at one screen begun there.
#pragma once

#include <QRect>

#include <functional>

class Game;
class QDialog;
class QObject;
class QWidget;

class MatchWindow {
public:
    virtual Game& Match() = 0;
    // The panel the board lies on. A notice stands on it, above the board and
    // the message panel; its window is the one dialogs stand over.
    virtual QWidget* NoticeParent() const = 0;
    // The message panel's place on that panel.
    virtual QRect MessagePlace() const = 0;
    // Runs a dialog over the window, the window's input handed over to it and
    // back: its result, or Rejected when it is running already.
    virtual int RunModal(QDialog* dialog) = 0;
    // The one way out of every event: whoever moves the game from outside
    // calls it after each of its own.
    virtual void AfterEvent() = 0;
    // `listener` runs at the end of every AfterEvent, the window's own and
    // others', for as long as `receiver` lives.
    virtual void WatchEvents(QObject* receiver, std::function<void()> listener) = 0;

protected:
    ~MatchWindow() = default;
};
