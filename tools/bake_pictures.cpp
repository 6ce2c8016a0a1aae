// bake-pictures: turns pictures into a C++ source of ready-to-draw pixels,
// for the pictures the window shows at its first showing (ui/baked_pictures.h).
//   bake-pictures OUTPUT.cpp ASSETS_DIR NAME...
// Run by the build; each NAME is a file of ASSETS_DIR and stands for the
// resource ":/assets/NAME".
#include <QFile>
#include <QImage>
#include <QTextStream>

#include <cstdio>

namespace {

// What QPixmap holds of the decoded file on a 32-bit screen, so that the
// window draws the same pixels. An indexed picture keeps its one byte a
// pixel: drawn or converted, its colour table gives the same colours.
QImage ReadyToDraw(const QImage& picture)
{
    if (picture.format() == QImage::Format_Indexed8)
        return picture;
    return picture.convertToFormat(picture.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                             : QImage::Format_RGB32);
}

const char* FormatName(QImage::Format format)
{
    switch (format) {
    case QImage::Format_Indexed8:
        return "QImage::Format_Indexed8";
    case QImage::Format_RGB32:
        return "QImage::Format_RGB32";
    default:
        return "QImage::Format_ARGB32_Premultiplied";
    }
}

void WriteBytes(QTextStream& out, const uchar* bytes, qsizetype count)
{
    for (qsizetype i = 0; i < count; ++i)
        out << int(bytes[i]) << (i % 32 == 31 ? ",\n" : ",");
}

void WritePicture(QTextStream& out, int index, const QImage& image)
{
    out << "alignas(16) const uchar Pixels" << index << "[] = {\n";
    WriteBytes(out, image.constBits(), image.sizeInBytes());
    out << "};\n";
    out << "const QRgb Colours" << index << "[] = {";
    for (QRgb colour : image.colorTable())
        out << "0x" << Qt::hex << colour << Qt::dec << "u, ";
    out << "0};\n\n";
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: bake-pictures OUTPUT.cpp ASSETS_DIR NAME...\n");
        return 2;
    }
    const QString assets = QString::fromLocal8Bit(argv[2]);
    QList<QImage> images;
    QStringList names;
    for (int i = 3; i < argc; ++i) {
        names.append(QString::fromLocal8Bit(argv[i]));
        const QImage picture(assets + QLatin1Char('/') + names.last());
        if (picture.isNull()) {
            std::fprintf(stderr, "bake-pictures: cannot read %s/%s\n", argv[2], argv[i]);
            return 1;
        }
        images.append(ReadyToDraw(picture));
    }

    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "bake-pictures: cannot write %s\n", argv[1]);
        return 1;
    }
    QTextStream out(&file);
    out << "// Made by bake-pictures from ui/assets when the program is built; not to be edited.\n"
           "#include \"baked_pictures.h\"\n\n"
           "namespace {\n\n";
    for (int i = 0; i < images.size(); ++i)
        WritePicture(out, i, images[i]);
    out << "const BakedPicture Pictures[] = {\n";
    for (int i = 0; i < images.size(); ++i) {
        const QImage& image = images[i];
        out << "    {\":/assets/" << names[i] << "\", " << image.width() << ", " << image.height() << ", "
            << image.bytesPerLine() << ", " << FormatName(image.format()) << ", {Colours" << i << ", "
            << image.colorCount() << "}, Pixels" << i << "},\n";
    }
    out << "};\n\n"
           "} // namespace\n\n"
           "std::span<const BakedPicture> BakedPictures()\n"
           "{\n"
           "    return Pictures;\n"
           "}\n";
    out.flush();
    if (out.status() != QTextStream::Ok || !file.flush()) {
        std::fprintf(stderr, "bake-pictures: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
