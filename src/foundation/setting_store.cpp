/*
 * Reads and writes each setting straight through PlayerPrefs, with no cached copy. Reads check
 * that the key exists and then that its type matches; some setters also save at once.
 */
#include "foundation/setting_store.hpp"

#include "engine/core/log.hpp"
#include "engine/store/prefs.hpp"

namespace nf {
namespace {

// Two different defaults tell "stored with another type" from a stored value that equals
// the default: only a key the typed read cannot see returns each default unchanged.
constexpr int kProbeA = -2147483647;
constexpr int kProbeB = 2147483646;

void LogWrongType(const char* key) {
    Debug::LogError(std::string("Setting \"") + key + "\" is stored with another type; using its default");
}

// A stored 5 returns after the first read. A stored -2147483647 equals kProbeA, but the second
// read returns it again and not kProbeB, so it counts as real. A value of another type returns
// both probes, and the fallback is used.
int ReadInt(const char* key, int fallback) {
    if (!PlayerPrefs::HasKey(key)) return fallback;
    const int a = PlayerPrefs::GetInt(key, kProbeA);
    if (a != kProbeA) return a;
    if (PlayerPrefs::GetInt(key, kProbeB) == kProbeB) {
        LogWrongType(key);
        return fallback;
    }
    return a;
}

float ReadFloat(const char* key, float fallback) {
    if (!PlayerPrefs::HasKey(key)) return fallback;
    const float a = PlayerPrefs::GetFloat(key, -1.0e30f);
    // Exact comparison works because an unseen value hands back the very default passed in. The
    // second read uses the opposite sign, as in ReadInt.
    if (a != -1.0e30f) return a;
    if (PlayerPrefs::GetFloat(key, 1.0e30f) == 1.0e30f) {
        LogWrongType(key);
        return fallback;
    }
    return a;
}

}  // namespace

// The fallback of 1 makes a missing flag read as on; a stored 0 or negative number reads as off.
bool SettingStore::Flag(const char* key) { return ReadInt(key, 1) > 0; }
void SettingStore::SetFlag(const char* key, bool on) { PlayerPrefs::SetInt(key, on ? 1 : 0); }

void SettingStore::setIsFlashLightEnable(bool v) {
    SetFlag(Keys::FLASH_LIGHT, v);
    PlayerPrefs::Save();
}

float SettingStore::timeNoteDelay() { return ReadFloat(Keys::NOTE_DELAY, 0.0f); }
void SettingStore::setTimeNoteDelay(float ms) { PlayerPrefs::SetFloat(Keys::NOTE_DELAY, ms); }

float SettingStore::PlayerSensitivity() { return ReadFloat(Keys::PLAYER_SENSITIVITY, kDefaultSensitivity); }
void SettingStore::setPlayerSensitivity(float v) {
    PlayerPrefs::SetFloat(Keys::PLAYER_SENSITIVITY, v);
    PlayerPrefs::Save();
}

int SettingStore::CurrentNoteDirection() { return ReadInt(Keys::NOTE_DIRECTION, kDefaultNoteDirection); }
void SettingStore::setCurrentNoteDirection(int v) {
    PlayerPrefs::SetInt(Keys::NOTE_DIRECTION, v);
    PlayerPrefs::Save();
}

}  // namespace nf
