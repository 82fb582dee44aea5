// Loading the skin's picture collection and drawing the 26 letter tiles with the colour key,
// each timed against a plain memcpy of as many bytes in the same loop; the counter "ratio"
// says how many such copies one operation costs.
#include "tests/support/collectionfixture.h"

#include "platform/dx/picturelist.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The shipped skin when it is built; otherwise a skin of the same make drawn here.
std::string SkinFile(fixture::Folder& folder)
{
    const char* bin = std::getenv("SYPANO_BIN_DIR");
    const std::string shipped = std::string(bin ? bin : "bin") + "/data/skins/new.qvs";
    if (std::filesystem::exists(shipped))
        return shipped;
    using namespace fixture;
    auto noisy = [](int x, int y) { return (x * 7 + y * 13) % 5 == 0 ? 0u : 0x204080u + x + y * 256; };
    const std::vector<std::pair<QSize, int>> pictures = {
        {{400, 300}, 0}, {{15, 15}, 0}, {{390, 15}, 15}, {{180, 15}, 15}, {{15, 30}, 0}, {{160, 300}, 0}};
    Stream s = Holder();
    s.BeginList();
    for (const auto& [size, pattern] : pictures) {
        s.Item();
        if (pattern)
            s.Int8("PatternWidth", 15).Int8("PatternHeight", 15);
        s.Block("Picture.Data", BitmapData(Bmp24(size.width(), size.height(), noisy))).End();
    }
    s.End().End().End();
    return folder.Write("skin.qvs", s.b);
}

// Runs `work` and a memcpy of `bytes` bytes alternately; reports both and their ratio.
template <typename Work>
void AgainstMemcpy(benchmark::State& state, std::size_t bytes, Work work)
{
    std::vector<uint8_t> from(bytes, 1);
    std::vector<uint8_t> to(bytes);
    Clock::duration workTime{};
    Clock::duration copyTime{};
    for (auto _ : state) {
        const auto t0 = Clock::now();
        work();
        const auto t1 = Clock::now();
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
        const auto t2 = Clock::now();
        workTime += t1 - t0;
        copyTime += t2 - t1;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["work_ns"] = std::chrono::duration<double, std::nano>(workTime).count() / n;
    state.counters["memcpy_ns"] = std::chrono::duration<double, std::nano>(copyTime).count() / n;
    state.counters["ratio"] = static_cast<double>(workTime.count()) / static_cast<double>(copyTime.count());
}

void LoadSkin(benchmark::State& state)
{
    fixture::Folder folder;
    const std::string path = SkinFile(folder);
    const auto bytes = static_cast<std::size_t>(std::filesystem::file_size(path));
    dx::PictureList list;
    AgainstMemcpy(state, bytes, [&] { list.LoadFromFile(path); });
    state.counters["file_bytes"] = static_cast<double>(bytes);
}

void DrawLetterTiles(benchmark::State& state)
{
    fixture::Folder folder;
    dx::PictureList list;
    list.LoadFromFile(SkinFile(folder));
    QImage surface(400, 300, QImage::Format_RGB32);
    surface.fill(0);
    const std::size_t bytes = 26 * 15 * 15 * 4;
    AgainstMemcpy(state, bytes, [&] {
        for (int k = 0; k < 26; ++k)
            list.Draw(surface, 2, 42 + 15 * (k % 12), 15 * (k / 12), k);
        benchmark::DoNotOptimize(surface.constBits());
    });
}

} // namespace

BENCHMARK(LoadSkin)->Unit(benchmark::kMicrosecond);
BENCHMARK(DrawLetterTiles)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
