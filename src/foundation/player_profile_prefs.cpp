#include "foundation/player_profile_prefs.hpp"
#include "engine/core/process_state.hpp"

#include <optional>

#include "engine/store/prefs.hpp"
#include "foundation/game_constants.hpp"

namespace nf {
namespace {
std::optional<std::string>& GunCache() {
    static std::optional<std::string> gun;
    return gun;
}
}  // namespace

std::string& PlayerProfilePrefs::currentGunId() {
    auto& gun = GunCache();
    if (!gun) gun = GetCurrentGunId();
    return *gun;
}

int PlayerProfilePrefs::GetGamePlayCount() { return PlayerPrefs::GetInt("number_time_play_game", 0); }
void PlayerProfilePrefs::SetGamePlayCount(int count) {
    PlayerPrefs::SetInt("number_time_play_game", count);
    PlayerPrefs::Save();
}
void PlayerProfilePrefs::IncrementGamePlayCount() { SetGamePlayCount(GetGamePlayCount() + 1); }
int PlayerProfilePrefs::GetSongPlayCount() { return PlayerPrefs::GetInt("number_time_play_song", 0); }
void PlayerProfilePrefs::SetSongPlayCount(int count) {
    PlayerPrefs::SetInt("number_time_play_song", count);
    PlayerPrefs::Save();
}
void PlayerProfilePrefs::IncrementSongPlayCount() { SetSongPlayCount(GetSongPlayCount() + 1); }
int PlayerProfilePrefs::GetPlayerExp() { return PlayerPrefs::GetInt(PLAYER_EXP_KEY, 0); }
bool PlayerProfilePrefs::IsCharacterUnlocked(std::string_view characterId) {
    return PlayerPrefs::GetInt("unlock_char_" + std::string(characterId), 0) > 0;
}
void PlayerProfilePrefs::SetCharacterUnlocked(std::string_view characterId, int value) {
    PlayerPrefs::SetInt("unlock_char_" + std::string(characterId), value);
    PlayerPrefs::Save();
}
std::string PlayerProfilePrefs::GetCurrentGunId() {
    return PlayerPrefs::GetString("current_gun_id", GameConstants::DEFAULT_GUN_ID);
}
void PlayerProfilePrefs::SetCurrentGunId(std::string_view gunId) { PlayerPrefs::SetString("current_gun_id", gunId); }

bool PlayerProfilePrefs::CountHomeVisit() {
    if (!isFirstHomeVisit) return false;
    IncrementGamePlayCount();
    isFirstHomeVisit = false;
    return true;
}

void PlayerProfilePrefs::ResetRunState() {
    isFreeRevivalUsed = false;
    isFirstHomeVisit = true;
    GunCache().reset();
}

NF_REGISTER_RESET("foundation.player_profile_run_state", [] { PlayerProfilePrefs::ResetRunState(); });

}  // namespace nf
