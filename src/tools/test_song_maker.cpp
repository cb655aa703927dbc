/*
 * Generates a complete song from a TestSongSpec: audio, three charts, events and a song record.
 * TestSongMelody is the shared source: the synthesiser plays its notes and the chart builder turns
 * the same notes into rows, so sound and chart agree in time. The events and the melody derive
 * their times separately from bpm and bar numbers, so a change of metre must be made in each. No
 * random seed or clock is involved, and equal specs give equal notes. WriteTestSong checks the id,
 * renders, and writes the files in order, stopping at the first failure.
 */
#include "tools/test_song_maker.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/store/files.hpp"
#include "tools/song_render.hpp"

namespace nf::tools {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// Chord roots and tones (midi) of the four-bar progression C - Am - F - G.
struct Chord {
    // One octave below tones[0]; it is played as the bass.
    int root;
    // Rising pitches, the last being tones[0] an octave up. The index doubles as the chart lane,
    // so there must be exactly four.
    int tones[4];
};
// Indexed by bar number modulo 4, so bar 0 is C, and the melody, which enters in bar 2, starts on
// F.
constexpr Chord kProgression[4] = {
    {48, {60, 64, 67, 72}},  // C
    {45, {57, 60, 64, 69}},  // Am
    {41, {53, 57, 60, 65}},  // F
    {43, {55, 59, 62, 67}},  // G
};

// The melody's rhythm per bar on eighth-note slots, and which chord tone each onset takes.
constexpr int kRhythmA[8] = {1, 0, 1, 1, 0, 1, 1, 0};
// Entries under a 0 in the rhythm are never read. Slot 0 must stay 0 here: the downbeat's chord
// mate takes tone 3, and the two need different lanes.
constexpr int kToneA[8] = {0, 0, 1, 2, 0, 3, 2, 0};
constexpr int kRhythmB[8] = {1, 1, 0, 1, 1, 0, 1, 0};
constexpr int kToneB[8] = {3, 2, 0, 1, 0, 0, 2, 0};

// Each 12 steps double the frequency: 69 gives 440 Hz, 57 gives 220 Hz.
double MidiHz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// Deterministic noise for the drums.
struct Lcg {
    uint32_t s = 12345u;
    float next() {
        // Unsigned overflow wraps modulo 2^32, which is the generator's modulus. The low bits of
        // such a generator repeat quickly, so bits 8 to 23 are used; 0..65535 maps to -1 up to
        // just below 1.
        s = s * 1664525u + 1013904223u;
        return static_cast<float>((s >> 8) & 0xFFFF) / 32768.0f - 1.0f;
    }
};

// Mixes a tone into the buffer, adding to what is there. The harmonics fall off as 1/h², so a
// higher count sounds brighter. Samples beyond the end of the buffer are dropped, as the buffer
// never grows.
void AddTone(std::vector<float>& out, int rate, double start, double length, double hz, float gain, int harmonics) {
    const size_t from = static_cast<size_t>(std::max(0.0, start * rate));
    const double release = 0.08;
    const size_t to = std::min(out.size(), static_cast<size_t>((start + length + release) * rate));
    for (size_t i = from; i < to; ++i) {
        const double t = static_cast<double>(i) / rate - start;
        // Rises to 1 in 10 ms, falls to 0.6 by 100 ms, then holds. At t = 0.055 the level is 1 -
        // 0.4 * 0.045 / 0.09 = 0.8. The release after `length` scales this down to zero over 80
        // ms, avoiding a click.
        double env = t < 0.01 ? t / 0.01 : (t < 0.1 ? 1.0 - 0.4 * (t - 0.01) / 0.09 : 0.6);
        if (t > length) env *= std::max(0.0, 1.0 - (t - length) / release);
        double v = 0.0;
        for (int h = 1; h <= harmonics; ++h) v += std::sin(kTwoPi * hz * h * t) / (h * h);
        out[i] += static_cast<float>(gain * env * v);
    }
}

void AddKick(std::vector<float>& out, int rate, double start) {
    const size_t from = static_cast<size_t>(start * rate);
    const size_t to = std::min(out.size(), from + static_cast<size_t>(0.18 * rate));
    double phase = 0.0;
    for (size_t i = from; i < to; ++i) {
        const double t = static_cast<double>(i - from) / rate;
        // The pitch drops from 130 Hz towards 40 Hz, so the phase is summed sample by sample;
        // sin(2π·f·t) with a changing f would give the wrong pitch.
        phase += kTwoPi * (40.0 + 90.0 * std::exp(-t * 30.0)) / rate;
        out[i] += static_cast<float>(0.6 * std::exp(-t * 18.0) * std::sin(phase));
    }
}

// The generator comes by reference and runs on from hit to hit, so hits differ, and adding or
// reordering calls changes all later noise.
void AddNoise(std::vector<float>& out, int rate, double start, double length, float gain, Lcg& noise, bool bright) {
    const size_t from = static_cast<size_t>(start * rate);
    const size_t to = std::min(out.size(), from + static_cast<size_t>(length * rate));
    float prev = 0.0f;
    for (size_t i = from; i < to; ++i) {
        // Time counts from the hit's first sample, so the decay starts at full level; the bright
        // hat dies away faster than the snare.
        const double t = static_cast<double>(i - from) / rate;
        float n = noise.next();
        float v = bright ? n - prev : n;  // a first difference brightens the hat
        prev = n;
        out[i] += static_cast<float>(gain * std::exp(-t * (bright ? 60.0 : 25.0))) * v;
    }
}

}  // namespace

std::vector<TestSongNote> TestSongMelody(const TestSongSpec& spec) {
    std::vector<TestSongNote> notes;
    const float beat = 60.0f / static_cast<float>(spec.bpm);
    const float eighth = beat / 2.0f;
    const float bar = 4.0f * beat;
    // The last bar is kept out of the loop for the closing chord. With 15 bars the loop covers
    // bars 2 to 13.
    const int last = spec.bars - 1;
    for (int b = 2; b < last; ++b) {
        const Chord& chord = kProgression[b % 4];
        // Two-bar phrases: the opponent calls (bars 2-3, 6-7, 10-11), the player answers.
        const bool player = ((b - 2) / 2) % 2 == 1;
        // Odd bars are the second of a phrase, because phrases start on even bars.
        const bool second = (b % 2) == 1;
        const int* rhythm = second ? kRhythmB : kRhythmA;
        const int* tone = second ? kToneB : kToneA;
        for (int slot = 0; slot < 8; ++slot) {
            if (!rhythm[slot]) continue;
            TestSongNote n;
            // At 120 bpm a bar is 2 s and an eighth 0.25 s, so slot 3 of bar 4 starts at 8.75 s.
            n.time = static_cast<float>(b) * bar + static_cast<float>(slot) * eighth;
            n.length = eighth * 0.9f;
            // An octave above the pad, which plays the chord tones as written.
            n.midi = chord.tones[tone[slot]] + 12;
            n.lane = tone[slot];
            n.player = player;
            // The last onset of every answering phrase is held for a beat and a half.
            if (second && slot == 6) {
                // Applies to each odd bar, whichever side sings. At 120 bpm the note starts 1.5 s
                // into the bar and lasts 0.75 s, ringing 0.25 s into the next.
                n.hold = true;
                n.length = beat * 1.5f;
            }
            // Pushed before its mate, so the plain note leads the pair.
            notes.push_back(n);
            // The downbeat of a phrase's first bar is a two-note chord (lanes 0 and 3).
            if (!second && slot == 0) {
                // A copy keeps the start time identical, which lets BuildTestChart put both in one
                // row.
                TestSongNote mate = n;
                mate.midi = chord.tones[3] + 12;
                mate.lane = 3;
                mate.chordMate = true;
                notes.push_back(mate);
            }
        }
    }
    // Closing chord on the last bar, held by the player.
    const Chord& end = kProgression[0];
    for (int k : {0, 2}) {
        TestSongNote n;
        n.time = static_cast<float>(last) * bar;
        n.length = 3.0f * beat;
        n.midi = end.tones[k] + 12;
        n.lane = k == 0 ? 1 : 2;
        n.player = true;
        n.hold = true;
        // Both closing notes are holds, so the easy chart, which drops only mates that are not
        // held, keeps the pair.
        n.chordMate = k != 0;
        notes.push_back(n);
    }
    return notes;
}

std::vector<float> SynthesiseTestSong(const TestSongSpec& spec) {
    const int rate = spec.sampleRate;
    const double beat = 60.0 / spec.bpm;
    const double bar = 4.0 * beat;
    const double total = spec.bars * bar + spec.tailSeconds;
    // Sized once for all bars plus the tail: at the defaults 30.5 s * 44100 = 1345050 samples.
    std::vector<float> out(static_cast<size_t>(total * rate), 0.0f);
    Lcg noise;
    for (int b = 0; b < spec.bars; ++b) {
        const Chord& chord = kProgression[b % 4];
        const double t0 = b * bar;
        const bool lastBar = b == spec.bars - 1;
        for (int q = 0; q < 4; ++q) {
            const double t = t0 + q * beat;
            // The closing bar has only its first beat of drums and bass, leaving the held chord to
            // ring out.
            if (lastBar && q > 0) break;
            if (q % 2 == 0) AddKick(out, rate, t);
            else AddNoise(out, rate, t, 0.15, 0.25f, noise, false);  // snare
            AddNoise(out, rate, t + beat / 2.0, 0.04, 0.08f, noise, true);  // off-beat hat
            // Lasts 0.8 of a beat so that, at 120 bpm, the release ends at 0.48 s, before the next
            // bass note at 0.5 s.
            AddTone(out, rate, t, beat * 0.8, MidiHz(chord.root), 0.22f, 3);  // bass
        }
        // Enters with the melody after the two intro bars and uses the lower three tones.
        if (b >= 2) {  // soft pad of the chord
            for (int k = 0; k < 3; ++k)
                AddTone(out, rate, t0, lastBar ? 3.0 * beat : bar * 0.95, MidiHz(chord.tones[k]), 0.035f, 2);
        }
    }
    // The player's notes are louder and have more harmonics, so the two sides can be told apart by
    // ear.
    for (const TestSongNote& n : TestSongMelody(spec))
        AddTone(out, rate, n.time, n.length, MidiHz(n.midi), n.player ? 0.16f : 0.12f, n.player ? 4 : 2);
    float peak = 0.0f;
    for (float v : out) peak = std::max(peak, std::fabs(v));
    // Scales the loudest sample to 0.8, since the summed voices have no fixed limit. An all-zero
    // buffer is left alone to avoid dividing by zero.
    if (peak > 0.0f)
        for (float& v : out) v *= 0.8f / peak;
    return out;
}

namespace {

// A tap is charted with length 0 although it sounds for most of an eighth; only holds carry their
// length.
nlohmann::json SoundNote(const TestSongNote& n) {
    return {{"note_id", n.lane}, {"start_time", n.time}, {"vol", 1}, {"length", n.hold ? n.length : 0.0f},
            {"sub_size_y", 0}};
}

// One group holds one note; a chord is two groups in the same row.
nlohmann::json Group(const TestSongNote& n, float boxSizeY) {
    return {{"num", 1},
            {"note_id", n.lane},
            {"mustHitSection", n.player},
            {"note_tag", nullptr},
            {"length", n.hold ? n.length : 0.0f},
            {"size_y", boxSizeY},
            {"start_time", n.time},
            {"notes", nlohmann::json::array({SoundNote(n)})},
            {"extra_notes", nlohmann::json::array()},
            {"bpm", nullptr},
            {"midi", n.midi}};
}

}  // namespace

nlohmann::json BuildTestChart(const TestSongSpec& spec, int difficulty) {
    const float beat = 60.0f / static_cast<float>(spec.bpm);
    // 16 beats, which is 8 s at 120 bpm.
    const float phraseSeconds = 8.0f * beat * 2.0f;  // four bars per segment
    std::vector<TestSongNote> melody = TestSongMelody(spec);
    std::vector<TestSongNote> kept;
    for (const TestSongNote& n : melody) {
        if (difficulty == 0) {
            // Easy: the player's onsets on beats only, no chord mates.
            const float inBeat = std::fmod(n.time, beat);
            // Both tests apply to either side's notes. The beat is matched from above and below
            // because float rounding can leave fmod just under a full beat. Of the odd-bar onsets
            // 0, 1, 3, 4 and 6, this keeps 0, 4 and 6.
            if (n.chordMate && !n.hold) continue;
            if (inBeat > 0.01f && inBeat < beat - 0.01f) continue;
        }
        kept.push_back(n);
        if (difficulty == 2 && !n.hold && !n.chordMate && n.player) {
            // Hard: a quick echo on the neighbouring lane a sixteenth later.
            TestSongNote echo = n;
            echo.time += beat / 4.0f;
            // Wraps round, so lane 3 echoes on lane 0.
            echo.lane = (n.lane + 1) % 4;
            echo.chordMate = false;
            kept.push_back(echo);
        }
    }
    // An echo is pushed before the chord mate of its note but starts later, so the list needs
    // sorting for the row loop. Stability keeps a note ahead of its mate.
    std::stable_sort(kept.begin(), kept.end(), [](const TestSongNote& a, const TestSongNote& b) {
        return a.time < b.time;
    });
    nlohmann::json track = nlohmann::json::array();
    nlohmann::json rows = nlohmann::json::array();
    int segment = -1;
    int groups = 0;
    auto flush = [&] {
        // Makes the first call, when segment is still -1, do nothing.
        if (rows.empty()) return;
        track.push_back({{"start_time", static_cast<int>(std::lround(segment * phraseSeconds * 1000.0f))},
                         {"end_time", static_cast<int>(std::lround((segment + 1) * phraseSeconds * 1000.0f))},
                         {"speed", 1},
                         {"offset_time", 0},
                         {"segment_name", "phrase " + std::to_string(segment + 1)},
                         {"notes", rows}});
        rows = nlohmann::json::array();
    };
    for (size_t i = 0; i < kept.size();) {
        // Bars 2 and 3 fall in segment 0 and bars 4 to 7 in segment 1. A segment without notes
        // gets no entry.
        const int seg = static_cast<int>(kept[i].time / phraseSeconds);
        if (seg != segment) {
            flush();
            segment = seg;
        }
        // One row per moment: notes that start together form a chord row.
        nlohmann::json row = nlohmann::json::array();
        const float t = kept[i].time;
        // Always takes at least the note at i, so the outer loop advances.
        while (i < kept.size() && std::fabs(kept[i].time - t) < 1e-4f) {
            row.push_back(Group(kept[i], 1.0f));
            ++groups;
            ++i;
        }
        rows.push_back(row);
    }
    flush();
    // num_note counts groups, not rows. The normal chart at 15 bars has 12 * 5 onsets, 6 mates and
    // 2 closing notes: 68, giving star scores of 6800, 17000 and 27200.
    return {{"songName", "First Light"},
            {"singer", "Notefall Band"},
            {"min_length", 1},
            {"max_length", 4},
            {"num_note", groups},
            {"bpm", spec.bpm},
            {"speed_offset", 0},
            {"score_star_1", groups * 100},
            {"score_star_2", groups * 250},
            {"score_star_3", groups * 400},
            {"track_1", track}};
}

nlohmann::json BuildTestEvents(const TestSongSpec& spec) {
    const float bar = 4.0f * 60.0f / static_cast<float>(spec.bpm);
    nlohmann::json events = nlohmann::json::array();
    const char* lyrics[] = {"first light", "on the water", "hold the line", "and sing it back"};
    int lyric = 0;
    // Steps by phrase. With 15 bars, the phrases at bars 4, 8 and 12 take the first three lyrics;
    // the modulo lets longer songs repeat them.
    for (int b = 2; b < spec.bars; b += 2) {
        const int ms = static_cast<int>(std::lround(b * bar * 1000.0f));
        nlohmann::json subs = nlohmann::json::array();
        subs.push_back({"Add Camera Zoom", "0.015", "0.03"});
        if (((b - 2) / 2) % 2 == 1) subs.push_back({"Lyric", lyrics[lyric++ % 4], ""});
        // An event is a pair of milliseconds and its list of sub-events, so several effects can
        // share one moment.
        events.push_back({ms, subs});
    }
    events.push_back({static_cast<int>(std::lround((spec.bars - 1) * bar * 1000.0f)),
                      nlohmann::json::array({nlohmann::json::array({"Screen Shake", "0.4,0.01", "0.4,0.005"})})});
    return {{"song", {{"events", events}}}};
}

nlohmann::json BuildTestSongList(const TestSongSpec& spec) {
    nlohmann::json song = {{"songName", "First Light"},
                           {"singer", "Notefall Band"},
                           {"id", spec.id},
                           {"fileId", ""},
                           {"hasVocal", false},
                           {"week", 1},
                           {"weekId", "week1"},
                           {"isIncludeInBuild", true},
                           {"isFreePlayOnly", true},
                           {"hasNoteUpMode", true},
                           {"startTime", 0},
                           {"endTime", 0},
                           {"unlock", true},
                           {"IsOnline", false},
                           {"hasSongData", true}};
    // The explicit arrays keep a single record as a one-element list and the empty list as [].
    return {{"listSong", nlohmann::json::array({song})}, {"listNewSongsID", nlohmann::json::array()}};
}

bool WriteTestSong(const std::filesystem::path& contentDir, const TestSongSpec& spec, std::string& error) {
    namespace fs = std::filesystem;
    // The id becomes part of file names, so it is checked before any path is built from it.
    if (!files::IsSafeFileId(spec.id)) {
        error = "unsafe song id " + spec.id;
        return false;
    }
    // The error-code overload does not throw on failure; the code is not read here, and failures
    // are reported by the writes below.
    std::error_code ec;
    fs::create_directories(contentDir / "MusicData", ec);
    fs::create_directories(contentDir / "Level", ec);
    const std::vector<float> pcm = SynthesiseTestSong(spec);
    if (!WriteMp3(contentDir / "MusicData" / (spec.id + ".mp3"), pcm, spec.sampleRate, &error)) return false;
    auto write = [&](const fs::path& p, const nlohmann::json& j) {
        if (!files::WriteFileAtomic(p, j.dump(1) + "\n")) {
            error = "cannot write " + p.string();
            return false;
        }
        return true;
    };
    // && stops at the first failed write, keeping its message in error. The song list comes last,
    // so it is written only once the files of the song it names are. Files already written stay on
    // disk.
    return write(contentDir / "Level" / (spec.id + ".json"), BuildTestChart(spec, 1)) &&
           write(contentDir / "Level" / (spec.id + "-easy.json"), BuildTestChart(spec, 0)) &&
           write(contentDir / "Level" / (spec.id + "-hard.json"), BuildTestChart(spec, 2)) &&
           write(contentDir / "Level" / (spec.id + "_events.json"), BuildTestEvents(spec)) &&
           write(contentDir / "MusicData" / "TestSongData.json", BuildTestSongList(spec));
}

}  // namespace nf::tools
