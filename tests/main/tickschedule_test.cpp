// The frame timer passes over the ticks that would change nothing. A scripted game played on
// a clock the test turns, once with every tick of the 40 ms grid called and once with the
// quiet ticks passed over, must show the same state and the same frame after every tick.
#include <QHash>
#include <functional>
#include <map>
#include <sstream>

#include "game/main.h"
#include "game/misc.h"
#include "platform/dx/joystick.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/random.h"
#include "platform/vcl/menu.h"
#include "tests/support/gamefixture.h"

namespace {

enum class Act { Hold, Release, Tap, ShowFrameRate };

struct Event {
    Act act;
    int key = 0;                               // a Qt key
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

// Every record after a tick of the grid, written out so that a difference reads plainly.
std::string RulesState()
{
    std::ostringstream out;
    out << "level " << int(misc::CurrentLevel) << " lives " << int(misc::Lives) << " score " << misc::Score
        << " high " << misc::HighScore << " blocks " << misc::BlocksLeft << " word " << misc::CurrentWord << "/"
        << int(misc::CurrentWordLen) << " block " << int(misc::FallingBlock.Kind) << "@"
        << int(misc::FallingBlock.Column) << "," << int(misc::FallingBlock.Row) << " interval "
        << misc::StepInterval << "/" << misc::BaseInterval << " last step "
        << rtl::DateTimeToMs(misc::LastStepTime) << " seed " << rtl::RandSeed << "\nbins";
    for (int s = 0; s < misc::BinSlots; ++s)
        out << " " << int(misc::LeftBin[s]) << "|" << int(misc::RightBin[s]);
    out << " closed " << misc::LeftBinClosed << misc::RightBinClosed << "\nboard";
    for (int r = 0; r < misc::BoardRows; ++r) {
        out << " ";
        for (int c = 0; c < misc::BoardColumns; ++c)
            out << char(misc::Board[c][r] == 0 ? '.' : '@' + misc::Board[c][r]);
    }
    return out.str();
}

class TickScheduleTest : public GameTest {
protected:
    // Ten levels, so the first falls at 455 ms a row and the second at 410; four blocks each.
    void WriteData()
    {
        WriteStandardData();
        WriteLevelSet("new", {"PES", "KOCKA", "MYS", "LES", "DUB", "OKO", "UCHO", "NOS", "RYBA", "VLAK"}, 4);
    }

    // A game whose clocks stand at `clockMs_` until the test moves them, its random generator
    // reseeded from a count; the first new game starts at once.
    void Start(bool passing)
    {
        WriteData();
        StartUp();
        clockMs_ = 0;
        seeds_ = 0;
        rtl::SetClock([this] { return rtl::MsToDateTime(kBaseMs + clockMs_); });
        rtl::SetReseedSource([this] { return 7919u * ++seeds_; });
        frmMain->DXInput->Joystick().SetClockForTests([this] { return static_cast<uint32_t>(clockMs_); });
        frmMain->DXTimer->SetClockForTests([this] { return clockMs_; });
        frmMain->DXTimer->SetPassing(passing);
        const auto tick = frmMain->DXTimer->OnTimer;
        calls_ = 0;
        frmMain->DXTimer->OnTimer = [this, tick](int lagCount) {
            ++calls_;
            tick(lagCount);
        };
        sounds.played.clear();
        windowsShown.clear();
        frmMain->mNova->Click();
    }

    void Finish()
    {
        rtl::SetReseedSource({});
        TearDown();
        SetUp();
    }

    // One tick of the grid on: the events of this step come half way, then the tick's time.
    void Step(const std::vector<Event>& events)
    {
        const int64_t next = clockMs_ + frmMain->DXTimer->MsToNextTick();
        clockMs_ = next - 20;
        for (const Event& event : events)
            Apply(event);
        clockMs_ = next;
        frmMain->DXTimer->FireForTests();
    }

    void Apply(const Event& event)
    {
        switch (event.act) {
        case Act::Hold:
            Hold(event.key);
            break;
        case Act::Release:
            Release(event.key);
            break;
        case Act::Tap:
            Press(event.key, event.modifiers);
            break;
        case Act::ShowFrameRate:   // from the menu, as by the mouse: no key comes with it
            frmMain->mFPS->Click();
            break;
        }
    }

    std::string Moment()
    {
        const QImage& frame = frmMain->DXDraw->Presented();
        std::ostringstream out;
        out << RulesState() << "\ninput " << frmMain->InputTick() << " caption "
            << frmMain->windowTitle().toStdString() << " frame "
            << qHashBits(frame.constBits(), static_cast<size_t>(frame.sizeInBytes())) << " sounds "
            << sounds.played.size() << " windows " << windowsShown.size();
        return out.str();
    }

    struct Play {
        std::vector<std::string> moments;
        int calls = 0;
        std::vector<QString> windows;
    };

    // The script: key holds (one of a key the game does not read), a throw into each side bin,
    // a fast drop, a tap too short to be read, the frame rate shown for a while, a level lost for want of blocks and one won by
    // the hidden command, over eleven seconds.
    Play PlayScript(bool passing)
    {
        const std::map<int, std::vector<Event>> script = {
            {20, {{Act::Hold, Qt::Key_K}}},      {30, {{Act::Release, Qt::Key_K}}},
            {40, {{Act::Hold, Qt::Key_Right}}},  {58, {{Act::Release, Qt::Key_Right}}},
            {62, {{Act::Hold, Qt::Key_Down}}},   {84, {{Act::Release, Qt::Key_Down}}},
            {90, {{Act::Tap, Qt::Key_Left}}},    {95, {{Act::Hold, Qt::Key_H}}},
            {99, {{Act::Release, Qt::Key_H}}},   {102, {{Act::ShowFrameRate}}},
            {110, {{Act::Hold, Qt::Key_J}}},     {135, {{Act::Release, Qt::Key_J}}},
            {140, {{Act::ShowFrameRate}}},  {150, {{Act::Hold, Qt::Key_Down}}},
            {176, {{Act::Release, Qt::Key_Down}}},
            {200, {{Act::Tap, Qt::Key_L, Qt::ControlModifier | Qt::AltModifier}}},
            {240, {{Act::Hold, Qt::Key_Left}}},  {262, {{Act::Release, Qt::Key_Left}}},
        };
        Start(passing);
        Play play;
        for (int step = 0; step < 280; ++step) {
            const auto events = script.find(step);
            Step(events == script.end() ? std::vector<Event>{} : events->second);
            play.moments.push_back(Moment());
        }
        play.calls = calls_;
        play.windows = windowsShown;
        Finish();
        return play;
    }

    static constexpr int64_t kBaseMs = int64_t{46000} * 86400000 + 43200000;
    int64_t clockMs_ = 0;
    uint32_t seeds_ = 0;
    uint32_t stickMs_ = 5000;
    int calls_ = 0;
};

TEST_F(TickScheduleTest, PassingOverQuietTicksPlaysTheSameGameAsATickEvery40Ms)
{
    const Play every = PlayScript(false);
    const Play passing = PlayScript(true);

    // The script does what it says.
    // Every tick of the grid: the level that the command starts half way between two ticks
    // moves the grid by half a step, so one step has no tick.
    EXPECT_EQ(every.calls, 279);
    EXPECT_EQ(every.windows, (std::vector<QString>{QStringLiteral("message"), QStringLiteral("question")}));
    auto seen = [&](const std::string& text) {
        return std::any_of(every.moments.begin(), every.moments.end(),
                           [&](const std::string& m) { return m.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(seen("fps")) << "the frame rate was shown";
    EXPECT_TRUE(seen("lives 2")) << "a level was lost";
    EXPECT_TRUE(seen("level 2")) << "a level was won";

    ASSERT_EQ(passing.moments.size(), every.moments.size());
    for (size_t step = 0; step < every.moments.size(); ++step)
        ASSERT_EQ(passing.moments[step], every.moments[step]) << "after tick " << step;
    EXPECT_LT(passing.calls, every.calls / 2);
    RecordProperty("calls_every_tick", every.calls);
    RecordProperty("calls_passing", passing.calls);
}

// After a tick, the timer next calls the first tick that may change something; the ticks before
// it pass. Tick 5 is called as if the fall step had been made at tick 4 (455 ms a row: tick 16
// is the first past it); tick 5 reads no input, so ticks 6, 8, ... read it. No stick is looked
// for until the device folders change; the stick's clock stands still unless a case moves it.
TEST_F(TickScheduleTest, TheNextCallIsTheFirstTickThatMayChangeSomething)
{
    const struct {
        const char* what;
        std::function<void()> stage;
        int firstCalled;
    } cases[] = {
        {"nothing held: the fall step", [] {}, 16},
        {"a steering key held: the next input step", [this] { Hold(Qt::Key_Right); }, 6},
        {"a key the game does not read", [this] { Hold(Qt::Key_K); }, 16},
        {"the fall speed not the level's own yet", [] { misc::BaseInterval = 300; }, 6},
        {"the frame rate shown", [] { frmMain->mFPS->Click(); }, 6},
        {"the device folders changed: the next input step", [this] { frmMain->DXInput->Joystick().DevicesChanged(); }, 6},
        {"a scan for sticks due in 300 ms: the input step after it",
         [this] {
             dx::TJoystick& stick = frmMain->DXInput->Joystick();
             stick.DevicesChanged();
             stick.Update();   // the first scan after the change; the next follows in a second
             stickMs_ += 700;
         },
         14},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Start(true);
        frmMain->DXInput->Joystick().SetClockForTests([this] { return stickMs_; });
        for (int tick = 1; tick <= 4; ++tick)
            Step({});
        misc::LastStepTime = rtl::Now();
        c.stage();
        frmMain->DXTimer->Wake();   // the test's changes come from outside the tick
        Step({});
        const int calledAtFive = calls_;
        int firstCalled = 0;
        for (int tick = 6; tick <= 40 && firstCalled == 0; ++tick) {
            Step({});
            if (calls_ > calledAtFive)
                firstCalled = tick;
        }
        EXPECT_EQ(firstCalled, c.firstCalled);
        Finish();
    }
}

// A steering key pressed half way to a tick wakes the timer for the next tick that reads the
// input: a tick before it, which reads none, still passes. Ticks 6, 8, ... read the input.
TEST_F(TickScheduleTest, AKeyWakesTheNextTickThatReadsTheInput)
{
    const struct {
        int pressedBefore;
        int firstCalled;
    } cases[] = {{6, 6}, {7, 8}, {11, 12}, {12, 12}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pressedBefore);
        Start(true);
        for (int tick = 1; tick <= 4; ++tick)
            Step({});
        misc::LastStepTime = rtl::Now();
        frmMain->DXTimer->Wake();
        Step({});
        const int calledAtFive = calls_;
        int firstCalled = 0;
        for (int tick = 6; tick <= 40 && firstCalled == 0; ++tick) {
            if (tick == c.pressedBefore)
                Step({{Act::Hold, Qt::Key_Right}});
            else
                Step({});
            if (calls_ > calledAtFive)
                firstCalled = tick;
        }
        EXPECT_EQ(firstCalled, c.firstCalled);
        Finish();
    }
}

} // namespace
