#pragma once
// Shared helpers for the music tests: a private temporary folder and small chart texts.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/test_dirs.hpp"

namespace musictest {

namespace fs = std::filesystem;

// A fresh folder per call, under NF_TEST_TMP when the runner sets it.
inline fs::path TempDir(const std::string& name) {
    static int counter = 0;
    return nf::test::FreshProcessTmpDir("music_" + name + "_" + std::to_string(counter++));
}

// A group due at `start` with one sound note.
inline nlohmann::json Group(float start, int noteId = 0, bool mustHit = true, float length = 0.0f) {
    return {{"num", 1},
            {"note_id", noteId},
            {"mustHitSection", mustHit},
            {"length", length},
            {"size_y", 1},
            {"start_time", start},
            {"notes", nlohmann::json::array({{{"note_id", noteId}, {"start_time", start}, {"vol", 1},
                                              {"length", length}, {"sub_size_y", 0}}})}};
}

// A chart whose segments hold rows of single groups at the given times.
inline std::string ChartText(const std::vector<std::vector<float>>& segments, int bpm = 120, int numNote = 10) {
    nlohmann::json track = nlohmann::json::array();
    for (const auto& seg : segments) {
        nlohmann::json rows = nlohmann::json::array();
        for (float t : seg) rows.push_back(nlohmann::json::array({Group(t)}));
        track.push_back({{"start_time", 0}, {"end_time", 0}, {"speed", 1}, {"offset_time", 0},
                         {"segment_name", "s"}, {"notes", rows}});
    }
    nlohmann::json root = {{"min_length", 1}, {"max_length", 4}, {"songName", "Test"}, {"singer", "Nobody"},
                           {"num_note", numNote}, {"bpm", bpm}, {"speed_offset", 0.5}, {"track_1", track}};
    return root.dump();
}

}  // namespace musictest
