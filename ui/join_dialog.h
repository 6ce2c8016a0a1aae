// The dialog that asks where to join a network match, when the command line
// gave no address: the games found on the local network, live while it
// stands, and a field for an address, read as --join reads it. The arrows
// choose a game and Enter joins it; Enter in the field joins the address
// typed. "Отмена" or Esc ends it with none. A join that fails shows it again,
// with why, for another choice.
#pragma once

#include <QChar>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

#include "command_line.h"
#include "discovery.h"
#include "game_dialog.h"

class FlatButton;
class GameBrowser;
class QLabel;
class QLineEdit;
class QListWidget;
class QTimer;
struct FoundGame;

class JoinDialog : public GameDialog {
    Q_OBJECT
public:
    enum Result { Ok = 1, Cancel = 2 };
    // Whether the dialog searches the network itself; a test hands it games.
    enum class Search { OnTheNetwork, Off };

    explicit JoinDialog(QWidget* parent = nullptr, Search search = Search::OnTheNetwork);
    ~JoinDialog() override;

    // The address of the dialog's last "ОК"; nothing after "Отмена".
    std::optional<JoinAddress> Address() const { return address_; }

    // Enter (13) presses "ОК", Esc (27) "Отмена". True when it pressed one.
    bool AnswerKey(QChar key);

    // The search as it stands and the games it found, in the list; the game
    // chosen stays chosen while it is there.
    void ShowSearch(DiscoveryState state, const QList<FoundGame>& games);
    // Why the last join failed, shown until the player does something.
    void ShowJoinFailed(const QString& why);


protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Accept();
    void ShowStatus();
    void Announce();
    void GameChosen();
    void SayChosenGame();

    QLabel* listLabel_ = nullptr;
    QListWidget* list_ = nullptr;
    QLabel* status_ = nullptr;
    QWidget* notice_ = nullptr;
    QLabel* label_ = nullptr;
    QLineEdit* edit_ = nullptr;
    QLabel* hint_ = nullptr;
    FlatButton* okButton_ = nullptr;
    FlatButton* cancelButton_ = nullptr;
    QTimer* announceTimer_ = nullptr;
    DiscoveryState state_ = DiscoveryState::Starting;
    QList<FoundGame> games_;
    QString problem_;
    QString announced_;
    std::optional<JoinAddress> address_;
    std::unique_ptr<GameBrowser> browser_;
};
