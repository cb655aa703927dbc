#pragma once
// The placeholder advert of desktop builds: a full-screen panel standing in for a held fake
// advert (ShowOutcome::Hold), which a person watches, skips or closes.
//
//   auto id = sdk.Load(nf::ads::AdFormat::Rewarded, "unit", events);   // script outcome Hold
//   sdk.Show(id);
//   nf::ads::ShowPlaceholderAdvert(sdk, id, {.seconds = 5, .rewarded = true});
//
// The panel is a screen-overlay canvas at the top of the UI order (PlaceholderAdvert::
// kSortingOrder) covering the screen, so nothing under it takes a tap. It shows
// "Advert - <n> s" counting down on unscaled time, a "Skip" button while it runs and a
// "Close" button once it has run out ("Advert watched"). Finishing:
//   Close after the countdown -> RewardThenClose for a rewarded advert, else CloseOnly
//   Skip (or Close early)     -> CloseOnly
// The outcome goes to the callback once; then the panel destroys itself. Destroying the panel
// any other way (a scene change) reports CloseOnly, so a held advert never hangs.
#include <functional>
#include <string>

#include "engine/core/component.hpp"
#include "engine/core/handle.hpp"
#include "platform/fake_ads.hpp"

namespace nf {
class SceneObject;
class Text;
class Button;
}  // namespace nf

namespace nf::ads {

struct PlaceholderAdvertOptions {
    float seconds = 5.0f;     // how long the person watches
    bool rewarded = true;     // a reward when watched to the end
    std::string title = "Advert";
};

class PlaceholderAdvert : public MonoBehaviour {
public:
    static constexpr const char* TypeName = "PlaceholderAdvert";
    static constexpr int kSortingOrder = 30000;

    // Builds the panel (a new root object "PlaceholderAdvert") and returns its component.
    static PlaceholderAdvert* Open(PlaceholderAdvertOptions options, std::function<void(ShowOutcome)> onFinish);

    float remaining() const { return remaining_; }
    bool watched() const { return remaining_ <= 0.0f; }
    void Skip();
    void Close();

    static void VisitFields(FieldVisitor&, PlaceholderAdvert&) {}

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void Finish(ShowOutcome outcome);
    void ShowState();

    PlaceholderAdvertOptions options_;
    std::function<void(ShowOutcome)> onFinish_;
    float remaining_ = 0.0f;
    int shownSeconds_ = -1;
    Handle<Text> countdown_;
    Handle<SceneObject> skip_;
    Handle<SceneObject> close_;
};

// Opens the panel for a held advert of `sdk` and ends it with Finish(id, outcome). The sdk
// must outlive the panel.
PlaceholderAdvert* ShowPlaceholderAdvert(FakeAdSdk& sdk, AdId id, PlaceholderAdvertOptions options = {});

// The showcase's advert network: a fake whose rewarded adverts wait for the placeholder.
FakeAdSdk& ShowcaseAdNetwork();
// Loads a rewarded advert on it and, once loaded, shows it with the placeholder panel.
void WatchShowcaseAdvert(float seconds = 5.0f);

// Registers the panel's component (the example registration points the showcase's "Watch
// advert" button at WatchShowcaseAdvert).
void RegisterPlaceholderAdvert();

}  // namespace nf::ads
