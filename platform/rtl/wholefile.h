#pragma once
// Saving a whole file of one record so that a failed write, or a kill at any moment, never
// leaves a damaged file behind.
#include <cstddef>
#include <string>

namespace rtl {

// Writes `size` bytes as the whole content of `path`: into a fresh file beside it
// (`path` + ".new"), on the disk before it takes the old file's name. An existing file must be
// writable now, so a read-only or locked one fails and is left untouched. Where the folder
// takes no new file (no right to make one there: "File access denied", or no room: "Disk
// full"), the old file's own room takes the record, written over it in one write. Raises
// EInOutError.
void SaveWholeFile(const std::string& path, const void* data, std::size_t size);

} // namespace rtl
