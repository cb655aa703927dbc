/*
 * Finds a stage's mod loader through its interface and polls it between yields until its map is
 * done or the time limit passes.
 */
#include "gameplay/stage_mod_loader.hpp"

#include "engine/core/log.hpp"
#include "engine/core/time.hpp"

#include <string>

namespace nf {

IStageModLoader* FindStageModLoader(SceneObject* object) {
    if (!object) return nullptr;
    for (Component* c : object->components())
        if (auto* loader = dynamic_cast<IStageModLoader*>(c)) return loader;
    return nullptr;
}

Coroutine WaitForStageMods(Handle<SceneObject> loaderObject) {
    if (!FindStageModLoader(loaderObject.get())) co_return;
    const float until = Time::realtimeSinceStartup + kStageModLoadTimeLimit;
    // The loader is looked up afresh on each pass because the object may go away during a yield.
    // The loop then ends and no stage is shown. A wait begun at 5 s gives up at 25 s.
    while (FindStageModLoader(loaderObject.get()) && !FindStageModLoader(loaderObject.get())->IsLoadMapDone()) {
        if (Time::realtimeSinceStartup >= until) {
            Debug::LogError("LoadMapData: the mod stages of " + loaderObject->name + " did not load within " +
                            std::to_string(int(kStageModLoadTimeLimit)) + " s; the round goes on without them");
            co_return;
        }
        co_yield nullptr;
    }
    if (IStageModLoader* loader = FindStageModLoader(loaderObject.get())) loader->SetCurrentMap();
}

}  // namespace nf
