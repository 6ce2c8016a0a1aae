// Залпоград: the application object, the four windows in their order, the event loop.
#include <QApplication>

#include "Unit1.h"
#include "match.h"

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    // One look on every desktop: the flat buttons and bevels are drawn to match it.
    QApplication::setStyle(QStringLiteral("Fusion"));
    ResetGame();
    CreateForms();
    Form1->show();
    const int result = QApplication::exec();
    DestroyForms();
    return result;
}
