#include "bevel_panel.h"

#include <QMouseEvent>
#include <QPainter>

BevelPanel::BevelPanel(QWidget* parent, Bevel outer, Bevel inner)
    : QWidget(parent), outer_(outer), inner_(inner)
{
}

void BevelPanel::SetCaption(const QString& caption)
{
    if (caption_ == caption)
        return;
    caption_ = caption;
    // Painted, not a label's text: screen readers get it as the panel's name.
    setAccessibleName(caption);
    update();
}

void BevelPanel::SetColor(const QColor& color)
{
    color_ = color;
    update();
}

void BevelPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), color_);
    QRect frame = rect();
    DrawBevel(painter, frame, outer_);
    if (outer_ != Bevel::None)
        frame.adjust(1, 1, -1, -1);
    DrawBevel(painter, frame, inner_);
    if (!caption_.isEmpty()) {
        painter.setPen(palette().color(QPalette::WindowText));
        painter.setFont(font());
        painter.drawText(rect(), Qt::AlignCenter, caption_);
    }
}

void BevelPanel::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    emit Pressed();
}
