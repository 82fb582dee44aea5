// What the music costs. The game window with a level running (a tick every 40 ms, as the frame
// timer gives it) is measured in rounds with music on and off, alternating, in one run: the
// process's CPU time per second of play, all threads, the mixer's and the synthesiser's included.
// Then one minute of the shipped music is rendered as fast as the output can be written (SDL's
// disk driver without its delay), against the minute it lasts.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <SDL.h>
#include <cstdlib>
#include <ctime>

#include "game/main.h"
#include "game/misc.h"
#include "game/skin.h"
#include "game/spravalevelu.h"
#include "platform/dx/audiodevice.h"
#include "platform/dx/mediaplayer.h"
#include "platform/rtl/files.h"
#include "platform/vcl/application.h"
#include "platform/vcl/menu.h"

namespace {

constexpr int kRounds = 3;
constexpr int kRoundMs = 4000;

double CpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// The event loop, sleeping while there is nothing to do, as the game's own loop does.
void RunEvents(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The CPU used while the level runs for one round, in percent of one core.
double RoundCpu()
{
    const double cpu = CpuSeconds();
    QElapsedTimer wall;
    wall.start();
    RunEvents(kRoundMs);
    return 100.0 * (CpuSeconds() - cpu) / (static_cast<double>(wall.nsecsElapsed()) / 1e9);
}

// A level of the shipped set whose block never falls, so it runs for as long as the rounds do.
void StartStillLevel()
{
    vcl::Dispatch([] { skin::LoadSkin(); });
    spravalevelu::LoadLevelSet(false);
    misc::StartLevel(1);
    frmMain->DXTimer->SetEnabled(false);
    misc::BaseInterval = misc::StepInterval = 60000;
}

void BM_MusicOnAgainstOff(benchmark::State& state)
{
    vcl::SetMessageBoxHook([](const vcl::MessageBoxRequest&) { return int(vcl::IDOK); });
    auto* window = new TfrmMain;
    window->show();
    StartStillLevel();
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [] { frmMain->DXTimerTimer(1); });
    tick.setTimerType(Qt::PreciseTimer);
    tick.start(40);
    if (window->mHudba->Checked())
        window->mHudba->Click();   // the first show's track is not started here: begin with none
    RunEvents(500);
    double on = 0, off = 0;
    for (auto _ : state) {
        for (int round = 0; round < kRounds; ++round) {
            window->mHudba->Click();   // on: a random track of the shipped ones
            RunEvents(300);            // its loading is not the steady cost
            const double withMusic = RoundCpu();
            window->mHudba->Click();   // off
            RunEvents(300);
            const double without = RoundCpu();
            std::printf("round %d: music on %.2f %%, off %.2f %% of one core\n", round + 1, withMusic, without);
            on += withMusic;
            off += without;
        }
    }
    state.counters["music_on_cpu_pct"] = on / kRounds;
    state.counters["music_off_cpu_pct"] = off / kRounds;
    state.counters["music_adds_cpu_pct"] = (on - off) / kRounds;
    std::printf("audio driver: %s, %d Hz\n", SDL_GetCurrentAudioDriver(), dx::AudioDevice::Rate());
    delete window;
    vcl::SetMessageBoxHook({});
}
BENCHMARK(BM_MusicOnAgainstOff)->Iterations(1)->Unit(benchmark::kSecond);

// One minute of a shipped track written to a file as fast as it can be made, against 60 s.
void BM_RenderOneMinute(benchmark::State& state)
{
    QTemporaryDir folder;
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);
    setenv("SDL_DISKAUDIOFILE", (folder.path() + "/out.raw").toLocal8Bit().constData(), 1);
    double fraction = 0;
    for (auto _ : state) {
        dx::TMediaPlayer player;
        player.FileName = rtl::ExecutableDir() + "data/music/kocka.mid";
        player.Open();
        const uint64_t minute = 60ull * static_cast<uint64_t>(dx::AudioDevice::Rate());
        const uint64_t start = dx::AudioDevice::FramesMixed();
        QElapsedTimer wall;
        wall.start();
        player.Play();
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (dx::AudioDevice::FramesMixed() - start >= minute)
                loop.quit();
        });
        poll.start(1);
        loop.exec();
        fraction = static_cast<double>(wall.nsecsElapsed()) / 1e9 / 60.0;
        player.Close();
    }
    state.counters["render_wall_per_minute"] = fraction;
    unsetenv("SDL_DISKAUDIODELAY");
    unsetenv("SDL_AUDIODRIVER");
}
BENCHMARK(BM_RenderOneMinute)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
