#include <gtest/gtest.h>

#include "platform/vcl/application.h"

#include <QFile>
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
    const int result = RUN_ALL_TESTS();
    vcl::Application::Finalize();
    return result;
}
