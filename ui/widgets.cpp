#include "widgets.h"

#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionToolButton>

QFont AppFont(bool bold)
{
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans"),
                      QStringLiteral("sans-serif")});
    font.setPixelSize(11);
    font.setBold(bold);
    return font;
}

TBevelPanel::TBevelPanel(QWidget* parent, Bevel outer, Bevel inner)
    : QWidget(parent), outer_(outer), inner_(inner)
{
}

void TBevelPanel::setCaption(const QString& caption)
{
    if (caption_ == caption)
        return;
    caption_ = caption;
    update();
}

void TBevelPanel::setColor(const QColor& color)
{
    color_ = color;
    update();
}

namespace {

// One 1-pixel frame: light on top and left for a raised bevel, dark for a lowered one.
void drawBevel(QPainter& painter, QRect rect, TBevelPanel::Bevel bevel)
{
    if (bevel == TBevelPanel::Bevel::None)
        return;
    const QColor light(255, 255, 255);
    const QColor dark(128, 128, 128);
    const bool raised = bevel == TBevelPanel::Bevel::Raised;
    painter.setPen(raised ? light : dark);
    painter.drawLine(rect.topLeft(), rect.topRight());
    painter.drawLine(rect.topLeft(), rect.bottomLeft());
    painter.setPen(raised ? dark : light);
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    painter.drawLine(rect.topRight(), rect.bottomRight());
}

} // namespace

void TBevelPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), color_);
    QRect frame = rect();
    drawBevel(painter, frame, outer_);
    if (outer_ != Bevel::None)
        frame.adjust(1, 1, -1, -1);
    drawBevel(painter, frame, inner_);
    if (!caption_.isEmpty()) {
        painter.setPen(palette().color(QPalette::WindowText));
        painter.setFont(font());
        painter.drawText(rect(), Qt::AlignCenter, caption_);
    }
}

void TBevelPanel::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    emit mousePressed();
}

TFlatButton::TFlatButton(const QString& caption, QWidget* parent, int left, int top, int width, int height)
    : QToolButton(parent)
{
    setText(caption);
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    setToolButtonStyle(Qt::ToolButtonTextOnly);
    setGeometry(left, top, width, height);
}

void TFlatButton::paintEvent(QPaintEvent*)
{
    // Drawn by hand so that every style gives the same flat look: nothing but
    // the caption at rest, a raised frame under the pointer, a sunken one pressed.
    QPainter painter(this);
    const bool pressed = isDown();
    const bool hovered = underMouse() && isEnabled();
    if (pressed || hovered) {
        const QColor light(255, 255, 255);
        const QColor dark(128, 128, 128);
        const QRect r = rect().adjusted(0, 0, -1, -1);
        painter.setPen(pressed ? dark : light);
        painter.drawLine(r.topLeft(), r.topRight());
        painter.drawLine(r.topLeft(), r.bottomLeft());
        painter.setPen(pressed ? light : dark);
        painter.drawLine(r.bottomLeft(), r.bottomRight());
        painter.drawLine(r.topRight(), r.bottomRight());
    }
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    painter.setFont(font());
    const QRect textRect = pressed ? rect().translated(1, 1) : rect();
    painter.drawText(textRect, Qt::AlignCenter, text());
}

bool AskYesNo(QWidget* parent, const QString& question)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("Confirm"), question, QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::Yes);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}
