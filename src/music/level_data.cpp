/*
 * Finds the chart text of a song, expands its abbreviated keys and reads it into segments, rows,
 * note groups and sound notes. The constructor picks the source and FromText takes a text
 * directly; both end in ReadText, which does the parsing. Failures inside these steps do not leave
 * as exceptions: they are caught, logged and stored in `error`, so a caller has to look there
 * before using the data. Malformed structure is reported with its path in the chart.
 */
#include "music/level_data.hpp"

#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <utility>

#include "engine/core/log.hpp"
#include "engine/json/json.hpp"
#include "engine/json/json_file.hpp"
#include "engine/store/files.hpp"
#include "foundation/json_values.hpp"
#include "foundation/song.hpp"

namespace nf::music {

using jsonv::Json;

// Difficulty 0 and 2 add a suffix and any other value gives the bare id: for an id "tutorial", 0
// gives "tutorial-easy", 1 "tutorial" and 2 "tutorial-hard".
std::string ChartFileName(const Song& song, int difficulty) {
    std::string name = song.GetChartFileId();
    if (difficulty == 0) name += "-easy";
    if (difficulty == 2) name += "-hard";
    return name;
}

// noteTag holds the tag as JSON text, so a string tag still has its surrounding quotes; this
// returns it without any quote characters.
std::string ChartGroup::PlainTag() const {
    std::string out;
    out.reserve(noteTag.size());
    for (char c : noteTag)
        if (c != '"') out.push_back(c);
    return out;
}

// ---- short keys ----

namespace {

struct ShortKey {
    char letter;
    const char* longKey;
};
// Table order matters: a replacement that ends in a letter followed by '1' in the text
// forms a later short key, which a later replacement then expands too.
constexpr ShortKey kShortKeys[15] = {
    {'a', "singer"},     {'b', "start_time"},     {'c', "min_length"}, {'d', "max_length"},
    {'e', "num_note"},   {'f', "mustHitSection"}, {'g', "track_1"},    {'h', "note_id"},
    {'i', "sub_size_y"}, {'k', "size_y"},         {'l', "extra_notes"}, {'n', "length"},
    {'o', "notes"},      {'p', "num"},            {'q', "note_tag"},
};

// Gives the table position, which ExpandShortKeys compares to decide on cascades, or -1 for a
// character that is no short key.
int ShortKeyOrder(char letter) {
    for (int i = 0; i < 15; ++i)
        if (kShortKeys[i].letter == letter) return i;
    return -1;
}

}  // namespace

std::string ExpandShortKeys(std::string_view text) {
    // Short keys are a letter followed by '1'; two of them can never overlap, and no long
    // key starts with '1', so every match of the sequential replacements is either an
    // original pair or the last letter of a fresh long key followed by an original '1'
    // (only for a short key later in the table).
    std::string out;
    out.reserve(text.size() + text.size() / 4);
    size_t pos = 0;
    const size_t n = text.size();
    while (pos < n) {
        // Jumps from one '1' to the next, as only a '1' can complete a short key. For {"a1":5} it
        // stops at the '1', sees 'a' before it, copies the text before the 'a', writes singer and
        // goes on after the '1'.
        const void* hit = std::memchr(text.data() + pos, '1', n - pos);
        if (hit == nullptr) {
            out.append(text.substr(pos));
            break;
        }
        size_t one = static_cast<size_t>(static_cast<const char*>(hit) - text.data());
        // The character before must be an original one not yet consumed.
        int order = one > pos ? ShortKeyOrder(text[one - 1]) : -1;
        // An ordinary '1', as in 214 or track_1, is copied together with the text before it, and
        // the search resumes behind it.
        if (order < 0) {
            out.append(text.substr(pos, one + 1 - pos));
            pos = one + 1;
            continue;
        }
        out.append(text.substr(pos, one - 1 - pos));
        out.append(kShortKeys[order].longKey);
        pos = one + 1;
        // Cascade: the long key's last letter and a following '1'.
        while (pos < n && text[pos] == '1') {
            int next = ShortKeyOrder(out.back());
            // Only a key later in the table may follow, as a sequential pass for an earlier one
            // would already be over. "c11" first gives min_length; its 'h' comes later than 'c',
            // so the second '1' turns the result into min_lengtnote_id. A third '1' would stay,
            // because 'd' comes before 'h'.
            if (next <= order) break;
            out.pop_back();
            out.append(kShortKeys[next].longKey);
            order = next;
            ++pos;
        }
    }
    return out;
}

// ---- reader ----

namespace {

[[noreturn]] void Fail(const std::string& what) { throw std::runtime_error(what); }

// Builds the place shown in errors step by step, for example track_1[0].notes[2][1].notes[3] for
// the fourth sound note of a group.
std::string At(const std::string& path, size_t i) { return path + "[" + std::to_string(i) + "]"; }

// A list member: missing or null reads as empty, any other non-array is a failure.
const Json* ListAt(const Json& obj, const char* key, const std::string& path) {
    const Json* v = jsonv::Member(obj, key);
    if (v == nullptr || v->is_null()) return nullptr;
    if (!v->is_array()) Fail((path.empty() ? key : path + "." + key) + std::string(": expected a list"));
    return v;
}

// Appends the notes of one list to `out`; a null list, which ListAt gives for a missing or null
// member, adds nothing. An element that is not an object fails the whole chart instead of being
// skipped.
void ReadSoundNotes(const Json* list, bool extra, std::vector<ChartNote>& out, const std::string& path) {
    if (list == nullptr) return;
    out.reserve(list->size());
    for (size_t i = 0; i < list->size(); ++i) {
        const Json& n = (*list)[i];
        if (!n.is_object()) Fail(At(path, i) + ": a sound note is not an object");
        ChartNote note;
        note.id = jsonv::IntAt(n, "note_id");
        note.startTime = jsonv::FloatAt(n, "start_time");
        note.vol = jsonv::FloatAt(n, "vol");
        note.length = jsonv::FloatAt(n, "length");
        note.subSizeY = jsonv::FloatAt(n, "sub_size_y");
        // Only extra notes take an offset from the file; for ordinary notes the key is ignored and
        // the offset is 0.
        note.offsetTime = extra ? jsonv::IntAt(n, "offset_time") : 0;
        out.push_back(note);
    }
}

// Treats null like a missing key, so that `missing` can mark a value the chart did not give.
int OptionalInt(const Json& obj, const char* key, int missing) {
    const Json* v = jsonv::Member(obj, key);
    if (v == nullptr || v->is_null()) return missing;
    return jsonv::Int(v);
}

}  // namespace

// Sources are tried in a fixed order: the stage's own charts, then a file in the data folder, then
// the packaged content. A source that applies but fails ends the load; the next one is not tried
// in its place.
LevelData::LevelData(std::string songId_, const std::string& fileName, const ChartSource& source,
                     const ChartConfig& config) {
    nf::Debug::Log("Load file name " + fileName);
    songId = std::move(songId_);
    std::optional<std::string> text;
    std::string label;
    try {
        if (source.stageCharts != nullptr && !source.stageCharts->empty()) {
            const auto& list = *source.stageCharts;
            // Difficulty is the index into the stage's list. With three charts, 0 to 2 are valid
            // and 3 fails, even if a chart file for the song exists.
            if (source.difficulty < 0 || static_cast<size_t>(source.difficulty) >= list.size())
                Fail("chart: the stage has no chart for difficulty " + std::to_string(source.difficulty));
            text = list[static_cast<size_t>(source.difficulty)];
            label = "stage chart " + std::to_string(source.difficulty) + " of \"" + fileName + "\"";
        } else {
            // The file name comes from song records, which the server supplies for online
            // songs: it must stay one plain file name.
            if (!nf::files::IsSafeFileId(fileName)) Fail("chart: unsafe chart file name \"" + fileName + "\"");
            auto path = nf::files::JoinRooted(nf::files::PersistentDataPath(), fileName + ".json");
            std::error_code ec;
            std::string readError;
            // A file in the data folder replaces the packaged chart of the same name. The
            // error_code overload reports a file system problem as "not a regular file" instead of
            // throwing, so the load then goes on to the packaged chart.
            if (path && std::filesystem::is_regular_file(*path, ec)) {
                label = "data folder chart " + fileName + ".json";
                text = nf::json::ReadJsonText(*path, label, &readError);
                if (!text) Fail(readError);
            } else {
                std::string logical = (source.characterTestMode ? "LevelCharacterTest/" : "Level/") + fileName;
                label = logical + ".json";
                // Set beforehand as the message for the case that neither the loader nor the
                // content folder yields a text.
                readError = "chart: no chart text for \"" + logical + "\"";
                // A given loader is the only way to packaged charts; the content folder is looked
                // at just when there is none.
                if (source.loadResource) {
                    text = source.loadResource(logical);
                } else if (auto p = nf::files::JoinRooted(nf::files::ContentPath(), logical + ".json")) {
                    if (std::filesystem::exists(*p, ec))
                        text = nf::json::ReadJsonText(*p, label, &readError);
                }
                if (!text) Fail(readError);
            }
        }
    } catch (const std::exception& e) {
        error = e.what();
        nf::Debug::LogError(error);
        return;
    }
    // Reached only with a text: every branch above either sets one or fails into the catch, which
    // returns. ReadText does its own catching and adds the label to the message.
    ReadText(*text, config, label);
}

// A text that cannot be read still gives back an object, with `error` set; nothing is thrown for
// it.
LevelData LevelData::FromText(std::string songId, std::string_view text, const ChartConfig& config,
                              std::string_view label) {
    LevelData d;
    d.songId = std::move(songId);
    d.ReadText(text, config, label);
    return d;
}

// Counts rows over all segments, not the note groups or sound notes inside them.
size_t LevelData::RowCount() const {
    size_t n = 0;
    for (const auto& s : segments) n += s.notes.size();
    return n;
}

// Fields are filled as they are read, so after a failure those read earlier keep their values and
// `segments` holds the ones completed before the bad place.
void LevelData::ReadText(std::string_view rawText, const ChartConfig& config, std::string_view label) {
    try {
        // The size is checked on the raw text so that an oversized one is not expanded first; the
        // parser is called here only for its failure message.
        if (rawText.size() > nf::json::kMaxTextBytes) {
            nf::json::ParseFailure tooLarge;
            (void)nf::json::ParseBounded<Json>(rawText, tooLarge);
            Fail(tooLarge.Message());
        }
        nf::json::ParseFailure failure;
        // Expansion has to come before parsing, since the code below looks up long keys only.
        std::optional<Json> parsed = nf::json::ParseBounded<Json>(ExpandShortKeys(rawText), failure);
        if (!parsed) Fail(failure.Message());
        const Json root = std::move(*parsed);
        if (!root.is_object()) Fail("the chart is not a JSON object");

        minLength = jsonv::IntAt(root, "min_length");
        maxLength = jsonv::IntAt(root, "max_length");
        songName = jsonv::TextAt(root, "songName");
        singer = jsonv::TextAt(root, "singer");
        numNote = jsonv::IntAt(root, "num_note");
        bpm = jsonv::IntAt(root, "bpm");
        speedOffset = jsonv::FloatAt(root, "speed_offset");
        const Json* star1 = jsonv::Member(root, "score_star_1");
        // The first star score decides for all three: without it the configured defaults apply
        // together, even if the chart gives the second or third.
        if (star1 == nullptr || star1->is_null()) {
            scoreStar1 = config.defaultScoreStar1;
            scoreStar2 = config.defaultScoreStar2;
            scoreStar3 = config.defaultScoreStar3;
        } else {
            scoreStar1 = jsonv::Int(star1);
            scoreStar2 = jsonv::IntAt(root, "score_star_2");
            scoreStar3 = jsonv::IntAt(root, "score_star_3");
        }
        // Rounds down to whole notes: a fraction of 0.5 with 101 notes gives 50.
        auto threshold = [&](float fraction) {
            float v = std::floor(fraction * static_cast<float>(numNote));
            // Converting a float outside the int range is undefined in C++, so such values are
            // clamped first. The negated comparison also catches NaN, which ends up as the
            // smallest int.
            if (!(v > -2147483648.0f)) return std::numeric_limits<int>::min();
            if (!(v < 2147483648.0f)) return std::numeric_limits<int>::max();
            return static_cast<int>(v);
        };
        starThreshold1 = threshold(config.star1NoteFraction);
        starThreshold2 = threshold(config.star2NoteFraction);
        starThreshold3 = threshold(config.star3NoteFraction);

        segments.clear();
        const Json* track = ListAt(root, "track_1", "");
        // A chart without a track is accepted: it has no segments and sets no error.
        if (track == nullptr) return;
        segments.reserve(track->size());
        for (size_t si = 0; si < track->size(); ++si) {
            const Json& segJson = (*track)[si];
            const std::string segPath = At("track_1", si);
            if (!segJson.is_object()) Fail(segPath + ": a segment is not an object");
            ChartSegment seg;
            seg.startTime = jsonv::IntAt(segJson, "start_time");
            seg.endTime = jsonv::IntAt(segJson, "end_time");
            seg.speed = jsonv::FloatAt(segJson, "speed");
            seg.offsetTime = jsonv::IntAt(segJson, "offset_time");
            if (const Json* name = jsonv::Member(segJson, "segment_name")) seg.segmentName = *name;
            if (const Json* rows = ListAt(segJson, "notes", segPath)) {
                seg.notes.reserve(rows->size());
                for (size_t ri = 0; ri < rows->size(); ++ri) {
                    const Json& rowJson = (*rows)[ri];
                    const std::string rowPath = At(segPath + ".notes", ri);
                    if (!rowJson.is_array()) Fail(rowPath + ": a row of a segment is not a list");
                    ChartRow row;
                    row.reserve(rowJson.size());
                    for (size_t gi = 0; gi < rowJson.size(); ++gi) {
                        const Json& gj = rowJson[gi];
                        const std::string groupPath = At(rowPath, gi);
                        if (!gj.is_object()) Fail(groupPath + ": a note group is not an object");
                        ChartGroup g;
                        ReadSoundNotes(ListAt(gj, "notes", groupPath), false, g.notes, groupPath + ".notes");
                        ReadSoundNotes(ListAt(gj, "extra_notes", groupPath), true, g.extraNotes, groupPath + ".extra_notes");
                        g.num = jsonv::IntAt(gj, "num");
                        g.noteId = jsonv::IntAt(gj, "note_id");
                        g.mustHitSection = jsonv::BoolAt(gj, "mustHitSection");
                        const Json* tag = jsonv::Member(gj, "note_tag");
                        // Kept as JSON text because a tag need not be a string: the number 5 is
                        // stored as 5, the string Hey with its quotes. A missing or null tag
                        // leaves noteTag at its default.
                        if (tag != nullptr && !tag->is_null()) g.noteTag = jsonv::CompactText(tag);
                        g.length = jsonv::FloatAt(gj, "length");
                        g.sizeY = jsonv::FloatAt(gj, "size_y");
                        g.startTime = jsonv::FloatAt(gj, "start_time");
                        // The speed is set per segment in the file and copied into each of its
                        // groups, so a group can be used without its segment.
                        g.speed = seg.speed;
                        // -1 stands for a group without its own bpm, which keeps it apart from a
                        // bpm given as 0.
                        g.bpm = OptionalInt(gj, "bpm", -1);
                        g.midi = OptionalInt(gj, "midi", 0);
                        row.push_back(std::move(g));
                    }
                    seg.notes.push_back(std::move(row));
                }
            }
            // Added only when all its rows have been read, so a failure inside a segment leaves no
            // half-filled one behind.
            segments.push_back(std::move(seg));
        }
    } catch (const std::exception& e) {
        error = std::string(label) + ": " + e.what();
        nf::Debug::LogError(error);
    }
}

}  // namespace nf::music
