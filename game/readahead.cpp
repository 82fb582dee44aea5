#include "game/readahead.h"

#include "platform/dx/picturelist.h"
#include "platform/dx/wavelist.h"

#include <exception>
#include <future>
#include <system_error>
#include <thread>
#include <utility>

namespace readahead {

namespace {

// One file read into a list of its kind, or the error that the reading raised.
template <class List>
struct Reading {
    std::string path;
    std::promise<std::pair<List, std::exception_ptr>> promise;
    std::future<std::pair<List, std::exception_ptr>> result;

    void Prepare(const std::string& file)
    {
        path = file;
        promise = {};
        result = promise.get_future();
    }

    void Read()
    {
        std::pair<List, std::exception_ptr> read;
        try {
            read.first.LoadFromFile(path);
        } catch (...) {
            read.second = std::current_exception();
        }
        promise.set_value(std::move(read));
    }

    // Once, for the path it was started with: `place` puts the list where it belongs, then the
    // reading's error is raised.
    template <class Place>
    bool Take(const std::string& file, Place place)
    {
        if (!result.valid() || file != path)
            return false;
        std::pair<List, std::exception_ptr> read = result.get();
        place(std::move(read.first));
        if (read.second)
            std::rethrow_exception(read.second);
        return true;
    }

    void Drop() { result = {}; }
};

// Joined however the program ends, so an exit before Stop() does not end it abruptly.
struct Reader {
    std::thread thread;
    void Join()
    {
        if (thread.joinable())
            thread.join();
    }
    ~Reader() { Join(); }
};

Reading<dx::PictureList> pictureReading;
Reading<dx::WaveList> waveReading;
Reader reader;

} // namespace

// One thread reads both, the pictures first: the first window needs them first.
void Start(const std::string& pictures, const std::string& waves)
{
    Stop();
    pictureReading.Prepare(pictures);
    waveReading.Prepare(waves);
    try {
        reader.thread = std::thread([] {
            pictureReading.Read();
            waveReading.Read();
        });
    } catch (const std::system_error&) {
        // No thread to read on: the windows load the files themselves.
        pictureReading.Drop();
        waveReading.Drop();
    }
}

bool TakePictures(const std::string& path, dx::PictureList& list)
{
    return pictureReading.Take(path, [&list](dx::PictureList&& read) { list = std::move(read); });
}

bool TakeWaves(const std::string& path, dx::WaveList& list)
{
    return waveReading.Take(path, [&list](dx::WaveList&& read) { list.TakeItems(std::move(read)); });
}

void Stop()
{
    reader.Join();
    pictureReading.Drop();
    waveReading.Drop();
}

} // namespace readahead
