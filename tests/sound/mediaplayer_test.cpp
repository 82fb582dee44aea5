// The media player: what it refuses to open and says so, when it raises OnNotify, and how a
// MIDI file's length is read.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <filesystem>

#include "platform/dx/fluidsynthlib.h"
#include "platform/dx/mediaplayer.h"
#include "platform/dx/midifile.h"
#include "tests/sound/diskaudio.h"
#include "tests/support/midifixture.h"

namespace {

// Copies the bytes one char each into a string, zeros included, so binary MIDI data can be handed
// to the folder's text writer.
std::string Text(const std::vector<uint8_t>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

// Each test gets its own TempFolder, so every file it writes or names lies inside a fresh folder.
class MediaPlayerTest : public ::testing::Test {
protected:
    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes)
    {
        return folder.Write(name, Text(bytes));
    }
    // Checks the whole failure: Open must throw with exactly `text`, leave the player in
    // mpNotReady, and leave no device behind, which the Stop that must then fail with "No MCI
    // device open" proves even when a good file was open before.
    void OpenExpectingError(dx::TMediaPlayer& player, const std::string& path, const std::string& text)
    {
        player.FileName = path;
        try {
            player.Open();
            // ADD_FAILURE rather than returning, so the mode and Stop checks below still run after
            // an unexpected success.
            ADD_FAILURE() << path << " opened";
        } catch (const dx::EMCIDeviceError& e) {
            EXPECT_EQ(e.what(), text);
        }
        EXPECT_EQ(player.Mode(), dx::TMPModes::mpNotReady);
        try {
            player.Stop();
            ADD_FAILURE() << "stop without a device";
        } catch (const dx::EMCIDeviceError& e) {
            EXPECT_STREQ(e.what(), "No MCI device open");
        }
    }
    TempFolder folder;
};

TEST_F(MediaPlayerTest, WhatCannotBeOpenedIsADeviceErrorAndLeavesNoDeviceOpen)
{
    const std::vector<uint8_t> good = ShortMidi(0.5);
    // Dropping the last five bytes leaves the file's final track chunk shorter than the length it
    // announces.
    std::vector<uint8_t> cut = good;
    cut.resize(cut.size() - 5);
    // A directory with a MIDI file's name, for the " is not a file" case.
    std::filesystem::create_directory(folder.Path("folder.mid"));
    struct Case {
        std::string name;
        std::vector<uint8_t> bytes;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"missing.mid", {}, " does not exist"},
        {"folder.mid", {}, " is not a file"},
        {"empty.mid", {0}, " is not a valid MIDI file"},
        {"garbage.mid", {'M', 'T', 'h', 'd', 1, 2, 3}, " is not a valid MIDI file"},
        {"cut.mid", cut, " is not a valid MIDI file"},
    };
    dx::TMediaPlayer player;
    for (const Case& c : cases) {
        std::string path = folder.Path(c.name);
        // Only these three cases are written: missing.mid stays absent and folder.mid is the
        // directory made above. empty.mid is written with no bytes at all, not with the single
        // zero in its table entry.
        if (c.name == "empty.mid" || c.name == "garbage.mid" || c.name == "cut.mid")
            path = Write(c.name, c.name == "empty.mid" ? std::vector<uint8_t>{} : c.bytes);
        SCOPED_TRACE(c.name);
        // The expected text quotes the full path, for example `The music file "<folder>/cut.mid"
        // is not a valid MIDI file`.
        OpenExpectingError(player, path, "The music file \"" + path + "\"" + c.error);
    }
    // A good file after a failure opens, and the failure of the next one closes it.
    player.FileName = Write("good.mid", good);
    player.Open();
    EXPECT_EQ(player.Mode(), dx::TMPModes::mpStopped);
    // ShortMidi(0.5) lasts half a second, so the length read from the file must match within 2 ms.
    EXPECT_NEAR(player.Length(), 0.5, 0.002);
    OpenExpectingError(player, folder.Path("missing.mid"), "The music file \"" + folder.Path("missing.mid") + "\" does not exist");
}

// Without a soundfont or without FluidSynth no file opens, and the text says what is missing;
// once it is back, files open again.
TEST_F(MediaPlayerTest, WithoutASoundFontOrTheSynthesiserNoFileOpens)
{
    const std::string good = Write("good.mid", ShortMidi(0.5));
    const std::string noFont =
        "No General MIDI soundfont was found to play music with (the package timgm6mb-soundfont installs one)";
    const std::string noLibrary =
        "The synthesiser libfluidsynth.so.3 that plays the music could not be loaded (the package "
        "libfluidsynth3 installs it): libfluidsynth-none.so.3: cannot open shared object file: No such "
        "file or directory";
    // The first pass hides the soundfont by searching only a file that does not exist; the second
    // names a library that cannot be loaded.
    for (const bool library : {false, true}) {
        SCOPED_TRACE(library ? "no library" : "no soundfont");
        if (library)
            dx::fluid::SetLibraryForTests("libfluidsynth-none.so.3");
        else
            dx::AudioDevice::SetSoundFontSearchPaths({folder.Path("none.sf2")});
        {
            dx::TMediaPlayer player;
            OpenExpectingError(player, good, library ? noLibrary : noFont);
        }
        // After both settings are reset to empty values, a fresh player must open the same file
        // and stop in mpStopped.
        dx::fluid::SetLibraryForTests("");
        dx::AudioDevice::SetSoundFontSearchPaths({});
        dx::TMediaPlayer player;
        player.FileName = good;
        player.Open();
        EXPECT_EQ(player.Mode(), dx::TMPModes::mpStopped);
    }
}

// The end of a play raises OnNotify once the last note has sounded, not when the synthesiser's
// tail has died away; a stop and the next open end a play too. SetNotify(false) keeps the next
// command's end quiet, and the command after it reports again.
TEST_F(MediaPlayerTest, EveryEndOfAPlayIsReportedOnTheMainThread)
{
    dx::TMediaPlayer player;
    std::vector<std::string> notes;
    QElapsedTimer clock;
    // Each report records the mode and the elapsed time in tenths of a second, so a report at 730
    // ms reads "stopped 7"; it must also arrive on the main thread.
    player.OnNotify = [&] {
        EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
        notes.push_back((player.Mode() == dx::TMPModes::mpStopped ? "stopped " : "playing ") +
                        std::to_string(clock.elapsed() / 100));
    };
    player.FileName = Write("half.mid", ShortMidi(0.5));
    player.Open();
    clock.start();
    player.Play();
    EXPECT_EQ(player.Mode(), dx::TMPModes::mpPlaying);
    // Waits up to three seconds for the first report of the half-second play.
    ASSERT_TRUE(RunUntil([&] { return !notes.empty(); }, 3000));
    EXPECT_EQ(notes[0].substr(0, 8), "stopped ");
    EXPECT_LT(clock.elapsed(), 1500) << "half a second of music, then less than a second";
    EXPECT_GE(clock.elapsed(), 450);

    notes.clear();
    player.Play();
    // Stop queues its report, so the list is still empty right after it and holds one entry once
    // the event loop has run.
    player.Stop();
    EXPECT_EQ(player.Mode(), dx::TMPModes::mpStopped);
    EXPECT_TRUE(notes.empty()) << "reported through the event loop, not from inside Stop";
    RunFor(50);
    EXPECT_EQ(notes.size(), 1u);

    notes.clear();
    player.Play();
    // Opening again while playing ends the play, and that end is reported like a stop.
    player.Open();   // the same file again: the play is cut off
    RunFor(50);
    EXPECT_EQ(notes.size(), 1u);

    notes.clear();
    // Four commands follow, yet only one report is expected: the flag silences the first Stop, and
    // the second play reports again.
    player.SetNotify(false);
    player.Play();
    player.Stop();
    player.Play();
    player.Stop();
    RunFor(50);
    EXPECT_EQ(notes.size(), 1u) << "only the second play reports";
}

TEST_F(MediaPlayerTest, TheEndIsReportedInsideAModalLoop)
{
    dx::TMediaPlayer player;
    bool insideLoop = false;
    bool reportedInside = false;
    // The report copies the flag at the moment it runs, so it comes out true only if the report
    // arrived while the modal loop was running.
    player.OnNotify = [&] { reportedInside = insideLoop; };
    player.FileName = Write("short.mid", ShortMidi(0.2));
    player.Open();
    player.Play();
    QEventLoop modal;
    // Caps the modal loop at two seconds in case the end is never reported.
    QTimer::singleShot(2000, &modal, &QEventLoop::quit);
    // A zero timer fires only once `modal.exec()` is dispatching events, which marks the loop as
    // entered.
    QTimer::singleShot(0, [&] { insideLoop = true; });
    QTimer check;
    // Polls every 10 ms and quits the loop as soon as the report has come in.
    QObject::connect(&check, &QTimer::timeout, [&] { if (reportedInside) modal.quit(); });
    check.start(10);
    modal.exec();
    EXPECT_TRUE(reportedInside);
}

// The length of a file: tempo changes in any track, SMPTE time, running status, sysex and the
// longest track; bytes that are no standard MIDI file are refused.
TEST(MidiFileTest, LengthFollowsTheTempoAndDamagedFilesAreRefused)
{
    // A header chunk of length 6 in format 1, with the track count and division big-endian.
    auto header = [](uint16_t tracks, uint16_t division) {
        return std::vector<uint8_t>{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, uint8_t(tracks >> 8), uint8_t(tracks),
                                    uint8_t(division >> 8), uint8_t(division)};
    };
    // Only the two low bytes of the length are filled in, so each event list must stay under 65536
    // bytes.
    auto track = [](std::vector<uint8_t> events) {
        std::vector<uint8_t> t = {'M', 'T', 'r', 'k', 0, 0, uint8_t(events.size() >> 8), uint8_t(events.size())};
        t.insert(t.end(), events.begin(), events.end());
        return t;
    };
    auto join = [](std::initializer_list<std::vector<uint8_t>> parts) {
        std::vector<uint8_t> all;
        for (const auto& p : parts)
            all.insert(all.end(), p.begin(), p.end());
        return all;
    };
    const std::vector<uint8_t> tempo60 = {0x00, 0xFF, 0x51, 0x03, 0x0F, 0x42, 0x40};   // 1 s a beat
    // A note of 960 ticks (two beats) released with running status, a sysex, and the end two beats
    // later: 1920 ticks.
    const std::vector<uint8_t> notes = {0x00, 0x90, 60, 100, 0x87, 0x40, 60, 0, 0x00, 0xF0, 0x02, 0x7E, 0xF7,
                                        0x87, 0x40, 0xFF, 0x2F, 0x00};
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        std::optional<double> seconds;
    };
    // With 480 ticks a beat, the 1920 ticks are four beats: 2.0 s at the default tempo of half a
    // second a beat, and 4.0 s at tempo60. Division 0xE728 means 25 frames of 40 ticks, 1000 ticks
    // a second, so 1920 ticks take 1.92 s.
    const std::vector<Case> cases = {
        {"the default tempo", join({header(1, 480), track(notes)}), 2.0},
        {"a tempo in another track", join({header(2, 480), track(join({tempo60, {0x00, 0xFF, 0x2F, 0x00}})), track(notes)}), 4.0},
        {"SMPTE, 25 frames of 40 ticks", join({header(1, 0xE728), track(notes)}), 1.92},
        {"an unknown chunk is skipped", join({header(1, 480), {'X', 'T', 'R', 'A', 0, 0, 0, 1, 9}, track(notes)}), 2.0},
        {"no track", header(0, 480), std::nullopt},
        {"fewer tracks than announced", join({header(2, 480), track(notes)}), std::nullopt},
        {"a cut track", join({header(1, 480), std::vector<uint8_t>{'M', 'T', 'r', 'k', 0, 0, 0, 40}, notes}), std::nullopt},
        {"data without a status", join({header(1, 480), track({0x00, 60, 100})}), std::nullopt},
        {"a five-byte delta", join({header(1, 480), track({0x81, 0x81, 0x81, 0x81, 0x01, 0xFF, 0x2F, 0x00})}), std::nullopt},
        {"not a MIDI file", {'R', 'I', 'F', 'F', 0, 0, 0, 0}, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<double> seconds = dx::MidiFileSeconds(c.bytes);
        // Presence is asserted first, so `*seconds` and `*c.seconds` are never read from an empty
        // optional.
        ASSERT_EQ(seconds.has_value(), c.seconds.has_value()) << c.what;
        if (seconds) {
            EXPECT_NEAR(*seconds, *c.seconds, 1e-9) << c.what;
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // A QCoreApplication must exist before the tests run, because the player's reports and the
    // timers above go through its event loop.
    QCoreApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
