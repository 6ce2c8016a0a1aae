#include "about_dialog.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QStringList>

#include "assets.h"
#include "flat_button.h"

AboutDialog::AboutDialog(QWidget* parent)
    : GameDialog(parent, QStringLiteral("О программе"), 246, 154)
{
    // At its own size in the top-left corner, never stretched. A missing
    // picture leaves the place empty.
    picture_ = new QLabel(this);
    picture_->setObjectName(QStringLiteral("picture"));
    picture_->setGeometry(8, 8, 89, 111);
    picture_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    picture_->setPixmap(LoadPicture(QStringLiteral(":/assets/about.jpg")));
    picture_->setAccessibleName(QStringLiteral("Рисунок: корабль даёт залп"));

    credits_ = new QLabel(this);
    credits_->setObjectName(QStringLiteral("credits"));
    credits_->setGeometry(104, 8, 137, 113);
    credits_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Facts only: the version is the build's own, and the team has no
    // address of its own to give, so the licence takes the last two lines.
    credits_->setText(QStringList{
        QStringLiteral("Залпоград. Версия ") + QStringLiteral(ZALPOGRAD_VERSION),
        QStringLiteral("© 2026"),
        QStringLiteral("Команда Залпограда"),
        QStringLiteral("Лицензия GNU GPL"),
        QStringLiteral("версии 3 или новее"),
    }.join(QLatin1Char('\n')));

    okButton_ = new FlatButton(QStringLiteral("ОК"), this, 78, 125, 90, 25);
    okButton_->setObjectName(QStringLiteral("okButton"));
    connect(okButton_, &FlatButton::clicked, this, [this] { done(1); });
}

bool AboutDialog::AnswerKey(QChar key)
{
    if (key == QChar(13) || key == QChar(27)) {
        okButton_->click();
        return true;
    }
    return false;
}

void AboutDialog::keyPressEvent(QKeyEvent* event)
{
    // Nothing here takes the focus, so every key comes to the dialog. Enter
    // and Esc never fall through to QDialog, whose Esc would end it with 0.
    if (AnswerKey(TypedChar(event)))
        return;
    event->ignore();
}
