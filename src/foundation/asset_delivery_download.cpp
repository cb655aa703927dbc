#include "foundation/asset_delivery_download.hpp"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/core/process_state.hpp"
#include "engine/core/serialize.hpp"
#include "engine/store/files.hpp"

namespace nf {

namespace {
NF_REGISTER_RESET("foundation.asset_delivery", [] { AssetDeliveryDownload::Instance().Unload(); });
}  // namespace

AssetDeliveryDownload& AssetDeliveryDownload::Instance() {
    static AssetDeliveryDownload instance;
    return instance;
}

void AssetDeliveryDownload::Unload() {
    for (auto& [name, t] : templates_)
        if (t) DestroyImmediate(t);
    templates_.clear();
    bundle_.reset();
    folder_.clear();
    loaded_ = false;
    weekId.clear();
    isDone = false;
    statusText.clear();
}

bool AssetDeliveryDownload::OpenPack(const std::string& week) {
    if (!files::IsSafeFileId(week)) {
        Debug::LogError("Asset pack: week id \"" + week + "\" is not a safe file name; not loaded");
        return false;
    }
    const std::filesystem::path base = files::PersistentDataPath() / kPackFolder;
    std::error_code ec;
    if (std::filesystem::is_directory(base / week, ec)) {
        folder_ = base / week;
        return true;
    }
    if (std::filesystem::is_regular_file(base / (week + ".zip"), ec)) {
        bundle_ = AssetBundle::Open(base / (week + ".zip"));
        return bundle_ != nullptr;
    }
    Debug::LogError("Asset pack: no pack for week " + week + " in " + base.string());
    return false;
}

void AssetDeliveryDownload::LoadPack(const Song& song, const std::function<void()>& done,
                                     const std::function<void()>& fail) {
    Unload();
    statusText = "Downloading data...0%";
    loaded_ = OpenPack(song.weekId);
    if (loaded_) weekId = song.weekId;
    isDone = true;
    statusText = loaded_ ? "Downloading data...100%" : statusText;
    if (loaded_ && done) done();
    if (!loaded_ && fail) fail();
}

std::optional<std::string> AssetDeliveryDownload::ReadStageText(const std::string& mapName) const {
    const std::string entry = "maps/" + mapName + ".json";
    if (bundle_) return bundle_->Contains(entry) ? bundle_->ReadText(entry) : std::nullopt;
    std::ifstream in(folder_ / entry, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

SceneObject* AssetDeliveryDownload::LoadMap(const std::string& mapName) {
    if (!loaded_) return nullptr;
    if (!files::IsSafeFileId(mapName)) {
        Debug::LogError("Asset pack " + weekId + ": stage id \"" + mapName + "\" is not a safe file name; not loaded");
        return nullptr;
    }
    if (auto it = templates_.find(mapName); it != templates_.end() && it->second) return it->second.get();
    const std::optional<std::string> text = ReadStageText(mapName);
    if (!text) return nullptr;
    const std::string label = "pack " + weekId + ": maps/" + mapName + ".json";
    nlohmann::json node = nlohmann::json::parse(*text, nullptr, false);
    if (node.is_discarded()) {
        Debug::LogError(label + ": not valid JSON");
        return nullptr;
    }
    SceneObject* t = serialize::LoadTemplate(node, label);
    if (t) templates_[mapName] = t;
    return t;
}

}  // namespace nf
