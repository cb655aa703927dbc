#pragma once
// Decoded audio: a clip holds its whole sound as interleaved float PCM in memory.
//
// - Decoding goes through libsndfile (WAV, OGG/Vorbis, FLAC, MP3 and whatever else the
//   installed libsndfile reads), from a file path, from bytes in memory, or from a logical
//   content path ("Audio/click" -> <content>/Audio/click.wav|.ogg|.flac|.mp3).
// - Decoding is checked (audio_decode.hpp): no header is trusted, a stream cut short of
//   any codec is an error, and no clip is longer than kMaxAudioSeconds.
// - A load that fails (missing file, not audio, truncated data, absurd sizes) returns null
//   and logs one error line "Audio clip '<name>' could not be loaded: <reason>". Nothing
//   throws and nothing is left half-made.
// - Clips are shared: sources and one-shots hold a std::shared_ptr, so a clip that is still
//   playing stays alive after its loader lets go.
// - Unload() frees the sample data at once ("unload audio data" / "destroy now"): every
//   source still playing the clip stops at its next mix or headless step, later Play calls
//   on it do nothing, and the metadata (name, length, samples, frequency, channels) stays
//   readable. An unloaded clip cannot be reloaded; load a new one.
//
// Sample data is only changed under the audio lock (see audio_system.hpp), so Unload and
// SetData are safe while the device thread mixes.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_decode.hpp"

namespace nf {

class AudioClip {
    struct Token {};

public:
    static constexpr int kMaxChannels = kMaxAudioChannels;

    static std::shared_ptr<AudioClip> LoadFromFile(const std::filesystem::path& path,
                                                   std::string name = {});
    static std::shared_ptr<AudioClip> LoadFromMemory(const void* data, size_t size,
                                                     std::string name);
    static std::shared_ptr<AudioClip> LoadFromMemory(const std::vector<uint8_t>& bytes,
                                                     std::string name) {
        return LoadFromMemory(bytes.data(), bytes.size(), std::move(name));
    }
    // A logical path under the content folder, '/'-separated, checked by files::JoinRooted.
    // Without an extension the first existing of .wav, .ogg, .flac, .mp3 is taken. The
    // clip's name is the last path component without extension.
    static std::shared_ptr<AudioClip> LoadFromContent(std::string_view logicalPath);

    // A silent clip to be filled with SetData (synthesised sounds, tests). Null when the
    // sizes are out of range.
    static std::shared_ptr<AudioClip> Create(std::string name, int frames, int channels,
                                             int frequency);

    // Length in seconds of a file that libsndfile can open, without decoding it.
    static std::optional<double> ProbeLength(const std::filesystem::path& path);

    AudioClip(Token, std::string name, int channels, int frequency, std::vector<float> pcm);
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return name_; }
    float length() const { return frequency_ > 0 ? float(double(frames_) / frequency_) : 0.f; }
    int samples() const { return frames_; }   // frames (one sample per channel each)
    int frequency() const { return frequency_; }
    int channels() const { return channels_; }
    bool loaded() const;

    // Writes interleaved samples starting at frame offsetFrames. False when the clip is
    // unloaded or the data does not fit.
    bool SetData(const float* interleaved, size_t count, int offsetFrames);
    // A copy of the interleaved samples (empty once unloaded).
    std::vector<float> GetData() const;

    void Unload();

    // Mixer access; the caller holds the audio lock.
    const float* pcmLocked() const { return pcm_.empty() ? nullptr : pcm_.data(); }
    bool loadedLocked() const { return loaded_; }

private:
    std::string name_;
    int channels_ = 1;
    int frequency_ = 44100;
    int frames_ = 0;
    bool loaded_ = true;
    std::vector<float> pcm_;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

}  // namespace nf
