#pragma once
// Saving a whole file so that a failed write, or a kill at any moment, never leaves a damaged
// file behind: the new content goes into a fresh file beside the old one, which takes the old
// file's name only once all of it is on the disk.
#include <cstddef>
#include <functional>
#include <string>

#include "platform/rtl/errors.h"

namespace rtl {

class RecordFile;

// Writes `size` bytes as the whole content of `path`: into a fresh file beside it
// (`path` + ".new"), on the disk before it takes the old file's name. An existing file must be
// writable now, so a read-only or locked one fails and is left untouched. Where the folder
// takes no new file (no right to make one there: "File access denied", or no room: "Disk
// full"), the old file's own room takes the record, written over it in one write. Raises
// EInOutError.
void SaveWholeFile(const std::string& path, const void* data, std::size_t size);

// The stage of a save through a fresh file that failed.
enum class ReplaceStage {
    MakeFresh,    // the fresh file could not be made
    WriteFresh,   // its content did not all reach the disk
    Rename,       // it could not take the old file's name
};

// The file error of that stage.
class EReplaceError : public EInOutError {
public:
    EReplaceError(const EInOutError& error, ReplaceStage stage) : EInOutError(error), Stage(stage) {}
    ReplaceStage Stage;
};

// What every save through a fresh file does: `make` makes the fresh file `fresh` (the record
// file it is given, of `size` bytes), the bytes go into it and onto the disk, it is closed and
// takes the name `path`, and the folder's entries go to the disk. Raises EReplaceError. Once
// the fresh file was made, a failure removes it; what a failed `make` leaves is the caller's.
void ReplaceThroughFreshFile(const std::string& path, const std::string& fresh,
                             const std::function<void(RecordFile&)>& make, const void* data, std::size_t size);

} // namespace rtl
