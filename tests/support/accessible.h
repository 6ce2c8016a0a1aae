// The widgets as a screen reader meets them, for the widget tests: an
// object's accessible interface, its name and description, what a cell of
// the board's table says, whether Qt's accessibility is live, and a listener
// that keeps every accessibility event in the order it was heard.
#pragma once

#include <QAccessible>
#include <QString>
#include <QStringList>

#include <vector>

QAccessibleInterface* Accessible(QObject* object);
// "<no interface>" for an object a screen reader cannot reach.
QString NameOf(QObject* object);
QString DescriptionOf(QObject* object);
// What the cell of column x and row y of the board's table says.
QString CellHeard(QObject* board, int x, int y);

// Whether Qt's accessibility is live here, as under a screen reader. Where
// ZALPOGRAD_ACCESSIBILITY_BRIDGE is set (tests/ui/with_atspi.sh) it must come
// up within ten seconds, or the case fails: offscreen it never does.
bool AccessibilityLive();

// One event, with what its interface said at that moment.
struct HeardEvent {
    QAccessible::Event type;
    QObject* object;
    QAccessible::Role role;
    QString name;
    QString description;
    bool showing;
};

// Hears every accessibility event while it lives, as an update handler does
// where accessibility is live; the handler before it is put back at its end.
// One at a time.
class Listener {
public:
    Listener();
    ~Listener();
    Listener(const Listener&) = delete;
    Listener& operator=(const Listener&) = delete;

    const std::vector<HeardEvent>& Heard() const { return heard_; }
    void Clear() { heard_.clear(); }
    // Whether `object`, showing, announced `text`: its description for
    // DescriptionChanged, its name for the other events.
    bool Announced(QObject* object, QAccessible::Event type, const QString& text) const;
    // What a screen reader speaks of it, in order: "cell: …" as a cell takes
    // the focus, "notice: …" as a notice shows its words, "board: …" as a
    // table's description changes.
    QStringList Spoken() const;

private:
    static void Hear(QAccessibleEvent* event);

    QAccessible::UpdateHandler previous_;
    std::vector<HeardEvent> heard_;
};
