#include "modal_host.h"

#include <QDialog>

#include "key_map.h"

ModalHost::ModalHost(QWidget& window, QWidget& board, KeyMap& keys)
    : window_(window), board_(board), keys_(keys)
{
}

bool ModalHost::Running(const QDialog* dialog) const
{
    return running_.contains(dialog);
}

int ModalHost::Run(QDialog* dialog)
{
    // A click queued behind the one that closed a dialog can come in while
    // that dialog's loop is still unwinding: a second exec() of it would only
    // be refused, with a warning on the console.
    if (Running(dialog))
        return QDialog::Rejected;
    running_.append(dialog);
    Before();
    const int result = dialog->exec();
    running_.removeLast();
    After();
    return result;
}

void ModalHost::RunBox(const std::function<void()>& box)
{
    Before();
    box();
    After();
}

void ModalHost::Before()
{
    keys_.Forget();
}

void ModalHost::After()
{
    // With no window manager, nobody hands the keyboard back when a box or
    // dialog closes: it stays with the root window, and Esc and F1 reach the
    // game only while the pointer happens to be over it.
    if (!window_.isVisible())
        return;
    window_.activateWindow();
    // To the board, whichever button opened the box: left on that button,
    // the next Enter would open the box again, and the arrows and Space
    // would stay with the button, where a match cannot be played.
    board_.setFocus(Qt::ActiveWindowFocusReason);
}
