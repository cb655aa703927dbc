#pragma once
// A stage whose scenery changes during the song carries a mod loader (on the object its
// stage record's `allModLoader` names). The round waits until the loader's first stages are
// loaded, at most kStageModLoadTimeLimit seconds of real time, then lets it show the first
// one. The loader itself belongs to the app shell; it implements this interface.
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"

namespace nf {

class IStageModLoader {
public:
    virtual ~IStageModLoader() = default;
    virtual bool IsLoadMapDone() const = 0;
    virtual void SetCurrentMap() = 0;
};

inline constexpr float kStageModLoadTimeLimit = 20.0f;

// The mod loader among the object's components, or nullptr.
IStageModLoader* FindStageModLoader(SceneObject* object);

// Waits until the loader on the object has loaded (or the time limit passed: an error log,
// the round goes on with the stage as it is), then shows its first stage. Nothing without a
// loader.
Coroutine WaitForStageMods(Handle<SceneObject> loaderObject);

}  // namespace nf
