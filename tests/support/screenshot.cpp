#include "tests/support/screenshot.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

namespace {

// Qt's connection to the display: the test's own application object, or one made at the
// first screenshot and kept to the end.
bool Connected()
{
    static int argc = 1;
    static char name[] = "screenshot";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QGuiApplication(argc, argv);
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr;
}

bool OneColour(const QImage& image)
{
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != first)
                return false;
    return true;
}

} // namespace

QImage TakeScreenshot()
{
    if (!Connected())
        return QImage();
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->grabWindow(0).toImage() : QImage();
}

bool SaveScreenshot(const QString& path)
{
    const QImage shot = TakeScreenshot();
    return !shot.isNull() && !OneColour(shot) && shot.save(path, "PNG");
}
