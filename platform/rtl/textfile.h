#pragma once
#include <string>
#include <vector>

namespace rtl {

// Splits text as a string list does: lines end at CR LF, CR or LF; the first NUL ends the text;
// a line end at the very end opens no further line; an empty text has no lines.
std::vector<std::string> SplitLines(const std::string& bytes);

// Reads a whole file and splits it. A file that cannot be opened or read raises EFOpenError
// "Cannot open file "<path>". <reason>".
std::vector<std::string> LoadTextLines(const std::string& path);

// The whole file as bytes, with the same error.
std::string LoadFileBytes(const std::string& path);

// As LoadFileBytes, holding a shared lock while reading: others may read the file meanwhile, not
// write it, and a file a writer holds locked raises the same open error. A read that fails after
// the open raises EReadError "Stream read error".
std::string LoadFileBytesShared(const std::string& path);

// Creates the file, or replaces it whole, and writes the bytes, as a string list saves itself.
// A file that cannot be created or replaced (a missing folder, no access, one that another
// program holds locked) raises EFCreateError "Cannot create file <path>"; a write that fails
// part-way raises EWriteError "Stream write error". An existing file is replaced through a
// fresh file beside it, with its permissions, so a failed write leaves it as it was; a device,
// and a file whose folder takes no new file, are written over.
void SaveFileBytes(const std::string& path, const std::string& bytes);

} // namespace rtl
