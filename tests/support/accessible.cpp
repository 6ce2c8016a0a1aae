#include "accessible.h"

#include <QTest>

namespace {

Listener* listening = nullptr;

} // namespace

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

QString CellHeard(QObject* board, int x, int y)
{
    // The board's children go row by row.
    QAccessibleInterface* face = Accessible(board);
    QAccessibleInterface* cell = face ? face->child(y * 20 + x) : nullptr;
    return cell ? cell->text(QAccessible::Name) : QStringLiteral("<no cell>");
}

bool AccessibilityLive()
{
    const bool bridge = qEnvironmentVariableIsSet("ZALPOGRAD_ACCESSIBILITY_BRIDGE");
    if (bridge && !QTest::qWaitFor([] { return QAccessible::isActive(); }, 10000))
        QTest::qFail("the bridge never became active", __FILE__, __LINE__);
    return QAccessible::isActive();
}

Listener::Listener()
{
    Q_ASSERT(!listening);
    listening = this;
    previous_ = QAccessible::installUpdateHandler(Hear);
}

Listener::~Listener()
{
    QAccessible::installUpdateHandler(previous_);
    listening = nullptr;
}

void Listener::Hear(QAccessibleEvent* event)
{
    QAccessibleInterface* face = event->accessibleInterface();
    if (!face || !listening)
        return;
    listening->heard_.push_back({event->type(), event->object(), face->role(), face->text(QAccessible::Name),
                                 face->text(QAccessible::Description), !face->state().invisible});
}

bool Listener::Announced(QObject* object, QAccessible::Event type, const QString& text) const
{
    for (const HeardEvent& heard : heard_)
        if (heard.object == object && heard.type == type && heard.showing &&
            (type == QAccessible::DescriptionChanged ? heard.description : heard.name) == text)
            return true;
    return false;
}

QStringList Listener::Spoken() const
{
    QStringList spoken;
    for (const HeardEvent& heard : heard_) {
        if (heard.type == QAccessible::Focus && heard.role == QAccessible::Cell)
            spoken << QStringLiteral("cell: ") + heard.name;
        else if (heard.type == QAccessible::NameChanged && heard.role == QAccessible::Notification && heard.showing &&
                 !heard.name.isEmpty())
            spoken << QStringLiteral("notice: ") + heard.name;
        else if (heard.type == QAccessible::DescriptionChanged && heard.role == QAccessible::Table)
            spoken << QStringLiteral("board: ") + heard.description;
    }
    return spoken;
}
