#pragma once
// Text measurement and layout, shared by the SDL backend (measuring with the real font) and
// headless runs (a fixed advance per glyph), so alignment, wrapping and best fit behave the
// same everywhere and layout code can be tested without a window.
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/draw_list.hpp"
#include "engine/render/rich_text.hpp"

namespace nf::render {

struct TextMetrics {
    float width = 0.0f;
    float height = 0.0f;  // line height
};

class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    // Width of one line of text (no tags, no newlines) and the line height of the font.
    virtual TextMetrics Measure(FontId font, int size, bool bold, bool italic, std::string_view text) = 0;
    virtual float LineHeight(FontId font, int size) = 0;
};

// Deterministic stand-in: every UTF-8 code point advances advanceRatio * size pixels (bold
// glyphs the same); a line is lineRatio * size high.
class FixedAdvanceMeasurer : public TextMeasurer {
public:
    explicit FixedAdvanceMeasurer(float advanceRatio = 0.5f, float lineRatio = 1.0f)
        : advance_(advanceRatio), line_(lineRatio) {}
    TextMetrics Measure(FontId font, int size, bool bold, bool italic, std::string_view text) override;
    float LineHeight(FontId font, int size) override;

private:
    float advance_;
    float line_;
};

size_t CountCodePoints(std::string_view utf8);

// One piece of a laid-out line: text of one style at a position.
struct LaidOutPiece {
    std::string text;
    Color color = kWhite;
    int size = 0;
    bool bold = false;
    bool italic = false;
    float x = 0.0f;       // left edge, screen pixels
    float top = 0.0f;     // top of the line box, screen pixels (y up)
    float width = 0.0f;
    float height = 0.0f;  // line height of this piece's size
};

struct TextLayout {
    int size = 0;              // base size used (the best-fit result when best fit is on)
    std::vector<LaidOutPiece> pieces;
    float width = 0.0f;        // widest line
    float height = 0.0f;       // all lines
    int lines = 0;
    bool fits = true;          // everything inside the rect
};

// Lays out text inside rect (raw text, tags parsed when style.richText).
TextLayout LayoutText(TextMeasurer& measurer, std::string_view text, const Rect& rect, const TextStyle& style);

}  // namespace nf::render
