#include "announcer.h"

#include <QAccessible>
#include <QList>
#include <QWidget>

#include "accessibility.h"

namespace {

// A screen reader asks for a notice's words only when it comes to it: the
// notices take turns, so that one said just before is not overwritten by the
// next before it is heard.
constexpr int NoticeCount = 4;

// No size, nothing painted, never in the keyboard's way: only screen readers find it.
QWidget* Unseen(QWidget* parent)
{
    auto* widget = new QWidget(parent);
    widget->setGeometry(0, 0, 0, 0);
    widget->setFocusPolicy(Qt::NoFocus);
    widget->setAttribute(Qt::WA_TransparentForMouseEvents);
    return widget;
}

} // namespace

Announcer::Announcer(QWidget* window)
    : bar_(Unseen(window))
{
    bar_->setObjectName(QStringLiteral("announcements"));
    MarkAsStatusBar(bar_);
    for (int i = 0; i < NoticeCount; ++i) {
        QWidget* notice = Unseen(bar_);
        MarkAsNotice(notice);
        notice->hide();
    }
    bar_->show();
}

void Announcer::Say(const QString& text)
{
    if (text.isEmpty())
        return;
    const QList<QWidget*> notices = bar_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    QWidget* notice = notices[next_++ % notices.size()];
    notice->hide();
    notice->setAccessibleName(text);
    notice->show();
    QAccessibleEvent event(notice, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}
