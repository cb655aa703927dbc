/*
 * Synthesizes the program's effects, menu music and instrument notes from formulas, and writes
 * them as sound files. Small builders (noise, filters, envelopes, FM and square tones) return mono
 * float buffers, which the effect functions layer with MixInto at rough levels. MakeAllSounds then
 * sets each sound's final peak, so gains inside an effect only matter relative to each other.
 * Every noise user seeds its own generator, which keeps one sound's samples independent of the
 * others. WriteSound puts one result on disk; MakeClickTrack stands apart, with its own sample
 * rate and no levelling.
 */
#include "tools/sound_synth.hpp"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <system_error>

namespace nf::tools {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 2.f * kPi;
constexpr float kSr = float(kSampleRate);

// Rounds to the nearest frame, so a length and an offset computed from the same seconds agree.
int Frames(float seconds) { return int(std::lround(seconds * kSr)); }

// A small deterministic noise source, so that every run writes the same sounds.
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed * 2654435761u + 1u) {}
    float Next() {   // uniform in [-1, 1)
        state_ = state_ * 1664525u + 1013904223u;
        // The upper 24 bits fit a float exactly, so the largest draw stays just below 1.
        return float(state_ >> 8) / float(1u << 23) - 1.f;
    }
    float Uniform(float lo, float hi) { return lo + (Next() + 1.f) * 0.5f * (hi - lo); }

private:
    uint32_t state_;
};

// One-pole low-pass; cutoff in Hz may change per sample.
class LowPass {
public:
    float Run(float x, float cutoff) {
        // The share of the gap to the input that is closed per sample. A cutoff of a hundredth of
        // the sample rate gives 1 - exp(-0.063), about 0.06. The clamp keeps the share above 0 and
        // at most about 0.94, so the filter neither freezes nor overshoots.
        float a = 1.f - std::exp(-kTwoPi * std::clamp(cutoff, 10.f, kSr * 0.45f) / kSr);
        y_ += a * (x - y_);
        return y_;
    }

private:
    float y_ = 0.f;
};

class HighPass {
public:
    // What the low-pass lets through is subtracted, which leaves the part above the cutoff.
    float Run(float x, float cutoff) { return x - lp_.Run(x, cutoff); }

private:
    LowPass lp_;
};

// Attack then exponential decay to silence (time constant tau seconds).
float Decay(float t, float attack, float tau) {
    if (t < 0.f) return 0.f;
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / tau);
}

// Attack, hold, linear release: an organ-like gate of total length len.
float Gate(float t, float len, float attack, float release) {
    if (t < 0.f || t >= len) return 0.f;
    // Attack and release multiply, so they may overlap in a short sound. A length of 0 switches
    // that ramp off and avoids dividing by it. With attack 0.35, t = 0.175 gives 0.5.
    float a = attack > 0.f ? std::min(1.f, t / attack) : 1.f;
    float r = release > 0.f ? std::min(1.f, (len - t) / release) : 1.f;
    return a * r;
}

// A square wave built from its odd harmonics below the Nyquist limit (no aliasing fizz).
float SoftSquare(float phase, float freq, int maxHarmonics = 15) {
    float s = 0.f;
    // maxHarmonics counts the odd harmonics, not the highest number: 8 means 1, 3, 5 up to 15.
    // Harmonics rise in order, so the first one above the limit ends the sum; high notes get fewer
    // and sound rounder.
    for (int k = 1; k <= maxHarmonics * 2; k += 2) {
        if (freq * float(k) > kSr * 0.45f) break;
        s += std::sin(phase * float(k)) / float(k);
    }
    return s * (4.f / kPi);
}

// Adds src into dst from frame `at`, growing dst when needed.
void MixInto(std::vector<float>& dst, const std::vector<float>& src, int at, float gain = 1.f) {
    if (at < 0) return;
    if (dst.size() < size_t(at) + src.size()) dst.resize(size_t(at) + src.size(), 0.f);
    for (size_t i = 0; i < src.size(); ++i) dst[size_t(at) + i] += src[i] * gain;
}

void Normalize(std::vector<float>& pcm, float peak) {
    float m = 0.f;
    for (float v : pcm) m = std::max(m, std::fabs(v));
    // An empty or silent buffer has no peak to scale from and stays as it is.
    if (m <= 0.f) return;
    for (float& v : pcm) v *= peak / m;
}

// Short fades at both ends so that no sound starts or stops with a click.
void EdgeFades(std::vector<float>& pcm, float inSeconds = 0.002f, float outSeconds = 0.01f) {
    int n = int(pcm.size());
    // Fades are cut to the buffer's length, so a very short sound is still handled. The first and
    // last samples are multiplied by exactly 0.
    int fi = std::min(n, Frames(inSeconds));
    int fo = std::min(n, Frames(outSeconds));
    for (int i = 0; i < fi; ++i) pcm[size_t(i)] *= float(i) / float(fi);
    for (int i = 0; i < fo; ++i) pcm[size_t(n - 1 - i)] *= float(i) / float(fo);
}

// Two-operator FM: carrier f, modulator f × ratio, modulation index falling from index
// to index × indexEnd over the note. A ratio of 1.4 gives a bell, 1 or 2 an electric piano.
std::vector<float> FmNote(float freq, float seconds, float ratio, float index, float indexEnd,
                          float tau, float attack = 0.002f) {
    std::vector<float> out(size_t(Frames(seconds)));
    float pc = 0.f, pm = 0.f;
    for (size_t i = 0; i < out.size(); ++i) {
        float t = float(i) / kSr;
        float e = Decay(t, attack, tau);
        // The index falls with half of tau, faster than the loudness, so a note starts bright and
        // turns plain while still sounding. With index 2.4 and indexEnd 0.15 it goes from 2.4
        // towards 0.36.
        float idx = index * (indexEnd + (1.f - indexEnd) * std::exp(-t / (tau * 0.5f)));
        out[i] = e * std::sin(pc + idx * std::sin(pm));
        pc += kTwoPi * freq / kSr;
        pm += kTwoPi * freq * ratio / kSr;
    }
    return out;
}

std::vector<float> SquareBlip(float freq, float seconds, float tau, float cutoff = 4000.f) {
    std::vector<float> out(size_t(Frames(seconds)));
    LowPass lp;
    float ph = 0.f;
    for (size_t i = 0; i < out.size(); ++i) {
        float t = float(i) / kSr;
        // The filter runs before the envelope, so its lag does not soften the attack.
        out[i] = lp.Run(SoftSquare(ph, freq, 8), cutoff) * Decay(t, 0.002f, tau);
        ph += kTwoPi * freq / kSr;
    }
    return out;
}

// A sine whose pitch glides from f0 to f1 (exponentially, time constant glide).
std::vector<float> SineDrop(float f0, float f1, float glide, float seconds, float tau) {
    std::vector<float> out(size_t(Frames(seconds)));
    float ph = 0.f;
    for (size_t i = 0; i < out.size(); ++i) {
        float t = float(i) / kSr;
        // From 900 to 560 with glide 0.02, the pitch is about 685 Hz after 20 ms. The phase is
        // summed because the frequency changes with every sample.
        float f = f1 + (f0 - f1) * std::exp(-t / glide);
        out[i] = std::sin(ph) * Decay(t, 0.001f, tau);
        ph += kTwoPi * f / kSr;
    }
    return out;
}

// ---- effects ----

std::vector<float> ClickText() {
    std::vector<float> out(size_t(Frames(0.035f)));
    Noise n(11);
    HighPass hp;
    float ph = 0.f;
    for (size_t i = 0; i < out.size(); ++i) {
        float t = float(i) / kSr;
        float tone = std::sin(ph) * Decay(t, 0.0005f, 0.006f);
        // The noise tick dies three times as fast as the tone, so it only marks the onset.
        float tick = hp.Run(n.Next(), 2500.f) * Decay(t, 0.0002f, 0.002f);
        out[i] = 0.7f * tone + 0.5f * tick;
        ph += kTwoPi * 2100.f / kSr;
    }
    return out;
}

std::vector<float> ConfirmMenu() {
    std::vector<float> out;
    MixInto(out, FmNote(NoteFrequency(88), 0.30f, 2.f, 1.6f, 0.2f, 0.09f), 0, 0.8f);
    // The second note, seven semitones higher, enters while the first still rings and stretches
    // the buffer to 0.41 s.
    MixInto(out, FmNote(NoteFrequency(95), 0.34f, 2.f, 1.6f, 0.2f, 0.11f), Frames(0.07f), 0.8f);
    return out;
}

std::vector<float> ButtonPop() { return SineDrop(900.f, 560.f, 0.02f, 0.09f, 0.025f); }

// The direction carries the meaning: MakeAllSounds passes 660 to 990 Hz for OK, a rise, and 660 to
// 440 Hz for cancel, a fall.
std::vector<float> TwoBlips(float f0, float f1) {
    std::vector<float> out;
    MixInto(out, SquareBlip(f0, 0.09f, 0.03f, 3000.f), 0, 0.5f);
    MixInto(out, SquareBlip(f1, 0.12f, 0.045f, 3000.f), Frames(0.075f), 0.5f);
    return out;
}

std::vector<float> PixelText() { return SquareBlip(520.f, 0.05f, 0.018f, 3500.f); }

std::vector<float> CountTick() {
    // A woodblock: a high FM partial with a very short body.
    std::vector<float> out = FmNote(NoteFrequency(79), 0.16f, 3.5f, 2.2f, 0.f, 0.035f, 0.0008f);
    MixInto(out, SineDrop(1400.f, 780.f, 0.01f, 0.06f, 0.012f), 0, 0.4f);
    return out;
}

std::vector<float> CountGo() {
    std::vector<float> out;
    for (int note : {84, 88, 91, 96})
        MixInto(out, FmNote(NoteFrequency(float(note)), 0.7f, 1.4f, 2.4f, 0.15f, 0.22f), 0, 0.35f);
    return out;
}

std::vector<float> GameOverEnd() {
    std::vector<float> out;
    const int notes[] = {67, 64, 60, 55};
    for (int i = 0; i < 4; ++i) {
        float len = i == 3 ? 0.8f : 0.22f;
        // Starts are 0.16 s apart and the first three notes last 0.22 s, so each runs slightly
        // into the next. The last begins at 0.48 s and rings for 0.8 s, which makes 1.28 s in all.
        MixInto(out, SquareBlip(NoteFrequency(float(notes[i])), len, i == 3 ? 0.3f : 0.12f, 1800.f),
                Frames(0.16f * float(i)), 0.45f);
    }
    return out;
}

std::vector<float> Cheering() {
    const float len = 1.8f;
    std::vector<float> out(size_t(Frames(len)));
    Noise n(23);
    LowPass lp1, lp2, am;
    HighPass hp;
    for (size_t i = 0; i < out.size(); ++i) {
        float t = float(i) / kSr;
        float swell = Gate(t, len, 0.35f, 0.7f);
        // One high-pass and two low-passes in a row leave a band of noise around the range of
        // voices. This draw comes before the flutter's draw from the same generator, and swapping
        // them changes the sound.
        float crowd = lp2.Run(lp1.Run(hp.Run(n.Next(), 450.f), 2600.f), 3200.f);
        // Noise filtered at 6 Hz wanders slowly and makes the loudness waver between 0.6 and the
        // cap of 1.4, which is reached once the filtered value is 0.25 or more in size.
        float flutter = 0.6f + 0.4f * std::fabs(am.Run(n.Next(), 6.f)) * 8.f;
        out[i] = crowd * swell * std::min(flutter, 1.4f);
    }
    // Claps: short bright noise bursts at scattered times.
    Noise when(29);
    for (int c = 0; c < 26; ++c) {
        // The last possible start is 1.55 s, so no 30 ms clap lengthens the buffer. The same
        // generator gives times and noise: a different clap length would also move all later
        // claps.
        float at = when.Uniform(0.05f, len - 0.25f);
        std::vector<float> clap(size_t(Frames(0.03f)));
        HighPass chp;
        for (size_t i = 0; i < clap.size(); ++i)
            clap[i] = chp.Run(when.Next(), 1200.f) * Decay(float(i) / kSr, 0.0005f, 0.006f);
        MixInto(out, clap, Frames(at), 0.35f * Gate(at, len, 0.35f, 0.7f));
    }
    return out;
}

std::vector<float> Whoosh() {
    const float len = 0.55f;
    std::vector<float> out(size_t(Frames(len)));
    Noise n(31);
    LowPass lp, lp2;
    for (size_t i = 0; i < out.size(); ++i) {
        float t = float(i) / kSr;
        float x = t / len;
        // The squared sine opens the filter from 300 Hz to 3500 Hz at the middle and closes it
        // again, in step with the loudness. Two filters with the same cutoff make the sweep
        // steeper.
        float cutoff = 300.f + 3200.f * std::sin(kPi * x) * std::sin(kPi * x);
        out[i] = lp2.Run(lp.Run(n.Next(), cutoff), cutoff) * std::sin(kPi * x);
    }
    return out;
}

std::vector<float> GunShot() {
    std::vector<float> out(size_t(Frames(0.32f)));
    Noise n(37);
    LowPass lp;
    for (size_t i = 0; i < out.size(); ++i) {
        float t = float(i) / kSr;
        // The cutoff falls from 6400 Hz towards 400 Hz, so the crack darkens as it fades; the sine
        // drop below adds the low thump.
        out[i] = lp.Run(n.Next(), 6000.f * std::exp(-t / 0.05f) + 400.f) * Decay(t, 0.0005f, 0.05f);
    }
    MixInto(out, SineDrop(160.f, 55.f, 0.03f, 0.3f, 0.08f), 0, 0.8f);
    return out;
}

// ---- menu music: four bars at 120 bpm that loop seamlessly ----

std::vector<float> MenuMusic() {
    const float beat = 0.5f;
    const int bars = 4;
    const int total = Frames(beat * 4.f * float(bars));
    std::vector<float> out(size_t(total), 0.f);
    // C, A minor, F, G; roots and triads as note numbers.
    const int roots[bars] = {48, 45, 41, 43};
    const int chords[bars][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
    // A tail that passes the end is added to the beginning, where it sounds when the loop repeats.
    // The last eighth starts at 7.75 s and its 0.4 s arpeggio note puts 0.15 s there. MixInto
    // would grow the buffer instead and break the loop length.
    auto addWrapped = [&](const std::vector<float>& s, int at, float gain) {
        for (size_t i = 0; i < s.size(); ++i) out[(size_t(at) + i) % size_t(total)] += s[i] * gain;
    };
    // One generator serves all bars, so every hi-hat has different noise.
    Noise n(41);
    for (int bar = 0; bar < bars; ++bar) {
        for (int e = 0; e < 8; ++e) {   // eighths
            // Taken from the bar and eighth numbers rather than summed, so rounding does not
            // drift: bar 2, eighth 3 starts at 4.75 s.
            int at = Frames(beat * (4.f * float(bar) + 0.5f * float(e)));
            // Bass: root, an octave jump on the off-beats.
            int bn = roots[bar] - 12 + ((e % 2) ? 12 : 0);
            addWrapped(SquareBlip(NoteFrequency(float(bn)), 0.24f, 0.12f, 900.f), at, 0.32f);
            // Arpeggio on a soft electric piano.
            int an = chords[bar][(e % 4 < 3) ? e % 4 : 1] + 12;
            addWrapped(FmNote(NoteFrequency(float(an)), 0.4f, 1.f, 1.2f, 0.3f, 0.16f), at, 0.16f);
            // Hi-hat on the off-beats.
            if (e % 2) {
                std::vector<float> hat(size_t(Frames(0.05f)));
                HighPass hp;
                for (size_t i = 0; i < hat.size(); ++i)
                    hat[i] = hp.Run(n.Next(), 6000.f) * Decay(float(i) / kSr, 0.0005f, 0.012f);
                addWrapped(hat, at, 0.12f);
            } else {
                addWrapped(SineDrop(140.f, 48.f, 0.025f, 0.22f, 0.07f), at, 0.5f);   // kick
            }
        }
        // Pad: the triad held for the bar, a few harmonics each, gently low-passed.
        std::vector<float> pad(size_t(Frames(beat * 4.f)));
        for (int v = 0; v < 3; ++v) {
            float f = NoteFrequency(float(chords[bar][v]));
            for (size_t i = 0; i < pad.size(); ++i) {
                float t = float(i) / kSr;
                float s = 0.f;
                // Weights of 1, 1/4, 1/9 and 1/16 keep the upper harmonics soft. The gate is 0 at
                // both ends of the bar, so the chords change without a step.
                for (int k = 1; k <= 4; ++k) s += std::sin(kTwoPi * f * float(k) * t) / float(k * k);
                pad[i] += s * Gate(t, beat * 4.f, 0.15f, 0.25f);
            }
        }
        addWrapped(pad, Frames(beat * 4.f * float(bar)), 0.07f);
    }
    return out;
}

// ---- instrument samples ----

// A struck string: inharmonic partials whose brightness and sustain fall with pitch.
std::vector<float> PianoNote(int note) {
    float f = NoteFrequency(float(note));
    // Note 60 lasts about 1.13 s; from note 96 up the length stays at its 0.7 s minimum. The clamp
    // also stops notes below 21 from growing longer than 1.6 s.
    float len = std::clamp(1.6f - 0.012f * float(note - 21), 0.7f, 1.6f);
    std::vector<float> out(size_t(Frames(len)));
    const float b = 0.0004f;   // string stiffness
    float baseTau = std::clamp(0.9f - 0.007f * float(note - 21), 0.22f, 0.9f);
    for (int k = 1; k <= 24; ++k) {
        // Stiffness stretches the partials upward: the tenth lies about 2 percent above ten times
        // the fundamental. The frequency rises with k, so the first partial over the limit can end
        // the loop.
        float fk = f * float(k) * std::sqrt(1.f + b * float(k * k));
        if (fk > kSr * 0.42f) break;
        float amp = std::pow(float(k), -1.3f) * (k == 1 ? 1.f : 0.8f);
        // Higher partials die sooner, so the tone grows duller as it rings; the second has baseTau
        // / 1.35.
        float tau = baseTau / (1.f + 0.35f * float(k - 1));
        float ph = 0.37f * float(k);
        for (size_t i = 0; i < out.size(); ++i) {
            float t = float(i) / kSr;
            out[i] += amp * std::sin(ph + kTwoPi * fk * t) * Decay(t, 0.003f, tau);
        }
    }
    // The hammer's thump.
    Noise n{uint32_t(note)};
    LowPass lp;
    for (size_t i = 0; i < size_t(Frames(0.012f)) && i < out.size(); ++i)
        out[i] += 0.25f * lp.Run(n.Next(), 2.f * f + 800.f) * Decay(float(i) / kSr, 0.0005f, 0.004f);
    return out;
}

// A sung vowel: harmonics of a vibrating voice shaped by three formant resonances.
std::vector<float> VoiceNote(int note, const float (&formants)[3]) {
    const float len = 0.85f;
    const float widths[3] = {90.f, 120.f, 170.f};
    const float gains[3] = {1.f, 0.55f, 0.25f};
    float f0 = NoteFrequency(float(note));
    std::vector<float> out(size_t(Frames(len)));
    // One running phase per harmonic, since the vibrato changes every frequency from sample to
    // sample. Index 0 is unused, and the loop below must stay under 64 to fit.
    std::vector<float> phase(64, 0.f);
    for (size_t i = 0; i < out.size(); ++i) {
        float t = float(i) / kSr;
        // The vibrato grows to its full 1.2 percent over the first quarter second, so the note
        // starts on a steady pitch.
        float vib = 1.f + 0.012f * std::sin(kTwoPi * 5.2f * t) * std::min(1.f, t / 0.25f);
        float f = f0 * vib;
        float s = 0.f;
        for (int h = 1; h < 64; ++h) {
            float fh = f * float(h);
            if (fh > kSr * 0.42f) break;
            float a = 0.f;
            for (int r = 0; r < 3; ++r) {
                float d = (fh - formants[r]) / widths[r];
                // A harmonic on a formant's centre gets that formant's full gain, and one a width
                // away gets half: with 730 Hz and width 90, a harmonic at 820 Hz takes 0.5 from
                // the first.
                a += gains[r] / (1.f + d * d);
            }
            phase[size_t(h)] += kTwoPi * fh / kSr;
            s += a * std::sin(phase[size_t(h)]) / std::sqrt(float(h));
        }
        out[i] = s * Gate(t, len, 0.04f, 0.2f);
    }
    return out;
}

// Levelling comes first; the fades only lower samples, so the result never exceeds the requested
// peak by more than rounding.
std::vector<float> Prepared(std::vector<float> pcm, float peak) {
    Normalize(pcm, peak);
    EdgeFades(pcm);
    return pcm;
}

}  // namespace

float NoteFrequency(float note) { return 440.f * std::pow(2.f, (note - 69.f) / 12.f); }

std::string PianoNotePath(int note) {
    char buf[40];
    // Three digits keep the names in note order: note 60 becomes piano_060. The path has no
    // ending, because WriteSound adds it.
    std::snprintf(buf, sizeof buf, "PianoSound/Notes/piano_%03d", note);
    return buf;
}

std::string VoiceLanePath(int lane) { return "PianoSound/voice_lane" + std::to_string(lane); }

std::vector<Sound> MakeAllSounds() {
    std::vector<Sound> s;
    auto add = [&](std::string path, std::vector<float> pcm, float peak, bool ogg = false) {
        // Everything except the menu music passes through here and so gets edge fades.
        s.push_back({std::move(path), Prepared(std::move(pcm), peak), ogg});
    };
    add("Audio/clickText", ClickText(), 0.6f);
    add("Audio/confirmMenu", ConfirmMenu(), 0.7f);
    add("Audio/se_bt", ButtonPop(), 0.6f);
    add("Audio/se_bt_ok", TwoBlips(660.f, 990.f), 0.6f);
    add("Audio/se_bt_cancel", TwoBlips(660.f, 440.f), 0.6f);
    add("Audio/pixelText", PixelText(), 0.45f);
    add("Audio/blip", SineDrop(1050.f, 1000.f, 0.05f, 0.06f, 0.02f), 0.5f);
    add("Audio/blop", SineDrop(560.f, 500.f, 0.05f, 0.08f, 0.03f), 0.5f);
    for (int i = 1; i <= 4; ++i) add("Audio/intro" + std::to_string(i), CountTick(), 0.7f);
    add("Audio/intro5", CountGo(), 0.75f);
    add("Audio/gameOverEnd", GameOverEnd(), 0.7f);
    add("Audio/cheeringppl", Cheering(), 0.6f, true);
    add("Audio/whoosh", Whoosh(), 0.6f);
    add("Audio/gunShot", GunShot(), 0.8f);
    {   // The loop must stay sample-exact: no fades at its ends.
        std::vector<float> music = MenuMusic();
        Normalize(music, 0.7f);
        s.push_back({"Audio/menuMusic", std::move(music), true});
    }
    add("PianoSound/Instrument1", FmNote(NoteFrequency(60), 1.2f, 1.f, 1.8f, 0.25f, 0.45f), 0.7f,
        true);
    // Formant centres in Hz, one row per lane, in the order VoiceNote pairs with its widths and
    // gains. The loop below needs a row and a kVoiceLaneNotes entry for each of the four lanes.
    const float vowels[4][3] = {{730.f, 1090.f, 2440.f},    // ah
                                {570.f, 840.f, 2410.f},     // oh
                                {390.f, 1990.f, 2550.f},    // eh-ee
                                {300.f, 870.f, 2240.f}};    // oo
    for (int lane = 0; lane < 4; ++lane)
        add(VoiceLanePath(lane), VoiceNote(kVoiceLaneNotes[lane], vowels[lane]), 0.65f, true);
    for (int note = kPianoFirstNote; note <= kPianoLastNote; ++note)
        add(PianoNotePath(note), PianoNote(note), 0.65f, true);
    return s;
}

// Each "parent" and each "exposed" value names a group of the same file, so a renamed group must
// be changed in those places too.
std::vector<TextAsset> MakeMixerAssets() {
    return {
        {"PianoSound/PianoMixer.json",
         "{\n  \"name\": \"PianoMixer\",\n"
         "  \"groups\": [ { \"name\": \"Master\", \"volume\": 0 },\n"
         "              { \"name\": \"Piano\", \"parent\": \"Master\", \"volume\": -3 } ],\n"
         "  \"exposed\": { \"Piano Volume\": \"Piano\" }\n}\n"},
        {"Audio/MainMixer.json",
         "{\n  \"name\": \"MainMixer\",\n"
         "  \"groups\": [ { \"name\": \"Master\", \"volume\": 0 },\n"
         "              { \"name\": \"Music\", \"parent\": \"Master\", \"volume\": 0 },\n"
         "              { \"name\": \"SFX\", \"parent\": \"Master\", \"volume\": 0 } ],\n"
         "  \"exposed\": { \"Music Volume\": \"Music\" }\n}\n"},
    };
}

bool WriteSound(const std::filesystem::path& root, const Sound& sound, std::string* error) {
    std::filesystem::path file = root / (sound.path + (sound.ogg ? ".ogg" : ".wav"));
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) {
        if (error) *error = file.parent_path().string() + ": " + ec.message();
        return false;
    }
    SF_INFO info{};
    info.samplerate = kSampleRate;
    info.channels = 1;
    info.format = sound.ogg ? (SF_FORMAT_OGG | SF_FORMAT_VORBIS) : (SF_FORMAT_WAV | SF_FORMAT_PCM_16);
    SNDFILE* f = sf_open(file.c_str(), SFM_WRITE, &info);
    if (!f) {
        if (error) *error = file.string() + ": " + sf_strerror(nullptr);
        return false;
    }
    if (sound.ogg) {
        double quality = 0.3;   // libsndfile's 0..1 scale; small files, clean enough for effects
        // Must be set before the first write, when the encoder starts.
        sf_command(f, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof quality);
    }
    sf_count_t written = sf_write_float(f, sound.pcm.data(), sf_count_t(sound.pcm.size()));
    // Closing can still write buffered data, so its result counts as much as the number of samples
    // written.
    int rc = sf_close(f);
    if (written != sf_count_t(sound.pcm.size()) || rc != 0) {
        if (error) *error = file.string() + ": short write";
        return false;
    }
    return true;
}

}  // namespace nf::tools

namespace nf::tools {

std::vector<float> MakeClickTrack(float bpm, float seconds, int sampleRate) {
    constexpr float kClickSeconds = 0.03f;
    constexpr float kToneHz = 1500.0f;
    constexpr float kTwoPi = 6.28318530718f;
    // The negated comparisons also turn away NaN, which would pass a plain `bpm <= 0` test. Bad
    // input gives an empty track.
    if (!(bpm > 0.0f) || !(seconds > 0.0f) || sampleRate <= 0) return {};
    std::vector<float> pcm(static_cast<size_t>(seconds * static_cast<float>(sampleRate)), 0.0f);
    Noise noise(43);
    const float period = 60.0f / bpm;
    const int clickFrames = static_cast<int>(kClickSeconds * static_cast<float>(sampleRate));
    for (int beat = 0;; ++beat) {
        // Each start is computed from the beat number in double, so rounding errors do not add up
        // over a long track. At 120 bpm and 44100 Hz, beat 3 starts at frame 66150.
        const size_t start = static_cast<size_t>(std::lround(static_cast<double>(beat) * period * sampleRate));
        // The only way out of the endless loop; the inner loop also checks the size, so the last
        // click may be cut short.
        if (start >= pcm.size()) break;
        for (int i = 0; i < clickFrames && start + static_cast<size_t>(i) < pcm.size(); ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(sampleRate);
            const float env = std::exp(-t * 160.0f);
            // The weights 0.7 and 0.3 keep a click within -1..1. Samples are assigned, not added:
            // above 2000 bpm, where clicks are under 0.03 s apart, a new click replaces the old
            // one's tail.
            pcm[start + static_cast<size_t>(i)] = env * (0.7f * std::sin(kTwoPi * kToneHz * t) + 0.3f * noise.Next());
        }
    }
    return pcm;
}

}  // namespace nf::tools
