#include "look.h"

#include <QPainter>

QFont AppFont(bool bold)
{
    QFont font;
    // Liberation Sans comes within two pixels of MS Sans Serif's widths on the
    // captions the windows were laid out for; DejaVu Sans is much wider. The
    // list is not narrowed to the installed families: asking which are
    // installed fills Qt's font database, and the window then waited for it
    // to show. Filled at the first drawing instead, it costs a fontconfig
    // fallback search for a missing first family, a seventh of the filling.
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans"),
                      QStringLiteral("sans-serif")});
    font.setPixelSize(11);
    font.setBold(bold);
    return font;
}

namespace {

const QColor BevelLight(255, 255, 255);
const QColor BevelDark(128, 128, 128);

// 1-pixel lines as filled rectangles of whole pixels: at any whole device
// pixel ratio each covers whole device pixels, where a pen's line would be
// centred between them and split into a dark and a light half.
void FillTopLeft(QPainter& painter, QRect rect, const QColor& color)
{
    painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), 1), color);
    painter.fillRect(QRect(rect.left(), rect.top(), 1, rect.height()), color);
}

void FillBottomRight(QPainter& painter, QRect rect, const QColor& color)
{
    painter.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), color);
    painter.fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), color);
}

} // namespace

void DrawBevel(QPainter& painter, QRect rect, Bevel bevel)
{
    if (bevel == Bevel::None)
        return;
    const bool raised = bevel == Bevel::Raised;
    FillTopLeft(painter, rect, raised ? BevelLight : BevelDark);
    FillBottomRight(painter, rect, raised ? BevelDark : BevelLight);
}

void DrawEtchedFrame(QPainter& painter, QRect rect)
{
    // A dark line with a white one a pixel below and right of it, as the
    // classic group box draws its frame.
    const QRect dark = rect.adjusted(0, 0, -1, -1);
    const QRect light = rect.adjusted(1, 1, 0, 0);
    FillTopLeft(painter, light, BevelLight);
    FillBottomRight(painter, light, BevelLight);
    FillTopLeft(painter, dark, BevelDark);
    FillBottomRight(painter, dark, BevelDark);
}
