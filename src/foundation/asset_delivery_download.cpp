/*
 * Loads one week's asset pack at a time and builds stage templates from it on demand. LoadPack
 * drops the held pack and starts a routine that polls the request once per resume; Finish then
 * installs the bundle or reports failure. LoadMap serves templates from the installed bundle and
 * caches them by name until DropPack destroys them. A generation number shared by LoadPack and its
 * routines lets just the newest load report.
 */
#include "foundation/asset_delivery_download.hpp"

#include <cmath>

#include "engine/core/log.hpp"
#include "engine/core/serialize.hpp"
#include "engine/json/json.hpp"
#include "engine/store/files.hpp"

namespace nf {

namespace {

// Largest stage template read from a pack.
constexpr uint64_t kMaxTemplateBytes = 16u << 20;

}  // namespace

std::string AssetDeliveryDownload::FormatStatus(float progress) {
    // The negated test also catches NaN, for which every comparison is false, before the cast to
    // int below.
    if (!(progress >= 0.0f)) progress = 0.0f;
    if (progress > 1.0f) progress = 1.0f;
    // Both steps cut off instead of rounding: 0.456 gives about 4560, then 45%.
    const int hundredths = static_cast<int>(progress * 10000.0f);
    return "Downloading data..." + std::to_string(hundredths / 100) + "%";
}

std::string AssetDeliveryDownload::MapName(const std::string& songId, int difficulty) {
    // Any difficulty other than 0 and 2 gets the bare id.
    if (difficulty == 0) return songId + "-easy";
    if (difficulty == 2) return songId + "-hard";
    return songId;
}

void AssetDeliveryDownload::DropPack() {
    // Templates may already have been destroyed elsewhere, so the handle is checked first.
    for (auto& [name, h] : templates_)
        if (SceneObject* o = h.get()) DestroyImmediate(o);
    templates_.clear();
    // loadedBundle is a public shared pointer; the explicit Unload does not wait for other holders
    // to let go.
    if (loadedBundle) loadedBundle->Unload();
    loadedBundle.reset();
}

void AssetDeliveryDownload::OnDestroy() {
    DropPack();
    Singleton<AssetDeliveryDownload>::OnDestroy();
}

void AssetDeliveryDownload::LoadPack(const Song& song, Callback onSuccess, Callback onFail) {
    isDone = false;
    weekId.clear();
    statusText = FormatStatus(0.0f);
    DropPack();
    StartCoroutine(LoadPackRoutine(song, std::move(onSuccess), std::move(onFail), ++generation_));
}

void AssetDeliveryDownload::Finish(const AssetPackRequest& request, const Song& song, const Callback& onSuccess,
                                   const Callback& onFail) {
    // isDone means finished, not succeeded: after a failure it is true while loadedBundle stays
    // null and weekId empty.
    isDone = true;
    if (request.error() != AssetPackErrorCode::NoError || !request.bundle()) {
        Debug::LogError("Couldn't load pack " + song.weekId + " : " + ToString(request.error()));
        if (onFail) onFail();
        return;
    }
    // The bundle and week are set before onSuccess, so the callback can already call LoadMap.
    loadedBundle = request.bundle();
    weekId = song.weekId;
    if (onSuccess) onSuccess();
    Debug::Log("All asset packs loaded");
}

Coroutine AssetDeliveryDownload::LoadPackRoutine(Song song, Callback onSuccess, Callback onFail, int generation) {
    std::shared_ptr<AssetPackRequest> request = AssetPackService::RetrieveAssetBundlePackAsync(song.weekId);
    for (;;) {
        // Tested ahead of isDone and statusText; a replaced load therefore runs neither of its
        // callbacks.
        if (generation != generation_) {
            Debug::LogWarning("Asset pack " + song.weekId + ": a later load replaced this one; nothing installed");
            co_return;
        }
        if (request->isDone()) {
            Finish(*request, song, onSuccess, onFail);
            co_return;
        }
        statusText = FormatStatus(request->downloadProgress());
        // Polling pauses until the confirmation is answered; if the pack still waits for Wi-Fi
        // after the next Poll, the question is shown again.
        while (request->status() == AssetDeliveryStatus::WaitingForWifi) {
            bool answered = false;
            AssetPackService::ShowCellularDataConfirmation(request, [&answered](bool) { answered = true; });
            while (!answered) co_yield nullptr;
            request->Poll();
        }
        co_yield nullptr;
        request->Poll();
    }
}

SceneObject* AssetDeliveryDownload::LoadMap(const std::string& name) {
    if (!loadedBundle) return nullptr;
    if (!files::IsSafeFileId(name)) {
        Debug::LogError("Asset pack " + weekId + ": stage id \"" + name + "\" is not a safe file name; not loaded");
        return nullptr;
    }
    if (auto it = templates_.find(name); it != templates_.end()) {
        if (SceneObject* o = it->second.get()) return o;
        // The cached object is gone, so its entry is removed and the template is built anew.
        templates_.erase(it);
    }
    std::string entry = name + ".json";
    if (!loadedBundle->Contains(entry)) entry = name;
    if (!loadedBundle->Contains(entry)) return nullptr;
    // The size is checked before ReadText, so an oversized entry is never read into memory.
    const std::optional<uint64_t> size = loadedBundle->EntrySize(entry);
    if (!size || *size > kMaxTemplateBytes) {
        Debug::LogError("Asset pack " + weekId + ": " + entry + " is too large for a stage template");
        return nullptr;
    }
    const std::optional<std::string> text = loadedBundle->ReadText(entry);
    if (!text) return nullptr;
    const std::string label = weekId + ".zip:" + entry;
    json::ParseFailure failure;
    std::optional<nlohmann::json> node = json::ParseBounded<nlohmann::json>(*text, failure);
    if (!node) {
        Debug::LogError(label + ": " + failure.Message());
        return nullptr;
    }
    SceneObject* tmpl = serialize::LoadTemplate(*node, label);
    // Failed builds are not cached; a later call tries again.
    if (tmpl) templates_[name] = Handle<SceneObject>(tmpl);
    return tmpl;
}

}  // namespace nf
