#include "screen_reader_arrival.h"

#include <QMetaObject>

ScreenReaderArrival::ScreenReaderArrival(QWidget& window, std::function<void()> tellFocus)
    : window_(&window), tellFocus_(std::move(tellFocus))
{
    QAccessible::installActivationObserver(this);
}

ScreenReaderArrival::~ScreenReaderArrival()
{
    QAccessible::removeActivationObserver(this);
}

void ScreenReaderArrival::accessibilityActiveChanged(bool active)
{
    // Qt tells its observers before the bridge has made the part that sends
    // events to the bus: told at once, they would be lost again.
    if (active && window_)
        QMetaObject::invokeMethod(window_, [this] { Retell(); }, Qt::QueuedConnection);
}

// A window still to be activated will tell of it itself, as it is.
void ScreenReaderArrival::Retell()
{
    if (!window_ || !window_->isVisible() || !window_->isActiveWindow())
        return;
    QAccessible::State activated;
    activated.active = true;
    QAccessibleStateChangeEvent activation(window_, activated);
    QAccessible::updateAccessibility(&activation);
    tellFocus_();
}
