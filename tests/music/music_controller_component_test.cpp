#include <gtest/gtest.h>

#include "component_support.hpp"

using namespace musictest;

namespace {

TEST(MusicControllerComponent, LoadsPackagedAudioStartsTheRoundAndTicksOnMusicTime) {
    Folders f("mc_basic");
    ASSERT_TRUE(WriteMp3(f.content / "MusicData" / "tone.mp3", 3.0f));
    fs::create_directories(f.content / "Level");
    std::ofstream(f.content / "Level" / "tone.json") << ChartText({{0.5f, 1.0f, 1.5f}}, 120, 3);
    nf::HeadlessHarness h;
    PlayScene s = PlayScene::Make();
    nf::Song song = PlainSong("tone");
    s.music->Init(song, s.round.get());
    EXPECT_EQ(s.music->bpm(), 120);
    std::vector<float> ticks;
    s.music->onBPMTick().Subscribe([&](int) { ticks.push_back(s.music->GetCurrentTimePlay()); });
    s.music->LoadMusic(song);
    for (int i = 0; i < 30 && s.round->starts.empty(); ++i) h.Step(1);
    ASSERT_EQ(s.round->starts, std::vector<int>{1});
    EXPECT_TRUE(s.music->CanStartGame());
    EXPECT_NEAR(s.music->GetTotalTimePlay(), 3.0f, 0.05f);
    h.Step(120);
    EXPECT_GE(ticks.size(), 3u);
    EXPECT_TRUE(h.log.contains("SongAudioLoadFinished"));
}

}  // namespace
