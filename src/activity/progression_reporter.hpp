#pragma once
// Progression events of a round ("song_index_" + index): start, complete with score, fail
// with score. The analytics-backed sink replaces the default one, which only keeps the last
// event for the tools.
#include <memory>
#include <string>
#include <string_view>

namespace nf {

class IProgressionSink {
public:
    virtual ~IProgressionSink() = default;
    virtual void Start(std::string_view name) = 0;
    virtual void Complete(std::string_view name, int score) = 0;
    virtual void Fail(std::string_view name, int score) = 0;
};

class ProgressionReporter {
public:
    static ProgressionReporter& Instance() {
        static ProgressionReporter r;
        return r;
    }
    IProgressionSink& Sink() { return *sink_; }
    void SetSink(std::shared_ptr<IProgressionSink> sink) { sink_ = sink ? std::move(sink) : std::make_shared<LastEvent>(); }

    struct LastEvent : IProgressionSink {
        std::string kind, name;
        int score = 0;
        void Start(std::string_view n) override { kind = "start", name = n, score = 0; }
        void Complete(std::string_view n, int s) override { kind = "complete", name = n, score = s; }
        void Fail(std::string_view n, int s) override { kind = "fail", name = n, score = s; }
    };

private:
    std::shared_ptr<IProgressionSink> sink_ = std::make_shared<LastEvent>();
};

}  // namespace nf
