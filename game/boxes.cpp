/*
 * Shows an OK message box, adding the error, warning or information icon flag that matches the
 * given icon kind.
 */
#include "game/gamecalls.h"

#include <QString>

#include "platform/vcl/application.h"

namespace boxes {

void ShowMessage(const std::string& text, const std::string& caption, TBoxIcon icon)
{
    int flags = vcl::MB_OK;
    switch (icon) {
    case TBoxIcon::Error: flags |= vcl::MB_ICONERROR; break;
    case TBoxIcon::Warning: flags |= vcl::MB_ICONWARNING; break;
    case TBoxIcon::Information: flags |= vcl::MB_ICONINFORMATION; break;
    }
    vcl::Application::MessageBox(QString::fromStdString(text), QString::fromStdString(caption), flags);
}

} // namespace boxes
