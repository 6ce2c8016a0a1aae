// A flat button: no frame until hovered (raised) or pressed (sunken), the
// parent showing through, never taking the keyboard. click() runs the same
// slot as a mouse click.
#pragma once

#include <QToolButton>

class QPaintEvent;

class FlatButton : public QToolButton {
    Q_OBJECT
public:
    FlatButton(const QString& caption, QWidget* parent, int left, int top, int width = 80, int height = 25);

protected:
    void paintEvent(QPaintEvent* event) override;
};
