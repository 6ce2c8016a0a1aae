// picgen: draws the game's pictures into a folder.
//   picgen ASSETS_DIR [--contact-sheet FILE]
// ASSETS_DIR receives every file that ui/assets/assets.qrc lists, the icons
// only installed (128 and 256 px) and the scalable icon; the contact sheet,
// for review only, goes wherever its option says.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>

#include "pictures.h"
#include "splash.h"

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QTextStream err(stderr);
    QString sheet;
    if (const auto i = args.indexOf("--contact-sheet"); i >= 0 && i + 1 < args.size()) {
        sheet = args[i + 1];
        args.remove(i, 2);
    }
    if (args.size() != 1) {
        err << "usage: picgen ASSETS_DIR [--contact-sheet FILE]\n";
        return 2;
    }
    if (!QDir().mkpath(args[0])) {
        err << "picgen: cannot create " << args[0] << "\n";
        return 1;
    }
    const auto all = pictures::Assets();
    const QDir dir(args[0]);
    QFile svg(dir.filePath(pictures::IconSvgName));
    if (!pictures::WriteAssets(all, args[0]) || !svg.open(QIODevice::WriteOnly)
        || svg.write(pictures::IconSvg()) < 0 || !svg.flush()) {
        err << "picgen: cannot write into " << args[0] << "\n";
        return 1;
    }
    if (!sheet.isEmpty() && !pictures::ContactSheet(all, SplashGrid).save(sheet)) {
        err << "picgen: cannot write " << sheet << "\n";
        return 1;
    }
    return 0;
}
