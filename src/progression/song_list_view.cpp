/*
 * Builds the song list's scroll view, row templates and controller as scene objects in code.
 * BuildSongListView makes the masked view and its content, puts the scroll, list, sequence and
 * controller components on the view, then hands the controller its two templates. The play
 * sequence sits on the view so that song cells can find it by searching up through their parents.
 */
#include "progression/song_list_view.hpp"

#include <string>

#include "engine/ui/ui.hpp"
#include "progression/list_song_controller.hpp"
#include "progression/song_ui.hpp"

namespace nf {

namespace {

constexpr float kCellGap = 8.0f;
constexpr float kTextInset = 24.0f;

SceneObject* PlacedUi(const std::string& name, SceneObject* parent, glm::vec2 pos, glm::vec2 size) {
    SceneObject* o = SceneObject::CreateUI(name, parent);
    o->rectTransform()->anchoredPosition = pos;
    o->rectTransform()->sizeDelta = size;
    return o;
}

// A label stretched across its parent's width, at a height band from the top.
Text* Label(const std::string& name, SceneObject* parent, float top, float height, int fontSize, TextAnchor align) {
    SceneObject* o = SceneObject::CreateUI(name, parent);
    RectTransform* rt = o->rectTransform();
    rt->anchorMin = {0, 1};
    rt->anchorMax = {1, 1};
    rt->pivot = {0.5f, 1};
    // Anchors and pivot lie on the top edge and y grows upwards, so a distance down from the top
    // is negative.
    rt->anchoredPosition = {0, -top};
    // Under stretched anchors this x is added to the parent's width: a cell 1000 wide gives a
    // label of 1000 - 48 = 952.
    rt->sizeDelta = {-2 * kTextInset, height};
    Text* t = o->AddComponent<Text>();
    t->fontSize = fontSize;
    t->alignment = align;
    t->supportRichText = false;   // song names and singers are plain text
    // Lets clicks pass through the text to what lies behind it.
    t->raycastTarget = false;
    return t;
}

SceneObject* SongCellTemplate(float width) {
    SceneObject* cell = SceneObject::CreateTemplate("SongCell", true);
    // The cell is 300 - 8 = 292 high, which leaves the gap inside its 300-unit row.
    cell->rectTransform()->sizeDelta = {width, ListSongController::kSongRowHeight - kCellGap};
    auto* ui = cell->AddComponent<SongUI>();
    Image* background = cell->AddComponent<Image>();
    ui->mainBackground = background;
    // Order matters: SongUI::ShowLockState takes entry 0 for locked and entry 1 for unlocked.
    ui->backgroundColor = {SongListColors::kLockedCell, SongListColors::kUnlockedCell};
    // The three label bands run from 20 to 80, 90 to 170 and 180 to 240 below the top, so they do
    // not overlap.
    ui->indexTxt = Label("Index", cell, 20, 60, 40, TextAnchor::UpperLeft);
    ui->songNameTxt = Label("SongName", cell, 90, 80, 56, TextAnchor::UpperLeft);
    ui->singerTxt = Label("Singer", cell, 180, 60, 36, TextAnchor::UpperLeft);
    SceneObject* lockGroup = SceneObject::CreateUI("UnlockButton", cell);
    ui->unlockButton = lockGroup;
    // A child of the lock group, so the count disappears with the group once the song is unlocked.
    ui->numAdsRemainText = Label("AdsRemain", lockGroup, 20, 60, 40, TextAnchor::UpperRight);
    ui->unlockGroup = SceneObject::CreateUI("UnlockGroup", cell);
    return cell;
}

SceneObject* NoticeTemplate(float width) {
    SceneObject* notice = SceneObject::CreateTemplate("NoticeCell", true);
    notice->rectTransform()->sizeDelta = {width, ListSongController::kNoticeRowHeight - kCellGap};
    // A plain cell without SongUI, as the notice row has no song to show or play.
    notice->AddComponent<RecyclingCell>();
    notice->AddComponent<Image>()->color = SongListColors::kNotice;
    return notice;
}

}  // namespace

SongListView BuildSongListView(SceneObject* canvas, glm::vec2 position, glm::vec2 size) {
    SongListView v;
    v.view = PlacedUi("SongList", canvas, position, size);
    v.view->AddComponent<Image>()->color = SongListColors::kView;
    v.view->AddComponent<RectMask2D>();
    SceneObject* content = SceneObject::CreateUI("Content", v.view);
    v.scroll = v.view->AddComponent<ScrollRect>();
    v.scroll->content = content->rectTransform();
    v.scroll->horizontal = false;
    v.list = v.view->AddComponent<RecyclingList>();
    v.sequence = v.view->AddComponent<SongPlaySequence>();
    v.controller = v.view->AddComponent<ListSongController>();
    v.controller->scroller = v.list;
    // Both templates take their width from size.x now; resizing the view later does not change
    // them.
    v.controller->songPrefab = SongCellTemplate(size.x);
    v.controller->textNoticeSongPrefab = NoticeTemplate(size.x);
    return v;
}

}  // namespace nf
