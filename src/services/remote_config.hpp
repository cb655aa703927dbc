#pragma once
// Remote configuration: the operator's values over the game constants, across runs.
//
// The remote values are the platform's (analytics::RemoteValues: a readiness flag and a text
// per key), loaded from "remote_values.json" in the persistent data folder when that file
// exists, else fetched from ServiceSettings::RemoteValuesUrl(). Every key read while they are
// ready is cached as one text preference named like the key (also an empty text); while they
// are not ready the cached text answers. So a run starts from the previous run's answer.
//
// RemoteConfig (one per run, kept across scenes):
//   Awake   - a second instance destroys its object; the first becomes ins(), applies the
//             cached values (LoadNewConfig), starts loading the remote values and raises
//             onRemoteConfigLoad;
//   Update  - in the first frame the values are ready: isLoad, LoadNewConfig (now from the
//             server, refreshing the cache), onRemoteConfigLoad. Nothing after that.
// LoadNewConfig applies the 66 loader keys in their fixed order, then the eight keys that
// only receive remote values (the four colours, MNBGEN, NTPGCSRATE, MTSMN, MTMNCL). A text
// that does not parse as the key's type leaves the constant as it was; no range is checked
// here (the readers that index or divide clamp what they read).
// All getters are static and work with or without an instance.
#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "foundation/game_constants.hpp"

namespace nf {

class RemoteConfig : public MonoBehaviour {
public:
    static constexpr const char* TypeName = "RemoteConfig";
    static constexpr size_t kMaxKeyLength = 12;
    static constexpr const char* kKeyTooLongLog = "ERROR : KEY IS NOT ALLOW THAN 12";
    static constexpr const char* kValuesFileName = "remote_values.json";
    static constexpr size_t kMaxValuesBytes = 256 * 1024;   // file or server answer
    static constexpr double kFetchTimeoutSeconds = 15.0;

    using RemoteConfigLoadHandler = std::function<void()>;
    using Type = GameConstants::RemoteType;
    struct Key {
        const char* key;
        Type type;
    };
    static const std::array<Key, 66>& LoaderKeys();
    static const std::array<Key, 8>& RemoteOnlyKeys();

    // The live instance, or nullptr.
    static RemoteConfig* ins() { return Instance().get(); }
    // Makes the kept object that carries the component (once per run; later calls return it).
    static RemoteConfig* Create();

    bool isLoad = false;
    // Runs after each application, in the order added.
    void AddOnRemoteConfigLoad(RemoteConfigLoadHandler handler) { onRemoteConfigLoad.push_back(std::move(handler)); }
    std::vector<RemoteConfigLoadHandler> onRemoteConfigLoad;

    // Development overrides, consulted only while inEditor is set (never in the player's build).
    static inline bool inEditor = false;
    static inline std::vector<std::string> editorOverrideKeys = {"OBOXT"};
    static inline std::vector<std::string> editorOverrideValues = {"2.5"};

    static std::string GetRemoteString(std::string_view key);
    static std::string GetRemoteString(std::string_view key, std::string_view defaultValue);
    static int GetRemoteInt(std::string_view key, int defaultValue);
    static float GetRemoteFloat(std::string_view key, float defaultValue);
    static ColorRGBA GetRemoteColor(std::string_view key, const ColorRGBA& defaultValue);

    static void LoadNewConfig();

    // Loads the platform's values from the data-folder file, else from the server. Failures
    // (missing, unreadable, too big, not a JSON object, no answer) are logged with the source
    // and leave the values not ready.
    static void StartLoadingRemoteValues();

    static void VisitFields(FieldVisitor&, RemoteConfig&) {}

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    static Handle<RemoteConfig>& Instance();
    void RaiseLoaded();
};

}  // namespace nf
