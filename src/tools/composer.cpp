/*
 * Composes a whole song from a score and its seed. Compose runs one Writer, which walks the
 * sections in order: for each it draws a progression, writes the chord, bass and drum bars, and
 * for verses and choruses adds the lead phrases, whose lanes come from a LaneBook. The events
 * gather in one list that is sorted by time at the end. The random choices share one generator, so
 * adding, removing or reordering a draw shifts the later choices for the same seed.
 */
#include "tools/composer.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include "foundation/game_constants.hpp"

namespace nf::tools {
namespace {

constexpr float kReleaseTail = 1.5f;  // seconds after the last bar for the closing chord to fade

// A small counter-based generator (splitmix-like): the same seed, the same song.
class Rng {
public:
    explicit Rng(uint32_t seed) : s_(seed * 2654435761u + 0x9E3779B9u) {}
    uint32_t Next() {
        s_ += 0x6D2B79F5u;
        uint32_t z = s_;
        z = (z ^ (z >> 15)) * (z | 1u);
        z ^= z + (z ^ (z >> 7)) * (z | 61u);
        return z ^ (z >> 14);
    }
    int Below(int n) { return static_cast<int>(Next() % static_cast<uint32_t>(n)); }

private:
    uint32_t s_;
};

constexpr std::array<int, 7> kMajor = {0, 2, 4, 5, 7, 9, 11};
constexpr std::array<int, 7> kMinor = {0, 2, 3, 5, 7, 8, 10};

// Chord progressions as scale degrees of the chord roots, one chord a bar.
constexpr int kProgressions[][4] = {{0, 4, 5, 3}, {5, 3, 0, 4}, {0, 5, 3, 4}, {0, 3, 4, 4}, {3, 4, 2, 5}, {0, 3, 5, 4}};
constexpr int kProgressionCount = static_cast<int>(std::size(kProgressions));

// The lead's rhythms on eighth-note slots (0..7) of a bar. A phrase is two bars: an opening
// bar that starts on its downbeat and a closing bar whose last note is held.
using Slots = std::vector<int>;
const std::vector<Slots>& OpeningBars(Style style) {
    static const std::vector<Slots> straight = {{0, 2, 3, 5, 6}, {0, 1, 3, 4, 6}, {0, 2, 4, 6}, {0, 3, 4, 6, 7}};
    static const std::vector<Slots> half = {{0, 2, 4}, {0, 3, 4}, {0, 4, 6}, {0, 2, 6}};
    static const std::vector<Slots> sync = {{0, 3, 5, 6}, {0, 1, 3, 6}, {0, 3, 6, 7}, {0, 2, 3, 5}};
    // A style not named here uses the straight rhythms; Shuffle gets its swing from SlotTime.
    switch (style) {
        case Style::HalfTime: return half;
        case Style::Syncopated: return sync;
        default: return straight;
    }
}
// Each closing bar ends on slot 4, the third beat, so the last note's one and a half beats stop
// half a beat before the bar line.
const std::vector<Slots>& ClosingBars(Style style) {
    static const std::vector<Slots> straight = {{0, 2, 4}, {0, 1, 2, 4}, {0, 2, 3, 4}, {1, 2, 4}};
    static const std::vector<Slots> half = {{0, 4}, {0, 2, 4}, {2, 4}};
    static const std::vector<Slots> sync = {{1, 3, 4}, {0, 3, 4}, {0, 1, 3, 4}};
    switch (style) {
        case Style::HalfTime: return half;
        case Style::Syncopated: return sync;
        default: return straight;
    }
}

struct DrumBar {
    Slots kick, snare, hat;
};
DrumBar GrooveOf(Style style) {
    switch (style) {
        case Style::HalfTime: return {{0, 5}, {4}, {0, 2, 4, 6}};
        case Style::Syncopated: return {{0, 3, 5}, {2, 6}, {0, 1, 2, 3, 4, 5, 6, 7}};
        default: return {{0, 4}, {2, 6}, {0, 1, 2, 3, 4, 5, 6, 7}};
    }
}

// Composes one song and is spent afterwards: Run moves the events out. s_ refers to the caller's
// score, which must outlive the object.
class Writer {
public:
    explicit Writer(const Score& score)
        : s_(score), rng_(score.seed), beat_(score.BeatSeconds()), bar_(score.BarSeconds()),
          lanes_(MinLaneGapSeconds()) {
        // Keeps the root near middle C: key root 6 stays up at 66, while 7 drops to 55.
        root_ = 60 + score.keyRoot - (score.keyRoot > 6 ? 12 : 0);
    }

    Composition Run() {
        Composition c;
        c.score = s_;
        int bar = 0;
        SectionKind previous = SectionKind::Intro;
        for (size_t i = 0; i < s_.sections.size(); ++i) {
            const ScoreSection& sec = s_.sections[i];
            const bool last = i + 1 == s_.sections.size();
            SectionMark mark{sec.kind, bar * bar_, bar, sec.bars, false};
            // Only the first of consecutive choruses is a drop, and never the song's first
            // section: Verse, Chorus, Chorus marks the second section alone.
            mark.drop = sec.kind == SectionKind::Chorus && previous != SectionKind::Chorus && i > 0;
            c.sections.push_back(mark);
            // One draw per section, shared by the bars and the lead so that the melody follows the
            // same chords; the progression repeats every four bars.
            const int progression = rng_.Below(kProgressionCount);
            for (int b = 0; b < sec.bars; ++b) {
                const int chordDegree = kProgressions[progression][b % 4];
                WriteBar(sec.kind, bar + b, chordDegree, b == sec.bars - 1, last);
            }
            if (sec.kind == SectionKind::Verse || sec.kind == SectionKind::Chorus)
                WriteLead(sec, bar, progression);
            previous = sec.kind;
            bar += sec.bars;
        }
        c.musicSeconds = static_cast<float>(bar) * bar_;
        c.totalSeconds = c.musicSeconds + kReleaseTail;
        // Each section appends its accompaniment first and its lead after it, so the list is out
        // of order until here. The chart writer relies on time order.
        std::stable_sort(events_.begin(), events_.end(),
                         [](const NoteEvent& a, const NoteEvent& b) { return a.time < b.time; });
        c.events = std::move(events_);
        return c;
    }

private:
    int Degree(int d) const {
        const auto& scale = s_.minor ? kMinor : kMajor;
        // Rounds down for negative degrees too, which keeps the scale index in 0..6: d = -1 gives
        // octave -1 and index 6, the seventh degree below the root.
        const int octave = d >= 0 ? d / 7 : -((6 - d) / 7);
        return root_ + scale[static_cast<size_t>(d - octave * 7)] + 12 * octave;
    }
    float SlotTime(int bar, int slot) const {
        const float onBeat = static_cast<float>(bar) * bar_ + static_cast<float>(slot / 2) * beat_;
        if (slot % 2 == 0) return onBeat;
        // An odd slot comes half a beat after its beat, or two thirds in a shuffle: with a 0.6 s
        // beat, slot 3 falls 0.9 s or 1.0 s into the bar.
        return onBeat + (s_.style == Style::Shuffle ? beat_ * 2.0f / 3.0f : beat_ * 0.5f);
    }
    void Add(Part part, float time, float length, int midi, float velocity) {
        NoteEvent e;
        e.part = part;
        e.time = time;
        e.length = length;
        e.midi = midi;
        e.velocity = velocity;
        events_.push_back(e);
    }

    void WriteBar(SectionKind kind, int bar, int chordDegree, bool sectionEnd, bool lastSection) {
        const DrumBar groove = GrooveOf(s_.style);
        const float t0 = static_cast<float>(bar) * bar_;
        const bool closing = lastSection && sectionEnd;
        // Chords: the triad held over the bar (the closing bar rings into the tail).
        for (int k = 0; k < 3; ++k)
            Add(Part::Chord, t0, closing ? 3.0f * beat_ : bar_ * 0.96f, Degree(chordDegree + 2 * k) - 12, 0.5f);
        if (closing) {
            Add(Part::Kick, t0, 0.2f, 36, 1.0f);
            Add(Part::Bass, t0, 3.0f * beat_, Degree(chordDegree) - 24, 1.0f);
            return;
        }
        // Bass: the chord's root on the beats (halves in half-time).
        const int bassStep = s_.style == Style::HalfTime ? 4 : 2;
        for (int slot = 0; slot < 8; slot += bassStep)
            Add(Part::Bass, SlotTime(bar, slot), beat_ * static_cast<float>(bassStep / 2) * 0.85f,
                Degree(chordDegree) - 24, slot == 0 ? 1.0f : 0.8f);
        // Sparse sections keep only the downbeat kick and the on-beat hats; their snare stays out
        // except for the fill in the last bar of an intro or break.
        const bool sparse = kind == SectionKind::Intro || kind == SectionKind::Break || kind == SectionKind::Outro;
        const bool fillBar = sectionEnd && (kind == SectionKind::Intro || kind == SectionKind::Break);
        for (int slot : groove.kick)
            if (!sparse || slot == 0) Add(Part::Kick, SlotTime(bar, slot), 0.2f, 36, 1.0f);
        for (int slot : groove.hat)
            if (!sparse || slot % 2 == 0) Add(Part::Hat, SlotTime(bar, slot), 0.05f, 0, slot % 2 ? 0.6f : 0.9f);
        if (fillBar) {
            // The fill leads into the next section: four snare hits on the last two beats.
            for (int slot = 4; slot < 8; ++slot) {
                Add(Part::Snare, SlotTime(bar, slot), 0.15f, 0, 0.7f + 0.1f * static_cast<float>(slot - 4));
                // Add takes neither value, so the event just pushed is patched. The fill mark is
                // what the chart writer looks for when it adds hits to the hard chart.
                events_.back().fill = true;
                events_.back().side = Side::Player;
            }
        } else if (!sparse) {
            for (int slot : groove.snare) Add(Part::Snare, SlotTime(bar, slot), 0.15f, 0, 1.0f);
        }
    }

    // A phrase's melody as scale degrees, one per onset.
    std::vector<int> CallDegrees(const std::vector<int>& slots, int chordA, int chordB, int lift) {
        std::vector<int> degrees;
        int d = chordA + 7 + 2 * rng_.Below(3) + lift;
        for (size_t i = 0; i < slots.size(); ++i) {
            const bool secondBar = slots[i] >= 8;
            const int slot = slots[i] % 8;
            const int chord = secondBar ? chordB : chordA;
            if (i > 0) {
                if (slot == 0 || slot == 4) {
                    // strong beats land on a chord tone near the line
                    int tone = chord + 7 + 2 * rng_.Below(3) + lift;
                    while (tone - d > 4) tone -= 7;
                    while (d - tone > 4) tone += 7;
                    // The loops above moved the tone by octaves to within four degrees of the
                    // line: at d = 8, a tone of 16 comes down to 9.
                    d = tone;
                } else {
                    d += rng_.Below(2) ? 1 : -1;
                    // One time in four a further step pushes the line down from above 9 + lift and
                    // up otherwise, which may cancel the first step.
                    if (rng_.Below(4) == 0) d += d > 9 + lift ? -1 : 1;
                }
            }
            d = std::clamp(d, 4 + lift, 12 + lift);
            degrees.push_back(d);
        }
        return degrees;
    }

    void WriteLead(const ScoreSection& sec, int firstBar, int progression) {
        const int lift = sec.kind == SectionKind::Chorus ? 2 : 0;
        // Kept outside the loop because an answer reuses the rhythm and degrees of the call before
        // it. Phrase 0 is the rival's, so callDegrees is filled before front() is taken.
        std::vector<int> slots;
        std::vector<int> callDegrees;
        for (int phrase = 0; phrase * 2 < sec.bars; ++phrase) {
            const int bar = firstBar + phrase * 2;
            const Side side = phrase % 2 == 0 ? Side::Rival : Side::Player;
            const int chordA = kProgressions[progression][(phrase * 2) % 4];
            const int chordB = kProgressions[progression][(phrase * 2 + 1) % 4];
            std::vector<int> degrees;
            if (side == Side::Rival) {
                // The call: a fresh rhythm and line.
                const auto& open = OpeningBars(s_.style);
                const auto& close = ClosingBars(s_.style);
                slots = open[static_cast<size_t>(rng_.Below(static_cast<int>(open.size())))];
                for (int s : close[static_cast<size_t>(rng_.Below(static_cast<int>(close.size())))])
                    slots.push_back(s + 8);
                degrees = CallDegrees(slots, chordA, chordB, lift);
                callDegrees = degrees;
            } else {
                // The answer: the call's rhythm with its line turned over, home on the tonic.
                const int pivot = callDegrees.front();
                // Mirrors each degree around the call's first one: with pivot 9, a rise to 11
                // becomes a fall to 7. The final note is then fixed at degree 7, the tonic, or in
                // a chorus at 9, the third above it.
                for (int d : callDegrees) degrees.push_back(std::clamp(2 * pivot - d, 4 + lift, 12 + lift));
                degrees.back() = 7 + (lift > 0 ? 2 : 0);
            }
            WritePhrase(bar, side, slots, degrees);
        }
    }

    void WritePhrase(int bar, Side side, const std::vector<int>& slots, const std::vector<int>& degrees) {
        std::vector<int> midi;
        for (int d : degrees) midi.push_back(Degree(d) + 12);
        std::vector<int> sorted = midi;
        std::sort(sorted.begin(), sorted.end());
        sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
        for (size_t i = 0; i < slots.size(); ++i) {
            const float t = SlotTime(bar + slots[i] / 8, slots[i] % 8);
            const bool lastNote = i + 1 == slots.size();
            const float next = lastNote ? t + 1.5f * beat_ : SlotTime(bar + slots[i + 1] / 8, slots[i + 1] % 8);
            NoteEvent e;
            e.part = Part::Lead;
            e.time = t;
            // A note sounds for 85% of the way to the next one. Two straight slots make 0.85 beat,
            // a tap; three make 1.275 beats, past the one-beat limit for a hold. The phrase's last
            // note, at 1.5 beats, is always a hold.
            e.length = lastNote ? 1.5f * beat_ : (next - t) * 0.85f;
            e.midi = midi[i];
            e.side = side;
            e.strong = slots[i] % 4 == 0;
            e.velocity = e.strong ? 1.0f : 0.85f;
            e.hold = e.length >= beat_;
            e.phraseStart = i == 0;
            // The lane follows the line: the note's rank among the phrase's pitches.
            const size_t rank = static_cast<size_t>(std::find(sorted.begin(), sorted.end(), midi[i]) - sorted.begin());
            // Spreads the ranks over lanes 0 to 3: five different pitches have ranks 0 to 4 and
            // get lanes 0, 1, 2, 2, 3. A phrase on a single pitch would divide by zero, so it
            // takes lane 1.
            const int wanted = sorted.size() > 1
                                   ? static_cast<int>(std::lround(3.0 * static_cast<double>(rank) /
                                                                  static_cast<double>(sorted.size() - 1)))
                                   : 1;
            e.lane = lanes_.Free(side, wanted, t, e.hold ? e.length : 0.0f);
            if (e.lane < 0) e.lane = wanted;  // cannot happen with four lanes; the chart writer refuses it
            lanes_.Take(side, e.lane, t, e.hold ? e.length : 0.0f);
            events_.push_back(e);
        }
    }

    const Score& s_;
    Rng rng_;
    float beat_, bar_;
    int root_ = 60;
    LaneBook lanes_;
    std::vector<NoteEvent> events_;
};

}  // namespace

float MinLaneGapSeconds(float speedMultiple) {
    // The time a box takes to move by its own size, so a higher speed allows notes closer together
    // on one lane.
    return GameConstants::BOX_SIZE / (GameConstants::BOX_SPEED_BASE * speedMultiple);
}

int LaneBook::Free(Side side, int wanted, float time, float length) const {
    const auto& lanes = spans_[side == Side::Player ? 1 : 0];
    // Tries the wanted lane, then one below, one above, two below and so on: wanted 1 gives 1, 0,
    // 2, 3. Eight steps reach each lane from any start in 0..3.
    for (int step = 0; step < 8; ++step) {
        const int lane = wanted + ((step % 2 == 0) ? step / 2 : -(step / 2 + 1));
        if (lane < 0 || lane > 3) continue;
        bool clear = true;
        // The gap is tested before and after each span, since the chart writer books the whole
        // lead before asking for extras in between. Exactly one gap apart counts as clear.
        for (const Span& s : lanes[static_cast<size_t>(lane)])
            if (time < s.to + gap_ && time + length > s.from - gap_) clear = false;
        if (clear) return lane;
    }
    return -1;
}

void LaneBook::Take(Side side, int lane, float time, float length) {
    spans_[side == Side::Player ? 1 : 0][static_cast<size_t>(lane)].push_back({time, time + length});
}

Composition Compose(const Score& score) { return Writer(score).Run(); }

}  // namespace nf::tools
