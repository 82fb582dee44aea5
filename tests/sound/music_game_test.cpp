// The game's music and sound switches, heard through SDL's disk driver: the first show starts a
// track, F6 silences it at once and starts a new one from its beginning, a track that ends is
// followed by the next, a file gone since start-up is reported; F7 and a missing sound file
// silence the effects; and the game plays without any sound device.
#include <QFile>
#include <cstring>

#include "assets/collwriter/collection.h"
#include "assets/collwriter/wavefile.h"
#include "game/main.h"
#include "game/misc.h"
#include "platform/vcl/application.h"
#include "platform/vcl/menu.h"
#include "tests/support/gamefixture.h"
#include "tests/sound/diskaudio.h"
#include "tests/support/midifixture.h"

#include <SDL.h>

namespace {

constexpr int kOrgan = 19;

// Where sound begins after at least 150 ms of silence, in seconds from the recording's start,
// and how long it lasts.
struct Sounding {
    double start;
    double length;
};

std::vector<Sounding> Soundings(const std::vector<int16_t>& samples, int rate)
{
    const uint64_t window = static_cast<uint64_t>(rate) / 100;
    std::vector<Sounding> found;
    int quiet = 15;
    for (uint64_t f = 0; f + window <= samples.size() / 2; f += window) {
        const bool loud = Level(samples, f, f + window) > 150;
        if (loud && quiet >= 15)
            found.push_back({static_cast<double>(f) / rate, 0});
        if (loud && !found.empty())
            found.back().length = static_cast<double>(f + window) / rate - found.back().start;
        quiet = loud ? 0 : quiet + 1;
    }
    return found;
}

class MusicGameTest : public GameTest {
protected:
    void WriteTrack(const std::string& name, std::vector<uint8_t> midi)
    {
        WriteBytes("data/music/" + name, midi);
    }
    // The data without any music; the effects loud enough to be found.
    void WriteDataWithoutMusic(bool sounds = true)
    {
        WriteBaseGraphics();
        if (sounds) {
            std::vector<collwriter::WaveItemDescription> items;
            for (int i = 0; i < 11; ++i)
                items.push_back({.Name = "sfx" + std::to_string(i),
                                 .Looped = false,
                                 .MaxPlayingCount = 0,
                                 .Wave = collwriter::PcmWave16Mono(std::vector<int16_t>(2205, 4000), 22050)});
            WriteBytes("data/sounds/sfx.qvs", collwriter::WaveCollectionFile("SFX", items));
        }
        WriteSkin("new");
        WriteSkinText("new", {"ZPRAVA"});
        WriteLevelSet("new", {"PES"});
    }
    // The output's time so far, in seconds.
    double Seconds() const
    {
        return static_cast<double>(dx::AudioDevice::FramesMixed()) / dx::AudioDevice::Rate();
    }
    std::vector<Sounding> Heard()
    {
        rate_ = dx::AudioDevice::Rate();
        return Soundings(disk.Samples(), rate_);
    }
    // A letter that lands on the floor of the empty field.
    void Land()
    {
        std::memset(misc::Board, 0, sizeof misc::Board);
        misc::FallingBlock = misc::TFallingBlock{'E' - 64, 11, 17};
        misc::LastStepTime = 0;
        misc::FallStep();
        ASSERT_EQ(misc::Board[11][17], 'E' - 64) << "the letter has landed";
    }
    bool Box(const QString& text) const
    {
        return std::any_of(boxes.begin(), boxes.end(), [&](const ShownBox& b) { return b.text == text; });
    }

    DiskAudio disk;
    int rate_ = 44100;
};

// The times are compared in the output's frames, which a busy machine does not stretch.
TEST_F(MusicGameTest, TheFirstShowPlaysAndF6SilencesAtOnceThenStartsANewTrackFromItsBeginning)
{
    WriteDataWithoutMusic();
    WriteTrack("varhany.mid", ShortMidi(30, 60, 1.0, kOrgan));   // a held note for the first second
    StartUp();
    const double started = Seconds();
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(frmMain->MediaPlayer->FileName, Dir() + "data/music/varhany.mid");
    EXPECT_EQ(frmMain->MediaPlayer->Mode(), dx::TMPModes::mpPlaying);
    RunFor(400);
    const double off = Seconds();
    Press(Qt::Key_F6);
    EXPECT_FALSE(frmMain->mHudba->Checked());
    EXPECT_EQ(frmMain->MediaPlayer->Mode(), dx::TMPModes::mpStopped);
    RunFor(600);
    Press(Qt::Key_F6);
    const double on = Seconds();
    EXPECT_TRUE(frmMain->mHudba->Checked());
    RunUntil([&] { return Seconds() > on + 1.6; }, 10000);

    const std::vector<Sounding> heard = Heard();
    // Each time is set against the output's own clock, not against when StartUp returned: on a
    // busy machine the track may already sound before the test reads that clock.
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_LT(heard[0].start, started + 0.1) << "the first show starts the music";
    EXPECT_NEAR(heard[0].start + heard[0].length, off, 0.1) << "cut off by F6 at once";
    EXPECT_NEAR(heard[1].start, on, 0.1) << "the second F6 starts it again at once";
    EXPECT_NEAR(heard[1].length, 1.1, 0.2) << "the whole first second again and the release, not its rest";
}

TEST_F(MusicGameTest, ATrackThatEndsIsFollowedWithinASecondAndOneFileRepeats)
{
    WriteDataWithoutMusic();
    WriteTrack("jedna.mid", ShortMidi(0.6, 72, 0.2));
    StartUp();
    const double started = Seconds();
    RunUntil([&] { return Seconds() > started + 4; }, 20000);
    const std::vector<Sounding> heard = Heard();
    ASSERT_GE(heard.size(), 3u);
    // The next track follows the end within a second, and loading it can take a busy machine
    // half a second more.
    for (std::size_t i = 1; i < heard.size(); ++i)
        EXPECT_LT(heard[i].start - heard[i - 1].start, 0.6 + 1.5) << "track " << i;
    EXPECT_TRUE(boxes.empty());
}

TEST_F(MusicGameTest, AFileRemovedAfterStartUpIsReportedAndTheMarkStays)
{
    WriteDataWithoutMusic();
    WriteTrack("jedna.mid", ShortMidi(30));
    StartUp();
    ASSERT_TRUE(QFile::remove(QString::fromStdString(Dir() + "data/music/jedna.mid")));
    Press(Qt::Key_F6);   // off: the open track stops
    EXPECT_TRUE(boxes.empty());
    Press(Qt::Key_F6);   // on: the file is gone
    const QString gone = QString::fromStdString("The music file \"" + Dir() + "data/music/jedna.mid\" does not exist.");
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, gone);
    EXPECT_TRUE(frmMain->mHudba->Checked());
    EXPECT_EQ(frmMain->MediaPlayer->Mode(), dx::TMPModes::mpNotReady);
    RunFor(300);
    EXPECT_EQ(boxes.size(), 1u) << "no notification follows a failed open";
    Press(Qt::Key_F6);
    EXPECT_FALSE(frmMain->mHudba->Checked());
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[1].text, QStringLiteral("No MCI device open."));
    Press(Qt::Key_F6);
    ASSERT_EQ(boxes.size(), 3u) << "switching on tries again";
    EXPECT_EQ(boxes[2].text, gone);
}

TEST_F(MusicGameTest, EffectsSoundOnlyWhileF7LeavesThemOnAndTheirFileWasLoaded)
{
    WriteDataWithoutMusic();
    StartUp();
    frmMain->DXWaveList.SetOutput(frmMain->DXSound);
    NewGame();
    frmMain->DXTimer->SetEnabled(false);
    RunFor(100);
    const double first = Seconds();
    Land();
    RunFor(300);
    Press(Qt::Key_F7);
    Land();
    RunFor(300);
    Press(Qt::Key_F7);
    const double third = Seconds();
    Land();
    RunUntil([&] { return Seconds() > third + 0.3; }, 5000);
    const std::vector<Sounding> heard = Heard();
    ASSERT_EQ(heard.size(), 2u) << "the first and the third landing";
    EXPECT_NEAR(heard[1].start - heard[0].start, third - first, 0.06);
    EXPECT_NEAR(heard[0].length, 0.1, 0.03);
}

TEST_F(MusicGameTest, WithoutTheSoundFileNoEffectSounds)
{
    WriteDataWithoutMusic(false);
    StartUp();
    frmMain->DXWaveList.SetOutput(frmMain->DXSound);
    EXPECT_FALSE(misc::SoundsLoaded);
    EXPECT_FALSE(frmMain->mZvuky->Enabled());
    NewGame();
    frmMain->DXTimer->SetEnabled(false);
    Land();
    misc::PlaySoundEffect(7);
    RunFor(300);
    EXPECT_TRUE(Heard().empty());
}

// No sound device: the game starts, plays and closes on SDL's dummy driver, with one line on
// standard error and no box.
class NoDeviceTest : public MusicGameTest {
protected:
    void PlaysSilently(const char* driver, const std::string& file)
    {
        setenv("SDL_AUDIODRIVER", driver, 1);
        setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
        WriteDataWithoutMusic();
        WriteMusic({"jedna.mid"}, 0.5);
        testing::internal::CaptureStderr();
        StartUp();
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("sypano: no sound output ("), std::string::npos) << said;
        EXPECT_STREQ(SDL_GetCurrentAudioDriver(), "dummy");
        NewGame();
        for (int i = 0; i < 3; ++i)
            Land();
        RunFor(1500);   // a track ends, and the next follows
        EXPECT_EQ(frmMain->MediaPlayer->Mode(), dx::TMPModes::mpPlaying);
        EXPECT_TRUE(boxes.empty());
        answer = [](const ShownBox&) { return int(vcl::IDYES); };
        frmMain->close();
        EXPECT_FALSE(frmMain->isVisible()) << "closed";
    }
};

TEST_F(NoDeviceTest, ADriverThatDoesNotExist)
{
    PlaysSilently("nosuchdriver", "");
}

TEST_F(NoDeviceTest, ADeviceThatFailsToOpen)
{
    PlaysSilently("disk", Dir() + "no/such/folder/out.raw");
}

} // namespace
