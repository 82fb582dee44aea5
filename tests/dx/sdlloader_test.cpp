// SDL2 and SDL2_mixer are loaded at their first use. When one cannot be loaded, the sound, the
// music and the joystick do nothing, and one line on stderr says what the game goes without.
// The program links neither library, so what it loads it loads through the loader.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <fstream>
#include <functional>

#include <SDL.h>
#include <SDL_mixer.h>

#include "platform/dx/dxsound.h"
#include "platform/dx/joystick.h"
#include "platform/dx/mediaplayer.h"
#include "platform/dx/sdlloader.h"
#include "tests/support/mapped.h"
#include "tests/support/midifixture.h"

namespace {

using dx::sdl::Library;

// A short mono click, 16-bit at 22050 Hz.
dx::WaveItem Click()
{
    dx::WaveItem item;
    item.HasFormat = true;
    item.Format = {1, 1, 22050, 44100, 2, 16};
    item.Samples.assign(2000, 0x10);
    return item;
}

std::string MessageOf(const std::function<void()>& command)
{
    try {
        command();
    } catch (const dx::EMCIDeviceError& e) {
        return e.what();
    }
    return "(nothing raised)";
}

class SdlLoaderTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        static int argc = 1;
        static char name[] = "sdl_loader_test";
        static char* argv[] = {name, nullptr};
        static QCoreApplication app(argc, argv);
    }

    std::string MidiFile()
    {
        const std::string path = dir_.filePath("one.mid").toStdString();
        const std::vector<uint8_t> bytes = ShortMidi(1.0);
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    QTemporaryDir dir_;
};

// In order, in one process: a library that fails to load is tried again only after the hook
// names it anew, and one that has loaded stays.
TEST_F(SdlLoaderTest, WithoutTheLibrariesEverythingRunsSilently)
{
    ASSERT_FALSE(Mapped("libSDL2-2.0.so.0")) << "the program must not link SDL";
    ASSERT_FALSE(Mapped("libSDL2_mixer-2.0.so.0")) << "the program must not link SDL_mixer";

    struct Case {
        const char* what;
        std::string sdlName;
        std::string mixerName;
        std::string line;   // what stderr says, up to the loader's reason
        bool sdlThere;
    };
    const Case cases[] = {
        {"no SDL", "libsypano-no-such-sdl.so", "", "sypano: no sound output and no joystick (", false},
        {"no mixer", "", "libsypano-no-such-mixer.so", "sypano: no sound output (", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dx::sdl::SetLibraryNameForTests(Library::SDL, c.sdlName);
        dx::sdl::SetLibraryNameForTests(Library::Mixer, c.mixerName);
        testing::internal::CaptureStderr();
        {
            dx::TJoystick stick;
            stick.Update();
            if (!c.sdlThere) {
                EXPECT_FALSE(stick.Present());
            }
            EXPECT_EQ(stick.X(), 0);
            EXPECT_EQ(stick.Y(), 0);

            dx::TDXSound sound;
            sound.Prepare({Click()});
            // The effects' conversion is SDL's; the mixer is not needed for it.
            EXPECT_EQ(sound.Converted(0).empty(), !c.sdlThere);
            sound.Play(0);
            EXPECT_FALSE(dx::AudioDevice::Wake());
            EXPECT_FALSE(dx::AudioDevice::IsAvailable());
            EXPECT_EQ(dx::AudioDevice::Rate(), 0);

            dx::TMediaPlayer player;
            player.FileName = MidiFile();
            EXPECT_EQ(MessageOf([&] { player.Open(); }), "There is no sound output to play music on");
            EXPECT_EQ(MessageOf([&] { player.Play(); }), "No MCI device open");
            EXPECT_EQ(player.Mode(), dx::TMPModes::mpNotReady);

            // The functions themselves, called without their library, report a failure.
            EXPECT_EQ(Mix_OpenAudioDevice(44100, AUDIO_S16SYS, 2, 1024, nullptr, 0), -1);
            EXPECT_EQ(Mix_PlayChannel(-1, nullptr, 0), -1);
            EXPECT_EQ(Mix_AllocateChannels(-1), 0);
            if (!c.sdlThere) {
                EXPECT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), -1);
                EXPECT_EQ(SDL_NumJoysticks(), 0);
                EXPECT_NE(SDL_GetError(), nullptr);
            }
        }
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(said.rfind(c.line, 0), 0u) << said;
        EXPECT_NE(said.find(c.sdlThere ? c.mixerName : c.sdlName), std::string::npos) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        EXPECT_TRUE(said.ends_with("); the game runs silently\n")) << said;
        EXPECT_EQ(dx::sdl::IsLoaded(Library::SDL), c.sdlThere);
        EXPECT_FALSE(dx::sdl::IsLoaded(Library::Mixer));
    }

    // By their usual names both load, and the output opens on the dummy driver.
    dx::sdl::SetLibraryNameForTests(Library::SDL, "");
    dx::sdl::SetLibraryNameForTests(Library::Mixer, "");
    testing::internal::CaptureStderr();
    {
        dx::TDXSound sound;
        EXPECT_TRUE(dx::AudioDevice::Wake());
        EXPECT_TRUE(dx::sdl::IsLoaded(Library::Mixer));
        EXPECT_TRUE(dx::sdl::IsLoaded(Library::SDL));
        EXPECT_TRUE(dx::sdl::LoadError(Library::Mixer).empty());
        EXPECT_TRUE(dx::AudioDevice::IsAwake());
        EXPECT_GT(Mix_AllocateChannels(-1), 0);
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

} // namespace
