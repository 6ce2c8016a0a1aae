#include "main_window.h"

#include <QAccessible>
#include <QCloseEvent>
#include <QLabel>
#include <QLoggingCategory>
#include <QPainter>
#include <QScreen>
#include <QWindow>

#include <utility>

#include "about_dialog.h"
#include "accessibility.h"
#include "announcer.h"
#include "assets.h"
#include "bevel_panel.h"
#include "board_accessible.h"
#include "board_view.h"
#include "flat_button.h"
#include "look.h"
#include "modal_host.h"
#include "options_dialog.h"
#include "panels.h"
#include "rules_dialog.h"
#include "screen_reader_arrival.h"
#include "spoken.h"
#include "to_qstring.h"

// Off unless asked for (QT_LOGGING_RULES="zalpograd.board.debug=true"): each
// new description of the board, which is a match's whole course in words.
Q_LOGGING_CATEGORY(BoardLog, "zalpograd.board", QtWarningMsg)

namespace {

const QString Caption = QStringLiteral("Залпоград");
constexpr int TopMargin = 30; // the window's top edge below the top of the screen
// Over the middle of the board; a network match's notices stand here too.
constexpr QRect MessagePanelPlace(119, 180, 185, 41);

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

} // namespace

MainWindow::MainWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
{
    // Before any widget is asked for its interface.
    InstallAccessibility();
    MarkAsWindow(this);
    screenReaderArrival_ = std::make_unique<ScreenReaderArrival>(*this, [this] { TellFocus(); });
    setFixedSize(525, 424);
    QPalette colors = palette();
    colors.setColor(QPalette::Window, FormColor);
    setPalette(colors);
    setAutoFillBackground(true);
    setFont(AppFont());
    setWindowTitle(Caption);
    // The taskbar's text for the window; X keeps it apart from the title.
    setWindowIconText(Caption);
}

// The children go before the game and port they were handed; none of them
// calls on either while it goes.
MainWindow::~MainWindow() = default;

// The window maps bare and is furnished at once, before its first paint. A
// widget's caption, accessible name or showing asks Qt whether a screen reader
// listens, and the first such question starts Qt's bridge to screen readers:
// it connects to the D-Bus session, forking dbus-launch where none is known.
// Asked by the widgets before the window mapped, the bridge took a third of
// the program's own time until then; now the window's own showing asks first,
// just after it maps, and the bridge watches for screen readers from there.
void MainWindow::setVisible(bool visible)
{
    QWidget::setVisible(visible);
    if (visible && !game_) {
        Furnish();
        FirstShowing();
    }
}

void MainWindow::Furnish()
{
    CreateWidgets();
    modals_ = std::make_unique<ModalHost>(*this, *board_, keys_);
    port_ = std::make_unique<QtPort>(*this, *modals_,
                                     QtPort::Calls{[this](const QStringList& said) { Redraw(said); },
                                                   [this](TimerId timer) { game_->TimerFired(timer); },
                                                   [this] { CloseForTheGame(); }});
    game_ = std::make_unique<Game>(*port_, SystemClockMsOfDay, GameKeyNames());
    board_->Show(*game_);
    ConnectInput();
    SetAccessibleNames();
    // Children made in a window already showing wait to be shown; theirs
    // show with them.
    for (QWidget* child : {static_cast<QWidget*>(boardPanel_), static_cast<QWidget*>(sidePanel_)})
        child->show();
}

void MainWindow::CreateWidgets()
{
    // Creation order is stacking order: a later sibling lies above an earlier one.
    boardPanel_ = new BevelPanel(this, Bevel::Lowered, Bevel::Raised);
    boardPanel_->setObjectName(QStringLiteral("boardPanel"));
    boardPanel_->setGeometry(0, 0, 425, 424);
    boardPanel_->SetColor(FormColor);

    board_ = new BoardView(boardPanel_);
    board_->setObjectName(QStringLiteral("board"));
    board_->setGeometry(2, 2, 421, 420);

    messagePanel_ = new BevelPanel(boardPanel_, Bevel::Raised, Bevel::None);
    messagePanel_->setObjectName(QStringLiteral("messagePanel"));
    messagePanel_->setGeometry(MessagePanelPlace);
    messagePanel_->SetColor(FormColor);
    messagePanel_->setFont(AppFont(true));
    messagePanel_->SetCaption(QStringLiteral("Игрок 1 расставьте корабли"));
    messagePanel_->hide();

    sidePanel_ = new BevelPanel(this, Bevel::Lowered, Bevel::Raised);
    sidePanel_->setObjectName(QStringLiteral("sidePanel"));
    sidePanel_->setGeometry(425, 0, 100, 424);
    sidePanel_->SetColor(FormColor);

    sidePicture_ = new StretchedPicture(SideTile(), sidePanel_);
    sidePicture_->setObjectName(QStringLiteral("sidePicture"));
    sidePicture_->setGeometry(2, 2, 96, 420);

    shotCounter_ = new QLabel(QStringLiteral("Осталось: "), sidePanel_);
    shotCounter_->setObjectName(QStringLiteral("shotCounter"));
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
    const std::pair<FlatButton*, const char*> named[] = {
        {onePlayerButton_, "onePlayerButton"}, {twoPlayersButton_, "twoPlayersButton"},
        {optionsButton_, "optionsButton"},     {rulesButton_, "rulesButton"},
        {finishButton_, "finishButton"},       {aboutButton_, "aboutButton"},
        {exitButton_, "exitButton"}};
    for (const auto& [button, name] : named)
        button->setObjectName(QString::fromLatin1(name));
    finishButton_->hide();
    // Tab goes round the board and these, in this order, skipping the hidden.
    for (FlatButton* button : {onePlayerButton_, twoPlayersButton_, optionsButton_, rulesButton_, finishButton_,
                               aboutButton_, exitButton_})
        button->TakeTabFocus();
    finishButton_->installEventFilter(this);
    board_->installEventFilter(this);

    announcer_ = std::make_unique<Announcer>(this);
}

void MainWindow::ConnectInput()
{
    connect(board_, &BoardView::Acted, this, &MainWindow::Perform);
    connect(board_, &BoardView::KeyPressed, this, &MainWindow::TakeKeyPress);
    connect(board_, &BoardView::KeyReleased, this, &MainWindow::TakeKeyRelease);
    connect(board_, &BoardView::KeyboardArrived, this, &MainWindow::HearCursorCell);
    connect(messagePanel_, &BevelPanel::Pressed, this, [this] { Perform({ActionKind::EndMessage}); });
    const auto act = [this](ActionKind kind) { return [this, kind] { Perform({kind}); }; };
    connect(onePlayerButton_, &FlatButton::clicked, this, [this] { StartMatch(ActionKind::StartOnePlayer); });
    connect(twoPlayersButton_, &FlatButton::clicked, this, [this] { StartMatch(ActionKind::StartTwoPlayers); });
    connect(optionsButton_, &FlatButton::clicked, this, &MainWindow::ShowOptions);
    connect(rulesButton_, &FlatButton::clicked, this, &MainWindow::ShowRules);
    connect(finishButton_, &FlatButton::clicked, this, act(ActionKind::Finish));
    connect(aboutButton_, &FlatButton::clicked, this, &MainWindow::ShowAbout);
    connect(exitButton_, &FlatButton::clicked, this, act(ActionKind::Exit));
}

void MainWindow::Perform(const Action& action)
{
    game_->Perform(action);
}

// A match begins on the board, whichever way its button was pressed: left
// with the button, Enter would start the match again instead of ending its
// first message.
void MainWindow::StartMatch(ActionKind start)
{
    const std::uint32_t before = game_->State().matchesBegun;
    Perform({start});
    if (isVisible())
        board_->setFocus(Qt::OtherFocusReason);
    if (game_->State().matchesBegun != before)
        emit MatchBegunHere();
}

void MainWindow::Redraw(const QStringList& said)
{
    const Panels panels = PanelsOf(game_->State());
    if (panels.messageShown)
        messagePanel_->SetCaption(ToQString(panels.message));
    messagePanel_->setVisible(panels.messageShown);
    if (panels.counterShown) {
        shotCounter_->setText(ToQString(panels.counter));
        shotCounter_->adjustSize();
    }
    shotCounter_->setVisible(panels.counterShown);
    finishButton_->setVisible(panels.finishShown);
    if (const QString hint = ToQString(panels.hint); board_->toolTip() != hint)
        board_->setToolTip(hint);
    board_->Refresh();
    DescribeBoard();
    // The cell first, the words of the event after it: a screen reader cuts
    // short what it is saying for what comes next, and the words are what
    // the key was for (the ship reached, the ship put back).
    FollowCursor();
    announcer_->Say(said.join(QStringLiteral(". ")));
}

void MainWindow::Announce(const QString& text)
{
    announcer_->Say(text);
}

void MainWindow::WhenMatchBegunHere(QObject* receiver, std::function<void()> begun)
{
    connect(this, &MainWindow::MatchBegunHere, receiver, std::move(begun));
}

QWidget* MainWindow::NoticeParent() const
{
    return boardPanel_;
}

QRect MainWindow::MessagePlace() const
{
    return messagePanel_->geometry();
}

// Qt 6.4's bridge tells a new description without its words, with the board
// in their place, and Orca, told so of what it has in focus, tries to speak
// the board and fails. It is told while the board itself is not in a screen
// reader's focus: at once where a cell of it or another control has it, else
// once the focus goes to a cell, or before it comes to the board again, so
// that a screen reader reads the new description there.
void MainWindow::DescribeBoard()
{
    const QString description = ToQString(BoardDescription(game_->State(), game_->Keys()));
    if (board_->Description() == description)
        return;
    board_->SetDescription(description);
    descriptionUntold_ = true;
    qCDebug(BoardLog).noquote() << QString(description).replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (!BoardItselfHeard())
        TellDescription();
}

void MainWindow::TellDescription()
{
    if (!std::exchange(descriptionUntold_, false))
        return;
    QAccessibleEvent changed(board_, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&changed);
}

bool MainWindow::BoardItselfHeard() const
{
    return board_->hasFocus() && boardItselfHeard_;
}

void MainWindow::FollowCursor()
{
    if (!game_->CursorInView()) {
        cursorHeardAt_.reset();
        return;
    }
    const Cell at = game_->Input().cursor.at;
    if (cursorHeardAt_ == at)
        return;
    cursorHeardAt_ = at;
    if (!board_->hasFocus())
        return;
    FocusCellForScreenReader(board_, at);
    boardItselfHeard_ = false;
    TellDescription();
}

// The board has taken the keyboard back (by Tab, or as a box closed): a
// screen reader goes on from the cursor's cell, not from the board as a whole.
void MainWindow::HearCursorCell()
{
    if (!game_->CursorInView())
        return;
    cursorHeardAt_ = game_->Input().cursor.at;
    FocusCellForScreenReader(board_, *cursorHeardAt_);
    boardItselfHeard_ = false;
    TellDescription();
}

// Where the window is about to have the keyboard, or has it: its focus
// widget, the board's cursor cell within it. What the board stands for now
// goes first, while a screen reader's focus is not yet on the board.
void MainWindow::TellFocus()
{
    QWidget* keyboard = focusWidget();
    if (keyboard == nullptr)
        return;
    TellDescription();
    if (keyboard == board_ && game_ && game_->CursorInView()) {
        cursorHeardAt_ = game_->Input().cursor.at;
        FocusCellForScreenReader(board_, *cursorHeardAt_);
        boardItselfHeard_ = false;
        return;
    }
    QAccessibleEvent focus(keyboard, QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
    boardItselfHeard_ = keyboard == board_;
}

void MainWindow::SetAccessibleNames()
{
    // The buttons and the shot counter are named by their captions, and the
    // message panel by its caption (BevelPanel). The board is a picture: it
    // gets a name, and a description that the port keeps up with the phase.
    board_->setAccessibleName(QStringLiteral("Поле"));
    DescribeBoard();
    sidePicture_->setAccessibleName(QStringLiteral("Море"));
}

void MainWindow::FirstShowing()
{
    game_->ShowStartPicture();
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
    // Placed before it maps, so that the window manager frames it in its place.
    if (!shown_) {
        shown_ = true;
        PlaceOnScreen();
    }
    QWidget::showEvent(event);
}

// "Выход": the game has left its match already, and is in the middle of its
// event; it is not asked again.
void MainWindow::CloseForTheGame()
{
    closingForTheGame_ = true;
    close();
    closingForTheGame_ = false;
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // The title bar's close box ends a match at one screen at once; a network
    // match asks first, as its opponent would be left behind. A window never
    // shown has no game to end.
    if (!game_) {
        event->accept();
        return;
    }
    if (closingForTheGame_) {
        port_->StopAllTimers();
        event->accept();
        return;
    }
    if (!game_->CloseRequested()) {
        event->ignore();
        return;
    }
    // Nothing of the game may tick after the window has gone.
    port_->StopAllTimers();
    Perform({ActionKind::LetGo});
    event->accept();
}

void MainWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        keys_.Forget();
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !activated_) {
        activated_ = true;
        PlaceOnScreen();
    }
    QWidget::changeEvent(event);
}

void MainWindow::keyPressEvent(QKeyEvent* event)
{
    TakeKeyPress(event);
}

void MainWindow::keyReleaseEvent(QKeyEvent* event)
{
    TakeKeyRelease(event);
}

// Whether the board's own keys are the board's now: not while a side button
// has the keyboard, where the arrows and Space are the button's.
bool MainWindow::BoardHasKeys() const
{
    const QWidget* focus = focusWidget();
    return focus == nullptr || focus == board_ || focus == this;
}

FlatButton* MainWindow::FocusedSideButton() const
{
    auto* button = qobject_cast<FlatButton*>(focusWidget());
    return button && button->parentWidget() == sidePanel_ ? button : nullptr;
}

void MainWindow::TakeKeyPress(QKeyEvent* event)
{
    if (const WindowKey key = keys_.Press(event, BoardHasKeys()); IsCursorKey(key))
        MoveCursor(key);
}

void MainWindow::TakeKeyRelease(QKeyEvent* event)
{
    KeyReleased(keys_.Release(event));
}

void MainWindow::MoveCursor(WindowKey key)
{
    switch (key) {
    case WindowKey::Up:
        return Perform({ActionKind::CursorStep, {0, -1}});
    case WindowKey::Down:
        return Perform({ActionKind::CursorStep, {0, 1}});
    case WindowKey::Left:
        return Perform({ActionKind::CursorStep, {-1, 0}});
    case WindowKey::Right:
        return Perform({ActionKind::CursorStep, {1, 0}});
    case WindowKey::RowStart:
        return Perform({ActionKind::CursorJump, {-1, 0}});
    case WindowKey::RowEnd:
        return Perform({ActionKind::CursorJump, {1, 0}});
    case WindowKey::ColumnTop:
        return Perform({ActionKind::CursorJump, {0, -1}});
    case WindowKey::ColumnBottom:
        return Perform({ActionKind::CursorJump, {0, 1}});
    case WindowKey::FirstCell:
        return Perform({ActionKind::CursorJump, {-1, -1}});
    case WindowKey::NextShip:
        return Perform({ActionKind::CursorToShip, {1, 0}});
    case WindowKey::PreviousShip:
        return Perform({ActionKind::CursorToShip, {-1, 0}});
    case WindowKey::NextHit:
        return Perform({ActionKind::CursorToHit, {1, 0}});
    case WindowKey::PreviousHit:
        return Perform({ActionKind::CursorToHit, {-1, 0}});
    default:
        break;
    }
}

void MainWindow::KeyReleased(WindowKey key)
{
    switch (key) {
    case WindowKey::Exit:
        Perform({ActionKind::Back});
        break;
    case WindowKey::Rules:
        rulesButton_->click();
        break;
    case WindowKey::OnePlayer:
        onePlayerButton_->click();
        break;
    case WindowKey::TwoPlayers:
        twoPlayersButton_->click();
        break;
    case WindowKey::Enter:
        if (FlatButton* button = FocusedSideButton())
            button->click();
        else
            Perform({ActionKind::Next});
        break;
    case WindowKey::Space:
        Perform({ActionKind::CursorPress});
        break;
    case WindowKey::Turn:
        Perform({ActionKind::CursorTurn});
        break;
    case WindowKey::AnotherMatch:
        Perform({ActionKind::AnotherMatch});
        break;
    case WindowKey::LastSalvo:
        Perform({ActionKind::SayLastSalvo});
        break;
    case WindowKey::Standing:
        Perform({ActionKind::SayStanding});
        break;
    case WindowKey::Fleet:
        Perform({ActionKind::SayFleet});
        break;
    case WindowKey::Sea:
        Perform({ActionKind::SaySea});
        break;
    default: // the cursor's keys act as they go down
        break;
    }
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Before Qt tells screen readers that the board has the keyboard: they
    // read its description then.
    if (watched == board_ && event->type() == QEvent::FocusIn) {
        TellDescription();
        boardItselfHeard_ = true;
    }
    // "Закончить" going while it has the keyboard hands it to the board, not
    // to the next button: Enter must not press "О программе" next.
    if (watched == finishButton_ && event->type() == QEvent::Hide && finishButton_->hasFocus())
        board_->setFocus(Qt::OtherFocusReason);
    return QWidget::eventFilter(watched, event);
}

template <class Dialog>
Dialog* MainWindow::DialogOnce(Dialog*& dialog)
{
    if (!dialog)
        dialog = new Dialog(this);
    return dialog;
}

int MainWindow::RunModal(QDialog* dialog)
{
    // A box or dialog takes the input: whatever is held is let go.
    Perform({ActionKind::LetGo});
    return modals_->Run(dialog);
}

void MainWindow::ShowOptions()
{
    OptionsDialog* options = DialogOnce(options_);
    // Loading it again now would undo the choice that closed it.
    if (modals_->Running(options))
        return;
    options->SetLevel(game_->Level());
    options->SetDelay(game_->ShotDelay());
    if (RunModal(options) == OptionsDialog::Ok) {
        game_->SetShotDelay(options->Delay());
        if (const std::optional<SkillLevel> level = options->Level())
            game_->SetLevel(*level);
    }
}

void MainWindow::ShowRules()
{
    RunModal(DialogOnce(rules_));
}

void MainWindow::ShowAbout()
{
    RunModal(DialogOnce(about_));
}
