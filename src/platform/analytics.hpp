#pragma once
// Analytics: design, progression, resource and advert events go to one recorder.
//
//   nf::analytics::Analytics::Design("FreePlay:PlaySong:" + id);
//   nf::analytics::Analytics::Design("Ads:ShowAds:NotMain", 1.0f);
//   nf::analytics::Analytics::Progression(ProgressionStatus::Fail, "song_index_12", score);
//   nf::analytics::Analytics::Ad(AdAction::Show, AdType::Interstitial, network, unitId);
//
// Identifiers are kept exactly as given (no trimming, no escaping, no length limit); the
// JSON-lines recorder encodes them, so any text (even a newline or broken UTF-8, which is
// replaced by U+FFFD) stays inside its one line.
//
// Recorders: MemoryRecorder for tests and the headless harness; JsonLinesRecorder appends one
// JSON object per line to "<data folder>/analytics.jsonl" for a player's build. The recorder
// in force starts as a MemoryRecorder. Sending is fire-and-forget: a recorder that cannot
// write logs once and drops events.
//
// Line format (keys present only where they apply):
//   {"seq":1,"time":1767072000.5,"kind":"design","id":"A:B","value":1.0}
//   {"seq":2,...,"kind":"progression","status":"fail","level":"song_index_12","score":300}
//   {"seq":3,...,"kind":"resource","flow":"source","currency":"coins","amount":5.0,"itemType":"reward","itemId":"x"}
//   {"seq":4,...,"kind":"ad","action":"show","adType":"interstitial","network":"N","unitId":"U"}
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace nf::analytics {

enum class EventKind { Design, Progression, Resource, Ad };
enum class ProgressionStatus { Start, Complete, Fail };
enum class ResourceFlow { Source, Sink };
enum class AdAction { Show, Clicked, FailedShow, RewardReceived, Request, Loaded };
enum class AdType { Interstitial, RewardedVideo, RewardedInterstitial, Banner, AppOpen, Video };

struct Event {
    EventKind kind = EventKind::Design;
    uint64_t seq = 0;
    double time = 0;                    // seconds since 1970 (UTC)
    std::string id;                     // design: event id; progression: level; resource: item id; ad: unit id
    std::optional<float> value;         // design
    ProgressionStatus status = ProgressionStatus::Start;
    std::optional<int> score;           // progression complete / fail
    ResourceFlow flow = ResourceFlow::Source;
    std::string currency;               // resource
    float amount = 0;                   // resource
    std::string itemType;               // resource
    AdAction action = AdAction::Show;   // ad
    AdType adType = AdType::Interstitial;
    std::string network;                // ad
};

nlohmann::json ToJson(const Event& e);
std::optional<Event> FromJson(const nlohmann::json& j);   // nullopt for a line that is not an event
// One line of the JSON-lines file (no newline), invalid UTF-8 replaced.
std::string ToLine(const Event& e);
// Reads a JSON-lines file; lines that do not parse are skipped.
std::vector<Event> ReadJsonLines(const std::filesystem::path& path);

class Recorder {
public:
    virtual ~Recorder() = default;
    virtual void Record(const Event& e) = 0;
};

class MemoryRecorder final : public Recorder {
public:
    void Record(const Event& e) override;
    std::vector<Event> Events() const;
    std::vector<std::string> DesignIds() const;
    size_t Count(std::string_view designId) const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<Event> events_;
};

class JsonLinesRecorder final : public Recorder {
public:
    static std::filesystem::path DefaultPath();   // <data folder>/analytics.jsonl
    explicit JsonLinesRecorder(std::filesystem::path path = DefaultPath());
    void Record(const Event& e) override;
    const std::filesystem::path& path() const { return path_; }

private:
    std::mutex mutex_;
    std::filesystem::path path_;
    std::ofstream out_;
    bool failed_ = false;
};

class Analytics {
public:
    static void SetRecorder(std::shared_ptr<Recorder> recorder);
    static std::shared_ptr<Recorder> CurrentRecorder();
    // Puts a fresh MemoryRecorder in and returns it (tests).
    static std::shared_ptr<MemoryRecorder> UseMemoryRecorder();

    static void Design(std::string_view id);
    static void Design(std::string_view id, float value);
    static void Progression(ProgressionStatus status, std::string_view level);
    static void Progression(ProgressionStatus status, std::string_view level, int score);
    static void Resource(ResourceFlow flow, std::string_view currency, float amount, std::string_view itemType,
                         std::string_view itemId);
    static void Ad(AdAction action, AdType type, std::string_view network, std::string_view unitId);

    static void Send(Event e);   // stamps seq and time, then records
};

}  // namespace nf::analytics
