/*
 * Answers the play-context interface from public fields that a test assigns directly, so code
 * reading the current context sees the chosen songs, mode, difficulty or custom clip. The
 * constructor puts the object in the current slot and the destructor hands it to ClearIf, so it
 * must outlive the code that reads the slot.
 */
#pragma once
// A play context for tests below the progression folder: plain fields with the play
// context's names, in the slot while it lives.
#include <memory>
#include <string>
#include <vector>

#include "foundation/play_context.hpp"

namespace nf::test {

struct TestPlayContext : IPlayContext {
    std::vector<Song> listSong;
    std::string eventId;
    GameMode gameMode = GameMode::FreePlay;
    int gameDifficultMode = 1;
    bool isSwapCharacter = false;
    bool needUpdateListSong = false;
    std::shared_ptr<const AnalysisResult> customSongData;
    AudioClipPtr customAudioClip;

    TestPlayContext() { IPlayContext::SetCurrent(this); }
    ~TestPlayContext() override { IPlayContext::ClearIf(this); }
    TestPlayContext(const TestPlayContext&) = delete;
    TestPlayContext& operator=(const TestPlayContext&) = delete;

    const std::vector<Song>& Songs() const override { return listSong; }
    const std::string& EventId() const override { return eventId; }
    GameMode Mode() const override { return gameMode; }
    int Difficulty() const override { return gameDifficultMode; }
    bool IsSwapCharacter() const override { return isSwapCharacter; }
    // Raises the flag and never lowers it; a test expecting a second call has to clear
    // needUpdateListSong in between.
    void MarkSongListChanged() override { needUpdateListSong = true; }
    std::shared_ptr<const AnalysisResult> CustomSongData() const override { return customSongData; }
    AudioClipPtr CustomAudioClip() const override { return customAudioClip; }
};

}  // namespace nf::test
