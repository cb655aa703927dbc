#pragma once
// Note mapping (a stage's rules that re-address, drop or specially draw chart notes) and
// the small note-skin records. Object templates and sprites are named by their resource
// names until the engine's types exist; an empty name is no template.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace nf::music {

struct NoteMappingItem {
    int id = 0;               // -2 = every id
    int mappingId = 0;        // -2 = keep the note's id
    std::string tag;
    std::string mappingTag;
    int noteType = 0;         // 0 both sides, 1 side false, 2 side true
    int mappingNoteType = 0;  // 1 side false, 2 side true, -1 drop, other: keep
};

struct NoteMappingTemplate {
    int id = 0;  // -2 = every id
    std::string tag;
    std::string shortTemplate;
    std::string longTemplate;
    bool isShortNoteOnly = false;
    int noteType = 0;
};

// A note after the stage's rules.
struct MappedNote {
    bool dropped = false;
    int noteId = 0;
    std::string noteTag;
    bool mustHitSection = false;
};

class NoteMappingData {
public:
    static constexpr int ID_FOR_ALL_NOTE = -2;

    std::vector<NoteMappingItem> list;
    std::vector<NoteMappingItem> listRuntime;  // searched before `list`
    std::vector<NoteMappingTemplate> listNoteTemplate;

    const NoteMappingItem* FindNoteMappingItem(int id, std::string_view tag, bool side) const;
    const NoteMappingTemplate* FindNoteTemplateEntry(int id, std::string_view tag, bool side) const;
    // The matching entry's long template for a long note that is not short-only, else its
    // short template (which may be empty); nullopt when no entry matches.
    std::optional<std::string> GetNoteTemplate(int id, std::string_view tag, bool side, bool isLong) const;

    // Run-time rules: the source's rules replace equal ones (same id, tag and side type)
    // of listRuntime and are appended in order.
    void MappingNote(const NoteMappingData& source);
};

// Step 1 of the spawner for one chart note group: the first matching rule re-addresses or
// drops it. Without a mapping asset the note is unchanged.
MappedNote ApplyNoteMapping(const NoteMappingData* mapping, int noteId, std::string_view noteTag,
                            bool mustHitSection);

// JSON form of the asset ("list", "listRuntime", "listNoteTemplate" with the records'
// field names); missing members keep their defaults.
NoteMappingData NoteMappingDataFromJson(const nlohmann::json& j);

// A note skin: its tap area and its short and long note templates.
struct NoteThemeData {
    std::string tapArea;
    std::string shortNote;
    std::string longNote;
};

struct SpriteListData {
    std::vector<std::string> sprites;  // frames of one lane's animation
};

// Per-lane sprite animations of a note box, one entry per lane.
struct NoteSpriteList {
    std::vector<SpriteListData> iconSpriteList;
    std::vector<SpriteListData> iconSpriteListOpponent;
    std::vector<SpriteListData> lineSpriteList;
    std::vector<SpriteListData> lineSpriteListOpponent;
    std::vector<SpriteListData> lineEndSpriteList;
    std::vector<SpriteListData> lineEndSpriteListOpponent;

    // The lane's frames for the head, line or line end, or nullptr when the list has none.
    enum class Part { Icon, Line, LineEnd };
    const SpriteListData* ForLane(Part part, bool opponent, int lane) const;
};

}  // namespace nf::music
