/*
 * Builds song records, answers questions about them and converts them to and from JSON. A whole
 * list goes through SongDataFromJsonText, which hands each record to SongFromJson during the parse
 * and fills in the other members afterwards. Note-up and swap-character unlocks live in
 * PlayerPrefs under keys made from the song id, so changing an id loses them. The default swap ids
 * and the name converter are shared by the whole process and cleared by the registered reset; the
 * converter must be set before the songs that need it are constructed.
 */
#include "foundation/song.hpp"

#include <algorithm>
#include <utility>

#include "engine/core/log.hpp"
#include "engine/core/process_state.hpp"
#include "engine/json/json.hpp"
#include "engine/store/files.hpp"
#include "engine/store/prefs.hpp"
#include "foundation/json_values.hpp"

namespace nf::music {

namespace {
// This list and the converter below sit in function statics, built on first use, so static
// initialisers elsewhere can set them in any order.
std::vector<std::string>& SwapIds() {
    static std::vector<std::string> ids;
    return ids;
}
Song::PlainNameConverter& Converter() {
    static Song::PlainNameConverter c;
    return c;
}
const char* TrueFalse(bool b) { return b ? "True" : "False"; }

NF_REGISTER_RESET("music.song_defaults", [] {
    SwapIds().clear();
    Converter() = nullptr;
});
}  // namespace

Song::Song(std::string id_, std::string fileId_, std::string songName_, std::string singer_,
           bool unlock_, bool isOnline, bool hasSongData_, bool hasVocal_)
    : songName(std::move(songName_)),
      singer(std::move(singer_)),
      id(std::move(id_)),
      fileId(std::move(fileId_)),
      hasVocal(hasVocal_),
      unlock(unlock_),
      IsOnline(isOnline),
      hasSongData(hasSongData_) {
    // Must read the members, not the parameters, whose strings have been moved away by now.
    BuildPlainNames();
}

void Song::LogInfo() const {
    nf::Debug::Log("id :: " + id + " - fileID :: " + fileId + " - songName :: " + songName +
                   " - singer :: " + singer + " - unlock :: " + TrueFalse(unlock) +
                   " - isOnline :: " + TrueFalse(IsOnline) + " - hasSongData :: " +
                   TrueFalse(hasSongData));
}

// An empty fileId falls back to id. With id "abc", no fileId and hasVocal set, the three stems are
// "abc", "abc_Inst" and "abc_Voices"; without hasVocal all three are "abc".
std::string Song::GetChartFileId() const { return fileId.empty() ? id : fileId; }
std::string Song::GetInstFileId() const { return GetChartFileId() + (hasVocal ? "_Inst" : ""); }
std::string Song::GetVoicesFileId() const { return GetChartFileId() + (hasVocal ? "_Voices" : ""); }

float Song::GetSpeedMultiple(int difficulty) const {
    // 2 is hard and 0 is easy; 1 and any out-of-range value take the plain multiple.
    if (difficulty == 2) return speedMultipleHard;
    if (difficulty == 0) return speedMultipleEasy;
    return speedMultiple;
}

bool Song::IsNoteUpUnlocked() const { return nf::PlayerPrefs::GetInt("unlock-note_up-" + id, 0) > 0; }
void Song::UnlockNoteUp() const { nf::PlayerPrefs::SetInt("unlock-note_up-" + id, 1); }

bool Song::IsSwapCharacterUnlocked() const {
    // Either source is enough: a stored value of 1 or more, or a place in the default list.
    // Default ids are not written to the preferences, so they hold only while the list names them.
    if (nf::PlayerPrefs::GetInt("IsUnlockChar2" + id, 0) >= 1) return true;
    const auto& ids = SwapIds();
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}
void Song::UnlockSwapCharacter() const { nf::PlayerPrefs::SetInt("IsUnlockChar2" + id, 1); }

void Song::BuildPlainNames() {
    // The converter is tested first because calling an empty std::function throws. Names are not
    // rebuilt when a converter is set later; call this again for songs that already exist.
    const auto& c = Converter();
    singerUnicode = c ? c(singer) : singer;
    songNameUnicode = c ? c(songName) : songName;
}

void Song::SetDefaultSwapUnlockedIds(std::vector<std::string> ids) { SwapIds() = std::move(ids); }
const std::vector<std::string>& Song::DefaultSwapUnlockedIds() { return SwapIds(); }
void Song::SetPlainNameConverter(PlainNameConverter converter) { Converter() = std::move(converter); }

bool IsSafeSongFileId(std::string_view fileId) { return nf::files::IsSafeFileId(fileId); }

// Empties the songs alone; eventData and listNewSongsID stay as they were.
void SongData::ResetSongList() { listSong = {}; }

void SongData::AddSong(std::string songName, std::string fileId, std::string singer, std::string id) {
    // The constructor takes id, fileId, songName, singer, a different order from this method's.
    // All four are strings, so the compiler would not notice a swap. The flags make the song
    // locked, offline, with song data and with vocals.
    listSong.emplace_back(std::move(id), std::move(fileId), std::move(songName), std::move(singer),
                          false, false, true, true);
}

std::vector<Song> SongData::GetFavoriteSongs(
    const std::function<bool(const std::string&)>& isFavorite) const {
    std::vector<Song> out;
    // No test given means no favourites, rather than an exception from calling an empty function.
    if (!isFavorite) return out;
    for (const auto& s : listSong)
        if (isFavorite(s.id)) out.push_back(s);
    // These are copies, so changing them does not touch listSong.
    return out;
}

// ---- JSON ----

namespace {
using jsonv::Json;

// The four readers leave out untouched when the member is missing, which is how a Song keeps its
// defaults.
void ReadText(const Json& j, const char* key, std::string& out) {
    if (auto t = jsonv::TextAt(j, key)) out = *t;
}
void ReadFloat(const Json& j, const char* key, float& out) {
    if (jsonv::Member(j, key)) out = jsonv::FloatAt(j, key);
}
void ReadInt(const Json& j, const char* key, int& out) {
    if (jsonv::Member(j, key)) out = jsonv::IntAt(j, key);
}
void ReadBool(const Json& j, const char* key, bool& out) {
    // An explicit null counts as missing: "hasVocal": null leaves the default true.
    if (const Json* v = jsonv::Member(j, key); v && !v->is_null()) out = jsonv::Bool(v);
}
}  // namespace

Song SongFromJson(const Json& j) {
    Song s;
    ReadText(j, "songName", s.songName);
    ReadText(j, "singer", s.singer);
    ReadText(j, "id", s.id);
    ReadText(j, "fileId", s.fileId);
    ReadFloat(j, "speedMultipleEasy", s.speedMultipleEasy);
    ReadFloat(j, "speedMultiple", s.speedMultiple);
    ReadFloat(j, "speedMultipleHard", s.speedMultipleHard);
    ReadBool(j, "hasVocal", s.hasVocal);
    ReadInt(j, "week", s.week);
    ReadText(j, "weekId", s.weekId);
    ReadText(j, "myCharacterIcon", s.myCharacterIcon);
    ReadText(j, "opCharacterIcon", s.opCharacterIcon);
    ReadBool(j, "isDataSwap", s.isDataSwap);
    ReadBool(j, "isSelectBackground", s.isSelectBackground);
    ReadBool(j, "isIncludeInBuild", s.isIncludeInBuild);
    ReadBool(j, "isFastFollow", s.isFastFollow);
    ReadBool(j, "isInstallTime", s.isInstallTime);
    ReadBool(j, "isMappingNote", s.isMappingNote);
    ReadBool(j, "hasNoteUpMode", s.hasNoteUpMode);
    ReadBool(j, "isFreePlayOnly", s.isFreePlayOnly);
    ReadFloat(j, "startTime", s.startTime);
    ReadFloat(j, "endTime", s.endTime);
    ReadBool(j, "unlock", s.unlock);
    ReadBool(j, "IsOnline", s.IsOnline);
    ReadBool(j, "hasSongData", s.hasSongData);
    ReadInt(j, "costAds", s.costAds);
    // Clamped to 0..100, so 250 becomes 100 and -3 becomes 0. The warning is built before the
    // field is overwritten, so it can show both values.
    if (s.costAds < 0 || s.costAds > Song::kMaxCostAds) {
        const int used = std::clamp(s.costAds, 0, Song::kMaxCostAds);
        Debug::LogWarning("Song \"" + s.id + "\": costAds " + std::to_string(s.costAds) + " is outside 0.." +
                          std::to_string(Song::kMaxCostAds) + "; using " + std::to_string(used));
        s.costAds = used;
    }
    // Taken from the record as they stand. BuildPlainNames is not called here, so a record without
    // these members leaves them empty.
    ReadText(j, "songNameUnicode", s.songNameUnicode);
    ReadText(j, "singerUnicode", s.singerUnicode);
    return s;
}

Json SongToJson(const Song& s) {
    // The keys must match those in SongFromJson letter for letter, including the capital in
    // "IsOnline"; a field added to one function needs adding to the other.
    Json j = Json::object();
    j["songName"] = s.songName;
    j["singer"] = s.singer;
    j["id"] = s.id;
    j["fileId"] = s.fileId;
    j["speedMultipleEasy"] = s.speedMultipleEasy;
    j["speedMultiple"] = s.speedMultiple;
    j["speedMultipleHard"] = s.speedMultipleHard;
    j["hasVocal"] = s.hasVocal;
    j["week"] = s.week;
    j["weekId"] = s.weekId;
    j["myCharacterIcon"] = s.myCharacterIcon;
    j["opCharacterIcon"] = s.opCharacterIcon;
    j["isDataSwap"] = s.isDataSwap;
    j["isSelectBackground"] = s.isSelectBackground;
    j["isIncludeInBuild"] = s.isIncludeInBuild;
    j["isFastFollow"] = s.isFastFollow;
    j["isInstallTime"] = s.isInstallTime;
    j["isMappingNote"] = s.isMappingNote;
    j["hasNoteUpMode"] = s.hasNoteUpMode;
    j["isFreePlayOnly"] = s.isFreePlayOnly;
    j["startTime"] = s.startTime;
    j["endTime"] = s.endTime;
    j["unlock"] = s.unlock;
    j["IsOnline"] = s.IsOnline;
    j["hasSongData"] = s.hasSongData;
    j["costAds"] = s.costAds;
    j["songNameUnicode"] = s.songNameUnicode;
    j["singerUnicode"] = s.singerUnicode;
    return j;
}

namespace {
// Streams the song records of "listSong" out of the parse: each record becomes a Song as
// soon as it is read and its JSON is dropped, so a long list never exists twice.
class SongListStream {
public:
    explicit SongListStream(std::vector<Song>& out) : out_(out) {}
    bool operator()(int depth, Json::parse_event_t event, Json& parsed) {
        // The root object's own keys arrive at depth 1. Each one ends the previous member, so
        // inList_ is cleared here; otherwise objects at depth 2 inside a later member would be
        // taken for songs.
        if (depth == 1 && event == Json::parse_event_t::key) {
            inList_ = false;
            listKey_ = parsed.is_string() && parsed.get_ref<const std::string&>() == "listSong";
        } else if (depth == 1 && event == Json::parse_event_t::array_start) {
            // Only an array directly under "listSong" opens the list; an object under that key
            // yields no songs.
            inList_ = listKey_;
        } else if (depth == 2 && event == Json::parse_event_t::object_end && inList_) {
            // Depth 2 is an element of the list. Objects nested inside a record close at a greater
            // depth and stay part of it.
            out_.push_back(SongFromJson(parsed));
            // False makes the parser discard the finished record, so the root ends up without the
            // songs.
            return false;
        }
        return true;
    }

private:
    // A reference, so songs reach the caller's vector even if the parser works on a copy of this
    // callback.
    std::vector<Song>& out_;
    bool listKey_ = false;
    bool inList_ = false;
};
}  // namespace

SongData SongDataFromJsonText(std::string_view text, const std::string& label) {
    SongData data;
    std::vector<Song> streamed;
    nf::json::ParseFailure failure;
    // Songs collect in a separate vector because the text may still fail after some were read; the
    // error returns then give an empty list, not a partial one.
    std::optional<Json> parsed = nf::json::ParseBounded<Json>(text, failure, SongListStream(streamed));
    if (!parsed) {
        nf::Debug::LogError("SongData: " + label + ": " + failure.Message());
        return data;
    }
    const Json& root = *parsed;
    if (!root.is_object()) {
        nf::Debug::LogError("SongData: " + label + ": the song list is not a JSON object");
        return data;
    }
    data.listSong = std::move(streamed);
    if (const Json* ids = jsonv::Member(root, "listNewSongsID"); ids && ids->is_array()) {
        // Elements that give no text are skipped, so positions may differ from the JSON array.
        for (const auto& e : *ids)
            if (auto t = jsonv::Text(&e)) data.listNewSongsID.push_back(*t);
    }
    // Copied, because the parsed root is gone once this function returns.
    if (const Json* ev = jsonv::Member(root, "eventData")) data.eventData = *ev;
    return data;
}

}  // namespace nf::music
