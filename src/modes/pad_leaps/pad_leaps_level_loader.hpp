#pragma once
// The level of one tile-hopping round: the song's chart with two-character short keys,
// read into song-wide values and one flat list of platform notes in file order.
//
// Long notes are cut into pieces of LONG_NOTE_PIECE seconds (counted in float), each piece
// keeping the full length. After a load every note's `index` is its position in the list
// and `previous`/`next` link the list in order.
//
// The reader never fails outward and never keeps half a level: text that is not JSON, a
// value of the wrong kind, a time that is not a finite number in 0..kMaxNoteSeconds, a
// missing file or an unsafe file name log one error naming the file and the place, and the
// level is empty (no notes, default values).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "music/level_data.hpp"

namespace nf::padleaps {

struct PadLeapsNoteData {
    int index = 0;
    float startTime = 0.0f;
    bool used = false;
    int noteId = 0;
    bool mustHitSection = false;
    float length = 0.0f;
    bool isContinuation = false;
    bool isLastPiece = false;
    std::string noteTag;  // the tag's bare text; "" when absent
    PadLeapsNoteData* previous = nullptr;
    PadLeapsNoteData* next = nullptr;
    bool triggered = false;
};

// The fourteen short keys of level files expanded as plain text, one table entry after the
// other over the whole text (values included): "1e1" becomes "1num_note".
std::string ExpandPadLeapsShortKeys(std::string_view text);

class PadLeapsLevelLoader : public music::LevelData {
public:
    // Times (start and length) beyond this are refused: no song is an hour long, and a
    // length of 1e9 would otherwise split into billions of pieces.
    static constexpr float kMaxNoteSeconds = 3600.0f;
    // The most notes one level may hold after splitting.
    static constexpr size_t kMaxNotes = 200000;

    int starNoteCount1 = 0, starNoteCount2 = 0, starNoteCount3 = 0;
    float levelStartTime = 0.0f;  // never written: levels start at 0
    // The notes, owned here; the cursors and the platforms hold them by pointer.
    std::vector<std::unique_ptr<PadLeapsNoteData>> platformNotes;

    // Reads a resource text by logical path ("Level/abc"); unset: "<content>/<path>.json".
    using ResourceReader = std::function<std::optional<std::string>(const std::string& logicalPath)>;

    PadLeapsLevelLoader() = default;
    // Reads "<persistent data>/<fileName>.json" when it exists, else the resource "Level/<fileName>".
    PadLeapsLevelLoader(std::string songId, const std::string& fileName, const ResourceReader& readResource = {});
    PadLeapsLevelLoader(const PadLeapsLevelLoader&) = delete;
    PadLeapsLevelLoader& operator=(const PadLeapsLevelLoader&) = delete;

    // Reads a level from its text; `label` names it in errors.
    static std::unique_ptr<PadLeapsLevelLoader> FromText(std::string songId, std::string_view text,
                                                         std::string_view label = "level");

    void FlipMustHitSections();
    size_t Count() const { return platformNotes.size(); }
    PadLeapsNoteData* At(size_t i) const { return i < platformNotes.size() ? platformNotes[i].get() : nullptr; }

private:
    void ReadText(std::string_view text, std::string_view label);
    void ClearToEmpty();
    void SplitLongNotes();
    void LinkNotes();
};

}  // namespace nf::padleaps
