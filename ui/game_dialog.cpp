#include "game_dialog.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QKeyEvent>

#include "look.h"

GameDialog::GameDialog(QWidget* parent, const QString& caption, int width, int height)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(caption);
    setFixedSize(width, height);
    QPalette colors = palette();
    colors.setColor(QPalette::Window, FormColor);
    setPalette(colors);
    setFont(AppFont());
}

void GameDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // QDialog centres an unmoved dialog over its parent at every showing;
    // marked as placed, it comes back wherever it was last left.
    setAttribute(Qt::WA_Moved);
}

void GameDialog::closeEvent(QCloseEvent* event)
{
    // There is no close box: a close request from the window manager (Alt+F4,
    // its menu) must not end the dialog with a result of its own.
    if (isVisible())
        event->ignore();
    else
        QDialog::closeEvent(event);
}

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

QFont NarrowedToFit(const QFont& font, const std::function<bool(const QFontMetrics&)>& fits)
{
    QFont narrowed = font;
    for (int stretch = QFont::Unstretched; stretch >= QFont::ExtraCondensed; stretch -= 5) {
        if (stretch != QFont::Unstretched)
            narrowed.setStretch(stretch);
        if (fits(QFontMetrics(narrowed)))
            break;
    }
    return narrowed;
}
