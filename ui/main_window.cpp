#include "main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QWindow>

#include "about_dialog.h"
#include "assets.h"
#include "bevel_panel.h"
#include "board_description.h"
#include "board_view.h"
#include "flat_button.h"
#include "look.h"
#include "options_dialog.h"
#include "rules_dialog.h"
#include "x11.h"

namespace {

const QString Caption = QStringLiteral("Залпоград");
constexpr int TopMargin = 30; // the window's top edge below the top of the screen

// A picture stretched over the whole widget, as a stretching image control
// draws it: pixel for pixel, no smoothing.
class StretchedPicture : public QWidget {
public:
    StretchedPicture(QPixmap picture, QWidget* parent)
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

bool IsShortcutKey(int key)
{
    return key == Qt::Key_Escape || key == Qt::Key_F1;
}

} // namespace

MainWindow::MainWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
    , port_(*this)
    , game_(port_)
    , keyStillDown_([](const QKeyEvent& event) { return XKeyIsDown(event.nativeScanCode()); })
{
    setFixedSize(525, 424);
    QPalette colors = palette();
    colors.setColor(QPalette::Window, FormColor);
    setPalette(colors);
    setAutoFillBackground(true);
    setFont(AppFont());

    CreateWidgets();
    SetAccessibleNames();
    // Every release, wherever it lands, ends a drag: the board does not see a
    // release outside it for a button that does not hold the mouse.
    qApp->installEventFilter(this);

    setWindowTitle(Caption);
    // The taskbar's text for the window; X keeps it apart from the title.
    setWindowIconText(Caption);
    // ASCII names for the desktop: WM_CLASS is Latin-1, where the Cyrillic
    // name would come out garbled. The desktop file is named by the
    // application's id, as software centres expect.
    // No display name: Qt appends one to every other window's title.
    QApplication::setApplicationName(QStringLiteral("zalpograd"));
    QGuiApplication::setDesktopFileName(QStringLiteral(ZALPOGRAD_APP_ID));
}

MainWindow::~MainWindow()
{
    qApp->removeEventFilter(this);
}

void MainWindow::CreateWidgets()
{
    // Creation order is stacking order: a later sibling lies above an earlier one.
    boardPanel_ = new BevelPanel(this, Bevel::Lowered, Bevel::Raised);
    boardPanel_->setGeometry(0, 0, 425, 424);
    boardPanel_->SetColor(FormColor);

    board_ = new BoardView(game_.View(), boardPanel_);
    board_->setGeometry(2, 2, 421, 420);
    connect(board_, &BoardView::Pressed, this,
            [this](MouseButton button, int x, int y) { game_.BoardPressed(button, x, y); });
    connect(board_, &BoardView::Moved, this, [this](int x, int y) { game_.BoardMoved(x, y); });
    connect(board_, &BoardView::Released, this, [this] { game_.BoardReleased(); });
    connect(board_, &BoardView::KeyPressed, this, &MainWindow::TakeKeyPress);
    connect(board_, &BoardView::KeyReleased, this, &MainWindow::TakeKeyRelease);

    messagePanel_ = new BevelPanel(boardPanel_, Bevel::Raised, Bevel::None);
    messagePanel_->setGeometry(119, 180, 185, 41);
    messagePanel_->SetColor(FormColor);
    messagePanel_->setFont(AppFont(true));
    messagePanel_->SetCaption(QStringLiteral("Игрок 1 расставьте корабли"));
    messagePanel_->hide();
    connect(messagePanel_, &BevelPanel::Pressed, this, [this] { game_.MessageClicked(); });

    sidePanel_ = new BevelPanel(this, Bevel::Lowered, Bevel::Raised);
    sidePanel_->setGeometry(425, 0, 100, 424);
    sidePanel_->SetColor(FormColor);

    sidePicture_ = new StretchedPicture(SideTile(), sidePanel_);
    sidePicture_->setGeometry(2, 2, 96, 420);

    shotCounter_ = new QLabel(QStringLiteral("Осталось: "), sidePanel_);
    shotCounter_->move(12, 200);
    // Sized by the port with each caption; measured here, it would fill the
    // font database before the window could show.
    shotCounter_->hide();

    onePlayerButton_ = new FlatButton(QStringLiteral("Один игрок"), sidePanel_, 11, 8);
    twoPlayersButton_ = new FlatButton(QStringLiteral("Два игрока"), sidePanel_, 11, 40);
    optionsButton_ = new FlatButton(QStringLiteral("Опции"), sidePanel_, 11, 72);
    rulesButton_ = new FlatButton(QStringLiteral("Правила"), sidePanel_, 11, 104);
    finishButton_ = new FlatButton(QStringLiteral("Закончить"), sidePanel_, 11, 216);
    aboutButton_ = new FlatButton(QStringLiteral("О программе"), sidePanel_, 11, 360);
    exitButton_ = new FlatButton(QStringLiteral("Выход"), sidePanel_, 11, 392);
    finishButton_->hide();

    connect(onePlayerButton_, &FlatButton::clicked, this, [this] { game_.OnePlayerClicked(); });
    connect(twoPlayersButton_, &FlatButton::clicked, this, [this] { game_.TwoPlayersClicked(); });
    connect(optionsButton_, &FlatButton::clicked, this, &MainWindow::ShowOptions);
    connect(rulesButton_, &FlatButton::clicked, this, &MainWindow::ShowRules);
    connect(finishButton_, &FlatButton::clicked, this, [this] { game_.FinishPhase(); });
    connect(aboutButton_, &FlatButton::clicked, this, &MainWindow::ShowAbout);
    connect(exitButton_, &FlatButton::clicked, this, [this] { game_.ExitClicked(); });
}

void MainWindow::SetAccessibleNames()
{
    // The buttons and the shot counter are named by their captions, and the
    // message panel by its caption (BevelPanel). The board is a picture: it
    // gets a name, and a description that the port keeps up with the phase.
    board_->setAccessibleName(QStringLiteral("Поле"));
    board_->setAccessibleDescription(BoardDescription(game_.State(), messagePanel_->Caption()));
    sidePicture_->setAccessibleName(QStringLiteral("Море"));
}

void MainWindow::FirstShowing()
{
    // Set once the window exists: an icon set before is sent to the X server
    // twice as the window is made, each time 360 KB of pixels.
    QApplication::setWindowIcon(WindowIcon());
    game_.ShowStartPicture();
    PlaceOnScreen();
    board_->setFocus(Qt::ActiveWindowFocusReason);
    activateWindow();
}

void MainWindow::PlaceOnScreen()
{
    // Qt leaves placing to the window manager, so the centring is done here
    // too. The frame is unknown before the window manager has framed the
    // window: then the client area goes where the frame will be, and the first
    // activation, when the frame is known, places the frame.
    QWindow* handle = windowHandle();
    const QScreen* screen = this->screen();
    if (handle == nullptr || screen == nullptr)
        return;
    const QRect available = screen->availableGeometry();
    const QMargins frame = handle->frameMargins();
    const int frameWidth = width() + frame.left() + frame.right();
    const int left = available.x() + (available.width() - frameWidth) / 2;
    handle->setPosition(left + frame.left(), available.y() + TopMargin + frame.top());
}

void MainWindow::showEvent(QShowEvent* event)
{
    // The first showing comes before the first paint; activation may come
    // after it, and the start picture must already be in the view then.
    if (!shown_) {
        shown_ = true;
        FirstShowing();
    }
    QWidget::showEvent(event);
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // The title bar's close box ends the program at once, match or not;
    // nothing of the game may tick after the window has gone.
    port_.StopAllTimers();
    game_.BoardReleased();
    event->accept();
}

void MainWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        pressedKeys_.clear();
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !activated_) {
        activated_ = true;
        PlaceOnScreen();
    }
    QWidget::changeEvent(event);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease)
        game_.BoardReleased();
    return QWidget::eventFilter(watched, event);
}

void MainWindow::keyPressEvent(QKeyEvent* event)
{
    TakeKeyPress(event);
}

void MainWindow::keyReleaseEvent(QKeyEvent* event)
{
    TakeKeyRelease(event);
}

void MainWindow::TakeKeyPress(QKeyEvent* event)
{
    if (!IsShortcutKey(event->key())) {
        event->ignore();
        return;
    }
    if (!event->isAutoRepeat())
        pressedKeys_.insert(event->key());
}

void MainWindow::TakeKeyRelease(QKeyEvent* event)
{
    // Holding a key sends repeated presses and releases; only the last, real release counts.
    if (event->isAutoRepeat() || !IsShortcutKey(event->key())) {
        event->ignore();
        return;
    }
    // Not every X server marks its repeats, and Qt marks them only when the
    // press has already arrived: a release while the key is still down is one.
    if (keyStillDown_(*event))
        return;
    if (pressedKeys_.remove(event->key()))
        ShortcutReleased(event->key());
}

void MainWindow::SetKeyStillDownProbe(std::function<bool(const QKeyEvent&)> probe)
{
    keyStillDown_ = std::move(probe);
}

void MainWindow::ShortcutReleased(int key)
{
    if (key == Qt::Key_Escape)
        exitButton_->click();
    else if (key == Qt::Key_F1)
        rulesButton_->click();
}

void MainWindow::BeforeModal()
{
    game_.BoardReleased();
    pressedKeys_.clear();
}

void MainWindow::AfterModal()
{
    // With no window manager, nobody hands the keyboard back when a box or
    // dialog closes: it stays with the root window, and Esc and F1 reach the
    // game only while the pointer happens to be over it.
    if (!isVisible())
        return;
    activateWindow();
    board_->setFocus(Qt::ActiveWindowFocusReason);
}

// The dialogs live as long as the window once built, so that each keeps its
// place and its choices between showings.
RulesDialog* MainWindow::Rules()
{
    if (!rules_)
        rules_ = new RulesDialog(this);
    return rules_;
}

OptionsDialog* MainWindow::Options()
{
    if (!options_)
        options_ = new OptionsDialog(this);
    return options_;
}

AboutDialog* MainWindow::About()
{
    if (!about_)
        about_ = new AboutDialog(this);
    return about_;
}

bool MainWindow::Running(const QDialog* dialog) const
{
    return running_.contains(dialog);
}

int MainWindow::RunModal(QDialog* dialog)
{
    // A click queued behind the one that closed a dialog can come in while
    // that dialog's loop is still unwinding: a second exec() of it would only
    // be refused, with a warning on the console.
    if (Running(dialog))
        return QDialog::Rejected;
    running_.append(dialog);
    BeforeModal();
    const int result = dialog->exec();
    running_.removeLast();
    AfterModal();
    return result;
}

void MainWindow::ShowOptions()
{
    OptionsDialog* options = Options();
    // Loading it again now would undo the choice that closed it.
    if (Running(options))
        return;
    options->SetLevelIndex(static_cast<int>(game_.Level()));
    options->SetDelay(game_.ShotDelay());
    if (RunModal(options) == OptionsDialog::Ok) {
        game_.SetShotDelay(DelayFromText(options->DelayText().toStdString()));
        const int level = options->LevelIndex();
        if (level >= 0 && level <= 2)
            game_.SetLevel(static_cast<SkillLevel>(level));
    }
}

void MainWindow::ShowRules()
{
    RunModal(Rules());
}

void MainWindow::ShowAbout()
{
    RunModal(About());
}
