/*
 * Keeps one integer preference per clip under a key built from its url, so two entries with the
 * same url share one seen mark.
 */
#include "shell/game_intro_storage.hpp"

#include <string>

namespace nf {

// --- intros --------------------------------------------------------------------------------------
bool GameIntroStorage::IsIntroSeen(const GameIntroData& intro) {
    return GetValue("gameintro-" + intro.url, 0) != 0;
}
void GameIntroStorage::MarkIntroSeen(const GameIntroData& intro, bool) { SetValue("gameintro-" + intro.url, 1); }

GameIntroStorage& GameIntroStorage::Shared() {
    static GameIntroStorage storage;
    return storage;
}

}  // namespace nf
