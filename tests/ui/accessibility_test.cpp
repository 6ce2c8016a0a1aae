// The window as a screen reader finds it, through Qt's accessibility
// interface: every control named as its caption reads, the board described
// for the phase a match is in, and each message announced as it appears.
// Announcements reach an update handler only while Qt's accessibility is
// active, which needs a platform bridge (AT-SPI on X11): offscreen they are
// skipped, and tests/ui/with_atspi.sh runs this program again with one.
#include <QAccessible>
#include <QLabel>
#include <QRadioButton>
#include <QTextEdit>

#include "texts.h"
#include "ui_fixture.h"

using namespace uitest;

namespace {

QAccessibleInterface* Accessible(QObject* object)
{
    return QAccessible::queryAccessibleInterface(object);
}

QString NameOf(QObject* object)
{
    QAccessibleInterface* face = Accessible(object);
    return face ? face->text(QAccessible::Name) : QStringLiteral("<no interface>");
}

QString DescriptionOf(QObject* object)
{
    QAccessibleInterface* face = Accessible(object);
    return face ? face->text(QAccessible::Description) : QStringLiteral("<no interface>");
}

// What an update handler heard: the event and, for the two objects that
// matter here, what their interface said at that moment.
struct Heard {
    QAccessible::Event type;
    QObject* object;
    QString name;
    QString description;
    bool showing;
};

std::vector<Heard>& HeardSoFar()
{
    static std::vector<Heard> heard;
    return heard;
}

void Listen(QAccessibleEvent* event)
{
    QAccessibleInterface* face = event->accessibleInterface();
    if (!face)
        return;
    HeardSoFar().push_back({event->type(), event->object(), face->text(QAccessible::Name),
                            face->text(QAccessible::Description), !face->state().invisible});
}

bool WasAnnounced(QObject* object, QAccessible::Event type, const QString& text)
{
    for (const Heard& heard : HeardSoFar())
        if (heard.object == object && heard.type == type && heard.showing
            && (type == QAccessible::DescriptionChanged ? heard.description : heard.name) == text)
            return true;
    return false;
}

// One step of a match and what the board says in it.
struct Step {
    QString what;
    QString description;
};

const QString Placing = QString::fromStdString(HintPlacing);
const QString Aiming = QString::fromStdString(HintAiming);

} // namespace

class AccessibilityTest : public ProgramTest {
    Q_OBJECT

private:
    // Plays a one-player match from the start picture to the victory through
    // the real widgets, and hands every step to `at` once it has settled.
    void PlayMatch(const std::function<void(const Step&)>& at)
    {
        Window()->Match().SetShotDelay(60000); // the computer waits to be looked at
        QList<QPoint> decks; // the computer's, known once its fleet is laid out
        const auto click = [](QAbstractButton* button) { return [button] { button->click(); }; };
        const auto finish = click(Window()->FinishButton());
        const auto yourTurn = QStringLiteral("Стреляет игрок 1. Осталось выстрелов: %1. ") + Aiming
            + QStringLiteral(". Залп: кнопка «Закончить»");
        const std::vector<std::pair<std::function<void()>, Step>> match{
            {[] {}, {"start picture", "Заставка. Новая партия: кнопка «Один игрок» или «Два игрока»"}},
            {click(Window()->OnePlayerButton()), {"placing message", "Игрок 1 расставьте корабли"}},
            {ClickMessage, {"placing", "Игрок 1 расставляет корабли. " + Placing + ". Готово: кнопка «Закончить»"}},
            {finish, {"turn message", "Игрок 1 делайте ваш ход"}},
            {ClickMessage, {"aiming", yourTurn.arg(24)}},
            {[&decks] {
                 decks = CellsOf(State().boards[2], CellDeck);
                 ClickCell(decks[0].x(), decks[0].y());
             },
             {"aiming, one shot marked", yourTurn.arg(23)}},
            {[&decks] {
                 // Every deck but the last and one shot into the water: no
                 // shot left, so no question before the salvo.
                 for (const QPoint& deck : decks.mid(1, decks.size() - 2))
                     ClickCell(deck.x(), deck.y());
                 const QPoint water = CellsOf(State().boards[2], CellWater).first();
                 ClickCell(water.x(), water.y());
                 QCOMPARE(State().shotsLeft, std::uint8_t{0});
                 Window()->FinishButton()->click();
             },
             {"results", "Результаты залпа игрока 1. Дальше: кнопка «Закончить»"}},
            {finish, {"the computer's turn message", "Игрок 2 делайте ваш ход"}},
            {ClickMessage, {"the computer aiming", "Стреляет компьютер. Осталось выстрелов: 1"}},
            {[] {
                 Window()->Match().SetShotDelay(1);
                 QTRY_COMPARE(State().phase, MatchPhase::Results);
             },
             {"the computer's results", "Результаты залпа компьютера. Дальше: кнопка «Закончить»"}},
            {[&decks] {
                 Window()->FinishButton()->click();
                 ClickMessage();
                 ClickCell(decks.last().x(), decks.last().y());
                 auto box = WhenModal(AnswerYes()); // shots to spare: the fire question
                 Window()->FinishButton()->click();
                 QVERIFY(box->answered);
             },
             {"victory", QString::fromStdString(VictoryMessage(1))}},
        };
        for (const auto& [act, step] : match) {
            act();
            if (!QTest::currentTestFailed())
                at(step);
            // A failure inside a lambda ends only the lambda: the match stops here.
            if (QTest::currentTestFailed())
                return;
        }
    }

private slots:
    void controlsNamedAsTheyRead_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<QString>("name");
        for (const char* caption : {"Один игрок", "Два игрока", "Опции", "Правила", "Закончить", "О программе", "Выход"})
            QTest::newRow(caption) << caption << caption;
        QTest::newRow("board") << "board" << "Поле";
        QTest::newRow("counter") << "counter" << "Осталось: ";
        QTest::newRow("message panel") << "message" << "Игрок 1 расставьте корабли";
        QTest::newRow("options: level group") << "level group" << "Сложность";
        for (const char* level : {"Ребенок", "Школьник", "Студент"})
            QTest::newRow(qPrintable(QStringLiteral("options: %1").arg(level))) << level << level;
        QTest::newRow("options: delay label") << "delay label" << "Задержка хода компьютера:";
        QTest::newRow("options: delay edit") << "delay edit" << "Задержка хода компьютера, милисекунд";
        QTest::newRow("options: unit label") << "unit label" << "милисекунд";
        QTest::newRow("options: OK") << "options OK" << "ОК";
        QTest::newRow("options: Cancel") << "options Cancel" << "Отмена";
        QTest::newRow("rules: text") << "rules text" << "Правила игры";
        QTest::newRow("rules: OK") << "rules OK" << "ОК";
        QTest::newRow("about: picture") << "about picture" << "Рисунок: корабль даёт залп";
        QTest::newRow("about: OK") << "about OK" << "ОК";
    }

    void controlsNamedAsTheyRead()
    {
        QFETCH(QString, which);
        QFETCH(QString, name);
        MainWindow* window = Window();
        OptionsDialog* options = window->Options();
        const std::map<QString, QObject*> controls{
            {"Один игрок", window->OnePlayerButton()}, {"Два игрока", window->TwoPlayersButton()},
            {"Опции", window->OptionsButton()}, {"Правила", window->RulesButton()},
            {"Закончить", window->FinishButton()}, {"О программе", window->AboutButton()},
            {"Выход", window->ExitButton()}, {"board", window->Board()}, {"counter", window->ShotCounter()},
            {"message", window->MessagePanel()}, {"level group", options->LevelGroup()},
            {"Ребенок", options->LevelGroup()->Item(0)}, {"Школьник", options->LevelGroup()->Item(1)},
            {"Студент", options->LevelGroup()->Item(2)}, {"delay label", options->DelayLabel()},
            {"delay edit", options->DelayEdit()}, {"unit label", options->UnitLabel()},
            {"options OK", options->OkButton()}, {"options Cancel", options->CancelButton()},
            {"rules text", window->Rules()->Text()}, {"rules OK", window->Rules()->OkButton()},
            {"about picture", window->About()->Picture()}, {"about OK", window->About()->OkButton()},
        };
        QCOMPARE(NameOf(controls.at(which)), name);
    }

    void noControlWithoutAName()
    {
        // Whatever a screen reader can reach in the window and the dialogs,
        // down to the last child, has a name: a control added later without
        // one fails here.
        const std::function<void(QAccessibleInterface*, const QString&)> visit = [&](QAccessibleInterface* face,
                                                                                     const QString& path) {
            const QString here = path + "/" + (face->object() ? face->object()->metaObject()->className() : "?");
            QVERIFY2(!face->text(QAccessible::Name).trimmed().isEmpty() || NeedsNoName(face),
                     qPrintable(here + " has no name"));
            for (int i = 0; i < face->childCount(); ++i)
                if (QAccessibleInterface* child = face->child(i))
                    visit(child, here);
        };
        for (QWidget* top : std::initializer_list<QWidget*>{Window(), Window()->Options(), Window()->Rules(),
                                                            Window()->About()})
            for (int i = 0; i < Accessible(top)->childCount(); ++i)
                visit(Accessible(top)->child(i), top->windowTitle());
    }

    void boardFollowsThePhase()
    {
        PlayMatch([](const Step& step) {
            QCOMPARE(NameOf(Window()->Board()), QStringLiteral("Поле"));
            QVERIFY2(DescriptionOf(Window()->Board()) == step.description,
                     qPrintable(step.what + ": " + DescriptionOf(Window()->Board())));
            if (Window()->MessagePanel()->isVisible())
                QCOMPARE(NameOf(Window()->MessagePanel()), MessageCaption());
            if (Window()->ShotCounter()->isVisible())
                QCOMPARE(NameOf(Window()->ShotCounter()), Window()->ShotCounter()->text());
        });
    }

    void changesAreAnnounced()
    {
        if (!AnnouncementsHeard())
            QSKIP("no accessibility bridge on this platform: nothing is announced");
        HeardSoFar().clear();
        const auto previous = QAccessible::installUpdateHandler(Listen);
        PlayMatch([](const Step& step) {
            // The board's new description, and a message that has just come up.
            QVERIFY2(WasAnnounced(Window()->Board(), QAccessible::DescriptionChanged, step.description)
                         || step.what == "start picture",
                     qPrintable(step.what + ": the board's description was not announced"));
            if (Window()->MessagePanel()->isVisible())
                QVERIFY2(WasAnnounced(Window()->MessagePanel(), QAccessible::NameChanged, MessageCaption()),
                         qPrintable(step.what + ": the message was not announced"));
            HeardSoFar().clear();
        });
        QAccessible::installUpdateHandler(previous);
    }

    // A winning salvo passes through its results on the way to the victory,
    // in one event: a screen reader hears the board described once, as won.
    void winningSalvoAnnouncesOnlyTheVictory()
    {
        if (!AnnouncementsHeard())
            QSKIP("no accessibility bridge on this platform: nothing is announced");
        PlayToFirstSalvo();
        for (const QPoint& deck : CellsOf(State().boards[2], CellDeck))
            ClickCell(deck.x(), deck.y());
        QCOMPARE(State().shotsLeft, std::uint8_t{0}); // no question before the salvo

        HeardSoFar().clear();
        const auto previous = QAccessible::installUpdateHandler(Listen);
        Window()->FinishButton()->click();
        QAccessible::installUpdateHandler(previous);
        QVERIFY(!State().active);

        QStringList described;
        for (const Heard& heard : HeardSoFar())
            if (heard.object == Window()->Board() && heard.type == QAccessible::DescriptionChanged)
                described << heard.description;
        QVERIFY2(described == QStringList{QString::fromStdString(VictoryMessage(1))},
                 qPrintable(QStringLiteral("the board was described as: «%1»").arg(described.join("», «"))));
    }

private:
    // Whether an update handler hears announcements here: only where Qt's
    // accessibility is active, which the bridge makes it, in time.
    static bool AnnouncementsHeard()
    {
        const bool bridge = qEnvironmentVariableIsSet("ZALPOGRAD_ACCESSIBILITY_BRIDGE");
        if (bridge && !QTest::qWaitFor([] { return QAccessible::isActive(); }, 10000))
            QTest::qFail("the bridge never became active", __FILE__, __LINE__);
        return QAccessible::isActive();
    }

    // Parts that a control is made of carry no name of their own (the text
    // field inside the spin edit, the viewport and scroll bars of the rules
    // text), and neither do the bare panels that only hold named controls.
    static bool NeedsNoName(QAccessibleInterface* face)
    {
        for (QAccessibleInterface* up = face->parent(); up && up->object(); up = up->parent())
            if (qobject_cast<QAbstractSpinBox*>(up->object()) || qobject_cast<QAbstractScrollArea*>(up->object()))
                return true;
        return qobject_cast<BevelPanel*>(face->object()) && face->childCount() > 0;
    }
};

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
