#include "flat_button.h"

#include <QPainter>

#include "look.h"

FlatButton::FlatButton(const QString& caption, QWidget* parent, int left, int top, int width, int height)
    : QToolButton(parent)
{
    setText(caption);
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    setGeometry(left, top, width, height);
}

void FlatButton::TakeTabFocus()
{
    setFocusPolicy(Qt::TabFocus);
}

namespace {

// Every other pixel of a 1-pixel rectangle, as the classic focus rectangle
// is drawn; whole pixels, whatever the screen's density.
void DrawFocusMark(QPainter& painter, const QRect& rect, const QColor& color)
{
    for (int x = rect.left(); x <= rect.right(); x += 2) {
        painter.fillRect(x, rect.top(), 1, 1, color);
        painter.fillRect(x, rect.bottom(), 1, 1, color);
    }
    for (int y = rect.top(); y <= rect.bottom(); y += 2) {
        painter.fillRect(rect.left(), y, 1, 1, color);
        painter.fillRect(rect.right(), y, 1, 1, color);
    }
}

} // namespace

void FlatButton::paintEvent(QPaintEvent*)
{
    // Drawn by hand so that every style gives the same flat look: nothing but
    // the caption at rest, a raised frame under the pointer, a sunken one pressed.
    QPainter painter(this);
    const bool pressed = isDown();
    const bool hovered = underMouse() && isEnabled();
    if (pressed || hovered)
        DrawBevel(painter, rect().adjusted(0, 0, -1, -1), pressed ? Bevel::Lowered : Bevel::Raised);
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    painter.setFont(font());
    const QRect textRect = pressed ? rect().translated(1, 1) : rect();
    painter.drawText(textRect, Qt::AlignCenter, text());
    // Only after the keyboard has moved the focus: a player who never uses
    // Tab sees the buttons exactly as they always were.
    if (hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange))
        DrawFocusMark(painter, rect().adjusted(3, 3, -4, -4), painter.pen().color());
}
