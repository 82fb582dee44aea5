#pragma once
// Every step of the run-time layer that opens, changes or closes a file passes here first, so
// that a test can make any one step fail as the system would fail it, or end the process just
// before it (as a kill or a power cut would) and look at what that moment leaves on the disk.
#include <functional>
#include <string>

namespace rtl {

enum class FileStep {
    OpenReadWrite,   // an existing file, for reading and writing
    OpenReadOnly,    // an existing file, for reading alone
    Create,          // created, or opened to be emptied
    Read,
    Write,
    Truncate,
    Sync,            // the file's contents (or a folder's entries) to the disk
    Close,
    Rename,          // the path is the file's new name
    Delete,
};

// Returns 0 to let the step run, or the errno value the step then fails with.
using FileStepHook = std::function<int(FileStep step, const std::string& path)>;

// Without a hook (the default, and an empty one) every step runs.
void SetFileStepHook(FileStepHook hook);

// The hook's answer for this step; 0 without a hook.
int FileStepFault(FileStep step, const std::string& path);

} // namespace rtl
