#pragma once
// Level texts for the tile-hopping tests, written with the short keys as level files are.
#include <string>
#include <vector>

namespace nf::padleaps::testing {

struct NoteSpec {
    float start;
    int id;
    bool player = true;
    float length = 0.0f;
};

// One section, one row per note, short keys (b1 start_time, h1 note_id, f1 mustHitSection,
// n1 length, o1 notes, g1 track_1, p1 num). Each group carries its sound note as the
// standard chart reader wants it.
inline std::string LevelText(const std::vector<NoteSpec>& notes, const std::string& extraRoot = "") {
    std::string rows;
    for (const auto& n : notes) {
        if (!rows.empty()) rows += ",";
        rows += "[{\"h1\":" + std::to_string(n.id) + ",\"b1\":" + std::to_string(n.start) +
                ",\"f1\":" + (n.player ? "true" : "false") + ",\"n1\":" + std::to_string(n.length) +
                ",\"p1\":1,\"o1\":[{\"h1\":" + std::to_string(n.id) + ",\"b1\":" + std::to_string(n.start) +
                ",\"n1\":" + std::to_string(n.length) + "}]}]";
    }
    return "{" + extraRoot + "\"g1\":[{\"o1\":[" + rows + "]}]}";
}

// A 30 s level: player notes every 0.5 s from 1 s with ids cycling 0..3, an opponent note
// between each pair, and one 1 s player hold at 20 s.
inline std::vector<NoteSpec> ThirtySecondNotes() {
    std::vector<NoteSpec> notes;
    for (int i = 0; i < 56; ++i) {
        float t = 1.0f + 0.5f * static_cast<float>(i);
        if (t >= 20.0f && t < 21.5f) {
            if (t == 20.0f) notes.push_back({20.0f, 1, true, 1.0f});
            continue;
        }
        notes.push_back({t, i % 4, true, 0.0f});
        notes.push_back({t + 0.25f, (i + 1) % 4, false, 0.0f});
    }
    return notes;
}

}  // namespace nf::padleaps::testing
