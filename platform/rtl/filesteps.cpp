/*
 * Holds one process-wide hook in a function-local static made on first use; SetFileStepHook
 * replaces it, and FileStepFault asks it.
 */
#include "platform/rtl/filesteps.h"

#include <utility>

namespace rtl {

namespace {

FileStepHook& Hook()
{
    static FileStepHook hook;
    return hook;
}

} // namespace

void SetFileStepHook(FileStepHook hook)
{
    Hook() = std::move(hook);
}

int FileStepFault(FileStep step, const std::string& path)
{
    const FileStepHook& hook = Hook();
    return hook ? hook(step, path) : 0;
}

} // namespace rtl
