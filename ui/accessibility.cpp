#include "accessibility.h"

#include <QAccessibleWidget>
#include <QMetaObject>

#include "board_accessible.h"
#include "board_view.h"
#include "flat_button.h"

namespace {

// The role a marked widget plays for screen readers, as a QAccessible::Role.
const char* const RoleProperty = "zalpogradAccessibleRole";

class FlatButtonAccessible : public QAccessibleWidget {
public:
    explicit FlatButtonAccessible(FlatButton* button)
        : QAccessibleWidget(button, QAccessible::Button)
    {
    }

    QString text(QAccessible::Text type) const override
    {
        if (type == QAccessible::Name && widget()->accessibleName().isEmpty())
            return Button()->text();
        return QAccessibleWidget::text(type);
    }

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.pressed = Button()->isDown();
        return state;
    }

    QStringList actionNames() const override { return QStringList{pressAction()} + QAccessibleWidget::actionNames(); }

    void doAction(const QString& action) override
    {
        if (action != pressAction()) {
            QAccessibleWidget::doAction(action);
            return;
        }
        // A screen reader's press comes in as a call that waits for its
        // answer: a dialog opened inside it would hold the caller until the
        // dialog closed. The click comes right after the answer instead.
        if (Button()->isEnabled())
            QMetaObject::invokeMethod(Button(), &QAbstractButton::click, Qt::QueuedConnection);
    }

private:
    FlatButton* Button() const { return static_cast<FlatButton*>(widget()); }
};

QAccessibleInterface* GameWidgetFactory(const QString&, QObject* object)
{
    if (auto* board = qobject_cast<BoardView*>(object))
        return new BoardAccessible(board);
    if (auto* button = qobject_cast<FlatButton*>(object))
        return new FlatButtonAccessible(button);
    if (object && object->isWidgetType()) {
        const QVariant role = object->property(RoleProperty);
        if (role.isValid())
            return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Role(role.toInt()));
    }
    return nullptr;
}

} // namespace

void InstallAccessibility()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(GameWidgetFactory);
}

void MarkAsNotice(QWidget* widget)
{
    widget->setProperty(RoleProperty, int(QAccessible::Notification));
}

void MarkAsStatusBar(QWidget* widget)
{
    widget->setProperty(RoleProperty, int(QAccessible::StatusBar));
}

void MarkAsWindow(QWidget* widget)
{
    widget->setProperty(RoleProperty, int(QAccessible::Window));
}
