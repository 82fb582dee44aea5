#pragma once
// What the sound output plays, recorded by SDL's disk driver into a file of 16-bit stereo
// frames. Make the recording before the output opens; it points SDL at a file of its own.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/dx/audiodevice.h"
#include "tests/support/tempfolder.h"

class DiskAudio {
public:
    // `fast`: the driver writes as fast as the mixer fills its buffers, not at the output's rate.
    explicit DiskAudio(bool fast = false)
    {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", folder_.Path("out.raw").c_str(), 1);
        if (fast)
            setenv("SDL_DISKAUDIODELAY", "0", 1);
        else
            unsetenv("SDL_DISKAUDIODELAY");
    }
    // The tests' own driver again.
    ~DiskAudio()
    {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        unsetenv("SDL_DISKAUDIODELAY");
    }

    // The frames written so far, as left and right samples one after the other. While the
    // output is open the last few buffers may not have reached the file yet.
    std::vector<int16_t> Samples() const
    {
        QFile file(QString::fromStdString(folder_.Path("out.raw")));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        const QByteArray bytes = file.readAll();
        std::vector<int16_t> samples(static_cast<std::size_t>(bytes.size()) / 4 * 2);
        std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
        return samples;
    }

private:
    TempFolder folder_;
};

// Runs the event loop until `done` or `ms` have passed; returns `done()`.
inline bool RunUntil(const std::function<bool()>& done, int ms)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return done();
}

// Runs the event loop for `ms`.
inline void RunFor(int ms)
{
    RunUntil([] { return false; }, ms);
}

// The frames the output has mixed once `ms` more have passed.
inline uint64_t FramesAfter(int ms)
{
    RunFor(ms);
    return dx::AudioDevice::FramesMixed();
}

// Loudness of the frames [from, to) of a recording: the mean of |left| + |right| over 2.
inline double Level(const std::vector<int16_t>& samples, uint64_t from, uint64_t to)
{
    to = std::min<uint64_t>(to, samples.size() / 2);
    if (from >= to)
        return 0;
    double sum = 0;
    for (uint64_t f = from; f < to; ++f)
        sum += (std::abs(samples[2 * f]) + std::abs(samples[2 * f + 1])) / 2.0;
    return sum / static_cast<double>(to - from);
}
