#pragma once
// Where a data text (Windows-1250 bytes) is shown, or typed text is stored.
#include <QString>
#include <string>

namespace rtl {

QString ToQString(const std::string& cp1250Bytes);

// A character outside Windows-1250 is stored as '?'.
std::string FromQString(const QString& text);

} // namespace rtl
