// The frame tick of a busy level, drawn and presented off screen, against a plain copy of the
// 400 x 300 frame measured in the same run.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <chrono>
#include <cstring>

#include "tests/support/allocationcount.h"
#include "bench/tick/busylevel.h"
#include "game/main.h"

namespace {

QImage Source()
{
    QImage frame(400, 300, QImage::Format_RGB32);
    frame.fill(0x336699);
    return frame;
}

void BM_FrameCopy(benchmark::State& state)
{
    const QImage source = Source();
    QImage target(400, 300, QImage::Format_RGB32);
    for (auto _ : state) {
        std::memcpy(target.bits(), source.constBits(), static_cast<size_t>(source.sizeInBytes()));
        benchmark::DoNotOptimize(target.bits());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FrameCopy);

// One tick and the event processing that puts its frame on the (offscreen) screen, each timed
// and its heap allocations counted.
struct Phases {
    double tickSeconds = 0;
    double presentSeconds = 0;
    uint64_t tickAllocations = 0;
    uint64_t presentAllocations = 0;
};

void TickAndPresent(Phases& phases)
{
    const uint64_t a0 = allocationcount::Count();
    const auto t0 = std::chrono::steady_clock::now();
    frmMain->DXTimerTimer(1);
    const uint64_t a1 = allocationcount::Count();
    const auto t1 = std::chrono::steady_clock::now();
    QCoreApplication::processEvents();
    const auto t2 = std::chrono::steady_clock::now();
    phases.presentAllocations += allocationcount::Count() - a1;
    phases.tickAllocations += a1 - a0;
    phases.tickSeconds += std::chrono::duration<double>(t1 - t0).count();
    phases.presentSeconds += std::chrono::duration<double>(t2 - t1).count();
}

double SecondsPerCopy()
{
    const QImage source = Source();
    QImage target(400, 300, QImage::Format_RGB32);
    constexpr int copies = 2000;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < copies; ++i) {
        std::memcpy(target.bits(), source.constBits(), static_cast<size_t>(source.sizeInBytes()));
        benchmark::DoNotOptimize(target.bits());
        benchmark::ClobberMemory();
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / copies;
}

// The busy level's tick, each frame like the last (`moving` false) or with the falling block
// one row on and a new score (`moving` true), against frame copies timed in the same run.
void MeasureBusyTick(benchmark::State& state, bool moving)
{
    busylevel::Start();
    Phases warmUp;
    for (int i = 0; i < 50; ++i) {
        if (moving)
            busylevel::MoveOn();
        TickAndPresent(warmUp);   // caches, glyphs, the first paint
    }
    const double copy = SecondsPerCopy();
    Phases phases;
    for (auto _ : state) {
        if (moving)
            busylevel::MoveOn();
        TickAndPresent(phases);
    }
    const double ticks = double(state.iterations());
    state.counters["frame_copies"] = (phases.tickSeconds + phases.presentSeconds) / ticks / copy;
    state.counters["tick_copies"] = phases.tickSeconds / ticks / copy;
    state.counters["present_copies"] = phases.presentSeconds / ticks / copy;
    state.counters["tick_allocations"] = double(phases.tickAllocations) / ticks;
    state.counters["present_allocations"] = double(phases.presentAllocations) / ticks;
    busylevel::Stop();
}

void BM_BusyTick(benchmark::State& state)
{
    MeasureBusyTick(state, false);
}
BENCHMARK(BM_BusyTick);

void BM_BusyTickMoving(benchmark::State& state)
{
    MeasureBusyTick(state, true);
}
BENCHMARK(BM_BusyTickMoving);

} // namespace
