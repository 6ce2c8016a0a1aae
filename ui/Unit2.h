// The rules dialog: a fixed text and one button. It changes nothing and
// reacts to no key: it ends only by its "ОК" button, with result 1.
#pragma once

#include "gamedialog.h"

class QTextEdit;
class TFlatButton;

class TForm2 : public TGameDialog {
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr);

    QTextEdit* Memo1;
    TFlatButton* RxSpeedButton1;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

extern TForm2* Form2;
