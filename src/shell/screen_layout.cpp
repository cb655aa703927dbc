/*
 * Tracks the screen's size, orientation and safe area for the canvases, lays out the banner strip,
 * switches objects on and off, and runs a countdown label. The canvas watchers share one screen
 * record and one list; the first live watcher compares the screen with the record in Update and
 * notifies handlers or all watchers. BannerArea likewise polls a static ratio and lays out only
 * when it changes. The switches follow direct calls or remote config values, while the countdown
 * measures real time.
 */
#include "shell/screen_layout.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/canvas.hpp"
#include "engine/core/fields.hpp"
#include "engine/core/log.hpp"
#include "engine/core/process_state.hpp"
#include "engine/core/screen.hpp"
#include "engine/text/text_format.hpp"
#include "engine/ui/graphic.hpp"
#include "foundation/game_constants.hpp"
#include "platform/links.hpp"
#include "platform/services.hpp"
#include "shell/format_utils.hpp"

namespace nf {
namespace {

constexpr const char* kSafeAreaChild = "SafeArea";

// What the watchers recorded of the screen (taken by the first watcher of the run).
struct ScreenRecord {
    // Set by the first watcher's Awake; later watchers leave the record alone, so a change not yet
    // noticed is not lost.
    bool taken = false;
    int width = 0;
    int height = 0;
    Rect safeArea;
    bool landscape = false;
};

ScreenRecord& Record() {
    static ScreenRecord record;
    return record;
}

std::vector<Handle<CanvasHelper>>& WatcherList() {
    static std::vector<Handle<CanvasHelper>> list;
    return list;
}

// Runs a copy of the list, so a handler may add or remove handlers without invalidating the loop.
void Raise(const std::vector<std::function<void()>>& handlers) {
    const std::vector<std::function<void()>> copy = handlers;
    for (const auto& fn : copy)
        if (fn) fn();
}

void SetActive(const Handle<SceneObject>& obj, bool on) {
    if (obj) obj->SetActive(on);
}

}  // namespace

// These statics outlive any scene, so the reset clears the record, the watchers and the handlers
// together. Handlers left behind would otherwise still be called in the next run.
NF_REGISTER_RESET("shell.canvas_helper", [] {
    Record() = {};
    WatcherList().clear();
    CanvasHelper::isLandscape = false;
    CanvasHelper::onOrientationChange().clear();
    CanvasHelper::onResolutionChange().clear();
});
NF_REGISTER_RESET("shell.banner_area", [] {
    BannerArea::ins = {};
    BannerArea::heightDevideWidth = 0.0f;
});

// ---- CanvasHelper -------------------------------------------------------------------------

std::vector<std::function<void()>>& CanvasHelper::onOrientationChange() {
    static std::vector<std::function<void()>> handlers;
    return handlers;
}

std::vector<std::function<void()>>& CanvasHelper::onResolutionChange() {
    static std::vector<std::function<void()>> handlers;
    return handlers;
}

const std::vector<Handle<CanvasHelper>>& CanvasHelper::Watchers() {
    auto& list = WatcherList();
    // Drops handles whose watcher is gone, so that front() is a live watcher whenever the list is
    // not empty.
    list.erase(std::remove_if(list.begin(), list.end(), [](const Handle<CanvasHelper>& h) { return !h; }), list.end());
    return list;
}

void CanvasHelper::Awake() {
    auto& list = WatcherList();
    // A watcher that is already listed is not added twice.
    if (std::find(list.begin(), list.end(), Handle<CanvasHelper>(this)) == list.end()) list.emplace_back(this);
    rect_ = gameObject()->rectTransform();
    safeArea_ = {};
    // Looks at direct children only; if several carry the name, the last one is used.
    for (const auto& child : gameObject()->children())
        if (child->name == kSafeAreaChild) safeArea_ = child->rectTransform();
    ScreenRecord& r = Record();
    if (!r.taken) {
        // Landscape is recorded as false whatever the size. On a mobile screen that is already
        // wide, the first Update therefore sees a change and raises onOrientationChange.
        r = {true, Screen::width(), Screen::height(), Screen::safeArea(), false};
    }
}

void CanvasHelper::OnDestroy() {
    auto& list = WatcherList();
    // If this was the first watcher, the next in the list takes over the polling and continues
    // from the same shared record.
    list.erase(std::remove(list.begin(), list.end(), Handle<CanvasHelper>(this)), list.end());
}

void CanvasHelper::ApplySafeArea() {
    if (!safeArea_) return;
    const Rect s = Screen::safeArea();
    const float W = static_cast<float>(Screen::width());
    const float H = static_cast<float>(Screen::height());
    if (!(W > 0.0f) || !(H > 0.0f)) return;   // no screen size yet: nothing to divide by
    // Anchors are fractions of the screen. For a 1000 x 2000 screen with a safe area at y 100 and
    // 1800 high, they run from 0.05 to 0.95 vertically and from 0 to 1 horizontally.
    safeArea_->anchorMin = {s.x / W, s.y / H};
    safeArea_->anchorMax = {(s.x + s.width) / W, (s.y + s.height) / H};
}

void CanvasHelper::Update() {
    const auto& list = Watchers();
    // Only the first watcher polls; the others get their safe area through the loop at the end.
    if (list.empty() || list.front().get() != this) return;
    ScreenRecord& r = Record();
    const int w = Screen::width();
    const int hgt = Screen::height();
    // Off mobile any change of size raises onResolutionChange, and the orientation and safe area
    // checks below are not reached.
    if (!isMobilePlatform) {
        if (w != r.width || hgt != r.height) {
            r.width = w;
            r.height = hgt;
            isLandscape = hgt < w;
            Raise(onResolutionChange());
        }
        return;
    }
    // A square screen counts as portrait, since the comparison is strict.
    const bool landscape = hgt < w;
    if (landscape != r.landscape) {
        r.landscape = landscape;
        r.width = w;
        r.height = hgt;
        // The record and the flag are updated before the handlers run, so a handler reads the new
        // orientation.
        isLandscape = landscape;
        Raise(onOrientationChange());
    }
    const Rect safe = Screen::safeArea();
    if (!(safe == r.safeArea)) {
        r.safeArea = safe;
        for (const Handle<CanvasHelper>& watcher : Watchers())
            if (watcher) watcher->ApplySafeArea();
    }
}

// Size of the first watcher's rect, in canvas units rather than pixels. With no usable watcher it
// logs an error and returns zero, so callers must not divide by the result unchecked.
glm::vec2 CanvasHelper::GetCanvasSize() {
    const auto& list = Watchers();
    if (list.empty() || !list.front()->rect_) {
        Debug::LogError("CanvasHelper: no canvas watcher in the scene; the canvas size is unknown");
        return {0.0f, 0.0f};
    }
    return list.front()->rect_->rect().size();
}

// Uses the first watcher that has a safe area child and falls back to the whole canvas when none
// has.
glm::vec2 CanvasHelper::GetSafeAreaSize() {
    for (const Handle<CanvasHelper>& w : Watchers())
        if (w && w->safeArea_) return w->safeArea_->rect().size();
    return GetCanvasSize();
}

// ---- CanvasScaleMatchModifier -------------------------------------------------------------

void CanvasScaleMatchModifier::VisitFields(FieldVisitor& v, CanvasScaleMatchModifier& self) {
    v.field("referenceSize", self.referenceSize);
    v.field("lastWidth", self.lastWidth);
}

// Scales the screen to the reference width and compares heights: 1 matches height, 0 matches
// width. With reference 1080 x 1920, a 1536 x 2048 screen comes to 1440, less than 1920, so the
// result is 1. A 1080 x 2400 screen comes to 2400 and gives 0. The negated tests also turn away
// NaN.
std::optional<float> CanvasScaleMatchModifier::MatchFor(glm::vec2 reference, float screenWidth, float screenHeight) {
    if (!(screenWidth > 0.0f) || !(screenHeight > 0.0f)) return std::nullopt;
    return reference.y > screenHeight * reference.x / screenWidth ? 1.0f : 0.0f;
}

void CanvasScaleMatchModifier::Apply(float screenWidth, float screenHeight) {
    if (screenWidth == lastWidth) return;
    const std::optional<float> match = MatchFor(referenceSize, screenWidth, screenHeight);
    if (!match) return;   // a screen without size: try again with the next size
    lastWidth = screenWidth;
    if (scaler) scaler->matchWidthOrHeight = *match;
}

void CanvasScaleMatchModifier::Awake() {
    // The scaler must be found before Apply, which records the width even when there is no scaler
    // to write to.
    scaler = gameObject()->GetComponent<CanvasScaler>();
    Apply(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
}

// ---- BannerArea ---------------------------------------------------------------------------

void BannerArea::VisitFields(FieldVisitor& v, BannerArea& self) {
    v.field("listReposition", self.listReposition);
    v.field("lastRatio", self.lastRatio);
}

void BannerArea::Awake() {
    ins = this;
    gameObject()->SetAsLastSibling();
}

// Code elsewhere only has to write the static ratio; the layout follows on the next Update and is
// skipped while the ratio stays the same.
void BannerArea::Update() {
    if (heightDevideWidth == lastRatio) return;
    lastRatio = heightDevideWidth;
    LayOut(heightDevideWidth);
}

void BannerArea::LayOut(float ratio) {
    RectTransform* own = gameObject()->rectTransform();
    Canvas* canvas = gameObject()->GetComponentInParent<Canvas>();
    RectTransform* canvasRect = canvas ? canvas->gameObject()->rectTransform() : nullptr;
    if (!own || !canvasRect) return;
    const float h = StripHeight(canvasRect->rect().width, ratio);
    // Makes up for the strip's own offset. With h 100 and y -20 the height becomes 120, so for a
    // strip anchored and pivoted at the bottom the top edge still lies at 100.
    own->sizeDelta = {own->sizeDelta.x, h - own->anchoredPosition.y};
    for (const Handle<RectTransform>& part : listReposition) {
        if (!part) continue;
        // Moves the lower edge to h and keeps the upper edge where it is.
        const glm::vec2 min = part->offsetMin();
        // With the lower edge at 0, h 100 and pivot 0.5, delta is 100: the height shrinks by 100
        // and the position rises by 50, which leaves the upper edge in place. Delta is measured
        // from the current edge, so a repeated call with the same h changes nothing, and a smaller
        // h lets the part grow back.
        const float delta = h - min.y;
        part->sizeDelta.y -= delta;
        part->anchoredPosition.y += delta * (1.0f - part->pivot.y);
    }
}

// ---- switches -----------------------------------------------------------------------------

void ObjectDisplayController::VisitFields(FieldVisitor& v, ObjectDisplayController& self) {
    v.field("listObjectsEnable", self.listObjectsEnable);
    v.field("listObjectsDisable", self.listObjectsDisable);
}

// Show and Hide are mirror images. The disable list is handled second in both, so an object in
// both lists ends up off after Show and on after Hide.
void ObjectDisplayController::Show() {
    gameObject()->SetActive(true);
    for (const auto& o : listObjectsEnable) SetActive(o, true);
    for (const auto& o : listObjectsDisable) SetActive(o, false);
}

void ObjectDisplayController::Hide() {
    gameObject()->SetActive(false);
    for (const auto& o : listObjectsEnable) SetActive(o, false);
    for (const auto& o : listObjectsDisable) SetActive(o, true);
}

// These texts are the keys looked up in the remote config, so they must match it letter for
// letter.
const char* ObjectEnableKeyText(ObjectEnableKey key) {
    switch (key) {
        case ObjectEnableKey::DEFAULT: return "ODEFAULT";
        case ObjectEnableKey::NOTE_UP_MODE: return "ONOTEUP";
        case ObjectEnableKey::TWO_VEXLER_MODE: return "OTWOVX";
        case ObjectEnableKey::CHALLENGE_MODE: return "OCHALLEGE";
        case ObjectEnableKey::PAD_LEAPS_MODE: return "OPADLEAPS";
        case ObjectEnableKey::SHOOTING_GAME_MODE: return "OSHOOTINGG";
        case ObjectEnableKey::CHARACTER_TEST_MODE: return "OCHARTEST";
        case ObjectEnableKey::LUCKY_STAR_BOOST_ITEM: return "OLSBT";
    }
    return "";
}

void ObjectEnableController::VisitFields(FieldVisitor& v, ObjectEnableController& self) {
    // The enum is visited through an int, so a stored scene value depends on the enumerators'
    // numbers.
    int key = static_cast<int>(self.name);
    v.field("name", key);
    // An out-of-range number becomes 0 before the cast. The bound names the highest enumerator, so
    // it must be moved when a higher one is added.
    if (key < 0 || key > static_cast<int>(ObjectEnableKey::LUCKY_STAR_BOOST_ITEM)) key = 0;
    self.name = static_cast<ObjectEnableKey>(key);
    v.field("defaultValue", self.defaultValue);
}

// Only a value above 0 shows the object; zero and negative values hide it.
void ObjectEnableController::Evaluate() {
    gameObject()->SetActive(RemoteConfig::GetRemoteInt(ObjectEnableKeyText(name), defaultValue) > 0);
}

void ObjectEnableController::Start() {
    // Applies the value known now, then again whenever the subscription fires. The callback goes
    // through a handle, so it can also switch on an object that an earlier value switched off.
    // Without a remote config instance the first result stands.
    Evaluate();
    if (!RemoteConfig::ins) return;
    Handle<ObjectEnableController> self(this);
    onLoad_ = RemoteConfig::ins->Subscribe([self] {
        if (self) self->Evaluate();
    });
}

// When a parent is switched off, this object switches itself off too, so it stays hidden after the
// parent comes back.
void HideOnDisable::OnDisable() { gameObject()->SetActive(false); }

void UiUtil::OpenStore() { platform::Services::Links().Open(GameConstants::STORE_PAGE_URL); }

// ---- TimeCountDown ------------------------------------------------------------------------

void TimeCountDown::VisitFields(FieldVisitor& v, TimeCountDown& self) {
    v.field("text", self.text);
    v.field("isTimeFormat", self.isTimeFormat);
    v.field("prefixTxt", self.prefixTxt);
    v.field("endTxt", self.endTxt);
    v.field("time", self.time);
    v.field("updateInterval", self.updateInterval);
    v.field("isRunning", self.isRunning);
    v.field("lastSecond", self.lastSecond);
}

// Starts or restarts the count and writes the label at once instead of waiting for the first
// interval. lastSecond begins at the full count, so a run of 10 makes no tick for 10 itself; the
// first is normally 9.
void TimeCountDown::StartRun(int seconds, std::function<void(bool)> end, std::function<void(int)> tick) {
    time = static_cast<float>(seconds);
    lastUpdateTime = Time::realtimeSinceStartup;
    isRunning = true;
    isUpdateText = true;
    WriteLabel();
    onEnd = std::move(end);
    onTick = std::move(tick);
    lastSecond = seconds;
}

void TimeCountDown::setText(const std::string& value) {
    if (text) text->SetText(value);
}

void TimeCountDown::Start() {
    if (!text) text = gameObject()->GetComponent<Text>();
    // A time set in the scene starts the count by itself, with the fraction cut off: 5.7 starts at
    // 5. Callbacks already stored are passed through and kept.
    if (time > 0.0f) StartRun(static_cast<int>(time), onEnd, onTick);
}

void TimeCountDown::Update() {
    if (!isRunning) return;
    // The end is noticed on the Update after time has dropped below zero, so onEnd comes after the
    // last label and tick.
    if (time < 0.0f) {
        isRunning = false;
        if (onEnd) {
            std::function<void(bool)> end = onEnd;   // the callback may start the count again
            end(true);
        }
        // Still running here means that the callback started a new count, which goes on in this
        // same Update.
        if (!isRunning) return;
    }
    const float now = Time::realtimeSinceStartup;
    if (now < lastUpdateTime + updateInterval) return;
    // Subtracts the real time passed, not the nominal interval, so slow frames do not stretch the
    // count.
    time -= now - lastUpdateTime;
    // Rounds up, so 9.6 still counts as 10 and 8.9 as 9. A long frame that goes from 10 to 6.5
    // makes one tick with 7; the seconds between are not replayed.
    const int second = static_cast<int>(std::ceil(time));
    if (second < lastSecond) {
        lastSecond = second;
        if (onTick) onTick(lastSecond);
    }
    WriteLabel();
    lastUpdateTime = now;
}

void TimeCountDown::WriteLabel() {
    // While isUpdateText is false the count and its callbacks go on, but the label keeps its text.
    // StartRun sets the flag again.
    if (!isUpdateText) return;
    const int second = static_cast<int>(std::ceil(time));
    const std::string number = isTimeFormat ? FormatUtils::FormatDurationUnits(second) : std::to_string(second);
    setText(prefixTxt + number + endTxt);
}

}  // namespace nf
