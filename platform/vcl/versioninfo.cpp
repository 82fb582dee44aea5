/*
 * Stores the version facts in a function-local static. It also copies the program name and file
 * version into Qt's application name and version, and uses the name as the desktop file name.
 */
#include "platform/vcl/versioninfo.h"

#include <QGuiApplication>

namespace vcl {

namespace {

TVersionInfo& Info()
{
    static TVersionInfo info;
    return info;
}

} // namespace

void SetVersionInfo(const TVersionInfo& info)
{
    Info() = info;
    QCoreApplication::setApplicationName(info.ProgramName);
    QCoreApplication::setApplicationVersion(info.FileVersion);
    QGuiApplication::setDesktopFileName(info.ProgramName);
}

const TVersionInfo& VersionInfo()
{
    return Info();
}

} // namespace vcl
