#include "join_dialog.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include "flat_button.h"
#include "look.h"

namespace {

const QString HintText = QStringLiteral("Имя или IP-адрес, порт через двоеточие");
const QString WrongText = QStringLiteral("Это не адрес. Пример: 192.168.1.5:20200");

} // namespace

JoinDialog::JoinDialog(QWidget* parent)
    : GameDialog(parent, QStringLiteral("Игра по сети"), 268, 102)
{
    label_ = new QLabel(QStringLiteral("Адрес соперника:"), this);
    label_->setGeometry(8, 8, 252, 13);

    edit_ = new QLineEdit(this);
    edit_->setGeometry(8, 24, 252, 22);
    QPalette field = edit_->palette();
    field.setColor(QPalette::Base, FieldColor);
    edit_->setPalette(field);
    // A name of at most 253 characters, a port, brackets: no address is longer.
    edit_->setMaxLength(300);
    edit_->setAccessibleName(QStringLiteral("Адрес соперника"));
    label_->setBuddy(edit_);

    hint_ = new QLabel(HintText, this);
    hint_->setGeometry(8, 50, 252, 13);

    okButton_ = new FlatButton(QStringLiteral("ОК"), this, 53, 70);
    cancelButton_ = new FlatButton(QStringLiteral("Отмена"), this, 137, 70);
    connect(okButton_, &FlatButton::clicked, this, &JoinDialog::Accept);
    connect(cancelButton_, &FlatButton::clicked, this, [this] {
        address_.reset();
        done(Cancel);
    });
    connect(edit_, &QLineEdit::textEdited, this, [this] { hint_->setText(HintText); });
}

void JoinDialog::Accept()
{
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
    // Enter and Esc come here from the field too, which passes them on. QDialog's
    // own would end the dialog with results of their own.
    if (AnswerKey(TypedChar(event)))
        return;
    event->ignore();
}
