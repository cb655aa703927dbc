#pragma once
// Small platform services behind narrow interfaces: haptics and the store review prompt,
// with desktop stand-ins and recording fakes, and the registry game code reaches them by.
//
//   nf::platform::Services::Haptics().Play(nf::platform::HapticPattern::MediumImpact);
//   nf::platform::Services::Links().Open(url);
//   nf::platform::Services::Review().RequestReview();
//
// The registry starts with the desktop implementations; tests (and the headless harness)
// put recording fakes in with UseFakes(). Main thread only.
#include <memory>
#include <string>
#include <vector>

namespace nf::platform {

class LinkOpener;
class RecordingLinkOpener;

enum class HapticPattern { MediumImpact, Failure };

class Haptics {
public:
    virtual ~Haptics() = default;
    virtual void Play(HapticPattern pattern) = 0;
    virtual void Stop() = 0;  // ends a continuous effect, if one runs
};

// Desktop has no vibration: the first use logs that once, the rest is silent.
class DesktopHaptics final : public Haptics {
public:
    void Play(HapticPattern pattern) override;
    void Stop() override;

private:
    void noteOnce();
    bool logged_ = false;
};

class RecordingHaptics final : public Haptics {
public:
    void Play(HapticPattern pattern) override { played.push_back(pattern); }
    void Stop() override { ++stops; }
    std::vector<HapticPattern> played;
    int stops = 0;
};

class ReviewPrompt {
public:
    virtual ~ReviewPrompt() = default;
    virtual void RequestReview() = 0;
};

class DesktopReviewPrompt final : public ReviewPrompt {
public:
    void RequestReview() override;  // logs; desktop has no store prompt
};

class RecordingReviewPrompt final : public ReviewPrompt {
public:
    void RequestReview() override { ++requests; }
    int requests = 0;
};

struct RecordingServices {
    std::shared_ptr<RecordingHaptics> haptics;
    std::shared_ptr<RecordingLinkOpener> links;
    std::shared_ptr<RecordingReviewPrompt> review;
};

class Services {
public:
    static platform::Haptics& Haptics();
    static LinkOpener& Links();
    static ReviewPrompt& Review();

    // The haptics master switch (the player's vibration setting): while off, PlayHaptic
    // plays nothing. On at start.
    static void SetHapticsEnabled(bool on);
    static bool HapticsEnabled();
    static void PlayHaptic(HapticPattern pattern);

    static void SetHaptics(std::shared_ptr<platform::Haptics> haptics);
    static void SetLinks(std::shared_ptr<LinkOpener> links);
    static void SetReview(std::shared_ptr<ReviewPrompt> review);

    // Puts fresh recording fakes in and returns them.
    static RecordingServices UseFakes();
    // Back to the desktop implementations.
    static void UseDesktop();
};

}  // namespace nf::platform
