// The placeholder advert panel, driven headless: the showcase's "Watch advert" button loads a
// held rewarded advert on the fake network, the panel counts down, and Skip / Close end it.
#include <gtest/gtest.h>

#include "engine/audio/audio_components.hpp"
#include "engine/core/harness.hpp"
#include "engine/ui/ui.hpp"
#include "platform/placeholder_advert.hpp"

namespace nf {
namespace {

// Uses EXPECT because gtest's fatal assertions need a function returning void. The test therefore
// carries on after a missing path, and the null check below is required.
glm::vec2 CentreOf(HeadlessHarness& h, const std::string& path) {
    SceneObject* o = h.Find(path);
    EXPECT_NE(o, nullptr) << path;
    if (!o) return {};
    return o->rectTransform()->worldRect().center();
}

// Press and release fall in separate frames, so the UI handles each phase in a step of its own.
void Tap(HeadlessHarness& h, glm::vec2 p) {
    h.Touch(0, TouchPhase::Began, p);
    h.Step();
    h.Touch(0, TouchPhase::Ended, p);
    h.Step();
}

// Counts whole-line matches, so a message logged twice shows up, which a plain contains check
// would miss.
int Count(const LogCapture& log, const std::string& text) {
    int n = 0;
    for (const auto& t : log.texts())
        if (t == text) ++n;
    return n;
}

TEST(ShowcaseAdvert, WatchSkipOrCloseEndTheHeldAdvert) {
    struct Case {
        const char* name;
        float watchSeconds;   // time let run before the person presses
        const char* button;
        bool rewarded;
    };
    // The countdown is five seconds: 4.5 still falls in the Skip phase, while 5.2 is just past it.
    const Case cases[] = {
        {"skipped at once", 0.5f, "Skip", false},
        {"skipped near the end", 4.5f, "Skip", false},
        {"watched, then closed", 5.2f, "Close", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the harness, so it is destroyed after it and also outlives the harness's
        // teardown.
        LogCapture log;
        HeadlessHarness h(1, 540, 960);
        ads::RegisterPlaceholderAdvert();
        ASSERT_TRUE(h.LoadScene("Showcase"));
        h.Step();
        Tap(h, CentreOf(h, "Canvas/Safe/Panel/AdvertButton"));
        h.Step(2);
        ASSERT_TRUE(h.Exists("PlaceholderAdvert")) << "the panel opens once the advert has loaded";
        EXPECT_EQ(h.FieldText("PlaceholderAdvert/Countdown/Label", "Text", "text"), "Advert - 5 s");
        EXPECT_TRUE(h.IsActive("PlaceholderAdvert/Skip"));
        EXPECT_FALSE(h.IsActive("PlaceholderAdvert/Close"));

        // While it shows, a tap on the game's own button lands on the panel instead.
        auto* sound = h.Find("Sound")->GetComponent<AudioSource>();
        Tap(h, CentreOf(h, "Canvas/Safe/Panel/SoundButton"));
        EXPECT_FALSE(sound->isPlaying());

        // Turns seconds into frames at 60 a second: 0.5 gives 30, 4.5 gives 270 and 5.2 gives 312,
        // against 300 for the full countdown.
        h.Step(static_cast<int>(c.watchSeconds * 60.0f));
        std::string button = std::string("PlaceholderAdvert/") + c.button;
        ASSERT_TRUE(h.IsActive(button)) << h.FieldText("PlaceholderAdvert/Countdown/Label", "Text", "text").value_or("");
        Tap(h, CentreOf(h, button));
        h.Step(2);
        EXPECT_FALSE(h.Exists("PlaceholderAdvert"));
        EXPECT_EQ(Count(log, "Showcase advert closed"), 1);
        // Closing is logged once in every case, but the reward only when the advert was watched to
        // the end.
        EXPECT_EQ(Count(log, "Showcase advert reward: 10 Coins"), c.rewarded ? 1 : 0);
        EXPECT_EQ(Count(log, c.rewarded ? "Placeholder advert watched" : "Placeholder advert skipped"), 1);
    }
}

TEST(ShowcaseAdvert, APanelTornDownByASceneChangeStillEndsTheAdvert) {
    HeadlessHarness h(1, 540, 960);
    // A list and not a flag, so the final comparison also fails if the outcome is reported twice.
    std::vector<ads::ShowOutcome> outcomes;
    ads::PlaceholderAdvert::Open({3.0f, true, "Advert"}, [&](ads::ShowOutcome o) { outcomes.push_back(o); });
    // Ten frames are far short of the three-second countdown, so the scene change is what ends the
    // advert.
    h.Step(10);
    ASSERT_TRUE(h.Exists("PlaceholderAdvert"));
    ASSERT_TRUE(h.LoadScene("Showcase"));
    h.Step();
    EXPECT_FALSE(h.Exists("PlaceholderAdvert"));
    EXPECT_EQ(outcomes, std::vector<ads::ShowOutcome>{ads::ShowOutcome::CloseOnly});
}

}  // namespace
}  // namespace nf
