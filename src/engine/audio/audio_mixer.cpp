/*
 * Builds mixers and answers gain queries about them. Loading narrows in steps: a content path
 * becomes a file path, the file becomes text, the text becomes group descriptions and parameter
 * names, and Create checks those and turns names into indices. A step that fails logs its reason
 * and returns null, so a mixer exists only once its tree is valid. After construction the groups,
 * parents and parameters stay fixed, and just the current volumes change, behind the mutex. Group
 * handles share ownership of their mixer and ask it by index.
 */
#include "engine/audio/audio_mixer.hpp"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/json/json.hpp"
#include "engine/store/files.hpp"

namespace nf {
namespace {

// NaN fails the comparison with 0 and becomes the minimum, so an undefined volume turns into
// silence; +infinity becomes the maximum.
float ClampDb(float dB) {
    if (!std::isfinite(dB)) return dB > 0 ? AudioMixer::kMaxDb : AudioMixer::kMinDb;
    return std::clamp(dB, AudioMixer::kMinDb, AudioMixer::kMaxDb);
}

// The file being read by LoadFromFile, named in its errors.
std::string& readingFile() {
    // Empty except while LoadFromFile runs, so a mixer made straight from JSON text or through
    // Create logs no file name.
    static std::string file;
    return file;
}

void LogMixerError(std::string_view name, std::string_view reason) {
    const std::string& file = readingFile();
    Debug::LogError("Audio mixer '" + std::string(name) + "' could not be loaded: " + std::string(reason) +
                    (file.empty() ? std::string() : " (" + file + ")"));
}

}  // namespace

std::string AudioMixerGroup::name() const { return *this ? mixer->GroupName(index) : ""; }

float AudioMixerGroup::LinearGain() const { return *this ? mixer->LinearGain(index) : 1.f; }

float AudioMixer::DbToLinear(float dB) {
    // At exactly -80 dB the formula would still give 0.0001, so the bottom of the range is cut to
    // a true 0. The negated test also sends NaN to 0. Above that, -20 dB gives 0.1 and +20 dB
    // gives 10.
    if (!(dB > kMinDb)) return 0.f;
    return std::pow(10.f, std::min(dB, kMaxDb) / 20.f);
}

std::shared_ptr<AudioMixer> AudioMixer::Create(std::string name,
                                               std::vector<AudioMixerGroupDesc> groups,
                                               std::map<std::string, std::string> exposed) {
    if (groups.empty()) {
        LogMixerError(name, "no groups");
        return nullptr;
    }
    // The parent's index for each group, in list order: Master, Music under Master and Drums under
    // Music give {-1, 0, 1}.
    std::vector<int> parents;
    std::map<std::string, int, std::less<>> index;
    for (size_t i = 0; i < groups.size(); ++i) {
        auto& g = groups[i];
        if (g.name.empty()) {
            LogMixerError(name, "a group has no name");
            return nullptr;
        }
        if (index.count(g.name)) {
            LogMixerError(name, "group \"" + g.name + "\" is listed twice");
            return nullptr;
        }
        if (i == 0) {
            if (!g.parent.empty()) {
                LogMixerError(name, "the first group \"" + g.name + "\" must be the root");
                return nullptr;
            }
            parents.push_back(-1);
        } else {
            // Only groups earlier in the list are in the map yet, so a parent's index is smaller
            // than its child's and the walk in LinearGain must end at the root. An empty parent,
            // or the group's own name, fails here as unknown.
            auto it = index.find(g.parent);
            if (it == index.end()) {
                LogMixerError(name, "group \"" + g.name + "\" has unknown parent \"" +
                                        g.parent + "\"");
                return nullptr;
            }
            parents.push_back(it->second);
        }
        // Clamped in the description itself, so ClearFloat later restores a value that is already
        // in range.
        g.volumeDb = ClampDb(g.volumeDb);
        index[g.name] = int(i);
    }
    std::map<std::string, int, std::less<>> params;
    // Several parameters may drive the same group. An empty parameter name is refused with the
    // same message as an unknown group.
    for (auto& [param, group] : exposed) {
        auto it = index.find(group);
        if (param.empty() || it == index.end()) {
            LogMixerError(name, "exposed parameter \"" + param + "\" names unknown group \"" +
                                    group + "\"");
            return nullptr;
        }
        params[param] = it->second;
    }
    // The object must be owned by a shared_ptr, because master and FindGroup call
    // shared_from_this.
    return std::make_shared<AudioMixer>(Token{}, std::move(name), std::move(groups),
                                        std::move(parents), std::move(params));
}

// Checks only the shape of the document; unique names and existing parents are left to Create.
std::shared_ptr<AudioMixer> AudioMixer::LoadFromJson(std::string_view json,
                                                     std::string fallbackName) {
    nf::json::ParseFailure failure;
    std::optional<nlohmann::json> parsed = nf::json::ParseBounded<nlohmann::json>(json, failure);
    if (!parsed || !parsed->is_object()) {
        LogMixerError(fallbackName, parsed ? "not a JSON object" : "not a JSON object: " + failure.Message());
        return nullptr;
    }
    const nlohmann::json& doc = *parsed;
    // From here on errors carry the asset's own name if it has one. A "name" that is not a string
    // is ignored rather than refused.
    std::string name = fallbackName;
    if (auto it = doc.find("name"); it != doc.end() && it->is_string())
        name = it->get<std::string>();
    auto groupsIt = doc.find("groups");
    if (groupsIt == doc.end() || !groupsIt->is_array()) {
        LogMixerError(name, "\"groups\" must be an array");
        return nullptr;
    }
    std::vector<AudioMixerGroupDesc> groups;
    for (const auto& g : *groupsIt) {
        if (!g.is_object() || !g.contains("name") || !g["name"].is_string()) {
            LogMixerError(name, "every group needs a \"name\" text");
            return nullptr;
        }
        // A missing parent stays empty, which Create accepts for the first group alone, and a
        // missing volume stays at 0 dB.
        AudioMixerGroupDesc d;
        d.name = g["name"].get<std::string>();
        if (g.contains("parent")) {
            if (!g["parent"].is_string()) {
                LogMixerError(name, "\"parent\" of \"" + d.name + "\" must be a text");
                return nullptr;
            }
            d.parent = g["parent"].get<std::string>();
        }
        if (g.contains("volume")) {
            if (!g["volume"].is_number()) {
                LogMixerError(name, "\"volume\" of \"" + d.name + "\" must be a number");
                return nullptr;
            }
            d.volumeDb = g["volume"].get<float>();
        }
        groups.push_back(std::move(d));
    }
    std::map<std::string, std::string> exposed;
    if (auto it = doc.find("exposed"); it != doc.end()) {
        if (!it->is_object()) {
            LogMixerError(name, "\"exposed\" must be an object");
            return nullptr;
        }
        for (auto& [param, group] : it->items()) {
            if (!group.is_string()) {
                LogMixerError(name, "exposed parameter \"" + param + "\" must name a group");
                return nullptr;
            }
            exposed[param] = group.get<std::string>();
        }
    }
    return Create(std::move(name), std::move(groups), std::move(exposed));
}

std::shared_ptr<AudioMixer> AudioMixer::LoadFromFile(const std::filesystem::path& path) {
    // The destructor clears the name on every way out, and it runs after LoadFromJson has
    // returned, so errors from parsing and from Create still name the file.
    struct Reading {
        explicit Reading(const std::filesystem::path& p) { readingFile() = p.string(); }
        ~Reading() { readingFile().clear(); }
    } reading(path);
    std::string reason;
    auto text = files::ReadFileText(path, &reason, json::kMaxTextBytes);
    if (!text) {
        LogMixerError(path.stem().string(), "cannot read " + path.string() + ": " + reason);
        return nullptr;
    }
    return LoadFromJson(*text, path.stem().string());
}

std::shared_ptr<AudioMixer> AudioMixer::LoadFromContent(std::string_view logicalPath) {
    auto joined = files::JoinRooted(files::ContentPath(), logicalPath);
    if (!joined) {
        LogMixerError(logicalPath, "refused content path");
        return nullptr;
    }
    // Whatever follows the last dot counts as an extension: "music" becomes "music.json", but
    // "music.v2" is opened as it stands.
    if (!joined->has_extension()) *joined += ".json";
    return LoadFromFile(*joined);
}

AudioMixer::AudioMixer(Token, std::string name, std::vector<AudioMixerGroupDesc> groups,
                       std::vector<int> parents, std::map<std::string, int, std::less<>> exposed)
    : name_(std::move(name)),
      groups_(std::move(groups)),
      parents_(std::move(parents)),
      exposed_(std::move(exposed)) {
    // Reads the member, since the parameter has been moved from by now.
    for (auto& g : groups_) volumeDb_.push_back(g.volumeDb);
}

AudioMixerGroup AudioMixer::FindGroup(std::string_view groupName) {
    // The handle shares ownership, so a mixer lives at least as long as a voice routed to one of
    // its groups.
    for (size_t i = 0; i < groups_.size(); ++i)
        if (groups_[i].name == groupName) return {shared_from_this(), int(i)};
    return {};
}

std::vector<std::string> AudioMixer::exposedParameters() const {
    std::vector<std::string> out;
    for (auto& [k, v] : exposed_) out.push_back(k);
    return out;
}

bool AudioMixer::SetFloat(std::string_view parameter, float dB) {
    auto it = exposed_.find(parameter);
    if (it == exposed_.end()) return false;
    // The setter takes mutex_ itself and the mutex is not recursive, so it must not be held here.
    // An out-of-range value is clamped and still counts as success.
    SetGroupVolumeDb(it->second, dB);
    return true;
}

std::optional<float> AudioMixer::GetFloat(std::string_view parameter) const {
    auto it = exposed_.find(parameter);
    if (it == exposed_.end()) return std::nullopt;
    return GroupVolumeDb(it->second);
}

bool AudioMixer::GetFloat(std::string_view parameter, float& dB) const {
    auto v = GetFloat(parameter);
    // An unknown parameter leaves dB as the caller set it.
    if (v) dB = *v;
    return v.has_value();
}

bool AudioMixer::ClearFloat(std::string_view parameter) {
    auto it = exposed_.find(parameter);
    if (it == exposed_.end()) return false;
    SetGroupVolumeDb(it->second, groups_[size_t(it->second)].volumeDb);
    return true;
}

void AudioMixer::SetGroupVolumeDb(int group, float dB) {
    // An index out of range is ignored here, while the getters answer with neutral values: 0 dB,
    // gain 1, an empty name or parent -1.
    if (group < 0 || group >= groupCount()) return;
    std::lock_guard lock(mutex_);
    volumeDb_[size_t(group)] = ClampDb(dB);
}

float AudioMixer::GroupVolumeDb(int group) const {
    if (group < 0 || group >= groupCount()) return 0.f;
    std::lock_guard lock(mutex_);
    return volumeDb_[size_t(group)];
}

float AudioMixer::LinearGain(int group) const {
    if (group < 0 || group >= groupCount()) return 1.f;
    // Held for the whole walk, so the product comes from one consistent set of volumes. With
    // Master at -6 dB and Music at -20 dB, Music gets about 0.1 * 0.5 = 0.05; a silent ancestor
    // makes the result 0.
    std::lock_guard lock(mutex_);
    float gain = 1.f;
    for (int g = group; g >= 0; g = parents_[size_t(g)]) gain *= DbToLinear(volumeDb_[size_t(g)]);
    return gain;
}

std::string AudioMixer::GroupName(int group) const {
    // No lock is needed, since names and parents do not change after construction.
    return group >= 0 && group < groupCount() ? groups_[size_t(group)].name : "";
}

int AudioMixer::GroupParent(int group) const {
    return group >= 0 && group < groupCount() ? parents_[size_t(group)] : -1;
}

}  // namespace nf
