#include "modal_host.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QEvent>
#include <QWindow>

#include "key_map.h"

// The keyboard coming back to the main window from a box: screen readers
// hear where it lands before Qt tells them the window is active again, so
// that they take the window for the one they were in, and do not announce
// it afresh before the cell ("Залпоград рамка") at every box.
class KeyboardReturn : public QObject {
public:
    explicit KeyboardReturn(std::function<void()> tellFocus)
        : tellFocus_(std::move(tellFocus))
    {
    }

    // The window is to get the keyboard back now.
    void Expect(QWindow* window)
    {
        if (!tellFocus_ || window == nullptr)
            return;
        if (window != window_) {
            if (window_)
                window_->removeEventFilter(this);
            window_ = window;
            window_->installEventFilter(this);
        }
        expected_.start();
    }

    // The window's focus arrives before Qt makes the window active and tells
    // screen readers so. Arriving much later, it comes back from another
    // program: that is a window of its own to the player, as it always was.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window_ && event->type() == QEvent::FocusIn && expected_.isValid()) {
            const bool fromTheBox = expected_.elapsed() < ReturnWithinMs;
            expected_.invalidate();
            if (fromTheBox)
                tellFocus_();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    static constexpr qint64 ReturnWithinMs = 3000;
    std::function<void()> tellFocus_;
    QWindow* window_ = nullptr;
    QElapsedTimer expected_;
};

ModalHost::ModalHost(QWidget& window, QWidget& board, KeyMap& keys, std::function<void()> tellFocus)
    : window_(window), board_(board), keys_(keys), keyboardReturn_(std::make_unique<KeyboardReturn>(std::move(tellFocus)))
{
}

ModalHost::~ModalHost() = default;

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
    typedAhead_.TakeKeysReadAlready();
}

void ModalHost::After()
{
    // With no window manager, nobody hands the keyboard back when a box or
    // dialog closes: it stays with the root window, and Esc and F1 reach the
    // game only while the pointer happens to be over it.
    if (!window_.isVisible())
        return;
    keyboardReturn_->Expect(window_.windowHandle());
    window_.activateWindow();
    // To the board, whichever button opened the box: left on that button,
    // the next Enter would open the box again, and the arrows and Space
    // would stay with the button, where a match cannot be played.
    board_.setFocus(Qt::ActiveWindowFocusReason);
}
