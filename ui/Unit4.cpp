#include "Unit4.h"

#include "widgets.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QStringList>

TForm4* Form4 = nullptr;

TForm4::TForm4(QWidget* parent)
    : TGameDialog(parent, QStringLiteral("О программе"), 246, 154)
{

    // At its own size in the top-left corner, never stretched. A missing
    // picture leaves the place empty.
    Image1 = new QLabel(this);
    Image1->setGeometry(8, 8, 89, 111);
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image1->setPixmap(QPixmap(QStringLiteral(":/assets/about.jpg")));

    StaticText1 = new QLabel(this);
    StaticText1->setGeometry(104, 8, 137, 113);
    StaticText1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    StaticText1->setText(QStringList{
        QStringLiteral("Залпоград. Версия 1.0"),
        QStringLiteral("Москва, 2026"),
        QStringLiteral("Команда Залпограда"),
        QStringLiteral("team@example.org"),
        QStringLiteral("zalpograd.example.org"),
    }.join(QLatin1Char('\n')));

    SpeedButton1 = new TFlatButton(QStringLiteral("ОК"), this, 78, 125, 90, 25);
    connect(SpeedButton1, &TFlatButton::clicked, this, &TForm4::SpeedButton1Click);
}

void TForm4::SpeedButton1Click()
{
    done(1);
}

bool TForm4::FormKeyPress(QChar key)
{
    if (key == QChar(13) || key == QChar(27)) {
        SpeedButton1->click();
        return true;
    }
    return false;
}

void TForm4::keyPressEvent(QKeyEvent* event)
{
    // Nothing here takes the focus, so every key comes to the dialog. Enter
    // and Esc never fall through to QDialog, whose Esc would end it with 0.
    if (FormKeyPress(TypedChar(event)))
        return;
    event->ignore();
}
