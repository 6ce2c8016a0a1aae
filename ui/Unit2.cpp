#include "Unit2.h"

#include "widgets.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QStringList>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextEdit>

#include <algorithm>

TForm2* Form2 = nullptr;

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

// The rules were laid out line for line for a narrow bitmap face: at Linux's
// wider faces most lines would wrap and, with no scroll bars, the last ones
// would sit below the memo's edge unseen.
bool EveryLineFits(const QFontMetrics& metrics, int width)
{
    return std::all_of(RulesText.begin(), RulesText.end(),
                       [&](const QString& line) { return metrics.horizontalAdvance(line.trimmed()) <= width; });
}

} // namespace

TForm2::TForm2(QWidget* parent)
    : TGameDialog(parent, QStringLiteral("Правила игры"), 393, 292)
{

    Memo1 = new QTextEdit(this);
    Memo1->setGeometry(8, 8, 377, 249);
    Memo1->setReadOnly(true);
    Memo1->setAcceptRichText(false);
    Memo1->setLineWrapMode(QTextEdit::WidgetWidth);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Not a tab stop, yet a click may still put the caret in it to select text.
    Memo1->setFocusPolicy(Qt::ClickFocus);
    QPalette field = Memo1->palette();
    field.setColor(QPalette::Base, FieldColor);
    Memo1->setPalette(field);
    // The text's width inside the frame and the document's margins, less a
    // pixel either side that the layout keeps for the caret.
    const int textWidth = Memo1->contentsRect().width() - 2 * int(Memo1->document()->documentMargin()) - 2;
    Memo1->setFont(
        NarrowedToFit(font(), [textWidth](const QFontMetrics& metrics) { return EveryLineFits(metrics, textWidth); }));
    Memo1->setPlainText(RulesText.join(QLatin1Char('\n')));
    QTextCursor all(Memo1->document());
    all.select(QTextCursor::Document);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    all.mergeBlockFormat(centred);
    Memo1->document()->clearUndoRedoStacks();

    RxSpeedButton1 = new TFlatButton(QStringLiteral("ОК"), this, 157, 263);
    connect(RxSpeedButton1, &TFlatButton::clicked, this, [this] { done(1); });
}

void TForm2::keyPressEvent(QKeyEvent* event)
{
    // No key of its own: Enter and Esc would otherwise reach QDialog, whose
    // Esc closes the dialog with 0.
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
        event->accept();
        return;
    }
    event->ignore();
}
