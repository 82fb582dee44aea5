#pragma once
// The media player: plays one MIDI file at a time through the sound output, in the background.
// Open loads the file (closing the one before), Play starts it from its beginning and returns at
// once, Stop halts it. When a play ends, played through, stopped or cut off by the next open,
// OnNotify is raised through the main thread's event loop, whichever loop is running.
#include <QObject>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/dx/audiodevice.h"
#include "platform/rtl/errors.h"

struct _Mix_Music;

namespace dx {

// A file that cannot be opened, or a command that needs an open file while none is.
class EMCIDeviceError : public rtl::Exception {
public:
    using rtl::Exception::Exception;
};

enum class TMPModes { mpNotReady, mpStopped, mpPlaying };

class TMediaPlayer : public QObject {
public:
    explicit TMediaPlayer(QObject* parent = nullptr);   // a user of the sound output
    ~TMediaPlayer() override;

    std::string FileName;
    std::function<void()> OnNotify;

    // Whether the next command's end raises OnNotify; commands after it notify again. Only a
    // play has an end to report: for open and stop the setting is used up and nothing follows.
    void SetNotify(bool notify) { nextNotify_ = notify; }

    void Open();      // EMCIDeviceError; after a failure no file is open
    void Play();      // EMCIDeviceError "No MCI device open" when no file is open
    void Stop();      // EMCIDeviceError "No MCI device open" when no file is open
    void Close();
    TMPModes Mode() const;

    // The length of the open file, up to its last event, in seconds; 0 with none open.
    double Length() const { return length_; }

    // When a play has run for the file's length it fades out over this time and has ended.
    static constexpr int kFadeMs = 200;
    // How often at most a play looks whether it has reached its end: an output that runs ahead
    // of the clock (a file written as fast as it can be) is followed closely enough.
    static constexpr int kEndCheckMs = 250;

    // Called by the mixer's end report, on any thread: queues the end of `play` to the player.
    static void ReportEnd(TMediaPlayer* player, uint64_t play);

private:
    bool TakeNotify();
    void PlayEnded(uint64_t play);
    void CheckEnd();
    void ScheduleEndCheck();

    AudioDevice::Use output_;
    _Mix_Music* music_ = nullptr;
    std::vector<uint8_t> bytes_;          // the open file; the mixer reads from them
    double length_ = 0;
    std::optional<bool> nextNotify_;
    uint64_t plays_ = 0;                  // the current play's number
    bool playing_ = false;                // the current play has not ended yet
    uint64_t playStart_ = 0;              // the output's frame count when it began
    uint64_t playFrames_ = 0;             // frames until its last event has sounded
    std::set<uint64_t> notifying_;        // plays whose end raises OnNotify
    QTimer endTimer_;
};

} // namespace dx
