#include "engine/audio/audio_clip.hpp"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>

#include "engine/audio/audio_lock.hpp"
#include "engine/core/log.hpp"
#include "engine/store/files.hpp"

namespace nf {
namespace {

void LogLoadError(std::string_view name, std::string_view reason) {
    Debug::LogError("Audio clip '" + std::string(name) + "' could not be loaded: " +
                    std::string(reason));
}

// Bytes in memory seen through libsndfile's virtual I/O.
struct MemoryFile {
    const uint8_t* data;
    sf_count_t size;
    sf_count_t pos;
};

sf_count_t MemLength(void* user) { return static_cast<MemoryFile*>(user)->size; }

sf_count_t MemSeek(sf_count_t offset, int whence, void* user) {
    auto* f = static_cast<MemoryFile*>(user);
    sf_count_t base = 0;
    if (whence == SEEK_CUR) base = f->pos;
    else if (whence == SEEK_END) base = f->size;
    sf_count_t next = base + offset;
    if (next < 0) return -1;
    f->pos = std::min(next, f->size);
    return f->pos;
}

sf_count_t MemRead(void* ptr, sf_count_t count, void* user) {
    auto* f = static_cast<MemoryFile*>(user);
    if (count <= 0) return 0;
    sf_count_t n = std::min(count, f->size - f->pos);
    if (n <= 0) return 0;
    std::memcpy(ptr, f->data + f->pos, size_t(n));
    f->pos += n;
    return n;
}

sf_count_t MemWrite(const void*, sf_count_t, void*) { return 0; }
sf_count_t MemTell(void* user) { return static_cast<MemoryFile*>(user)->pos; }

// Formats whose headers state the exact frame count; fewer decoded frames mean the data
// was cut short. (Vorbis and MP3 counts are found by scanning or estimated.)
bool HasExactFrameCount(int format) {
    int major = format & SF_FORMAT_TYPEMASK;
    return major != SF_FORMAT_OGG && major != SF_FORMAT_MPEG;
}

// libsndfile shortens a WAV whose data chunk runs past the end of the file and notes it in
// its log as "data : <declared> (should be <present>)". Streamed files carry 0 or
// 0xFFFFFFFF as the declared size; those are not cut short.
bool DataChunkCutShort(SNDFILE* sf) {
    char log[8192] = {};
    sf_command(sf, SFC_GET_LOG_INFO, log, sizeof log - 1);
    log[sizeof log - 1] = 0;
    std::string_view text(log);
    size_t at = 0;
    while ((at = text.find("data : ", at)) != std::string_view::npos) {
        if (at == 0 || text[at - 1] == '\n') {
            unsigned long long declared = 0, present = 0;
            if (std::sscanf(log + at, "data : %llu (should be %llu)", &declared, &present) == 2 &&
                declared != 0 && declared != 0xFFFFFFFFull && present < declared)
                return true;
        }
        at += 7;
    }
    return false;
}

std::shared_ptr<AudioClip> DecodeOpened(SNDFILE* sf, SF_INFO info, const std::string& name,
                                        const std::function<std::shared_ptr<AudioClip>(
                                            int, int, std::vector<float>)>& make) {
    if (info.channels < 1 || info.channels > AudioClip::kMaxChannels) {
        LogLoadError(name, "unsupported channel count " + std::to_string(info.channels));
        return nullptr;
    }
    if (info.samplerate < 1 || info.samplerate > 768000) {
        LogLoadError(name, "unsupported sample rate " + std::to_string(info.samplerate));
        return nullptr;
    }
    if (DataChunkCutShort(sf)) {
        LogLoadError(name, "truncated data");
        return nullptr;
    }
    const sf_count_t ch = info.channels;
    std::vector<float> pcm;
    if (info.frames > 0 && info.frames * ch <= AudioClip::kMaxSamples)
        pcm.reserve(size_t(info.frames * ch));
    constexpr sf_count_t kChunk = 4096;
    std::vector<float> chunk(size_t(kChunk * ch));
    while (true) {
        sf_count_t got = sf_readf_float(sf, chunk.data(), kChunk);
        if (got <= 0) break;
        if (sf_count_t(pcm.size()) + got * ch > AudioClip::kMaxSamples) {
            LogLoadError(name, "longer than the decoding limit");
            return nullptr;
        }
        pcm.insert(pcm.end(), chunk.begin(), chunk.begin() + got * ch);
    }
    if (sf_error(sf) != SF_ERR_NO_ERROR) {
        LogLoadError(name, std::string("decoding failed: ") + sf_strerror(sf));
        return nullptr;
    }
    const sf_count_t frames = sf_count_t(pcm.size()) / ch;
    if (frames == 0) {
        LogLoadError(name, "no audio data");
        return nullptr;
    }
    // An MP3's count comes from its Xing/LAME header (or the bitrate); decoding well short
    // of it means the file was cut.
    const bool mpegCut = (info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_MPEG &&
                         info.frames > 0 && double(frames) < 0.9 * double(info.frames);
    if (mpegCut ||
        (HasExactFrameCount(info.format) && info.frames > 0 && frames < info.frames)) {
        LogLoadError(name, "truncated data (" + std::to_string(frames) + " of " +
                               std::to_string(info.frames) + " frames)");
        return nullptr;
    }
    if (frames > INT32_MAX) {
        LogLoadError(name, "longer than the decoding limit");
        return nullptr;
    }
    for (float& s : pcm)
        if (!std::isfinite(s)) s = 0.f;
    return make(info.channels, info.samplerate, std::move(pcm));
}

std::string StemOf(const std::filesystem::path& p) { return p.stem().string(); }
}  // namespace

AudioClip::AudioClip(Token, std::string name, int channels, int frequency,
                     std::vector<float> pcm)
    : name_(std::move(name)),
      channels_(channels),
      frequency_(frequency),
      frames_(int(pcm.size() / size_t(channels))),
      pcm_(std::move(pcm)) {}

std::shared_ptr<AudioClip> AudioClip::LoadFromFile(const std::filesystem::path& path,
                                                   std::string name) {
    if (name.empty()) name = StemOf(path);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        LogLoadError(name, "no such file " + path.string());
        return nullptr;
    }
    SF_INFO info{};
    SNDFILE* sf = sf_open(path.c_str(), SFM_READ, &info);
    if (!sf) {
        LogLoadError(name, std::string("not a readable audio file: ") + sf_strerror(nullptr));
        return nullptr;
    }
    auto clip = DecodeOpened(sf, info, name, [&](int c, int f, std::vector<float> pcm) {
        return std::make_shared<AudioClip>(Token{}, name, c, f, std::move(pcm));
    });
    sf_close(sf);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadFromMemory(const void* data, size_t size,
                                                     std::string name) {
    if (!data || size == 0) {
        LogLoadError(name, "no data");
        return nullptr;
    }
    MemoryFile file{static_cast<const uint8_t*>(data), sf_count_t(size), 0};
    SF_VIRTUAL_IO io{MemLength, MemSeek, MemRead, MemWrite, MemTell};
    SF_INFO info{};
    SNDFILE* sf = sf_open_virtual(&io, SFM_READ, &info, &file);
    if (!sf) {
        LogLoadError(name, std::string("not readable audio data: ") + sf_strerror(nullptr));
        return nullptr;
    }
    auto clip = DecodeOpened(sf, info, name, [&](int c, int f, std::vector<float> pcm) {
        return std::make_shared<AudioClip>(Token{}, name, c, f, std::move(pcm));
    });
    sf_close(sf);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadFromContent(std::string_view logicalPath) {
    const std::string name = StemOf(std::filesystem::path(std::string(logicalPath)));
    auto joined = files::JoinRooted(files::ContentPath(), logicalPath);
    if (!joined) {
        LogLoadError(name, "refused content path \"" + std::string(logicalPath) + "\"");
        return nullptr;
    }
    std::error_code ec;
    if (!joined->has_extension()) {
        for (const char* ext : {".wav", ".ogg", ".flac", ".mp3"}) {
            auto candidate = *joined;
            candidate += ext;
            if (std::filesystem::is_regular_file(candidate, ec))
                return LoadFromFile(candidate, name);
        }
    }
    return LoadFromFile(*joined, name);
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int frames, int channels,
                                             int frequency) {
    if (frames < 1 || channels < 1 || channels > kMaxChannels || frequency < 1 ||
        frequency > 768000 || int64_t(frames) * channels > kMaxSamples) {
        Debug::LogError("Audio clip '" + name + "' could not be created: bad size");
        return nullptr;
    }
    return std::make_shared<AudioClip>(Token{}, std::move(name), channels, frequency,
                                       std::vector<float>(size_t(frames) * size_t(channels)));
}

std::optional<double> AudioClip::ProbeLength(const std::filesystem::path& path) {
    SF_INFO info{};
    SNDFILE* sf = sf_open(path.c_str(), SFM_READ, &info);
    if (!sf) return std::nullopt;
    sf_close(sf);
    if (info.samplerate <= 0 || info.frames <= 0) return std::nullopt;
    return double(info.frames) / info.samplerate;
}

bool AudioClip::loaded() const {
    std::lock_guard lock(detail::AudioMutex());
    return loaded_;
}

bool AudioClip::SetData(const float* interleaved, size_t count, int offsetFrames) {
    std::lock_guard lock(detail::AudioMutex());
    if (!loaded_ || !interleaved || offsetFrames < 0) return false;
    const size_t start = size_t(offsetFrames) * size_t(channels_);
    if (start > pcm_.size() || count > pcm_.size() - start) return false;
    std::copy(interleaved, interleaved + count, pcm_.begin() + std::ptrdiff_t(start));
    return true;
}

std::vector<float> AudioClip::GetData() const {
    std::lock_guard lock(detail::AudioMutex());
    return pcm_;
}

void AudioClip::Unload() {
    std::vector<float> freed;
    {
        std::lock_guard lock(detail::AudioMutex());
        loaded_ = false;
        freed.swap(pcm_);
    }
    // freed goes out of scope here, outside the lock.
}

}  // namespace nf
