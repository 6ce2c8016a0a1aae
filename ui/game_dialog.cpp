#include "game_dialog.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QTimer>
#include <QWindow>

#include "look.h"
#include "x11.h"

GameDialog::GameDialog(QWidget* parent, const QString& caption, int width, int height)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(caption);
    setFixedSize(width, height);
    QPalette colors = palette();
    colors.setColor(QPalette::Window, FormColor);
    setPalette(colors);
    setFont(AppFont());
}

void GameDialog::PlaceOverOwner()
{
    const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    QWindow* handle = windowHandle();
    if (owner == nullptr || handle == nullptr)
        return;
    // Frame centre on the owner's frame centre. Before the window manager has
    // framed the dialog its frame is unknown; the owner's is the best guess.
    QMargins frame = handle->frameMargins();
    if (frame.isNull() && owner->windowHandle())
        frame = owner->windowHandle()->frameMargins();
    const QRect ownerFrame = owner->frameGeometry();
    const int frameWidth = width() + frame.left() + frame.right();
    const int frameHeight = height() + frame.top() + frame.bottom();
    handle->setPosition(ownerFrame.x() + (ownerFrame.width() - frameWidth) / 2 + frame.left(),
                        ownerFrame.y() + (ownerFrame.height() - frameHeight) / 2 + frame.top());
}

void GameDialog::showEvent(QShowEvent* event)
{
    if (!placed_)
        PlaceOverOwner();
    // Qt writes its own hint again at every showing.
    RequestTitleOnly(windowHandle());
    QDialog::showEvent(event);
    // QDialog centres an unmoved dialog over its parent at every showing;
    // marked as placed, it comes back wherever it was last left.
    setAttribute(Qt::WA_Moved);
}

void GameDialog::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !placed_) {
        // Framed now: the frame is known, and the guess is put right.
        placed_ = true;
        PlaceOverOwner();
    }
    if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowMinimized)) {
        // A window manager that offers to minimise a modal dialog takes the
        // game down with it; the dialog comes straight back, and the game too.
        QTimer::singleShot(0, this, [this] {
            if (QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr)
                owner->setWindowState(owner->windowState() & ~Qt::WindowMinimized);
            setWindowState(windowState() & ~Qt::WindowMinimized);
            activateWindow();
        });
    }
    QDialog::changeEvent(event);
}

void GameDialog::closeEvent(QCloseEvent* event)
{
    // There is no close box: a close request from the window manager (Alt+F4,
    // its menu) must not end the dialog with a result of its own.
    if (isVisible())
        event->ignore();
    else
        QDialog::closeEvent(event);
}

QChar TypedChar(const QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QChar(13);
    case Qt::Key_Escape:
        return QChar(27);
    default:
        return event->text().isEmpty() ? QChar() : event->text().front();
    }
}

bool ClickForKey(QChar key, QAbstractButton* ok, QAbstractButton* cancel)
{
    QAbstractButton* button = key == QChar(13) ? ok : key == QChar(27) ? cancel : nullptr;
    if (button == nullptr)
        return false;
    button->click();
    return true;
}
