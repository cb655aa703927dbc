#pragma once
// Downloaded asset packs: a week's stages delivered beside the application, as a folder
// "<persistent data>/packs/<weekId>/" or a zip "<persistent data>/packs/<weekId>.zip",
// each holding stage templates "maps/<name>.json". One pack is loaded at a time.
//
// Week ids and stage names come from song data and stage lists: only safe file ids become
// paths (anything else is refused with a log naming the id); zip entries go through the
// bundle reader's own checks.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/handle.hpp"
#include "engine/core/object.hpp"
#include "engine/store/bundle.hpp"
#include "foundation/song.hpp"

namespace nf {

class AssetDeliveryDownload {
public:
    static constexpr const char* kPackFolder = "packs";

    static AssetDeliveryDownload& Instance();

    std::string weekId;          // week of the loaded pack ("" when none)
    bool isDone = false;         // the last LoadPack attempt has ended
    std::string statusText;      // "Downloading data...{0}%"

    // Loads the song's week pack; calls done or fail (either may be empty) when it ends.
    void LoadPack(const Song& song, const std::function<void()>& done = {}, const std::function<void()>& fail = {});
    bool HasLoadedMap() const { return loaded_; }
    // The stage template of that name from the pack, or nullptr (logged when unsafe or bad).
    SceneObject* LoadMap(const std::string& mapName);
    void Unload();

private:
    bool OpenPack(const std::string& week);
    std::optional<std::string> ReadStageText(const std::string& mapName) const;

    bool loaded_ = false;
    std::filesystem::path folder_;            // a folder pack, or empty
    std::unique_ptr<AssetBundle> bundle_;     // a zip pack, or null
    std::map<std::string, Handle<SceneObject>> templates_;
};

}  // namespace nf
