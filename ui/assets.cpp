#include "assets.h"

#include <QFile>
#include <QGuiApplication>

QPixmap LoadPicture(const QString& path)
{
    if (qApp && qApp->devicePixelRatio() > 1.0) {
        QString dense = path;
        dense.insert(dense.lastIndexOf(QLatin1Char('.')), QLatin1String("@2x"));
        if (QFile::exists(dense)) {
            QPixmap picture(dense);
            picture.setDevicePixelRatio(2.0);
            return picture;
        }
    }
    return QPixmap(path);
}

QIcon WindowIcon()
{
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128, 256}) {
        const QString path = QStringLiteral(":/assets/icon-%1.png").arg(size);
        if (QFile::exists(path))
            icon.addFile(path, QSize(size, size));
    }
    return icon;
}
