// What the game's three dialogs share: a fixed size, the window colour and
// font, a title bar with no buttons, a first showing centred over the main
// window and later ones where the player left it, and no way to end one but
// its own buttons and keys.
#pragma once

#include <QChar>
#include <QDialog>
#include <QFont>

#include <functional>

class QFontMetrics;
class QKeyEvent;

class GameDialog : public QDialog {
    Q_OBJECT
public:
    GameDialog(QWidget* parent, const QString& caption, int width, int height);

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void PlaceOverOwner();

    bool placed_ = false;
};

// The character a key press types, as the dialogs' key handlers want it:
// Enter is 13 and Esc 27 whether or not the platform attaches a text.
QChar TypedChar(const QKeyEvent* event);

// The dialogs were laid out for a narrow bitmap face; the sans faces found on
// Linux are wider at the same height, and a text would be cut off. Such a text
// gets the same face narrowed just enough for fits() to hold; its characters
// keep their height.
QFont NarrowedToFit(const QFont& font, const std::function<bool(const QFontMetrics&)>& fits);
