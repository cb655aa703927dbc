#pragma once
// The composer: turns a score into note events (drums, bass, chords and a lead sung in
// call-and-answer phrases between the rival and the player). The audio, the charts and the
// event texts are all made from these same events, so a chart note sits on the onset of
// the note it stands for.
//
// Deterministic: the score's seed drives every choice through the composer's own
// generator (no library distribution), so one score always gives the same events.
#include <cstdint>
#include <vector>

#include "tools/score.hpp"

namespace nf::tools {

enum class Part { Kick, Snare, Hat, Bass, Chord, Lead };
enum class Side { Rival, Player };

struct NoteEvent {
    Part part = Part::Lead;
    float time = 0.0f;     // seconds of music
    float length = 0.0f;   // sounding seconds
    int midi = 60;
    float velocity = 1.0f;
    Side side = Side::Player;  // the lead's singer; for a fill, who plays it on the hard chart
    int lane = 0;              // the lead's chart lane (0..3), from the phrase's contour
    bool strong = false;       // on a strong beat (the first or third of the bar)
    bool hold = false;         // long enough to be charted as a hold
    bool phraseStart = false;  // the first note of a phrase
    bool fill = false;         // a drum fill's hit, charted on the hard chart
};

struct SectionMark {
    SectionKind kind = SectionKind::Verse;
    float time = 0.0f;
    int firstBar = 0;
    int bars = 0;
    bool drop = false;  // a chorus after a quieter section: where the stage shakes
};

struct Composition {
    Score score;
    std::vector<NoteEvent> events;  // in time order (stable by part within one moment)
    std::vector<SectionMark> sections;
    float musicSeconds = 0.0f;      // the last bar's end
    float totalSeconds = 0.0f;      // with the release tail
};

// The shortest time between two notes of one side on one lane: a box must have passed the
// hit line before the next one on its lane arrives (BOX_SIZE over the box speed).
float MinLaneGapSeconds(float speedMultiple = 1.0f);

Composition Compose(const Score& score);

// The chart lanes for extra notes: the lane nearest `wanted` (then outwards) that no note of
// `side` occupies within the lane gap around [time, time + length]; -1 when none is free.
class LaneBook {
public:
    explicit LaneBook(float gap) : gap_(gap) {}
    int Free(Side side, int wanted, float time, float length) const;
    void Take(Side side, int lane, float time, float length);

private:
    struct Span {
        float from, to;
    };
    float gap_;
    std::vector<Span> spans_[2][4];
};

}  // namespace nf::tools
