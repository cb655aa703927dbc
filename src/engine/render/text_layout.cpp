/*
 * Breaks styled text into lines and places the pieces inside a rectangle. LayoutText gets runs
 * from the rich-text parser or makes a single plain one, splits them into words, spaces and
 * breaks, and has Build lay these out at a given base size. With best fit, Build is repeated at
 * several sizes and the winning attempt is kept. Build's positions are relative to each line; only
 * the last step in LayoutText applies alignment and screen coordinates.
 */
#include "engine/render/text_layout.hpp"

#include <algorithm>
#include <cmath>

namespace nf::render {

size_t CountCodePoints(std::string_view s) {
    // Counts the bytes that start a character. UTF-8 continuation bytes have the bit pattern
    // 10xxxxxx, so a two-byte letter counts once.
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

TextMetrics FixedAdvanceMeasurer::Measure(FontId, int size, bool, bool, std::string_view text) {
    return {advance_ * static_cast<float>(size) * static_cast<float>(CountCodePoints(text)),
            line_ * static_cast<float>(size)};
}

float FixedAdvanceMeasurer::LineHeight(FontId, int size) { return line_ * static_cast<float>(size); }

namespace {

// A word, a stretch of spaces or a line break, all of one style.
struct Token {
    enum Kind { Word, Space, Break } kind = Word;
    size_t run = 0;
    std::string text;
};

std::vector<Token> Tokenize(const std::vector<RichRun>& runs) {
    std::vector<Token> out;
    for (size_t r = 0; r < runs.size(); ++r) {
        const std::string& s = runs[r].text;
        size_t i = 0;
        while (i < s.size()) {
            char c = s[i];
            if (c == '\n') {
                out.push_back({Token::Break, r, ""});
                ++i;
                continue;
            }
            bool space = c == ' ' || c == '\t';
            size_t j = i;
            while (j < s.size() && s[j] != '\n' && ((s[j] == ' ' || s[j] == '\t') == space)) ++j;
            std::string piece = s.substr(i, j - i);
            if (c == '\r') piece.erase(std::remove(piece.begin(), piece.end(), '\r'), piece.end());
            // A word continuing across a style change stays one word for wrapping.
            out.push_back({space ? Token::Space : Token::Word, r, piece});
            i = j;
        }
    }
    return out;
}

struct Line {
    std::vector<LaidOutPiece> pieces;
    float width = 0.0f;
    float height = 0.0f;
};

struct Attempt {
    std::vector<Line> lines;
    float width = 0.0f;
    float height = 0.0f;
    bool fits = true;
};

Attempt Build(TextMeasurer& m, const std::vector<RichRun>& runs, const std::vector<Token>& tokens,
              const Rect& rect, const TextStyle& style, int baseSize) {
    // With best fit, a tagged size follows the trial size: for a style size of 20, a run tagged 40
    // is laid out at 20 when the trial size is 10.
    auto sizeOf = [&](size_t run) {
        int s = runs[run].size > 0 ? runs[run].size : baseSize;
        // Tagged sizes scale with best fit so a label keeps its proportions.
        if (runs[run].size > 0 && style.bestFit && style.size > 0)
            s = std::max(1, static_cast<int>(std::lround(static_cast<float>(runs[run].size) * baseSize / style.size)));
        return s;
    };
    auto measure = [&](size_t run, std::string_view t) {
        return m.Measure(style.font, sizeOf(run), runs[run].bold, runs[run].italic, t);
    };
    Attempt a;
    Line line;
    float baseLine = m.LineHeight(style.font, baseSize);
    auto push = [&](size_t run, const std::string& text, float w) {
        if (!line.pieces.empty()) {
            LaidOutPiece& last = line.pieces.back();
            const RichRun& rr = runs[run];
            if (last.size == sizeOf(run) && last.bold == rr.bold && last.italic == rr.italic &&
                last.color == rr.color.value_or(style.color)) {
                last.text += text;
                // The joined text is measured afresh, because with a real font its width can
                // differ from the sum of its parts.
                last.width = measure(run, last.text).width;
                line.width = last.x + last.width;
                return;
            }
        }
        LaidOutPiece p;
        p.text = text;
        p.color = runs[run].color.value_or(style.color);
        p.size = sizeOf(run);
        p.bold = runs[run].bold;
        p.italic = runs[run].italic;
        p.x = line.width;
        p.width = w;
        p.height = m.LineHeight(style.font, p.size);
        line.height = std::max(line.height, p.height);
        line.width += w;
        line.pieces.push_back(std::move(p));
    };
    auto endLine = [&]() {
        // Trailing spaces do not count towards alignment.
        while (!line.pieces.empty()) {
            LaidOutPiece& last = line.pieces.back();
            size_t keep = last.text.find_last_not_of(" \t");
            // A piece made only of spaces is removed whole, and the loop goes on to trim the piece
            // before it.
            if (keep == std::string::npos) {
                line.width = last.x;
                line.pieces.pop_back();
                continue;
            }
            if (keep + 1 < last.text.size()) {
                last.text.resize(keep + 1);
                last.width = m.Measure(style.font, last.size, last.bold, last.italic, last.text).width;
                line.width = last.x + last.width;
            }
            break;
        }
        // A line without pieces, such as the one between two newlines, still takes up one line of
        // the base size.
        if (line.height <= 0.0f) line.height = baseLine;
        a.width = std::max(a.width, line.width);
        a.lines.push_back(std::move(line));
        line = Line{};
    };
    // Words may span several tokens when the style changes mid-word; group them.
    size_t i = 0;
    while (i < tokens.size()) {
        const Token& t = tokens[i];
        if (t.kind == Token::Break) {
            endLine();
            ++i;
            continue;
        }
        if (t.kind == Token::Space) {
            // Spaces at the start of a line are dropped, after a newline as well as after a wrap.
            // Spaces do not trigger a wrap themselves, since endLine trims them.
            if (!line.pieces.empty()) push(t.run, t.text, measure(t.run, t.text).width);
            ++i;
            continue;
        }
        // In "un<b>do</b>" the two halves are separate tokens, but their widths are added up so
        // that they wrap together.
        size_t j = i;
        float w = 0.0f;
        while (j < tokens.size() && tokens[j].kind == Token::Word) {
            w += measure(tokens[j].run, tokens[j].text).width;
            ++j;
        }
        // With a width of 100, a line already at 60 and a word of 45, the word moves to the next
        // line. A word wider than the rect is never split: it overflows on its own line and marks
        // the attempt as not fitting.
        if (style.wrap && !line.pieces.empty() && line.width + w > rect.w + 0.01f) endLine();
        if (w > rect.w + 0.01f) a.fits = false;
        for (size_t k = i; k < j; ++k) push(tokens[k].run, tokens[k].text, measure(tokens[k].run, tokens[k].text).width);
        i = j;
    }
    // Closes the last line, so empty text still yields one line, with no pieces.
    endLine();
    for (const Line& l : a.lines) a.height += l.height * style.lineSpacing;
    if (a.width > rect.w + 0.01f || a.height > rect.h + 0.01f) a.fits = false;
    return a;
}

}  // namespace

TextLayout LayoutText(TextMeasurer& m, std::string_view text, const Rect& rect, const TextStyle& style) {
    std::vector<RichRun> runs;
    if (style.richText) {
        runs = ParseRichText(text);
    } else if (!text.empty()) {
        runs.push_back(RichRun{std::string(text), std::nullopt, false, false, 0});
    }
    std::vector<Token> tokens = Tokenize(runs);

    int size = std::max(1, style.size);
    Attempt a;
    if (style.bestFit) {
        // If minSize is above maxSize, both bounds become maxSize, and neither goes below 1.
        int lo = std::max(1, std::min(style.minSize, style.maxSize));
        int hi = std::max(lo, style.maxSize);
        // Largest size that fits; the smallest allowed one when nothing does.
        a = Build(m, runs, tokens, rect, style, lo);
        size = lo;
        if (a.fits) {
            // Binary search that takes it for granted that sizes above a failing one fail too. lo
            // is always a size that fits, and a holds its layout. mid rounds up so that the range
            // shrinks: with lo 10 and hi 11 it tries 11, whereas rounding down would retry 10
            // forever.
            while (lo < hi) {
                int mid = lo + (hi - lo + 1) / 2;
                Attempt t = Build(m, runs, tokens, rect, style, mid);
                if (t.fits) {
                    lo = mid;
                    a = std::move(t);
                } else {
                    hi = mid - 1;
                }
            }
            size = lo;
        }
    } else {
        a = Build(m, runs, tokens, rect, style, size);
    }

    TextLayout out;
    out.size = size;
    out.width = a.width;
    out.height = a.height;
    out.lines = static_cast<int>(a.lines.size());
    out.fits = a.fits;

    // This relies on the enum listing its values row by row, three to a row: value 5 is middle
    // right.
    int col = static_cast<int>(style.align) % 3;  // 0 left, 1 center, 2 right
    int row = static_cast<int>(style.align) / 3;  // 0 upper, 1 middle, 2 lower
    // y points up, so the text starts at the rect's upper edge and moves down by the slack. For a
    // rect from 0 to 100 and text 40 high, top is 100, 70 or 40. Text that is too tall makes the
    // slack negative and sticks out above when middle or lower aligned.
    float slack = rect.h - a.height;
    float top = rect.y + rect.h - (row == 0 ? 0.0f : row == 1 ? slack * 0.5f : slack);
    for (Line& l : a.lines) {
        float dx = col == 0 ? 0.0f : col == 1 ? (rect.w - l.width) * 0.5f : rect.w - l.width;
        for (LaidOutPiece& p : l.pieces) {
            p.x += rect.x + dx;
            p.top = top - (l.height - p.height);  // pieces sit on the line's bottom
            out.pieces.push_back(std::move(p));
        }
        top -= l.height * style.lineSpacing;
    }
    return out;
}

}  // namespace nf::render
