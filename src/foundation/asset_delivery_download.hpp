#pragma once
// The process-wide loader of a story week's asset pack: the song-start routines ask it for
// the pack of a song that is not part of the application, and the round takes the song's
// stage template from it.
//
// Each LoadPack draws a new generation: a load that was superseded by a later LoadPack and
// ends late installs nothing and writes none of the loader's fields (only the newest load
// reports). The held pack is dropped at the start of every load, also for the same week.
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/routine.hpp"
#include "engine/store/bundle.hpp"
#include "foundation/singleton.hpp"
#include "foundation/song.hpp"
#include "platform/asset_pack_service.hpp"

namespace nf {

class AssetDeliveryDownload : public Singleton<AssetDeliveryDownload> {
public:
    using Callback = std::function<void()>;

    bool isDone = false;
    std::shared_ptr<AssetBundle> loadedBundle;
    std::string weekId;
    std::string statusText;

    void LoadPack(const Song& song, Callback onSuccess = {}, Callback onFail = {});
    bool HasLoadedMap() const { return loadedBundle != nullptr; }
    // The stage template of that name in the held pack ("<name>.json", or the bare name),
    // built once per pack; null when absent, unreadable or not a safe file id (logged).
    SceneObject* LoadMap(const std::string& name);
    // The template name of a song's stage for a difficulty: the id, or id + "-easy"/"-hard".
    static std::string MapName(const std::string& songId, int difficulty);

    // "Downloading data...N%" for a download progress from 0 to 1.
    static std::string FormatStatus(float progress);

    void OnDestroy() override;

private:
    Coroutine LoadPackRoutine(Song song, Callback onSuccess, Callback onFail, int generation);
    void DropPack();
    void Finish(const AssetPackRequest& request, const Song& song, const Callback& onSuccess, const Callback& onFail);

    int generation_ = 0;
    std::unordered_map<std::string, Handle<SceneObject>> templates_;
};

}  // namespace nf
