// The frame tick of a busy level, drawn and presented off screen, against a plain copy of the
// 400 x 300 frame measured in the same run.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <chrono>
#include <cstring>

#include "bench/tick/allocationcount.h"
#include "bench/tick/busylevel.h"
#include "game/main.h"
#include "platform/vcl/application.h"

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

// One tick and the event processing that puts its frame on the (offscreen) screen.
void TickAndPresent()
{
    frmMain->DXTimerTimer(1);
    QCoreApplication::processEvents();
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

void BM_BusyTick(benchmark::State& state)
{
    busylevel::Start();
    for (int i = 0; i < 50; ++i)
        TickAndPresent();   // warm up: caches, glyphs, the first paint
    const double copy = SecondsPerCopy();
    const uint64_t allocationsBefore = allocationcount::Count();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        TickAndPresent();
    const double tick =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / double(state.iterations());
    const uint64_t allocations = allocationcount::Count() - allocationsBefore;
    state.counters["frame_copies"] = tick / copy;
    state.counters["allocations_per_tick"] = double(allocations) / double(state.iterations());
    busylevel::Stop();
}
BENCHMARK(BM_BusyTick);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    vcl::Application::Initialize(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
