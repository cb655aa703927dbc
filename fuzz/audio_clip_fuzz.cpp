// Fuzz target: decodes arbitrary bytes as an audio clip (WAV, Ogg, FLAC, MP3, ... through the
// checked decoder). A decode either fails with a reason or gives finite samples of the
// stated layout, within the length cap.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_decode.hpp"
#include "engine/core/log.hpp"

// libsndfile 1.2.0 does not free its Vorbis header state when it refuses a damaged Ogg
// Vorbis stream (a few KB per refused stream, inside libsndfile). Our own code must stay
// leak-free.
extern "C" const char* __lsan_default_suppressions() { return "leak:vorbis_info_init\n"; }

namespace {
struct Quiet {
    Quiet() { nf::Debug::SetStderrEnabled(false); }
} quiet;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto decoded = nf::DecodeAudio({data, size}, &error);
    if (!decoded) {
        if (error.empty()) __builtin_trap();
    } else {
        if (decoded->channels < 1 || decoded->channels > nf::kMaxAudioChannels) __builtin_trap();
        if (decoded->pcm.empty() || decoded->pcm.size() % size_t(decoded->channels) != 0) __builtin_trap();
        const size_t frames = decoded->pcm.size() / size_t(decoded->channels);
        if (frames > size_t(decoded->frequency) * nf::kMaxAudioSeconds) __builtin_trap();
        for (float s : decoded->pcm)
            if (!std::isfinite(s)) __builtin_trap();
    }
    // The clip path agrees with the decoder.
    auto clip = nf::AudioClip::LoadFromMemory(data, size, "fuzz");
    if (bool(clip) != bool(decoded)) __builtin_trap();
    if (clip && clip->samples() != int(decoded->pcm.size() / size_t(decoded->channels))) __builtin_trap();
    return 0;
}
