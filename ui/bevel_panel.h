// A panel with a 1-pixel outer and inner bevel and an optional centred caption.
#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include "look.h"

class QMouseEvent;
class QPaintEvent;

class BevelPanel : public QWidget {
    Q_OBJECT
public:
    explicit BevelPanel(QWidget* parent = nullptr, Bevel outer = Bevel::Lowered, Bevel inner = Bevel::Raised);

    void SetCaption(const QString& caption);
    QString Caption() const { return caption_; }
    void SetColor(const QColor& color);

signals:
    void Pressed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    Bevel outer_;
    Bevel inner_;
    QColor color_ = FormColor;
    QString caption_;
};
