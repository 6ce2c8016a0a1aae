// Small widgets that give Qt the look and manners the game's windows expect:
// the window font, bevelled panels, flat buttons and the Yes/No box.
#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QToolButton>
#include <QWidget>

class QMouseEvent;
class QPaintEvent;

inline const QColor FormColor{126, 170, 250}; // #7EAAFA, the windows' background
inline const QColor FieldColor{136, 186, 247}; // text fields of the dialogs

// The window font: "MS Sans Serif" where it exists, else a sans face with
// Cyrillic letters, characters 11 pixels high.
QFont AppFont(bool bold = false);

// A panel with a 1-pixel outer and inner bevel and an optional centred caption.
class TBevelPanel : public QWidget {
    Q_OBJECT
public:
    enum class Bevel { None, Raised, Lowered };

    explicit TBevelPanel(QWidget* parent = nullptr, Bevel outer = Bevel::Lowered, Bevel inner = Bevel::Raised);

    void setCaption(const QString& caption);
    QString caption() const { return caption_; }
    void setColor(const QColor& color);

signals:
    void mousePressed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    Bevel outer_;
    Bevel inner_;
    QColor color_ = FormColor;
    QString caption_;
};

// A flat button: no frame until hovered (raised) or pressed (sunken), the
// parent showing through, never taking the keyboard. click() runs the same
// slot as a mouse click.
class TFlatButton : public QToolButton {
    Q_OBJECT
public:
    TFlatButton(const QString& caption, QWidget* parent, int left, int top, int width = 80, int height = 25);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The confirmation box: question icon, title "Confirm", Yes and No, Yes the
// default, Esc answers No. True only for Yes.
bool AskYesNo(QWidget* parent, const QString& question);
