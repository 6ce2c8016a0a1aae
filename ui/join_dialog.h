// The dialog that asks where to join a network match, when the command line
// gave no address: one field, read as --join reads its address. Its "ОК" or
// Enter ends it with the address once the field holds one; "Отмена" or Esc
// ends it with none.
#pragma once

#include <QChar>

#include <optional>

#include "command_line.h"
#include "game_dialog.h"

class FlatButton;
class QLabel;
class QLineEdit;

class JoinDialog : public GameDialog {
    Q_OBJECT
public:
    enum Result { Ok = 1, Cancel = 2 };

    explicit JoinDialog(QWidget* parent = nullptr);

    // The address of the dialog's last "ОК"; nothing after "Отмена".
    std::optional<JoinAddress> Address() const { return address_; }

    // Enter (13) presses "ОК", Esc (27) "Отмена". True when it pressed one.
    bool AnswerKey(QChar key);

    QLineEdit* AddressEdit() const { return edit_; }
    QLabel* Hint() const { return hint_; }
    FlatButton* OkButton() const { return okButton_; }
    FlatButton* CancelButton() const { return cancelButton_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Accept();

    QLabel* label_ = nullptr;
    QLineEdit* edit_ = nullptr;
    QLabel* hint_ = nullptr;
    FlatButton* okButton_ = nullptr;
    FlatButton* cancelButton_ = nullptr;
    std::optional<JoinAddress> address_;
};
