/*
 * Keeps the record of who stands on the stage and answers questions about it during a round. A
 * side's figures are found by tag, exchanged between sides, or replaced one at a time by chart
 * events, and a replacement also moves the beat subscription from the old figure to the new one.
 * Subscriptions are remembered with the event they were made on, so they can be removed later
 * without touching another event. The note mapping is parsed on demand and cached by its path.
 */
#include "gameplay/map_data.hpp"

#include <cmath>

#include "engine/core/log.hpp"
#include "engine/json/json.hpp"
#include "gameplay/health_bar.hpp"
#include "gameplay/round_hooks.hpp"
#include "music/bpm_tick.hpp"

namespace nf {

namespace {

// Both an empty tag and a tag that matches nothing leave `out` empty, so the single fallback at
// the end serves both. With a list {A, B} where only A carries "x", tag "x" gives {A} and tag "y"
// gives {main}. The main figure need not be in the list.
std::vector<Handle<Character>> FiguresFor(const std::vector<Handle<Character>>& list, const Handle<Character>& main,
                                          const std::string& tag) {
    std::vector<Handle<Character>> out;
    if (!tag.empty()) {
        for (const auto& h : list)
            if (Character* c = h.get(); c && c->HasTag(tag)) out.push_back(h);
    }
    if (out.empty() && main) out.push_back(main);
    return out;
}

// Ratio of two selection scales; a zero or broken divisor keeps the scale as it is.
float ScaleRatio(float num, float den) {
    // Dividing before the check is harmless for IEEE floats: a zero divisor gives infinity or NaN,
    // which the next line replaces with 1.
    float r = num / den;
    return (den == 0.0f || !std::isfinite(r)) ? 1.0f : r;
}

}  // namespace

std::vector<Handle<Character>> MapData::GetMyPlayer(const std::string& tag) const {
    return FiguresFor(myPlayers, myPlayer, tag);
}
std::vector<Handle<Character>> MapData::GetOpPlayer(const std::string& tag) const {
    return FiguresFor(opPlayers, opPlayer, tag);
}
std::vector<Handle<Character>> MapData::GetCompanionPlayer(const std::string& tag) const {
    return FiguresFor(companionPlayers, companionPlayer, tag);
}

void MapData::SwapCharacter(Character* a, Character* b, bool keepScaleRatio) {
    if (!a || !b || a == b) return;
    Transform* ta = a->transform();
    Transform* tb = b->transform();
    // Foot points, orders, parents and scales are all read before the first write. Once a has
    // moved, its parent and place are b's, and b would be sent back to where it already stands.
    const glm::vec3 aFoot = a->GetFootPosition();
    const glm::vec3 bFoot = b->GetFootPosition();
    const int aOrder = a->GetSortingOrder();
    const int bOrder = b->GetSortingOrder();
    SceneObject* aParent = a->gameObject()->parent();
    SceneObject* bParent = b->gameObject()->parent();
    const glm::vec3 aScale = ta->localScale();
    const glm::vec3 bScale = tb->localScale();
    // True when exactly one of the two is a hero prefab; it decides below which figure gets its x
    // scale negated.
    const bool oneHero = a->isHeroPrefab != b->isHeroPrefab;

    a->gameObject()->SetParent(bParent, true);
    a->SetPosition(bFoot);
    if (keepScaleRatio) {
        // The size of b is carried over in proportion to the selection scales. With scales 1.5 for
        // a and 1.0 for b, and b at (2, 2), r is 1.5 and a becomes (3, 3), or (-3, 3) when oneHero
        // is set.
        float r = ScaleRatio(a->characterSelectionScale, b->characterSelectionScale);
        float x = r * bScale.x;
        ta->SetLocalScale({oneHero ? -x : x, r * bScale.y, 0.0f});
    } else {
        // Without the ratio a keeps its own size and is only mirrored, for example from (0.5, 0.5)
        // to (-0.5, 0.5).
        ta->SetLocalScale({-aScale.x, aScale.y, 0.0f});
    }
    a->SetSortingOrder(bOrder);

    b->gameObject()->SetParent(aParent, true);
    b->SetPosition(aFoot);
    if (keepScaleRatio) {
        // Uses the saved aScale, since a's live scale was overwritten above. The sign rule is the
        // reverse of a's: x is negated when oneHero is false.
        float r = ScaleRatio(b->characterSelectionScale, a->characterSelectionScale);
        float x = r * aScale.x;
        tb->SetLocalScale({oneHero ? x : -x, r * aScale.y, 0.0f});
    } else {
        tb->SetLocalScale({-bScale.x, bScale.y, 0.0f});
    }
    b->SetSortingOrder(aOrder);
}

void MapData::SwapCharacter() {
    if (isAllowSwapPosition) SwapCharacter(myPlayer.get(), opPlayer.get(), false);
    // Handles and lists change sides together, so the lookups by tag and their fallback figure
    // stay on the same side. This happens even when the places may not be swapped. The companion
    // is left as it is.
    std::swap(myPlayer, opPlayer);
    std::swap(myPlayers, opPlayers);
    IRoundController* round = RoundHooks::Current();
    // The condition groups as (round && swap) ? allowed : false, so both figures are marked only
    // during a swapped round on a stage that lets positions change.
    const bool swapped = round && round->IsCharacterSwap() ? isAllowSwapPosition : false;
    if (Character* c = myPlayer.get()) c->isSwapCharacter = swapped;
    if (Character* c = opPlayer.get()) c->isSwapCharacter = swapped;
}

void MapData::ChangeMyPlayerInMap(SceneObject* object) { ChangeInMap(object, Slot::My, "ChangeMyPlayerInMap "); }
void MapData::ChangeOpPlayerInMap(SceneObject* object) { ChangeInMap(object, Slot::Op, "ChangeOpPlayerInMap "); }
void MapData::ChangeCompanionInMap(SceneObject* object) {
    ChangeInMap(object, Slot::Companion, "ChangeCompanionInMap ");
}

void MapData::ChangeInMap(SceneObject* object, Slot slot, const char* logText) {
    IRoundController* round = RoundHooks::Current();
    if (!object || !round) return;
    Debug::Log(std::string(logText) + object->name);
    Character* figure = object->GetComponent<Character>();
    if (!figure) {
        Debug::LogWarning("Doi nhan vat khong thanh cong - kiem tra lai - null");
        return;
    }
    // In a swapped round the two main handles have changed sides, so a change meant for "my"
    // figure must land in opPlayer and the reverse. The companion slot is not affected.
    const bool swap = round->IsCharacterSwap();
    Handle<Character>* target = &companionPlayer;
    if (slot == Slot::My) target = swap ? &opPlayer : &myPlayer;
    if (slot == Slot::Op) target = swap ? &myPlayer : &opPlayer;
    // The figure that leaves the slot stops idling on the beat.
    if (Character* old = target->get(); old && old != figure) StopListening(old);
    *target = figure;
    ListenToBeat(figure);
    if (slot != Slot::Companion)
        if (HealthBar* bar = round->GetHealthBar()) bar->UpdateBar();
}

void MapData::ListenToBeat(Character* figure) {
    IRoundController* round = RoundHooks::Current();
    music::TickEvent* beat = round ? round->GetBeatEvent() : nullptr;
    if (!figure || !beat) return;
    // Figure and event are compared as a pair, so a figure known from an earlier event can still
    // subscribe to the current one.
    for (const BeatListener& l : beatListeners_)
        if (l.figure.get() == figure && l.event == beat) return;
    Handle<Character> h = figure;
    // The callback holds a handle, not the raw pointer, so a beat that arrives after the figure is
    // destroyed does nothing.
    const auto id = beat->Subscribe([h](int bpm) {
        if (Character* c = h.get()) c->Idle(bpm);
    });
    beatListeners_.push_back({h, beat, id});
}

void MapData::StopListening(Character* figure) {
    IRoundController* round = RoundHooks::Current();
    music::TickEvent* beat = round ? round->GetBeatEvent() : nullptr;
    // Entries whose figure has died are dropped in the same pass. With entries A, a dead one and
    // B, stopping A leaves only B.
    std::erase_if(beatListeners_, [&](const BeatListener& l) {
        const bool dead = !l.figure;
        if (l.figure.get() != figure && !dead) return false;
        // Only the event that is still the round's is touched: an older one is gone.
        if (beat && l.event == beat) beat->Unsubscribe(l.id);
        return true;
    });
}

void MapData::StopListeningAll() {
    IRoundController* round = RoundHooks::Current();
    music::TickEvent* beat = round ? round->GetBeatEvent() : nullptr;
    for (const BeatListener& l : beatListeners_)
        if (beat && l.event == beat) beat->Unsubscribe(l.id);
    // The list is emptied even without a round or beat event; entries of other events are just
    // forgotten.
    beatListeners_.clear();
}

const music::NoteMappingData* MapData::GetNoteMappingData() const {
    if (noteMappingData.empty()) return nullptr;
    // The path is stored before loading, so a failed load is not tried or logged again until
    // noteMappingData changes. The old mapping is reset first, so a failure yields nullptr and not
    // the previous stage's data. The returned pointer belongs to this cache and must not be kept
    // across a path change.
    if (mappingPath_ != noteMappingData) {
        mappingPath_ = noteMappingData;
        mapping_.reset();
        if (auto text = Resources::Load<TextAsset>(noteMappingData)) {
            json::ParseFailure failure;
            auto j = json::ParseBounded<nlohmann::json>(text->text, failure);
            if (!j || !j->is_object())
                Debug::LogError("MapData: note mapping is not a JSON object: " + noteMappingData +
                                (j ? std::string() : " (" + failure.Message() + ")"));
            else
                mapping_ = std::make_shared<music::NoteMappingData>(music::NoteMappingDataFromJson(*j));
        }
    }
    return mapping_.get();
}

const TextAsset* MapData::GetNoteData(int difficulty) const {
    // With three charts, 0 to 2 are valid while -1 and 3 give nullptr. The negative check must
    // come before the cast to size_t, which would turn -1 into a huge index.
    if (difficulty < 0 || difficulty >= static_cast<int>(noteDatas.size())) return nullptr;
    return noteDatas[static_cast<size_t>(difficulty)].get();
}

// The beat listeners and the mapping cache are left out because they are built at run time. A new
// stage setting has to be added here to reach the visitor.
void MapData::VisitFields(FieldVisitor& v, MapData& self) {
    v.field("myPlayer", self.myPlayer);
    v.field("opPlayer", self.opPlayer);
    v.field("companionPlayer", self.companionPlayer);
    v.field("myPlayers", self.myPlayers);
    v.field("opPlayers", self.opPlayers);
    v.field("companionPlayers", self.companionPlayers);
    v.field("textScoreBonusEffect", self.textScoreBonusEffect);
    v.field("tapEffect", self.tapEffect);
    v.field("tapArea", self.tapArea);
    v.field("perfectArea", self.perfectArea);
    v.field("shortNote", self.shortNote);
    v.field("longNote", self.longNote);
    v.field("noteMappingData", self.noteMappingData);
    v.field("noteDatas", self.noteDatas);
    v.field("musicInst", self.musicInst);
    v.field("musicVoice", self.musicVoice);
    v.field("backgroundMusicStart", self.backgroundMusicStart);
    v.field("backgroundMusicEnd", self.backgroundMusicEnd);
    v.field("videoPlayer", self.videoPlayer);
    v.field("isYoutubeVideoOnly", self.isYoutubeVideoOnly);
    v.field("listStartAnimation", self.listStartAnimation);
    v.field("listEndAnimation", self.listEndAnimation);
    v.field("listLoseAnimation", self.listLoseAnimation);
    v.field("listTick", self.listTick);
    v.field("animCustomGameOver", self.animCustomGameOver);
    v.field("allModLoader", self.allModLoader);
    v.field("healthBarCustom", self.healthBarCustom);
    v.field("timeBarCustom", self.timeBarCustom);
    v.field("maxHealth", self.maxHealth);
    v.field("enemyDamage", self.enemyDamage);
    v.field("minHPRemainWhenEnemyDamage", self.minHPRemainWhenEnemyDamage);
    v.field("hpReduceWhenPressWrong", self.hpReduceWhenPressWrong);
    v.field("isAllowChangeCharacter", self.isAllowChangeCharacter);
    v.field("isAllowSwapPosition", self.isAllowSwapPosition);
}

}  // namespace nf
