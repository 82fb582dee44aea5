#pragma once
// The game's windows over a temporary program folder, created as start-up creates them; every
// message box and input box is recorded and answered. Two ways to use them:
//   - GameTest: each test starts a game in a folder holding the data files it chooses, and
//     modal windows are closed as a player would close them;
//   - fixture::GameWindows: the windows made once for a whole test program (register it with
//     ::testing::AddGlobalTestEnvironment), for the tests of one window at a time.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QString>
#include <QTemporaryDir>
#include <QWidget>
#include <cstdint>
#include <deque>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/dx/picturelist.h"
#include "platform/vcl/application.h"
#include "tests/support/waverecorder.h"

class TChooserForm;
namespace vcl {
class TForm;
}

// Readable failures.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace fixture {

// The answer a message box gets unless the test gives another: OK, and No where it asks.
int DefaultAnswer(int flags);

// The seven windows in the order of start-up, and their end.
void CreateGameWindows();
void DestroyGameWindows();

// ---- The windows made once for a whole test program ----

std::string ProgramDir();                               // with a trailing '/'
inline std::vector<vcl::MessageBoxRequest> Boxes;
inline std::vector<vcl::InputBoxRequest> Prompts;
inline std::deque<vcl::InputBoxAnswer> Answers;         // empty: OK on the initial text
inline std::function<int(const vcl::MessageBoxRequest&)> BoxAnswer;   // unset: DefaultAnswer

// Forgets the boxes, the answers and the actions still waiting for a window.
void ClearBoxes();
void CancelPendingActions();
// Runs `action` inside the modal loop of `window` once it is on the screen.
void WhenShown(QWidget* window, std::function<void()> action);
void CloseWhenShown(vcl::TForm* window);

// A plain picture of the given size and colour, as a base graphics item.
dx::PictureItem Picture(int width, int height, QColor color, const char* pictureClass = "TBitmap");
// Item 0 the title picture, item 1 the top-list background.
void GiveBaseGraphics();

class GameWindows : public ::testing::Environment {
public:
    void SetUp() override;
    void TearDown() override;
};

} // namespace fixture

struct ShownBox {
    QString text;
    QString caption;
    int flags = 0;
};

// The fixture skin: solid tiles, so a pixel tells which picture lies where.
namespace fixtureskin {
QRgb Background();
QRgb Life();
QRgb Letter(int pattern);      // 0..25
QRgb Special(int pattern);     // 0..11
QRgb BinFull();
QRgb Mask();
inline constexpr int MarkWidth = 12;
inline constexpr int MarkHeight = 30;
inline constexpr int MaskWidth = 160;
inline constexpr int MaskHeight = 270;
} // namespace fixtureskin

class GameTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::string Dir() const;                          // with a trailing '/'
    void WriteBytes(const std::string& relative, const std::vector<uint8_t>& bytes);
    void WriteText(const std::string& relative, const std::string& bytes);

    // Data files below the program folder.
    void WriteBaseGraphics();
    void WriteSounds(int count = 11);
    // MIDI files of one note at the start; they last `seconds`.
    void WriteMusic(const std::vector<std::string>& names, double seconds = 30);
    void WriteSkin(const std::string& name, int items = 6);
    void WriteSkinText(const std::string& name, const std::vector<std::string>& messages);
    // One level per word; every level hands out `blocks` blocks.
    void WriteLevelSet(const std::string& name, const std::vector<std::string>& words, int blocks = 50);
    void WriteStandardData();

    // The windows, created as the program creates them, then the first show.
    void CreateWindows();
    void StartUp();
    void Activate();
    void Press(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void Hold(int qtKey);
    void Release(int qtKey);

    // A new game through the menu, with the tick's clock standing still so no fall step is due.
    void NewGame();
    void Tick();                                        // one tick, as the timer gives it
    const QImage& Frame() const;                        // the back surface after the tick

    std::vector<ShownBox> boxes;
    std::vector<QString> windowsShown;                  // titles of the modal windows, in order
    // The answer to a message box; unset: fixture::DefaultAnswer.
    std::function<int(const ShownBox&)> answer;
    // What is done in a chooser once it shows (its list built); unset: Cancel.
    std::function<void(TChooserForm& chooser)> inChooser;
    // The answers to the input boxes, in order; none left: cancelled.
    std::vector<QString> typed;
    WaveRecorder sounds;

private:
    void CloseModalWindows();
    TChooserForm* ShownChooser() const;
    QTemporaryDir temp_;
    double now_ = 46000.5;
};
