// What the game's three dialogs share: a fixed size, the window colour and
// font, a title bar with no buttons, a first showing centred over the main
// window and later ones where the player left it, and no way to end one but
// its own buttons and keys.
#pragma once

#include <QChar>
#include <QDialog>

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

class QAbstractButton;

// Enter (13) clicks `ok`, Esc (27) clicks `cancel`; true when it clicked one.
bool ClickForKey(QChar key, QAbstractButton* ok, QAbstractButton* cancel);
