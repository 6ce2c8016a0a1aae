// bake-pictures: turns pictures into a C++ source of ready-to-draw pixels,
// for the pictures the window shows at its first drawing (ui/baked_pictures.h).
//   bake-pictures OUTPUT.cpp ASSETS_DIR NAME...
// Run by the build; each NAME is a file of ASSETS_DIR and stands for the
// resource ":/assets/NAME".
#include <QFile>
#include <QImage>
#include <QTextStream>

#include <cstdio>

namespace {

// The format QPixmap gives a picture on a 32-bit screen, so that the window
// draws the same pixels it drew from the decoded file.
QImage ReadyToDraw(const QImage& picture)
{
    return picture.convertToFormat(picture.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                             : QImage::Format_RGB32);
}

void WritePixels(QTextStream& out, int index, const QImage& image)
{
    out << "alignas(16) const unsigned char Pixels" << index << "[] = {\n";
    int column = 0;
    for (int y = 0; y < image.height(); ++y) {
        const uchar* line = image.constScanLine(y);
        for (qsizetype i = 0; i < qsizetype(image.width()) * 4; ++i) {
            out << int(line[i]) << ',';
            if (++column == 32) {
                out << '\n';
                column = 0;
            }
        }
    }
    out << "};\n\n";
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
        WritePixels(out, i, images[i]);
    out << "const BakedPicture Pictures[] = {\n";
    for (int i = 0; i < images.size(); ++i)
        out << "    {\":/assets/" << names[i] << "\", " << images[i].width() << ", " << images[i].height() << ", "
            << (images[i].hasAlphaChannel() ? "false" : "true") << ", Pixels" << i << "},\n";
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
