/*
 * Gives each C++ value type a type code at compile time, and PrefsStorage uses that code to choose
 * the PlayerPrefs call or the throw. Each concrete storage joins PrefsStorage, which does the
 * reading and writing, with an interface that names the operations callers see. Both sides inherit
 * IKeyValueStorage virtually, so a storage has one such base and one DeleteValue. The interfaces
 * also carry non-virtual second names that forward to the virtual methods.
 */
#pragma once
// Typed storages over nf::PlayerPrefs. PrefsStorage reads and writes int (16, 32 or 64
// bit, stored as 32 bit), float and text values; any other value type raises
// UnsupportedTypeError ("Unsupport type: ..."). Writes through the storages are committed
// at once but not flushed; the engine saves the store at pause and quit.
//
// StorageRegistry::Instance() hands out one lazily created instance of each storage and
// of the file writer, by interface.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/store/prefs.hpp"
#include "foundation/file_writer.hpp"

namespace nf {

// Value type codes as the storage logs them ("typecode: Int32, 9").
enum class TypeCode {
    // SetValue logs these numbers, so they are written out and not left to counting; 17 is
    // skipped.
    Empty = 0, Object = 1, DBNull = 2, Boolean = 3, Char = 4, SByte = 5, Byte = 6, Int16 = 7, UInt16 = 8,
    Int32 = 9, UInt32 = 10, Int64 = 11, UInt64 = 12, Single = 13, Double = 14, Decimal = 15, DateTime = 16,
    String = 18
};
// Returns a string literal, so the pointer stays valid for the whole run and must not be freed.
const char* TypeCodeName(TypeCode code);

// The fallback for a type without its own entry below. It lets GetValue and SetValue compile for
// such a type and report it as "Object" when they throw.
template <class T, class = void>
struct StorageType {
    static constexpr const char* name = "Object";
    static constexpr TypeCode code = TypeCode::Object;
};
// An entry matches one exact type, so users of StorageType apply std::decay_t first to strip const
// and references. A string literal passed as const T& makes T a char array, which decays to char*;
// that is why char* has an entry beside const char*.
#define NF_STORAGE_TYPE(T, N, C)                                  \
    template <>                                                   \
    struct StorageType<T> {                                       \
        static constexpr const char* name = N;                    \
        static constexpr TypeCode code = TypeCode::C;             \
    };
// Matching goes by type, not by size. Where int64_t is long, for example, long long has no entry
// and falls back to Object.
NF_STORAGE_TYPE(bool, "Boolean", Boolean)
NF_STORAGE_TYPE(char, "Char", Char)
NF_STORAGE_TYPE(int8_t, "SByte", SByte)
NF_STORAGE_TYPE(uint8_t, "Byte", Byte)
NF_STORAGE_TYPE(int16_t, "Int16", Int16)
NF_STORAGE_TYPE(uint16_t, "UInt16", UInt16)
NF_STORAGE_TYPE(int32_t, "Int32", Int32)
NF_STORAGE_TYPE(uint32_t, "UInt32", UInt32)
NF_STORAGE_TYPE(int64_t, "Int64", Int64)
NF_STORAGE_TYPE(uint64_t, "UInt64", UInt64)
NF_STORAGE_TYPE(float, "Single", Single)
NF_STORAGE_TYPE(double, "Double", Double)
NF_STORAGE_TYPE(std::string, "String", String)
NF_STORAGE_TYPE(std::string_view, "String", String)
NF_STORAGE_TYPE(const char*, "String", String)
NF_STORAGE_TYPE(char*, "String", String)
#undef NF_STORAGE_TYPE

class UnsupportedTypeError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// The typed reads and writes are templates, which cannot be virtual, so this shared base offers
// only deletion, which needs no value type.
class IKeyValueStorage {
public:
    // Lets a storage be destroyed correctly through a pointer to any of its interfaces.
    virtual ~IKeyValueStorage() = default;
    virtual void DeleteValue(std::string_view key) = 0;
};

// Holds no data of its own: all values live in PlayerPrefs, so separate instances see the same
// store.
class PrefsStorage : public virtual IKeyValueStorage {
public:
    // Lets a caller test a type at compile time instead of meeting the exception at run time. The
    // codes must stay the same as those handled in GetValue and SetValue, or the test and the
    // throw would disagree.
    template <class T>
    static constexpr bool kSupported = StorageType<std::decay_t<T>>::code == TypeCode::Int16 ||
                                       StorageType<std::decay_t<T>>::code == TypeCode::Int32 ||
                                       StorageType<std::decay_t<T>>::code == TypeCode::Int64 ||
                                       StorageType<std::decay_t<T>>::code == TypeCode::Single ||
                                       StorageType<std::decay_t<T>>::code == TypeCode::String;

    // int for the integer types, float for Single, std::string for text.
    template <class T>
    auto GetValue([[maybe_unused]] std::string_view key, [[maybe_unused]] const T& defaultValue) const {
        using Info = StorageType<std::decay_t<T>>;
        // if constexpr drops the branches that do not apply, so each instantiation deduces a
        // single return type; a plain if would mix int, float and std::string and fail to compile.
        // For an unsupported type only the throw is left and the return type is void.
        if constexpr (Info::code == TypeCode::Int16 || Info::code == TypeCode::Int32 ||
                      Info::code == TypeCode::Int64) {
            return PlayerPrefs::GetInt(key, static_cast<int>(defaultValue));
        } else if constexpr (Info::code == TypeCode::Single) {
            return PlayerPrefs::GetFloat(key, defaultValue);
        } else if constexpr (Info::code == TypeCode::String) {
            // The view is built from std::string, a literal or a char pointer alike. A pointer
            // must not be null, because its length is found by reading up to the terminator.
            return PlayerPrefs::GetString(key, std::string_view(defaultValue));
        } else {
            throw UnsupportedTypeError(std::string("Unsupport type: ") + Info::name + ", " +
                                       TypeCodeName(Info::code));
        }
    }

    template <class T>
    void SetValue([[maybe_unused]] std::string_view key, [[maybe_unused]] const T& value) {
        using Info = StorageType<std::decay_t<T>>;
        // Logged before the type is checked, so an unsupported type leaves this line too, just
        // ahead of its exception.
        Debug::Log(std::string("typecode: ") + TypeCodeName(Info::code) + ", " +
                   std::to_string(static_cast<int>(Info::code)));
        if constexpr (Info::code == TypeCode::Int16 || Info::code == TypeCode::Int32 ||
                      Info::code == TypeCode::Int64) {
            // A 64-bit value keeps only its low 32 bits: 4294967297 is stored as 1.
            PlayerPrefs::SetInt(key, static_cast<int>(value));
        } else if constexpr (Info::code == TypeCode::Single) {
            PlayerPrefs::SetFloat(key, value);
        } else if constexpr (Info::code == TypeCode::String) {
            PlayerPrefs::SetString(key, std::string_view(value));
        } else {
            // Nothing has been written at this point. The message leaves out the type code, which
            // the log line above already gives.
            throw UnsupportedTypeError(std::string("Unsupport type: ") + Info::name);
        }
    }

    // Works for a key of any value type; later reads of it get the default their caller passes.
    void DeleteValue(std::string_view key) override { PlayerPrefs::DeleteKey(key); }
};

// --- achievement progress and story songs played without a miss ---------------------------
class IAchievementStorage : public virtual IKeyValueStorage {
public:
    virtual std::vector<std::string> GetNoMissedSongsInWeek(std::string_view scope, int week) = 0;
    // Returns the week's list as it stands after the save, so the caller need not read it again.
    virtual std::vector<std::string> SaveNoMissedStoryModeSong(std::string_view scope, int week,
                                                               std::string_view songId) = 0;
    virtual void RemoveMissedStoryModeSong(std::string_view scope, int week, std::string_view songId) = 0;
    virtual int GetAchievementCount(std::string_view id) = 0;
    virtual void IncrementAchievementCount(std::string_view id) = 0;
    virtual void MarkAchievementCollected(std::string_view id) = 0;
    virtual bool IsAchievementCollected(std::string_view id) = 0;
};

// GetValue and SetValue come from PrefsStorage and the public operations from the interface.
// Callers holding only the interface cannot reach the raw typed access.
class AchievementStorage : public PrefsStorage, public IAchievementStorage {
public:
    std::vector<std::string> GetNoMissedSongsInWeek(std::string_view scope, int week) override;
    std::vector<std::string> SaveNoMissedStoryModeSong(std::string_view scope, int week,
                                                       std::string_view songId) override;
    void RemoveMissedStoryModeSong(std::string_view scope, int week, std::string_view songId) override;
    int GetAchievementCount(std::string_view id) override;
    void IncrementAchievementCount(std::string_view id) override;
    void MarkAchievementCollected(std::string_view id) override;  // also reports it to the activity hub
    bool IsAchievementCollected(std::string_view id) override;
    // States outright that the PrefsStorage version is the final overrider, which would otherwise
    // follow only from the rules of virtual inheritance. The other two storages do the same.
    void DeleteValue(std::string_view key) override { PrefsStorage::DeleteValue(key); }
};

// --- challenge results --------------------------------------------------------------------
class IChallengeStorage : public virtual IKeyValueStorage {
public:
    virtual void MarkChallengeOver(std::string_view challengeId, std::string_view groupId) = 0;
    virtual bool IsChallengeOver(std::string_view challengeId, std::string_view groupId) = 0;
    virtual void MarkChallengeOverByAds(std::string_view challengeId, std::string_view groupId) = 0;
    virtual bool IsChallengeOverByAds(std::string_view challengeId, std::string_view groupId) = 0;
    // Resets only the by-ads flag; a result set by MarkChallengeOver stays.
    virtual void ClearChallengeOverByAds(std::string_view challengeId, std::string_view groupId) = 0;

    // The names the challenge screens use.
    void MarkGetOver(std::string_view c, std::string_view g) { MarkChallengeOver(c, g); }
    // These forwarders are not virtual but call virtual methods, so overriding the Challenge
    // method changes the behaviour under both names.
    bool IsGetOver(std::string_view c, std::string_view g) { return IsChallengeOver(c, g); }
    void MarkGetOverByAds(std::string_view c, std::string_view g) { MarkChallengeOverByAds(c, g); }
    bool IsGetOverByAds(std::string_view c, std::string_view g) { return IsChallengeOverByAds(c, g); }
    void ClearGetOverByAds(std::string_view c, std::string_view g) { ClearChallengeOverByAds(c, g); }
};

// Keeps two independent flags for each pair of challenge and group ids, and both read as false
// until marked.
class ChallengeStorage : public PrefsStorage, public IChallengeStorage {
public:
    void MarkChallengeOver(std::string_view challengeId, std::string_view groupId) override;
    bool IsChallengeOver(std::string_view challengeId, std::string_view groupId) override;
    void MarkChallengeOverByAds(std::string_view challengeId, std::string_view groupId) override;
    bool IsChallengeOverByAds(std::string_view challengeId, std::string_view groupId) override;
    void ClearChallengeOverByAds(std::string_view challengeId, std::string_view groupId) override;
    void DeleteValue(std::string_view key) override { PrefsStorage::DeleteValue(key); }
};

// --- in-use selections and unlocked story weeks -----------------------------------------------
class ISelectionStorage : public virtual IKeyValueStorage {
public:
    virtual std::string GetInUseMap() = 0;
    virtual std::string GetInUseNoteCharacter() = 0;
    virtual std::string GetInUsePlayer() = 0;
    virtual std::string GetInUseOpponent() = 0;
    virtual std::string GetInUseCompanion() = 0;
    // Gives 0 when nothing is stored for the current event, the same result as a stored 0.
    virtual int GetStoryWeekUnlock() = 0;
    virtual void SetStoryWeekUnlock(int week) = 0;
    virtual void ClearInUseMap() = 0;
    virtual void SetNoteUpWeekUnlock(int week) = 0;
    virtual int GetNoteUpWeekUnlock() = 0;

    // The names the play context uses.
    int GetWeekProgress() { return GetStoryWeekUnlock(); }
    void SetWeekProgress(int week) { SetStoryWeekUnlock(week); }
    int GetNoteUpWeekProgress() { return GetNoteUpWeekUnlock(); }
    void SetNoteUpWeekProgress(int week) { SetNoteUpWeekUnlock(week); }
};
using IDefaultSelectionStorage = ISelectionStorage;

// The event id is looked up on each call and not kept, so a change of event needs no reload here.
// The in-use selections do not depend on the event.
class DefaultSelectionStorage : public PrefsStorage, public ISelectionStorage {
public:
    std::string GetInUseMap() override;
    std::string GetInUseNoteCharacter() override;
    std::string GetInUsePlayer() override;
    std::string GetInUseOpponent() override;
    std::string GetInUseCompanion() override;
    int GetStoryWeekUnlock() override;  // key: event id + "current-week-unlock"
    void SetStoryWeekUnlock(int week) override;
    void ClearInUseMap() override;
    void SetNoteUpWeekUnlock(int week) override;  // key: "current-week-unlock_" + event id
    int GetNoteUpWeekUnlock() override;
    void DeleteValue(std::string_view key) override { PrefsStorage::DeleteValue(key); }
};

// --- the registry -----------------------------------------------------------------------------
class StorageRegistry {
public:
    static StorageRegistry& Instance();

    // The registry keeps ownership of what these getters return; callers hold a reference and must
    // not delete it.
    IChallengeStorage& GetChallengeStorage();
    IAchievementStorage& GetAchievementStorage();
    ISelectionStorage& GetSelectionStorage();
    IFileStorage& GetFileStore();

private:
    // Null until the matching getter is first called. The pointers name the concrete classes
    // because the getters construct the object from the pointer's own type and only then return it
    // as its interface.
    std::unique_ptr<ChallengeStorage> challenge_;
    std::unique_ptr<AchievementStorage> achievement_;
    std::unique_ptr<DefaultSelectionStorage> selection_;
    std::unique_ptr<FileWriter> fileWriter_;
};

}  // namespace nf
