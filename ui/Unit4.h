// The about dialog: the game's name and version, four credit lines and a
// picture. Its button, Enter and Esc all end it with 1.
#pragma once

#include <QChar>

#include "gamedialog.h"

class QLabel;
class TFlatButton;

class TForm4 : public TGameDialog {
    Q_OBJECT
public:
    explicit TForm4(QWidget* parent = nullptr);

    void SpeedButton1Click();
    // Enter (13) or Esc (27) clicks SpeedButton1. True when it did.
    bool FormKeyPress(QChar key);

    QLabel* Image1;
    QLabel* StaticText1;
    TFlatButton* SpeedButton1;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

extern TForm4* Form4;
