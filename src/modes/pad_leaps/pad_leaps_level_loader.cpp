/*
 * Turns a level file or text into song-wide values and a flat, linked list of platform notes. The
 * constructor finds the text and FromText is given it; both hand it to ReadText, which expands the
 * short keys, parses, checks the values, then calls SplitLongNotes and LinkNotes. Helpers report a
 * bad value by throwing through Fail, and the catch blocks turn that into a logged `error`, with
 * ClearToEmpty dropping whatever was already read. Links are made last because splitting replaces
 * note objects and positions.
 */
#include "modes/pad_leaps/pad_leaps_level_loader.hpp"

#include <cmath>
#include <filesystem>
#include <limits>
#include <stdexcept>
#include <utility>

#include "engine/core/log.hpp"
#include "engine/json/json.hpp"
#include "engine/json/json_file.hpp"
#include "engine/store/files.hpp"
#include "foundation/game_constants.hpp"
#include "foundation/json_values.hpp"
#include "modes/pad_leaps/level_generator_config.hpp"

namespace nf::padleaps {

using music::jsonv::Json;

namespace {

struct ShortKey {
    const char* shortKey;
    const char* longKey;
};
constexpr ShortKey kShortKeys[] = {
    {"a1", "singer"},     {"b1", "start_time"},     {"c1", "min_length"}, {"d1", "max_length"},
    {"e1", "num_note"},   {"f1", "mustHitSection"}, {"g1", "track_1"},    {"h1", "note_id"},
    {"i1", "sub_size_y"}, {"k1", "size_y"},         {"l1", "extra_notes"}, {"n1", "length"},
    {"o1", "notes"},      {"p1", "num"},
};

// Copies into a new string in one pass, so inserted text is not searched again for the same key.
// `from` must not be empty: an empty match would never advance `pos` and the loop would not end.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    std::string out;
    out.reserve(text.size());
    size_t pos = 0;
    for (size_t hit; (hit = text.find(from, pos)) != std::string::npos; pos = hit + from.size()) {
        out.append(text, pos, hit - pos);
        out.append(to);
    }
    out.append(text, pos, std::string::npos);
    text = std::move(out);
}

[[noreturn]] void Fail(const std::string& where, const std::string& what) {
    throw std::runtime_error(where + ": " + what);
}

// Folds a JSON null into an absent key, so the readers below give both the same default.
const Json* Member(const Json& obj, const char* key) {
    const Json* v = music::jsonv::Member(obj, key);
    return (v == nullptr || v->is_null()) ? nullptr : v;
}

double NumberAt(const Json& obj, const char* key, const std::string& where) {
    const Json* v = Member(obj, key);
    if (v == nullptr) return 0.0;
    if (!v->is_number()) Fail(where + "." + key, "expected a number, found " + std::string(v->type_name()));
    return v->get<double>();
}

// An absent key gives `absent`; a fraction is cut toward zero, so 2.9 reads as 2. The range is
// tested on the double first because casting a value that does not fit an int is undefined, and
// the negated form also refuses NaN.
int IntAt(const Json& obj, const char* key, const std::string& where, int absent = 0) {
    if (Member(obj, key) == nullptr) return absent;
    double d = NumberAt(obj, key, where);
    if (!(d >= static_cast<double>(std::numeric_limits<int>::min()) &&
          d <= static_cast<double>(std::numeric_limits<int>::max())))
        Fail(where + "." + key, "number out of the int range");
    return static_cast<int>(d);
}

// A time in seconds: a finite number in 0..kMaxNoteSeconds.
float TimeAt(const Json& obj, const char* key, const std::string& where) {
    double d = NumberAt(obj, key, where);
    if (!(d >= 0.0 && d <= PadLeapsLevelLoader::kMaxNoteSeconds))
        Fail(where + "." + key, "time " + music::jsonv::ShortestNumberText(d) + " is outside 0.." +
                                    music::jsonv::ShortestNumberText(PadLeapsLevelLoader::kMaxNoteSeconds));
    return static_cast<float>(d);
}

bool BoolAt(const Json& obj, const char* key, const std::string& where) {
    const Json* v = Member(obj, key);
    if (v == nullptr) return false;
    if (!v->is_boolean()) Fail(where + "." + key, "expected true or false, found " + std::string(v->type_name()));
    return v->get<bool>();
}

std::optional<std::string> TextAt(const Json& obj, const char* key, const std::string& where) {
    const Json* v = Member(obj, key);
    if (v == nullptr) return std::nullopt;
    if (v->is_object() || v->is_array()) Fail(where + "." + key, "expected a text");
    return music::jsonv::Text(v);
}

const Json* ListAt(const Json& obj, const char* key, const std::string& where) {
    const Json* v = Member(obj, key);
    if (v != nullptr && !v->is_array()) Fail(where + "." + key, "expected a list");
    return v;
}

// Rounds down, so a factor of 0.5 with 7 notes gives 3. Results beyond the int range are clamped
// before the cast; 2147483648 is the bound because a float cannot hold the largest int,
// 2147483647, exactly. NaN fails the first test and gives the smallest int.
int StarNoteCount(float factor, int numNote) {
    float v = std::floor(factor * static_cast<float>(numNote));
    if (!(v > -2147483648.0f)) return std::numeric_limits<int>::min();
    if (!(v < 2147483648.0f)) return std::numeric_limits<int>::max();
    return static_cast<int>(v);
}

}  // namespace

std::string ExpandPadLeapsShortKeys(std::string_view text) {
    std::string out(text);
    // Entries run in table order and each sees the text the earlier ones produced, so a new long
    // name must not contain a later short key.
    for (const auto& k : kShortKeys) ReplaceAll(out, k.shortKey, k.longKey);
    return out;
}

PadLeapsLevelLoader::PadLeapsLevelLoader(std::string songId_, const std::string& fileName,
                                         const ResourceReader& readResource) {
    Debug::Log("Load file name " + fileName);
    songId = std::move(songId_);
    std::optional<std::string> text;
    std::string label = "Level/" + fileName;
    try {
        if (!files::IsSafeFileId(fileName)) Fail(label, "unsafe level file name");
        std::error_code ec;
        auto cached = files::JoinRooted(files::PersistentDataPath(), fileName + ".json");
        std::string readError = "no level file";
        // The first source that applies decides: a file in persistent data that exists but cannot
        // be read fails the load and does not fall back to the resource. `label` follows the
        // choice so that errors name the right source.
        if (cached && std::filesystem::is_regular_file(*cached, ec)) {
            label = fileName + ".json";
            text = json::ReadJsonText(*cached, label, &readError);
        } else if (readResource) {
            text = readResource(label);
        } else if (auto p = files::JoinRooted(files::ContentPath(), label + ".json");
                   p && std::filesystem::exists(*p, ec)) {
            text = json::ReadJsonText(*p, label, &readError);
        }
        if (!text) Fail(label, readError);
    } catch (const std::exception& e) {
        error = e.what();
        Debug::LogError(error);
        return;
    }
    ReadText(*text, label);
}

std::unique_ptr<PadLeapsLevelLoader> PadLeapsLevelLoader::FromText(std::string songId, std::string_view text,
                                                                   std::string_view label) {
    // Returned even when the text is bad; the level is then empty and `error` says why.
    auto level = std::make_unique<PadLeapsLevelLoader>();
    level->songId = std::move(songId);
    level->ReadText(text, label);
    return level;
}

void PadLeapsLevelLoader::ClearToEmpty() {
    // The base assignment below resets the whole LevelData part, which would wipe the song id and
    // the error just recorded, so both are moved out and put back.
    std::string keptId = std::move(songId), keptError = std::move(error);
    static_cast<music::LevelData&>(*this) = music::LevelData{};
    songId = std::move(keptId);
    error = std::move(keptError);
    starNoteCount1 = starNoteCount2 = starNoteCount3 = 0;
    platformNotes.clear();
}

void PadLeapsLevelLoader::ReadText(std::string_view rawText, std::string_view labelView) {
    const std::string label(labelView);
    try {
        json::ParseFailure failure;
        std::optional<Json> parsed = json::ParseBounded<Json>(ExpandPadLeapsShortKeys(rawText), failure);
        if (!parsed) Fail(label, failure.Message());
        const Json& root = *parsed;
        if (!root.is_object()) Fail(label, "the level is not a JSON object");
        minLength = IntAt(root, "min_length", label);
        maxLength = IntAt(root, "max_length", label);
        songName = TextAt(root, "songName", label);
        singer = TextAt(root, "singer", label);
        numNote = IntAt(root, "num_note", label);
        bpm = IntAt(root, "bpm", label);
        speedOffset = static_cast<float>(NumberAt(root, "speed_offset", label));
        if (!std::isfinite(speedOffset)) Fail(label + ".speed_offset", "not a finite number");
        scoreStar1 = IntAt(root, "score_star_1", label, GameConstants::DEFAULT_SCORE_STAR_1);
        scoreStar2 = IntAt(root, "score_star_2", label, GameConstants::DEFAULT_SCORE_STAR_2);
        scoreStar3 = IntAt(root, "score_star_3", label, GameConstants::DEFAULT_SCORE_STAR_3);
        starNoteCount1 = StarNoteCount(GameConstants::STAR_NOTE_FACTOR_1, numNote);
        starNoteCount2 = StarNoteCount(GameConstants::STAR_NOTE_FACTOR_2, numNote);
        starNoteCount3 = StarNoteCount(GameConstants::STAR_NOTE_FACTOR_3, numNote);

        const Json* track = ListAt(root, "track_1", label);
        for (size_t s = 0; track != nullptr && s < track->size(); ++s) {
            const std::string sw = label + ".track_1[" + std::to_string(s) + "]";
            const Json& section = (*track)[s];
            if (!section.is_object()) Fail(sw, "a section is not an object");
            const Json* rows = ListAt(section, "notes", sw);
            for (size_t r = 0; rows != nullptr && r < rows->size(); ++r) {
                const std::string rw = sw + ".notes[" + std::to_string(r) + "]";
                const Json& row = (*rows)[r];
                if (!row.is_array() && !row.is_object()) Fail(rw, "a row is neither a list nor an object");
                size_t g = 0;
                // Iterating a JSON object visits its values, so a row keyed by name reads like a
                // list; `g` counts the groups for error messages.
                for (const Json& group : row) {
                    const std::string gw = rw + "[" + std::to_string(g++) + "]";
                    if (!group.is_object()) Fail(gw, "a note group is not an object");
                    int id = IntAt(group, "note_id", gw);
                    // A negative id drops the group before its times are read, so a bad time there
                    // does not refuse the level. An absent note_id reads as 0 and is kept.
                    if (id < 0) continue;
                    auto note = std::make_unique<PadLeapsNoteData>();
                    // Only the row number for now; SplitLongNotes overwrites it with the list
                    // position.
                    note->index = static_cast<int>(r);
                    note->noteId = id;
                    note->startTime = TimeAt(group, "start_time", gw);
                    note->mustHitSection = BoolAt(group, "mustHitSection", gw);
                    note->length = TimeAt(group, "length", gw);
                    note->noteTag = TextAt(group, "note_tag", gw).value_or("");
                    platformNotes.push_back(std::move(note));
                    if (platformNotes.size() > kMaxNotes) Fail(gw, "more than " + std::to_string(kMaxNotes) + " notes");
                }
            }
        }
        SplitLongNotes();
    } catch (const std::exception& e) {
        error = e.what();
        Debug::LogError(error);
        ClearToEmpty();
        return;
    }
    LinkNotes();
}

// Rebuilds the list, moving short notes across and copying long ones once for each whole piece. A
// note 3.5 pieces long gives three copies, starting 0, 1 and 2 pieces after its start; the
// remaining half gets no copy. Below two pieces a note stays single with both piece flags false.
void PadLeapsLevelLoader::SplitLongNotes() {
    constexpr float piece = LevelGeneratorConfig::LONG_NOTE_PIECE;
    std::vector<std::unique_ptr<PadLeapsNoteData>> split;
    split.reserve(platformNotes.size());
    for (auto& note : platformNotes) {
        if (note->length < 2.0f * piece) {
            note->index = static_cast<int>(split.size());
            split.push_back(std::move(note));
            continue;
        }
        const int n = static_cast<int>(std::floor(note->length / piece));
        // Tested before this note's copies are made. The throw can leave moved-out entries in
        // platformNotes, which ReadText's catch then clears.
        if (split.size() + static_cast<size_t>(n) > kMaxNotes)
            Fail("split long notes", "more than " + std::to_string(kMaxNotes) + " notes");
        for (int i = 0; i < n; ++i) {
            auto p = std::make_unique<PadLeapsNoteData>(*note);
            p->startTime = note->startTime + piece * static_cast<float>(i);
            p->isContinuation = i != 0;
            p->isLastPiece = i == n - 1;
            p->index = static_cast<int>(split.size());
            split.push_back(std::move(p));
        }
    }
    platformNotes = std::move(split);
}

// The links are plain pointers to heap objects owned by platformNotes, so they survive a move of
// the vector but not the removal or replacement of a note; run this again after such a change. The
// ends of the list get null.
void PadLeapsLevelLoader::LinkNotes() {
    for (size_t i = 0; i < platformNotes.size(); ++i) {
        platformNotes[i]->previous = i > 0 ? platformNotes[i - 1].get() : nullptr;
        platformNotes[i]->next = i + 1 < platformNotes.size() ? platformNotes[i + 1].get() : nullptr;
    }
}

// Swaps the sides the cursors match on; a second call restores them.
void PadLeapsLevelLoader::FlipMustHitSections() {
    for (auto& n : platformNotes) n->mustHitSection = !n->mustHitSection;
}

}  // namespace nf::padleaps
