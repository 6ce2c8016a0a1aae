// The rules dialog: a fixed text and one button. It changes nothing and
// ends with result 1, by its "ОК" button (which Tab reaches and Space
// presses), by Enter or by Esc, as the about dialog does. The keyboard
// starts in the text, which the arrows read line by line.
#pragma once

#include "game_dialog.h"

class FlatButton;
class QTextEdit;

class RulesDialog : public GameDialog {
    Q_OBJECT
public:
    explicit RulesDialog(QWidget* parent = nullptr);


protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QTextEdit* text_ = nullptr;
    FlatButton* okButton_ = nullptr;
};
