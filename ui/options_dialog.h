// The options dialog: the computer's skill level and its shot delay. It only
// holds the values while it is open; the main window loads it before every
// showing and stores the values itself when the dialog ends with Ok.
#pragma once

#include <QString>

#include <cstdint>
#include <optional>

#include "game_dialog.h"
#include "options.h"

class DelaySpinBox;
class FlatButton;
class QLabel;
class RadioGroup;

class OptionsDialog : public GameDialog {
    Q_OBJECT
public:
    enum Result { Ok = 1, Cancel = 2 };

    explicit OptionsDialog(QWidget* parent = nullptr);

    void SetLevel(SkillLevel level);
    // Nothing while no level is checked.
    std::optional<SkillLevel> Level() const;
    void SetDelay(std::uint32_t ms);
    // What the spin edit's text reads as, brought within the delay's limits.
    std::uint32_t Delay() const;

    // Enter (13) clicks OK, Esc (27) clicks Cancel. True when it clicked one,
    // so the key goes no further.
    bool AnswerKey(QChar key);


protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    RadioGroup* levelGroup_ = nullptr;
    QLabel* delayLabel_ = nullptr;
    DelaySpinBox* delayEdit_ = nullptr;
    QLabel* unitLabel_ = nullptr;
    FlatButton* okButton_ = nullptr;
    FlatButton* cancelButton_ = nullptr;
};
