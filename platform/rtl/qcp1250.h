#pragma once
// Where a data text (Windows-1250 bytes) is shown, or typed text is stored.
#include <QString>
#include <string>

namespace rtl {

QString ToQString(const std::string& cp1250Bytes);

// A character outside Windows-1250 is stored as '?'.
std::string FromQString(const QString& text);

// File names and the system's texts are UTF-8; bytes that are not valid UTF-8 are read as
// Windows-1250, the programs' own texts.
QString SystemTextToQString(const std::string& bytes);

} // namespace rtl
