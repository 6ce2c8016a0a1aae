#include "board_view.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <cmath>
#include <optional>

#include "assets.h"

namespace {

// The board's pictures from the compiled-in assets, dense on a dense screen.
BoardPainter AssetPainter()
{
    const auto load = [](const QString& path) { return LoadPicture(path).toImage(); };
    return BoardPainter(load(QStringLiteral(":/assets/sea.png")),
                        {load(QStringLiteral(":/assets/deck.png")), load(QStringLiteral(":/assets/hit.png")),
                         load(QStringLiteral(":/assets/mark.png")), load(QStringLiteral(":/assets/miss.png"))});
}

// The mouse position as the pixel it lies in; rounding would put -0.4 on pixel 0.
QPoint PixelOf(const QMouseEvent* event)
{
    const QPointF p = event->position();
    return {static_cast<int>(std::floor(p.x())), static_cast<int>(std::floor(p.y()))};
}

std::optional<MouseButton> GameButton(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return MouseButton::Left;
    case Qt::RightButton:
        return MouseButton::Right;
    case Qt::MiddleButton:
        return MouseButton::Middle;
    default:
        return std::nullopt;
    }
}

} // namespace

BoardView::BoardView(const CellGrid& view, QWidget* parent)
    : QWidget(parent)
    , view_(view)
    , painter_(AssetPainter())
{
    // The system "window" colour of a grid is the background of content, which Qt calls Base.
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    // Moves with no button held still reach the game: it decides whether a drag is on.
    setMouseTracking(true);
    // Only a press gives the view the keyboard; Tab finds nothing else to go to.
    setFocusPolicy(Qt::ClickFocus);
}

void BoardView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter_.Paint(painter, view_, event->rect());
}

void BoardView::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    setFocus(Qt::MouseFocusReason);
    const std::optional<MouseButton> button = GameButton(event->button());
    if (!button)
        return;
    const QPoint cell = CellAt(PixelOf(event));
    emit Pressed(*button, cell.x(), cell.y());
}

void BoardView::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    // A move with no button held means a release went somewhere we never saw
    // it (another program's grab, say): the drag is over all the same.
    if (event->buttons() == Qt::NoButton)
        emit Released();
    const QPoint cell = CellAt(PixelOf(event));
    emit Moved(cell.x(), cell.y());
}

void BoardView::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    emit Released();
}

void BoardView::keyPressEvent(QKeyEvent* event)
{
    event->accept();
    emit KeyPressed(event);
}

void BoardView::keyReleaseEvent(QKeyEvent* event)
{
    event->accept();
    emit KeyReleased(event);
}
