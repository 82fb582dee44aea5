#pragma once
// The media player: plays one MIDI file at a time through the sound output, in the background.
// Open loads the file (closing the one before), Play starts it from its beginning and returns at
// once, Stop halts it. When a play ends, played through, stopped or cut off by the next open,
// OnNotify is raised through the main thread's event loop, whichever loop is running.
#include <QObject>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/dx/audiodevice.h"
#include "platform/rtl/errors.h"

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

    // When a play has sounded for the file's length it fades out over this time and has ended:
    // the synthesiser's own end would come only once the last note's release has died away.
    static constexpr int kFadeMs = 200;

    // Called on any thread when a play has ended: queues the end of `play` to the player.
    static void ReportEnd(TMediaPlayer* player, uint64_t play);

private:
    bool TakeNotify();
    void PlayEnded(uint64_t play);

    AudioDevice::Use output_;
    bool open_ = false;
    std::vector<uint8_t> bytes_;          // the open file
    double length_ = 0;
    std::optional<bool> nextNotify_;
    uint64_t plays_ = 0;                  // the current play's number
    bool playing_ = false;                // the current play's end has not been handled yet
    std::set<uint64_t> notifying_;        // plays whose end raises OnNotify
};

} // namespace dx
