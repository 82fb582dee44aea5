#include "game/readahead.h"

#include "platform/dx/picturelist.h"
#include "platform/dx/wavelist.h"

#include <exception>
#include <future>
#include <system_error>
#include <utility>

namespace readahead {

namespace {

template <class List>
struct Reading {
    std::string path;
    std::future<std::pair<List, std::exception_ptr>> result;

    void Start(const std::string& file)
    {
        path = file;
        try {
            result = std::async(std::launch::async, [file] {
                std::pair<List, std::exception_ptr> read;
                try {
                    read.first.LoadFromFile(file);
                } catch (...) {
                    read.second = std::current_exception();
                }
                return read;
            });
        } catch (const std::system_error&) {
            result = {};   // no thread to read on: the window loads the file itself
        }
    }

    // The list and the error, once, for the path it was started with.
    bool Take(const std::string& file, std::pair<List, std::exception_ptr>& read)
    {
        if (!result.valid() || file != path)
            return false;
        read = result.get();
        return true;
    }

    void Stop()
    {
        if (result.valid())
            result.wait();
        result = {};
    }
};

Reading<dx::PictureList> pictureReading;
Reading<dx::WaveList> waveReading;

} // namespace

void Start(const std::string& pictures, const std::string& waves)
{
    pictureReading.Start(pictures);
    waveReading.Start(waves);
}

bool TakePictures(const std::string& path, dx::PictureList& list)
{
    std::pair<dx::PictureList, std::exception_ptr> read;
    if (!pictureReading.Take(path, read))
        return false;
    list = std::move(read.first);
    if (read.second)
        std::rethrow_exception(read.second);
    return true;
}

bool TakeWaves(const std::string& path, dx::WaveList& list)
{
    std::pair<dx::WaveList, std::exception_ptr> read;
    if (!waveReading.Take(path, read))
        return false;
    list.TakeItems(std::move(read.first));
    if (read.second)
        std::rethrow_exception(read.second);
    return true;
}

void Stop()
{
    pictureReading.Stop();
    waveReading.Stop();
}

} // namespace readahead
