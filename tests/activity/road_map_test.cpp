// The road map as a tree of cells: positions, connector alphas, nesting and the unlock rule;
// and the task cells and detail panel inside a cell.
#include "activity/challenge_screens.hpp"
#include "activity_fixture.hpp"

namespace nf::test {
namespace {

// Builds small challenge graphs, lets the map controller turn them into nested cells and reads the
// result back from the scene tree. Node makes the challenges, a test links them through
// nextChallenges, and Build wires up the templates and the detail panel, then steps one frame so
// that the map appears. After that the tests find cells by challenge id and check position,
// connectors, parents, locks and task cells. Links must be in place before Build, since the layout
// is made from them in that first frame.
class RoadMapTest : public ActivityTest {
public:
    ChallengeController* map = nullptr;
    ChallengeAchievementDetail* detail = nullptr;
    std::map<std::string, ChallengePtr> nodes;

    ChallengePtr Node(const std::string& id) {
        auto n = std::make_shared<GeneralChallenge>();
        n->id = id;
        auto task = std::make_shared<ChallengeAchievement>();
        task->id = id + "-task";
        task->title = "Task of " + id;
        // The filter names the one song that Build puts into the play context.
        task->songFilter = SongFilter::CreateForSong("harbor");
        n->challengeAchievements = {task};
        nodes[id] = n;
        return n;
    }
    // Makes the pattern for a map cell by hand: connector images, lock, bottom part and task
    // container, plus a second template for the task cells inside it. Each reference the cell uses
    // has to be assigned here, as there is no scene asset to supply it.
    SceneObject* CellTemplate() {
        SceneObject* t = SceneObject::CreateTemplate("Cell", true);
        auto* cell = t->AddComponent<ChallengeItemController>();
        cell->left = SceneObject::CreateUI("Left", t)->AddComponent<Image>();
        cell->right = SceneObject::CreateUI("Right", t)->AddComponent<Image>();
        cell->bottom = SceneObject::CreateUI("Bottom", t);
        cell->lockObject = SceneObject::CreateUI("Lock", t);
        cell->challengeAchievementContainer = SceneObject::CreateUI("Tasks", t);
        // Takes index 0 of the container, which is why the tests look for the first task cell at
        // GetChild(1).
        SceneObject::CreateUI("Header", cell->challengeAchievementContainer.get());
        SceneObject* taskTemplate = SceneObject::CreateTemplate("Task", true);
        auto* taskCell = taskTemplate->AddComponent<ChallengeAchievementItemController>();
        taskCell->icon = SceneObject::CreateUI("Icon", taskTemplate)->AddComponent<Image>();
        taskCell->txtTitle = SceneObject::CreateUI("Title", taskTemplate)->AddComponent<Text>();
        taskCell->byPassIcon = SceneObject::CreateUI("ByPass", taskTemplate);
        taskCell->collectedIcon = SceneObject::CreateUI("Collected", taskTemplate);
        cell->challengeAchievementPrefab = taskTemplate;
        return t;
    }
    // Puts a whole road map screen together around the given start node. The order matters:
    // context, templates, panel and road map are all set before the frame step that runs the
    // controller's Start.
    void Build(const ChallengePtr& start) {
        Context({MakeSong("harbor", 0)}, GameMode::Challenge);
        SceneObject* screen = SceneObject::CreateUI("RoadMap");
        map = screen->AddComponent<ChallengeController>();
        map->rootContainer = SceneObject::CreateUI("Root", screen);
        map->singleChallengePrefab = CellTemplate();
        map->forkChallengePrefab = SceneObject::CreateTemplate("Fork", true);
        SceneObject* panel = SceneObject::CreateUI("Detail");
        detail = panel->AddComponent<ChallengeAchievementDetail>();
        detail->txtTitle = SceneObject::CreateUI("Title", panel)->AddComponent<Text>();
        detail->txtDescription = SceneObject::CreateUI("Description", panel)->AddComponent<Text>();
        detail->adsIcon = SceneObject::CreateUI("Ads", panel);
        // Hidden from the beginning, so that a test can tell that a click on a task opened it.
        panel->SetActive(false);
        map->challengeAchievementDetail = detail;
        map->challengeRoadMap = std::make_shared<ChallengeRoadMap>();
        map->challengeRoadMap->start = start;
        h->Step(1);  // Start builds the map
    }
    // Searches the live cells by challenge id and gives null when there is none; ParentCell and
    // UnderFork use the result directly, so the id must belong to a built cell.
    ChallengeItemController* Cell(const std::string& id) {
        for (auto* c : FindObjectsOfType<ChallengeItemController>())
            if (c->Id() == id) return c;
        return nullptr;
    }
    // The cell above `id` in the tree (through a fork container), or "" at the root.
    std::string ParentCell(const std::string& id) {
        // Fork containers carry no ChallengeItemController, so the climb passes over them. For B
        // below, it goes through the fork and stops at A.
        for (Transform* t = Cell(id)->transform()->parent(); t; t = t->parent())
            if (auto* c = t->gameObject()->GetComponent<ChallengeItemController>()) return c->Id();
        return "";
    }
    // Looks at the direct parent alone and matches the start of its name, so anything appended to
    // the template's name "Fork" does no harm.
    bool UnderFork(const std::string& id) { return Cell(id)->transform()->parent()->gameObject()->name.find("Fork") == 0; }
};

TEST_F(RoadMapTest, AStartChainAndAForkLayOutAsATree) {
    // The graph is start to A, A to B and C, and B to D: a single follower, a fork of two, and a
    // single follower inside a fork branch.
    ChallengePtr start = Node("start"), a = Node("A"), b = Node("B"), c = Node("C"), d = Node("D");
    start->nextChallenges = {a};
    a->nextChallenges = {b, c};
    b->nextChallenges = {d};
    Build(start);
    struct Row {
        const char* id;
        const char* position;
        float left, right;
        const char* parent;
        bool underFork, bottom;
    };
    // A connector is opaque on the side where a sibling stands: B has C to its right, C has B to
    // its left, and cells without siblings stay faint on both sides. The bottom part shows just
    // for nodes with followers, so it is off for C and D. D hangs directly under B, because one
    // follower needs no fork container.
    const Row rows[] = {
        {"start", "alone", kFaintConnectorAlpha, kFaintConnectorAlpha, "", false, true},
        {"A", "alone", kFaintConnectorAlpha, kFaintConnectorAlpha, "start", false, true},
        {"B", "left", kFaintConnectorAlpha, 1.0f, "A", true, true},
        {"C", "right", 1.0f, kFaintConnectorAlpha, "A", true, false},
        {"D", "alone", kFaintConnectorAlpha, kFaintConnectorAlpha, "B", false, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.id);
        ChallengeItemController* cell = Cell(r.id);
        // Must stop the test here, as the parent helpers below dereference the cell.
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->position, r.position);
        EXPECT_FLOAT_EQ(cell->left->color.a, r.left);
        EXPECT_FLOAT_EQ(cell->right->color.a, r.right);
        EXPECT_EQ(ParentCell(r.id), r.parent);
        EXPECT_EQ(UnderFork(r.id), r.underFork);
        EXPECT_EQ(cell->bottom->activeSelf(), r.bottom);
    }
    // Only the start is open before anything is completed.
    EXPECT_FALSE(Cell("start")->lockObject->activeSelf());
    EXPECT_TRUE(Cell("A")->lockObject->activeSelf());
    // Each cell lists its task after the container's first child.
    Transform* tasks = Cell("A")->challengeAchievementContainer->transform();
    ASSERT_EQ(tasks->childCount(), 2);
    auto* taskCell = tasks->GetChild(1)->gameObject()->GetComponent<ChallengeAchievementItemController>();
    ASSERT_NE(taskCell, nullptr);
    EXPECT_EQ(taskCell->txtTitle->text, "Task of A");
    EXPECT_FLOAT_EQ(taskCell->icon->color.a, ChallengeAchievementItemController::kOpenTaskAlpha);
    taskCell->OnClick();
    EXPECT_TRUE(detail->gameObject()->activeSelf());
    EXPECT_EQ(detail->txtTitle->text, "Task of A");
    // The task was not skipped by an ad, so the icon stays off; the next test shows the opposite
    // case.
    EXPECT_FALSE(detail->adsIcon->activeSelf());
}

TEST_F(RoadMapTest, AForkOfThreeAndASkipOpenTheFollowers) {
    ChallengePtr start = Node("start"), a = Node("A"), b = Node("B"), c = Node("C");
    // Three followers leave the start directly, which gives the middle one siblings on both sides
    // and so two opaque connectors.
    start->nextChallenges = {a, b, c};
    Build(start);
    EXPECT_EQ(Cell("B")->position, "center");
    EXPECT_FLOAT_EQ(Cell("B")->left->color.a, 1.0f);
    EXPECT_FLOAT_EQ(Cell("B")->right->color.a, 1.0f);
    EXPECT_TRUE(Cell("A")->lockObject->activeSelf());

    // The start has a single task, so skipping it is enough to complete the challenge and open
    // what follows. The argument is the id of the challenge that owns the task.
    start->challengeAchievements[0]->MarkGetOverByAds("start");
    // The change is made in the data, so the map has to be shown again and stepped before the
    // cells reflect it. Cells are then looked up anew by id.
    map->Show();
    h->Step(1);
    for (const char* id : {"A", "B", "C"}) EXPECT_FALSE(Cell(id)->lockObject->activeSelf()) << id;
    Transform* tasks = Cell("start")->challengeAchievementContainer->transform();
    auto* taskCell = tasks->GetChild(1)->gameObject()->GetComponent<ChallengeAchievementItemController>();
    // A skipped task counts for unlocking but is not a collected one: it gets the bypass mark
    // without the collected mark, and its icon is drawn at full alpha.
    EXPECT_TRUE(taskCell->byPassIcon->activeSelf());
    EXPECT_FALSE(taskCell->collectedIcon->activeSelf());
    EXPECT_FLOAT_EQ(taskCell->icon->color.a, 1.0f);
    taskCell->OnClick();
    EXPECT_TRUE(detail->adsIcon->activeSelf());
}

}  // namespace
}  // namespace nf::test
