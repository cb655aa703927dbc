#pragma once
// The hit geometry shared by the rounds whose boxes rise (the note-up round and the upper half
// of the two-player round), on plain numbers so that it can be checked without a scene.
//
// A falling box covers [y - h, y + E] (its tail above the head); a rising box covers
// [y - E, y + h] (its tail below the head), where h is half the box size and E the box's
// extent along its tail, max(h, sizeY - h). The loose test widens the column by
// NEAR_EXTRA_WIDTH and reaches G = T x J beyond the head, and beyond the tail only for a
// short box.
#include <algorithm>
#include <vector>

namespace nf::mode_geometry {

inline constexpr float TOUCH_HALF_WIDTH = 0.79f;
inline constexpr float NEAR_EXTRA_WIDTH = 0.3f;
// A box whose tail is at least this long is a long box for the loose test.
inline constexpr float LONG_BOX_SIZE = 2.8f;

struct Span {
    float lo;
    float hi;
    bool Contains(float v) const { return lo <= v && v <= hi; }
};

// Half the box size ("DBSIZE" / 2).
float HalfBox();
// The box's extent along its tail.
float Extent(float sizeY);
// The heights a box covers for the tight test.
Span TightSpan(float y, float sizeY, bool rising);
// The heights a box covers for the loose test, with the judge height J.
Span LooseSpan(float y, float sizeY, bool rising, float judgeHeight);
// The column tests: |x - boxX| within the tight or the loose half width.
bool InTightColumn(float x, float boxX);
bool InLooseColumn(float x, float boxX);
// The box has slipped past the line P by more than T x J.
bool PassedLine(float y, float sizeY, bool rising, float perfectY, float judgeHeight);

// The touch order: priority ascending; between equal priorities the box nearest its line
// first, which is the lower one for falling boxes and the higher one for rising boxes. Equal
// heights keep the scan order (a stable sort, so two boxes never compare both ways).
template <typename Box, typename Priority, typename Height>
void SortForTouch(std::vector<Box>& boxes, bool higherFirst, Priority priority, Height height) {
    std::stable_sort(boxes.begin(), boxes.end(), [&](const Box& a, const Box& b) {
        const int pa = priority(a), pb = priority(b);
        if (pa != pb) return pa < pb;
        const float ya = height(a), yb = height(b);
        return higherFirst ? ya > yb : ya < yb;
    });
}

}  // namespace nf::mode_geometry
