// The main window: the board view, the side panel with its buttons, picture
// and shot counter, the message panel over the board, and the wiring of their
// events (and of Esc and F1) to the game's handlers.
#pragma once

#include <QSet>
#include <QWidget>

#include <memory>

class QDialog;
class QKeyEvent;
class QLabel;
class TBevelPanel;
class TBoardView;
class TFlatButton;
class TQtPort;

class TForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    TBevelPanel* Panel1;
    TBoardView* DrawGrid1;
    TBevelPanel* Panel3;
    TBevelPanel* Panel2;
    QWidget* Image1;
    QLabel* Label1;
    TFlatButton* SpeedButton1;
    TFlatButton* SpeedButton2;
    TFlatButton* SpeedButton3;
    TFlatButton* SpeedButton4;
    TFlatButton* SpeedButton5;
    TFlatButton* SpeedButton6;
    TFlatButton* SpeedButton7;

    TQtPort& Port() { return *port_; }

    void RxSpeedButton3Click(); // "Опции"
    void RxSpeedButton5Click(); // "Правила"
    void SpeedButton6Click(); // "О программе"
    void FormKeyUp(int key);

    // A box or dialog is about to take the input: a drag ends as if released,
    // and keys pressed so far are not ours to act on when they come up.
    void BeforeModal();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void CreateComponents();
    void FormCreate();
    void FormActivate();
    void KeyPressed(QKeyEvent* event);
    void KeyReleased(QKeyEvent* event);
    int ShowModal(QDialog* dialog);

    std::unique_ptr<TQtPort> port_;
    bool activated_ = false;
    // Esc and F1 act on a release only when this window saw the press: the
    // release of an Esc that closed a box lands here and must be ignored.
    QSet<int> pressedKeys_;
};

extern TForm1* Form1;

// The four windows in their order: main window, rules, options, about.
void CreateForms();
void DestroyForms();
