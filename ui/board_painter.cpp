#include "board_painter.h"

#include <QPainter>

#include <utility>

namespace {

const QColor GridLineColor{192, 192, 192}; // silver

} // namespace

QPoint CellAt(QPoint pixel)
{
    if (pixel.x() < 0 || pixel.y() < 0)
        return {-1, -1};
    const int x = pixel.x() / CellPitch;
    const int y = pixel.y() / CellPitch;
    if (x >= BoardCells || y >= BoardCells)
        return {-1, -1};
    return {x, y};
}

QRect CellRect(int x, int y)
{
    return {x * CellPitch, y * CellPitch, CellSize, CellSize};
}

BoardPainter::BoardPainter(QImage sea, std::array<QImage, 4> cells)
    : sea_(std::move(sea))
    , cells_(std::move(cells))
{
}

void BoardPainter::Paint(QPainter& painter, const CellGrid& view, const QRect& dirty) const
{
    for (int x = 0; x < BoardCells; ++x)
        for (int y = 0; y < BoardCells; ++y)
            if (CellRect(x, y).intersects(dirty))
                PaintCell(painter, view, x, y);
    for (int i = 0; i < BoardCells; ++i) {
        const int line = i * CellPitch + CellSize;
        painter.fillRect(line, 0, 1, BoardSide, GridLineColor);
        painter.fillRect(0, line, BoardSide, 1, GridLineColor);
    }
}

void BoardPainter::PaintCell(QPainter& painter, const CellGrid& view, int x, int y) const
{
    const QPoint at = CellRect(x, y).topLeft();
    const std::uint8_t code = view[x][y];
    if (code == CellWater) {
        // Each water cell shows its own piece of the sea, so all water shows the whole picture.
        const qreal ratio = sea_.devicePixelRatio();
        const QRectF source(x * CellSize * ratio, y * CellSize * ratio, CellSize * ratio, CellSize * ratio);
        painter.drawImage(QRectF(at, QSizeF(CellSize, CellSize)), sea_, source);
    } else if (code >= CellDeck && code <= CellMiss) {
        painter.drawImage(at, cells_[code - 1]);
    }
    // Any other code paints nothing at all.
}
