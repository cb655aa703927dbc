#include "engine/audio/audio_decode.hpp"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <set>
#include <string_view>

namespace nf {
namespace {

// Bytes in memory seen through libsndfile's virtual I/O.
struct MemoryFile {
    const std::uint8_t* data;
    sf_count_t size;
    sf_count_t pos;
};

sf_count_t MemLength(void* user) { return static_cast<MemoryFile*>(user)->size; }

sf_count_t MemSeek(sf_count_t offset, int whence, void* user) {
    auto* f = static_cast<MemoryFile*>(user);
    sf_count_t base = 0;
    if (whence == SEEK_CUR) base = f->pos;
    else if (whence == SEEK_END) base = f->size;
    if (offset > f->size || offset < -f->size) return -1;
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

struct SndfileCloser {
    void operator()(SNDFILE* f) const { sf_close(f); }
};
using SndfilePtr = std::unique_ptr<SNDFILE, SndfileCloser>;

bool Fail(std::string* error, std::string reason) {
    if (error) *error = std::move(reason);
    return false;
}

std::nullopt_t Refuse(std::string* error, std::string reason) {
    Fail(error, std::move(reason));
    return std::nullopt;
}

int MajorFormat(const SF_INFO& info) { return info.format & SF_FORMAT_TYPEMASK; }

// Bytes one sample takes in an uncompressed encoding; 0 for compressed ones.
sf_count_t PlainBytesPerSample(const SF_INFO& info) {
    const int major = MajorFormat(info);
    if (major == SF_FORMAT_FLAC || major == SF_FORMAT_OGG || major == SF_FORMAT_MPEG) return 0;
    switch (info.format & SF_FORMAT_SUBMASK) {
        case SF_FORMAT_PCM_S8: case SF_FORMAT_PCM_U8: case SF_FORMAT_ULAW: case SF_FORMAT_ALAW: return 1;
        case SF_FORMAT_PCM_16: return 2;
        case SF_FORMAT_PCM_24: return 3;
        case SF_FORMAT_PCM_32: case SF_FORMAT_FLOAT: return 4;
        case SF_FORMAT_DOUBLE: return 8;
        default: return 0;
    }
}

// Formats whose headers state the exact frame count; fewer decoded frames mean the data
// was cut short. (Vorbis and MP3 counts are found by scanning or estimated.)
bool HasExactFrameCount(const SF_INFO& info) {
    const int major = MajorFormat(info);
    return major != SF_FORMAT_OGG && major != SF_FORMAT_MPEG;
}

// libsndfile shortens a WAV whose data chunk runs past the end of the data and notes it in
// its log: "data : <declared> (should be <present>)" for RIFF, "Data size : <declared>" in
// the ds64 chunk of RF64. Streamed files carry 0 or 0xFFFFFFFF as the declared size; those
// are not cut short.
bool DataChunkCutShort(SNDFILE* sf, sf_count_t bytes) {
    char log[8192] = {};
    sf_command(sf, SFC_GET_LOG_INFO, log, sizeof log - 1);
    log[sizeof log - 1] = 0;
    std::string_view text(log);
    for (size_t at = 0; (at = text.find('\n', at)) != std::string_view::npos;) {
        ++at;
        const char* line = log + at;
        while (*line == ' ') ++line;
        unsigned long long declared = 0, present = 0;
        if (std::sscanf(line, "data : %llu (should be %llu)", &declared, &present) == 2 && declared != 0 &&
            declared != 0xFFFFFFFFull && present < declared)
            return true;
        if (std::sscanf(line, "Data size : %llu", &declared) == 1 && declared > (unsigned long long)bytes)
            return true;
    }
    return false;
}

// Frames the header states, once checked against the cap and against what `bytes` of
// uncompressed data can hold. Fails when the header promises more than either.
bool CheckHeaderFrames(const SF_INFO& info, sf_count_t bytes, sf_count_t maxFrames, std::string* error) {
    if (info.frames <= 0 || !HasExactFrameCount(info)) return true;
    if (info.frames > maxFrames)
        return Fail(error, "header claims " + std::to_string(info.frames) + " frames, longer than the limit of " +
                               std::to_string(kMaxAudioSeconds) + " s");
    if (const sf_count_t perSample = PlainBytesPerSample(info)) {
        const sf_count_t holdable = bytes / perSample / info.channels;
        if (info.frames > holdable)
            return Fail(error, "truncated data (header claims " + std::to_string(info.frames) +
                                   " frames, the data holds at most " + std::to_string(holdable) + ")");
    }
    return true;
}

// Samples one byte of compressed data can plausibly decode to: lossless FLAC rarely
// reaches a third of its PCM size; lossy codecs at their lowest bit rates reach about 20.
constexpr sf_count_t kLosslessSamplesPerByte = 4;
constexpr sf_count_t kLossySamplesPerByte = 24;

// Samples worth reserving up front: the header's count, but never more than the data's
// size could plausibly decode to (the buffer grows past that only with what is really
// decoded).
size_t ReserveSamples(const SF_INFO& info, sf_count_t bytes, sf_count_t maxFrames) {
    if (info.frames <= 0) return 0;
    const sf_count_t perSample = PlainBytesPerSample(info);
    const sf_count_t perByte = MajorFormat(info) == SF_FORMAT_FLAC ? kLosslessSamplesPerByte : kLossySamplesPerByte;
    const sf_count_t plausible = perSample ? bytes / perSample : bytes * perByte;
    const sf_count_t frames = std::min({info.frames, maxFrames, plausible / info.channels});
    return size_t(frames) * size_t(info.channels);
}

bool ReadAll(SNDFILE* sf, const SF_INFO& info, sf_count_t maxFrames, std::vector<float>& pcm, std::string* error) {
    const sf_count_t ch = info.channels;
    constexpr sf_count_t kChunk = 16384;
    std::vector<float> chunk(size_t(kChunk * ch));
    const sf_count_t maxSamples = maxFrames * ch;
    while (true) {
        const sf_count_t got = sf_readf_float(sf, chunk.data(), kChunk);
        if (got <= 0) break;
        if (sf_count_t(pcm.size()) + got * ch > maxSamples)
            return Fail(error, "longer than the decoding limit of " + std::to_string(kMaxAudioSeconds) + " s");
        pcm.insert(pcm.end(), chunk.begin(), chunk.begin() + got * ch);
    }
    if (sf_error(sf) != SF_ERR_NO_ERROR)
        return Fail(error, std::string("damaged or truncated data (decoding failed: ") + sf_strerror(sf) + ")");
    return true;
}

// Decoding that ended short of what the header states means the data was cut.
bool CheckDecodedLength(const SF_INFO& info, sf_count_t frames, std::string* error) {
    if (frames == 0) return Fail(error, "no audio data");
    // An MP3's count comes from its Xing/LAME header (or the bitrate); decoding well short
    // of it means the file was cut.
    const bool mpegCut =
        MajorFormat(info) == SF_FORMAT_MPEG && info.frames > 0 && double(frames) < 0.9 * double(info.frames);
    if (mpegCut || (HasExactFrameCount(info) && info.frames > 0 && frames < info.frames))
        return Fail(error, "truncated data (" + std::to_string(frames) + " of " + std::to_string(info.frames) +
                               " frames)");
    return true;
}

std::optional<DecodedAudio> DecodeOpened(SNDFILE* sf, const SF_INFO& info, sf_count_t bytes, std::string* error) {
    if (info.channels < 1 || info.channels > kMaxAudioChannels)
        return Refuse(error, "unsupported channel count " + std::to_string(info.channels));
    if (info.samplerate < 1 || info.samplerate > kMaxAudioSampleRate)
        return Refuse(error, "unsupported sample rate " + std::to_string(info.samplerate));
    if (DataChunkCutShort(sf, bytes)) return Refuse(error, "truncated data");
    const sf_count_t maxFrames = sf_count_t(info.samplerate) * kMaxAudioSeconds;
    if (!CheckHeaderFrames(info, bytes, maxFrames, error)) return std::nullopt;
    DecodedAudio out;
    out.channels = info.channels;
    out.frequency = info.samplerate;
    out.pcm.reserve(ReserveSamples(info, bytes, maxFrames));
    if (!ReadAll(sf, info, maxFrames, out.pcm, error)) return std::nullopt;
    if (!CheckDecodedLength(info, sf_count_t(out.pcm.size()) / info.channels, error)) return std::nullopt;
    for (float& s : out.pcm)
        if (!std::isfinite(s)) s = 0.f;
    return out;
}

// Ogg page layout: "OggS", version, header type, granule (8), serial (4), sequence (4),
// CRC (4), segment count, segment table, body.
constexpr size_t kOggHeaderBytes = 27;
constexpr std::uint8_t kOggEndOfStream = 0x04;

std::uint32_t Le32(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}

}  // namespace

bool OggStreamComplete(std::span<const std::uint8_t> b, std::string* error) {
    std::set<std::uint32_t> open;
    size_t at = 0;
    while (at < b.size()) {
        if (b.size() - at < kOggHeaderBytes || std::memcmp(b.data() + at, "OggS", 4) != 0)
            return Fail(error, "truncated data (broken Ogg page at byte " + std::to_string(at) + ")");
        const size_t segments = b[at + 26];
        if (b.size() - at - kOggHeaderBytes < segments)
            return Fail(error, "truncated data (Ogg page at byte " + std::to_string(at) + " is cut)");
        size_t body = 0;
        for (size_t i = 0; i < segments; ++i) body += b[at + kOggHeaderBytes + i];
        const size_t end = at + kOggHeaderBytes + segments + body;
        if (end > b.size()) return Fail(error, "truncated data (Ogg page at byte " + std::to_string(at) + " is cut)");
        const std::uint32_t serial = Le32(b.data() + at + 14);
        if (b[at + 5] & kOggEndOfStream) open.erase(serial);
        else open.insert(serial);
        at = end;
    }
    if (!open.empty()) return Fail(error, "truncated data (the Ogg stream has no end page)");
    return true;
}

std::optional<DecodedAudio> DecodeAudio(std::span<const std::uint8_t> bytes, std::string* error) {
    if (bytes.empty()) return Refuse(error, "no data");
    if (bytes.size() > kMaxAudioFileBytes)
        return Refuse(error, "data of " + std::to_string(bytes.size()) + " bytes is too large");
    // A cut Ogg stream is told apart before libsndfile reads it: it would take the last
    // whole page for the end, or report a length from a granule position that is not there.
    const bool ogg = bytes.size() >= 4 && std::memcmp(bytes.data(), "OggS", 4) == 0;
    if (ogg && !OggStreamComplete(bytes, error)) return std::nullopt;
    MemoryFile file{bytes.data(), sf_count_t(bytes.size()), 0};
    SF_VIRTUAL_IO io{MemLength, MemSeek, MemRead, MemWrite, MemTell};
    SF_INFO info{};
    SndfilePtr sf(sf_open_virtual(&io, SFM_READ, &info, &file));
    if (!sf) return Refuse(error, std::string("not readable audio data: ") + sf_strerror(nullptr));
    if (!ogg && MajorFormat(info) == SF_FORMAT_OGG && !OggStreamComplete(bytes, error)) return std::nullopt;
    return DecodeOpened(sf.get(), info, sf_count_t(bytes.size()), error);
}

std::optional<DecodedAudio> DecodeAudioFileChecked(const std::filesystem::path& path, std::string* error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return Refuse(error, "no such file " + path.string());
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) return Refuse(error, "cannot read " + path.string() + ": " + ec.message());
    if (size > kMaxAudioFileBytes)
        return Refuse(error, "file " + path.string() + " of " + std::to_string(size) + " bytes is too large");
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes(static_cast<size_t>(size));
    if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size())))
        return Refuse(error, "cannot read " + path.string());
    return DecodeAudio(bytes, error);
}

}  // namespace nf
