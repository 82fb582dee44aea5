#include <gtest/gtest.h>

#include "platform/vcl/application.h"

#include <QFile>
#include <QFontDatabase>
#include <QTemporaryDir>
#include <cstdlib>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    QTemporaryDir runtime;
    QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                              QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    vcl::Application::Initialize(argc, argv);
    vcl::Application::SetTitle(QStringLiteral("Talvo's Sypano"));
    // Start-up reads the system's fonts on a thread of its own, and that reading looks at the
    // environment, which some tests change (the sound driver and its file): the two at once are
    // not safe. A lookup here waits until the fonts are read, so no test starts before.
    QFontDatabase::families();
    const int result = RUN_ALL_TESTS();
    vcl::Application::Finalize();
    return result;
}
