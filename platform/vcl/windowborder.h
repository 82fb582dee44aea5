#pragma once
// The border of a main window: a fixed single border with the system menu and a minimise
// button, and no maximise button.
class QWidget;

namespace vcl {

// Sets the window's flags, and under X11 its window-manager hints too: Qt's own hints always
// offer resizing, and some window managers then show a maximise button that does nothing. The
// hints are written again whenever the window is shown, after Qt has written its own.
void SetFixedSingleBorder(QWidget* window);

} // namespace vcl
