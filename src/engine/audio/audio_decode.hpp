#pragma once
// Checked decoding of encoded audio (WAV, Ogg, FLAC, MP3, ... through libsndfile) into
// interleaved float PCM. Nothing a header says is trusted:
//
// - frame counts are checked against what the data's size can hold before anything is
//   allocated, and the buffer grows with what is really decoded;
// - decoding streams until the data ends, with one cap on the decoded length
//   (kMaxAudioSeconds);
// - a stream cut short is an error for every codec and channel count: a WAV or AIFF whose
//   data is shorter than its header, a FLAC that decodes fewer frames than its header
//   states, an Ogg stream whose last page is cut or missing, an MP3 well short of its
//   header's length.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace nf {

// The longest sound we decode: far beyond any song, short of a hostile header's promise.
inline constexpr int kMaxAudioSeconds = 30 * 60;
inline constexpr int kMaxAudioChannels = 8;
inline constexpr int kMaxAudioSampleRate = 768000;
// An encoded file larger than this is refused before it is read.
inline constexpr std::uintmax_t kMaxAudioFileBytes = std::uintmax_t(1) << 30;

struct DecodedAudio {
    std::vector<float> pcm;  // frames * channels values, interleaved, all finite
    int channels = 0;
    int frequency = 0;
};

// On failure returns nothing and sets *error to the reason (never empty).
std::optional<DecodedAudio> DecodeAudio(std::span<const std::uint8_t> bytes, std::string* error);
// Reads the file (at most kMaxAudioFileBytes) and decodes it.
std::optional<DecodedAudio> DecodeAudioFileChecked(const std::filesystem::path& path,
                                                   std::string* error);

// True when the bytes are an Ogg stream whose every logical stream ends on a complete
// end-of-stream page. Sets *error to where it stops otherwise.
bool OggStreamComplete(std::span<const std::uint8_t> bytes, std::string* error);

}  // namespace nf
