/*
 * Turns encoded audio, or a requested size, into clips whose samples sit in memory. The file and
 * memory loaders decode first and hand the result to one shared helper, which either logs the
 * reason and returns null or builds the clip; the content loader only resolves a path and then
 * joins the file route. Size and format are fixed at construction and read without locking, while
 * the samples and the loaded flag are reached here under the audio lock.
 */
#include "engine/audio/audio_clip.hpp"

#include <sndfile.h>

#include <algorithm>
#include <functional>

#include "engine/audio/audio_decode.hpp"
#include "engine/audio/audio_lock.hpp"
#include "engine/core/log.hpp"
#include "engine/store/files.hpp"

namespace nf {
namespace {

void LogLoadError(std::string_view name, std::string_view reason) {
    Debug::LogError("Audio clip '" + std::string(name) + "' could not be loaded: " +
                    std::string(reason));
}

// The error is read only when decoded is empty, so callers must finish decoding into that string
// before calling. The make callback runs before this returns, which is why the callers' lambdas
// can capture locals by reference.
std::shared_ptr<AudioClip> MakeClip(const std::string& name, std::optional<DecodedAudio> decoded,
                                    const std::string& error,
                                    const std::function<std::shared_ptr<AudioClip>(DecodedAudio)>& make) {
    if (!decoded) {
        LogLoadError(name, error);
        return nullptr;
    }
    return make(std::move(*decoded));
}

std::string StemOf(const std::filesystem::path& p) { return p.stem().string(); }
}  // namespace

// The channel count must be at least 1, since it divides the sample count: 88200 floats in 2
// channels give 44100 frames. Members initialise in declaration order, so frames_ is computed
// before pcm is moved from; declaring pcm_ ahead of frames_ would break this.
AudioClip::AudioClip(Token, std::string name, int channels, int frequency,
                     std::vector<float> pcm)
    : name_(std::move(name)),
      channels_(channels),
      frequency_(frequency),
      frames_(int(pcm.size() / size_t(channels))),
      pcm_(std::move(pcm)) {}

std::shared_ptr<AudioClip> AudioClip::LoadFromFile(const std::filesystem::path& path,
                                                   std::string name) {
    if (name.empty()) name = StemOf(path);
    std::string error;
    auto decoded = DecodeAudioFileChecked(path, &error);
    return MakeClip(name, std::move(decoded), error, [&](DecodedAudio a) {
        return std::make_shared<AudioClip>(Token{}, name, a.channels, a.frequency, std::move(a.pcm));
    });
}

std::shared_ptr<AudioClip> AudioClip::LoadFromMemory(const void* data, size_t size,
                                                     std::string name) {
    std::string error;
    // A null pointer becomes an empty span whatever size says, so the decoder is never given a
    // length without data.
    auto decoded = DecodeAudio(std::span(static_cast<const std::uint8_t*>(data), data ? size : 0), &error);
    return MakeClip(name, std::move(decoded), error, [&](DecodedAudio a) {
        return std::make_shared<AudioClip>(Token{}, name, a.channels, a.frequency, std::move(a.pcm));
    });
}

std::shared_ptr<AudioClip> AudioClip::LoadFromContent(std::string_view logicalPath) {
    // Taken before the path is checked, so that a refusal can also be logged under the clip's
    // name.
    const std::string name = StemOf(std::filesystem::path(std::string(logicalPath)));
    auto joined = files::JoinRooted(files::ContentPath(), logicalPath);
    if (!joined) {
        LogLoadError(name, "refused content path \"" + std::string(logicalPath) + "\"");
        return nullptr;
    }
    std::error_code ec;
    if (!joined->has_extension()) {
        for (const char* ext : {".wav", ".ogg", ".flac", ".mp3"}) {
            auto candidate = *joined;
            candidate += ext;
            if (std::filesystem::is_regular_file(candidate, ec))
                return LoadFromFile(candidate, name);
        }
    }
    // Also reached when no candidate matched: the path is then tried as given, and a failure is
    // logged by the usual load route.
    return LoadFromFile(*joined, name);
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int frames, int channels,
                                             int frequency) {
    // The length limit is compared in 64 bits because frequency times seconds could overflow an
    // int.
    if (frames < 1 || channels < 1 || channels > kMaxChannels || frequency < 1 ||
        frequency > kMaxAudioSampleRate || int64_t(frames) > int64_t(frequency) * kMaxAudioSeconds) {
        Debug::LogError("Audio clip '" + name + "' could not be created: bad size");
        return nullptr;
    }
    return std::make_shared<AudioClip>(Token{}, std::move(name), channels, frequency,
                                       std::vector<float>(size_t(frames) * size_t(channels)));
}

std::optional<double> AudioClip::ProbeLength(const std::filesystem::path& path) {
    SF_INFO info{};
    SNDFILE* sf = sf_open(path.c_str(), SFM_READ, &info);
    if (!sf) return std::nullopt;
    sf_close(sf);
    // Checking the rate first keeps the division below from dividing by zero; 22050 frames at
    // 44100 Hz give 0.5 seconds.
    if (info.samplerate <= 0 || info.frames <= 0 ||
        info.frames > sf_count_t(info.samplerate) * kMaxAudioSeconds)
        return std::nullopt;
    return double(info.frames) / info.samplerate;
}

bool AudioClip::loaded() const {
    std::lock_guard lock(detail::AudioMutex());
    return loaded_;
}

// The count is in single floats, not frames. In a stereo clip of 100 frames (200 floats), offset
// 90 starts at float 180 and leaves room for 20. Data that is too long is refused whole, not cut.
bool AudioClip::SetData(const float* interleaved, size_t count, int offsetFrames) {
    std::lock_guard lock(detail::AudioMutex());
    if (!loaded_ || !interleaved || offsetFrames < 0) return false;
    const size_t start = size_t(offsetFrames) * size_t(channels_);
    // The start is tested first so the unsigned subtraction cannot wrap round to a huge value.
    if (start > pcm_.size() || count > pcm_.size() - start) return false;
    std::copy(interleaved, interleaved + count, pcm_.begin() + std::ptrdiff_t(start));
    return true;
}

std::vector<float> AudioClip::GetData() const {
    std::lock_guard lock(detail::AudioMutex());
    return pcm_;
}

void AudioClip::Unload() {
    std::vector<float> freed;
    {
        std::lock_guard lock(detail::AudioMutex());
        loaded_ = false;
        // Swapping only exchanges buffers, so the lock is held briefly; frames_ is untouched,
        // which keeps length() valid afterwards.
        freed.swap(pcm_);
    }
    // freed goes out of scope here, outside the lock.
}

}  // namespace nf
