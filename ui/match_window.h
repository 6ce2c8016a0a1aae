// What a network match asks of the window it plays in, and no more: the
// game, where a notice of its own stands, dialogs run over the window, the
// window's voice for screen readers, and a word each time the player begins
// a match at this screen, which ends any network match's waiting.
#pragma once

#include <QRect>
#include <QString>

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
    // Runs a dialog over the window, the window's input let go and handed
    // over to it and back: its result, or Rejected when it is running already.
    virtual int RunModal(QDialog* dialog) = 0;
    // Says the text to screen readers at once, as the game's words are said.
    virtual void Announce(const QString& text) = 0;
    // `begun` runs each time the player begins a match at this screen, by a
    // side button or its key, for as long as `receiver` lives.
    virtual void WhenMatchBegunHere(QObject* receiver, std::function<void()> begun) = 0;

protected:
    ~MatchWindow() = default;
};
