/*
 * Parses a score text into a Score, or refuses it with a label, a line number where there is one,
 * and a reason. ParseScore cuts the text into lines and feeds each key and value to one
 * LineReader, which checks the value, stores it and remembers the key. Once the lines are used up,
 * it checks for missing keys and then the song's length. Inside the reader an empty string means
 * success, and other text is the reason for the refusal.
 */
#include "tools/score.hpp"

#include <array>
#include <charconv>
#include <set>

#include "engine/store/files.hpp"

namespace nf::tools {
namespace {

// The order must match the Style and SectionKind enumerators: an index found here is cast straight
// to the enum, and the enum value indexes back into the table.
constexpr std::array<std::string_view, 4> kStyleNames = {"straight", "half-time", "shuffle", "syncopated"};
constexpr std::array<std::string_view, 5> kSectionNames = {"intro", "verse", "chorus", "break", "outro"};
// Songs of the catalogue last a minute to two; a score of more would not fit the lists.
constexpr float kMinSongSeconds = 20.0f;
constexpr float kMaxSongSeconds = 180.0f;

// Returns a view into the same text, without copying. The carriage return is dropped at the back
// because lines are cut at '\n' alone, which leaves it on files with Windows line ends.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// '#' opens a comment at the start of a line or after a blank ("C# minor" keeps its sharp).
std::string_view StripComment(std::string_view line) {
    for (size_t i = 0; i < line.size(); ++i)
        if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) return line.substr(0, i);
    return line;
}

// Accepts a value when the whole text is one decimal number. Empty text, trailing characters such
// as "8x", a leading plus sign and numbers too large for a long all give nullopt.
std::optional<long> ToInt(std::string_view s) {
    long v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return v;
}

// Semitones above C, with both spellings of a black key giving the same number: "C#" and "Db" are
// 1. The match is exact, so "c" or "E#" finds nothing.
std::optional<int> KeyRoot(std::string_view name) {
    static constexpr std::array<std::pair<std::string_view, int>, 17> kNames = {{
        {"C", 0}, {"C#", 1}, {"Db", 1}, {"D", 2}, {"D#", 3}, {"Eb", 3}, {"E", 4}, {"F", 5}, {"F#", 6},
        {"Gb", 6}, {"G", 7}, {"G#", 8}, {"Ab", 8}, {"A", 9}, {"A#", 10}, {"Bb", 10}, {"B", 11}}};
    for (const auto& [n, v] : kNames)
        if (n == name) return v;
    return std::nullopt;
}

template <size_t N>
std::optional<size_t> IndexOf(const std::array<std::string_view, N>& names, std::string_view s) {
    for (size_t i = 0; i < N; ++i)
        if (names[i] == s) return i;
    return std::nullopt;
}

// One line's value into the score; the reason of a refusal otherwise.
class LineReader {
public:
    explicit LineReader(Score& score) : score_(score) {}

    std::string Read(std::string_view key, std::string_view value) {
        // The key is recorded before its value is read, and Missing() later consults the same set.
        // Refusing repeats also matters for sections, which append to the score: a second line
        // would lengthen the song instead of replacing the first.
        if (!seen_.insert(std::string(key)).second) return "'" + std::string(key) + "' is given twice";
        if (key == "id") return Id(value);
        if (key == "name" || key == "singer") return Text(key == "name" ? score_.name : score_.singer, value);
        if (key == "week") return Int(value, 0, 99, score_.week);
        if (key == "order") return Int(value, 0, 9999, score_.order);
        if (key == "tempo") return Int(value, kMinTempo, kMaxTempo, score_.tempo);
        if (key == "seed") {
            int seed = 0;
            // The upper bound of 2^30 fits in an int, and the lower bound of 0 keeps the cast to
            // unsigned from wrapping.
            std::string e = Int(value, 0, 1 << 30, seed);
            score_.seed = static_cast<uint32_t>(seed);
            return e;
        }
        if (key == "key") return Key(value);
        if (key == "style") {
            auto i = IndexOf(kStyleNames, value);
            if (!i) return "style '" + std::string(value) + "' is not straight, half-time, shuffle or syncopated";
            score_.style = static_cast<Style>(*i);
            return "";
        }
        if (key == "sections") return Sections(value);
        if (key == "vocal") return Bool(value, score_.vocal);
        if (key == "free-play-only") return Bool(value, score_.freePlayOnly);
        if (key == "note-up") return Bool(value, score_.noteUp);
        return "unknown key '" + std::string(key) + "'";
    }

    std::string Missing() const {
        // The keys not listed here (order, vocal, free-play-only and note-up) are optional and
        // keep the defaults set in Score.
        for (const char* k : {"id", "name", "singer", "week", "tempo", "key", "style", "seed", "sections"})
            if (!seen_.count(k)) return std::string("'") + k + "' is missing";
        return "";
    }

private:
    std::string Id(std::string_view v) {
        if (!files::IsSafeFileId(v)) return "id '" + std::string(v) + "' is not [a-z0-9_-]";
        // Narrows the safe file names further, to lower-case letters, digits, '_' and '-'. An
        // empty id would pass this loop, so the check above has to catch it.
        for (char c : v)
            if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-'))
                return "id '" + std::string(v) + "' is not [a-z0-9_-]";
        score_.id = v;
        return "";
    }
    static std::string Text(std::string& into, std::string_view v) {
        if (v.empty() || v.size() > 40) return "a name must have 1 to 40 characters";
        // The cast keeps bytes above 0x7F, as in UTF-8 letters, from counting as negative where
        // char is signed and being refused as control characters.
        for (char c : v)
            if (c == '"' || c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20)
                return "a name may not hold quotes, backslashes or colons";
        into = v;
        return "";
    }
    static std::string Int(std::string_view v, int lo, int hi, int& into) {
        auto n = ToInt(v);
        // The range is tested on the long, before the narrowing cast, so a huge number cannot wrap
        // into range.
        if (!n || *n < lo || *n > hi)
            return "'" + std::string(v) + "' is not a whole number in " + std::to_string(lo) + ".." + std::to_string(hi);
        into = static_cast<int>(*n);
        return "";
    }
    static std::string Bool(std::string_view v, bool& into) {
        if (v != "true" && v != "false") return "'" + std::string(v) + "' is not true or false";
        into = v == "true";
        return "";
    }
    std::string Key(std::string_view v) {
        const size_t space = v.find(' ');
        auto root = KeyRoot(v.substr(0, space));
        // Without a space the mode is empty and the key is refused, so "D" alone fails. Trimming
        // allows several blanks between root and mode.
        const std::string_view mode = space == std::string_view::npos ? "" : Trim(v.substr(space + 1));
        if (!root || (mode != "major" && mode != "minor")) return "key '" + std::string(v) + "' is not like 'D minor'";
        score_.keyRoot = *root;
        score_.minor = mode == "minor";
        return "";
    }
    // Takes one comma-separated item per turn. For "intro 2, verse 8" the first turn stores Intro
    // with 2 bars and leaves " verse 8", whose leading blank is trimmed on the next turn. Items
    // before a bad one are already stored by then, but ParseScore drops the whole score on a
    // refusal.
    std::string Sections(std::string_view v) {
        while (!v.empty()) {
            const size_t comma = v.find(',');
            const std::string_view item = Trim(v.substr(0, comma));
            v = comma == std::string_view::npos ? std::string_view{} : v.substr(comma + 1);
            const size_t space = item.find(' ');
            auto kind = IndexOf(kSectionNames, item.substr(0, space));
            // An item without a number, such as "verse", gets no bar count and is refused below
            // with the allowed range.
            auto bars = space == std::string_view::npos ? std::nullopt : ToInt(Trim(item.substr(space + 1)));
            if (!kind) return "section '" + std::string(item) + "' is not intro, verse, chorus, break or outro";
            if (!bars || *bars < 1 || *bars > kMaxSectionBars)
                return "section '" + std::string(item) + "' needs 1 to " + std::to_string(kMaxSectionBars) + " bars";
            // Indexes 1 and 2 are verse and chorus in kSectionNames, so "verse 7" is refused while
            // "intro 3" passes. Reordering that table would move this rule to other sections.
            if ((*kind == 1 || *kind == 2) && *bars % 2 != 0)
                return "section '" + std::string(item) + "' needs an even number of bars (call and answer)";
            score_.sections.push_back({static_cast<SectionKind>(*kind), static_cast<int>(*bars)});
        }
        if (score_.sections.empty()) return "no sections";
        return "";
    }

    Score& score_;
    std::set<std::string> seen_;
};

}  // namespace

int Score::TotalBars() const {
    int bars = 0;
    for (const ScoreSection& s : sections) bars += s.bars;
    return bars;
}

// The views cover whole string literals, so data() is null-terminated and the pointer stays valid
// for the life of the program.
const char* StyleName(Style style) { return kStyleNames[static_cast<size_t>(style)].data(); }
const char* SectionName(SectionKind kind) { return kSectionNames[static_cast<size_t>(kind)].data(); }

std::optional<Score> ParseScore(std::string_view text, std::string_view label, std::string* error) {
    auto fail = [&](int line, const std::string& why) -> std::optional<Score> {
        if (error) *error = std::string(label) + (line > 0 ? ":" + std::to_string(line) : "") + ": " + why;
        return std::nullopt;
    };
    if (text.size() > kMaxScoreBytes) return fail(0, "longer than " + std::to_string(kMaxScoreBytes) + " bytes");
    Score score;
    LineReader reader(score);
    int lineNo = 0;
    while (!text.empty()) {
        ++lineNo;
        const size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        // Comments go before trimming, so the blanks between a value and its '#' are removed too,
        // and a line holding nothing but a comment ends up empty and is skipped.
        line = StripComment(line);
        line = Trim(line);
        if (line.empty()) continue;
        // The first colon splits the line; later ones stay in the value, where Text refuses them
        // in names.
        const size_t colon = line.find(':');
        if (colon == std::string_view::npos) return fail(lineNo, "expected 'key: value'");
        const std::string why = reader.Read(Trim(line.substr(0, colon)), Trim(line.substr(colon + 1)));
        if (!why.empty()) return fail(lineNo, why);
    }
    // This comes before the length check, which needs a tempo and sections from the text rather
    // than the defaults.
    if (std::string why = reader.Missing(); !why.empty()) return fail(lineNo, why);
    // At tempo 120 a bar lasts 240 / 120 = 2 s, so 30 bars make 60 s. Both limits are allowed: at
    // that tempo, 10 to 90 bars pass.
    const float seconds = static_cast<float>(score.TotalBars()) * score.BarSeconds();
    if (seconds < kMinSongSeconds || seconds > kMaxSongSeconds)
        return fail(lineNo, "the sections last " + std::to_string(static_cast<int>(seconds)) + " s, outside " +
                                std::to_string(static_cast<int>(kMinSongSeconds)) + ".." +
                                std::to_string(static_cast<int>(kMaxSongSeconds)) + " s");
    return score;
}

}  // namespace nf::tools
