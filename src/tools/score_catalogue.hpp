#pragma once
// The whole song catalogue from its scores: every "*.score" of a folder, read in name order,
// checked together (unique ids and catalogue places), composed and written.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tools/score.hpp"

namespace nf::tools {

// Reads every score; the first bad one stops it with its file and line in *error.
std::optional<std::vector<Score>> LoadScores(const std::filesystem::path& folder, std::string* error);

// A story week's last song changes the rival at its last drop.
bool ChangesCharacter(const std::vector<Score>& scores, const Score& song);

// MusicData/SongData.json under content, from every score.
bool WriteSongList(const std::filesystem::path& content, const std::vector<Score>& scores, std::string* error);
// One song's charts and events (and audio with `audio`); `id` must name one of the scores.
bool WriteOneSong(const std::filesystem::path& content, const std::vector<Score>& scores, const std::string& id,
                  bool audio, std::string* error);
// Every song and the song list. Returns the number of songs, or -1 with *error.
int WriteCatalogue(const std::filesystem::path& content, const std::vector<Score>& scores, bool audio,
                   std::string* error);

}  // namespace nf::tools
