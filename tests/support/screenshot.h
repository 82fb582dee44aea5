#pragma once
// A screenshot of the whole X display, taken through Qt from the test process itself.
#include <QImage>
#include <QString>

// The screen as it stands now; a null image when there is no screen to take.
QImage TakeScreenshot();

// Takes the screen and saves it as PNG; false when nothing was taken or saved, or when the
// picture is one flat colour (nothing drawn).
bool SaveScreenshot(const QString& path);
