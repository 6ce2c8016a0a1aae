#include "options_dialog.h"

#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>

#include <algorithm>

#include "delay_spin_box.h"
#include "flat_button.h"
#include "look.h"
#include "radio_group.h"

namespace {

QStringList LevelNames()
{
    QStringList names;
    for (const SkillLevelEntry& entry : SkillLevels)
        names << QString::fromUtf8(entry.name.data(), qsizetype(entry.name.size()));
    return names;
}

bool IsEnterOrEsc(const QKeyEvent* event)
{
    const int key = event->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape;
}

} // namespace

OptionsDialog::OptionsDialog(QWidget* parent)
    : GameDialog(parent, QStringLiteral("Опции игры"), 268, 120)
{
    // Created in tab order: the group first, the spin edit second.
    levelGroup_ = new RadioGroup(QStringLiteral(" Сложность "), LevelNames(), this);
    levelGroup_->setObjectName(QStringLiteral("levelGroup"));
    levelGroup_->setGeometry(8, 8, 89, 74);
    levelGroup_->setAccessibleName(QStringLiteral("Сложность")); // the frame's caption without its padding

    delayLabel_ = new QLabel(QStringLiteral("Задержка хода компьютера:"), this);
    delayLabel_->setObjectName(QStringLiteral("delayLabel"));
    delayLabel_->setGeometry(112, 24, 146, 13);

    delayEdit_ = new DelaySpinBox(this);
    delayEdit_->setObjectName(QStringLiteral("delayEdit"));
    delayEdit_->setGeometry(112, 44, 81, 22);
    QPalette field = delayEdit_->palette();
    field.setColor(QPalette::Base, FieldColor);
    delayEdit_->setPalette(field);
    delayEdit_->installEventFilter(this);
    // Its caption is a label beside it, which a screen reader would not tie to it.
    delayEdit_->setAccessibleName(QStringLiteral("Задержка хода компьютера, милисекунд"));

    unitLabel_ = new QLabel(QStringLiteral("милисекунд"), this);
    unitLabel_->setObjectName(QStringLiteral("unitLabel"));
    unitLabel_->setGeometry(196, 48, 61, 13);

    okButton_ = new FlatButton(QStringLiteral("ОК"), this, 53, 90);
    cancelButton_ = new FlatButton(QStringLiteral("Отмена"), this, 137, 90);
    okButton_->setObjectName(QStringLiteral("okButton"));
    cancelButton_->setObjectName(QStringLiteral("cancelButton"));
    connect(okButton_, &FlatButton::clicked, this, [this] { done(Ok); });
    connect(cancelButton_, &FlatButton::clicked, this, [this] { done(Cancel); });
}

void OptionsDialog::showEvent(QShowEvent* event)
{
    GameDialog::showEvent(event);
    // Every opening starts at the checked level with its focus rectangle
    // showing, so that the player sees where the keyboard is (and that Enter
    // and Esc do nothing there).
    const int checked = levelGroup_->CheckedIndex();
    if (checked >= 0) {
        setAttribute(Qt::WA_KeyboardFocusChange);
        levelGroup_->Item(checked)->setFocus(Qt::TabFocusReason);
    }
}

void OptionsDialog::SetLevel(SkillLevel level)
{
    levelGroup_->SetCheckedIndex(int(LevelIndex(level)));
}

std::optional<SkillLevel> OptionsDialog::Level() const
{
    return LevelAt(levelGroup_->CheckedIndex());
}

void OptionsDialog::SetDelay(std::uint32_t ms)
{
    delayEdit_->SetValue(int(std::min(ms, MaxShotDelayMs)));
}

std::uint32_t OptionsDialog::Delay() const
{
    return DelayFromText(delayEdit_->text().toStdString());
}

bool OptionsDialog::AnswerKey(QChar key)
{
    return ClickForKey(key, okButton_, cancelButton_);
}

bool OptionsDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == delayEdit_ && event->type() == QEvent::KeyPress)
        return AnswerKey(TypedChar(static_cast<QKeyEvent*>(event)));
    return QDialog::eventFilter(watched, event);
}

void OptionsDialog::keyPressEvent(QKeyEvent* event)
{
    // Here come the dialog's own keys and those its controls pass up unused.
    // Only the former reach AnswerKey: Enter or Esc on a radio button does
    // nothing, and QDialog's default button and Esc-rejects never get a say.
    QWidget* focus = focusWidget();
    if ((focus == nullptr || focus == this) && AnswerKey(TypedChar(event)))
        return;
    if (IsEnterOrEsc(event)) {
        event->accept();
        return;
    }
    event->ignore();
}
