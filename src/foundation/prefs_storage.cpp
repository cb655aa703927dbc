/*
 * Builds a preference key for each achievement, challenge and selection value, then reads or
 * writes it through the GetValue and SetValue templates inherited from PrefsStorage. Song lists
 * are kept as one comma-joined string, flags as 0 or 1 and counters as plain ints. The storages
 * cache nothing, so each call sees what the store holds at that moment. Week unlocks also take the
 * event id of the current play context into their key, so the same call can reach another value
 * once the context changes. The registry at the end creates each storage on its first request.
 */
#include "foundation/prefs_storage.hpp"

#include <algorithm>

#include "foundation/game_event_sink.hpp"
#include "foundation/play_context.hpp"

namespace nf {

// The return after the switch covers values with no enumerator: 17, which the enum skips, gives
// "Object".
const char* TypeCodeName(TypeCode code) {
    switch (code) {
        case TypeCode::Empty: return "Empty";
        case TypeCode::Object: return "Object";
        case TypeCode::DBNull: return "DBNull";
        case TypeCode::Boolean: return "Boolean";
        case TypeCode::Char: return "Char";
        case TypeCode::SByte: return "SByte";
        case TypeCode::Byte: return "Byte";
        case TypeCode::Int16: return "Int16";
        case TypeCode::UInt16: return "UInt16";
        case TypeCode::Int32: return "Int32";
        case TypeCode::UInt32: return "UInt32";
        case TypeCode::Int64: return "Int64";
        case TypeCode::UInt64: return "UInt64";
        case TypeCode::Single: return "Single";
        case TypeCode::Double: return "Double";
        case TypeCode::Decimal: return "Decimal";
        case TypeCode::DateTime: return "DateTime";
        case TypeCode::String: return "String";
    }
    return "Object";
}

namespace {

// Week 3 gives "NoMissedSongsInWeekKey_3". Changing the text would leave lists already saved under
// the old key unread.
std::string WeekKey(int week) { return "NoMissedSongsInWeekKey_" + std::to_string(week); }

// Empty pieces are dropped: "a,,b" gives a and b, and an empty text gives an empty list after one
// pass.
std::vector<std::string> SplitNonEmpty(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        if (comma == std::string::npos) comma = text.size();
        if (comma > start) out.push_back(text.substr(start, comma - start));
        // Stepping past the comma keeps the loop moving. After the last piece comma equals
        // text.size(), so start becomes size + 1 and the loop ends.
        start = comma + 1;
    }
    return out;
}

// SplitNonEmpty restores the same list as long as the ids are non-empty and hold no comma. An
// empty list becomes an empty string.
std::string Join(const std::vector<std::string>& ids) {
    std::string out;
    for (size_t i = 0; i < ids.size(); ++i) {
        if (i) out += ",";
        out += ids[i];
    }
    return out;
}

// Without a current play context the id is empty, so week unlocks use keys with no event part.
std::string EventId() {
    const IPlayContext* context = IPlayContext::Current();
    return context ? context->EventId() : std::string();
}

std::string Cat(std::string_view a, std::string_view b) {
    std::string s(a);
    s += b;
    return s;
}

}  // namespace

// --- achievements ----------------------------------------------------------------------------
std::vector<std::string> AchievementStorage::GetNoMissedSongsInWeek(std::string_view, int week) {
    // The key is made from the week alone; the scope plays no part in it.
    return SplitNonEmpty(GetValue(WeekKey(week), std::string()));
}

// Appends the song, removes duplicates, stores the list and returns it as stored. With "a,b"
// saved, adding a gives a,b,a and then a,b again. An empty id returns the saved list without
// writing.
std::vector<std::string> AchievementStorage::SaveNoMissedStoryModeSong(std::string_view scope, int week,
                                                                       std::string_view songId) {
    std::vector<std::string> list = GetNoMissedSongsInWeek(scope, week);
    if (songId.empty()) return list;
    list.emplace_back(songId);
    std::vector<std::string> distinct;
    // The first occurrence of each id is kept, so the songs stay in the order they were first
    // saved.
    for (const std::string& id : list)
        if (std::find(distinct.begin(), distinct.end(), id) == distinct.end()) distinct.push_back(id);
    SetValue(WeekKey(week), Join(distinct));
    return distinct;
}

// Erases every copy of the id and writes the list back even when the id was not in it. Removing
// the last song stores an empty string, which reads back as an empty list.
void AchievementStorage::RemoveMissedStoryModeSong(std::string_view scope, int week, std::string_view songId) {
    if (songId.empty()) return;
    std::vector<std::string> list = GetNoMissedSongsInWeek(scope, week);
    list.erase(std::remove(list.begin(), list.end(), songId), list.end());
    SetValue(WeekKey(week), Join(list));
}

int AchievementStorage::GetAchievementCount(std::string_view id) {
    return GetValue(Cat("AchievementCounterKey_", id), 0);
}

// A missing counter reads as 0, so the first increment stores 1.
void AchievementStorage::IncrementAchievementCount(std::string_view id) {
    SetValue(Cat("AchievementCounterKey_", id), GetAchievementCount(id) + 1);
}

// The flag is stored before the sink is told, so code reached from the sink already sees the
// achievement as collected. An earlier collection is not checked for: a second call reports again.
void AchievementStorage::MarkAchievementCollected(std::string_view id) {
    SetValue(Cat("AchievementStorage_Collected_", id), 1);
    GameEventSink::Get().OnCollectedAchievement(id);
}

bool AchievementStorage::IsAchievementCollected(std::string_view id) {
    return GetValue(Cat("AchievementStorage_Collected_", id), 0) == 1;
}

// --- challenges --------------------------------------------------------------------------------
namespace {
// Ids "x" and "y" give "ChallengeStorage_GetOver_x_y".
std::string OverKey(std::string_view c, std::string_view g) {
    return Cat(Cat(Cat("ChallengeStorage_GetOver_", c), "_"), g);
}
// A prefix of its own keeps this flag apart from the one under OverKey, so either can be set
// without the other.
std::string OverByAdsKey(std::string_view c, std::string_view g) {
    return Cat(Cat(Cat("ChallengeStorage_GetOverByAds_", c), "_"), g);
}
}  // namespace

void ChallengeStorage::MarkChallengeOver(std::string_view c, std::string_view g) { SetValue(OverKey(c, g), 1); }
bool ChallengeStorage::IsChallengeOver(std::string_view c, std::string_view g) {
    return GetValue(OverKey(c, g), 0) == 1;
}
void ChallengeStorage::MarkChallengeOverByAds(std::string_view c, std::string_view g) {
    SetValue(OverByAdsKey(c, g), 1);
}
bool ChallengeStorage::IsChallengeOverByAds(std::string_view c, std::string_view g) {
    return GetValue(OverByAdsKey(c, g), 0) == 1;
}
// Writes 0 and leaves the key in place; the check for 1 treats that the same as a key never
// written.
void ChallengeStorage::ClearChallengeOverByAds(std::string_view c, std::string_view g) {
    SetValue(OverByAdsKey(c, g), 0);
}

// --- selections ------------------------------------------------------------------------------------
std::string DefaultSelectionStorage::GetInUseMap() { return GetValue("MAP-InUseCharacter", "default-map"); }
std::string DefaultSelectionStorage::GetInUseNoteCharacter() {
    return GetValue("NOTE-InUseCharacter", "default-note");
}
std::string DefaultSelectionStorage::GetInUsePlayer() { return GetValue("InUseCharacter", "default-hero"); }
std::string DefaultSelectionStorage::GetInUseOpponent() { return GetValue("OP-InUseCharacter", "default-op"); }
std::string DefaultSelectionStorage::GetInUseCompanion() { return GetValue("PAL-InUseCharacter", "default-pal"); }
int DefaultSelectionStorage::GetStoryWeekUnlock() { return GetValue(EventId() + "current-week-unlock", 0); }
void DefaultSelectionStorage::SetStoryWeekUnlock(int week) { SetValue(EventId() + "current-week-unlock", week); }
// With the key gone, GetInUseMap returns "default-map" again.
void DefaultSelectionStorage::ClearInUseMap() { DeleteValue("MAP-InUseCharacter"); }
// The event id comes last here and first in the story key. For event "ev" the keys are
// "current-week-unlock_ev" and "evcurrent-week-unlock", so the two unlocks do not overwrite each
// other.
void DefaultSelectionStorage::SetNoteUpWeekUnlock(int week) { SetValue("current-week-unlock_" + EventId(), week); }
int DefaultSelectionStorage::GetNoteUpWeekUnlock() { return GetValue("current-week-unlock_" + EventId(), 0); }

// --- registry --------------------------------------------------------------------------------------
StorageRegistry& StorageRegistry::Instance() {
    static StorageRegistry registry;
    return registry;
}

namespace {
// Creates the object on the first request and returns the same one afterwards. Nothing resets the
// slots, so a returned reference stays valid as long as the registry does.
template <class T>
T& Slot(std::unique_ptr<T>& slot) {
    if (!slot) slot = std::make_unique<T>();
    return *slot;
}
}  // namespace

IChallengeStorage& StorageRegistry::GetChallengeStorage() { return Slot(challenge_); }
IAchievementStorage& StorageRegistry::GetAchievementStorage() { return Slot(achievement_); }
ISelectionStorage& StorageRegistry::GetSelectionStorage() { return Slot(selection_); }
IFileStorage& StorageRegistry::GetFileStore() { return Slot(fileWriter_); }

}  // namespace nf
