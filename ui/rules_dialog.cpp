#include "rules_dialog.h"

#include "flat_button.h"
#include "look.h"

#include <QKeyEvent>
#include <QStringList>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextEdit>


namespace {

// One paragraph a line; the wrapping at the memo's width is left to the memo.
// The trailing spaces are part of the text as written.
const QStringList RulesText{
    QStringLiteral("Вашему вниманию предоставляется игра \"Залпоград\"."),
    QStringLiteral("По мотивам классической игры на бумаге в клетку."),
    QStringLiteral("У каждого игрока имеется по шесть кораблей:"),
    QStringLiteral("Один шестипалубный, один пятипалубный, два четырехпалубных, один "),
    QStringLiteral("трехпалубный и один двухпалубный."),
    QStringLiteral("При расстановке кораблей их можно ставить по-горизонтали, "),
    QStringLiteral("по-вертикали и по-диагонали, но нельзя ставить встык с другими "),
    QStringLiteral("кораблями."),
    QStringLiteral("Каждая палуба кораблей стреляет по одному выстрелу, т.е. вы можете "),
    QStringLiteral("сделать столько выстрелов, сколько у вас не подбитых палуб."),
    QStringLiteral("Каждый игрок по очереди сначала метит те места, куда будет стрелять, "),
    QStringLiteral("пока не закончится количество выстрелов или пока игрок намеренно "),
    QStringLiteral("не прекратит стрельбу."),
    QStringLiteral("После этого корабли проводят стрельбу по помеченным местам и "),
    QStringLiteral("выводится поле противника с результатами."),
    QStringLiteral("Победил тот игрок, который первым уничтожит корабли противника. "),
    QStringLiteral("Желаю удачи!"),
};

} // namespace

RulesDialog::RulesDialog(QWidget* parent)
    : GameDialog(parent, QStringLiteral("Правила игры"), 393, 292)
{
    text_ = new QTextEdit(this);
    text_->setObjectName(QStringLiteral("rulesText"));
    text_->setGeometry(8, 8, 377, 249);
    text_->setReadOnly(true);
    text_->setAccessibleName(QStringLiteral("Правила игры"));
    text_->setAcceptRichText(false);
    text_->setLineWrapMode(QTextEdit::WidgetWidth);
    text_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    text_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The keyboard starts in the text, so that a screen reader reads it and
    // the arrows go through it line by line; the caret is never drawn, so the
    // memo looks as it always did.
    text_->setFocusPolicy(Qt::StrongFocus);
    text_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    text_->setCursorWidth(0);
    QPalette field = text_->palette();
    field.setColor(QPalette::Base, FieldColor);
    text_->setPalette(field);
    // The rules were written line for line to fill the memo from frame to
    // frame, as the classic memo lays its text: a document margin of Qt's
    // usual 4 pixels would wrap the longest lines, and with no scroll bars
    // the last ones would sit below the memo's edge unseen.
    text_->document()->setDocumentMargin(1);
    text_->setPlainText(RulesText.join(QLatin1Char('\n')));
    QTextCursor all(text_->document());
    all.select(QTextCursor::Document);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    all.mergeBlockFormat(centred);
    text_->document()->clearUndoRedoStacks();
    // Read whole as the dialog opens, where the text itself gives only the
    // line its caret is on.
    setAccessibleDescription(RulesText.join(QLatin1Char(' ')).simplified());

    okButton_ = new FlatButton(QStringLiteral("ОК"), this, 157, 263);
    okButton_->setObjectName(QStringLiteral("okButton"));
    // Tab reaches it from the text; Enter and Esc close the dialog from either.
    okButton_->TakeTabFocus();
    connect(okButton_, &FlatButton::clicked, this, [this] { done(1); });
}

void RulesDialog::showEvent(QShowEvent* event)
{
    GameDialog::showEvent(event);
    text_->moveCursor(QTextCursor::Start);
    text_->setFocus(Qt::OtherFocusReason);
}

void RulesDialog::keyPressEvent(QKeyEvent* event)
{
    // Enter and Esc never fall through to QDialog, whose Esc would end it with 0.
    const QChar key = TypedChar(event);
    if (key == QChar(13) || key == QChar(27)) {
        okButton_->click();
        return;
    }
    event->ignore();
}
