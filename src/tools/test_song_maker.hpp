#pragma once
// The built-in test song: a short original tune at a steady tempo, synthesised here, with
// its level charts (easy, normal, hard), a chart event text and its song record.
//
// The tune: 15 bars of 4/4 at 120 bpm (30 s) over the progression C - Am - F - G; two bars
// of drums and bass as an intro, then call-and-answer phrases between the opponent and the
// player, and a held closing chord. Chart notes follow the melody's onsets: the lane is the
// note's place among the chord's tones, holds sit on the long notes, chords on downbeats.
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace nf::tools {

struct TestSongSpec {
    std::string id = "first_light";
    int bpm = 120;
    int bars = 15;
    int sampleRate = 44100;
    float tailSeconds = 0.5f;  // silence after the last bar
};

// One note of the melody (times in seconds of music).
struct TestSongNote {
    float time = 0.0f;
    float length = 0.0f;   // sounding length
    int midi = 60;
    int lane = 0;          // 0..3
    bool player = true;    // the player's side (false: the opponent's)
    bool hold = false;     // charted as a hold note
    bool chordMate = false;  // second note of a chord row
};

std::vector<TestSongNote> TestSongMelody(const TestSongSpec& spec);
// Mono PCM in [-1, 1] at spec.sampleRate.
std::vector<float> SynthesiseTestSong(const TestSongSpec& spec);
// difficulty 0 easy (the player's strong beats), 1 normal (all), 2 hard (all, plus fills).
nlohmann::json BuildTestChart(const TestSongSpec& spec, int difficulty);
// Version 2 event text: a camera zoom at each phrase, a lyric line per player phrase.
nlohmann::json BuildTestEvents(const TestSongSpec& spec);
// {"listSong": [the song's record]}.
nlohmann::json BuildTestSongList(const TestSongSpec& spec);

// Writes MusicData/<id>.mp3, Level/<id>.json (+ "-easy", "-hard"), Level/<id>_events.json
// and MusicData/TestSongData.json under contentDir. False with a reason on failure.
bool WriteTestSong(const std::filesystem::path& contentDir, const TestSongSpec& spec, std::string& error);

}  // namespace nf::tools
