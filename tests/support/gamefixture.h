#pragma once
// A game started in a temporary program folder holding the data files a test chooses; every
// message box and input box is recorded and answered, and modal windows are closed as a
// player would close them.
#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <QTemporaryDir>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/waverecorder.h"

class TChooserForm;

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
    // The answer to a message box (default: OK, and No for a question).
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
