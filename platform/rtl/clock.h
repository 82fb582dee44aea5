#pragma once
// Local date-time in days (the integer part counts days, the fraction the time of day),
// with millisecond resolution. Tests can set the clock.
#include <cstdint>
#include <functional>

namespace rtl {

using TDateTime = double;

inline constexpr double MsPerDay = 86400000.0;

TDateTime Now();

// Whole milliseconds of a date-time, so that step moments compare exactly.
int64_t DateTimeToMs(TDateTime t);
TDateTime MsToDateTime(int64_t ms);

// Tests: replace the clock; an empty function restores the local wall clock.
void SetClock(std::function<TDateTime()> clock);

// Milliseconds since an arbitrary start, for timers and the seed fallback.
uint32_t GetTickCount();

} // namespace rtl
