#include "engine/core/scene.hpp"

#include <map>

#include "engine/core/log.hpp"
#include "engine/core/process_state.hpp"
#include "engine/core/run_status.hpp"
#include "engine/core/serialize.hpp"
#include "engine/core/time.hpp"
#include "engine/core/world.hpp"
#include "engine/json/json.hpp"
#include "engine/json/json_file.hpp"
#include "engine/store/files.hpp"

namespace nf {

namespace {
struct SceneState {
    std::map<std::string, SceneManager::Builder> builders;
    std::string active;
    std::string pendingName;
    bool pending = false;
    std::vector<std::shared_ptr<SceneLoadOperation>> asyncOps;
};
SceneState& st() {
    static SceneState s;
    return s;
}

// Scenes registered in code belong to the run that registered them: a later run finds a
// scene of that name in the content folder again, not the last run's stand-in.
NF_REGISTER_RESET("core.scene_builders", [] { st().builders.clear(); });

std::optional<std::filesystem::path> sceneFile(const std::string& name) {
    auto p = files::JoinRooted(files::ContentPath(), "Scenes/" + name + ".json");
    std::error_code ec;  // a name too long for the file system is no scene, not a fault
    if (!p || !std::filesystem::is_regular_file(*p, ec)) return std::nullopt;
    return p;
}

// A scene that cannot be built ends the run's purpose: logged and recorded.
void failBuild(const std::string& message) {
    Debug::LogError(message);
    RunStatus::Fail(message);
}

void build(const std::string& name) {
    World& w = World::Get();
    w.DestroySceneRoots();
    st().active = name;
    Time::timeSinceLevelLoad = 0.0f;
    auto& b = st().builders;
    if (auto it = b.find(name); it != b.end()) {
        try {
            it->second();
        } catch (const std::exception& e) {
            failBuild("Scene \"" + name + "\" builder failed: " + e.what());
        }
        return;
    }
    auto path = sceneFile(name);
    std::string label = "Scenes/" + name + ".json";
    std::string error = label + ": cannot be read: no such file";
    auto text = path ? json::ReadJsonText(*path, label, &error) : std::nullopt;
    if (!text) {
        failBuild("Scene file " + error);
        return;
    }
    auto j = json::ParseFileJson(*text, label, &error);
    if (!j) {
        failBuild(error);
        return;
    }
    serialize::LoadSceneObjects(*j, label);
}

bool refuseUnknown(const std::string& name) {
    if (SceneManager::SceneExists(name)) return false;
    std::error_code ec;
    auto p = name.empty() ? std::nullopt : files::JoinRooted(files::ContentPath(), "Scenes/" + name + ".json");
    if (p && std::filesystem::exists(*p, ec))
        Debug::LogError("Scene \"" + name + "\" cannot be loaded: Scenes/" + name + ".json is not a regular file");
    else
        Debug::LogError("Scene \"" + name + "\" cannot be loaded: there is no scene of that name");
    return true;
}
}  // namespace

void SceneManager::RegisterScene(const std::string& name, Builder builder) { st().builders[name] = std::move(builder); }
void SceneManager::UnregisterScene(const std::string& name) { st().builders.erase(name); }

bool SceneManager::SceneExists(const std::string& name) {
    if (name.empty()) return false;
    if (st().builders.count(name)) return true;
    return sceneFile(name).has_value();
}

bool SceneManager::LoadScene(const std::string& name) {
    if (refuseUnknown(name)) return false;
    st().pending = true;
    st().pendingName = name;
    return true;
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<SceneLoadOperation>();
    op->name_ = name;
    if (refuseUnknown(name)) {
        op->failed_ = true;
        op->Complete();
        return op;
    }
    st().asyncOps.push_back(op);
    return op;
}

void SceneManager::ReloadActiveScene() { LoadScene(st().active); }
std::string SceneManager::activeSceneName() { return st().active; }

bool SceneManager::LoadSceneImmediate(const std::string& name) {
    if (refuseUnknown(name)) return false;
    if (World::Get().inFrame) {
        // Tearing the scene down under running callbacks is not safe: switch at the frame's end.
        Debug::LogWarning("Scene \"" + name + "\" asked for immediately inside a frame; it loads at the end of the frame");
        return LoadScene(name);
    }
    build(name);
    return true;
}

void SceneManager::ProcessPending() {
    auto& s = st();
    // Async loads: "loading" takes the frame they were asked in; activation comes at the end
    // of a later frame once allowed. Only the first held operation can activate.
    std::shared_ptr<SceneLoadOperation> activate;
    for (auto& op : s.asyncOps) {
        if (op->progress_ < 0.9f) {
            op->progress_ = 0.9f;
            op->SetProgress(0.9f);
            continue;
        }
        if (!activate && op->allowSceneActivation) activate = op;
    }
    if (activate) {
        std::erase(s.asyncOps, activate);
        build(activate->name_);
        s.pending = false;
        activate->Complete();
        return;
    }
    if (s.pending) {
        s.pending = false;
        build(s.pendingName);
    }
}

void SceneManager::LoadSceneFromJson(const std::string& name, const nlohmann::json& scene) {
    World::Get().DestroySceneRoots();
    st().active = name;
    Time::timeSinceLevelLoad = 0.0f;
    serialize::LoadSceneObjects(scene, name);
}

void SceneManager::Reset() {
    st().active.clear();
    st().pending = false;
    st().asyncOps.clear();
}

}  // namespace nf
