/*
 * Finds asset packs by name, either in a local folder or by HTTP download, and opens them as
 * bundles. A request is a small state machine moved on by Poll: it ends at once on a bad name, a
 * local file or no host, and otherwise waits for consent or starts a transfer that later polls
 * follow. The service's static methods share one settings object, which Poll reads afresh while no
 * transfer has started. There is no locking around that object or the requests.
 */
#include "platform/asset_pack_service.hpp"

#include <fstream>
#include <system_error>

#include "engine/core/log.hpp"
#include "engine/core/process_state.hpp"
#include "engine/store/files.hpp"

namespace nf {

namespace {

struct PackSettings {
    std::filesystem::path localFolder;
    std::string host;
    bool waitForWifi = false;
    AssetPackService::DialogHook dialog;
};

PackSettings& settings() {
    static PackSettings s;
    return s;
}

NF_REGISTER_RESET("platform.asset_packs", [] { AssetPackService::ResetForTests(); });

// Writes the body to `part`, then renames it to `file`. False when either step fails (the
// temporary file is then removed).
bool WriteThenRename(const std::filesystem::path& part, const std::filesystem::path& file,
                     std::span<const uint8_t> bytes) {
    // The result of creating the folder is not tested here: if the folder is missing, the stream
    // fails to open and the check after the flush catches it.
    std::error_code ec;
    std::filesystem::create_directories(part.parent_path(), ec);
    {
        // The inner scope closes the stream before the rename, since Windows can refuse to rename
        // a file that is still open. The close before the remove below has the same reason.
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Flushing first pushes buffered bytes out, so a late write error such as a full disk
        // shows in the stream state tested next.
        out.flush();
        if (!out) {
            Debug::LogError("Asset pack: could not write " + part.string());
            out.close();
            std::filesystem::remove(part, ec);
            return false;
        }
    }
    std::filesystem::rename(part, file, ec);
    if (ec) {
        // The message is built before the remove, which overwrites ec.
        Debug::LogError("Asset pack: could not rename " + part.string() + ": " + ec.message());
        std::filesystem::remove(part, ec);
        return false;
    }
    return true;
}

}  // namespace

const char* ToString(AssetPackErrorCode code) {
    switch (code) {
        case AssetPackErrorCode::NoError: return "NoError";
        case AssetPackErrorCode::PackUnavailable: return "PackUnavailable";
        case AssetPackErrorCode::InvalidRequest: return "InvalidRequest";
        case AssetPackErrorCode::NetworkError: return "NetworkError";
        case AssetPackErrorCode::InsufficientStorage: return "InsufficientStorage";
        case AssetPackErrorCode::InvalidPack: return "InvalidPack";
    }
    return "InternalError";
}

// Both end states make isDone() true, so later polls leave a failed request as it is. progress_
// keeps its last value.
void AssetPackRequest::Fail(AssetPackErrorCode code) {
    error_ = code;
    status_ = AssetDeliveryStatus::Failed;
    bundle_.reset();
}

// Shared last step of the local and the downloaded path. A local file that exists but does not
// open ends the request with InvalidPack; the host is not tried after it.
void AssetPackRequest::OpenBundle(const std::filesystem::path& file) {
    std::shared_ptr<AssetBundle> bundle = AssetBundle::Open(file);
    if (!bundle) {
        Fail(AssetPackErrorCode::InvalidPack);
        return;
    }
    bundle_ = std::move(bundle);
    progress_ = 1.0f;
    status_ = AssetDeliveryStatus::Loaded;
}

// Relies on Poll having checked name_ first, because the name goes unescaped into the address and
// later into a file name.
void AssetPackRequest::StartHttp() {
    web::Request r;
    r.url = settings().host + "/" + name_ + ".zip";
    r.timeoutSeconds = kPackDownloadTimeoutSeconds;
    r.maxResponseBytes = kMaxPackDownloadBytes;
    web_ = web::WebRequests::Send(std::move(r));
    status_ = AssetDeliveryStatus::Retrieving;
}

// Runs once web_ is done. The checks go from no response, to 404, to any other status but 200, so
// a 404 gives PackUnavailable while a 500 gives NetworkError.
void AssetPackRequest::FinishHttp() {
    if (!web_.isResponse()) {
        Debug::LogWarning("Asset pack " + name_ + ": no answer: " + web_.errorText());
        Fail(AssetPackErrorCode::NetworkError);
        return;
    }
    if (web_.status() == 404) {
        Fail(AssetPackErrorCode::PackUnavailable);
        return;
    }
    if (web_.status() != 200) {
        Debug::LogWarning("Asset pack " + name_ + ": HTTP " + std::to_string(web_.status()) + " from " + web_.url());
        Fail(AssetPackErrorCode::NetworkError);
        return;
    }
    const std::filesystem::path folder = AssetPackService::DownloadFolder();
    const std::filesystem::path file = folder / (name_ + ".zip");
    if (!WriteThenRename(folder / (name_ + ".zip.part"), file, web_.bytes())) {
        // Any failure to write or rename is reported under this one code, whatever its cause.
        Fail(AssetPackErrorCode::InsufficientStorage);
        return;
    }
    OpenBundle(file);
}

void AssetPackRequest::Poll() {
    if (isDone()) return;
    // A waiting request repeats all these steps on each poll, so it notices accepted consent, a
    // cleared Wi-Fi switch or a local file that has since appeared.
    if (status_ == AssetDeliveryStatus::Pending || status_ == AssetDeliveryStatus::WaitingForWifi) {
        if (!files::IsSafeFileId(name_)) {
            Debug::LogError("Asset pack: refused the unsafe pack name \"" + name_ + "\"");
            Fail(AssetPackErrorCode::InvalidRequest);
            return;
        }
        const PackSettings& s = settings();
        if (!s.localFolder.empty()) {
            const std::filesystem::path local = s.localFolder / (name_ + ".zip");
            std::error_code ec;
            // The error_code form gives false for a missing or unreadable path instead of throwing
            // out of Poll.
            if (std::filesystem::is_regular_file(local, ec)) {
                OpenBundle(local);
                return;
            }
        }
        if (s.host.empty()) {
            Fail(AssetPackErrorCode::PackUnavailable);
            return;
        }
        // This comes after the local lookup, so a pack on disk needs no consent.
        if (s.waitForWifi && !cellularAccepted_) {
            status_ = AssetDeliveryStatus::WaitingForWifi;
            return;
        }
        StartHttp();
        return;
    }
    // Only Retrieving gets this far, so web_ holds a request that was sent.
    if (!web_.isDone()) {
        progress_ = web_.progress();
        return;
    }
    FinishHttp();
}

// The first step runs before returning, so a local pack comes back already Loaded or Failed and
// the caller should test isDone() straight away.
std::shared_ptr<AssetPackRequest> AssetPackService::RetrieveAssetBundlePackAsync(const std::string& name) {
    auto request = std::make_shared<AssetPackRequest>(name);
    request->Poll();
    return request;
}

void AssetPackService::ShowCellularDataConfirmation(const std::shared_ptr<AssetPackRequest>& request,
                                                    std::function<void(bool accepted)> answered) {
    // A weak pointer keeps an open dialog from holding the request alive. If the request is gone
    // by then, `answered` still gets the answer.
    std::weak_ptr<AssetPackRequest> weak = request;
    auto answer = [weak, answered = std::move(answered)](bool accepted) {
        // Accepting only sets the flag; the transfer starts at the request's next Poll. After a
        // refusal the request stays in WaitingForWifi.
        if (auto r = weak.lock(); r && accepted) r->cellularAccepted_ = true;
        if (answered) answered(accepted);
    };
    if (settings().dialog) settings().dialog(std::move(answer));
    else answer(true);
}

void AssetPackService::SetCellularDialog(DialogHook hook) { settings().dialog = std::move(hook); }
void AssetPackService::SetLocalPackFolder(std::filesystem::path folder) { settings().localFolder = std::move(folder); }
const std::filesystem::path& AssetPackService::LocalPackFolder() { return settings().localFolder; }
// Trailing slashes go because StartHttp adds its own: "host//" is stored as "host". Text made up
// only of slashes becomes empty, which means no host.
void AssetPackService::SetPackHost(std::string host) {
    while (!host.empty() && host.back() == '/') host.pop_back();
    settings().host = std::move(host);
}
const std::string& AssetPackService::PackHost() { return settings().host; }
void AssetPackService::SetWaitForWifi(bool on) { settings().waitForWifi = on; }
bool AssetPackService::WaitForWifi() { return settings().waitForWifi; }
std::filesystem::path AssetPackService::DownloadFolder() { return files::PersistentDataPath() / "packs"; }
void AssetPackService::ResetForTests() { settings() = PackSettings{}; }

}  // namespace nf
