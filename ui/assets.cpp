#include "assets.h"

#include <QFile>
#include <QGuiApplication>
#include <QImageReader>
#include <QPixmapCache>

#include "baked_pictures.h"

namespace {

// Decoded by the format's own reader, named by the suffix. A plain
// QPixmap(path) or QIcon::addFile asks every image-format plugin first, and
// loading the four of them (with the SVG and JPEG libraries behind) cost the
// start-up more than decoding the pictures does.
QPixmap Decode(const QString& path)
{
    const QString key = QStringLiteral("zalpograd:") + path;
    QPixmap picture;
    if (QPixmapCache::find(key, &picture))
        return picture;
    QImageReader reader(path, path.section(QLatin1Char('.'), -1).toLatin1());
    reader.setAutoDetectImageFormat(false);
    picture = QPixmap::fromImage(reader.read());
    if (!picture.isNull())
        QPixmapCache::insert(key, picture);
    return picture;
}

// The picture's pixels where the build baked them: the pixmap draws them
// straight from the program file, with no copy made.
QPixmap Baked(const QString& path)
{
    for (const BakedPicture& baked : BakedPictures()) {
        if (path != QLatin1String(baked.path))
            continue;
        QImage image(baked.pixels, baked.width, baked.height, baked.bytesPerLine, baked.format);
        if (!baked.colours.empty())
            image.setColorTable(QList<QRgb>(baked.colours.begin(), baked.colours.end()));
        return QPixmap::fromImage(image, Qt::NoFormatConversion);
    }
    return {};
}

// Baked where the build did so, else decoded.
QPixmap Picture(const QString& path)
{
    const QPixmap baked = Baked(path);
    return baked.isNull() ? Decode(path) : baked;
}

} // namespace

QPixmap LoadPicture(const QString& path)
{
    if (qApp && qApp->devicePixelRatio() > 1.0) {
        QString dense = path;
        dense.insert(dense.lastIndexOf(QLatin1Char('.')), QLatin1String("@2x"));
        if (QFile::exists(dense)) {
            QPixmap picture = Decode(dense);
            picture.setDevicePixelRatio(2.0);
            return picture;
        }
    }
    return Picture(path);
}

QIcon WindowIcon()
{
    QIcon icon;
    // The sizes a window's own icon is drawn at, in title bars, taskbars and
    // window switchers. Every size goes to the X server as plain pixels before
    // the window can map; 128 and 256 were nine tenths of those 360 KB, and a
    // desktop draws that large from the icon theme the desktop entry names.
    for (int size : {16, 32, 48, 64}) {
        const QString path = QStringLiteral(":/assets/icon-%1.png").arg(size);
        if (QFile::exists(path))
            icon.addPixmap(Picture(path));
    }
    return icon;
}
