#pragma once
// Which game intro clips the player has seen, kept in the player preferences.
#include <string_view>

#include "foundation/prefs_storage.hpp"
#include "shell/game_intro_data.hpp"

namespace nf {

// --- game intros seen -----------------------------------------------------------------------
class IGameIntroStorage : public virtual IKeyValueStorage {
public:
    virtual bool IsIntroSeen(const GameIntroData& intro) = 0;
    virtual void MarkIntroSeen(const GameIntroData& intro, bool flag = true) = 0;
};

class GameIntroStorage : public PrefsStorage, public IGameIntroStorage {
public:
    bool IsIntroSeen(const GameIntroData& intro) override;
    void MarkIntroSeen(const GameIntroData& intro, bool flag = true) override;  // flag is not used
    void DeleteValue(std::string_view key) override { PrefsStorage::DeleteValue(key); }

    // The one intro storage of the app.
    static GameIntroStorage& Shared();
};

}  // namespace nf
