#pragma once
// Mixer assets: a tree of groups, each with a volume in decibels, and named parameters
// exposed to game code that set a group's volume.
//
// - A group's linear gain is 10^(dB/20) times its parent's; -80 dB or less is silence.
//   Volumes are clamped to [-80, +20] dB.
// - SetFloat(name, dB) / GetFloat(name) work on exposed parameters only and return
//   false / nullopt for unknown names. ClearFloat puts the asset's own value back.
// - An asset is a small JSON file:
//     { "name": "MainMixer",
//       "groups": [ { "name": "Master", "volume": 0 },
//                   { "name": "Music", "parent": "Master", "volume": -3 },
//                   { "name": "SFX",   "parent": "Master" } ],
//       "exposed": { "Music Volume": "Music" } }
//   The first group is the root; every other group names a parent listed before it, so
//   the groups always form a tree. Bad files are refused with an error log.
// - Thread-safe: the device thread reads gains while game code sets parameters.
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nf {

class AudioMixer;

// An output group: the mixer that owns it and the group's index. A default group (no
// mixer) sends straight to the output at unity gain.
struct AudioMixerGroup {
    std::shared_ptr<AudioMixer> mixer;
    int index = -1;

    explicit operator bool() const { return mixer != nullptr && index >= 0; }
    std::string name() const;
    float LinearGain() const;   // 1 for a default group
    bool operator==(const AudioMixerGroup& o) const {
        return mixer == o.mixer && index == o.index;
    }
};

struct AudioMixerGroupDesc {
    std::string name;
    std::string parent;   // empty only for the first (root) group
    float volumeDb = 0.f;
};

class AudioMixer : public std::enable_shared_from_this<AudioMixer> {
    struct Token {};

public:
    static constexpr float kMinDb = -80.f;
    static constexpr float kMaxDb = 20.f;
    static float DbToLinear(float dB);

    // exposed: parameter name -> group name.
    static std::shared_ptr<AudioMixer> Create(std::string name,
                                              std::vector<AudioMixerGroupDesc> groups,
                                              std::map<std::string, std::string> exposed = {});
    static std::shared_ptr<AudioMixer> LoadFromJson(std::string_view json,
                                                    std::string fallbackName = "Mixer");
    static std::shared_ptr<AudioMixer> LoadFromFile(const std::filesystem::path& path);
    // Logical content path; ".json" is appended when the path has no extension.
    static std::shared_ptr<AudioMixer> LoadFromContent(std::string_view logicalPath);

    AudioMixer(Token, std::string name, std::vector<AudioMixerGroupDesc> groups,
               std::vector<int> parents, std::map<std::string, int, std::less<>> exposed);

    const std::string& name() const { return name_; }
    int groupCount() const { return int(groups_.size()); }
    AudioMixerGroup master() { return {shared_from_this(), 0}; }
    AudioMixerGroup FindGroup(std::string_view groupName);   // invalid group when absent
    std::vector<std::string> exposedParameters() const;

    bool SetFloat(std::string_view parameter, float dB);
    std::optional<float> GetFloat(std::string_view parameter) const;
    bool GetFloat(std::string_view parameter, float& dB) const;
    bool ClearFloat(std::string_view parameter);

    void SetGroupVolumeDb(int group, float dB);
    float GroupVolumeDb(int group) const;
    float LinearGain(int group) const;   // the product along the path to the root
    std::string GroupName(int group) const;
    int GroupParent(int group) const;

private:
    std::string name_;
    std::vector<AudioMixerGroupDesc> groups_;   // names and asset volumes, fixed
    std::vector<int> parents_;                  // -1 for the root
    std::map<std::string, int, std::less<>> exposed_;
    mutable std::mutex mutex_;
    std::vector<float> volumeDb_;   // current volumes, guarded by mutex_
};

using AudioMixerPtr = std::shared_ptr<AudioMixer>;

}  // namespace nf
