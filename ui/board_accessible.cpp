#include "board_accessible.h"

#include <QPointer>
#include <QWindow>

#include "board_view.h"
#include "spoken.h"
#include "to_qstring.h"

namespace {

class CellAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    CellAccessible(BoardView* board, Cell cell)
        : board_(board), cell_(cell)
    {
    }

    bool isValid() const override { return !board_.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return board_ ? board_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(board_.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::Cell; }
    void setText(QAccessible::Text, const QString&) override {}

    QString text(QAccessible::Text type) const override
    {
        if (type != QAccessible::Name || !board_ || !board_->ShownGame())
            return {};
        const Game& game = *board_->ShownGame();
        return ToQString(CellInWords(game.State(), game.Input(), cell_));
    }

    QRect rect() const override
    {
        if (!board_)
            return {};
        const QRect cell = CellRect(cell_.x, cell_.y);
        return {board_->mapToGlobal(cell.topLeft()), cell.size()};
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!board_ || !board_->isVisible()) {
            state.invisible = true;
            return state;
        }
        state.focusable = true;
        const Game* game = board_->ShownGame();
        state.focused = board_->hasFocus() && game && game->CursorInView() && game->Input().cursor.at == cell_;
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::TableCellInterface ? static_cast<QAccessibleTableCellInterface*>(this) : nullptr;
    }

    bool isSelected() const override { return false; }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return cell_.x; }
    int rowIndex() const override { return cell_.y; }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

private:
    QPointer<BoardView> board_;
    Cell cell_;
};

Cell CellOfRowMajorTableIndex(int index)
{
    return {index % GridSize, index / GridSize};
}

} // namespace

int RowMajorTableIndex(Cell cell)
{
    return cell.y * GridSize + cell.x;
}

BoardAccessible::BoardAccessible(BoardView* board)
    : QAccessibleWidget(board, QAccessible::Table)
{
}

BoardAccessible::~BoardAccessible()
{
    for (QAccessible::Id id : cellIds_)
        if (id != 0)
            QAccessible::deleteAccessibleInterface(id);
}

BoardView* BoardAccessible::Board() const
{
    return static_cast<BoardView*>(widget());
}

QString BoardAccessible::text(QAccessible::Text type) const
{
    if (type == QAccessible::Description)
        return Board()->Description();
    return QAccessibleWidget::text(type);
}

int BoardAccessible::childCount() const
{
    return CellCount;
}

QAccessibleInterface* BoardAccessible::child(int index) const
{
    if (index < 0 || index >= CellCount)
        return nullptr;
    QAccessible::Id& id = cellIds_[static_cast<std::size_t>(index)];
    if (id == 0)
        id = QAccessible::registerAccessibleInterface(new CellAccessible(Board(), CellOfRowMajorTableIndex(index)));
    return QAccessible::accessibleInterface(id);
}

int BoardAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    const auto* cell = child ? const_cast<QAccessibleInterface*>(child)->tableCellInterface() : nullptr;
    if (!cell || child->parent() != this)
        return -1;
    return RowMajorTableIndex({cell->columnIndex(), cell->rowIndex()});
}

QAccessibleInterface* BoardAccessible::childAt(int x, int y) const
{
    const QPoint cell = CellAt(Board()->mapFromGlobal(QPoint(x, y)));
    if (cell.x() < 0)
        return nullptr;
    return child(RowMajorTableIndex({cell.x(), cell.y()}));
}

void FocusCellForScreenReader(BoardView* board, Cell cell)
{
    if (!InsideGrid(cell.x, cell.y))
        return;
    QAccessibleEvent event(board, QAccessible::Focus);
    event.setChild(RowMajorTableIndex(cell));
    QAccessible::updateAccessibility(&event);
}
