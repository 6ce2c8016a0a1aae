#include "Unit4.h"

#include "widgets.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QStringList>

TForm4* Form4 = nullptr;

namespace {

// The character a key press types, as the dialog's key handler wants it:
// Enter is 13 and Esc 27 whether or not the platform attaches a text.
QChar TypedChar(const QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QChar(13);
    case Qt::Key_Escape:
        return QChar(27);
    default:
        return event->text().isEmpty() ? QChar() : event->text().front();
    }
}

} // namespace

TForm4::TForm4(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(QStringLiteral("О программе"));
    setFixedSize(246, 154);
    QPalette colors = palette();
    colors.setColor(QPalette::Window, FormColor);
    setPalette(colors);
    setFont(AppFont());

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

void TForm4::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // QDialog centres an unmoved dialog over its parent at every showing;
    // marked as placed, it comes back wherever it was last left.
    setAttribute(Qt::WA_Moved);
}

void TForm4::closeEvent(QCloseEvent* event)
{
    // There is no close box: a close request from the window manager (Alt+F4,
    // its menu) must not end the dialog with a result of its own.
    if (isVisible())
        event->ignore();
    else
        QDialog::closeEvent(event);
}
