#pragma once
// Our sound effects, menu music and instrument samples, made from nothing but oscillators,
// envelopes and noise. notefall_make_sounds writes them into the content folder; the
// game loads them by name ("Audio/confirmMenu", "PianoSound/Notes/piano_060", ...).
//
// Every sound is mono float PCM at kSampleRate. Writing goes through libsndfile: OGG
// Vorbis for the long and the many (music, piano notes), 16-bit WAV for the short effects.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace nf::tools {

inline constexpr int kSampleRate = 22050;

struct Sound {
    std::string path;          // logical content path without extension ("Audio/clickText")
    std::vector<float> pcm;    // mono, kSampleRate
    bool ogg = false;          // OGG Vorbis, else 16-bit WAV
};

// The lowest and highest key of the piano sample set (an 88-key range).
inline constexpr int kPianoFirstNote = 21;
inline constexpr int kPianoLastNote = 108;

// Frequency of a note number in equal temperament (A4 = note 69 = 440 Hz).
float NoteFrequency(float note);

// "PianoSound/Notes/piano_060" for note 60.
std::string PianoNotePath(int note);
// "PianoSound/voice_lane0" ... "PianoSound/voice_lane3".
std::string VoiceLanePath(int lane);
// The base notes at which the four lane voices are sung (the instrument offsets' defaults).
inline constexpr int kVoiceLaneNotes[4] = {48, 50, 52, 54};

// Every sound the game names, in a fixed order. Deterministic: the same bytes every run.
std::vector<Sound> MakeAllSounds();

// The mixer assets (JSON text) the audio code loads by path.
struct TextAsset {
    std::string path;   // logical content path with extension
    std::string text;
};
std::vector<TextAsset> MakeMixerAssets();

// A metronome: a short bright click (a decaying 1.5 kHz tone over a noise burst) on every
// beat of `bpm`, the first at time 0, for `seconds`, mono at `sampleRate`. The beat recorder's
// test listens to it.
std::vector<float> MakeClickTrack(float bpm, float seconds, int sampleRate = kSampleRate);

// Writes one sound below root (path + ".ogg" or ".wav"). False with *error on failure.
bool WriteSound(const std::filesystem::path& root, const Sound& sound, std::string* error);

}  // namespace nf::tools
