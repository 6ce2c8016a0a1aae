// What screen readers get of the game's own widgets where Qt's defaults fall
// short: the board as a table of cells, the main window as a window (not a
// filler), notices that are spoken as they appear, and flat buttons whose
// press, asked for by a screen reader, returns at once and acts right after,
// so that a dialog it opens never holds the screen reader's call.
#pragma once

class QWidget;

// Installs the interfaces above; once is enough, and more do nothing.
void InstallAccessibility();

// Makes `widget` a notice: a screen reader speaks it each time it appears.
// Call it before anything asks for the widget's accessible interface.
void MarkAsNotice(QWidget* widget);

// Makes `widget` a status bar to screen readers: a notice inside one is
// spoken without the word for a notice. As early, for the same reason.
void MarkAsStatusBar(QWidget* widget);

// Makes `widget` a window to screen readers, where Qt would make a plain
// widget a filler; as early, for the same reason.
void MarkAsWindow(QWidget* widget);
