#pragma once
// The facts a program's version resource carries on Windows, kept where a Linux desktop looks
// for them: Qt's application name (which also names the X11 window class and the Wayland
// application id) and version; the description and product version stay readable here.
#include <QString>

namespace vcl {

struct TVersionInfo {
    QString ProgramName;      // the executable's name
    QString FileDescription;
    QString FileVersion;
    QString ProductVersion;
};

// Call after Application::Initialize.
void SetVersionInfo(const TVersionInfo& info);
const TVersionInfo& VersionInfo();

} // namespace vcl
