#pragma once
// The SDL2 audio device: opens an output, mixes an AudioSystem in SDL's callback thread.
//
// - Format: float32 stereo at 48 kHz with 512-frame buffers unless the config says
//   otherwise; SDL converts to whatever the hardware wants.
// - The driver is SDL's choice (SDL_AUDIODRIVER is honoured) unless config.driver names
//   one ("dummy", "disk", "pulseaudio", ...). The disk driver writes the raw float32
//   stereo stream to the file named by SDL_DISKAUDIOFILE (default "sdlaudio.raw").
// - Open returns null when no device can be opened; it logs the warning
//   "Audio: no output device (<reason>); running silent" and leaves the system on its
//   headless clock, which the frame loop keeps advancing with AudioSystem::Update(dt).
// - While open, the system's clock and every playing voice's position follow the device:
//   frames consumed plus the time since the last callback.
// - Destroying the device closes it (waiting for a running callback) and detaches the
//   system, whose clock then continues headless.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/audio_system.hpp"

namespace nf {

struct AudioDeviceConfig {
    int sampleRate = 48000;
    int bufferFrames = 512;
    std::string driver;   // empty: SDL's choice
};

class AudioDevice {
public:
    static std::unique_ptr<AudioDevice> Open(std::shared_ptr<AudioSystem> system = nullptr,
                                             const AudioDeviceConfig& config = {});
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    int sampleRate() const { return rate_; }
    int bufferFrames() const { return frames_; }
    const std::string& driver() const { return driver_; }
    // Frames handed to SDL by the callback since the device opened.
    uint64_t framesConsumed() const { return system_->framesMixed(); }
    const std::shared_ptr<AudioSystem>& system() const { return system_; }

private:
    AudioDevice() = default;
    static void Callback(void* user, uint8_t* stream, int len);

    std::shared_ptr<AudioSystem> system_;
    uint32_t device_ = 0;
    bool ownDriverInit_ = false;
    int rate_ = 0;
    int frames_ = 0;
    std::string driver_;
};

}  // namespace nf
