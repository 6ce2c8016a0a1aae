// The rules dialog: a fixed text and one button. It changes nothing and
// reacts to no key: it ends only by its "ОК" button, with result 1.
#pragma once

#include "game_dialog.h"

class FlatButton;
class QTextEdit;

class RulesDialog : public GameDialog {
    Q_OBJECT
public:
    explicit RulesDialog(QWidget* parent = nullptr);

    QTextEdit* Text() const { return text_; }
    FlatButton* OkButton() const { return okButton_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QTextEdit* text_ = nullptr;
    FlatButton* okButton_ = nullptr;
};
