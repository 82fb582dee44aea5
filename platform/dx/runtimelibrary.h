#pragma once
// A shared library opened while the program runs, rather than linked to it.
#include <span>
#include <string>

namespace dx {

// Opens the library `file` and finds each of `names` in it, into the same place of `found`.
// Returns an empty string when every one was found; the library then stays loaded for the
// program's life. Otherwise returns why not, the library is closed and `found` is all null.
std::string OpenLibrary(const std::string& file, std::span<const char* const> names, std::span<void*> found);

} // namespace dx
