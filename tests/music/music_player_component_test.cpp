// Playback back-ends: where song audio comes from, when the load reports, what a failed
// load reports, and the online-video back-end's time window.
#include <gtest/gtest.h>

#include "component_support.hpp"
#include "music/youtube_video_player.hpp"
#include "platform/video_site.hpp"

using namespace musictest;

namespace {

// Held through a shared pointer by the rigs and by the event handlers alike, so the handlers keep
// valid counters wherever the rig itself is moved.
struct Counts {
    int completed = 0;
    int errors = 0;
};

// A player on its own object with counters on both events.
struct PlayerRig {
    nf::Handle<nf::MusicPlayer> player;
    std::shared_ptr<Counts> counts = std::make_shared<Counts>();

    // P chooses the back-end under test, which the rig keeps as a handle to the base player. The
    // handlers take a copy of the shared pointer and not the rig, since r is returned by value and
    // a reference to it could dangle.
    template <class P = nf::MusicPlayer>
    static PlayerRig Make(const std::string& name = "Player") {
        nf::RegisterMusicComponents();
        PlayerRig r;
        nf::SceneObject* o = nf::SceneObject::Create(name);
        r.player = o->AddComponent<P>();
        auto c = r.counts;
        r.player->onLoadMusicCompleted.Subscribe([c] { ++c->completed; });
        r.player->onLoadMusicError.Subscribe([c] { ++c->errors; });
        return r;
    }
    // Ends at the first report of either kind, at once if one has already come. After maxFrames
    // silent frames it gives up with both counts at 0, so the caller has to check them.
    void StepUntilReported(nf::HeadlessHarness& h, int maxFrames = 20) {
        for (int i = 0; i < maxFrames && counts->completed == 0 && counts->errors == 0; ++i) h.Step(1);
    }
};

TEST(MusicPlayerLoad, VocalSongFromTheDataFolderAnnouncesOnceWhenTheSecondClipArrives) {
    Folders f("mp_vocals");
    ASSERT_TRUE(WriteMp3(f.data / "MusicData" / "duo_Inst.mp3", 1.0f));
    ASSERT_TRUE(WriteMp3(f.data / "MusicData" / "duo_Voices.mp3", 1.0f));
    nf::HeadlessHarness h;
    PlayerRig r = PlayerRig::Make();
    r.player->LoadSongAudio(PlainSong("duo", true), nullptr);
    // Ten frames leave room for both files to arrive; completion must still be raised once, not
    // once per clip, and not before the voice is there.
    h.Step(10);
    EXPECT_EQ(r.counts->completed, 1);
    EXPECT_EQ(r.counts->errors, 0);
    EXPECT_EQ(h.log.count("load from directory :: path :: file://"), 2u) << "the data folder comes first";
    EXPECT_TRUE(h.log.inOrder({"Load song complete  audio 1 ", "Load song complete  audio 1  audio 2"}));
    EXPECT_TRUE(r.player->isClipDownloaded);
}

TEST(MusicPlayerLoad, StageClipIsSetAtOnceAndReportedOnePhysicsStepLater) {
    nf::HeadlessHarness h;
    PlayerRig r = PlayerRig::Make();
    nf::StageAudio stage;
    stage.musicInst = SilentClip(2.0f);
    r.player->LoadSongAudio(PlainSong("staged"), &stage);
    EXPECT_EQ(r.player->GetAudioSource()->clip(), stage.musicInst);
    EXPECT_EQ(r.counts->completed, 0);
    int frames = 0;
    // A frame of 1/60 s is about 0.0167 s, short of the 0.02 s fixed step; the second brings 0.033
    // s and passes it, hence at most two frames. The limit of 5 keeps a missing report from
    // looping for ever.
    while (r.counts->completed == 0 && frames < 5) {
        h.Step(1, 1.0f / 60.0f);
        ++frames;
    }
    EXPECT_EQ(r.counts->completed, 1);
    EXPECT_LE(frames, 2) << "one fixed step of 0.02 s";
    EXPECT_FALSE(r.player->isClipDownloaded);
}

TEST(MusicPlayerLoad, CustomClipDropsTheVocalsFlagOfTheCallersRecord) {
    nf::HeadlessHarness h;
    PlayerRig r = PlayerRig::Make();
    nf::Song record = PlainSong("mine", true);
    // The record goes in by reference and comes back changed, so the caller sees the cleared flag
    // too. No frame is stepped here: the report comes inside the call.
    r.player->LoadSongAudio(record, SilentClip(3.0f));
    EXPECT_FALSE(record.hasVocal);
    EXPECT_FALSE(r.player->HasVocal());
    EXPECT_EQ(r.counts->completed, 1) << "at once";
    EXPECT_TRUE(r.player->isLoadAnnounced);
    EXPECT_FALSE(r.player->isClipDownloaded);
}

TEST(MusicPlayerLoad, FailuresRaiseTheErrorEventAndNeverCompletion) {
    struct Case {
        const char* name;
        std::string fileId;
        std::string bytes;  // written to the packaged MusicData/<fileId>.mp3; empty: no file
        const char* log;
    };
    // Two ids are refused as ids. The other two get past that check and fail later: one finds no
    // file, the other finds bytes that do not decode.
    const Case cases[] = {
        {"missing file", "absent", "", "Song audio download failed"},
        {"file id that leaves the folder", "../../etc/passwd", "", "Song audio file id refused"},
        {"file id with a separator", "a/b", "", "Song audio file id refused"},
        {"not audio", "noise", "this is not an mp3 file at all", "could not be loaded"},
    };
    for (const Case& c : cases) {
        Folders f("mp_fail");
        if (!c.bytes.empty()) {
            fs::create_directories(f.content / "MusicData");
            std::ofstream(f.content / "MusicData" / (c.fileId + ".mp3")) << c.bytes;
        }
        nf::HeadlessHarness h;
        PlayerRig r = PlayerRig::Make();
        nf::Song song("s", c.fileId, "S", "T", true, false, true, false);
        r.player->LoadSongAudio(song, nullptr);
        r.StepUntilReported(h);
        // Extra frames after the first report, so that a second error or a late completion would
        // show in the counts.
        h.Step(3);
        EXPECT_EQ(r.counts->errors, 1) << c.name;
        EXPECT_EQ(r.counts->completed, 0) << c.name;
        EXPECT_FALSE(h.log.contains("Load song complete")) << c.name;
        EXPECT_TRUE(h.log.contains(c.log)) << c.name;
        EXPECT_EQ(r.player->GetAudioSource()->clip(), nullptr) << c.name;
    }
}

TEST(MusicPlayerDispose, FreesOnlyClipsThePlayerDownloaded) {
    Folders f("mp_dispose");
    ASSERT_TRUE(WriteMp3(f.content / "MusicData" / "solo.mp3", 1.0f));
    nf::HeadlessHarness h;
    // Stage clips belong to the stage.
    PlayerRig staged = PlayerRig::Make("Staged");
    nf::StageAudio stage;
    // The same song also exists as a file, but the stage clip is used; it stays loaded and set on
    // the source after Dispose because the stage owns it.
    stage.musicInst = SilentClip(1.0f);
    staged.player->LoadSongAudio(PlainSong("solo"), &stage);
    staged.StepUntilReported(h);
    staged.player->Dispose();
    EXPECT_TRUE(stage.musicInst->loaded());
    EXPECT_EQ(staged.player->GetAudioSource()->clip(), stage.musicInst);
    // Downloaded clips are the player's.
    PlayerRig loaded = PlayerRig::Make("Loaded");
    loaded.player->LoadSongAudio(PlainSong("solo"), nullptr);
    loaded.StepUntilReported(h);
    ASSERT_EQ(loaded.counts->completed, 1);
    // This copy of the pointer keeps the clip object reachable after Dispose, so the test can see
    // that its data was released.
    nf::AudioClipPtr clip = loaded.player->GetAudioSource()->clip();
    ASSERT_NE(clip, nullptr);
    loaded.player->Play();
    loaded.player->Dispose();
    EXPECT_FALSE(clip->loaded());
    EXPECT_EQ(loaded.player->GetAudioSource()->clip(), nullptr);
    EXPECT_FALSE(loaded.player->GetAudioSource()->isPlaying());
}

TEST(MusicPlayerPlayback, VocalSourceFollowsTheMainOneOnlyForSongsWithVocals) {
    nf::HeadlessHarness h;
    // Both runs get a stage with a voice clip, so the record's vocals flag alone decides whether
    // the second source plays.
    for (bool vocals : {false, true}) {
        PlayerRig r = PlayerRig::Make();
        nf::StageAudio stage;
        stage.musicInst = SilentClip(5.0f);
        stage.musicVoice = SilentClip(5.0f);
        r.player->LoadSongAudio(PlainSong("pair", vocals), &stage);
        r.StepUntilReported(h);
        // From 1.5 s, half a second of frames at speed 2 adds 1.0 s, so the main source, and the
        // vocal one when used, should stand near 2.5 s.
        r.player->ChangeTime(1.5f);
        r.player->Play();
        r.player->ChangePlaybackSpeed(2.0f);
        h.Step(30, 1.0f / 60.0f);  // 0.5 s at speed 2
        EXPECT_NEAR(r.player->GetTime(), 2.5f, 0.05f) << vocals;
        auto* vocal = r.player->GetVocalSource();
        EXPECT_EQ(vocal->isPlaying(), vocals);
        if (vocals) {
            EXPECT_NEAR(vocal->time(), 2.5f, 0.05f);
        }
        r.player->SetVolume(true, 0.0f);
        EXPECT_FLOAT_EQ(vocal->volume(), 0.0f);
        EXPECT_FLOAT_EQ(r.player->GetAudioSource()->volume(), 1.0f);
        r.player->Pause();
        EXPECT_FALSE(r.player->GetAudioSource()->isPlaying());
    }
}

TEST(MusicVideoPlayerBackEnd, PlaysAndPausesTheStageVideoWithTheMusic) {
    nf::HeadlessHarness h;
    PlayerRig r = PlayerRig::Make<nf::MusicVideoPlayer>();
    nf::SceneObject* screen = nf::SceneObject::Create("Screen");
    auto* video = screen->AddComponent<nf::VideoPlayer>();
    video->SetLength(10.0);
    nf::StageAudio stage;
    stage.musicInst = SilentClip(10.0f);
    stage.videoPlayer = video;
    r.player->LoadSongAudio(PlainSong("clip"), &stage);
    r.StepUntilReported(h);
    r.player->Play();
    EXPECT_TRUE(video->isPlaying());
    h.Step(30, 1.0f / 60.0f);
    EXPECT_NEAR(r.player->GetTime(), 0.5f, 0.05f) << "time is the audio's";
    r.player->Pause();
    EXPECT_FALSE(video->isPlaying());
}

// An online-video back-end on the stage's video object, with the video-site stand-in.
struct OnlineRig {
    Folders folders{"mp_online"};
    nf::HeadlessHarness h;
    nf::Handle<nf::YoutubeVideoPlayer> yt;
    nf::Handle<nf::VideoPlayer> video;
    nf::Handle<nf::VideoSitePlayer> site;
    std::shared_ptr<Counts> counts = std::make_shared<Counts>();

    explicit OnlineRig(float videoSeconds, const std::string& url = "https://video.example/watch?v=song") {
        nf::RegisterMusicComponents();
        EXPECT_TRUE(WriteTone(folders.content / "Video" / "song.wav", videoSeconds, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000));
        // The mapping is shared by the whole process; the destructor empties it so the next test
        // does not inherit this address.
        nf::VideoSite::SetMapping({{"https://video.example/watch?v=song", "Video/song.wav"}});
        nf::SceneObject* o = nf::SceneObject::Create("StageVideo");
        video = o->AddComponent<nf::VideoPlayer>();
        site = o->AddComponent<nf::VideoSitePlayer>();
        site->videoUrl = url;
        yt = o->AddComponent<nf::YoutubeVideoPlayer>();
        auto c = counts;
        yt->onLoadMusicCompleted.Subscribe([c] { ++c->completed; });
        yt->onLoadMusicError.Subscribe([c] { ++c->errors; });
    }
    ~OnlineRig() { nf::VideoSite::SetMapping({}); }
    // Without videoOnly the stage has no clip and the video's own sound is the music. With it, a
    // 30 s clip is the music and the video is just the picture.
    nf::StageAudio Stage(bool videoOnly) {
        nf::StageAudio s;
        s.videoPlayer = video;
        s.isYoutubeVideoOnly = videoOnly;
        if (videoOnly) s.musicInst = SilentClip(30.0f);
        return s;
    }
};

TEST(YoutubeVideoPlayerBackEnd, StartAndEndCutTheSongOutOfTheVideo) {
    OnlineRig rig(90.0f);
    rig.yt->startTime = 5;
    rig.yt->endTime = 65;
    nf::StageAudio stage = rig.Stage(false);
    rig.yt->LoadSongAudio(PlainSong("online"), &stage);
    rig.h.Step(3);
    ASSERT_EQ(rig.counts->completed, 1);
    // Music time is video time minus the start: video 20 s is music 15 s, and a change to music 10
    // s seeks the video to 15 s. The length is 65 - 5 = 60 s.
    EXPECT_FLOAT_EQ(rig.yt->GetLength(), 60.0f);
    rig.video->SetTime(20.0);
    EXPECT_FLOAT_EQ(rig.yt->GetTime(), 15.0f);
    rig.yt->ChangeTime(10.0f);
    EXPECT_FALSE(rig.yt->isVideoPlayerSeekComplete);
    EXPECT_DOUBLE_EQ(rig.video->time(), 15.0);
    rig.h.Step(1);
    EXPECT_TRUE(rig.yt->isVideoPlayerSeekComplete);
    // endTime 0, or past the video's end: to the end of the video.
    for (int end : {0, 120}) {
        // The length follows endTime without a new load. Both values give 90 - 5 = 85 s, as 120 is
        // past the video's 90 s.
        rig.yt->endTime = end;
        EXPECT_FLOAT_EQ(rig.yt->GetLength(), 85.0f) << end;
    }
}

TEST(YoutubeVideoPlayerBackEnd, PlayWaitsForTheSeekThenPlaysTheVideo) {
    OnlineRig rig(20.0f);
    nf::StageAudio stage = rig.Stage(false);
    rig.yt->LoadSongAudio(PlainSong("online"), &stage);
    rig.h.Step(3);
    rig.yt->ChangeTime(2.0f);
    // Play is called in the same frame as the seek and must be remembered, as the test does not
    // call it again before it expects the video to run.
    rig.yt->Play();
    EXPECT_FALSE(rig.video->isPlaying()) << "the seek has not completed yet";
    rig.h.Step(3);
    EXPECT_TRUE(rig.video->isPlaying());
    rig.yt->Pause();
    EXPECT_FALSE(rig.video->isPlaying());
}

TEST(YoutubeVideoPlayerBackEnd, CustomClipIsIgnoredWhileTheVideosSoundIsTheMusic) {
    OnlineRig rig(10.0f);
    nf::Song record = PlainSong("mine", true);
    // The plain player clears the vocals flag and reports at once for such a call; this back-end
    // must leave the record, the source and the counters alone.
    rig.yt->LoadSongAudio(record, SilentClip(3.0f));
    EXPECT_TRUE(record.hasVocal);
    EXPECT_EQ(rig.yt->GetAudioSource()->clip(), nullptr);
    EXPECT_EQ(rig.counts->completed, 0);
}

TEST(YoutubeVideoPlayerBackEnd, VideoOnlyStagePlaysTheSongAudioUnderThePicture) {
    OnlineRig rig(40.0f);
    rig.yt->startTime = 5;
    nf::StageAudio stage = rig.Stage(true);
    rig.yt->LoadSongAudio(PlainSong("pictured"), &stage);
    rig.h.Step(3);
    EXPECT_EQ(rig.counts->completed, 1) << "once the stage clip and the video are both ready";
    EXPECT_TRUE(rig.yt->useSongAudio);
    // 30 s is the clip's length; the video from its start mark would give 40 - 5 = 35. Changing
    // the time moves both: the audio to 4 s and the video to 4 + 5 = 9 s.
    EXPECT_FLOAT_EQ(rig.yt->GetLength(), 30.0f) << "the audio's length";
    rig.yt->ChangeTime(4.0f);
    EXPECT_FLOAT_EQ(rig.yt->GetTime(), 4.0f);
    EXPECT_DOUBLE_EQ(rig.video->time(), 9.0);
}

TEST(YoutubeVideoPlayerBackEnd, LoadOutcomesInARoundAndStandAlone) {
    struct Case {
        const char* name;
        bool knownAddress;
        bool preload;
    };
    // In a round, an unknown address raises the error event. A preload raises neither event and
    // tells of the failure through isYoutubeLoadError, with the ready and seek flags still set.
    const Case cases[] = {{"round, known", true, false},
                          {"round, unknown address", false, false},
                          {"preload, known", true, true},
                          {"preload, unknown address", false, true}};
    for (const Case& c : cases) {
        OnlineRig rig(10.0f, c.knownAddress ? "https://video.example/watch?v=song" : "https://video.example/watch?v=nope");
        if (c.preload) {
            rig.yt->Preload();
        } else {
            nf::StageAudio stage = rig.Stage(false);
            // The stage goes out of scope with this block, before the frames run, so the player
            // has to take what it needs from it during the call.
            rig.yt->LoadSongAudio(PlainSong("online"), &stage);
        }
        rig.h.Step(3);
        EXPECT_TRUE(rig.yt->isYoutubeReadyToStart || (!c.knownAddress && !c.preload)) << c.name;
        EXPECT_EQ(rig.yt->isYoutubeLoadError, !c.knownAddress) << c.name;
        if (c.preload) {
            EXPECT_TRUE(rig.yt->isVideoPlayerSeekComplete) << c.name << ": callers waiting on the flags go on";
            EXPECT_EQ(rig.counts->completed + rig.counts->errors, 0) << c.name;
        } else {
            // A video that cannot load fails the round's music load instead of hanging it.
            EXPECT_EQ(rig.counts->completed, c.knownAddress ? 1 : 0) << c.name;
            EXPECT_EQ(rig.counts->errors, c.knownAddress ? 0 : 1) << c.name;
        }
    }
}

TEST(YoutubeVideoPlayerBackEnd, IntroClipSetUpByCodePlaysOnItsOwn) {
    OnlineRig rig(12.0f);
    // The rig supplies the folders, the mapping and the harness, and its own player stays
    // unloaded. This object gets just the back-end component; the video player checked later is
    // not added by the test.
    auto* intro = nf::SceneObject::Create("Intro")->AddComponent<nf::YoutubeVideoPlayer>();
    intro->SetVideoUrl("https://video.example/watch?v=song");
    intro->startTime = 2;
    // Address and start are set before this, since a finished preload seeks to the start mark. The
    // length is then 12 - 2 = 10 s.
    intro->Preload();
    rig.h.Step(3);
    ASSERT_TRUE(intro->isYoutubeReadyToStart && intro->isVideoPlayerSeekComplete);
    EXPECT_FALSE(intro->isYoutubeLoadError);
    EXPECT_FLOAT_EQ(intro->GetLength(), 10.0f);
    intro->Play();
    rig.h.Step(30, 1.0f / 60.0f);
    EXPECT_TRUE(intro->GetComponent<nf::VideoPlayer>()->isPlaying());
    EXPECT_NEAR(intro->GetTime(), 0.5f, 0.05f) << "ready seeks to music time 0, video time 2";
}

TEST(VideoSiteStandIn, MappingStaysInsideTheContentFolder) {
    Folders f("site_map");
    fs::create_directories(f.data);
    // One usable entry, one path that climbs out of the folder and one value that is not a string.
    // The file still loads as a whole, and the two bad entries resolve to nothing.
    std::ofstream(f.data / "video_site.json")
        << R"({"https://a.example/v": "Video/a.ogg", "https://b.example/v": "../../etc/passwd", "bad": 3})";
    ASSERT_TRUE(nf::VideoSite::LoadMapping(f.data / "video_site.json"));
    EXPECT_EQ(nf::VideoSite::Resolve("https://a.example/v"), f.content / "Video" / "a.ogg");
    EXPECT_EQ(nf::VideoSite::Resolve("https://b.example/v"), std::nullopt);
    EXPECT_EQ(nf::VideoSite::Resolve("bad"), std::nullopt);
    EXPECT_FALSE(nf::VideoSite::LoadMapping(f.data / "absent.json"));
    nf::VideoSite::SetMapping({});
}

}  // namespace
