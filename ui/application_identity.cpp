#include "application_identity.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

#include "assets.h"

namespace {

// Gives the application its icon as the window it watches first shows, then goes.
class IconAtFirstShowing : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            // Set once the window exists: an icon set before is sent to the X
            // server twice as the window is made, each time as plain pixels.
            QApplication::setWindowIcon(WindowIcon());
            watched->removeEventFilter(this);
            deleteLater();
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void ClaimApplicationIdentity(QWidget& mainWindow)
{
    // ASCII names for the desktop: WM_CLASS is Latin-1, where the Cyrillic
    // name would come out garbled. The desktop file is named by the
    // application's id, as software centres expect.
    // No display name: Qt appends one to every other window's title.
    QApplication::setApplicationName(QStringLiteral("zalpograd"));
    QGuiApplication::setDesktopFileName(QStringLiteral(ZALPOGRAD_APP_ID));
    mainWindow.installEventFilter(new IconAtFirstShowing(&mainWindow));
}
