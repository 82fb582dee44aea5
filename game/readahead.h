#pragma once
// The two collection files that come before the first window (the base graphics and the sound
// effects) are read on a thread of their own while the toolkit sets itself up. The main window's
// start-up takes what was read at its own step, as though it read the file there: the same list,
// and the same error raised when the reading failed.
#include <string>

namespace dx {
class PictureList;
class WaveList;
}

namespace readahead {

void Start(const std::string& pictures, const std::string& waves);
// Whether `path` was read ahead. If so, `list` holds what was read (as loading the file would
// leave it), and the reading's error, if it had one, is raised. False: load the file yourself.
bool TakePictures(const std::string& path, dx::PictureList& list);
bool TakeWaves(const std::string& path, dx::WaveList& list);
// Waits for the readings and drops what was not taken.
void Stop();

} // namespace readahead
