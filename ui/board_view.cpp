#include "board_view.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <cmath>
#include <optional>

#include "assets.h"

namespace {

const QColor GridLineColor{192, 192, 192}; // silver

// The mouse position as the pixel it lies in; rounding would put -0.4 on pixel 0.
QPoint PixelOf(const QMouseEvent* event)
{
    const QPointF p = event->position();
    return {static_cast<int>(std::floor(p.x())), static_cast<int>(std::floor(p.y()))};
}

Cell ToCell(QPoint cell)
{
    return {cell.x(), cell.y()};
}

// What a press means: a fleet is placed by taking hold of ships and turning
// them; a salvo is marked by any of the three buttons alike.
std::optional<Action> PressAction(Qt::MouseButton button, MatchPhase phase, Cell cell)
{
    if (button != Qt::LeftButton && button != Qt::RightButton && button != Qt::MiddleButton)
        return std::nullopt;
    if (phase != MatchPhase::Placing)
        return Action{ActionKind::Mark, cell};
    return Action{button == Qt::RightButton ? ActionKind::Turn : ActionKind::PickUp, cell};
}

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

BoardView::BoardView(QWidget* parent)
    : QWidget(parent)
    , sea_(LoadPicture(QStringLiteral(":/assets/sea.png")))
    , images_{LoadPicture(QStringLiteral(":/assets/deck.png")), LoadPicture(QStringLiteral(":/assets/hit.png")),
              LoadPicture(QStringLiteral(":/assets/mark.png")), LoadPicture(QStringLiteral(":/assets/miss.png"))}
{
    // The system "window" colour of a grid is the background of content, which Qt calls Base.
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    // Moves with no button held still reach the game: it decides whether a drag is on.
    setMouseTracking(true);
    // Only a press gives the view the keyboard; Tab finds nothing else to go to.
    setFocusPolicy(Qt::ClickFocus);
    // The view sees no release outside it of a button that does not hold the
    // mouse (the middle one): the application's every release is watched.
    qApp->installEventFilter(this);
}

BoardView::~BoardView()
{
    qApp->removeEventFilter(this);
}

void BoardView::Show(const Game& game)
{
    game_ = &game;
    update();
}

void BoardView::DrawCell(QPainter& painter, int x, int y, const QRect& rect) const
{
    const std::uint8_t code = game_->View()[x][y];
    if (code == CellWater) {
        // Each water cell shows its own piece of the sea, so all water shows the whole picture.
        const qreal ratio = sea_.devicePixelRatio();
        const int tile = x + BoardCells * y;
        const QRectF source((tile % 20) * CellSize * ratio, (tile / 20) * CellSize * ratio, CellSize * ratio,
                            CellSize * ratio);
        painter.drawPixmap(QRectF(rect.topLeft(), QSizeF(CellSize, CellSize)), sea_, source);
    } else if (code >= CellDeck && code <= CellMiss) {
        painter.drawPixmap(rect.topLeft(), images_[code - 1]);
    }
    // Any other code paints nothing at all.
}

void BoardView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRect dirty = event->rect();
    for (int x = 0; game_ && x < BoardCells; ++x)
        for (int y = 0; y < BoardCells; ++y) {
            const QRect cell = CellRect(x, y);
            if (cell.intersects(dirty))
                DrawCell(painter, x, y, cell);
        }
    for (int i = 0; i < BoardCells; ++i) {
        const int line = i * CellPitch + CellSize;
        painter.fillRect(line, 0, 1, BoardCells * CellPitch, GridLineColor);
        painter.fillRect(0, line, BoardCells * CellPitch, 1, GridLineColor);
    }
}

bool BoardView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease && game_)
        emit Acted({ActionKind::PutDown});
    return QWidget::eventFilter(watched, event);
}

void BoardView::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    setFocus(Qt::MouseFocusReason);
    if (!game_)
        return;
    if (const std::optional<Action> action =
            PressAction(event->button(), game_->State().phase, ToCell(CellAt(PixelOf(event)))))
        emit Acted(*action);
}

void BoardView::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    if (!game_)
        return;
    // A move with no button held means a release went somewhere we never saw
    // it (another program's grab, say): what was held is let go all the same.
    if (event->buttons() == Qt::NoButton)
        emit Acted({ActionKind::PutDown});
    emit Acted({ActionKind::MoveHeld, ToCell(CellAt(PixelOf(event)))});
}

void BoardView::mouseReleaseEvent(QMouseEvent* event)
{
    // The application-wide watch has let go already.
    event->accept();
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
