/*
 * Keeps one shared_ptr per service in a single registry, and the static Services methods hand out
 * references into it. The setters ignore null, so those references always have an object behind
 * them. Game code that should respect the vibration setting goes through PlayHaptic, because
 * Haptics().Play reaches the implementation directly.
 */
#include "platform/services.hpp"

#include "engine/core/process_state.hpp"

#include "engine/core/log.hpp"
#include "platform/links.hpp"

namespace nf::platform {

void DesktopHaptics::noteOnce() {
    if (logged_) return;
    logged_ = true;
    Debug::Log("haptics: this device has no vibration; haptic feedback is skipped");
}

void DesktopHaptics::Play(HapticPattern) { noteOnce(); }
void DesktopHaptics::Stop() { noteOnce(); }

void DesktopReviewPrompt::RequestReview() {
    Debug::Log("store review: review prompt requested (no store prompt on this platform)");
}

namespace {
struct Registry {
    std::shared_ptr<platform::Haptics> haptics = std::make_shared<DesktopHaptics>();
    std::shared_ptr<LinkOpener> links = std::make_shared<DesktopLinkOpener>();
    std::shared_ptr<ReviewPrompt> review = std::make_shared<DesktopReviewPrompt>();
};
// Built on first use, so code that runs during static initialisation can already reach the
// services.
Registry& registry() {
    static Registry r;
    return r;
}
}  // namespace

// Don't keep the reference across SetHaptics, UseFakes or UseDesktop: the registry then drops its
// share of the object, which may be the last one.
Haptics& Services::Haptics() { return *registry().haptics; }

namespace {
bool hapticsEnabled = true;
}  // namespace
NF_REGISTER_RESET("platform.haptics_enabled", [] { hapticsEnabled = true; });

void Services::SetHapticsEnabled(bool on) { hapticsEnabled = on; }
bool Services::HapticsEnabled() { return hapticsEnabled; }
void Services::PlayHaptic(HapticPattern pattern) {
    if (hapticsEnabled) Haptics().Play(pattern);
}
LinkOpener& Services::Links() { return *registry().links; }
ReviewPrompt& Services::Review() { return *registry().review; }

// The type is written platform::Haptics because inside Services the plain name means the accessor
// method.
void Services::SetHaptics(std::shared_ptr<platform::Haptics> haptics) {
    if (haptics) registry().haptics = std::move(haptics);
}
void Services::SetLinks(std::shared_ptr<LinkOpener> links) {
    if (links) registry().links = std::move(links);
}
void Services::SetReview(std::shared_ptr<ReviewPrompt> review) {
    if (review) registry().review = std::move(review);
}

// The caller and the registry share the fakes, so calls made by game code show up in the returned
// structure. The haptics switch is left as it is: while it is off, PlayHaptic records nothing.
RecordingServices Services::UseFakes() {
    RecordingServices fakes{std::make_shared<RecordingHaptics>(), std::make_shared<RecordingLinkOpener>(),
                            std::make_shared<RecordingReviewPrompt>()};
    SetHaptics(fakes.haptics);
    SetLinks(fakes.links);
    SetReview(fakes.review);
    return fakes;
}

// Builds new desktop objects, so the new DesktopHaptics will log its one notice again.
void Services::UseDesktop() { registry() = Registry{}; }

}  // namespace nf::platform
