/*
 * Builds analytics events, stamps them and hands them to a replaceable recorder, which keeps them
 * in memory or appends them to a file as one JSON object per line. The Analytics calls fill an
 * Event and pass it to Send, which adds number and time and calls the current recorder. ToJson and
 * FromJson are a pair: names and keys written by one are what the other looks for, so they must
 * change together. The shared state and both recorders use locks, so events may be sent from
 * several threads.
 */
#include "platform/analytics.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>

#include "engine/core/log.hpp"
#include "engine/json/json.hpp"
#include "engine/store/files.hpp"

namespace nf::analytics {
namespace {

using json = nlohmann::json;

// These names are stored in the file and matched again on reading, so renaming one makes older
// lines unreadable. The return after the switch covers a value outside the enum.
const char* kindName(EventKind k) {
    switch (k) {
        case EventKind::Design: return "design";
        case EventKind::Progression: return "progression";
        case EventKind::Resource: return "resource";
        case EventKind::Ad: return "ad";
    }
    return "design";
}
const char* statusName(ProgressionStatus s) {
    switch (s) {
        case ProgressionStatus::Start: return "start";
        case ProgressionStatus::Complete: return "complete";
        case ProgressionStatus::Fail: return "fail";
    }
    return "start";
}
const char* flowName(ResourceFlow f) { return f == ResourceFlow::Source ? "source" : "sink"; }
const char* actionName(AdAction a) {
    switch (a) {
        case AdAction::Show: return "show";
        case AdAction::Clicked: return "clicked";
        case AdAction::FailedShow: return "failedShow";
        case AdAction::RewardReceived: return "rewardReceived";
        case AdAction::Request: return "request";
        case AdAction::Loaded: return "loaded";
    }
    return "show";
}
const char* adTypeName(AdType t) {
    switch (t) {
        case AdType::Interstitial: return "interstitial";
        case AdType::RewardedVideo: return "rewardedVideo";
        case AdType::RewardedInterstitial: return "rewardedInterstitial";
        case AdType::Banner: return "banner";
        case AdType::AppOpen: return "appOpen";
        case AdType::Video: return "video";
    }
    return "interstitial";
}

// Finds the enum value whose written name equals the string under key, using the same name
// function as the writer. Only the listed values are tried, so a new enum value must also be added
// to the lists in FromJson, or its lines are rejected.
template <typename E, size_t N>
std::optional<E> parseName(const json& j, const char* key, const E (&values)[N], const char* (*name)(E)) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_string()) return std::nullopt;
    for (E v : values)
        if (*it == name(v)) return v;
    return std::nullopt;
}

// A missing key and a value that is not a string both read as empty, so such a field never rejects
// an event.
std::string text(const json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

struct State {
    std::mutex mutex;
    // A recorder exists from the start, so events sent before SetRecorder is called are kept in
    // memory.
    std::shared_ptr<Recorder> recorder = std::make_shared<MemoryRecorder>();
    std::atomic<uint64_t> seq{0};
};
State& state() {
    // Created at the first call, with initialisation guarded by the language, so it works even
    // when another file's static object sends an event at startup.
    static State s;
    return s;
}

}  // namespace

// One field, e.id, is written under a key that depends on the kind: id, level, itemId or unitId.
// Optional numbers are left out when unset, so a value of 0 stays distinct from no value.
json ToJson(const Event& e) {
    json j;
    j["seq"] = e.seq;
    j["time"] = e.time;
    j["kind"] = kindName(e.kind);
    switch (e.kind) {
        case EventKind::Design:
            j["id"] = e.id;
            if (e.value) j["value"] = *e.value;
            break;
        case EventKind::Progression:
            j["status"] = statusName(e.status);
            j["level"] = e.id;
            if (e.score) j["score"] = *e.score;
            break;
        case EventKind::Resource:
            j["flow"] = flowName(e.flow);
            j["currency"] = e.currency;
            j["amount"] = e.amount;
            j["itemType"] = e.itemType;
            j["itemId"] = e.id;
            break;
        case EventKind::Ad:
            j["action"] = actionName(e.action);
            j["adType"] = adTypeName(e.adType);
            j["network"] = e.network;
            j["unitId"] = e.id;
            break;
    }
    return j;
}

// Strict about the enum names and lenient about the rest. An unknown kind, status, flow, action or
// adType rejects the event, while a missing or wrongly typed text or number leaves its field empty
// or at its default.
std::optional<Event> FromJson(const json& j) {
    if (!j.is_object()) return std::nullopt;
    static const EventKind kinds[] = {EventKind::Design, EventKind::Progression, EventKind::Resource, EventKind::Ad};
    auto kind = parseName(j, "kind", kinds, kindName);
    if (!kind) return std::nullopt;
    Event e;
    e.kind = *kind;
    if (auto it = j.find("seq"); it != j.end() && it->is_number_unsigned()) e.seq = it->get<uint64_t>();
    if (auto it = j.find("time"); it != j.end() && it->is_number()) e.time = it->get<double>();
    switch (e.kind) {
        case EventKind::Design:
            e.id = text(j, "id");
            if (auto it = j.find("value"); it != j.end() && it->is_number()) e.value = it->get<float>();
            break;
        case EventKind::Progression: {
            static const ProgressionStatus all[] = {ProgressionStatus::Start, ProgressionStatus::Complete,
                                                    ProgressionStatus::Fail};
            auto s = parseName(j, "status", all, statusName);
            if (!s) return std::nullopt;
            e.status = *s;
            e.id = text(j, "level");
            // Only whole numbers are taken: a score of 12 is read, 12.5 is ignored and the score
            // stays unset.
            if (auto it = j.find("score"); it != j.end() && it->is_number_integer()) e.score = it->get<int>();
            break;
        }
        case EventKind::Resource: {
            static const ResourceFlow all[] = {ResourceFlow::Source, ResourceFlow::Sink};
            auto f = parseName(j, "flow", all, flowName);
            if (!f) return std::nullopt;
            e.flow = *f;
            e.currency = text(j, "currency");
            if (auto it = j.find("amount"); it != j.end() && it->is_number()) e.amount = it->get<float>();
            e.itemType = text(j, "itemType");
            e.id = text(j, "itemId");
            break;
        }
        case EventKind::Ad: {
            static const AdAction actions[] = {AdAction::Show, AdAction::Clicked, AdAction::FailedShow,
                                               AdAction::RewardReceived, AdAction::Request, AdAction::Loaded};
            static const AdType types[] = {AdType::Interstitial, AdType::RewardedVideo, AdType::RewardedInterstitial,
                                           AdType::Banner, AdType::AppOpen, AdType::Video};
            auto a = parseName(j, "action", actions, actionName);
            auto t = parseName(j, "adType", types, adTypeName);
            if (!a || !t) return std::nullopt;
            e.action = *a;
            e.adType = *t;
            e.network = text(j, "network");
            e.id = text(j, "unitId");
            break;
        }
    }
    return e;
}

// The indent of -1 keeps the object on one line, and line breaks inside strings are escaped, so
// one line is one event. Invalid UTF-8 is replaced, where the default handler would throw.
std::string ToLine(const Event& e) { return ToJson(e).dump(-1, ' ', false, json::error_handler_t::replace); }

// A file that cannot be opened gives an empty list. Unreadable lines are skipped one by one: if
// the last of three was cut off in mid-write, the first two are still returned.
std::vector<Event> ReadJsonLines(const std::filesystem::path& path) {
    std::vector<Event> out;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        nf::json::ParseFailure failure;
        auto j = nf::json::ParseBounded<json>(line, failure);
        if (!j) continue;
        if (auto e = FromJson(*j)) out.push_back(std::move(*e));
    }
    return out;
}

void MemoryRecorder::Record(const Event& e) {
    std::lock_guard lock(mutex_);
    events_.push_back(e);
}

// Returns a copy made under the lock, so the caller can walk through it while other threads go on
// recording.
std::vector<Event> MemoryRecorder::Events() const {
    std::lock_guard lock(mutex_);
    return events_;
}

std::vector<std::string> MemoryRecorder::DesignIds() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> ids;
    for (const auto& e : events_)
        if (e.kind == EventKind::Design) ids.push_back(e.id);
    return ids;
}

// Counts design events only; a progression event whose level has the same text is not included.
size_t MemoryRecorder::Count(std::string_view designId) const {
    std::lock_guard lock(mutex_);
    return static_cast<size_t>(std::count_if(events_.begin(), events_.end(), [&](const Event& e) {
        return e.kind == EventKind::Design && e.id == designId;
    }));
}

void MemoryRecorder::Clear() {
    std::lock_guard lock(mutex_);
    events_.clear();
}

std::filesystem::path JsonLinesRecorder::DefaultPath() { return files::PersistentDataPath() / "analytics.jsonl"; }

JsonLinesRecorder::JsonLinesRecorder(std::filesystem::path path) : path_(std::move(path)) {}

// The file is opened at the first event, not in the constructor. Once opening or writing fails,
// failed_ stays set for the life of this recorder, so the error is logged once and later events
// return at the top.
void JsonLinesRecorder::Record(const Event& e) {
    std::lock_guard lock(mutex_);
    if (failed_) return;
    if (!out_.is_open()) {
        std::error_code ec;
        // An error in ec is not examined, because a missing directory makes the open below fail,
        // and that is reported.
        if (path_.has_parent_path()) std::filesystem::create_directories(path_.parent_path(), ec);
        // Append mode keeps the events of earlier sessions; binary mode keeps the line end a
        // single byte on every platform.
        out_.open(path_, std::ios::app | std::ios::binary);
        if (!out_) {
            failed_ = true;
            Debug::LogError("analytics: cannot write " + path_.string() + "; events of this session are dropped");
            return;
        }
    }
    out_ << ToLine(e) << '\n';
    // Flushing after each event hands it to the system at once, so little is lost if the program
    // dies. It also brings a full disk to light here, since a buffered write alone could still
    // look successful.
    out_.flush();
    if (!out_) {
        failed_ = true;
        Debug::LogError("analytics: writing " + path_.string() + " failed; events of this session are dropped");
    }
}

void Analytics::SetRecorder(std::shared_ptr<Recorder> recorder) {
    std::lock_guard lock(state().mutex);
    // A null recorder is replaced by a fresh in-memory one, so CurrentRecorder does not return
    // null.
    state().recorder = recorder ? std::move(recorder) : std::make_shared<MemoryRecorder>();
}

std::shared_ptr<Recorder> Analytics::CurrentRecorder() {
    std::lock_guard lock(state().mutex);
    return state().recorder;
}

// Installs a new, empty recorder and returns the same object, so the caller can inspect what is
// sent from now on.
std::shared_ptr<MemoryRecorder> Analytics::UseMemoryRecorder() {
    auto r = std::make_shared<MemoryRecorder>();
    SetRecorder(r);
    return r;
}

void Analytics::Send(Event e) {
    // The first event gets 1. Numbers are taken before recording, so two threads may record in the
    // other order; sort by seq to restore the order of sending.
    e.seq = ++state().seq;
    // Wall-clock seconds since the epoch, with fractions. Setting the system clock can make it
    // jump back, which seq does not do.
    e.time = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    // The state lock is released before Record runs, so slow file writing does not block
    // SetRecorder. The shared pointer keeps the recorder alive if it is replaced meanwhile.
    auto recorder = CurrentRecorder();
    if (recorder) recorder->Record(e);
}

void Analytics::Design(std::string_view id) {
    Event e;
    e.kind = EventKind::Design;
    e.id = std::string(id);
    Send(std::move(e));
}

void Analytics::Design(std::string_view id, float value) {
    Event e;
    e.kind = EventKind::Design;
    e.id = std::string(id);
    e.value = value;
    Send(std::move(e));
}

void Analytics::Progression(ProgressionStatus status, std::string_view level) {
    Event e;
    e.kind = EventKind::Progression;
    e.status = status;
    e.id = std::string(level);
    Send(std::move(e));
}

// Passing a score, even 0, writes a score key; the overload without one leaves the key out.
void Analytics::Progression(ProgressionStatus status, std::string_view level, int score) {
    Event e;
    e.kind = EventKind::Progression;
    e.status = status;
    e.id = std::string(level);
    e.score = score;
    Send(std::move(e));
}

void Analytics::Resource(ResourceFlow flow, std::string_view currency, float amount, std::string_view itemType,
                         std::string_view itemId) {
    Event e;
    e.kind = EventKind::Resource;
    e.flow = flow;
    e.currency = std::string(currency);
    e.amount = amount;
    e.itemType = std::string(itemType);
    e.id = std::string(itemId);
    Send(std::move(e));
}

void Analytics::Ad(AdAction action, AdType type, std::string_view network, std::string_view unitId) {
    Event e;
    e.kind = EventKind::Ad;
    e.action = action;
    e.adType = type;
    e.network = std::string(network);
    e.id = std::string(unitId);
    Send(std::move(e));
}

}  // namespace nf::analytics
