// The about dialog: the game's name and version, four credit lines and a
// picture. Its button, Enter and Esc all end it with 1.
#pragma once

#include <QChar>

#include "game_dialog.h"

class FlatButton;
class QLabel;

class AboutDialog : public GameDialog {
    Q_OBJECT
public:
    explicit AboutDialog(QWidget* parent = nullptr);

    // Enter (13) or Esc (27) clicks the button. True when it did.
    bool AnswerKey(QChar key);


protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLabel* picture_ = nullptr;
    QLabel* credits_ = nullptr;
    FlatButton* okButton_ = nullptr;
};
