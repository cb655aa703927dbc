/*
 * Connects an AudioSystem to an SDL output that pulls float stereo from it on SDL's audio thread.
 * Open starts SDL audio, opens the device paused, attaches the system and then unpauses; a failure
 * undoes what was started and gives null. The destructor closes, detaches and shuts SDL audio down
 * in that order. The shared pointer kept here holds the system alive while the callback uses its
 * raw pointer.
 */
#include "engine/sdl/audio_device.hpp"

#include <SDL.h>

#include "engine/core/log.hpp"

namespace nf {
namespace {

void WarnSilent(const std::string& reason) {
    Debug::LogWarning("Audio: no output device (" + reason + "); running silent");
}

}  // namespace

std::unique_ptr<AudioDevice> AudioDevice::Open(std::shared_ptr<AudioSystem> system,
                                               const AudioDeviceConfig& config) {
    if (!system) system = AudioSystem::Instance();
    if (system->hasDevice()) {
        WarnSilent("the audio system already has a device");
        return nullptr;
    }
    std::unique_ptr<AudioDevice> dev(new AudioDevice());
    dev->system_ = system;
    if (!config.driver.empty()) {
        // A named driver needs the audio subsystem started with it; this replaces any
        // audio driver SDL had running.
        if (SDL_AudioInit(config.driver.c_str()) != 0) {
            WarnSilent(config.driver + ": " + SDL_GetError());
            return nullptr;
        }
        // Remembered because the two start-up calls need different shutdowns: SDL_AudioInit pairs
        // with SDL_AudioQuit, SDL_InitSubSystem with SDL_QuitSubSystem.
        dev->ownDriverInit_ = true;
    } else if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        WarnSilent(SDL_GetError());
        return nullptr;
    }
    const char* driverName = SDL_GetCurrentAudioDriver();
    dev->driver_ = driverName ? driverName : "";

    SDL_AudioSpec want{};
    want.freq = config.sampleRate > 0 ? config.sampleRate : 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    // SDL stores this count in 16 bits, so a request outside 1..32768 falls back: 0 or 40000 both
    // give 512.
    want.samples = Uint16(config.bufferFrames > 0 && config.bufferFrames <= 32768
                              ? config.bufferFrames
                              : 512);
    want.callback = &AudioDevice::Callback;
    want.userdata = system.get();
    SDL_AudioSpec have{};
    // No allowed changes: SDL converts to the hardware, the callback always sees our format.
    SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id == 0) {
        WarnSilent(dev->driver_ + ": " + SDL_GetError());
        // Undone by hand, since the destructor skips its shutdown while device_ is still 0.
        if (dev->ownDriverInit_) SDL_AudioQuit();
        else SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    dev->device_ = id;
    dev->rate_ = have.freq;
    dev->frames_ = have.samples;
    // SDL opens devices paused, so the system learns the rate and buffer size before the first
    // callback can ask it to render.
    system->AttachDevice(have.freq, have.samples);
    Debug::Log("Audio: opened " + dev->driver_ + " output, " + std::to_string(have.freq) +
               " Hz, " + std::to_string(have.samples) + " frames per buffer");
    SDL_PauseAudioDevice(id, 0);
    return dev;
}

AudioDevice::~AudioDevice() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);   // waits for a running callback
        system_->DetachDevice();
        if (ownDriverInit_) SDL_AudioQuit();
        else SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void AudioDevice::Callback(void* user, uint8_t* stream, int len) {
    auto* system = static_cast<AudioSystem*>(user);
    // A stereo float frame takes 8 bytes, so a 4096-byte buffer holds 512 frames.
    const int frames = len / int(sizeof(float) * 2);
    system->Render(reinterpret_cast<float*>(stream), frames);
}

}  // namespace nf
