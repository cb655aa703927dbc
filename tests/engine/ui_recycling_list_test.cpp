/*
 * Drives a scrolling list that keeps cells only for the rows in view and hands them out again as
 * it scrolls. The list asks a data source for the row count, the row sizes and a filled cell, and
 * the tests then compare cell texts and positions with the scroll offset. Most tests share one
 * vertical scene with rows 100 high in a view 800 high, while the horizontal test builds its own.
 * A changed data source takes effect through ReloadData, which the tests call after each change.
 */
#include <gtest/gtest.h>

#include "ui_test_util.hpp"

namespace nf {
namespace {

using uitest::MakeCanvas;
using uitest::MakeUi;

// Data source whose count and sizes can be swapped by a test between reloads. It is also a
// component, so it lives on a scene object.
class Rows : public MonoBehaviour, public IRecyclingListDataSource {
public:
    int count = 100;
    std::function<float(int)> size = [](int) { return 100.0f; };
    Handle<SceneObject> cellTemplate;
    int requests = 0;

    int GetNumberOfCells(RecyclingList&) override { return count; }
    float GetCellViewSize(RecyclingList&, int row) override { return size(row); }
    // The list supplies the cell and this fills it in. The text must be written on every request,
    // because a reused cell still carries the text of its former row.
    RecyclingCell* GetCellView(RecyclingList& list, int row, int) override {
        ++requests;
        RecyclingCell* cell = list.GetCellView(cellTemplate.get());
        if (cell) cell->GetComponentInChildren<Text>()->text = "Row " + std::to_string(row);
        return cell;
    }
};

// Builds the vertical scene and shows the first rows before a test body starts. The harness is a
// member, so it exists before the constructor creates objects and lasts as long as the pointers to
// them are used.
struct ListScene {
    HeadlessHarness h;
    RecyclingList* list = nullptr;
    Rows* rows = nullptr;
    ListScene() {
        SceneObject* tmpl = SceneObject::CreateTemplate("SongCell", true);
        tmpl->AddComponent<RecyclingCell>();
        tmpl->AddComponent<Image>();
        SceneObject* label = SceneObject::CreateUI("Label", tmpl);
        label->AddComponent<Text>();
        SceneObject* canvas = MakeCanvas();
        SceneObject* view = MakeUi("List", canvas, {0, 0}, {400, 800});   // y 560..1360
        view->AddComponent<Image>();
        view->AddComponent<RectMask2D>();
        SceneObject* content = SceneObject::CreateUI("Content", view);
        auto* sr = view->AddComponent<ScrollRect>();
        sr->content = content->rectTransform();
        sr->horizontal = false;
        list = view->AddComponent<RecyclingList>();
        rows = canvas->AddComponent<Rows>();
        // The template and the data source must be in place before ReloadData, which asks for
        // cells built from that template.
        rows->cellTemplate = tmpl;
        list->SetDataSource(rows);
        list->ReloadData();
        h.Step();
    }
    // Every active cell shows its own row and sits where that row is.
    void ExpectCellsInPlace() {
        float top = 1360.0f;
        for (RecyclingCell* c : list->ActiveCells()) {
            SCOPED_TRACE(c->dataIndex);
            EXPECT_EQ(c->GetComponentInChildren<Text>()->text, "Row " + std::to_string(c->dataIndex));
            Rect r = c->rectTransform()->worldRect();
            // The offset moves rows up: at a scroll position of 400, row 4 has its top edge at
            // 1360 and row 5 at 1260.
            EXPECT_NEAR(r.y + r.height, top - (c->dataIndex * 100.0f - list->ScrollPosition()), 1e-2);
            EXPECT_NEAR(r.width, 400.0f, 1e-3);
        }
    }
};

TEST(UiRecyclingList, HundredRowsUseOnlyTheCellsInView) {
    ListScene s;
    EXPECT_EQ(s.list->NumberOfCells(), 100);
    // Rows of 100 fill the view of 800 exactly, so row 8 starts on the edge and gets no cell.
    EXPECT_EQ(s.list->activeCellCount(), 8);
    EXPECT_EQ(s.list->StartDataIndex(), 0);
    EXPECT_EQ(s.list->EndDataIndex(), 7);
    s.ExpectCellsInPlace();
    // Steps of 37 stop mostly between row edges, and the walk runs past the end to exercise
    // clamping.
    for (float p = 0; p <= s.list->ScrollSize() + 100; p += 37.0f) {
        s.list->SetScrollPosition(p);
        s.h.Step();
        // Nine is the limit for a view cut at both ends: at offset 37, rows 0 to 8 each show a
        // part.
        ASSERT_LE(s.list->activeCellCount(), 9);
    }
    EXPECT_LE(s.list->createdCellCount(), 10) << "cells are reused, not made per row";
    EXPECT_EQ(s.list->EndDataIndex(), 99);
    EXPECT_EQ(s.list->StartDataIndex(), 92);
    // The last step asks for 9287 and is held at 9200, which puts row 92 at the top.
    EXPECT_FLOAT_EQ(s.list->ScrollPosition(), 100 * 100 - 800);
    s.ExpectCellsInPlace();
    // Cells waiting for reuse stay under the content, so children and created cells match in
    // number.
    EXPECT_EQ(s.h.Find("Canvas/List/Content")->childCount(), s.list->createdCellCount());
}

TEST(UiRecyclingList, DraggingTheListMovesTheCells) {
    ListScene s;
    // The pointer goes up by 600, which pulls later rows into view. The checks below leave slack
    // instead of asking for the exact distance.
    uitest::Drag(s.h, {540, 700}, {540, 1300}, 6);
    EXPECT_GT(s.list->ScrollPosition(), 400.0f);
    EXPECT_GT(s.list->StartDataIndex(), 3);
    s.ExpectCellsInPlace();
}

TEST(UiRecyclingList, JumpToRowTweensThereAndCallsBack) {
    ListScene s;
    int done = 0;
    s.list->JumpToDataIndex(50, 0, 0, false, Ease::InOutQuad, 0.5f, [&done] { ++done; });
    // Ten steps fall inside the half second of the tween, and the thirty after them carry it past
    // its end.
    s.h.Step(10);
    float mid = s.list->ScrollPosition();
    EXPECT_GT(mid, 0.0f);
    EXPECT_LT(mid, 5000.0f);
    s.h.Step(30);
    EXPECT_FLOAT_EQ(s.list->ScrollPosition(), 5000.0f);
    EXPECT_EQ(s.list->StartDataIndex(), 50);
    // Extra steps after the end must not run the callback again.
    EXPECT_EQ(done, 1);
    s.ExpectCellsInPlace();
    // At once with a time of 0; a row near the end is clamped to the end of the list.
    s.list->JumpToDataIndex(98);
    // Row 98 starts at 9800, beyond the largest offset of 9200.
    EXPECT_FLOAT_EQ(s.list->ScrollPosition(), s.list->ScrollSize());
    EXPECT_EQ(s.list->EndDataIndex(), 99);
}

TEST(UiRecyclingList, HorizontalListRunsFromTheLeft) {
    HeadlessHarness h;
    SceneObject* tmpl = SceneObject::CreateTemplate("Card", true);
    tmpl->AddComponent<RecyclingCell>()->cellIdentifier = "card";
    SceneObject::CreateUI("Label", tmpl)->AddComponent<Text>();
    SceneObject* canvas = MakeCanvas();
    SceneObject* view = MakeUi("Strip", canvas, {0, 0}, {600, 200});   // x 240..840
    SceneObject* content = SceneObject::CreateUI("Content", view);
    auto* sr = view->AddComponent<ScrollRect>();
    sr->content = content->rectTransform();
    // Turning off vertical scrolling is what makes the list lay its cells out along x.
    sr->vertical = false;
    auto* list = view->AddComponent<RecyclingList>();
    list->spacing = 10;
    auto* rows = canvas->AddComponent<Rows>();
    rows->count = 20;
    rows->size = [](int) { return 140.0f; };
    rows->cellTemplate = tmpl;
    list->SetDataSource(rows);
    list->ReloadData();
    h.Step();
    EXPECT_FALSE(list->vertical());
    EXPECT_EQ(list->StartDataIndex(), 0);
    // The next column would start at 600, right on the edge of the view, and gets no cell.
    EXPECT_EQ(list->EndDataIndex(), 3);   // columns start at 0, 150, 300, 450
    EXPECT_FLOAT_EQ(list->ScrollSize(), 20 * 140 + 19 * 10 - 600);
    list->JumpToDataIndex(10, 0, 0, false);
    EXPECT_FLOAT_EQ(list->ScrollPosition(), 1500);
    for (RecyclingCell* c : list->ActiveCells()) {
        SCOPED_TRACE(c->dataIndex);
        Rect r = c->rectTransform()->worldRect();
        // Columns are 150 apart, a width of 140 plus the spacing of 10, so card 10 sits at the
        // view's left edge, 240.
        EXPECT_NEAR(r.x, 240 + c->dataIndex * 150.0f - 1500, 1e-2);
        EXPECT_NEAR(r.height, 200, 1e-3);
    }
    EXPECT_NEAR(sr->horizontalNormalizedPosition(), 1500.0f / list->ScrollSize(), 1e-5);
}

TEST(UiRecyclingList, ReloadWithOtherRowsAndSizes) {
    ListScene s;
    s.list->SetScrollPosition(3000);
    s.rows->count = 5;
    s.rows->size = [](int row) { return row == 1 ? 120.0f : 300.0f; };   // a short notice row
    s.list->ReloadData();
    // The old offset of 3000 is dropped, and the reloaded list starts at its top.
    EXPECT_FLOAT_EQ(s.list->ScrollPosition(), 0.0f);
    EXPECT_EQ(s.list->StartDataIndex(), 0);
    EXPECT_EQ(s.list->EndDataIndex(), 3);   // row 3 starts at 720, inside the 800 of view
    EXPECT_EQ(s.list->activeCellCount(), 4);
    EXPECT_FLOAT_EQ(s.list->ScrollSize(), 4 * 300 + 120 - 800);
    s.rows->count = 0;
    s.list->ReloadData();
    EXPECT_EQ(s.list->activeCellCount(), 0);
    // An empty list has no first row and reports -1.
    EXPECT_EQ(s.list->StartDataIndex(), -1);
    // A jump still running when the list goes away ends quietly.
    s.rows->count = 100;
    s.rows->size = [](int) { return 100.0f; };
    s.list->ReloadData();
    s.list->JumpToDataIndex(60, 0, 0, true, Ease::Linear, 1.0f);
    s.h.Step(5);
    // The tween is still under way here, so it must cope with its list being gone. The later steps
    // give it time to finish, and none may remain active.
    Destroy(s.list->gameObject());
    s.h.Step(80);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

}  // namespace
}  // namespace nf
