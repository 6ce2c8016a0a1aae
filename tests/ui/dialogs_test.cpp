// The options, rules and about dialogs of the real main window, opened by
// its buttons and answered inside their own loops: real key presses through
// the dialog's window, real clicks, and what the game keeps after them.
#include "about_dialog.h"
#include "delay_spin_box.h"
#include "flat_button.h"
#include "look.h"
#include "options_dialog.h"
#include "radio_group.h"
#include "rules_dialog.h"
#include "ui_fixture.h"

#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QWindow>

#include <cstdint>
#include <functional>

using namespace uitest;

namespace {

// What RunDialog returns for a dialog that never ended by itself.
constexpr int NotEnded = -99;

// Opens a dialog with its button on the main window and runs `answer`
// inside the dialog's loop; the result the dialog ended with, as its exec()
// handed it to the window.
int RunDialog(SideButton opener, const std::function<void()>& answer)
{
    // An opener other than Options or Rules gets the about dialog, so callers pass just those two
    // or About. The casts give the branches one common pointer type.
    QDialog* dialog = opener == SideButton::Options ? static_cast<QDialog*>(OptionsDialogOf())
                      : opener == SideButton::Rules ? static_cast<QDialog*>(RulesDialogOf())
                                                    : static_cast<QDialog*>(AboutDialogOf());
    // Written by the lambda below when the dialog emits finished(). It keeps NotEnded if that
    // signal never comes, so a caller comparing with 1 or 2 fails instead of reading a stale code.
    int result = NotEnded;
    const auto ended = QObject::connect(dialog, &QDialog::finished, [&result](int code) { result = code; });
    // Set up before the click, because the click runs the dialog's own loop and comes back only
    // after that loop has ended. `answer` runs only if the modal widget is the expected dialog; it
    // must end the dialog itself.
    const auto seen = WhenModal([&](QWidget* modal) {
        if (modal == dialog)
            answer();
    });
    QTest::mouseClick(ButtonOf(opener), Qt::LeftButton);
    // The dialog is opened more than once in some tests, and the lambda refers to the local
    // `result`. A connection left in place would write to a dead variable at the next ending.
    QObject::disconnect(ended);
    // With no modal dialog seen, the watch is called off, so that it cannot later run `answer`
    // against locals of a caller that has already returned. qFail records the failure, and the
    // function still returns NotEnded.
    if (!seen->answered) {
        StopWatching(seen);
        QTest::qFail("the dialog did not open", __FILE__, __LINE__);
    }
    return result;
}

// Hands the options dialog to `answer` by reference and passes on the code it ended with: in these
// tests 1 for OK and 2 for Cancel.
int RunOptions(const std::function<void(OptionsDialog&)>& answer)
{
    return RunDialog(SideButton::Options, [&] { answer(*OptionsDialogOf()); });
}

// Sends the key to the dialog's native window, so Qt routes it to whichever widget has the focus,
// or to the dialog if none has. The native window must exist, hence the calls from inside
// RunDialog's answer.
void Press(QDialog& dialog, Qt::Key key)
{
    QTest::keyClick(dialog.windowHandle(), key);
}

// Replaces the spin edit's text by typing, as the user would.
void TypeDelay(OptionsDialog& form, const QString& text)
{
    // Select all and Backspace empty the field before typing. Typing over the selection would not
    // be enough: for an empty `text` keyClicks sends nothing, and the old number would stay. The
    // focus remains in the spin edit afterwards, which several callers rely on.
    DelayEditOf(&form)->setFocus();
    DelayEditOf(&form)->selectAll();
    QTest::keyClick(DelayEditOf(&form), Qt::Key_Backspace);
    QTest::keyClicks(DelayEditOf(&form), text);
}

// What the game keeps of the options.
struct Settings {
    // An index as LevelIndex gives it, matching the position of the radio button in the level
    // group: 0 for the first item, 2 for the last.
    int level;
    std::uint32_t delay;
};

Settings Stored()
{
    // Read from the match and not from the dialog's controls, so a value that was only typed or
    // clicked but never accepted does not show here.
    return {int(LevelIndex(Window()->Match().Level())), Window()->Match().ShotDelay()};
}

// As an earlier opening of the dialog would have stored them.
void Store(Settings settings)
{
    // The result of LevelAt is dereferenced without a check, so `settings.level` must be a valid
    // index. The tests pass 0 to 2.
    Window()->Match().SetLevel(*LevelAt(settings.level));
    Window()->Match().SetShotDelay(settings.delay);
}

// Takes the short names used in the data tables. A name that is neither "options" nor "rules"
// yields the about dialog, so a misspelt row would test that one without complaint.
QDialog* DialogNamed(const QString& name)
{
    if (name == "options")
        return OptionsDialogOf();
    if (name == "rules")
        return RulesDialogOf();
    return AboutDialogOf();
}

// Must agree with DialogNamed: for one name both have to give the same dialog, or RunDialog's
// answer would handle a dialog that was not opened.
SideButton OpenerOf(const QString& name)
{
    return name == "options" ? SideButton::Options : name == "rules" ? SideButton::Rules : SideButton::About;
}

QWidget* ControlNamed(const QString& name)
{
    // The map is built anew at each call, so its pointers belong to the dialogs that exist now.
    // The keys are the strings in the "control" column of controls_data().
    OptionsDialog* options = OptionsDialogOf();
    const std::map<QString, QWidget*> controls{
        {"options level group", LevelGroupOf(options)}, {"options delay label", DelayLabelOf(options)},
        {"options delay edit", DelayEditOf(options)},   {"options unit label", UnitLabelOf(options)},
        {"options OK", OkButtonOf(options)},            {"options Cancel", CancelButtonOf(options)},
        {"rules text", RulesTextOf(RulesDialogOf())},      {"rules OK", OkButtonOf(RulesDialogOf())},
        {"about picture", PictureOf(AboutDialogOf())}, {"about credits", CreditsOf(AboutDialogOf())},
        {"about OK", OkButtonOf(AboutDialogOf())},
    };
    // at() throws for a name that is not in the map, where operator[] would not compile on a const
    // map.
    return controls.at(name);
}

// Group boxes call their caption a title, buttons and labels a text. The three Qt classes do not
// derive from one another, so the order of the casts does not matter. Other widgets give a null
// string.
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

// The ways to end a dialog, shared by the tests of all three. Enter and KeypadEnter are apart
// because Qt has two key codes for them, Key_Return and Key_Enter, and a dialog could handle one
// and miss the other.
enum class How { OkButton, CancelButton, Enter, Esc, KeypadEnter, CloseRequest };

} // namespace

// Lets addColumn and QFETCH carry How in a test table. The macro specialises a Qt template, so it
// stands outside the anonymous namespace and ahead of its first use.
Q_DECLARE_METATYPE(How)

class DialogsTest : public ProgramTest {
    Q_OBJECT

private slots:
    // Qt Test pairs the slots by name: the function ending in _data fills a table, and the
    // function without that ending runs once for each row of it.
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
    void rulesAlwaysEndWithOne_data();
    void rulesAlwaysEndWithOne();

    void aboutText();
    void aboutPicture();
    void aboutAlwaysEndsWithOne_data();
    void aboutAlwaysEndsWithOne();

    void placement_data();
    void placement();
    void minimisedDialogComesBack_data();
    void minimisedDialogComesBack();
};

void DialogsTest::windows_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QSize>("client");
    QTest::newRow("options") << "options" << "Опции игры" << QSize(268, 120);
    QTest::newRow("rules") << "rules" << "Правила игры" << QSize(393, 292);
    QTest::newRow("about") << "about" << "О программе" << QSize(246, 154);
}

void DialogsTest::windows()
{
    QFETCH(QString, dialog);
    QFETCH(QString, caption);
    QFETCH(QSize, client);
    QDialog* form = DialogNamed(dialog);

    QCOMPARE(form->windowTitle(), caption);
    QCOMPARE(form->size(), client);
    // A minimum and a maximum both equal to the size are what make the window fixed; the size
    // alone would still let the user drag its edges.
    QCOMPARE(form->minimumSize(), client);
    QCOMPARE(form->maximumSize(), client);

    const Qt::WindowFlags flags = form->windowFlags();
    // Qt::Dialog is made of more than one bit, one of them shared with Qt::Window, so the type is
    // compared whole under the mask. The hints below are single bits and can be tested one by one.
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Dialog);
    // Without this hint Qt adds its default title bar buttons by itself, and leaving out the
    // others would not keep them away.
    QVERIFY(flags.testFlag(Qt::CustomizeWindowHint));
    QVERIFY(flags.testFlag(Qt::WindowTitleHint));
    for (Qt::WindowType button : {Qt::WindowSystemMenuHint, Qt::WindowCloseButtonHint, Qt::WindowMinimizeButtonHint,
                                  Qt::WindowMaximizeButtonHint, Qt::WindowContextHelpButtonHint})
        QVERIFY2(!flags.testFlag(button), qPrintable(QString::number(button, 16)));

    // The pixel lies in the bare margin: in all three dialogs the controls start at (8, 8) or
    // further in, as controls_data() lists them.
    QCOMPARE(form->grab().toImage().pixelColor(2, 2), FormColor);
    // Every control in the window font, none narrowed to make a text fit.
    const auto children = form->findChildren<QWidget*>();
    // findChildren goes down through all levels, so widgets inside the controls, such as the
    // memo's viewport, must have the same font too.
    for (const QWidget* child : children)
        QVERIFY2(child->font() == AppFont(), child->metaObject()->className());
}

void DialogsTest::controls_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QRect>("place");
    QTest::addColumn<QString>("caption");

    QTest::newRow("options level group") << "options level group" << QRect(8, 8, 89, 74) << " Сложность ";
    // The spaces at both ends are part of the title and are compared as well.
    QTest::newRow("options delay label") << "options delay label" << QRect(112, 24, 146, 13)
                                         << "Задержка хода компьютера:";
    // A null caption, as opposed to an empty one, tells controls() that this control has no
    // caption to check.
    QTest::newRow("options delay edit") << "options delay edit" << QRect(112, 44, 81, 22) << QString();
    QTest::newRow("options unit label") << "options unit label" << QRect(196, 48, 61, 13) << "милисекунд";
    QTest::newRow("options OK") << "options OK" << QRect(53, 90, 80, 25) << CyrillicOk;
    QTest::newRow("options Cancel") << "options Cancel" << QRect(137, 90, 80, 25) << "Отмена";
    QTest::newRow("rules text") << "rules text" << QRect(8, 8, 377, 249) << QString();
    QTest::newRow("rules OK") << "rules OK" << QRect(157, 263, 80, 25) << CyrillicOk;
    QTest::newRow("about picture") << "about picture" << QRect(8, 8, 89, 111) << QString();
    QTest::newRow("about credits") << "about credits" << QRect(104, 8, 137, 113) << QString();
    QTest::newRow("about OK") << "about OK" << QRect(78, 125, 90, 25) << CyrillicOk;
}

void DialogsTest::controls()
{
    QFETCH(QString, control);
    QFETCH(QRect, place);
    QFETCH(QString, caption);
    const QWidget* widget = ControlNamed(control);

    QCOMPARE(widget->geometry(), place);
    if (!caption.isNull()) {
        QCOMPARE(CaptionOf(widget), caption);
        // Controls have fixed places, so a caption wider than its widget would be cut and not make
        // it grow. The delay label, for example, has 146 pixels for its text.
        const int width = QFontMetrics(widget->font()).horizontalAdvance(caption);
        QVERIFY2(width <= widget->width(), qPrintable(QString("the caption needs %1 pixels").arg(width)));
    }
    // Only the rules' "ОК" takes the keyboard, and only by Tab: the rules
    // have no other control a keyboard could reach.
    if (qobject_cast<const FlatButton*>(widget))
        QCOMPARE(widget->focusPolicy(), widget == OkButtonOf(RulesDialogOf()) ? Qt::TabFocus : Qt::NoFocus);
}

void DialogsTest::radioGroupLaysItemsInOneColumn()
{
    const RadioGroup* group = LevelGroupOf(OptionsDialogOf());
    QCOMPARE(group->Count(), 3);
    const QStringList texts{"Ребенок", "Школьник", "Студент"};
    RunOptions([&](OptionsDialog& form) {
        // The lowest y at which the next item may start. QRect::bottom() is the last row inside
        // the rectangle, so one is added after each item: an item at y 20 that is 17 high has
        // bottom() 36, and the next may start at 37.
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
        CancelButtonOf(&form)->click();
    });
}

// Each row gives the text typed and the delay the game must hold afterwards. The limits are 1 and
// 3000: "-5" and "0" come up to 1, "5000" comes down to 3000, and text with no number in it counts
// as 1.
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
    // Too long for any built-in integer, so a plain conversion fails just as it does for "abc".
    // The results must differ all the same: this one ends at 3000 and the negative one below at 1,
    // so the sign has to survive the overflow.
    QTest::newRow("30 digits") << 2 << "123456789012345678901234567890" << 3000;
    QTest::newRow("30 digits negative") << 0 << "-123456789012345678901234567890" << 1;
}

// The first opening shows what a new game holds; OK stores the level and the
// delay brought within its limits, and the computer's shot timer takes the delay.
void DialogsTest::optionsExchange()
{
    QFETCH(int, level);
    QFETCH(QString, typed);
    QFETCH(int, storedDelay);

    const int result = RunOptions([&](OptionsDialog& form) {
        QCOMPARE(LevelGroupOf(&form)->CheckedIndex(), 2);
        QVERIFY(LevelGroupOf(&form)->Item(2)->isChecked());
        QCOMPARE(LevelGroupOf(&form)->Item(2)->text(), QStringLiteral("Студент"));
        QCOMPARE(DelayEditOf(&form)->text(), QString("300"));

        // In the rows with level 2 the button is checked already; a click on a checked radio
        // button leaves it checked.
        QTest::mouseClick(LevelGroupOf(&form)->Item(level), Qt::LeftButton);
        TypeDelay(form, typed);
        // The limits are not applied while typing: "5000" still reads "5000" here, and becomes
        // 3000 only in what OK stores.
        QCOMPARE(DelayEditOf(&form)->text(), typed);
        QTest::mouseClick(OkButtonOf(&form), Qt::LeftButton);
    });
    QCOMPARE(result, int(OptionsDialog::Ok));
    QCOMPARE(Stored().level, level);
    QCOMPARE(Stored().delay, std::uint32_t(storedDelay));
    // The timer must have the new interval as soon as the dialog has closed, with no shot in
    // between.
    QCOMPARE(std::uint32_t(TimerOf(TimerId::ComputerShot)->interval()), std::uint32_t(storedDelay));
}

void DialogsTest::optionsKeepsTheTextAsTyped()
{
    // The dialog hands the text over untouched: no trimming, no digit limit,
    // no fix-up when the spin edit loses the focus.
    for (const QString& typed : {QStringLiteral(" 42 "), QStringLiteral("000000000000000000000000000007"),
                                QStringLiteral("12abc"), QStringLiteral("+8")}) {
        QString seen;
        RunOptions([&](OptionsDialog& form) {
            TypeDelay(form, typed);
            // The click takes the focus out of the spin edit, which is the moment a stock QSpinBox
            // would correct its text. The text is read after it and before OK.
            QTest::mouseClick(LevelGroupOf(&form)->Item(0), Qt::LeftButton);
            seen = DelayEditOf(&form)->text();
            OkButtonOf(&form)->click();
        });
        QCOMPARE(seen, typed);
    }
}

// Result 1 means the values are stored, 2 that they are dropped. The same keys are tried with the
// focus in the spin edit and with no focus at all, because the edit sees a key first and could
// swallow it.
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

    // Both values differ from the 2 and 77 entered below, so a dialog that stored on Cancel, or
    // stored only one of the two on OK, would be found out.
    Store({1, 1200});
    const int ended = RunOptions([&](OptionsDialog& form) {
        QTest::mouseClick(LevelGroupOf(&form)->Item(2), Qt::LeftButton);
        TypeDelay(form, "77");
        if (!spinEditFocused) {
            // TypeDelay has left the focus in the spin edit, so there is a focus widget to clear.
            // After this, keys sent to the window reach the dialog itself.
            form.focusWidget()->clearFocus();
            QCOMPARE(form.focusWidget(), nullptr);
        }
        switch (how) {
        case How::OkButton:
            QTest::mouseClick(OkButtonOf(&form), Qt::LeftButton);
            break;
        case How::CancelButton:
            QTest::mouseClick(CancelButtonOf(&form), Qt::LeftButton);
            break;
        case How::Enter:
            Press(form, Qt::Key_Return);
            break;
        case How::KeypadEnter:
            Press(form, Qt::Key_Enter);
            break;
        case How::Esc:
            Press(form, Qt::Key_Escape);
            break;
        case How::CloseRequest:
            // close() returns false when the widget refuses the close event. The dialog must still
            // be open then, and Esc is needed to end its loop; the expected 2 comes from Esc.
            QVERIFY(!form.close());
            QVERIFY(form.isVisible());
            Press(form, Qt::Key_Escape);
            break;
        }
    });
    QCOMPARE(ended, result);
    const Settings expected = result == 1 ? Settings{2, 77} : Settings{1, 1200};
    QCOMPARE(Stored().level, expected.level);
    QCOMPARE(Stored().delay, expected.delay);

    // The next opening shows what is stored, not what was left in the dialog.
    RunOptions([&](OptionsDialog& form) {
        QCOMPARE(LevelGroupOf(&form)->CheckedIndex(), expected.level);
        QCOMPARE(DelayEditOf(&form)->text(), QString::number(expected.delay));
        CancelButtonOf(&form)->click();
    });
}

void DialogsTest::optionsEnterAndEscOnRadioButton_data()
{
    QTest::addColumn<Qt::Key>("key");
    QTest::newRow("Enter") << Qt::Key_Return;
    QTest::newRow("keypad Enter") << Qt::Key_Enter;
    QTest::newRow("Esc") << Qt::Key_Escape;
}

// On a focused radio button Enter and Esc do nothing, unlike in the spin edit or with no focus,
// where optionsEnding() expects them to end the dialog. The key must neither close the dialog nor
// change the selection.
void DialogsTest::optionsEnterAndEscOnRadioButton()
{
    QFETCH(Qt::Key, key);

    Store({0, 500});
    const int result = RunOptions([&](OptionsDialog& form) {
        QTest::mouseClick(LevelGroupOf(&form)->Item(1), Qt::LeftButton);
        // Makes sure the click has moved the focus to the item; otherwise the key would go
        // elsewhere and the test would prove nothing about radio buttons.
        QCOMPARE(form.focusWidget(), LevelGroupOf(&form)->Item(1));
        Press(form, key);
        QVERIFY(form.isVisible());
        QCOMPARE(LevelGroupOf(&form)->CheckedIndex(), 1);
        QTest::mouseClick(OkButtonOf(&form), Qt::LeftButton);
    });
    QCOMPARE(result, int(OptionsDialog::Ok));
    QCOMPARE(Stored().level, 1);
    // The delay was not touched, so OK writes back the 500 the dialog was opened with.
    QCOMPARE(Stored().delay, 500u);
}

void DialogsTest::optionsTabOrder()
{
    // The dialog's first opening: the focus starts in the radio group, at its
    // selection, and Tab goes between the group and the spin edit only.
    RunOptions([](OptionsDialog& form) {
        // The group is one tab stop, its checked item, and the flat buttons take no focus. Two
        // Tabs therefore lead back to the start, and Backtab from the group wraps round to the
        // spin edit.
        QCOMPARE(form.focusWidget(), LevelGroupOf(&form)->Item(2));
        Press(form, Qt::Key_Tab);
        QCOMPARE(form.focusWidget(), DelayEditOf(&form));
        Press(form, Qt::Key_Tab);
        QCOMPARE(form.focusWidget(), LevelGroupOf(&form)->Item(2));
        Press(form, Qt::Key_Backtab);
        QCOMPARE(form.focusWidget(), DelayEditOf(&form));
        // Arrows inside the group move the selection and the tab stop with it.
        Press(form, Qt::Key_Backtab);
        // The Up key moves the selection from item 2 to item 1. The two Tabs after it pass through
        // the spin edit and must land on item 1, not on the item that was the stop before.
        Press(form, Qt::Key_Up);
        QCOMPARE(LevelGroupOf(&form)->CheckedIndex(), 1);
        Press(form, Qt::Key_Tab);
        Press(form, Qt::Key_Tab);
        QCOMPARE(form.focusWidget(), LevelGroupOf(&form)->Item(1));
        CancelButtonOf(&form)->click();
    });
}

void DialogsTest::levelGroupIsEtched()
{
    // The frame fills the group's place: a dark grey line with a white one a
    // pixel below and right of it, its top line through the caption's middle,
    // broken where the caption stands.
    RadioGroup* group = LevelGroupOf(OptionsDialogOf());
    const QImage image = group->grab().toImage();
    const int w = group->width(), h = group->height();
    // The frame's top line runs at half the caption's height, not at the widget's top edge, so
    // pixels above it still show the dialog's colour.
    const int line = group->fontMetrics().height() / 2;
    const QColor dark(128, 128, 128), light(255, 255, 255);
    // The first column after the caption. The probe to its right stands 2 pixels further on, clear
    // of the gap.
    const int captionRight = group->CaptionLeft() + group->fontMetrics().horizontalAdvance(group->title());
    // One probe per side and colour. With the group's 89 by 74 pixels, the right pair is at x 87
    // (dark) and 88 (white), the bottom pair at y 72 and 73: the white line takes the outermost
    // pixels there, while on the left the dark one does.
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
        // The line's grey has a lightness of 128, so the limit of 100 counts dark letter pixels
        // and leaves the line out.
        letterPixels += image.pixelColor(x, line).lightness() < 100;
        linePixels += image.pixelColor(x, line) == dark;
    }
    QVERIFY2(letterPixels > 3, "no caption on the frame's top line");
    // A few pixels of exactly the line's grey may come from smoothed letter edges, so they need
    // not be zero, only fewer than the letters' own.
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
    Store({1, 300});
    // This opening only moves the focus to the spin edit and cancels. The level stored is 1, so
    // the second opening, with 0 or 2, also has to move the selection.
    RunOptions([](OptionsDialog& form) {
        TypeDelay(form, "300");
        CancelButtonOf(&form)->click();
    });
    Store({level, 300});
    RunOptions([&](OptionsDialog& form) {
        QRadioButton* item = LevelGroupOf(&form)->Item(level);
        QCOMPARE(form.focusWidget(), item);
        QVERIFY(item->hasFocus());
        // The focus rectangle is drawn: the same button looks different without it.
        QVERIFY(form.testAttribute(Qt::WA_KeyboardFocusChange));
        // Qt styles look at this attribute of the window to decide whether to draw the focus
        // rectangle. Nothing else changes between the two pictures, so a difference can only come
        // from that.
        const QImage focused = item->grab().toImage();
        form.setAttribute(Qt::WA_KeyboardFocusChange, false);
        QVERIFY(item->grab().toImage() != focused);
        CancelButtonOf(&form)->click();
    });
}

// A step starts from the text brought within 1 to 3000, not from the text as it stands: "abc" and
// "-40" count as 1, so Up gives 2, and the twenty nines count as 3000, so Down gives 2999. At a
// limit further presses change nothing and do not wrap round.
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

    RunOptions([&](OptionsDialog& form) {
        TypeDelay(form, start);
        // TypeDelay has left the focus in the spin edit, so keys sent to the window arrive there.
        for (int i = 0; i < presses; ++i)
            Press(form, key);
        QCOMPARE(DelayEditOf(&form)->text(), after);
        CancelButtonOf(&form)->click();
    });
}

void DialogsTest::spinEditField()
{
    RunOptions([](OptionsDialog& form) {
        // A single digit keeps the text short, so that column 45 of the 81 pixel wide edit is bare
        // field.
        TypeDelay(form, "1");
        // Right of the text, left of the arrows: the field's own colour.
        const QImage field = DelayEditOf(&form)->grab().toImage();
        QCOMPARE(field.pixelColor(45, field.height() / 2), FieldColor);
        CancelButtonOf(&form)->click();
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
    QTextEdit* memo = RulesTextOf(RulesDialogOf());
    // toPlainText() puts a line break between blocks and none where a block wraps, so the entries
    // match blocks, however the text is laid out.
    const QStringList lines = memo->toPlainText().split('\n');
    // Checked before the loop, which uses one index for both lists.
    QCOMPARE(lines.size(), expected.size());
    for (int i = 0; i < lines.size(); ++i) {
        if (i == 1)
            QVERIFY(!lines[i].trimmed().isEmpty());
        else
            QCOMPARE(lines[i], expected[i]);
    }

    QVERIFY(memo->isReadOnly());
    QVERIFY(memo->focusPolicy() & Qt::TabFocus); // the keyboard reads it line by line
    QCOMPARE(memo->lineWrapMode(), QTextEdit::WidgetWidth);
    QCOMPARE(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // Alignment belongs to each block in a QTextDocument, so one centred line says nothing about
    // the others.
    for (QTextBlock block = memo->document()->begin(); block.isValid(); block = block.next())
        QVERIFY2(block.blockFormat().alignment() & Qt::AlignHCenter, qPrintable(block.text()));

    // The height is measured with the dialog open, since it depends on the width at which the memo
    // wraps its text.
    RunDialog(SideButton::Rules, [&] {
        // With no scroll bars, the wrapped text must fit the memo whole.
        QVERIFY2(memo->document()->size().height() <= memo->viewport()->height(),
                 qPrintable(QString("%1 > %2").arg(memo->document()->size().height()).arg(memo->viewport()->height())));
        const QImage picture = memo->grab().toImage();
        // Five pixels in from the corner, past the memo's frame and inside its field.
        QCOMPARE(picture.pixelColor(memo->width() - 5, memo->height() - 5), FieldColor);
        OkButtonOf(RulesDialogOf())->click();
    });
}

// The rows with the focus in the memo matter because a text edit handles keys itself: read-only or
// not, it has to let Enter and Esc through to the dialog.
void DialogsTest::rulesAlwaysEndWithOne_data()
{
    QTest::addColumn<How>("how");
    QTest::addColumn<bool>("memoFocused");

    QTest::newRow("button") << How::OkButton << false;
    QTest::newRow("Esc") << How::Esc << false;
    QTest::newRow("Esc in the memo") << How::Esc << true;
    QTest::newRow("Enter") << How::Enter << false;
    QTest::newRow("Enter in the memo") << How::Enter << true;
    QTest::newRow("keypad Enter") << How::KeypadEnter << false;
    QTest::newRow("close request, then Esc") << How::CloseRequest << false;
}

// F1 opens them with nothing but the keyboard: Enter and Esc close them, as
// they close the about dialog, and a close request from the window manager
// still does not.
void DialogsTest::rulesAlwaysEndWithOne()
{
    QFETCH(How, how);
    QFETCH(bool, memoFocused);

    RulesDialog* rules = RulesDialogOf();
    const int result = RunDialog(SideButton::Rules, [&] {
        if (memoFocused) {
            // In a QTextEdit the viewport takes the mouse, while the focus goes to the edit
            // itself, as the next line checks.
            QTest::mouseClick(RulesTextOf(rules)->viewport(), Qt::LeftButton);
            QCOMPARE(rules->focusWidget(), RulesTextOf(rules));
        }
        switch (how) {
        case How::OkButton:
            QTest::mouseClick(OkButtonOf(rules), Qt::LeftButton);
            break;
        case How::Enter:
            Press(*rules, Qt::Key_Return);
            break;
        case How::KeypadEnter:
            Press(*rules, Qt::Key_Enter);
            break;
        case How::Esc:
            Press(*rules, Qt::Key_Escape);
            break;
        case How::CloseRequest:
            QVERIFY(!rules->close());
            QVERIFY(rules->isVisible());
            Press(*rules, Qt::Key_Escape);
            break;
        // No row uses this value; the case is here so that the switch names the whole enum. A row
        // with it would leave the dialog open.
        case How::CancelButton:
            break;
        }
    });
    // Every way out gives 1, Esc as well, where the options dialog gives 2.
    QCOMPARE(result, 1);
}

void DialogsTest::aboutText()
{
    const QLabel* text = CreditsOf(AboutDialogOf());
    const QStringList lines = text->text().split('\n');
    // One line for name and version and four compared as a list below.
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
    // The label is 113 pixels high, so its five lines fit as long as the font's line spacing is at
    // most 22.
    QVERIFY(lines.size() * metrics.lineSpacing() <= text->height());
}

void DialogsTest::aboutPicture()
{
    const QLabel* picture = PictureOf(AboutDialogOf());
    // Without the picture in the resources the label must stay empty; the test is then reported as
    // skipped, not passed.
    if (!QFile::exists(":/assets/about.jpg")) {
        QVERIFY(picture->pixmap().isNull());
        QSKIP("the about picture is not in the resources yet");
    }
    QVERIFY(!picture->pixmap().isNull());
    QCOMPARE(picture->pixmap().size(), QSize(89, 111));
    // Label and pixmap have the same size and scaling is off, so the picture is shown pixel for
    // pixel.
    QCOMPARE(picture->size(), picture->pixmap().size());
    QVERIFY(!picture->hasScaledContents());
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

    AboutDialog* about = AboutDialogOf();
    const int result = RunDialog(SideButton::About, [&] {
        // The about dialog's button takes no focus, so Enter and Esc have to be handled by the
        // dialog itself.
        QCOMPARE(about->focusWidget(), nullptr);
        switch (how) {
        case How::OkButton:
            QTest::mouseClick(OkButtonOf(about), Qt::LeftButton);
            break;
        case How::Enter:
            Press(*about, Qt::Key_Return);
            break;
        case How::KeypadEnter:
            Press(*about, Qt::Key_Enter);
            break;
        case How::Esc:
            Press(*about, Qt::Key_Escape);
            break;
        case How::CloseRequest:
            QVERIFY(!about->close());
            QVERIFY(about->isVisible());
            Press(*about, Qt::Key_Escape);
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

// A fresh window's dialog comes up centred over it; moved, it comes back
// where it was left, also after the window itself has moved.
void DialogsTest::placement()
{
    QFETCH(QString, which);
    QDialog* dialog = DialogNamed(which);
    // The options dialog is closed with Cancel, so this test stores no settings. The cast gives
    // the branches a common type.
    QAbstractButton* closer = which == "rules"     ? OkButtonOf(RulesDialogOf())
                              : which == "options" ? static_cast<QAbstractButton*>(CancelButtonOf(OptionsDialogOf()))
                                                   : OkButtonOf(AboutDialogOf());
    const auto close = [closer] { closer->click(); };

    const QPoint movedTo(30, 20);
    RunDialog(OpenerOf(which), [&] {
        const QPoint offset = dialog->frameGeometry().center() - Window()->frameGeometry().center();
        // center() works in whole pixels, so odd and even sizes, such as the rules' width of 393,
        // cannot always meet exactly; hence the 2 pixels.
        QVERIFY2(offset.manhattanLength() <= 2, qPrintable(QString("off centre by %1, %2").arg(offset.x()).arg(offset.y())));
        // Moved as the window manager moves it when the user drags the title bar.
        dialog->windowHandle()->setPosition(movedTo);
        // The window system may carry out the move later, so the position is awaited. geometry()
        // leaves out the frame, which makes it comparable with the position given to the native
        // window.
        QTRY_COMPARE(dialog->geometry().topLeft(), movedTo);
        close();
    });

    // The second opening must give the same place on the screen: a dialog that kept its distance
    // from the window would come up at (70, 50), and one centred again somewhere else.
    Window()->move(Window()->pos() + QPoint(40, 30));
    RunDialog(OpenerOf(which), [&] {
        QCOMPARE(dialog->geometry().topLeft(), movedTo);
        close();
    });
}

void DialogsTest::minimisedDialogComesBack_data()
{
    QTest::addColumn<QString>("which");
    QTest::newRow("options") << "options";
    QTest::newRow("rules") << "rules";
    QTest::newRow("about") << "about";
}

void DialogsTest::minimisedDialogComesBack()
{
    QFETCH(QString, which);
    QDialog* dialog = DialogNamed(which);
    // A window manager that offers to minimise a modal dialog minimises its
    // owner with it: both come back, and the dialog stays open.
    const int result = RunDialog(OpenerOf(which), [&] {
        Window()->setWindowState(Qt::WindowMinimized);
        dialog->setWindowState(Qt::WindowMinimized);
        // The state may come back through later events, so it is awaited. The window is then
        // checked at once: it must be restored by the time the dialog is.
        QTRY_VERIFY(!(dialog->windowState() & Qt::WindowMinimized));
        QVERIFY(!(Window()->windowState() & Qt::WindowMinimized));
        QVERIFY(dialog->isVisible());
        // Ends any of the three without knowing its buttons. That the code reaches `result` shows
        // the dialog could still be ended normally after coming back.
        dialog->done(1);
    });
    QCOMPARE(result, 1);
}

// Supplies main() with a QApplication, which the widgets need. The moc output is included after it
// because the Q_OBJECT class is defined in a .cpp and not in a header.
QTEST_MAIN(DialogsTest)
#include "dialogs_test.moc"
