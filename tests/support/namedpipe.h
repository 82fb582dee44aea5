#pragma once
// Named pipes, and a watch over a step that must refuse one at once: should the step wait on
// the pipe instead, the watch wakes it after a few seconds by writing into the pipe, so the test
// fails instead of hanging.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <exception>
#include <fcntl.h>
#include <mutex>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

// Makes a named pipe at `path`; false when it cannot.
inline bool MakeNamedPipe(const std::string& path)
{
    return mkfifo(path.c_str(), 0600) == 0;
}

// Runs `step` and says whether it returned by itself within two seconds, with the pipe at
// `pipePath` (which may appear there only while the step runs) left unwritten. What the step
// throws comes out once the watch has ended.
template <typename Step>
bool ReturnsAtOnce(const std::string& pipePath, Step step)
{
    using namespace std::chrono;
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    bool woken = false;
    std::thread watch([&] {
        std::unique_lock lock(mutex);
        if (finished.wait_for(lock, seconds(3), [&] { return done; }))
            return;
        woken = true;
        // The step waits in an open or a read: each round a writer lets an open through, and
        // its bytes, then its end, let a read through.
        const std::vector<char> bytes(65536, 'x');
        do {
            const int fd = ::open(pipePath.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                (void)!::write(fd, bytes.data(), bytes.size());
                ::close(fd);
            }
        } while (!finished.wait_for(lock, milliseconds(50), [&] { return done; }));
    });
    const auto start = steady_clock::now();
    std::exception_ptr error;
    try {
        step();
    } catch (...) {
        error = std::current_exception();
    }
    const auto took = steady_clock::now() - start;
    {
        std::lock_guard lock(mutex);
        done = true;
    }
    finished.notify_all();
    watch.join();
    if (error)
        std::rethrow_exception(error);
    return !woken && took < seconds(2);
}
