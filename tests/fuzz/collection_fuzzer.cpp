// Feeds arbitrary bytes to the collection-file reader as a picture or a wave collection (the
// first byte chooses), then draws every pattern read, so that no file can crash, hang or
// exhaust memory in loading or drawing.
#include "platform/dx/picturelist.h"
#include "platform/dx/wavelist.h"
#include "platform/rtl/errors.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// The reader takes a path: the bytes go to an in-memory file reached through /proc.
class MemoryFile {
public:
    MemoryFile() : fd_(memfd_create("collection", 0)) {}
    ~MemoryFile() { close(fd_); }
    std::string Hold(const uint8_t* data, size_t size)
    {
        if (ftruncate(fd_, 0) != 0 || pwrite(fd_, data, size, 0) != static_cast<ssize_t>(size))
            __builtin_trap();
        return "/proc/self/fd/" + std::to_string(fd_);
    }

private:
    int fd_;
};

void DrawEverything(const dx::PictureList& list)
{
    static QImage surface(400, 300, QImage::Format_RGB32);
    const int positions[][2] = {{0, 0}, {-118, 0}, {390, 290}, {-7, 295}};
    for (int i = 0; i < list.Count(); ++i) {
        const int patterns = std::min(list.Items(i).PatternCount() + 1, 40);
        for (int p = -1; p < patterns; ++p)
            for (const auto& at : positions)
                list.Draw(surface, i, at[0], at[1], p);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    static MemoryFile file;
    const std::string path = file.Hold(data + 1, size - 1);
    if (data[0] & 1) {
        dx::WaveList waves;
        try {
            waves.LoadFromFile(path);
        } catch (const rtl::Exception&) {
        }
        for (int i = 0; i < waves.Count(); ++i)
            waves.Play(i);
    } else {
        dx::PictureList pictures;
        try {
            pictures.LoadFromFile(path);
        } catch (const rtl::Exception&) {
        }
        DrawEverything(pictures);
    }
    return 0;
}
