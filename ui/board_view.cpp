#include "board_view.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>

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

Cell ToCell(QPoint cell)
{
    return {cell.x(), cell.y()};
}

// The right button turns; the left and the middle take hold. What either
// means in each phase is the game's to say.
std::optional<Action> PressAction(Qt::MouseButton button, Cell cell)
{
    if (button != Qt::LeftButton && button != Qt::RightButton && button != Qt::MiddleButton)
        return std::nullopt;
    return Action{button == Qt::RightButton ? ActionKind::PointerTurn : ActionKind::PointerPress, cell};
}

} // namespace

BoardView::BoardView(QWidget* parent)
    : QWidget(parent)
    , painter_(AssetPainter())
{
    // The system "window" colour of a grid is the background of content, which Qt calls Base.
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    // Moves with no button held still reach the game: it decides whether a drag is on.
    setMouseTracking(true);
    // A press gives the view the keyboard, and Tab brings it back from the side buttons.
    setFocusPolicy(Qt::StrongFocus);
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
    drawn_.reset();
    Refresh();
}

void BoardView::Refresh()
{
    if (!game_)
        return;
    const Drawn now{game_->View(), game_->CursorInView(), game_->Input().cursor.at};
    if (drawn_ == now)
        return;
    drawn_ = now;
    update();
}

void BoardView::paintEvent(QPaintEvent* event)
{
    // Before it is given a game the board shows nothing: the window is not shown yet.
    if (!game_)
        return;
    QPainter painter(this);
    painter_.Paint(painter, game_->View(), event->rect());
    if (game_->CursorInView())
        BoardPainter::PaintCursor(painter, game_->Input().cursor.at.x, game_->Input().cursor.at.y);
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
    if (const std::optional<Action> action = PressAction(event->button(), ToCell(CellAt(PixelOf(event)))))
        emit Acted(*action);
}

void BoardView::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    if (!game_)
        return;
    // A move with no button held means a release went somewhere we never saw
    // it (another program's grab, say): what was held is let go all the same,
    // and nothing is left for the pointer to carry.
    if (event->buttons() == Qt::NoButton) {
        emit Acted({ActionKind::PutDown});
        return;
    }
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

void BoardView::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // Qt tells screen readers of the new focus only once this handler has
    // returned: whatever the window says on top of that must come after it.
    QTimer::singleShot(0, this, [this] {
        if (hasFocus())
            emit KeyboardArrived();
    });
}
