// The time bar, the high-score label and the song list check.
#include <gtest/gtest.h>

#include "component_support.hpp"
#include "engine/store/prefs.hpp"
#include "foundation/game_static.hpp"
#include "engine/gfx/sprite_renderer.hpp"
#include "engine/ui/ui.hpp"
#include "music/music_screens.hpp"

using namespace musictest;

namespace {

// Being both a component and an ITextView lets nf::TextView::On find it on a scene object like a
// real text widget. The "(unset)" start value stands apart from anything the bar or label writes,
// so a test can tell "never written" from "written as empty or zero".
class FakeText : public nf::MonoBehaviour, public nf::ITextView {
public:
    std::string text = "(unset)";
    void SetText(const std::string& t) override { text = t; }
    const std::string& GetText() const override { return text; }
};

class FakeSlider : public nf::MonoBehaviour, public nf::ISliderView {
public:
    // The tests expect progress of 0 or more, so -1 marks a slider nobody has set. A later reading
    // of 0 therefore proves a write took place.
    float value = -1.0f;
    void SetValue(float v) override { value = v; }
    float GetValue() const override { return value; }
};

// Larger units appear only once they are reached, and the leading day is not padded: 754 is 12 *
// 60 + 34, so "12:34"; 90061 is 86400 + 3600 + 60 + 1, so "1:01:01:01". Negative input gives the
// same text as zero.
TEST(FormatDurationText, MinutesOnlyFromOneMinuteOn) {
    const std::pair<long long, const char*> cases[] = {
        {0, "00"}, {55, "55"}, {59, "59"}, {60, "01:00"}, {754, "12:34"}, {3661, "01:01:01"},
        {90061, "1:01:01:01"}, {-5, "00"}};
    for (auto [secs, text] : cases) EXPECT_EQ(nf::FormatDuration(secs), text) << secs;
}

// Which widgets the time bar drives.
enum class Widgets {
    Fakes,        // the game's own stand-ins (ITextView / ISliderView)
    UiWidgets,    // nf::Slider and nf::Text
    WorldAndFill  // a filled nf::Image and nf::WorldText
};

// A play scene with a time bar.
struct BarRig {
    // Members are built in this order and destroyed in reverse, so the folders and the harness
    // exist before the play context and outlive it. Keep them first when adding members.
    Folders folders{"bar"};
    nf::HeadlessHarness h;
    PlayContext ctx;
    PlayScene s;
    nf::Handle<nf::MusicTimeBar> bar;
    nf::Handle<nf::SceneObject> sliderObj, leftObj, elapsedObj;
    nf::SceneObject* skip = nullptr;

    // A null clip is allowed and stands for a round without a main clip. The chart is written
    // under the same id, "bar", that the tests pass to PlainSong, so it must be on disk before
    // Load runs.
    explicit BarRig(nf::AudioClipPtr clip, Widgets widgets = Widgets::Fakes) : ctx(std::move(clip)) {
        WriteChart(folders.content, "bar", ChartText({{20.0f, 50.0f}}));
        s = PlayScene::Make();
        nf::SceneObject* ui = nf::SceneObject::CreateUI("TimeBar");
        auto make = [&](const char* name) { return nf::SceneObject::CreateUI(name, ui); };
        nf::SceneObject* so = make("Slider");
        nf::SceneObject* lo = make("Left");
        nf::SceneObject* eo = make("Elapsed");
        // Both texts start as "(unset)" for each kind of widget, which keeps the expected strings
        // the same whichever kind is chosen.
        switch (widgets) {
            case Widgets::Fakes:
                so->AddComponent<FakeSlider>();
                lo->AddComponent<FakeText>();
                eo->AddComponent<FakeText>();
                break;
            case Widgets::UiWidgets:
                so->AddComponent<nf::Slider>();
                lo->AddComponent<nf::Text>()->text = "(unset)";
                eo->AddComponent<nf::Text>()->text = "(unset)";
                break;
            // No slider exists in this set-up: the progress has to land in the filled image, and
            // ValueView has to read it back from there.
            case Widgets::WorldAndFill:
                so->AddComponent<nf::Image>()->type = nf::ImageType::Filled;
                lo->AddComponent<nf::WorldText>()->text = "(unset)";
                eo->AddComponent<nf::WorldText>()->text = "(unset)";
                break;
        }
        sliderObj = so;
        leftObj = lo;
        elapsedObj = eo;
        skip = make("Skip");
        bar = ui->AddComponent<nf::MusicTimeBar>();
        // The references are wired by hand after the component is added, and before a test makes
        // its first Step, the point from which the bar's output is checked.
        bar->sliderTime = so;
        bar->txtTimeLeft = lo;
        bar->txtTime = eo;
        bar->buttonSkipTime = skip;
    }
    // Init ties the song to the round and LoadMusic then brings in the audio. The two are separate
    // steps, so a test can stop after Init to get a round with nothing loaded.
    void Load(nf::Song song) {
        s.music->Init(song, s.round.get());
        s.music->LoadMusic(song);
    }
    // The readers go through TextView and ValueView, so one set of expectations serves fakes, UI
    // widgets and world widgets alike.
    std::string left() const { return nf::TextView::On(leftObj).GetText(); }
    std::string elapsed() const { return nf::TextView::On(elapsedObj).GetText(); }
    float slider() const { return nf::ValueView::On(sliderObj).GetValue(); }
};

// The window runs from startTime to endTime, and an endTime of 0 means the end of the audio. In
// the first case that is 10 to 100 s: at 40 s, 60 s are left ("01:00"), 30 s have passed, and
// progress is 30 / 90. Time left is rounded up to whole seconds, while elapsed time keeps its
// fraction.
TEST(MusicTimeBarShows, TimeLeftElapsedAndProgressOfTheSongWindow) {
    struct Case {
        float startTime, endTime, musicTime;
        const char* left;
        const char* elapsed;
        float slider;
    };
    const Case cases[] = {
        {10.0f, 0.0f, 40.0f, "01:00", "30", 30.0f / 90.0f},    // 100 s of audio, no end time
        {10.0f, 100.0f, 45.5f, "55", "35.5", 35.5f / 90.0f},   // 54.5 s left, rounded up
        {0.0f, 0.0f, 0.0f, "01:40", "0", 0.0f},
        {10.0f, 10.0f, 10.0f, "00", "0", 0.0f},  // an empty window shows no progress (not NaN)
    };
    for (Widgets widgets : {Widgets::Fakes, Widgets::UiWidgets, Widgets::WorldAndFill}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(int(widgets));
            BarRig rig(SilentClip(100.0f), widgets);
            nf::Song song = PlainSong("bar");
            song.startTime = c.startTime;
            song.endTime = c.endTime;
            rig.Load(song);
            // Pausing first keeps the music from moving on during the Step, so the bar sees
            // exactly the time set on the next line.
            rig.s.music->PauseMusic();
            rig.s.music->SetTimePlayMusic(c.musicTime);
            rig.h.Step(1);
            EXPECT_EQ(rig.left(), c.left) << c.musicTime;
            EXPECT_EQ(rig.elapsed(), c.elapsed) << c.musicTime;
            EXPECT_NEAR(rig.slider(), c.slider, 1e-4f) << c.musicTime;
        }
    }
}

TEST(MusicTimeBarShows, RealSliderNotifiesItsListeners) {
    BarRig rig(SilentClip(100.0f), Widgets::UiWidgets);
    std::vector<float> heard;
    // The listener is added before the song loads, so it may also hear values from the set-up.
    // That is why only the last one is compared: 50 s of 100 s is 0.5.
    rig.sliderObj->GetComponent<nf::Slider>()->onValueChanged.AddListener([&](float v) { heard.push_back(v); });
    nf::Song song = PlainSong("bar");
    rig.Load(song);
    rig.s.music->PauseMusic();
    rig.s.music->SetTimePlayMusic(50.0f);
    rig.h.Step(1);
    ASSERT_FALSE(heard.empty());
    EXPECT_NEAR(heard.back(), 0.5f, 1e-4f);
}

// The expected "00:00" and 0 differ from the fakes' start values, so the bar must have written
// them once at its start. The elapsed text keeps "(unset)", which shows that no per-frame update
// followed.
TEST(MusicTimeBarShows, StaysAsSetAtStartWithoutARoundThatPlaysItsOwnClip) {
    enum class Why { NoMainClip, RoundNotPlaying, NoRound };
    for (Why why : {Why::NoMainClip, Why::RoundNotPlaying, Why::NoRound}) {
        BarRig rig(why == Why::NoMainClip ? nullptr : SilentClip(100.0f));
        if (why == Why::NoMainClip) {
            rig.s.music->Init(PlainSong("bar"), rig.s.round.get());  // nothing loaded
        } else {
            rig.Load(PlainSong("bar"));
            // A time of 30 s would give visibly different text and progress, so an update that
            // wrongly ran could not pass for the start values.
            rig.s.music->SetTimePlayMusic(30.0f);
        }
        if (why == Why::RoundNotPlaying) rig.s.round->playing = false;
        if (why == Why::NoRound) nf::CurrentRound::Clear();
        // Two frames give the bar a chance to write again after its start.
        rig.h.Step(2);
        EXPECT_EQ(rig.left(), "00:00") << int(why);
        EXPECT_FLOAT_EQ(rig.slider(), 0.0f) << int(why);
        EXPECT_EQ(rig.elapsed(), "(unset)") << int(why);
    }
}

TEST(MusicTimeBarShows, HidesItsDevelopmentPartsAndSkipsOnlyTheMusic) {
    BarRig rig(SilentClip(100.0f));
    rig.Load(PlainSong("bar"));
    rig.h.Step(1);
    // Hidden does not mean idle: the first time bar test reads "30" from this same object after a
    // step, so the text is still filled in while inactive.
    EXPECT_FALSE(rig.elapsedObj->activeSelf());
    EXPECT_FALSE(rig.skip->activeSelf());
    rig.s.music->PauseMusic();
    rig.s.music->SetTimePlayMusic(5.0f);
    const int cursor = rig.s.music->clock().currentNoteIndex;
    // The handler is called directly because the button's object is inactive. It moves the music
    // on by 10 s, from 5 to 15, and leaves the clock's note cursor where it was.
    rig.bar->OnBtnSkipTimeClick();
    EXPECT_FLOAT_EQ(rig.s.music->GetCurrentTimePlay(), 15.0f);
    EXPECT_EQ(rig.s.music->clock().currentNoteIndex, cursor) << "chart rows are not skipped";
}

TEST(HighScoreLabel, ShowsTheGroupedScoreAndHidesAtZero) {
    Folders f("highscore");
    // The store has to be open before saveHighScore below, which needs somewhere to keep the
    // score.
    ASSERT_TRUE(nf::PlayerPrefs::Open(f.data / "prefs.sqlite"));
    nf::GameStatic::saveHighScore("big", 1234567);
    nf::HeadlessHarness h;
    // No PlayScene is made in this test, so it registers the music components itself.
    nf::RegisterMusicComponents();
    struct Case {
        const char* id;
        bool shown;
        const char* text;
    };
    // "never" has no saved score and reads as 0. It must stay first, because the end of the test
    // needs a hidden label to refresh.
    const Case cases[] = {{"never", false, "Highscore: 0"}, {"big", true, "Highscore: 1,234,567"}};
    nf::Handle<nf::HighScore> first;
    for (bool realText : {false, true}) {
        for (const Case& c : cases) {
            nf::SceneObject* label = nf::SceneObject::CreateUI(std::string("Label_") + c.id);
            label->AddComponent<nf::Image>();  // the label's background is no text
            // The text sits on a child, so the label has to look below its own object and pass
            // over the image on itself.
            nf::SceneObject* child = nf::SceneObject::CreateUI("Text", label);
            if (realText) child->AddComponent<nf::Text>();
            else child->AddComponent<FakeText>();
            auto* hs = label->AddComponent<nf::HighScore>();
            hs->id = c.id;
            if (!first) first = hs;
            h.Step(1);
            EXPECT_EQ(label->activeSelf(), c.shown) << c.id;
            // The text is checked for the hidden label too: it is written even when the score is
            // 0.
            EXPECT_EQ(nf::TextView::On(child).GetText(), c.text) << c.id << " real " << realText;
        }
    }
    // A song cell refreshes the hidden label with another key: it shows again.
    first->RefreshInfo("big");
    // RefreshInfo has to work on an inactive object, take over the new id and switch the object
    // back on.
    EXPECT_TRUE(first->gameObject()->activeSelf());
    EXPECT_EQ(first->id, "big");
    nf::PlayerPrefs::Close();
}

// A song needs a stage file under maps and a chart with content. An empty chart file counts as
// missing, as "emptychart" shows, and the stage is only looked for when the song is in the build.
TEST(SongListCheck, ReportsMissingStagesOfBuiltInSongsAndMissingCharts) {
    Folders f("songcheck");
    fs::create_directories(f.content / "maps");
    std::ofstream(f.content / "maps" / "full.json") << "{}";
    std::ofstream(f.content / "maps" / "emptychart.json") << "{}";
    WriteChart(f.content, "full", "{}");
    WriteChart(f.content, "nomap", "{}");
    WriteChart(f.content, "emptychart", "");
    struct Case {
        const char* id;
        bool includeInBuild;
        bool mapError;
        bool levelError;
    };
    const Case cases[] = {
        {"full", true, false, false},
        {"nomap", true, true, false},
        {"outside", false, false, true},  // not in the build: its stage is not looked for
        {"emptychart", true, false, true},
    };
    nf::SongData list;
    for (const Case& c : cases) {
        nf::Song s = PlainSong(c.id);
        s.isIncludeInBuild = c.includeInBuild;
        list.listSong.push_back(s);
    }
    nf::HeadlessHarness h;
    nf::RegisterMusicComponents();
    auto* check = nf::SceneObject::Create("Check")->AddComponent<nf::SongDataUnitTest>();
    check->songData = list;
    h.Step(1);
    for (const Case& c : cases) {
        EXPECT_EQ(h.log.contains(std::string("Thieu map trong build ") + c.id), c.mapError) << c.id;
        EXPECT_EQ(h.log.contains(std::string("Thieu level trong build ") + c.id), c.levelError) << c.id;
    }
    // Reports follow the order of the song list, and the closing line comes after them, even when
    // problems were found.
    EXPECT_TRUE(h.log.inOrder({"Thieu map trong build nomap", "Thieu level trong build outside",
                               "Hoan thanh unit test songData"}));
}

}  // namespace
