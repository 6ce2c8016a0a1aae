#include "join_dialog.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLoggingCategory>
#include <QTimer>

#include "accessibility.h"
#include "flat_button.h"
#include "game_browser.h"
#include "host_addresses.h"
#include "look.h"
#include "wire.h"

// With network play's log (QT_LOGGING_RULES="zalpograd.network.debug=true"):
// what the dialog says and which game is chosen, for whoever drives it from outside.
Q_LOGGING_CATEGORY(JoinDialogLog, "zalpograd.network", QtWarningMsg)

namespace {

const QString HintText = QStringLiteral("Имя или IP-адрес, порт через двоеточие");
const QString WrongText = QStringLiteral("Это не адрес. Пример: 192.168.1.5:20200");
// A screen reader hears the count of games at most this often, however fast a
// flood of announcements changes it.
constexpr int AnnounceEveryMs = 1500;
constexpr int KeyRole = Qt::UserRole;
// Long enough for a screen reader to have taken the list's focus.
constexpr int SayGameAgainMs = 250;

QString SearchText(DiscoveryState state, int games)
{
    switch (state) {
    case DiscoveryState::Starting:
        return QStringLiteral("Ищем игры в сети…");
    case DiscoveryState::Unavailable:
        return QStringLiteral("Игры в сети искать нельзя: нет Avahi");
    case DiscoveryState::Working:
        break;
    }
    return games == 0 ? QStringLiteral("Игр в сети пока не найдено") : QStringLiteral("Найдено игр: %1").arg(games);
}

QString GameText(const FoundGame& game)
{
    const QString name = game.name.isEmpty() ? QStringLiteral("Без имени") : game.name;
    if (game.protocol != 0 && game.protocol != ProtocolVersion)
        return name + QStringLiteral(" — другая версия");
    return name;
}

} // namespace

JoinDialog::JoinDialog(QWidget* parent, Search search)
    : GameDialog(parent, QStringLiteral("Игра по сети"), 300, 258)
{
    listLabel_ = new QLabel(QStringLiteral("Игры в сети:"), this);
    listLabel_->setGeometry(8, 8, 284, 13);
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("gameList"));
    list_->setGeometry(8, 24, 284, 106);
    QPalette field = list_->palette();
    field.setColor(QPalette::Base, FieldColor);
    list_->setPalette(field);
    list_->setAccessibleName(QStringLiteral("Игры в сети"));
    list_->setUniformItemSizes(true);
    listLabel_->setBuddy(list_);
    // Says how the search stands: how many games, none yet, or none can be.
    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("searchStatus"));
    status_->setGeometry(8, 134, 284, 28);
    status_->setWordWrap(true);
    status_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    label_ = new QLabel(QStringLiteral("Адрес соперника:"), this);
    label_->setGeometry(8, 166, 284, 13);
    edit_ = new QLineEdit(this);
    edit_->setObjectName(QStringLiteral("addressEdit"));
    edit_->setGeometry(8, 182, 284, 22);
    edit_->setPalette(field);
    // A name of at most 253 characters, a port, brackets: no address is longer.
    edit_->setMaxLength(300);
    edit_->setAccessibleName(QStringLiteral("Адрес соперника"));
    label_->setBuddy(edit_);
    edit_->installEventFilter(this);
    list_->installEventFilter(this);

    hint_ = new QLabel(HintText, this);
    hint_->setObjectName(QStringLiteral("hint"));
    hint_->setGeometry(8, 208, 284, 13);

    okButton_ = new FlatButton(QStringLiteral("ОК"), this, 65, 228);
    cancelButton_ = new FlatButton(QStringLiteral("Отмена"), this, 155, 228);
    okButton_->setObjectName(QStringLiteral("okButton"));
    cancelButton_->setObjectName(QStringLiteral("cancelButton"));
    connect(okButton_, &FlatButton::clicked, this, &JoinDialog::Accept);
    connect(cancelButton_, &FlatButton::clicked, this, [this] {
        address_.reset();
        done(Cancel);
    });
    connect(edit_, &QLineEdit::textEdited, this, [this] {
        hint_->setText(HintText);
        if (!problem_.isEmpty()) {
            problem_.clear();
            ShowStatus();
        }
    });
    connect(list_, &QListWidget::currentRowChanged, this, &JoinDialog::GameChosen);

    // Heard by screen readers as it changes: a notice that appears anew with
    // the words as its name, unseen and never in the keyboard's way.
    notice_ = new QWidget(this);
    notice_->setGeometry(0, 0, 1, 1);
    notice_->setAttribute(Qt::WA_TransparentForMouseEvents);
    notice_->setFocusPolicy(Qt::NoFocus);
    MarkAsNotice(notice_);
    notice_->hide();
    announceTimer_ = new QTimer(this);
    announceTimer_->setSingleShot(true);
    connect(announceTimer_, &QTimer::timeout, this, &JoinDialog::Announce);

    edit_->setFocus();
    ShowStatus();
    if (search == Search::Off)
        return;
    browser_ = std::make_unique<GameBrowser>();
    const auto update = [this] { ShowSearch(browser_->State(), browser_->Games()); };
    connect(browser_.get(), &GameBrowser::StateChanged, this, update);
    connect(browser_.get(), &GameBrowser::GamesChanged, this, update);
}

JoinDialog::~JoinDialog() = default;

void JoinDialog::ShowSearch(DiscoveryState state, const QList<FoundGame>& games)
{
    state_ = state;
    games_ = games;
    // Changed in place, not made anew: the game chosen stays chosen, and a
    // screen reader hears nothing of games that come and go elsewhere.
    QList<QByteArray> keys;
    for (const FoundGame& game : games)
        keys << game.key;
    for (int row = list_->count() - 1; row >= 0; --row)
        if (!keys.contains(list_->item(row)->data(KeyRole).toByteArray()))
            delete list_->takeItem(row);
    // What stays is in the order found, as the games are: the new go between.
    for (int row = 0; row < games.size(); ++row) {
        QListWidgetItem* item = list_->item(row);
        if (!item || item->data(KeyRole).toByteArray() != games[row].key) {
            item = new QListWidgetItem;
            item->setData(KeyRole, games[row].key);
            list_->insertItem(row, item);
        }
        if (item->text() != GameText(games[row]))
            item->setText(GameText(games[row]));
    }
    GameChosen();
    ShowStatus();
}

void JoinDialog::ShowJoinFailed(const QString& why)
{
    problem_ = QString(why).replace(QLatin1Char('\n'), QLatin1Char(' '));
    ShowStatus();
}

void JoinDialog::ShowStatus()
{
    const QString text = problem_.isEmpty() ? SearchText(state_, int(games_.size())) : problem_;
    if (text == status_->text())
        return;
    status_->setText(text);
    qCDebug(JoinDialogLog).noquote() << "join dialog:" << text;
    list_->setAccessibleDescription(SearchText(state_, int(games_.size())));
    if (!announceTimer_->isActive())
        announceTimer_->start(problem_.isEmpty() ? AnnounceEveryMs / 3 : 0);
}

// The status as it stands once the list has settled a moment; the same
// words are not said twice running.
void JoinDialog::Announce()
{
    const QString text = status_->text();
    if (text == announced_)
        return;
    announced_ = text;
    notice_->hide();
    notice_->setAccessibleName(text);
    notice_->show();
    QAccessibleEvent event(notice_, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
    announceTimer_->start(AnnounceEveryMs);
}

void JoinDialog::SayChosenGame()
{
    const int row = list_->currentRow();
    if (row < 0 || focusWidget() != list_)
        return;
    // A list's children are its rows.
    QAccessibleEvent event(list_, QAccessible::Focus);
    event.setChild(row);
    QAccessible::updateAccessibility(&event);
}

void JoinDialog::GameChosen()
{
    const int row = list_->currentRow();
    if (row < 0 || row >= games_.size() || games_[row].addresses.isEmpty()) {
        hint_->setText(HintText);
        return;
    }
    const FoundGame& game = games_[row];
    const QString address = JoinText(game.addresses.first(), game.port);
    if (hint_->text() == QStringLiteral("Адрес: ") + address)
        return;
    hint_->setText(QStringLiteral("Адрес: ") + address);
    qCDebug(JoinDialogLog).noquote() << "join dialog: chosen" << game.name << "at" << address;
}

void JoinDialog::Accept()
{
    const QListWidgetItem* current = list_->currentItem();
    const int row = list_->currentRow();
    const bool fromList = current && row < games_.size() &&
                          (focusWidget() == list_ || edit_->text().trimmed().isEmpty());
    if (fromList && !games_[row].addresses.isEmpty()) {
        const FoundGame& game = games_[row];
        address_ = JoinAddress{game.addresses.first().toString(), game.port};
        done(Ok);
        return;
    }
    address_ = ParseJoinAddress(edit_->text().trimmed());
    if (!address_) {
        // The dialog stays, with what was typed, for the player to put right.
        hint_->setText(WrongText);
        edit_->setFocus();
        return;
    }
    done(Ok);
}

bool JoinDialog::AnswerKey(QChar key)
{
    return ClickForKey(key, okButton_, cancelButton_);
}

void JoinDialog::keyPressEvent(QKeyEvent* event)
{
    // Enter and Esc come here from the field and the list too, which pass
    // them on. QDialog's own would end the dialog with results of their own.
    if (AnswerKey(TypedChar(event)))
        return;
    event->ignore();
}

// The arrows in the field go to the list, so that a game is chosen from the
// field as well; a choice or an edit puts an old failure away.
bool JoinDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return GameDialog::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool arrow = key->key() == Qt::Key_Down || key->key() == Qt::Key_Up;
    if (arrow && !problem_.isEmpty()) {
        problem_.clear();
        ShowStatus();
    }
    if (watched == edit_ && arrow && list_->count() > 0) {
        if (!list_->currentItem())
            list_->setCurrentRow(key->key() == Qt::Key_Down ? 0 : list_->count() - 1);
        list_->setFocus();
        // Qt tells of the game's focus before the list's, and a screen reader
        // then speaks the list alone: the game is told again after it.
        QTimer::singleShot(SayGameAgainMs, this, &JoinDialog::SayChosenGame);
        return true;
    }
    return GameDialog::eventFilter(watched, event);
}
