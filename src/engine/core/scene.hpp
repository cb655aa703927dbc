#pragma once
// Scenes: named object sets built from content/Scenes/<Name>.json or from a registered
// builder function (a builder wins over a file of the same name).
//
// LoadScene(name) switches at the end of the current frame (after deferred destroys): the
// loaded scene's objects are destroyed (OnDisable/OnDestroy), DontDestroyOnLoad objects stay,
// the new scene's objects are built and woken, and their Starts run in the next frame.
// LoadSceneAsync(name) returns an operation whose progress reaches 0.9 at the end of the frame
// it was asked in; it activates at the end of a later frame once allowSceneActivation is true
// (progress 1 and isDone only then). An unknown name is refused with an error log and the
// current scene stays (the async form then returns an operation that is done at once with
// failed() true).
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/routine.hpp"

namespace nf {

class SceneLoadOperation : public AsyncOperation {
public:
    const std::string& sceneName() const { return name_; }
    bool failed() const { return failed_; }
    float progress() const override { return isDone() ? 1.0f : progress_; }

private:
    friend struct SceneManager;
    std::string name_;
    bool failed_ = false;
    float progress_ = 0.0f;
};

struct SceneManager {
    using Builder = std::function<void()>;
    // Builders create objects with SceneObject::Create etc.; they run with the new scene active.
    static void RegisterScene(const std::string& name, Builder builder);
    // Drops a registered builder: the name is a scene file's again, or no scene.
    static void UnregisterScene(const std::string& name);
    static bool SceneExists(const std::string& name);

    static bool LoadScene(const std::string& name);
    static std::shared_ptr<SceneLoadOperation> LoadSceneAsync(const std::string& name);
    static void ReloadActiveScene();
    static std::string activeSceneName();
    // Builds the scene now (harness and start-up). Inside a frame it falls back to LoadScene
    // with a warning. Builders' objects wake as they are created; file scenes wake once
    // every object of the file exists and references are resolved.
    static bool LoadSceneImmediate(const std::string& name);

    // Replaces the loaded scene now with one built from a scene node (tests and tools; same
    // rules as a scene file, errors labelled with `name`).
    static void LoadSceneFromJson(const std::string& name, const nlohmann::json& scene);

    // Engine internals: called in the scene-switch phase of the frame.
    static void ProcessPending();
    static void Reset();
};

}  // namespace nf
