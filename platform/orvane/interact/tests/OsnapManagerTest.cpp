// The snap manager: settings, their save/load with damaged chunks, the
// choice of the snapped point, the override menu, the toolbar and the hit
// marker.
#include <orvane/testing/MemoryChunks.h>

#include <orvane/interact/testing/FakeView.h>

#include <orvane/controls/CustCtrl.h>
#include <orvane/interact/ActionTable.h>
#include <orvane/interact/OsnapManager.h>

#include <gtest/gtest.h>

namespace {

// Drives the snap manager through its public calls and checks the state it reports back. A
// traversal is InitTraversal, then Snap for a node, then PostTraversal, which makes the choice;
// the helper Traverse runs that order with a query record for the manager to answer into.
// TwoTypeSnap supplies candidates at known x positions, so a test can tell from one coordinate
// which type won. The active state, the type switches and the override each change which
// candidates count. The toolbar and marker tests use real windows, because the manager works on
// window handles there.
TEST(OsnapManagerTest, SettingsRoundTripAndReset)
{
    OsnapManager* m = NewOsnapManager();
    m->setactive(5);
    m->SetAFlag(OSNAP_OPT_AXIS_CONSTRAINTS | OSNAP_OPT_FROZEN);
    // One flag is set and cleared again, so the load must bring back the constraint flag without
    // the frozen one.
    m->ClearAFlag(OSNAP_OPT_FROZEN);
    m->SetMarkerSize(9);
    m->sethilite(Color(0.5f, 0.25f, 1.0f));
    MemorySave save;
    m->SaveSettings(&save);
    const Chunks chunks = save.TopChunks();
    ASSERT_EQ(chunks.size(), 1u);
    EXPECT_EQ(chunks[0].data.size(), OSNAP_SETTINGS_SIZE);

    // Back to the defaults before loading, so the values checked after the load can only have come
    // from the chunk.
    m->FileReset();
    EXPECT_EQ(m->getactive(), 0);
    EXPECT_EQ(m->GetMarkerSize(), OSNAP_DEFAULT_MARKER_SIZE);
    EXPECT_EQ(m->gethilite().g, 1.0f);

    MemoryLoad load(save.bytes);
    EXPECT_TRUE(m->LoadSettings(&load));
    // The 5 given to setactive comes back as 1: the state is restored as on or off, not as the
    // number passed in.
    EXPECT_EQ(m->getactive(), 1);
    EXPECT_TRUE(m->TestAFlag(OSNAP_OPT_AXIS_CONSTRAINTS));
    EXPECT_FALSE(m->TestAFlag(OSNAP_OPT_FROZEN));
    EXPECT_EQ(m->GetMarkerSize(), 9);
    EXPECT_EQ(m->gethilite().g, 0.25f);
    DestroyOsnapManager(m);
}

TEST(OsnapManagerTest, DamagedSettingsAreRefused)
{
    struct Case {
        const char* name;
        // Neither 10 nor 40 bytes is the settings size, and the 0xFF filling would show up in the
        // checks below if any of it were taken over.
        std::vector<BYTE> body;
    } cases[] = {
        {"short", std::vector<BYTE>(10, 0xFF)},
        {"long", std::vector<BYTE>(40, 0xFF)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OsnapManager m;
        // An unrelated chunk stands first, so the loader has to get past an id that is not its own
        // before it meets the settings.
        MemoryLoad load({{0x7777, {1, 2}}, {OSNAP_SETTINGS_CHUNK, c.body}});
        EXPECT_FALSE(m.LoadSettings(&load));
        EXPECT_EQ(m.getactive(), 0);
        EXPECT_EQ(m.GetMarkerSize(), OSNAP_DEFAULT_MARKER_SIZE);
    }
    // An absurd marker size is brought into range.
    OsnapManager m;
    std::vector<BYTE> body(OSNAP_SETTINGS_SIZE, 0);
    // Bytes 8 to 11 hold the marker size, low byte first: FF FF FF 7F reads as 0x7FFFFFFF, the
    // largest 32-bit int.
    body[8] = 0xFF, body[9] = 0xFF, body[10] = 0xFF, body[11] = 0x7F;
    MemoryLoad load({{OSNAP_SETTINGS_CHUNK, body}});
    // Only a wrong chunk size makes the load fail here; a value out of range is clamped and the
    // load still succeeds.
    EXPECT_TRUE(m.LoadSettings(&load));
    EXPECT_EQ(m.GetMarkerSize(), OSNAP_MAX_MARKER_SIZE);
}

TEST(OsnapManagerTest, NearestCandidateWinsAndCycleSteps)
{
    OsnapManager m;
    Osnap a, b;
    m.RegisterSnap(&a);
    m.RegisterSnap(&b);
    // Registering a snap a second time adds nothing, hence the count of 2.
    m.RegisterSnap(&a);
    EXPECT_EQ(m.NumSnaps(), 2);
    m.setactive(1);
    m.SetRefPoint(Point3(0, 0, 0), true);
    m.InitTraversal();
    a.AddCandidate(Point3(10, 0, 0));
    b.AddCandidate(Point3(1, 0, 0));
    m.PostTraversal();
    ASSERT_TRUE(m.HasHit());
    // Seen from the reference point at the origin, b's point is 1 away and a's is 10, so b wins
    // although its candidate was added last.
    EXPECT_EQ(m.GetHitPoint().x, 1.0f);
    m.cycle();
    // The step made by cycle takes effect at the next PostTraversal, which picks again from the
    // same candidates without a new traversal.
    m.PostTraversal();
    EXPECT_EQ(m.GetHitPoint().x, 10.0f);
    m.EndInteraction();
    m.InitTraversal(); // candidates are per traversal
    EXPECT_EQ(a.NumCandidates(), 0);
    m.PostTraversal();
    EXPECT_FALSE(m.HasHit());
}

TEST(OsnapManagerTest, ConstraintsApplyOnlyWhenAsked)
{
    OsnapManager m;
    const Point3 offset(3, 4, 5);
    // Without the flag the offset passes through unchanged, whatever direction is given.
    Point3 r = m.ApplyConstraints(offset, Matrix3(), Point3(1, 0, 0));
    EXPECT_EQ(r.y, 4.0f);
    m.SetAFlag(OSNAP_OPT_AXIS_CONSTRAINTS);
    // With the flag only the part along the given direction is left: (3, 4, 5) along X becomes (3,
    // 0, 0).
    r = m.ApplyConstraints(offset, Matrix3(), Point3(1, 0, 0));
    EXPECT_EQ(r.x, 3.0f);
    EXPECT_EQ(r.y, 0.0f);
    EXPECT_EQ(r.z, 0.0f);
}

} // namespace

namespace {

// Two snap types of one category; each Snap offers one point per type,
// with its screen position.
class TwoTypeSnap : public Osnap {
  public:
    TwoTypeSnap(const char* category, Point3 a, Point3 b) : m_category(category), m_a(a), m_b(b) {}
    int numsubs() override { return 2; }
    const char* Category() override { return m_category; }
    const char* getname(int sub) override { return sub == 0 ? "Vertex" : "Edge"; }
    // Offers both points whatever types are switched on, so leaving out the inactive ones is up to
    // the manager. Only the vertex gets a screen position.
    void Snap(INode*, TimeValue, ViewExp*, const SnapInfo*) override
    {
        const IPoint2 screen(40, 30);
        AddCandidate(m_a, 0, &screen);
        AddCandidate(m_b, 1);
        ++m_calls;
    }
    const char* m_category;
    Point3 m_a, m_b;
    int m_calls = 0;
};

// Gives the fake view a real window handle, which the hit marker test needs for drawing.
class FakeWindowView : public FakeView {
  public:
    explicit FakeWindowView(HWND hwnd) : m_hwnd(hwnd) {}
    HWND GetHWnd() override { return m_hwnd; }
    HWND m_hwnd;
};

// The result is the address of a static int: good as a non-null node pointer, but it must never be
// dereferenced as a node.
INode* SomeNode()
{
    static int node;
    return reinterpret_cast<INode*>(&node);
}

// One traversal answering into a query record at world point (5, 5, 0).
SnapInfo Traverse(OsnapManager& m)
{
    SnapInfo info;
    info.snapType = 3;
    info.worldPoint = Point3(5, 5, 0);
    info.screenPoint[0] = 12.5f;
    info.screenPoint[1] = 7.5f;
    m.InitTraversal(nullptr, &info);
    // Called even if InitTraversal returned false, so the tests can see that the manager itself
    // keeps an inactive snap from being asked.
    m.Snap(SomeNode(), 0);
    m.PostTraversal();
    return info;
}

} // namespace

TEST(OsnapManagerTest, TraversalAnswersTheQueryRecordFromTheTypesThatCount)
{
    OsnapManager m;
    TwoTypeSnap snap("Standard", Point3(1, 0, 0), Point3(2, 0, 0));
    m.RegisterSnap(&snap);
    m.SetRefPoint(Point3(3, 0, 0), true); // the edge point is nearer

    SnapInfo info;
    EXPECT_FALSE(m.InitTraversal(nullptr, &info)); // snapping off: skip the walk
    info = Traverse(m);
    EXPECT_EQ(snap.m_calls, 0);
    EXPECT_EQ(info.snapTypeFound, 3);
    EXPECT_EQ(info.snappedWorldPoint.x, 5.0f); // no hit: the query's own point
    EXPECT_EQ(info.snappedScreenPoint[0], 12.5f);

    m.setactive(1);
    info = Traverse(m);
    EXPECT_EQ(info.snappedWorldPoint.x, 2.0f);
    EXPECT_EQ(info.snappedScreenPoint[0], 12.5f); // the edge hit has no screen point

    snap.SetActive(1, FALSE);
    info = Traverse(m);
    EXPECT_EQ(info.snappedWorldPoint.x, 1.0f);
    EXPECT_EQ(info.snappedScreenPoint[0], 40.0f);
    EXPECT_EQ(info.snappedScreenPoint[1], 30.0f);

    snap.SetActive(0, FALSE);
    info = Traverse(m);
    // The two calls come from the traversal with both types on and the one with only the vertex
    // on; the traversals with snapping off or no type on add none.
    EXPECT_EQ(snap.m_calls, 2); // a snap with no type on is not asked
    EXPECT_FALSE(m.HasHit());

    // The record belongs to its traversal: a later pick without a new
    // traversal leaves it alone.
    snap.SetActive(0, TRUE);
    info = Traverse(m);
    info.snappedWorldPoint = Point3(-1, 0, 0);
    m.cycle();
    m.PostTraversal();
    EXPECT_EQ(info.snappedWorldPoint.x, -1.0f);
}

TEST(OsnapManagerTest, OverrideMenuSnapsToTheChosenTypeForOneInteraction)
{
    OsnapManager m;
    TwoTypeSnap snap("Standard", Point3(1, 0, 0), Point3(2, 0, 0));
    TwoTypeSnap other("Extra", Point3(9, 0, 0), Point3(9, 0, 0));
    m.RegisterSnap(&snap);
    m.RegisterSnap(&other);
    m.setactive(1);
    // With the edge type off, an x of 2 can only come from the override, and an x of 1 shows that
    // the override has ended.
    snap.SetActive(1, FALSE);

    DynamicMenu menu(nullptr);
    m.FillPopup(menu);
    HMENU h = menu.GetHMenu();
    ASSERT_EQ(GetMenuItemCount(h), 2); // the current category only
    EXPECT_EQ(GetMenuItemID(h, 1), UINT(OSNAP_OVERRIDE_ID_FIRST + 1));

    m.ProcOveride(OSNAP_OVERRIDE_ID_FIRST + 1);  // "Edge", although switched off
    m.ProcOveride(OSNAP_OVERRIDE_ID_FIRST + 99); // unknown ids change nothing
    EXPECT_EQ(Traverse(m).snappedWorldPoint.x, 2.0f);
    // The check mark is set while a menu is being filled, so a fresh menu is needed to see the
    // override.
    DynamicMenu again(nullptr);
    m.FillPopup(again);
    EXPECT_TRUE(GetMenuState(again.GetHMenu(), 1, MF_BYPOSITION) & MF_CHECKED);

    m.EndInteraction();
    EXPECT_EQ(Traverse(m).snappedWorldPoint.x, 1.0f);
}

TEST(OsnapManagerTest, ToolbarShowsTheCategoryAndSwitchesTypes)
{
    // The toolbar's window class has to be registered before the window below can be created from
    // it.
    ASSERT_TRUE(InitCustomControls(GetModuleHandleA(nullptr)));
    HWND parent = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 300, 300, nullptr, nullptr, nullptr, nullptr);
    HWND toolbar = CreateWindowA(VERTTOOLBARWINDOWCLASS, "", WS_CHILD | WS_VISIBLE, 5, 30, 255, 130, parent, nullptr,
                                 nullptr, nullptr);
    HWND combo =
        CreateWindowA("COMBOBOX", "", WS_CHILD | CBS_DROPDOWNLIST, 0, 0, 100, 100, parent, nullptr, nullptr, nullptr);
    ASSERT_TRUE(toolbar && combo);
    {
        OsnapManager m;
        TwoTypeSnap a("Standard", Point3(), Point3()), b("Extra", Point3(), Point3()),
            c("Standard", Point3(), Point3());
        m.RegisterSnap(&a);
        m.RegisterSnap(&b);
        m.RegisterSnap(&c);
        a.SetActive(1, FALSE);
        m.BeginUI(toolbar, nullptr, combo);
        // Three snaps but two category names: a and c share "Standard", so the list has one entry
        // for both.
        EXPECT_EQ(SendMessageA(combo, CB_GETCOUNT, 0, 0), 2);
        ICustToolbar* tb = GetIVertToolbar(toolbar);
        EXPECT_EQ(tb->GetNumItems(), 4); // a's and c's two types
        EXPECT_TRUE(tb->GetICustButton(OSNAP_TOOL_ID_FIRST)->IsChecked());
        EXPECT_FALSE(tb->GetICustButton(OSNAP_TOOL_ID_FIRST + 1)->IsChecked());

        const WPARAM click = MAKEWPARAM(OSNAP_TOOL_ID_FIRST + 1, BN_CLICKED);
        // ProcEvent returns 1 for a click it handled. The click switches the type on, and the
        // button follows the type's state.
        EXPECT_EQ(m.ProcEvent(toolbar, WM_COMMAND, click, 0), 1);
        EXPECT_TRUE(a.GetActive(1));
        EXPECT_TRUE(tb->GetICustButton(OSNAP_TOOL_ID_FIRST + 1)->IsChecked());
        // The four buttons use the ids FIRST to FIRST + 3, so FIRST + 4 belongs to none of them
        // and is left unhandled.
        EXPECT_EQ(m.ProcEvent(toolbar, WM_COMMAND, MAKEWPARAM(OSNAP_TOOL_ID_FIRST + 4, BN_CLICKED), 0), 0);

        m.ChangeCat(1);
        EXPECT_EQ(tb->GetNumItems(), 2);
        m.ChangeCat(5); // out of range: stays
        EXPECT_EQ(m.GetCategory(), 1);
        m.ClearAllSnaps();
        // Clearing reaches a although the toolbar now shows the other category.
        EXPECT_FALSE(a.GetActive(0));
        EXPECT_FALSE(tb->GetICustButton(OSNAP_TOOL_ID_FIRST)->IsChecked());
        m.EndUI();
        EXPECT_EQ(m.ProcEvent(toolbar, WM_COMMAND, click, 0), 0);

        // The floater may destroy the toolbar before it ends the UI.
        m.BeginUI(toolbar, nullptr, combo);
        DestroyWindow(toolbar);
        m.ChangeCat(0);
        m.ClearAllSnaps();
        EXPECT_EQ(m.GetCategory(), 0);
    }
    // Also destroys the combo box, which is a child of this window.
    DestroyWindow(parent);
}

TEST(OsnapManagerTest, HitMarkerCoversItsDamage)
{
    HWND window =
        CreateWindowA("STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(window);
    FakeWindowView view(window);
    OsnapManager m;
    TwoTypeSnap snap("Standard", Point3(1, 0, 0), Point3(2, 0, 0));
    // Leaves the vertex as the only candidate, the one with a screen position, so the marker
    // belongs at (40, 30).
    snap.SetActive(1, FALSE);
    m.RegisterSnap(&snap);
    m.setactive(1);
    m.SetMarkerSize(10);
    SnapInfo info;
    ASSERT_TRUE(m.InitTraversal(&view, &info));
    m.Snap(SomeNode(), 0);
    m.PostTraversal();
    // PostTraversal only chooses the hit; nothing counts as shown until DisplayHit.
    EXPECT_FALSE(m.TestState(OSNAP_STATE_HIT_SHOWN));
    m.DisplayHit(0);
    EXPECT_TRUE(m.TestState(OSNAP_STATE_HIT_SHOWN));
    const RECT r = m.GetViewportDamage();
    EXPECT_TRUE(r.left < 40 && r.right > 40 && r.top < 30 && r.bottom > 30);
    EXPECT_GE(r.right - r.left, 10);
    EXPECT_EQ(m.GetViewportRect(0).left, r.left);
    m.EndInteraction();
    EXPECT_FALSE(m.TestState(OSNAP_STATE_HIT_SHOWN));
    // Ending the interaction also empties the damage rectangle, so no stale area is reported.
    EXPECT_EQ(m.GetViewportDamage().right, 0);
    DestroyWindow(window);
}
