// The game maps SDL and its mixer only once its first window is on the screen: SDL for the
// joystick and the effects right after it, the mixer with the first music. A program of its own
// that links neither, so what is mapped is what the game loaded.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QWindow>

#include "game/main.h"
#include "tests/support/gamefixture.h"
#include "tests/support/mapped.h"

namespace {

constexpr const char* kSdl = "libSDL2-2.0.so.0";
constexpr const char* kMixer = "libSDL2_mixer-2.0.so.0";

// What was mapped when the first window was exposed.
class FirstExpose : public QObject {
public:
    FirstExpose() { QCoreApplication::instance()->installEventFilter(this); }
    ~FirstExpose() override { QCoreApplication::instance()->removeEventFilter(this); }
    bool seen = false;
    bool sdl = false;
    bool mixer = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!seen && event->type() == QEvent::Expose && qobject_cast<QWindow*>(watched)) {
            seen = true;
            sdl = Mapped(kSdl);
            mixer = Mapped(kMixer);
        }
        return false;
    }
};

} // namespace

using SdlStartTest = GameTest;

TEST_F(SdlStartTest, SdlIsMappedOnlyAfterTheFirstWindow)
{
    WriteStandardData();
    CreateWindows();
    EXPECT_FALSE(Mapped(kSdl)) << "mapped by the windows' creation";
    EXPECT_FALSE(Mapped(kMixer)) << "mapped by the windows' creation";

    FirstExpose first;
    StartUp();
    QElapsedTimer clock;
    clock.start();
    while (!(Mapped(kSdl) && Mapped(kMixer)) && clock.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);

    ASSERT_TRUE(first.seen);
    EXPECT_FALSE(first.sdl) << "SDL mapped before the first window";
    EXPECT_FALSE(first.mixer) << "the mixer mapped before the first window";
    EXPECT_TRUE(Mapped(kSdl)) << "joystick support never started";
    EXPECT_TRUE(Mapped(kMixer)) << "the start-up music never reached the mixer";
}
