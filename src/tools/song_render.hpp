#pragma once
// Renders a composition to sound: drums, bass and chords as the instrumental, the lead as
// its own voice track, both at kSongRate mono. A song without vocals plays the two mixed
// in one file. Deterministic: the same composition gives the same samples and the same
// encoded bytes.
#include <filesystem>
#include <string>
#include <vector>

#include "tools/composer.hpp"

namespace nf::tools {

inline constexpr int kSongRate = 44100;

struct SongStems {
    std::vector<float> inst;    // drums, bass, chords
    std::vector<float> voices;  // the lead
};

// Both stems of one length, scaled together so that their sum peaks at a fixed level.
SongStems RenderStems(const Composition& c);
// inst + voices.
std::vector<float> MixStems(const SongStems& stems);

// MP3 (layer III) through libsndfile; written to a temporary file, then moved into place.
bool WriteMp3(const std::filesystem::path& path, const std::vector<float>& pcm, int rate, std::string* error);

}  // namespace nf::tools
