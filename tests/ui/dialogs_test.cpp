// The options, rules and about dialogs, driven modally as the main window
// drives them: real key presses through the dialog's window, real clicks.
#include "about_dialog.h"
#include "computer.h"
#include "delay_spin_box.h"
#include "flat_button.h"
#include "look.h"
#include "options_dialog.h"
#include "radio_group.h"
#include "rules_dialog.h"

#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QWindow>
#include <QtTest>

#include <cstdint>
#include <functional>

namespace {

// What exec() returns when the action left the dialog open: it is ended by
// force so that a failing case cannot hang the run.
constexpr int LeftOpen = -99;

// Shows the dialog modally and runs `action` inside its loop once it is the
// active modal window, as Qt's own message-box tests answer their boxes.
int ExecWith(QDialog& dialog, const std::function<void()>& action)
{
    QTimer::singleShot(0, &dialog, [&dialog, &action] {
        const bool ready = QTest::qWaitFor(
            [&dialog] { return QApplication::activeModalWidget() == &dialog && dialog.isActiveWindow(); });
        if (ready)
            action();
        if (dialog.isVisible())
            dialog.done(LeftOpen);
    });
    return dialog.exec();
}

void Press(QDialog& dialog, Qt::Key key)
{
    QTest::keyClick(dialog.windowHandle(), key);
}

// Replaces the spin edit's text by typing, as the user would.
void TypeDelay(OptionsDialog& form, const QString& text)
{
    form.DelayEdit()->setFocus();
    form.DelayEdit()->selectAll();
    QTest::keyClick(form.DelayEdit(), Qt::Key_Backspace);
    QTest::keyClicks(form.DelayEdit(), text);
}

// What the main window keeps; the options exchange below is its "Опции" handler.
struct Settings {
    int difficulty = 2;
    std::uint32_t delay = 300;
};

int RunOptions(OptionsDialog& form, Settings& settings, const std::function<void()>& action)
{
    form.LevelGroup()->SetCheckedIndex(settings.difficulty);
    form.SetDelay(settings.delay);
    const int result = ExecWith(form, action);
    if (result == 1) {
        settings.delay = form.Delay();
        settings.difficulty = form.LevelGroup()->CheckedIndex();
    }
    return result;
}

QString CaptionOf(const QWidget* widget)
{
    if (auto* group = qobject_cast<const QGroupBox*>(widget))
        return group->title();
    if (auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text();
    if (auto* label = qobject_cast<const QLabel*>(widget))
        return label->text();
    return {};
}

// "ОК" in Cyrillic letters, spelled out so that a Latin "OK" cannot pass.
const QString CyrillicOk = QString::fromUtf16(u"\u041E\u041A");

enum class How { OkButton, CancelButton, Enter, Esc, KeypadEnter, CloseRequest };

} // namespace

Q_DECLARE_METATYPE(How)

class DialogsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void windows_data();
    void windows();
    void controls_data();
    void controls();

    void radioGroupLaysItemsInOneColumn();
    void optionsExchange_data();
    void optionsExchange();
    void optionsKeepsTheTextAsTyped();
    void optionsEnding_data();
    void optionsEnding();
    void optionsEnterAndEscOnRadioButton_data();
    void optionsEnterAndEscOnRadioButton();
    void optionsTabOrder();
    void levelGroupIsEtched();
    void optionsOpensWithFocusShownOnTheLevel_data();
    void optionsOpensWithFocusShownOnTheLevel();
    void spinEditStepsWithinRange_data();
    void spinEditStepsWithinRange();
    void spinEditField();

    void rulesText();
    void rulesClosesOnlyByItsButton_data();
    void rulesClosesOnlyByItsButton();

    void aboutText();
    void aboutPicture();
    void aboutAlwaysEndsWithOne_data();
    void aboutAlwaysEndsWithOne();

    void placement_data();
    void placement();
    void minimisedDialogComesBack_data();
    void minimisedDialogComesBack();

private:
    QWidget* mainWindow_ = nullptr;
    RulesDialog* rules_ = nullptr;
    OptionsDialog* options_ = nullptr;
    AboutDialog* about_ = nullptr;
};

void DialogsTest::initTestCase()
{
    // A stand-in for the main window, the dialogs' parent as at start-up.
    mainWindow_ = new QWidget;
    mainWindow_->setFixedSize(525, 424);
    mainWindow_->move(120, 60);
    mainWindow_->show();
    QVERIFY(QTest::qWaitForWindowExposed(mainWindow_));
    rules_ = new RulesDialog(mainWindow_);
    options_ = new OptionsDialog(mainWindow_);
    about_ = new AboutDialog(mainWindow_);
}

void DialogsTest::cleanupTestCase()
{
    delete mainWindow_;
}

void DialogsTest::cleanup()
{
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
    const auto windows = QApplication::topLevelWidgets();
    for (const QWidget* window : windows)
        QVERIFY2(window == mainWindow_ || !window->isVisible(), qPrintable(window->windowTitle() + " left open"));
}

void DialogsTest::windows_data()
{
    QTest::addColumn<QDialog*>("dialog");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QSize>("client");
    QTest::newRow("options") << static_cast<QDialog*>(options_) << "Опции игры" << QSize(268, 120);
    QTest::newRow("rules") << static_cast<QDialog*>(rules_) << "Правила игры" << QSize(393, 292);
    QTest::newRow("about") << static_cast<QDialog*>(about_) << "О программе" << QSize(246, 154);
}

void DialogsTest::windows()
{
    QFETCH(QDialog*, dialog);
    QFETCH(QString, caption);
    QFETCH(QSize, client);

    QCOMPARE(dialog->windowTitle(), caption);
    QCOMPARE(dialog->size(), client);
    QCOMPARE(dialog->minimumSize(), client);
    QCOMPARE(dialog->maximumSize(), client);

    const Qt::WindowFlags flags = dialog->windowFlags();
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Dialog);
    QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
    QVERIFY(flags.testFlag(Qt::WindowTitleHint));
    for (Qt::WindowType button : {Qt::WindowSystemMenuHint, Qt::WindowCloseButtonHint, Qt::WindowMinimizeButtonHint,
                                  Qt::WindowMaximizeButtonHint, Qt::WindowContextHelpButtonHint})
        QVERIFY2(!flags.testFlag(button), qPrintable(QString::number(button, 16)));

    QCOMPARE(dialog->grab().toImage().pixelColor(2, 2), FormColor);
    // Every control in the window font, none narrowed to make a text fit.
    const auto children = dialog->findChildren<QWidget*>();
    for (const QWidget* child : children)
        QVERIFY2(child->font() == AppFont(), child->metaObject()->className());
}

void DialogsTest::controls_data()
{
    QTest::addColumn<QWidget*>("control");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<QString>("caption");

    QTest::newRow("options level group") << static_cast<QWidget*>(options_->LevelGroup()) << QRect(8, 8, 89, 74)
                                         << " Сложность ";
    QTest::newRow("options delay label") << static_cast<QWidget*>(options_->DelayLabel()) << QRect(112, 24, 146, 13)
                                    << "Задержка хода компьютера:";
    QTest::newRow("options delay edit") << static_cast<QWidget*>(options_->DelayEdit()) << QRect(112, 44, 81, 22)
                                       << QString();
    QTest::newRow("options unit label") << static_cast<QWidget*>(options_->UnitLabel()) << QRect(196, 48, 61, 13)
                                    << "милисекунд";
    QTest::newRow("options OK") << static_cast<QWidget*>(options_->OkButton())
                                            << QRect(53, 90, 80, 25) << CyrillicOk;
    QTest::newRow("options Cancel") << static_cast<QWidget*>(options_->CancelButton())
                                            << QRect(137, 90, 80, 25) << "Отмена";
    QTest::newRow("rules text") << static_cast<QWidget*>(rules_->Text()) << QRect(8, 8, 377, 249) << QString();
    QTest::newRow("rules OK") << static_cast<QWidget*>(rules_->OkButton())
                                          << QRect(157, 263, 80, 25) << CyrillicOk;
    QTest::newRow("about picture") << static_cast<QWidget*>(about_->Picture()) << QRect(8, 8, 89, 111) << QString();
    QTest::newRow("about credits") << static_cast<QWidget*>(about_->Credits()) << QRect(104, 8, 137, 113)
                                       << QString();
    QTest::newRow("about OK") << static_cast<QWidget*>(about_->OkButton()) << QRect(78, 125, 90, 25)
                                        << CyrillicOk;
}

void DialogsTest::controls()
{
    QFETCH(QWidget*, control);
    QFETCH(QRect, place);
    QFETCH(QString, caption);

    QCOMPARE(control->geometry(), place);
    if (!caption.isNull()) {
        QCOMPARE(CaptionOf(control), caption);
        const int width = QFontMetrics(control->font()).horizontalAdvance(caption);
        QVERIFY2(width <= control->width(), qPrintable(QString("the caption needs %1 pixels").arg(width)));
    }
    if (qobject_cast<FlatButton*>(control))
        QCOMPARE(control->focusPolicy(), Qt::NoFocus);
}

void DialogsTest::radioGroupLaysItemsInOneColumn()
{
    const RadioGroup* group = options_->LevelGroup();
    QCOMPARE(group->Count(), 3);
    const QStringList texts{"Ребенок", "Школьник", "Студент"};
    ExecWith(*options_, [&] {
        int bottom = group->fontMetrics().height(); // below the frame caption
        for (int i = 0; i < group->Count(); ++i) {
            const QRadioButton* item = group->Item(i);
            QCOMPARE(item->text(), texts[i]);
            QCOMPARE(item->x(), group->Item(0)->x());
            QVERIFY2(item->y() >= bottom, qPrintable(texts[i]));
            QVERIFY2(group->rect().contains(item->geometry()), qPrintable(texts[i]));
            // The caption must not be cut off.
            QVERIFY2(item->sizeHint().width() <= item->width(), qPrintable(texts[i]));
            bottom = item->geometry().bottom() + 1;
        }
        options_->CancelButton()->click();
    });
}

void DialogsTest::optionsExchange_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("storedDelay");

    QTest::newRow("zero") << 0 << "0" << 1;
    QTest::newRow("negative") << 1 << "-5" << 1;
    QTest::newRow("above the maximum") << 2 << "5000" << 3000;
    QTest::newRow("empty") << 0 << "" << 1;
    QTest::newRow("no number") << 1 << "abc" << 1;
    QTest::newRow("minimum") << 2 << "1" << 1;
    QTest::newRow("maximum") << 0 << "3000" << 3000;
    QTest::newRow("in range") << 1 << "750" << 750;
    QTest::newRow("30 digits") << 2 << "123456789012345678901234567890" << 3000;
    QTest::newRow("30 digits negative") << 0 << "-123456789012345678901234567890" << 1;
}

void DialogsTest::optionsExchange()
{
    QFETCH(int, level);
    QFETCH(QString, typed);
    QFETCH(int, storedDelay);

    Settings settings;
    const int result = RunOptions(*options_, settings, [&] {
        // Loaded from the settings, as at the first opening.
        QCOMPARE(options_->LevelGroup()->CheckedIndex(), 2);
        QVERIFY(options_->LevelGroup()->Item(2)->isChecked());
        QCOMPARE(options_->DelayEdit()->text(), QString("300"));

        QTest::mouseClick(options_->LevelGroup()->Item(level), Qt::LeftButton);
        TypeDelay(*options_, typed);
        QCOMPARE(options_->DelayEdit()->text(), typed);
        QTest::mouseClick(options_->OkButton(), Qt::LeftButton);
    });
    QCOMPARE(result, 1);
    QCOMPARE(settings.difficulty, level);
    QCOMPARE(settings.delay, std::uint32_t(storedDelay));
}

void DialogsTest::optionsKeepsTheTextAsTyped()
{
    // The dialog hands the text over untouched: no trimming, no digit limit,
    // no fix-up when the spin edit loses the focus.
    for (const QString& typed : {QStringLiteral(" 42 "), QStringLiteral("000000000000000000000000000007"),
                                QStringLiteral("12abc"), QStringLiteral("+8")}) {
        QString seen;
        ExecWith(*options_, [&] {
            TypeDelay(*options_, typed);
            QTest::mouseClick(options_->LevelGroup()->Item(0), Qt::LeftButton);
            seen = options_->DelayEdit()->text();
            options_->OkButton()->click();
        });
        QCOMPARE(seen, typed);
    }
}

void DialogsTest::optionsEnding_data()
{
    QTest::addColumn<How>("how");
    QTest::addColumn<bool>("spinEditFocused"); // else no control has the focus
    QTest::addColumn<int>("result");

    QTest::newRow("OK button") << How::OkButton << true << 1;
    QTest::newRow("Enter in the spin edit") << How::Enter << true << 1;
    QTest::newRow("keypad Enter in the spin edit") << How::KeypadEnter << true << 1;
    QTest::newRow("Enter, dialog focused") << How::Enter << false << 1;
    QTest::newRow("Cancel button") << How::CancelButton << true << 2;
    QTest::newRow("Esc in the spin edit") << How::Esc << true << 2;
    QTest::newRow("Esc, dialog focused") << How::Esc << false << 2;
    QTest::newRow("close request, then Esc") << How::CloseRequest << true << 2;
}

void DialogsTest::optionsEnding()
{
    QFETCH(How, how);
    QFETCH(bool, spinEditFocused);
    QFETCH(int, result);

    Settings settings{1, 1200};
    const int ended = RunOptions(*options_, settings, [&] {
        QTest::mouseClick(options_->LevelGroup()->Item(2), Qt::LeftButton);
        TypeDelay(*options_, "77");
        if (!spinEditFocused) {
            options_->focusWidget()->clearFocus();
            QCOMPARE(options_->focusWidget(), nullptr);
        }
        switch (how) {
        case How::OkButton:
            QTest::mouseClick(options_->OkButton(), Qt::LeftButton);
            break;
        case How::CancelButton:
            QTest::mouseClick(options_->CancelButton(), Qt::LeftButton);
            break;
        case How::Enter:
            Press(*options_, Qt::Key_Return);
            break;
        case How::KeypadEnter:
            Press(*options_, Qt::Key_Enter);
            break;
        case How::Esc:
            Press(*options_, Qt::Key_Escape);
            break;
        case How::CloseRequest:
            QVERIFY(!options_->close());
            QVERIFY(options_->isVisible());
            Press(*options_, Qt::Key_Escape);
            break;
        }
    });
    QCOMPARE(ended, result);
    const Settings expected = result == 1 ? Settings{2, 77} : Settings{1, 1200};
    QCOMPARE(settings.difficulty, expected.difficulty);
    QCOMPARE(settings.delay, expected.delay);

    // The next opening shows what is stored, not what was left in the dialog.
    RunOptions(*options_, settings, [&] {
        QCOMPARE(options_->LevelGroup()->CheckedIndex(), expected.difficulty);
        QCOMPARE(options_->DelayEdit()->text(), QString::number(expected.delay));
        options_->CancelButton()->click();
    });
}

void DialogsTest::optionsEnterAndEscOnRadioButton_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::newRow("Enter") << Qt::Key_Return;
    QTest::newRow("keypad Enter") << Qt::Key_Enter;
    QTest::newRow("Esc") << Qt::Key_Escape;
}

void DialogsTest::optionsEnterAndEscOnRadioButton()
{
    QFETCH(Qt::Key, key);

    Settings settings{0, 500};
    const int result = RunOptions(*options_, settings, [&] {
        QTest::mouseClick(options_->LevelGroup()->Item(1), Qt::LeftButton);
        QCOMPARE(options_->focusWidget(), options_->LevelGroup()->Item(1));
        Press(*options_, key);
        QVERIFY(options_->isVisible());
        QCOMPARE(options_->LevelGroup()->CheckedIndex(), 1);
        QTest::mouseClick(options_->OkButton(), Qt::LeftButton);
    });
    QCOMPARE(result, 1);
    QCOMPARE(settings.difficulty, 1);
    QCOMPARE(settings.delay, 500u);
}

void DialogsTest::optionsTabOrder()
{
    // A dialog never shown before: the focus starts in the radio group, at its
    // selection, and Tab goes between the group and the spin edit only.
    OptionsDialog form(mainWindow_);
    form.LevelGroup()->SetCheckedIndex(2);
    form.SetDelay(300);
    ExecWith(form, [&] {
        QCOMPARE(form.focusWidget(), form.LevelGroup()->Item(2));
        Press(form, Qt::Key_Tab);
        QCOMPARE(form.focusWidget(), form.DelayEdit());
        Press(form, Qt::Key_Tab);
        QCOMPARE(form.focusWidget(), form.LevelGroup()->Item(2));
        Press(form, Qt::Key_Backtab);
        QCOMPARE(form.focusWidget(), form.DelayEdit());
        // Arrows inside the group move the selection and the tab stop with it.
        Press(form, Qt::Key_Backtab);
        Press(form, Qt::Key_Up);
        QCOMPARE(form.LevelGroup()->CheckedIndex(), 1);
        Press(form, Qt::Key_Tab);
        Press(form, Qt::Key_Tab);
        QCOMPARE(form.focusWidget(), form.LevelGroup()->Item(1));
        form.CancelButton()->click();
    });
}

void DialogsTest::levelGroupIsEtched()
{
    // The frame fills the group's place: a dark grey line with a white one a
    // pixel below and right of it, its top line through the caption's middle,
    // broken where the caption stands.
    RadioGroup* group = options_->LevelGroup();
    const QImage image = group->grab().toImage();
    const int w = group->width(), h = group->height();
    const int line = group->fontMetrics().height() / 2;
    const QColor dark(128, 128, 128), light(255, 255, 255);
    const int captionRight = group->CaptionLeft() + group->fontMetrics().horizontalAdvance(group->title());
    const struct {
        const char* where;
        QPoint pixel;
        QColor colour;
    } expected[] = {
        {"top line, left of the caption", {2, line}, dark},
        {"under the top line", {3, line + 1}, light},
        {"top line, right of the caption", {captionRight + 2, line}, dark},
        {"left line", {0, h / 2}, dark},
        {"beside the left line", {1, h / 2}, light},
        {"right line", {w - 2, h / 2}, dark},
        {"outside the right line", {w - 1, h / 2}, light},
        {"bottom line", {w / 2, h - 2}, dark},
        {"below the bottom line", {w / 2, h - 1}, light},
        {"above the frame", {3, 0}, FormColor},
        {"inside the frame", {w - 6, h - 6}, FormColor},
    };
    for (const auto& [where, pixel, colour] : expected)
        QVERIFY2(image.pixelColor(pixel) == colour,
                 qPrintable(QStringLiteral("%1 at (%2, %3): %4").arg(where).arg(pixel.x()).arg(pixel.y())
                                .arg(image.pixelColor(pixel).name())));
    // The caption stands on the line: letters in its middle row, no line between them.
    int letterPixels = 0, linePixels = 0;
    for (int x = group->CaptionLeft(); x < captionRight; ++x) {
        letterPixels += image.pixelColor(x, line).lightness() < 100;
        linePixels += image.pixelColor(x, line) == dark;
    }
    QVERIFY2(letterPixels > 3, "no caption on the frame's top line");
    QVERIFY2(linePixels < letterPixels, "the frame's line runs through the caption");
}

void DialogsTest::optionsOpensWithFocusShownOnTheLevel_data()
{
    QTest::addColumn<int>("level");
    QTest::newRow("Ребенок") << 0;
    QTest::newRow("Студент") << 2;
}

void DialogsTest::optionsOpensWithFocusShownOnTheLevel()
{
    QFETCH(int, level);
    // Left last time in the spin edit: the next opening starts at the level all the same.
    Settings settings{1, 300};
    RunOptions(*options_, settings, [&] {
        TypeDelay(*options_, "300");
        options_->CancelButton()->click();
    });
    settings.difficulty = level;
    RunOptions(*options_, settings, [&] {
        QRadioButton* item = options_->LevelGroup()->Item(level);
        QCOMPARE(options_->focusWidget(), item);
        QVERIFY(item->hasFocus());
        // The focus rectangle is drawn: the same button looks different without it.
        QVERIFY(options_->testAttribute(Qt::WA_KeyboardFocusChange));
        const QImage focused = item->grab().toImage();
        options_->setAttribute(Qt::WA_KeyboardFocusChange, false);
        QVERIFY(item->grab().toImage() != focused);
        options_->CancelButton()->click();
    });
}

void DialogsTest::spinEditStepsWithinRange_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<int>("presses");
    QTest::addColumn<QString>("after");

    QTest::newRow("up") << "300" << Qt::Key_Up << 1 << "301";
    QTest::newRow("down") << "300" << Qt::Key_Down << 1 << "299";
    QTest::newRow("up stops at 3000") << "2999" << Qt::Key_Up << 3 << "3000";
    QTest::newRow("down stops at 1") << "2" << Qt::Key_Down << 3 << "1";
    QTest::newRow("up from no number") << "abc" << Qt::Key_Up << 1 << "2";
    QTest::newRow("down from far above") << "99999999999999999999" << Qt::Key_Down << 1 << "2999";
    QTest::newRow("up from below") << "-40" << Qt::Key_Up << 1 << "2";
}

void DialogsTest::spinEditStepsWithinRange()
{
    QFETCH(QString, start);
    QFETCH(Qt::Key, key);
    QFETCH(int, presses);
    QFETCH(QString, after);

    ExecWith(*options_, [&] {
        TypeDelay(*options_, start);
        for (int i = 0; i < presses; ++i)
            Press(*options_, key);
        QCOMPARE(options_->DelayEdit()->text(), after);
        options_->CancelButton()->click();
    });
}

void DialogsTest::spinEditField()
{
    ExecWith(*options_, [&] {
        TypeDelay(*options_, "1");
        // Right of the text, left of the arrows: the field's own colour.
        const QImage field = options_->DelayEdit()->grab().toImage();
        QCOMPARE(field.pixelColor(45, field.height() / 2), FieldColor);
        options_->CancelButton()->click();
    });
}

void DialogsTest::rulesText()
{
    const QStringList expected{
        "Вашему вниманию предоставляется игра \"Залпоград\".",
        QString(), // our own credit line
        "У каждого игрока имеется по шесть кораблей:",
        "Один шестипалубный, один пятипалубный, два четырехпалубных, один ",
        "трехпалубный и один двухпалубный.",
        "При расстановке кораблей их можно ставить по-горизонтали, ",
        "по-вертикали и по-диагонали, но нельзя ставить встык с другими ",
        "кораблями.",
        "Каждая палуба кораблей стреляет по одному выстрелу, т.е. вы можете ",
        "сделать столько выстрелов, сколько у вас не подбитых палуб.",
        "Каждый игрок по очереди сначала метит те места, куда будет стрелять, ",
        "пока не закончится количество выстрелов или пока игрок намеренно ",
        "не прекратит стрельбу.",
        "После этого корабли проводят стрельбу по помеченным местам и ",
        "выводится поле противника с результатами.",
        "Победил тот игрок, который первым уничтожит корабли противника. ",
        "Желаю удачи!",
    };
    QTextEdit* memo = rules_->Text();
    const QStringList lines = memo->toPlainText().split('\n');
    QCOMPARE(lines.size(), expected.size());
    for (int i = 0; i < lines.size(); ++i) {
        if (i == 1)
            QVERIFY(!lines[i].trimmed().isEmpty());
        else
            QCOMPARE(lines[i], expected[i]);
    }

    QVERIFY(memo->isReadOnly());
    QVERIFY(!(memo->focusPolicy() & Qt::TabFocus));
    QCOMPARE(memo->lineWrapMode(), QTextEdit::WidgetWidth);
    QCOMPARE(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    for (QTextBlock block = memo->document()->begin(); block.isValid(); block = block.next())
        QVERIFY2(block.blockFormat().alignment() & Qt::AlignHCenter, qPrintable(block.text()));

    ExecWith(*rules_, [&] {
        // With no scroll bars, the wrapped text must fit the memo whole.
        QVERIFY2(memo->document()->size().height() <= memo->viewport()->height(),
                 qPrintable(QString("%1 > %2").arg(memo->document()->size().height()).arg(memo->viewport()->height())));
        const QImage picture = memo->grab().toImage();
        QCOMPARE(picture.pixelColor(memo->width() - 5, memo->height() - 5), FieldColor);
        rules_->OkButton()->click();
    });
}

void DialogsTest::rulesClosesOnlyByItsButton_data()
{
    QTest::addColumn<How>("how");
    QTest::addColumn<bool>("memoFocused");

    QTest::newRow("Esc") << How::Esc << false;
    QTest::newRow("Esc in the memo") << How::Esc << true;
    QTest::newRow("Enter") << How::Enter << false;
    QTest::newRow("Enter in the memo") << How::Enter << true;
    QTest::newRow("close request") << How::CloseRequest << false;
}

void DialogsTest::rulesClosesOnlyByItsButton()
{
    QFETCH(How, how);
    QFETCH(bool, memoFocused);

    const int result = ExecWith(*rules_, [&] {
        if (memoFocused) {
            QTest::mouseClick(rules_->Text()->viewport(), Qt::LeftButton);
            QCOMPARE(rules_->focusWidget(), rules_->Text());
        }
        if (how == How::CloseRequest)
            QVERIFY(!rules_->close());
        else
            Press(*rules_, how == How::Esc ? Qt::Key_Escape : Qt::Key_Return);
        QVERIFY(rules_->isVisible());
        QTest::mouseClick(rules_->OkButton(), Qt::LeftButton);
    });
    QCOMPARE(result, 1);
}

void DialogsTest::aboutText()
{
    const QLabel* text = about_->Credits();
    const QStringList lines = text->text().split('\n');
    QCOMPARE(lines.size(), 5);
    QCOMPARE(lines[0], QString("Залпоград. Версия 1.0"));
    // The credits state what holds: the year, the team and the licence.
    QCOMPARE(lines.mid(1), QStringList({"© 2026", "Команда Залпограда", "Лицензия GNU GPL", "версии 3 или новее"}));
    QVERIFY(text->alignment() & Qt::AlignHCenter);
    const QFontMetrics metrics(text->font());
    for (const QString& line : lines) {
        QVERIFY2(!line.trimmed().isEmpty(), "a credit line is empty");
        QVERIFY2(metrics.horizontalAdvance(line) <= text->width(), qPrintable(line + " is cut off"));
    }
    QVERIFY(lines.size() * metrics.lineSpacing() <= text->height());
}

void DialogsTest::aboutPicture()
{
    if (!QFile::exists(":/assets/about.jpg")) {
        QVERIFY(about_->Picture()->pixmap().isNull());
        QSKIP("the about picture is not in the resources yet");
    }
    const QPixmap picture = about_->Picture()->pixmap();
    QVERIFY(!picture.isNull());
    QCOMPARE(picture.size(), QSize(89, 111));
    QCOMPARE(about_->Picture()->size(), picture.size());
    QVERIFY(!about_->Picture()->hasScaledContents());
}

void DialogsTest::aboutAlwaysEndsWithOne_data()
{
    QTest::addColumn<How>("how");
    QTest::newRow("button") << How::OkButton;
    QTest::newRow("Enter") << How::Enter;
    QTest::newRow("keypad Enter") << How::KeypadEnter;
    QTest::newRow("Esc") << How::Esc;
    QTest::newRow("close request, then Esc") << How::CloseRequest;
}

void DialogsTest::aboutAlwaysEndsWithOne()
{
    QFETCH(How, how);

    const int result = ExecWith(*about_, [&] {
        QCOMPARE(about_->focusWidget(), nullptr);
        switch (how) {
        case How::OkButton:
            QTest::mouseClick(about_->OkButton(), Qt::LeftButton);
            break;
        case How::Enter:
            Press(*about_, Qt::Key_Return);
            break;
        case How::KeypadEnter:
            Press(*about_, Qt::Key_Enter);
            break;
        case How::Esc:
            Press(*about_, Qt::Key_Escape);
            break;
        case How::CloseRequest:
            QVERIFY(!about_->close());
            QVERIFY(about_->isVisible());
            Press(*about_, Qt::Key_Escape);
            break;
        case How::CancelButton:
            break;
        }
    });
    QCOMPARE(result, 1);
}

void DialogsTest::placement_data()
{
    QTest::addColumn<QString>("which");
    QTest::newRow("rules") << "rules";
    QTest::newRow("options") << "options";
    QTest::newRow("about") << "about";
}

void DialogsTest::placement()
{
    QFETCH(QString, which);

    // Fresh dialogs: the fixture's have been shown already.
    std::unique_ptr<QDialog> dialog;
    std::function<void()> close;
    if (which == "rules") {
        auto* form = new RulesDialog(mainWindow_);
        close = [form] { form->OkButton()->click(); };
        dialog.reset(form);
    } else if (which == "options") {
        auto* form = new OptionsDialog(mainWindow_);
        close = [form] { form->CancelButton()->click(); };
        dialog.reset(form);
    } else {
        auto* form = new AboutDialog(mainWindow_);
        close = [form] { form->OkButton()->click(); };
        dialog.reset(form);
    }

    const QPoint movedTo(30, 20);
    ExecWith(*dialog, [&] {
        const QPoint offset = dialog->frameGeometry().center() - mainWindow_->frameGeometry().center();
        QVERIFY2(offset.manhattanLength() <= 2, qPrintable(QString("off centre by %1, %2").arg(offset.x()).arg(offset.y())));
        // Moved as the window manager moves it when the user drags the title bar.
        dialog->windowHandle()->setPosition(movedTo);
        QTRY_COMPARE(dialog->geometry().topLeft(), movedTo);
        close();
    });

    const QPoint mainWindowWas = mainWindow_->pos();
    mainWindow_->move(mainWindowWas + QPoint(40, 30));
    ExecWith(*dialog, [&] {
        QCOMPARE(dialog->geometry().topLeft(), movedTo);
        close();
    });
    mainWindow_->move(mainWindowWas);
}

void DialogsTest::minimisedDialogComesBack_data()
{
    QTest::addColumn<QDialog*>("dialog");
    QTest::newRow("options") << static_cast<QDialog*>(options_);
    QTest::newRow("rules") << static_cast<QDialog*>(rules_);
    QTest::newRow("about") << static_cast<QDialog*>(about_);
}

void DialogsTest::minimisedDialogComesBack()
{
    QFETCH(QDialog*, dialog);
    // A window manager that offers to minimise a modal dialog minimises its
    // owner with it: both come back, and the dialog stays open.
    const int result = ExecWith(*dialog, [&] {
        mainWindow_->setWindowState(Qt::WindowMinimized);
        dialog->setWindowState(Qt::WindowMinimized);
        QTRY_VERIFY(!(dialog->windowState() & Qt::WindowMinimized));
        QVERIFY(!(mainWindow_->windowState() & Qt::WindowMinimized));
        QVERIFY(dialog->isVisible());
        dialog->done(1);
    });
    QCOMPARE(result, 1);
}

QTEST_MAIN(DialogsTest)
#include "dialogs_test.moc"
