#pragma once
// A scroll list that only keeps cells for the rows in view and reuses them.
//
//   class SongList : public nf::MonoBehaviour, public nf::IRecyclingListDataSource {
//       int GetNumberOfCells(nf::RecyclingList&) override { return int(rows.size()); }
//       float GetCellViewSize(nf::RecyclingList&, int row) override { return 300; }
//       nf::RecyclingCell* GetCellView(nf::RecyclingList& list, int row, int cellIndex) override {
//           auto* cell = list.GetCellView(cellTemplate.get());   // reused or made from the template
//           ... fill it for `row` ...
//           return cell;
//       }
//   };
//   list->SetDataSource(this);  list->ReloadData();
//   list->JumpToDataIndex(row, 0, 0, true, nf::Ease::InOutQuad, 0.5f);
//
// The list sits on the object of a ScrollRect (vertical or horizontal, from the scroll rect's
// flags; vertical wins when both are on) and owns the scroll rect's content: it sets the
// content's size from the rows and places the cells at their rows, top (left) first. Scroll
// position = content units scrolled from the top (left), 0..scrollSize(). The data source is
// kept as a handle: it must be a component. Cells of rows leaving the view are deactivated
// and kept for reuse by the same cell identifier (the template's cellIdentifier, or its name).
#include <functional>
#include <map>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/tween/tween.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/widgets.hpp"

namespace nf {

class RecyclingList;

class RecyclingCell : public MonoBehaviour {
public:
    static constexpr const char* TypeName = "RecyclingCell";
    std::string cellIdentifier;
    int dataIndex = -1;   // the row shown (set by the list)
    int cellIndex = -1;   // index among the rows (same as dataIndex: no looping)
    bool active = false;

    // Called by RefreshActiveCellViews.
    virtual void RefreshCellView() {}
    static void VisitFields(FieldVisitor& v, RecyclingCell& self) { v.field("cellIdentifier", self.cellIdentifier); }
};

class IRecyclingListDataSource {
public:
    virtual ~IRecyclingListDataSource() = default;
    virtual int GetNumberOfCells(RecyclingList& list) = 0;
    virtual float GetCellViewSize(RecyclingList& list, int dataIndex) = 0;
    virtual RecyclingCell* GetCellView(RecyclingList& list, int dataIndex, int cellIndex) = 0;
};

class RecyclingList : public MonoBehaviour {
public:
    static constexpr const char* TypeName = "RecyclingList";
    static constexpr int ExecutionOrder = 60;   // after ScrollRect
    float spacing = 0.0f;
    RectOffset padding;   // top/bottom for vertical lists, left/right for horizontal
    // Called when the scroll position changes: (list, normalized position, scroll position).
    std::function<void(RecyclingList&, glm::vec2, float)> scrollerScrolled;

    void SetDataSource(IRecyclingListDataSource* source);
    // A cell made from `cellTemplate`: a recycled one of the same identifier, or a new copy
    // under the content. Null (error log) when the template has no RecyclingCell.
    RecyclingCell* GetCellView(RecyclingCell* cellTemplate);
    RecyclingCell* GetCellView(SceneObject* cellTemplate);
    // Asks the data source again for rows, sizes and visible cells; the scroll position
    // becomes scrollPositionFactor x scrollSize().
    void ReloadData(float scrollPositionFactor = 0.0f);
    // Refills the visible cells (RefreshCellView) without rebuilding.
    void RefreshActiveCellViews();
    // Scrolls so that row `dataIndex` (plus cellOffset of its size) sits at scrollerOffset of
    // the view (0 = top edge). tweenTime 0: at once; otherwise a tween with `ease`.
    void JumpToDataIndex(int dataIndex, float scrollerOffset = 0.0f, float cellOffset = 0.0f, bool useSpacing = true,
                         Ease ease = Ease::Linear, float tweenTime = 0.0f, std::function<void()> jumpComplete = {});

    int NumberOfCells() const { return static_cast<int>(sizes_.size()); }
    float ScrollPosition() const;
    void SetScrollPosition(float p);
    float ScrollSize() const;   // content size minus view size (>= 0)
    float ScrollRectSize() const;
    float GetScrollPositionForDataIndex(int dataIndex, float cellOffset = 0.0f, bool useSpacing = true) const;
    int StartDataIndex() const { return start_; }   // first visible row (-1 when none)
    int EndDataIndex() const { return end_; }       // last visible row
    int activeCellCount() const;
    int createdCellCount() const { return created_; }
    std::vector<RecyclingCell*> ActiveCells() const;
    bool vertical() const;
    ScrollRect* scrollRect() const;

    static void VisitFields(FieldVisitor& v, RecyclingList& self);

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    void refreshVisible(bool force);
    float rowOffset(int row) const;
    void placeCell(RecyclingCell* c, int row);
    void recycle(RecyclingCell* c);

    Handle<Component> source_;
    std::vector<float> sizes_;
    std::vector<float> offsets_;
    std::map<int, Handle<RecyclingCell>> active_;
    std::vector<Handle<RecyclingCell>> recycled_;
    int start_ = -1;
    int end_ = -1;
    int created_ = 0;
    float lastPosition_ = -1.0f;
    Tween jump_;
};

}  // namespace nf
