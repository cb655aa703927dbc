/*
 * Parses tagged text in two passes. Tokenize first cuts it into literal text and recognised tags
 * and marks which tags have a partner; ParseRichText then walks the tokens, keeping the current
 * style in stacks and counters, and emits a run for each stretch of text. Pairing has to be
 * finished first, because whether an opening tag is markup or plain text depends on what comes
 * later.
 */
#include "engine/render/rich_text.hpp"

#include <cctype>
#include <charconv>

namespace nf::render {
namespace {

enum class TagKind { Color, Bold, Italic, Size };

struct Token {
    bool isTag = false;
    bool closing = false;
    TagKind kind = TagKind::Color;
    std::optional<Color> color;
    int size = 0;
    std::string text;  // the literal characters
    bool paired = false;
};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Reads one tag body (between '<' and '>'); false when it is not a tag we know.
bool ReadTag(std::string_view body, Token& t) {
    if (body.empty()) return false;
    if (body[0] == '/') {
        std::string name = Lower(body.substr(1));
        t.closing = true;
        if (name == "color") t.kind = TagKind::Color;
        else if (name == "b") t.kind = TagKind::Bold;
        else if (name == "i") t.kind = TagKind::Italic;
        else if (name == "size") t.kind = TagKind::Size;
        else return false;
        return true;
    }
    std::string lower = Lower(body);
    if (lower == "b") { t.kind = TagKind::Bold; return true; }
    if (lower == "i") { t.kind = TagKind::Italic; return true; }
    // The prefix is matched in the lowercased copy, but the value is cut from the original body.
    // At least one character must follow the prefix, and one pair of matching quotes is removed,
    // so color="red" gives red.
    auto value = [&](std::string_view prefix) -> std::optional<std::string_view> {
        if (lower.size() <= prefix.size() || lower.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
        std::string_view v = body.substr(prefix.size());
        if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
            v = v.substr(1, v.size() - 2);
        return v;
    };
    if (auto v = value("color=")) {
        t.kind = TagKind::Color;
        t.color = ParseColorValue(*v);
        return t.color.has_value();
    }
    if (auto v = value("size=")) {
        int n = 0;
        auto [ptr, ec] = std::from_chars(v->data(), v->data() + v->size(), n);
        // The number must use up the whole value, so "12px" is rejected, as is anything outside 1
        // to 1000.
        if (ec != std::errc() || ptr != v->data() + v->size() || n <= 0 || n > 1000) return false;
        t.kind = TagKind::Size;
        t.size = n;
        return true;
    }
    return false;
}

std::vector<Token> Tokenize(std::string_view text) {
    std::vector<Token> tokens;
    auto addText = [&](std::string_view s) {
        if (s.empty()) return;
        if (!tokens.empty() && !tokens.back().isTag) tokens.back().text += s;
        else tokens.push_back(Token{false, false, TagKind::Color, std::nullopt, 0, std::string(s), false});
    };
    size_t i = 0;
    while (i < text.size()) {
        size_t lt = text.find('<', i);
        if (lt == std::string_view::npos) {
            addText(text.substr(i));
            break;
        }
        addText(text.substr(i, lt - i));
        size_t gt = text.find('>', lt + 1);
        size_t nextLt = text.find('<', lt + 1);
        // A '<' that meets another '<' before any '>' is plain text. Only that one character is
        // consumed, so in "a < b <b>c</b>" the scan resumes right after the first '<' and still
        // finds the <b> tag.
        if (gt == std::string_view::npos || (nextLt != std::string_view::npos && nextLt < gt)) {
            addText(text.substr(lt, 1));
            i = lt + 1;
            continue;
        }
        Token t;
        t.isTag = true;
        t.text = std::string(text.substr(lt, gt - lt + 1));
        if (ReadTag(text.substr(lt + 1, gt - lt - 1), t)) {
            tokens.push_back(std::move(t));
        } else {
            addText(t.text);
        }
        i = gt + 1;
    }
    // Pair each closing tag with the nearest still-open tag of its kind.
    std::vector<size_t> open;
    for (size_t k = 0; k < tokens.size(); ++k) {
        if (!tokens[k].isTag) continue;
        if (!tokens[k].closing) {
            open.push_back(k);
            continue;
        }
        // Searches from the most recently opened tag back. Only the matched entry is erased, so
        // tags that cross still pair: in "<b><i>x</b>y</i>" the </b> skips over the open <i>,
        // which stays available for </i>, and x comes out bold italic while y is only italic.
        for (size_t j = open.size(); j-- > 0;) {
            if (tokens[open[j]].kind == tokens[k].kind) {
                tokens[open[j]].paired = true;
                tokens[k].paired = true;
                open.erase(open.begin() + static_cast<std::ptrdiff_t>(j));
                break;
            }
        }
    }
    return tokens;
}

}  // namespace

std::optional<Color> ParseColorValue(std::string_view v) {
    if (!v.empty() && v[0] == '#') {
        std::string_view hex = v.substr(1);
        if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
        // Alpha stays 1 when only six digits are given. Each pair of digits fills one component:
        // "#FF8000" gives 1, 128/255 (about 0.5), 0 and alpha 1.
        float c[4] = {1, 1, 1, 1};
        for (size_t k = 0; k < hex.size(); k += 2) {
            int hi = HexDigit(hex[k]);
            int lo = HexDigit(hex[k + 1]);
            if (hi < 0 || lo < 0) return std::nullopt;
            c[k / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
        }
        return Color{c[0], c[1], c[2], c[3]};
    }
    struct Named {
        const char* name;
        Color color;
    };
    static const Named kNames[] = {
        {"black", {0, 0, 0, 1}},       {"white", {1, 1, 1, 1}},          {"red", {1, 0, 0, 1}},
        {"green", {0, 1, 0, 1}},       {"blue", {0, 0, 1, 1}},           {"yellow", {1, 0.92f, 0.016f, 1}},
        {"cyan", {0, 1, 1, 1}},        {"magenta", {1, 0, 1, 1}},        {"orange", {1, 0.647f, 0, 1}},
        {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"gray", {0.5f, 0.5f, 0.5f, 1}}, {"purple", {0.5f, 0, 0.5f, 1}},
    };
    std::string lower = Lower(v);
    for (const Named& n : kNames)
        if (lower == n.name) return n.color;
    return std::nullopt;
}

std::vector<RichRun> ParseRichText(std::string_view text) {
    std::vector<Token> tokens = Tokenize(text);
    std::vector<Color> colors;
    std::vector<int> sizes;
    int bold = 0, italic = 0;
    std::vector<RichRun> runs;
    auto emit = [&](const std::string& s) {
        if (s.empty()) return;
        RichRun r;
        r.text = s;
        if (!colors.empty()) r.color = colors.back();
        r.bold = bold > 0;
        r.italic = italic > 0;
        r.size = sizes.empty() ? 0 : sizes.back();
        // Text that continues in an unchanged style extends the last run, so "a<b></b>c" gives the
        // single run "ac".
        if (!runs.empty()) {
            RichRun& last = runs.back();
            if (last.color == r.color && last.bold == r.bold && last.italic == r.italic && last.size == r.size) {
                last.text += s;
                return;
            }
        }
        runs.push_back(std::move(r));
    };
    for (const Token& t : tokens) {
        // A tag without a partner is emitted as typed, in the style in force at that point:
        // "<b>a</i>b</b>" becomes one bold run, "a</i>b".
        if (!t.isTag || !t.paired) {
            emit(t.text);
            continue;
        }
        switch (t.kind) {
            case TagKind::Color:
                // The pop cannot hit an empty stack: a closing tag reaches this switch only if its
                // opening tag came before it, and tags of one kind pair up like brackets, so the
                // top entry is the one being closed. An opening colour tag has a value because
                // ReadTag refuses it otherwise.
                if (t.closing) colors.pop_back(); else colors.push_back(*t.color);
                break;
            case TagKind::Bold: bold += t.closing ? -1 : 1; break;
            case TagKind::Italic: italic += t.closing ? -1 : 1; break;
            case TagKind::Size:
                if (t.closing) sizes.pop_back(); else sizes.push_back(t.size);
                break;
        }
    }
    return runs;
}

std::string StripRichText(std::string_view text) {
    std::string out;
    // Going through the full parser makes the result match the runs exactly, literal tags
    // included.
    for (const RichRun& r : ParseRichText(text)) out += r.text;
    return out;
}

}  // namespace nf::render
