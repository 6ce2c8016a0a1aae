// A flat button: no frame until hovered (raised) or pressed (sunken), the
// parent showing through. It never takes the keyboard by a click; where Tab
// may reach it, a dotted focus mark shows once the keyboard has moved the
// focus in its window. click() runs the same slot as a mouse click.
#pragma once

#include <QToolButton>

class QPaintEvent;

class FlatButton : public QToolButton {
    Q_OBJECT
public:
    FlatButton(const QString& caption, QWidget* parent, int left, int top, int width = 80, int height = 25);

    // Tab stops here, and Space presses the button; a click still leaves the
    // keyboard where it was.
    void TakeTabFocus();

protected:
    void paintEvent(QPaintEvent* event) override;
};
