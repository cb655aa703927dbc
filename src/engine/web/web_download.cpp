/*
 * Ties a web request to an operation that routines can wait on. Start sends the request, whose
 * callback leads into finish: decode the body, mark the operation complete, then hand the result
 * over. Cancel takes the other way out and hands nothing over.
 */
#include "engine/web/web_download.hpp"

#include "engine/core/log.hpp"
#include "engine/web/web_routines.hpp"

namespace nf::web {

void DownloadOperation::Start(std::shared_ptr<DownloadOperation> self, std::string url) {
    // Taken before self moves into the callback, so op stays usable afterwards.
    DownloadOperation& op = *self;
    op.request_ = Download(std::move(url));
    // The callback holds the operation until the transfer ends (it is released right after
    // it runs, or by an abort).
    op.request_.onDone([self = std::move(self)](const WebRequest& r) { self->finish(r); });
}

void DownloadOperation::finish(const WebRequest& r) {
    // A transfer that has already ended cannot be aborted, so its callback can still arrive after
    // Cancel.
    if (isDone()) return;
    if (!Succeeded(r)) {
        error_ = FailureText(r);
        Debug::LogError(kind_ + " download failed: " + error_);
    } else if (!Decode(r.bytes())) {
        error_ = r.url() + " could not be decoded";
        Debug::LogError(kind_ + " download failed: " + error_);
    }
    Complete();
    Deliver();
}

void DownloadOperation::Cancel() {
    if (isDone()) return;
    request_.Abort();
    error_ = "aborted";
    Complete();
}

std::string NameFromUrl(std::string_view url) {
    size_t end = url.find_first_of("?#");
    if (end != std::string_view::npos) url = url.substr(0, end);
    size_t slash = url.find_last_of("/!");
    std::string_view last = slash == std::string_view::npos ? url : url.substr(slash + 1);
    size_t dot = last.rfind('.');
    // A leading dot starts no extension: ".wav" stays whole, while "a.b.wav" becomes "a.b".
    if (dot != std::string_view::npos && dot > 0) last = last.substr(0, dot);
    std::string name = UnescapeData(last).value_or(std::string(last));
    return name.empty() ? "download" : name;
}

std::shared_ptr<AudioClipDownload> DownloadAudioClip(std::string url, AudioClipDownload::OnLoaded onLoaded) {
    return DownloadDecoded<AudioClip>(
        std::move(url), "Audio clip",
        [](std::span<const uint8_t> bytes, const std::string& name) {
            return AudioClip::LoadFromMemory(bytes.data(), bytes.size(), name);
        },
        std::move(onLoaded));
}

}  // namespace nf::web
