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
}
