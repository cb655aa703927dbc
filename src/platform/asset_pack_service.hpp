#pragma once
// The asset-delivery service of the desktop build: asset-bundle packs retrieved by name.
//
// A pack named N is found, in this order:
//   1. <local pack folder>/N.zip (the player's build ships its packs there);
//   2. GET <host>/N.zip, written to <data folder>/packs/N.zip.part and renamed to N.zip once
//      the whole body has arrived (a cut-off download leaves no N.zip behind), then opened.
// Both are read with the engine's AssetBundle (its caps on entries and sizes apply).
// Only safe pack names (letters, digits, '-', '_', '.', not starting with '.') reach a file
// name or an address; anything else fails with InvalidRequest.
//
// Requests are polled once per frame by their owner (Poll()). A "waiting for Wi-Fi" status
// stands in for the store's cellular-data rule: while the test switch (or setting) is on, a
// new request reports WaitingForWifi until the cellular-data confirmation has been accepted.
// The confirmation is shown through a dialog hook that a higher folder registers (the shell's
// two-button popup); without one it is answered "yes" at once.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/store/bundle.hpp"
#include "engine/web/web_request.hpp"

namespace nf {

enum class AssetPackErrorCode {
    NoError,
    PackUnavailable,      // no such pack in the folder nor on the server
    InvalidRequest,       // an unsafe pack name
    NetworkError,         // no answer, or a server error
    InsufficientStorage,  // the data folder could not take the file
    InvalidPack,          // the bytes are no readable bundle
};
const char* ToString(AssetPackErrorCode code);

enum class AssetDeliveryStatus { Pending, Retrieving, WaitingForWifi, Loaded, Failed };

class AssetPackRequest {
public:
    explicit AssetPackRequest(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }
    bool isDone() const { return status_ == AssetDeliveryStatus::Loaded || status_ == AssetDeliveryStatus::Failed; }
    AssetDeliveryStatus status() const { return status_; }
    AssetPackErrorCode error() const { return error_; }
    float downloadProgress() const { return progress_; }
    // The pack's bundle once loaded (null otherwise). Taken by the caller.
    std::shared_ptr<AssetBundle> bundle() const { return bundle_; }

    // One step: starts the transfer, follows it, finishes the file and the bundle.
    void Poll();

private:
    friend class AssetPackService;
    void Fail(AssetPackErrorCode code);
    void StartHttp();
    void FinishHttp();
    void OpenBundle(const std::filesystem::path& file);

    std::string name_;
    AssetDeliveryStatus status_ = AssetDeliveryStatus::Pending;
    AssetPackErrorCode error_ = AssetPackErrorCode::NoError;
    float progress_ = 0.0f;
    bool cellularAccepted_ = false;
    web::WebRequest web_;
    std::shared_ptr<AssetBundle> bundle_;
};

class AssetPackService {
public:
    // Starts retrieving the pack; poll the request once per frame.
    static std::shared_ptr<AssetPackRequest> RetrieveAssetBundlePackAsync(const std::string& name);
    // Shows the cellular-data confirmation for a request waiting for Wi-Fi; `answered` runs
    // once with the player's answer. Accepting lets that request go on.
    static void ShowCellularDataConfirmation(const std::shared_ptr<AssetPackRequest>& request,
                                             std::function<void(bool accepted)> answered);

    using DialogHook = std::function<void(std::function<void(bool accepted)> answer)>;
    static void SetCellularDialog(DialogHook hook);

    static void SetLocalPackFolder(std::filesystem::path folder);
    static const std::filesystem::path& LocalPackFolder();
    static void SetPackHost(std::string host);  // "" for none
    static const std::string& PackHost();
    static void SetWaitForWifi(bool on);
    static bool WaitForWifi();
    // Where downloaded packs are kept: <data folder>/packs.
    static std::filesystem::path DownloadFolder();
    static void ResetForTests();
};

// Largest pack body taken from the server.
inline constexpr size_t kMaxPackDownloadBytes = 512u * 1024u * 1024u;
// Longest a pack download may take, in seconds.
inline constexpr double kPackDownloadTimeoutSeconds = 300.0;

}  // namespace nf
