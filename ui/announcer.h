// What the game and network play say to screen readers, handed to them: a
// status bar of notices that show nothing and never take the keyboard, each
// named in turn with what is said as it appears. A notice appearing is what
// screen readers speak unasked; a notice in a status bar is heard without
// the word for a notice before it.
#pragma once

#include <QString>

class QWidget;

class Announcer {
public:
    // Made on `window`, which owns what it makes.
    explicit Announcer(QWidget* window);

    // Said at once; nothing for an empty text. The same words twice in a row
    // are heard twice.
    void Say(const QString& text);

private:
    QWidget* bar_;
    int next_ = 0;
};
