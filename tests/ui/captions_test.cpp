// Every caption the windows show, measured in the face the program picked
// against the place the layout gives it: at least 3 pixels free on each side,
// so that no text touches a frame, a bevel or its neighbour.
#include "texts.h"
#include "ui_fixture.h"

#include <QAbstractTextDocumentLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>

#include <vector>

using namespace uitest;

namespace {

constexpr int Spare = 3;

// One caption: its text and face, the room it may use and where its text
// begins, all in the coordinates of one widget. A centred caption begins
// where centring in its room puts it.
struct Caption {
    QString name;
    QString text;
    QFont font;
    QRect room;
    int left = -1; // -1: centred in the room
};

// A caption centred in a frame of 1-pixel lines: the flat buttons' hover
// frame, the message panel's bevel.
Caption Framed(const QString& name, const QWidget* widget, const QString& text)
{
    return {name, text, widget->font(), widget->rect().adjusted(1, 1, -1, -1)};
}

} // namespace

class CaptionsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void captionHasRoom_data();
    void captionHasRoom();
    void rulesLinesStayWhole();

private:
    std::vector<Caption> captions_;
};

void CaptionsTest::initTestCase()
{
    UseProgramStyle();
    QVERIFY(StartProgram());
    MainWindow* window = Window();

    const std::pair<const char*, SideButton> buttons[] = {
        {"Один игрок", SideButton::OnePlayer}, {"Два игрока", SideButton::TwoPlayers}, {"Опции", SideButton::Options},
        {"Правила", SideButton::Rules},        {"Закончить", SideButton::Finish},      {"О программе", SideButton::About},
        {"Выход", SideButton::Exit},
    };
    for (const auto& [text, which] : buttons)
        captions_.push_back(Framed(QStringLiteral("side button %1").arg(text), ButtonOf(which), ButtonOf(which)->text()));

    // The counter at its widest, left-aligned over the side picture: a whole fleet's salvo.
    PlayToFirstSalvo();
    const QLabel* counter = ShotCounterOf(window);
    QCOMPARE(counter->text(), QStringLiteral("Осталось: 24"));
    QVERIFY2(QFontMetrics(counter->font()).horizontalAdvance(counter->text()) <= counter->width(), "the counter is cut");
    captions_.push_back({"counter", counter->text(), counter->font(), SidePictureOf(window)->geometry(), counter->x()});

    for (int player : {1, 2})
        for (const std::string& text : {PlacingMessage(player), TurnMessage(player), VictoryMessage(player)})
            captions_.push_back(Framed(QString::fromStdString(text), MessagePanelOf(window), QString::fromStdString(text)));

    // The options dialog: its labels run from the control on their left to
    // the dialog's edge.
    // Each dialog as the window makes it, owned by the window.
    const auto* options = new OptionsDialog(window);
    const auto* rules = new RulesDialog(window);
    const auto* about = new AboutDialog(window);
    const QLabel* delayLabel = DelayLabelOf(options);
    const QLabel* unitLabel = UnitLabelOf(options);
    const int dialogRight = options->width();
    const int groupRight = LevelGroupOf(options)->geometry().right() + 1;
    const int editRight = DelayEditOf(options)->geometry().right() + 1;
    captions_.push_back({"options delay label", delayLabel->text(), delayLabel->font(),
                         QRect(groupRight, 0, dialogRight - groupRight, 1), delayLabel->x()});
    captions_.push_back({"options unit label", unitLabel->text(), unitLabel->font(),
                         QRect(editRight, 0, dialogRight - editRight, 1), unitLabel->x()});
    for (const QLabel* label : {delayLabel, unitLabel})
        QVERIFY2(QFontMetrics(label->font()).horizontalAdvance(label->text()) <= label->width(),
                 qPrintable(label->text() + " is cut"));

    // The group's caption on its frame, the items beside their circles, all
    // inside the frame.
    const RadioGroup* group = LevelGroupOf(options);
    const QRect inside = group->rect().adjusted(2, 0, -2, 0); // the etched lines are 2 px
    captions_.push_back({"options level group", group->title(), group->font(), inside, group->CaptionLeft()});
    for (int i = 0; i < group->Count(); ++i) {
        const QRadioButton* item = group->Item(i);
        QStyleOptionButton option;
        option.initFrom(item);
        option.text = item->text();
        const QRect contents = item->style()->subElementRect(QStyle::SE_RadioButtonContents, &option, item);
        captions_.push_back({QStringLiteral("options level %1").arg(item->text()), item->text(), item->font(), inside,
                             item->x() + contents.x()});
    }

    captions_.push_back(Framed("options OK", OkButtonOf(options), OkButtonOf(options)->text()));
    captions_.push_back(Framed("options Cancel", CancelButtonOf(options), CancelButtonOf(options)->text()));
    captions_.push_back(Framed("rules OK", OkButtonOf(rules), OkButtonOf(rules)->text()));
    captions_.push_back(Framed("about OK", OkButtonOf(about), OkButtonOf(about)->text()));

    // Whatever lines the rules and the about box hold.
    const QTextEdit* memo = RulesTextOf(rules);
    int line = 0;
    for (QTextBlock block = memo->document()->begin(); block.isValid(); block = block.next())
        captions_.push_back({QStringLiteral("rules line %1").arg(++line), block.text().trimmed(), memo->font(), memo->rect()});
    const QLabel* credits = CreditsOf(about);
    line = 0;
    for (const QString& text : credits->text().split(QLatin1Char('\n')))
        captions_.push_back({QStringLiteral("about line %1").arg(++line), text, credits->font(), credits->rect()});
}

void CaptionsTest::cleanupTestCase()
{
    EndProgram();
}

void CaptionsTest::captionHasRoom_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < int(captions_.size()); ++i)
        QTest::newRow(qPrintable(captions_[i].name)) << i;
}

void CaptionsTest::captionHasRoom()
{
    QFETCH(int, index);
    const Caption& caption = captions_[index];
    const int width = QFontMetrics(caption.font).horizontalAdvance(caption.text);
    const int left = caption.left >= 0 ? caption.left : caption.room.x() + (caption.room.width() - width) / 2;
    const int freeLeft = left - caption.room.x();
    const int freeRight = caption.room.x() + caption.room.width() - (left + width);
    QVERIFY2(freeLeft >= Spare && freeRight >= Spare,
             qPrintable(QStringLiteral("\"%1\" is %2 px wide in %3: %4 px free on the left, %5 on the right of %6")
                            .arg(caption.text)
                            .arg(width)
                            .arg(QFontInfo(caption.font).family())
                            .arg(freeLeft)
                            .arg(freeRight)
                            .arg(caption.room.width())));
}

// The memo has no scroll bars: a line that wrapped would push the last ones
// out of sight.
void CaptionsTest::rulesLinesStayWhole()
{
    QTextEdit* memo = RulesTextOf(RulesDialogOf());
    memo->document()->setTextWidth(memo->viewport()->width());
    for (QTextBlock block = memo->document()->begin(); block.isValid(); block = block.next()) {
        memo->document()->documentLayout()->blockBoundingRect(block); // lays the block out
        QVERIFY2(block.layout()->lineCount() == 1, qPrintable(block.text()));
    }
}

QTEST_MAIN(CaptionsTest)
#include "captions_test.moc"
