// The application object, with one difference a screen reader hears: the main
// window taking the keyboard back from one of its own dialogs or boxes is not
// announced as a window newly come. The player never left it, and the name
// of the window before every cell, after every question, was noise.
#pragma once

#include <QApplication>
#include <QPointer>
#include <QWidget>

class QuietReturnApplication : public QApplication {
public:
    QuietReturnApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

private:
    // Whether `window`, being activated, takes the keyboard back from a
    // dialog of its own that has gone.
    bool ReturnsFromOwnDialog(const QWidget& window) const;

    // The window activated last, and the window it is a dialog of, if any:
    // the dialog itself may be gone by the time its owner is activated again.
    QPointer<QWidget> lastActive_;
    QPointer<QWidget> ownerOfLastActive_;
};
