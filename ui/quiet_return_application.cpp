#include "quiet_return_application.h"

#include <QDialog>
#include <QEvent>

QuietReturnApplication::QuietReturnApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool QuietReturnApplication::ReturnsFromOwnDialog(const QWidget& window) const
{
    return ownerOfLastActive_ == &window && (lastActive_ == nullptr || !lastActive_->isVisible());
}

// Qt's bridge to screen readers tells of a window's activation only for the
// activation that comes from the window system; the same event made here
// reaches the window, its palette and its focus all the same, and the bridge
// lets it by. The focus that comes back with it is still told, and a screen
// reader speaks the cell the player returns to.
bool QuietReturnApplication::notify(QObject* receiver, QEvent* event)
{
    if (event->type() != QEvent::WindowActivate || !event->spontaneous() || !receiver->isWidgetType())
        return QApplication::notify(receiver, event);
    auto* window = static_cast<QWidget*>(receiver);
    const bool quiet = ReturnsFromOwnDialog(*window);
    auto* dialog = qobject_cast<QDialog*>(window);
    lastActive_ = window;
    ownerOfLastActive_ = dialog != nullptr && dialog->parentWidget() != nullptr ? dialog->parentWidget()->window() : nullptr;
    if (!quiet)
        return QApplication::notify(receiver, event);
    QEvent untold(QEvent::WindowActivate);
    return QApplication::notify(receiver, &untold);
}
