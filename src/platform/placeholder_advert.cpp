#include "platform/placeholder_advert.hpp"

#include <cmath>

#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/ui/ui.hpp"

namespace nf::ads {

namespace {

SceneObject* Child(const std::string& name, SceneObject* parent, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size) {
    SceneObject* o = SceneObject::CreateUI(name, parent);
    RectTransform* rt = o->rectTransform();
    rt->anchorMin = anchor;
    rt->anchorMax = anchor;
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return o;
}

Text* Label(SceneObject* parent, const std::string& text, int size) {
    SceneObject* o = SceneObject::CreateUI("Label", parent);
    o->rectTransform()->Stretch();
    Text* t = o->AddComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->alignment = TextAnchor::MiddleCenter;
    // Keeps the text out of hit testing, so a label lying over a button does not take its tap.
    t->raycastTarget = false;
    return t;
}

}  // namespace

PlaceholderAdvert* PlaceholderAdvert::Open(PlaceholderAdvertOptions options, std::function<void(ShowOutcome)> onFinish) {
    // Registered here too, so Open does not rely on RegisterPlaceholderAdvert having run.
    ComponentRegistry::Register<PlaceholderAdvert>();
    SceneObject* root = SceneObject::CreateUI("PlaceholderAdvert");
    root->AddComponent<Canvas>()->sortingOrder = kSortingOrder;
    CanvasScaler* scaler = root->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1080.0f, 1920.0f};
    scaler->matchWidthOrHeight = 0.0f;

    // The dimmed backdrop takes every tap meant for the game below.
    SceneObject* backdrop = SceneObject::CreateUI("Backdrop", root);
    backdrop->rectTransform()->Stretch();
    backdrop->AddComponent<Image>()->color = Color{0.05f, 0.05f, 0.1f, 0.96f};

    SceneObject* card = Child("Card", root, {0.5f, 0.5f}, {0, 80}, {860, 860});
    card->AddComponent<Image>()->color = Color{0.16f, 0.42f, 0.86f, 1.0f};
    Label(card, "<color=#FFD23F>" + options.title + "</color>\nplaceholder", 72);

    SceneObject* count = Child("Countdown", root, {0.5f, 0.5f}, {0, -470}, {860, 90});
    Text* countText = Label(count, "", 56);

    SceneObject* skip = Child("Skip", root, {1.0f, 1.0f}, {-150, -110}, {240, 110});
    skip->AddComponent<Image>()->color = Color{0.25f, 0.25f, 0.3f, 1.0f};
    Button* skipButton = skip->AddComponent<Button>();
    Label(skip, "Skip", 44);

    // Close sits in the same place as Skip; ShowState keeps just one of them active.
    SceneObject* close = Child("Close", root, {1.0f, 1.0f}, {-150, -110}, {240, 110});
    close->AddComponent<Image>()->color = Color{0.2f, 0.6f, 0.3f, 1.0f};
    Button* closeButton = close->AddComponent<Button>();
    Label(close, "Close", 44);

    PlaceholderAdvert* ad = root->AddComponent<PlaceholderAdvert>();
    // The title was read for the card above, so options may be moved from only at this point.
    ad->options_ = std::move(options);
    ad->onFinish_ = std::move(onFinish);
    ad->remaining_ = std::max(0.0f, ad->options_.seconds);
    ad->countdown_ = countText;
    ad->skip_ = skip;
    ad->close_ = close;
    // The buttons hold a handle and test it before each call, rather than keeping a bare pointer
    // to the component.
    Handle<PlaceholderAdvert> h(ad);
    skipButton->onClick.AddListener([h] { if (h) h->Skip(); });
    closeButton->onClick.AddListener([h] { if (h) h->Close(); });
    // shownSeconds_ starts at -1, which no countdown value equals, so this first call sets the
    // text and the buttons.
    ad->ShowState();
    Debug::Log("Placeholder advert shown (" + std::to_string(static_cast<int>(std::ceil(ad->remaining_))) + " s)");
    return ad;
}

void PlaceholderAdvert::ShowState() {
    // Rounding up keeps the last second visible: 4.2 shows 5 and 0.1 shows 1. Zero appears only
    // when remaining_ is exactly 0, so the Close button arrives together with watched(). Between
    // whole seconds the function returns early and leaves the text alone.
    int secs = static_cast<int>(std::ceil(remaining_));
    if (secs == shownSeconds_) return;
    shownSeconds_ = secs;
    if (countdown_) countdown_->text = secs > 0 ? options_.title + " - " + std::to_string(secs) + " s" : options_.title + " watched";
    if (skip_) skip_->SetActive(secs > 0);
    if (close_) close_->SetActive(secs <= 0);
}

void PlaceholderAdvert::Update() {
    if (!onFinish_ || remaining_ <= 0.0f) return;
    // Clamping at 0 gives the exact end value that ShowState and watched() test for.
    remaining_ = std::max(0.0f, remaining_ - Time::unscaledDeltaTime);
    ShowState();
}

void PlaceholderAdvert::Skip() { Finish(ShowOutcome::CloseOnly); }

void PlaceholderAdvert::Close() {
    // A call before the countdown ends is accepted but earns no reward, even on a rewarded advert.
    Finish(watched() && options_.rewarded ? ShowOutcome::RewardThenClose : ShowOutcome::CloseOnly);
}

void PlaceholderAdvert::Finish(ShowOutcome outcome) {
    if (!onFinish_) return;
    auto done = std::move(onFinish_);
    // Cleared before the callback runs, because a moved-from std::function has no specified
    // content. If the callback or the Destroy below leads to OnDestroy, it finds nothing left to
    // report.
    onFinish_ = nullptr;
    Debug::Log(outcome == ShowOutcome::RewardThenClose ? "Placeholder advert watched" : "Placeholder advert skipped");
    done(outcome);
    // The callback may have destroyed the panel already, hence the test.
    if (gameObject() && !gameObject()->isDestroyed()) Destroy(gameObject());
}

void PlaceholderAdvert::OnDestroy() {
    // Torn down before the person chose (a scene change): the advert still ends.
    if (onFinish_) Finish(ShowOutcome::CloseOnly);
}

PlaceholderAdvert* ShowPlaceholderAdvert(FakeAdSdk& sdk, AdId id, PlaceholderAdvertOptions options) {
    FakeAdSdk* network = &sdk;
    // The callback captures a pointer, so it finishes the advert on the caller's network and not
    // on a copy.
    return PlaceholderAdvert::Open(std::move(options), [network, id](ShowOutcome o) { network->Finish(id, o); });
}

FakeAdSdk& ShowcaseAdNetwork() {
    static FakeAdSdk sdk(platform::MainThreadDispatcher::Main(), "ShowcaseAdNetwork");
    // The script is installed on the first call only; later calls return the same network without
    // setting it again.
    static bool scripted = false;
    if (!scripted) {
        scripted = true;
        FakeAdScript script;
        script.outcome = ShowOutcome::Hold;
        script.reward = AdReward{"Coins", 10};
        sdk.SetScript(AdFormat::Rewarded, script);
    }
    return sdk;
}

void WatchShowcaseAdvert(float seconds) {
    FakeAdSdk& sdk = ShowcaseAdNetwork();
    // The callbacks are built before Load returns the id, so they share this slot and read it when
    // they run. They must not run before the assignment at the end, or they would see 0.
    auto id = std::make_shared<AdId>(0);
    AdEvents events;
    events.loaded = [id, seconds] {
        FakeAdSdk& n = ShowcaseAdNetwork();
        // The panel opens only if the network agrees to show the advert.
        if (n.Show(*id)) ShowPlaceholderAdvert(n, *id, {seconds, true, "Advert"});
    };
    events.failedToLoad = [](const AdError& e) { Debug::LogWarning("Showcase advert failed to load: " + e.message); };
    events.rewardEarned = [](const AdReward& r) {
        Debug::Log("Showcase advert reward: " + std::to_string(static_cast<int>(r.amount)) + " " + r.type);
    };
    // Closing also releases the advert on the network, so each watch loads a new one.
    events.closed = [id] {
        Debug::Log("Showcase advert closed");
        ShowcaseAdNetwork().Destroy(*id);
    };
    *id = sdk.Load(AdFormat::Rewarded, "showcase-rewarded", std::move(events));
}

void RegisterPlaceholderAdvert() {
    ComponentRegistry::Register<PlaceholderAdvert>();
}

}  // namespace nf::ads
