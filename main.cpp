// Залпоград: the application object, the main window with its dialogs and
// its game, the event loop.
#include <QApplication>

#include "main_window.h"

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    // One look on every desktop: the flat buttons and bevels are drawn to match it.
    QApplication::setStyle(QStringLiteral("Fusion"));
    MainWindow window;
    window.show();
    return QApplication::exec();
}
