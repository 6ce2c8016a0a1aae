// The main window's boxes and dialogs as they come and go: each runs its own
// loop over the window, once at a time; the keys pressed before it do not act
// as they come up, keys typed as it opens reach it, and after it the board
// has the keyboard. The dialogs and the confirmation boxes go through the
// same host. Whoever opens one lets go of what the input holds first.
#pragma once

#include <QList>

#include <functional>

#include "typed_ahead_keys.h"

class KeyMap;
class QDialog;
class QWidget;

class ModalHost {
public:
    // `window` is the main window, `board` where its keyboard goes as a box
    // or dialog closes, `keys` the window's key map. All must outlive the host.
    ModalHost(QWidget& window, QWidget& board, KeyMap& keys);

    // Runs the dialog: its result, or Rejected when it is running already.
    int Run(QDialog* dialog);
    // Whether the dialog's exec() is on the stack.
    bool Running(const QDialog* dialog) const;
    // Runs a box that brings its own loop (a message box) as a dialog is run.
    void RunBox(const std::function<void()>& box);

private:
    // A box or dialog is about to take the input: keys pressed so far are
    // not ours to act on when they come up.
    void Before();
    // A box or dialog has closed: the keyboard comes back to the board.
    void After();

    QWidget& window_;
    QWidget& board_;
    KeyMap& keys_;
    // The dialogs whose exec() is on the stack, innermost last.
    QList<const QDialog*> running_;
    // Keys typed as a box opens reach it, not the window it blocks.
    TypedAheadKeys typedAhead_;
};
