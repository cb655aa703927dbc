/*
 * Turns a composition's note events into two sample buffers and encodes buffers as MP3.
 * RenderStems sends each event to a drum or tone function, which adds its samples onto what is
 * already in the stem, so overlapping notes sum. Once all events are in, both stems get one common
 * gain. Noise comes from seeded generators whose state moves on with each draw, so the order of
 * the events is part of the result.
 */
#include "tools/song_render.hpp"

#include <sndfile.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "engine/store/files.hpp"

namespace nf::tools {
namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr size_t kTableSize = 2048;
constexpr float kPeak = 0.85f;

// One period of a waveform with the given harmonic amplitudes, looked up with linear steps.
class Wavetable {
public:
    // The first amplitude is the fundamental, the next the second harmonic, and so on; a 0 skips
    // one. Dividing by the peak brings every waveform to the same height, so the gains given to
    // AddTone compare directly. At least one amplitude must be nonzero.
    explicit Wavetable(std::initializer_list<float> harmonics) {
        float peak = 0.0f;
        for (size_t i = 0; i < kTableSize; ++i) {
            double v = 0.0;
            int h = 1;
            for (float a : harmonics) v += a * std::sin(kTwoPi * h++ * static_cast<double>(i) / kTableSize);
            table_[i] = static_cast<float>(v);
            peak = std::max(peak, std::fabs(table_[i]));
        }
        for (float& v : table_) v /= peak;
    }
    float At(double phase) const {  // phase in periods, >= 0
        // Only the fraction of the phase counts: 2.25 periods gives x = 512, a quarter into the
        // table. The modulo below joins the last entry to the first, so the period closes without
        // a step.
        const double x = (phase - std::floor(phase)) * kTableSize;
        const size_t i = static_cast<size_t>(x);
        const float f = static_cast<float>(x - static_cast<double>(i));
        return table_[i] * (1.0f - f) + table_[(i + 1) % kTableSize] * f;
    }

private:
    std::array<float, kTableSize> table_{};
};

const Wavetable& RivalLead() { static const Wavetable w{1.0f, 0.0f, 0.33f, 0.0f, 0.2f, 0.0f, 0.14f}; return w; }
const Wavetable& PlayerLead() { static const Wavetable w{1.0f, 0.5f, 0.33f, 0.25f, 0.2f, 0.16f}; return w; }
const Wavetable& Pad() { static const Wavetable w{1.0f, 0.3f, 0.1f}; return w; }
const Wavetable& BassWave() { static const Wavetable w{1.0f, 0.45f, 0.2f, 0.1f}; return w; }

// Equal temperament: 69 gives 440 Hz, and 12 more doubles it to 880.
float Hz(float midi) { return 440.0f * std::pow(2.0f, (midi - 69.0f) / 12.0f); }

// Deterministic noise for the drums and the lead's attack.
struct Noise {
    uint32_t s;
    float Next() {
        // The unsigned product wraps by design. Next takes 16 bits above the lowest eight, which
        // repeat soonest in such a generator, and maps 0..65535 to [-1, 1).
        s = s * 1664525u + 1013904223u;
        return static_cast<float>((s >> 8) & 0xFFFF) / 32768.0f - 1.0f;
    }
};

// Seconds to the nearest frame, with negative times moved to 0: 0.5 s is frame 22050.
size_t At(double seconds) { return static_cast<size_t>(std::max(0.0, std::round(seconds * kSongRate))); }

void AddKick(std::vector<float>& out, const NoteEvent& e) {
    const size_t from = At(e.time), to = std::min(out.size(), from + At(0.2));
    double phase = 0.0;
    for (size_t i = from; i < to; ++i) {
        const double t = static_cast<double>(i - from) / kSongRate;
        // The pitch falls from 155 Hz towards 45 Hz. Summing the phase step by step keeps the sine
        // continuous while its frequency changes.
        phase += kTwoPi * (45.0 + 110.0 * std::exp(-t * 32.0)) / kSongRate;
        out[i] += static_cast<float>(0.9 * e.velocity * std::exp(-t * 16.0) * std::sin(phase));
    }
}

void AddNoiseHit(std::vector<float>& out, const NoteEvent& e, Noise& noise, bool hat) {
    const size_t from = At(e.time), to = std::min(out.size(), from + At(hat ? 0.05 : 0.18));
    float prev = 0.0f;
    for (size_t i = from; i < to; ++i) {
        const float t = static_cast<float>(i - from) / kSongRate;
        const float n = noise.Next();
        // The difference of neighbouring noise samples removes the lows and leaves a hat's hiss;
        // halving it keeps it within -1..1. The snare keeps the full noise and gets a 185 Hz body.
        float v = hat ? (n - prev) * 0.5f : n;
        prev = n;
        if (!hat) v = 0.7f * v + 0.5f * std::sin(static_cast<float>(kTwoPi) * 185.0f * t);
        out[i] += e.velocity * (hat ? 0.22f : 0.5f) * std::exp(-t * (hat ? 70.0f : 22.0f)) * v;
    }
}

// A pitched note: attack, decay to a sustain level, release after its length.
void AddTone(std::vector<float>& out, const NoteEvent& e, const Wavetable& wave, float gain, float attack,
             float sustain, float vibrato, Noise* click) {
    constexpr float kRelease = 0.06f, kDecay = 0.12f;
    const size_t from = At(e.time), to = std::min(out.size(), At(e.time + e.length + kRelease));
    const double step = Hz(static_cast<float>(e.midi)) / kSongRate;
    double phase = 0.0;
    for (size_t i = from; i < to; ++i) {
        const float t = static_cast<float>(i - from) / kSongRate;
        // With attack 0.002 and sustain 0.55, the level is 1 at 2 ms, 0.775 at 62 ms and 0.55 from
        // 122 ms on. The release multiplies this, so a note shorter than its decay fades from
        // wherever it stands.
        float env = t < attack ? t / attack : 1.0f - (1.0f - sustain) * std::min(1.0f, (t - attack) / kDecay);
        if (t > e.length) env *= std::max(0.0f, 1.0f - (t - e.length) / kRelease);
        const double wobble = vibrato > 0.0f && t > 0.15f ? 1.0 + vibrato * std::sin(kTwoPi * 5.5 * t) : 1.0;
        phase += step * wobble;
        float v = wave.At(phase);
        // A short bright edge on the lead's attack: the ear (and an onset detector) hears it land.
        if (click && t < 0.006f) v += 0.6f * click->Next() * (1.0f - t / 0.006f);
        out[i] += gain * e.velocity * env * v;
    }
}

}  // namespace

SongStems RenderStems(const Composition& c) {
    SongStems s;
    const size_t frames = At(c.totalSeconds);
    s.inst.assign(frames, 0.0f);
    s.voices.assign(frames, 0.0f);
    // Drums and lead clicks draw from separate generators, so a change to the lead's notes leaves
    // the drum sounds as they were, apart from the final gain.
    Noise drums{c.score.seed ^ 0xA5A5u}, clicks{c.score.seed ^ 0x5A5Au};
    const float vibrato = c.score.vocal ? 0.004f : 0.0f;
    for (const NoteEvent& e : c.events) {
        switch (e.part) {
            case Part::Kick: AddKick(s.inst, e); break;
            case Part::Snare: AddNoiseHit(s.inst, e, drums, false); break;
            case Part::Hat: AddNoiseHit(s.inst, e, drums, true); break;
            case Part::Bass: AddTone(s.inst, e, BassWave(), 0.32f, 0.005f, 0.7f, 0.0f, nullptr); break;
            case Part::Chord: AddTone(s.inst, e, Pad(), 0.06f, 0.04f, 0.8f, 0.0f, nullptr); break;
            case Part::Lead:
                AddTone(s.voices, e, e.side == Side::Player ? PlayerLead() : RivalLead(), 0.3f, 0.002f, 0.55f,
                        vibrato, &clicks);
                break;
        }
    }
    float peak = 0.0f;
    // The peak is taken from the sum, since the stems are heard together. A peak of 1.7 gives a
    // gain of 0.5 for both, which keeps their balance; silence skips the division.
    for (size_t i = 0; i < frames; ++i) peak = std::max(peak, std::fabs(s.inst[i] + s.voices[i]));
    if (peak > 0.0f) {
        const float g = kPeak / peak;
        for (float& v : s.inst) v *= g;
        for (float& v : s.voices) v *= g;
    }
    return s;
}

std::vector<float> MixStems(const SongStems& stems) {
    std::vector<float> out(stems.inst.size());
    // The stems must have equal length, as RenderStems makes them: the size of inst also bounds
    // the reads from voices.
    for (size_t i = 0; i < out.size(); ++i) out[i] = stems.inst[i] + stems.voices[i];
    return out;
}

bool WriteMp3(const std::filesystem::path& path, const std::vector<float>& pcm, int rate, std::string* error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    // The temporary file sits in the target's folder, so the rename below stays within one file
    // system. The format comes from `info`, not from the file's ending.
    const fs::path tmp = path.string() + ".tmp";
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = 1;
    info.format = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
    SNDFILE* f = sf_open(tmp.c_str(), SFM_WRITE, &info);
    if (!f) {
        if (error) *error = "cannot write MP3 " + path.string() + ": " + sf_strerror(nullptr);
        return false;
    }
    double quality = 0.4;  // 0 best .. 1 smallest
    // The level has to be set before the first samples are written.
    sf_command(f, SFC_SET_COMPRESSION_LEVEL, &quality, sizeof quality);
    const sf_count_t written = sf_writef_float(f, pcm.data(), static_cast<sf_count_t>(pcm.size()));
    sf_close(f);
    if (written != static_cast<sf_count_t>(pcm.size())) {
        if (error) *error = "short MP3 write to " + path.string();
        fs::remove(tmp, ec);
        return false;
    }
    // Unchanged bytes leave the old file (and its time) in place.
    const auto fresh = files::ReadFileText(tmp), old = files::ReadFileText(path);
    if (fresh && old && *fresh == *old) {
        fs::remove(tmp, ec);
        return true;
    }
    fs::rename(tmp, path, ec);
    if (ec) {
        if (error) *error = "cannot place " + path.string() + ": " + ec.message();
        return false;
    }
    return true;
}

}  // namespace nf::tools
