#include "platform/rtl/clock.h"

#include <cmath>
#include <time.h>
#include <utility>

namespace rtl {

namespace {

// Days from 1899-12-30, where a date-time counts from, to 1970-01-01.
constexpr int64_t UnixEpochDays = 25569;

std::function<TDateTime()>& ClockOverride()
{
    static std::function<TDateTime()> clock;
    return clock;
}

// The local time zone's offset is looked up once a second: its rules change no oftener, and
// the frame tick asks for the time 25 times a second.
long LocalOffsetSeconds(time_t second)
{
    thread_local time_t lookedUp = -1;
    thread_local long offset = 0;
    if (second != lookedUp) {
        tm local{};
        localtime_r(&second, &local);
        offset = local.tm_gmtoff;
        lookedUp = second;
    }
    return offset;
}

TDateTime LocalWallClock()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const int64_t localSeconds = static_cast<int64_t>(now.tv_sec) + LocalOffsetSeconds(now.tv_sec);
    const int64_t ms = localSeconds * 1000 + now.tv_nsec / 1000000;
    return MsToDateTime(ms + UnixEpochDays * 86400000);
}

} // namespace

TDateTime Now()
{
    return ClockOverride() ? ClockOverride()() : LocalWallClock();
}

int64_t DateTimeToMs(TDateTime t)
{
    return std::llround(t * MsPerDay);
}

TDateTime MsToDateTime(int64_t ms)
{
    return static_cast<double>(ms) / MsPerDay;
}

void SetClock(std::function<TDateTime()> clock)
{
    ClockOverride() = std::move(clock);
}

uint32_t GetTickCount()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const uint64_t ms = static_cast<uint64_t>(now.tv_sec) * 1000u + static_cast<uint64_t>(now.tv_nsec) / 1000000u;
    return static_cast<uint32_t>(ms);
}

} // namespace rtl
