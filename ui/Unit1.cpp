#include "Unit1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QFile>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScreen>

#include "Unit2.h"
#include "Unit3.h"
#include "Unit4.h"
#include "board_input.h"
#include "boardview.h"
#include "computer.h"
#include "match.h"
#include "qtport.h"
#include "splash.h"
#include "widgets.h"

TForm1* Form1 = nullptr;

namespace {

const QString Caption = QStringLiteral("Залпоград");
constexpr int TopMargin = 30; // the window's top edge below the top of the screen

// A picture stretched over the whole widget, as a stretching image control
// draws it: pixel for pixel, no smoothing.
class TStretchImage : public QWidget {
public:
    TStretchImage(QPixmap picture, QWidget* parent)
        : QWidget(parent), picture_(std::move(picture))
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.drawPixmap(rect(), picture_);
    }

private:
    QPixmap picture_;
};

// Tile 1 of the sea picture. Cut once: every paint shows the same picture.
QPixmap SideTile()
{
    const QPixmap sea = LoadPicture(QStringLiteral(":/assets/sea.png"));
    const qreal ratio = sea.devicePixelRatio();
    const int side = qRound(20 * ratio);
    QPixmap tile = sea.copy(side, 0, side, side);
    tile.setDevicePixelRatio(ratio);
    return tile;
}

QIcon WindowIcon()
{
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128, 256}) {
        const QString path = QStringLiteral(":/assets/icon-%1.png").arg(size);
        if (QFile::exists(path))
            icon.addFile(path, QSize(size, size));
    }
    return icon;
}

bool IsActionKey(int key)
{
    return key == Qt::Key_Escape || key == Qt::Key_F1;
}

} // namespace

TForm1::TForm1(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
{
    setFixedSize(525, 424);
    QPalette colors = palette();
    colors.setColor(QPalette::Window, FormColor);
    setPalette(colors);
    setAutoFillBackground(true);
    setFont(AppFont());

    CreateComponents();
    port_ = std::make_unique<TQtPort>(*this);
    SetGamePort(port_.get());
    // Every release, wherever it lands, ends a drag: the board does not see a
    // release outside it for a button that does not hold the mouse.
    qApp->installEventFilter(this);
    FormCreate();
}

TForm1::~TForm1()
{
    qApp->removeEventFilter(this);
    SetGamePort(nullptr);
}

void TForm1::CreateComponents()
{
    // Creation order is stacking order: a later sibling lies above an earlier one.
    Panel1 = new TBevelPanel(this, TBevelPanel::Bevel::Lowered, TBevelPanel::Bevel::Raised);
    Panel1->setGeometry(0, 0, 425, 424);
    Panel1->setColor(FormColor);

    DrawGrid1 = new TBoardView(Panel1);
    DrawGrid1->setGeometry(2, 2, 421, 420);
    connect(DrawGrid1, &TBoardView::keyPressed, this, &TForm1::KeyPressed);
    connect(DrawGrid1, &TBoardView::keyReleased, this, &TForm1::KeyReleased);

    Panel3 = new TBevelPanel(Panel1, TBevelPanel::Bevel::Raised, TBevelPanel::Bevel::None);
    Panel3->setGeometry(119, 180, 185, 41);
    Panel3->setColor(FormColor);
    Panel3->setFont(AppFont(true));
    Panel3->setCaption(QStringLiteral("Игрок 1 расставьте корабли"));
    Panel3->hide();
    connect(Panel3, &TBevelPanel::mousePressed, this, [] { Panel3MouseDown(); });

    Panel2 = new TBevelPanel(this, TBevelPanel::Bevel::Lowered, TBevelPanel::Bevel::Raised);
    Panel2->setGeometry(425, 0, 100, 424);
    Panel2->setColor(FormColor);

    Image1 = new TStretchImage(SideTile(), Panel2);
    Image1->setGeometry(2, 2, 96, 420);

    Label1 = new QLabel(QStringLiteral("Осталось: "), Panel2);
    Label1->move(12, 200);
    Label1->adjustSize();
    Label1->hide();

    SpeedButton1 = new TFlatButton(QStringLiteral("Один игрок"), Panel2, 11, 8);
    SpeedButton2 = new TFlatButton(QStringLiteral("Два игрока"), Panel2, 11, 40);
    SpeedButton3 = new TFlatButton(QStringLiteral("Опции"), Panel2, 11, 72);
    SpeedButton4 = new TFlatButton(QStringLiteral("Правила"), Panel2, 11, 104);
    SpeedButton5 = new TFlatButton(QStringLiteral("Закончить"), Panel2, 11, 216);
    SpeedButton6 = new TFlatButton(QStringLiteral("О программе"), Panel2, 11, 360);
    SpeedButton7 = new TFlatButton(QStringLiteral("Выход"), Panel2, 11, 392);
    SpeedButton5->hide();

    // The handlers' numbers are not the buttons' numbers.
    connect(SpeedButton1, &TFlatButton::clicked, this, [] { RxSpeedButton1Click(); });
    connect(SpeedButton2, &TFlatButton::clicked, this, [] { RxSpeedButton2Click(); });
    connect(SpeedButton3, &TFlatButton::clicked, this, &TForm1::RxSpeedButton3Click);
    connect(SpeedButton4, &TFlatButton::clicked, this, &TForm1::RxSpeedButton5Click);
    connect(SpeedButton5, &TFlatButton::clicked, this, [] { RxSpeedButton6Click(); });
    connect(SpeedButton6, &TFlatButton::clicked, this, &TForm1::SpeedButton6Click);
    connect(SpeedButton7, &TFlatButton::clicked, this, [] { RxSpeedButton4Click(); });
}

void TForm1::FormCreate()
{
    Difficulty = 2;
    setWindowTitle(Caption);
    // The name, not the display name: Qt appends a set display name to every
    // other window's title, the dialogs' and the confirmation's included.
    QApplication::setApplicationName(Caption);
    const QIcon icon = WindowIcon();
    setWindowIcon(icon);
    QApplication::setWindowIcon(icon);
}

void TForm1::FormActivate()
{
    ViewGrid = SplashGrid;
    DrawGrid1->update();
    // Qt leaves placing to the window manager, so the centring is done here too.
    if (const QScreen* screen = this->screen()) {
        const QRect available = screen->availableGeometry();
        const int left = available.x() + (available.width() - frameGeometry().width()) / 2;
        move(left, available.y() + TopMargin);
    }
    DrawGrid1->setFocus(Qt::ActiveWindowFocusReason);
    activateWindow();
}

void TForm1::showEvent(QShowEvent* event)
{
    // The first showing comes before the first paint; activation may come
    // after it, and the start picture must already be in the view then.
    if (!activated_) {
        activated_ = true;
        FormActivate();
    }
    QWidget::showEvent(event);
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // The title bar's close box ends the program at once, match or not;
    // nothing of the game may tick after the window has gone.
    port_->StopAllTimers();
    DrawGrid1MouseUp();
    event->accept();
}

void TForm1::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        pressedKeys_.clear();
    QWidget::changeEvent(event);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease)
        DrawGrid1MouseUp();
    return QWidget::eventFilter(watched, event);
}

void TForm1::keyPressEvent(QKeyEvent* event)
{
    KeyPressed(event);
}

void TForm1::keyReleaseEvent(QKeyEvent* event)
{
    KeyReleased(event);
}

void TForm1::KeyPressed(QKeyEvent* event)
{
    if (!IsActionKey(event->key())) {
        event->ignore();
        return;
    }
    if (!event->isAutoRepeat())
        pressedKeys_.insert(event->key());
}

void TForm1::KeyReleased(QKeyEvent* event)
{
    // Holding a key sends repeated presses and releases; only the last, real release counts.
    if (event->isAutoRepeat() || !IsActionKey(event->key())) {
        event->ignore();
        return;
    }
    if (pressedKeys_.remove(event->key()))
        FormKeyUp(event->key());
}

void TForm1::FormKeyUp(int key)
{
    if (key == Qt::Key_Escape)
        SpeedButton7->click();
    else if (key == Qt::Key_F1)
        SpeedButton4->click();
}

void TForm1::BeforeModal()
{
    DrawGrid1MouseUp();
    pressedKeys_.clear();
}

int TForm1::ShowModal(QDialog* dialog)
{
    BeforeModal();
    return dialog->exec();
}

void TForm1::RxSpeedButton3Click()
{
    Form3->setItemIndex(Difficulty);
    Form3->setDelay(GamePort().TimerInterval(TTimerId::Timer4));
    if (ShowModal(Form3) == 1) {
        GamePort().SetTimerInterval(TTimerId::Timer4, DelayFromText(Form3->delayText().toStdString()));
        const int level = Form3->itemIndex();
        if (level >= 0 && level <= 2)
            Difficulty = static_cast<std::uint8_t>(level);
    }
}

void TForm1::RxSpeedButton5Click()
{
    ShowModal(Form2);
}

void TForm1::SpeedButton6Click()
{
    ShowModal(Form4);
}

void CreateForms()
{
    Form1 = new TForm1;
    Form2 = new TForm2(Form1);
    Form3 = new TForm3(Form1);
    Form4 = new TForm4(Form1);
}

void DestroyForms()
{
    delete Form1; // the dialogs are its children
    Form1 = nullptr;
    Form2 = nullptr;
    Form3 = nullptr;
    Form4 = nullptr;
}
