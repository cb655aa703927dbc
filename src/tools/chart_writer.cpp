/*
 * Turns a composition into the JSON texts of a song, checks them and writes them under the content
 * folder. WriteSong drives it: for each difficulty ChartNotes picks the notes, BuildChart nests
 * them into segments, rows and groups, and CheckChart must pass before the file is written; the
 * event text follows and the audio comes last. The nesting relies on notes in time order, which
 * the composer's sort provides and AddHardExtras restores after adding its own. Song records and
 * the catalogue are built from scores alone.
 */
#include "tools/chart_writer.hpp"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/store/files.hpp"
#include "music/level_data.hpp"
#include "tools/song_render.hpp"

namespace nf::tools {
namespace {

constexpr float kSameMoment = 1e-4f;
constexpr float kGapTolerance = 1e-4f;

bool IsLead(const NoteEvent& e) { return e.part == Part::Lead; }

nlohmann::json SoundNote(const NoteEvent& n) {
    // Only a hold carries a length; a tap is written as 0 even though its event has a sounding
    // length.
    return {{"note_id", n.lane}, {"start_time", n.time}, {"vol", 1}, {"length", n.hold ? n.length : 0.0f},
            {"sub_size_y", 0}};
}

nlohmann::json Group(const NoteEvent& n) {
    return {{"num", 1},
            {"note_id", n.lane},
            {"mustHitSection", n.side == Side::Player},
            {"note_tag", nullptr},
            {"length", n.hold ? n.length : 0.0f},
            {"size_y", 1.0f},
            {"start_time", n.time},
            {"notes", nlohmann::json::array({SoundNote(n)})},
            {"extra_notes", nlohmann::json::array()},
            {"bpm", nullptr},
            {"midi", n.midi}};
}

// Rounds instead of truncating, so 1.9996 s gives 2000 and not 1999. BuildEvents uses the result
// as a map key.
int Ms(float seconds) { return static_cast<int>(std::lround(seconds * 1000.0f)); }

// Adds the hard chart's extras to the lanes the lead leaves free.
void AddHardExtras(const Composition& c, std::vector<NoteEvent>& notes) {
    LaneBook book(MinLaneGapSeconds());
    // The lead is booked first, so an extra only gets a lane with a full gap around each lead
    // note; a hold blocks its whole length, a tap only its moment.
    for (const NoteEvent& n : notes) book.Take(n.side, n.lane, n.time, n.hold ? n.length : 0.0f);
    std::vector<NoteEvent> extras;
    int fillLane = 0;
    for (const NoteEvent& e : c.events) {
        if (IsLead(e) && e.phraseStart) {
            NoteEvent mate = e;
            mate.hold = false;
            mate.length = 0.0f;
            mate.midi = e.midi - 4;  // a third below, inside the chord
            // Asks for the mirrored lane, so a lead on lane 0 wants its mate on lane 3; Free may
            // answer with another one. With no clear lane the mate is dropped.
            mate.lane = book.Free(e.side, 3 - e.lane, e.time, 0.0f);
            if (mate.lane < 0 || mate.lane == e.lane) continue;
            book.Take(mate.side, mate.lane, mate.time, 0.0f);
            extras.push_back(mate);
        } else if (e.fill) {
            NoteEvent hit = e;
            hit.part = Part::Lead;
            hit.side = Side::Player;
            hit.midi = 38;  // the snare's drum key
            // The counter advances even when the hit is then dropped, so a four-hit fill starting
            // at lane 0 asks for lanes 0, 1, 2, 3 whatever the book answers.
            hit.lane = book.Free(hit.side, fillLane++ % 4, e.time, 0.0f);
            if (hit.lane < 0) continue;
            book.Take(hit.side, hit.lane, hit.time, 0.0f);
            extras.push_back(hit);
        }
    }
    notes.insert(notes.end(), extras.begin(), extras.end());
    // BuildChart needs time order. The sort is stable and the extras were appended, so a lead note
    // stays ahead of its mate at the same time.
    std::stable_sort(notes.begin(), notes.end(), [](const NoteEvent& a, const NoteEvent& b) { return a.time < b.time; });
}

// The section each time falls in (the last section starting at or before it).
size_t SectionAt(const Composition& c, float t) {
    size_t s = 0;
    // The tolerance puts a note that rounding left just short of a boundary into the section
    // starting there. A time before the first section gives 0.
    for (size_t i = 0; i < c.sections.size(); ++i)
        if (c.sections[i].time <= t + kSameMoment) s = i;
    return s;
}

}  // namespace

std::vector<NoteEvent> ChartNotes(const Composition& c, int difficulty) {
    std::vector<NoteEvent> notes;
    // Difficulty 0 keeps the strong lead notes, 1 all lead notes, 2 all of them plus the extras.
    // The events come sorted by time, so the first two need no sort.
    for (const NoteEvent& e : c.events)
        if (IsLead(e) && (difficulty != 0 || e.strong)) notes.push_back(e);
    if (difficulty == 2) AddHardExtras(c, notes);
    return notes;
}

nlohmann::json BuildChart(const Composition& c, int difficulty) {
    const std::vector<NoteEvent> notes = ChartNotes(c, difficulty);
    const float bar = c.score.BarSeconds();
    nlohmann::json track = nlohmann::json::array();
    int groups = 0;
    // No increment here: the inner loops consume the notes. The section is taken from notes[i]
    // itself, so the middle loop runs at least once, which moves the outer loop on and keeps
    // segments from being empty. A section without notes gets no segment.
    for (size_t i = 0; i < notes.size();) {
        const size_t section = SectionAt(c, notes[i].time);
        const SectionMark& mark = c.sections[section];
        nlohmann::json rows = nlohmann::json::array();
        while (i < notes.size() && SectionAt(c, notes[i].time) == section) {
            nlohmann::json row = nlohmann::json::array();
            const float t = notes[i].time;
            // Measured from the row's first note, not the previous one, so a run of close notes
            // cannot stretch a row.
            while (i < notes.size() && std::fabs(notes[i].time - t) < kSameMoment) {
                row.push_back(Group(notes[i++]));
                ++groups;
            }
            rows.push_back(std::move(row));
        }
        track.push_back({{"start_time", Ms(mark.time)},
                         {"end_time", Ms(mark.time + static_cast<float>(mark.bars) * bar)},
                         {"speed", 1},
                         {"offset_time", 0},
                         {"segment_name", std::string(SectionName(mark.kind)) + " " + std::to_string(section + 1)},
                         {"notes", std::move(rows)}});
    }
    // The star scores scale with this chart's own group count, both sides included: 200 groups
    // give 20000, 50000 and 80000.
    return {{"songName", c.score.name},
            {"singer", c.score.singer},
            {"min_length", 1},
            {"max_length", 4},
            {"num_note", groups},
            {"bpm", c.score.tempo},
            {"speed_offset", 0},
            {"score_star_1", groups * 100},
            {"score_star_2", groups * 250},
            {"score_star_3", groups * 400},
            {"track_1", std::move(track)}};
}

std::string AlternateRivalId(int week) { return "rival-alt-" + std::to_string(week); }

nlohmann::json BuildEvents(const Composition& c, bool changesCharacter) {
    std::map<int, nlohmann::json> at;  // ms -> sub-events, in time order
    for (const SectionMark& m : c.sections) {
        // Sections that round to the same millisecond share one entry; a fresh entry is null and
        // becomes an array before the first push.
        nlohmann::json& subs = at[Ms(m.time)];
        if (subs.is_null()) subs = nlohmann::json::array();
        subs.push_back({kZoomEvent, "0.015", "0.03"});
        if (m.drop) subs.push_back({kShakeEvent, "0.4,0.01", "0.4,0.005"});
    }
    if (changesCharacter) {
        // Searched from the back to find the last drop. Its entry already exists from the loop
        // above, so the change lands after the zoom and shake. Without a drop no change is
        // written.
        const auto last = std::find_if(c.sections.rbegin(), c.sections.rend(), [](const SectionMark& m) { return m.drop; });
        if (last != c.sections.rend())
            at[Ms(last->time)].push_back({kChangeCharacterEvent, "rival", AlternateRivalId(c.score.week)});
    }
    nlohmann::json events = nlohmann::json::array();
    for (auto& [ms, subs] : at) events.push_back({ms, std::move(subs)});
    return {{"song", {{"events", std::move(events)}}}};
}

nlohmann::json BuildSongRecord(const Score& s) {
    // unlock is true up to week 1 and for free-play songs, so a story song of week 3 gets false.
    return {{"songName", s.name},
            {"singer", s.singer},
            {"id", s.id},
            {"fileId", s.id},
            {"hasVocal", s.vocal},
            {"week", s.week},
            {"weekId", "week" + std::to_string(s.week)},
            {"isIncludeInBuild", true},
            {"isFreePlayOnly", s.freePlayOnly},
            {"hasNoteUpMode", s.noteUp},
            {"startTime", 0},
            {"endTime", 0},
            {"unlock", s.week <= 1 || s.freePlayOnly},
            {"IsOnline", false},
            {"hasSongData", true}};
}

nlohmann::json BuildCatalogue(const std::vector<Score>& scores) {
    std::vector<Score> sorted = scores;
    std::stable_sort(sorted.begin(), sorted.end(), [](const Score& a, const Score& b) { return a.order < b.order; });
    nlohmann::json list = nlohmann::json::array();
    for (const Score& s : sorted) list.push_back(BuildSongRecord(s));
    return {{"listSong", std::move(list)}, {"listNewSongsID", nlohmann::json::array()}};
}

std::string CheckNoShortKeys(const std::string& text) {
    // The whole text decides; the loop only looks for a place to report, a pair ending in '1' that
    // changes when expanded alone. If no pair does, the general message is returned.
    if (music::ExpandShortKeys(text) == text) return "";
    for (size_t i = 1; i < text.size(); ++i)
        if (text[i] == '1' && music::ExpandShortKeys(text.substr(i - 1, 2)) != text.substr(i - 1, 2))
            return "holds the short key '" + text.substr(i - 1, 2) + "' at byte " + std::to_string(i - 1);
    return "holds a short key";
}

std::string CheckChart(const nlohmann::json& chart, float laneGap) {
    if (!chart.contains("bpm") || !chart["bpm"].is_number() || chart["bpm"].get<double>() <= 0.0) return "bpm is not above 0";
    const auto& track = chart.value("track_1", nlohmann::json::array());
    if (track.empty()) return "track_1 is empty";
    // Holds the end of the latest note per side and lane, index 1 for the player; the far negative
    // start lets the first note pass.
    std::vector<float> lastEnd[2][4];
    for (auto& side : lastEnd)
        for (auto& lane : side) lane.push_back(-1e9f);
    for (size_t s = 0; s < track.size(); ++s) {
        const std::string where = "track_1[" + std::to_string(s) + "]";
        const auto& rows = track[s]["notes"];
        if (!rows.is_array() || rows.empty()) return where + ": an empty segment";
        for (size_t r = 0; r < rows.size(); ++r) {
            if (!rows[r].is_array() || rows[r].empty()) return where + ".notes[" + std::to_string(r) + "]: an empty row";
            for (size_t g = 0; g < rows[r].size(); ++g) {
                const auto& group = rows[r][g];
                const std::string at = where + ".notes[" + std::to_string(r) + "][" + std::to_string(g) + "]";
                if (!group["notes"].is_array() || group["notes"].empty()) return at + ": an empty group";
                if (!group["mustHitSection"].is_boolean()) return at + ": mustHitSection is not a JSON boolean";
                if (!group.contains("midi") || !group["midi"].is_number_integer()) return at + ": no midi";
                const int lane = group["note_id"].get<int>();
                if (lane < 0 || lane > 3) return at + ": lane " + std::to_string(lane) + " is not 0..3";
                const float t = group["start_time"].get<float>();
                const float length = group["length"].get<float>();
                float& end = lastEnd[group["mustHitSection"].get<bool>() ? 1 : 0][static_cast<size_t>(lane)].back();
                // The gap runs from the previous note's end, so after a hold of 0.5 s at 2.0 it is
                // counted from 2.5. Overlapping notes give a negative gap and fail as well.
                if (t - end < laneGap - kGapTolerance)
                    return at + ": two notes of one side on lane " + std::to_string(lane) + " " +
                           std::to_string(t - end) + " s apart (at least " + std::to_string(laneGap) + ")";
                end = t + length;
            }
        }
    }
    return CheckNoShortKeys(chart.dump());
}

SongFiles FilesOf(const std::filesystem::path& content, const Score& s) {
    SongFiles f;
    const std::filesystem::path music = content / "MusicData", level = content / "Level";
    f.audio = music / (s.id + ".mp3");
    f.inst = music / (s.id + "_Inst.mp3");
    f.voices = music / (s.id + "_Voices.mp3");
    f.charts[0] = level / (s.id + "-easy.json");
    f.charts[1] = level / (s.id + ".json");
    f.charts[2] = level / (s.id + "-hard.json");
    f.events = level / (s.id + "_events.json");
    return f;
}

namespace {

bool WriteIfChanged(const std::filesystem::path& p, const std::string& text, std::string* error) {
    if (auto old = files::ReadFileText(p); old && *old == text) return true;
    if (files::WriteFileAtomic(p, text)) return true;
    if (error) *error = "cannot write " + p.string();
    return false;
}

}  // namespace

bool WriteSong(const std::filesystem::path& content, const Composition& c, bool changesCharacter, bool audio,
               std::string* error) {
    const SongFiles f = FilesOf(content, c.score);
    std::error_code ec;
    std::filesystem::create_directories(f.events.parent_path(), ec);
    // The counter is both the difficulty and the index into f.charts. Each chart is checked just
    // before its write, and the first failure ends the song; difficulties already written stay on
    // disk.
    for (int d = 0; d < 3; ++d) {
        const nlohmann::json chart = BuildChart(c, d);
        if (std::string why = CheckChart(chart, MinLaneGapSeconds()); !why.empty()) {
            if (error) *error = f.charts[d].string() + ": " + why;
            return false;
        }
        if (!WriteIfChanged(f.charts[d], chart.dump(1) + "\n", error)) return false;
    }
    const std::string events = BuildEvents(c, changesCharacter).dump(1) + "\n";
    if (std::string why = CheckNoShortKeys(events); !why.empty()) {
        if (error) *error = f.events.string() + ": " + why;
        return false;
    }
    if (!WriteIfChanged(f.events, events, error)) return false;
    if (!audio) return true;
    // Reached only once the charts and the event text are in place, so a refused song costs no
    // rendering.
    const SongStems stems = RenderStems(c);
    if (!c.score.vocal) return WriteMp3(f.audio, MixStems(stems), kSongRate, error);
    return WriteMp3(f.inst, stems.inst, kSongRate, error) && WriteMp3(f.voices, stems.voices, kSongRate, error);
}

}  // namespace nf::tools
