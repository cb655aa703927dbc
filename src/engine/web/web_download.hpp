#pragma once
// Downloads that turn bytes into an asset: audio clips here, textures in the SDL layer
// (the engine side never decodes images; it hands the bytes to a decoder given by the caller).
//
//   auto d = nf::web::DownloadAudioClip(url);           // an AsyncOperation
//   co_yield d;                                         // in a routine
//   if (nf::AudioClipPtr clip = d->result()) source->clip = clip;
//   else ... d->error() says why (already logged)
//
//   nf::web::DownloadAudioClip(url, [h = Handle<Player>(this)](nf::AudioClipPtr clip) {
//       if (h && clip) h->Play(clip);                   // fire and forget; runs on the main
//   });                                                 // thread inside the web pump
//
// Any asset type: DownloadDecoded<T>(url, kind, decoder, onLoaded). The decoder gets the body
// and a name (the last segment of the address without its extension) and returns null when the
// bytes are unusable, logging its own reason.
//
// Outcomes (each logged once as an error, the operation then done with a null result):
//   - no answer (refused, DNS, time-out, ...): "<Kind> download failed: <error text>"
//   - an HTTP error status:                    "<Kind> download failed: HTTP 404 from <url>"
//   - a body the decoder refuses:              the decoder's line, then
//                                              "<Kind> download failed: <url> could not be decoded"
// The operation is done, and onLoaded runs (with the result or null), inside the WebRequests
// pump of the frame that finished the transfer, before that frame's routines resume.
// Cancel() aborts the transfer and completes the operation (error "aborted") without calling
// onLoaded. The operation keeps itself alive until the transfer ends, so a caller may drop it.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "engine/audio/audio_clip.hpp"
#include "engine/core/routine.hpp"
#include "engine/web/web_request.hpp"

namespace nf::web {

class DownloadOperation : public AsyncOperation {
public:
    const WebRequest& request() const { return request_; }
    const std::string& kind() const { return kind_; }
    const std::string& name() const { return name_; }
    // Why there is no result (empty while running and on success).
    const std::string& error() const { return error_; }
    void Cancel();

protected:
    DownloadOperation(std::string kind, std::string name) : kind_(std::move(kind)), name_(std::move(name)) {}
    // Starts the transfer; `self` is this operation, kept alive until the transfer ends.
    static void Start(std::shared_ptr<DownloadOperation> self, std::string url);
    // Decodes a successful body; false when the bytes are unusable.
    virtual bool Decode(std::span<const uint8_t> bytes) = 0;
    // Runs the caller's callback (result or null).
    virtual void Deliver() = 0;

private:
    void finish(const WebRequest& r);

    WebRequest request_;
    std::string kind_;
    std::string name_;
    std::string error_;
};

template <class T>
class DecodedDownload final : public DownloadOperation {
public:
    using Decoder = std::function<std::shared_ptr<T>(std::span<const uint8_t> bytes, const std::string& name)>;
    using OnLoaded = std::function<void(std::shared_ptr<T>)>;

    DecodedDownload(std::string kind, std::string name, Decoder decoder, OnLoaded onLoaded)
        : DownloadOperation(std::move(kind), std::move(name)), decoder_(std::move(decoder)), onLoaded_(std::move(onLoaded)) {}

    // The asset once done (null on failure or while running).
    std::shared_ptr<T> result() const { return result_; }

    static std::shared_ptr<DecodedDownload> Begin(std::string url, std::string kind, std::string name, Decoder decoder,
                                                  OnLoaded onLoaded) {
        auto op = std::make_shared<DecodedDownload>(std::move(kind), std::move(name), std::move(decoder), std::move(onLoaded));
        Start(op, std::move(url));
        return op;
    }

protected:
    bool Decode(std::span<const uint8_t> bytes) override {
        if (decoder_) result_ = decoder_(bytes, name());
        return result_ != nullptr;
    }
    void Deliver() override {
        auto cb = std::move(onLoaded_);
        onLoaded_ = nullptr;
        if (cb) cb(result_);
    }

private:
    Decoder decoder_;
    OnLoaded onLoaded_;
    std::shared_ptr<T> result_;
};

// The asset name a download gets: the last path segment without query, fragment or
// extension, unescaped ("http://h/a/Tone%201.wav?x=1" -> "Tone 1"); "download" if empty.
std::string NameFromUrl(std::string_view url);

template <class T>
std::shared_ptr<DecodedDownload<T>> DownloadDecoded(std::string url, std::string kind,
                                                    typename DecodedDownload<T>::Decoder decoder,
                                                    typename DecodedDownload<T>::OnLoaded onLoaded = {}) {
    std::string name = NameFromUrl(url);
    return DecodedDownload<T>::Begin(std::move(url), std::move(kind), std::move(name), std::move(decoder),
                                     std::move(onLoaded));
}

using AudioClipDownload = DecodedDownload<AudioClip>;

// An audio clip (WAV, OGG, FLAC, MP3) from an address, decoded with AudioClip::LoadFromMemory.
// Kind "Audio clip".
std::shared_ptr<AudioClipDownload> DownloadAudioClip(std::string url, AudioClipDownload::OnLoaded onLoaded = {});

}  // namespace nf::web
