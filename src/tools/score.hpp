#pragma once
// A song's score: the few lines a composer writes for one song, read from a text file
// under content/Scores/ ("<id>.score"). One "key: value" per line; a '#' at the start of a
// line or after a blank starts a comment:
//
//   id: hilltop_dawn          # [a-z0-9_-], also the audio and chart file id
//   name: Hilltop Dawn
//   singer: Mara Quill
//   week: 1                   # story week (0 the tutorial's); 'free' songs keep a week too
//   order: 1                  # place in the catalogue
//   tempo: 120                # 80..180 bpm
//   key: D minor              # root note name (C, C#, Db, ... B) and major or minor
//   style: shuffle            # straight, half-time, shuffle or syncopated
//   seed: 17                  # every random choice of the composer follows it
//   sections: intro 2, verse 8, chorus 8, break 2, chorus 8, outro 2
//   vocal: true               # the lead is written as a separate voice track
//   free-play-only: false
//   note-up: true
//
// The reader refuses anything else with the file, the line and the reason.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nf::tools {

enum class Style { Straight, HalfTime, Shuffle, Syncopated };
enum class SectionKind { Intro, Verse, Chorus, Break, Outro };

struct ScoreSection {
    SectionKind kind = SectionKind::Verse;
    int bars = 0;
};

inline constexpr int kMinTempo = 80;
inline constexpr int kMaxTempo = 180;
inline constexpr int kMaxSectionBars = 64;
inline constexpr size_t kMaxScoreBytes = 16 * 1024;

struct Score {
    std::string id;
    std::string name;
    std::string singer;
    int week = 1;
    int order = 0;
    int tempo = 120;
    int keyRoot = 0;   // 0 = C .. 11 = B
    bool minor = false;
    Style style = Style::Straight;
    uint32_t seed = 1;
    std::vector<ScoreSection> sections;
    bool vocal = false;
    bool freePlayOnly = false;
    bool noteUp = true;

    int TotalBars() const;
    float BarSeconds() const { return 240.0f / static_cast<float>(tempo); }
    float BeatSeconds() const { return 60.0f / static_cast<float>(tempo); }
};

const char* StyleName(Style style);
const char* SectionName(SectionKind kind);

// Reads a score text; `label` names it in errors ("content/Scores/a.score:7: ...").
std::optional<Score> ParseScore(std::string_view text, std::string_view label, std::string* error);

}  // namespace nf::tools
