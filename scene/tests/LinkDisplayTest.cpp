// Links, markers, key brackets, joints and pivot axes: what they draw, hit
// and box, and the switches that gate them.
#include "DisplayFixture.h"

#include <scene/LinkDisplay.h>
#include <services/neutral/NeutralCmdPanelServices.h>
#include <services/testing/FixedTimeModeServices.h>
#include <services/testing/OrthoViewport.h>

#include <orvane/Control.h>
#include <pravel/ConfigManager.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace scenetest {
namespace {

constexpr int kView = 200; // one world unit per pixel: the size is 200
constexpr float kTol = 1e-4f;

// Answers the key question from a field and counts redraw requests, so a test can turn the key
// bracket on and see whether a switch caused a redraw.
class LinkModes : public FixedTimeModeServices {
  public:
    BOOL HasTransformKeyNow(INode*) override { return keyNow; }
    void InvalidateAllViewports() override { ++invalidations; }
    BOOL keyNow = FALSE;
    int invalidations = 0;
};

class PivotEditing : public NeutralCmdPanelServices {
  public:
    BOOL IsPivotEditActive() override { return active; }
    BOOL active = FALSE;
};

// A transform controller that reports the joints it is given.
class JointControl : public Control {
  public:
    // Values are passed on to a default matrix controller, so a node using this one still has a
    // working transform. The inner controller is owned here and released in the destructor.
    JointControl() : m_inner(NewDefaultMatrix3Controller()) {}
    ~JointControl() override { m_inner->DeleteThis(); }
    // The matrix controller class id matches the role this object takes in a node's NODE_REF_TM
    // slot.
    SClass_ID SuperClassID() override { return CTRL_MATRIX3_CLASS_ID; }
    void GetValue(TimeValue t, void* v, Interval& valid, int method) override
    {
        m_inner->GetValue(t, v, valid, method);
    }
    void SetValue(TimeValue t, void* v, int commit, int method) override { m_inner->SetValue(t, v, commit, method); }
    BOOL GetJointDisplayData(TimeValue, const Matrix3&, JointDisplayData& out, BOOL) override
    {
        out = data;
        return TRUE;
    }
    // Value-initialised, so no joint is shown until a test fills it in.
    JointDisplayData data{};

  private:
    Control* m_inner;
};

// Counts the caches an object is asked to free.
class CachedObject : public TestObject {
  public:
    void FreeCaches() override { ++freed; }
    int freed = 0;
};

class LinkDisplayTest : public DisplayFixture {
  protected:
    void SetUp() override
    {
        DisplayFixture::SetUp();
        InstallCmdPanelServices(&m_pivots);
        SetTopOrthoView(*Vp(0), kView, kView);
    }
    void TearDown() override
    {
        // These switches are set through free functions and outlive the fixture. Turning them off
        // here keeps a test that stopped early from changing the next one.
        SetDisplayLinksAll(FALSE);
        SetReduceCaches(FALSE);
        InstallCmdPanelServices(nullptr);
        DisplayFixture::TearDown();
    }
    Node* NodeAt(const char* name, const Point3& at, BaseNode* parent = nullptr)
    {
        Node* node = NewTestNode(name, parent);
        Matrix3 tm;
        tm.SetTrans(at);
        node->SetNodeTM(0, tm);
        return node;
    }
    ViewExp* View() { return ViewExpOfViewport(Vp(0)); }
    // The polylines drawn since the last clear: closed ones (the marker's
    // triangles) and open ones (the link's sides).
    int Polylines(bool closed)
    {
        // A recorded polyline starts with its point count, followed by its closed flag, so
        // values[1] is the flag tested here.
        int n = 0;
        for (const auto& c : Gw().calls)
            if (c.name == "polyline" && (c.values[1] != 0.0f) == closed)
                ++n;
        return n;
    }
    void ClearCalls() { Gw().calls.clear(); }

    LinkModes m_modes;
    PivotEditing m_pivots;
};

void ExpectNear(const Point3& a, const Point3& b)
{
    EXPECT_NEAR(a.x, b.x, kTol);
    EXPECT_NEAR(a.y, b.y, kTol);
    EXPECT_NEAR(a.z, b.z, kTol);
}

TEST_F(LinkDisplayTest, TheNodeOrTheSwitchDecidesWhatIsDrawnAndTheParentWhetherTheLinkIs)
{
    // Each row gives the flags of parent and child, the global switch and the expected polyline
    // counts. The marker follows the child's own flag; the link also needs the parent's flag,
    // unless the switch is on for all nodes.
    struct Case {
        const char* what;
        bool parentFlag;
        bool childFlag;
        BOOL all;
        int markerTriangles;
        int linkSides;
    };
    const Case cases[] = {
        {"nothing shown, even under a linked parent", true, false, FALSE, 0, 0},
        {"the child alone: its marker, no link", false, true, FALSE, 4, 0},
        {"both: marker and link", true, true, FALSE, 4, 3},
        {"the switch for every node", false, false, TRUE, 4, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every row makes a fresh pair, so flags set for an earlier row cannot carry over.
        Node* parent = NodeAt("parent", Point3(0, 0, 0));
        Node* child = NodeAt("child", Point3(10, 0, 0), parent);
        parent->m_flags |= c.parentFlag ? NODE_DISPLAY_LINKS : 0;
        child->m_flags |= c.childFlag ? NODE_DISPLAY_LINKS : 0;
        SetDisplayLinksAll(c.all);
        // Only the drawing call below may count, so whatever the setup recorded is dropped first.
        ClearCalls();
        DisplayNodeLinks(child, 0, View(), 0);
        EXPECT_EQ(Polylines(true), c.markerTriangles);
        EXPECT_EQ(Polylines(false), c.linkSides);
        SetDisplayLinksAll(FALSE);
    }
}

TEST_F(LinkDisplayTest, TheLinkIsAThinPyramidFromTheParentsPivotWhoseHitLinesStopNearTheChild)
{
    Node* parent = NodeAt("parent", Point3(0, 0, 0));
    Node* child = NodeAt("child", Point3(10, 0, 0), parent);
    LinkShape s;
    ComputeLinkShape(0, child, parent, Vp(0), false, s);
    // The base: an equilateral triangle of side 0.025 x 200 across the link.
    const float v = 5.0f;
    // The factor is one over the square root of three, which turns the side of an equilateral
    // triangle into the distance from its centre to a corner: 5 gives about 2.887. One corner lies
    // that far up z, the other two half as far down.
    const float a = v * 0.5773502f;
    ExpectNear(s.apex, Point3(10, 0, 0));
    ExpectNear(s.base1, Point3(0, 0, a));
    ExpectNear(s.base2, Point3(0, v / 2, -a / 2));
    ExpectNear(s.base3, Point3(0, -v / 2, -a / 2));
    EXPECT_NEAR(Length(s.base2 - s.base1), v, kTol);
    // With a link of length 10 the near weight is 2.887 times 1.2 over 10, about 0.346, which
    // leaves about 0.654 for the far weight.
    EXPECT_NEAR(s.nearWeight, a * 1.2f / 10.0f, kTol);
    EXPECT_NEAR(s.nearWeight + s.farWeight, 1.0f, kTol);

    ClearCalls();
    // With the last argument true, each side runs from the apex to a blend of apex and base
    // corner, not to the corner itself.
    DrawLinkShape(&Gw(), s, true);
    ASSERT_EQ(Gw().Count("polyline"), 3);
    const auto& first = Gw().calls[0].values; // count, closed, apex, end
    // The end point's x is 10 times 0.346, about 3.46, and its z is 0.654 times 2.887, about 1.89.
    // The line therefore ends short of the base at x 0.
    EXPECT_NEAR(first[5], 10.0f * (1.0f - s.farWeight) + 0.0f, kTol);
    EXPECT_NEAR(first[7], s.farWeight * a, kTol);

    // A top-level node's link is a point at its own pivot; two nodes at
    // one place give a link whose hit lines collapse to the apex.
    Node* alone = NodeAt("alone", Point3(3, 4, 5));
    // With the root as parent there is no link to span, so all three base corners fall on the
    // node's own pivot.
    ComputeLinkShape(0, alone, m_root, Vp(0), false, s);
    for (const Point3& p : {s.base1, s.base2, s.base3})
        ExpectNear(p, Point3(3, 4, 5));
    EXPECT_EQ(s.nearWeight, 1.0f);
    // Here the distance between the pivots is zero, so the weight cannot come from dividing by it;
    // 1 and 0 are the expected values.
    Node* twin = NodeAt("twin", Point3(0, 0, 0), parent);
    ComputeLinkShape(0, twin, parent, Vp(0), false, s);
    EXPECT_EQ(s.nearWeight, 1.0f);
    EXPECT_EQ(s.farWeight, 0.0f);
}

TEST_F(LinkDisplayTest, FlatLinksAreLinesWithEndMarksAndNeitherDrawNorHitTheMarker)
{
    Node* parent = NodeAt("parent", Point3(0, 0, 0));
    Node* child = NodeAt("child", Point3(10, 0, 0), parent);
    parent->m_flags |= NODE_DISPLAY_LINKS;
    // NODE_DISPLAY_FLAG26 selects the flat form: one open line and two marks replace the three
    // sides and the marker's four triangles.
    child->m_flags |= NODE_DISPLAY_LINKS | NODE_DISPLAY_FLAG26;
    ClearCalls();
    DisplayNodeLinks(child, 0, View(), 0);
    EXPECT_EQ(Polylines(true), 0);
    ASSERT_EQ(Polylines(false), 1);
    EXPECT_EQ(Gw().Count("marker"), 2);

    IPoint2 at(10, 0);
    // This setting stays on for both hit tests, so their different results come from the node's
    // flag alone.
    Gw().hitOnDraw = 1;
    ClearCalls();
    EXPECT_EQ(HitTestNodeMarker(child, 0, View(), kHitRegionPoint, 0, 0, &at), 0);
    EXPECT_EQ(Gw().Count("polyline"), 0);
    // Without the flag the marker is hit, in pick mode, and the window's
    // limits come back.
    child->m_flags &= ~NODE_DISPLAY_FLAG26;
    // A known combination is put in beforehand, so the comparison after the hit test can show that
    // the limits were restored.
    Gw().rndLimits = kGWLit | kGWZBuffer;
    EXPECT_NE(HitTestNodeMarker(child, 0, View(), kHitRegionPoint, 0, 0, &at), 0);
    EXPECT_EQ(Gw().Count("polyline"), 4);
    EXPECT_EQ(Gw().rndLimits, DWORD(kGWLit | kGWZBuffer));
}

TEST_F(LinkDisplayTest, TheSwitchRedrawsOnlyWhenItChangesAndTheWireframeChoiceIsWrittenAtOnce)
{
    SetDisplayLinksAll(TRUE);
    // Setting the value it already has must not ask for another redraw, hence a count of 1 after
    // two calls.
    SetDisplayLinksAll(TRUE);
    EXPECT_EQ(m_modes.invalidations, 1);
    SetDisplayLinksAll(FALSE);
    EXPECT_EQ(m_modes.invalidations, 2);

    ConfigManager* config = getCfgMgr();
    // The path is copied into a string because the configuration is pointed at another file before
    // it is needed again.
    const std::string previous = config->getIniFile();
    char folder[MAX_PATH];
    GetTempPathA(MAX_PATH, folder);
    const std::string ini = std::string(folder) + "lumo-link-display-test.ini";
    // A leftover file from an earlier run could already hold the key. Without it, the -1 default
    // below would reveal a value that was not written.
    DeleteFileA(ini.c_str());
    config->setIniFile(ini.c_str());
    SetZBufferWireframe(1);
    EXPECT_EQ(GetZBufferWireframe(), 1);
    EXPECT_EQ(GetPrivateProfileIntA("Performance", "ZBufferWireframe", -1, ini.c_str()), 1);
    SetZBufferWireframe(0);
    EXPECT_EQ(GetPrivateProfileIntA("Performance", "ZBufferWireframe", -1, ini.c_str()), 0);
    // The file is changed behind the setter's back while the value in memory is 0, so a 1 from the
    // getter can only come from reading the file.
    WritePrivateProfileStringA("Performance", "ZBufferWireframe", "1", ini.c_str());
    config->setIniFile(ini.c_str()); // read afresh
    ReadZBufferWireframe();
    EXPECT_EQ(GetZBufferWireframe(), 1);
    // The value goes back to 0 while the temporary file is still current. Restoring the previous
    // path first would write this setting into that file.
    SetZBufferWireframe(0);
    config->setIniFile(previous.c_str());
    DeleteFileA(ini.c_str());
}

TEST_F(LinkDisplayTest, JointsDrawTheirFrameAxesAndLimitsAndGrowABox)
{
    JointDisplayData d{};
    d.showFrame = 1;
    // The first three rows are the frame's axes and the fourth is its position, 7 units up z from
    // the pivot.
    d.frame[0] = Point3(1, 0, 0);
    d.frame[1] = Point3(0, 1, 0);
    d.frame[2] = Point3(0, 0, 1);
    d.frame[3] = Point3(0, 0, 7);
    // A sliding joint along x, and a turning joint about z through a
    // quarter turn.
    d.shown[0] = d.limited[0] = 1;
    d.axis[0] = Point3(1, 0, 0);
    d.limitFrom[0] = -1.0f;
    d.limitTo[0] = 2.0f;
    d.current[0] = 0.5f;
    d.shown[3] = d.limited[3] = 1;
    d.colourChoice[3] = 1;
    d.axis[3] = Point3(0, 0, 1);
    // The start of the turn is left at the zero from the initialisation, so the limits span 0 to a
    // quarter turn.
    d.limitTo[3] = 1.5707964f;
    const float size = 100.0f;

    // The same routine draws into a window here and grows a box further down; only the line
    // receiver differs, so what is drawn and what is boxed stay in step.
    WindowLineProc lines(&Gw());
    DrawJointLimits(lines, d, size, Point3(1, 0, 0), Point3(0, 0, 0), false);
    // Frame: three axes and the line from the pivot; each joint's axis;
    // the slide's range and the arc in 16 segments.
    ASSERT_EQ(Gw().Count("polyline"), 4 + 2 + 2);
    // An arc is recognised by its 17 points, which make 16 segments; the slide's range and the
    // axes have other counts.
    int arcs = 0;
    for (const auto& c : Gw().calls)
        if (c.name == "polyline" && c.values[0] == 17.0f) {
            ++arcs;
            // From 5 units along the reference, a quarter turn back to -y.
            EXPECT_NEAR(c.values[2], 5.0f, kTol);
            EXPECT_NEAR(c.values[3], 0.0f, kTol);
            // Each point takes three values after the count and the closed flag, so the last
            // point, number 16 from zero, starts at index 50.
            EXPECT_NEAR(c.values[2 + 16 * 3], 0.0f, kTol);
            EXPECT_NEAR(c.values[3 + 16 * 3], -5.0f, kTol);
        }
    EXPECT_EQ(arcs, 1);
    EXPECT_EQ(Gw().Count("marker"), 4);
    EXPECT_EQ(Gw().Count("setColor"), 4);

    // Plain: no colours, no limits.
    ClearCalls();
    // Dropping the limits removes two polylines, the slide's range and the arc, which takes the
    // total from 8 to 6.
    DrawJointLimits(lines, d, size, Point3(1, 0, 0), Point3(0, 0, 0), true);
    EXPECT_EQ(Gw().Count("setColor"), 0);
    EXPECT_EQ(Gw().Count("polyline"), 4 + 2);

    Box3 box;
    BoxLineProc grow(box);
    // The x range comes from the joint axis, 10 units each way. The frame's axes reach 7 each way
    // around z 7, so the top is 14, while the bottom of -10 comes from the turning joint's axis.
    DrawJointLimits(grow, d, size, Point3(1, 0, 0), Point3(0, 0, 0), false);
    // The axes reach 10, the frame's 7 around (0, 0, 7), the arc 5.
    ExpectNear(box.pmin, Point3(-10, -7, -10));
    ExpectNear(box.pmax, Point3(10, 7, 14));

    // A node whose controller reports them draws them with its links.
    Node* node = NodeAt("joint", Point3(0, 0, 0));
    auto* control = new JointControl;
    control->data = d;
    node->ReplaceReference(NODE_REF_TM, control);
    node->m_flags |= NODE_DISPLAY_LINKS;
    ClearCalls();
    DisplayNodeLinks(node, 0, View(), 0);
    // The marker gives 4 polylines, the frame 4, the joint axes 2 and the limits 2. The node has
    // no parent of its own, so no link sides are added.
    EXPECT_EQ(Gw().Count("polyline"), 4 + 4 + 2 + 2);
}

TEST_F(LinkDisplayTest, AKeyBracketCubeShowsAtAKeyAndTheBoxesHoldWhatIsDrawn)
{
    Node* parent = NodeAt("parent", Point3(0, 0, 0));
    Node* child = NodeAt("child", Point3(10, 0, 0), parent);
    parent->m_flags |= NODE_DISPLAY_LINKS;
    child->m_flags |= NODE_DISPLAY_LINKS;
    m_modes.keyNow = TRUE;
    ClearCalls();
    DisplayNodeLinks(child, 0, View(), 0);
    // Marker (4), bracket (2 squares, 4 edges), link (3).
    EXPECT_EQ(Polylines(true), 4 + 2);
    EXPECT_EQ(Polylines(false), 4 + 3);
    bool bracketAtNode = false;
    for (const auto& c : Gw().calls)
        bracketAtNode = bracketAtNode || (c.name == "setTransform" && c.values[0] == 10.0f);
    EXPECT_TRUE(bracketAtNode);

    Box3 box;
    // This box covers the marker only, x 6 to 14 around the child at 10, although the link reaches
    // back to x 0. The link's extent comes from LinkShapeBox, so the full drawing needs both.
    NodeLinksBox(child, 0, Vp(0), box);
    // The marker reaches 0.02 x 200 from the pivot.
    ExpectNear(box.pmin, Point3(6, -4, -4));
    ExpectNear(box.pmax, Point3(14, 4, 4));
    Box3 link;
    LinkShapeBox(child, 0, Vp(0), link);
    EXPECT_NEAR(link.pmin.x, 0.0f, kTol);
    EXPECT_NEAR(link.pmax.x, 10.0f, kTol);

    // Flat links without a key add nothing of the marker.
    m_modes.keyNow = FALSE;
    child->m_flags |= NODE_DISPLAY_FLAG26;
    Box3 none;
    // The child keeps its own links flag, so the empty box results from the flat form together
    // with the missing key.
    NodeLinksBox(child, 0, Vp(0), none);
    EXPECT_TRUE(none.IsEmpty());
}

TEST_F(LinkDisplayTest, PivotAxesShowForSelectedNodesWhilePivotsAreEdited)
{
    Node* node = NodeAt("pivot", Point3(0, 0, 0));
    // The scale of 3 is there to show that it does not enlarge the axes: the box is expected to
    // reach 42.4, not three times the axis length.
    node->SetNodeTM(0, ScaleMatrix(Point3(3, 3, 3)));
    struct Case {
        bool selected;
        BOOL editing;
        int polylines;
    };
    // Selection and pivot editing are both required; either one alone draws nothing.
    for (const Case& c : {Case{true, FALSE, 0}, Case{false, TRUE, 0}, Case{true, TRUE, 18}}) {
        SCOPED_TRACE(testing::Message() << c.selected << c.editing);
        // The node is reused for all rows, so the selected bit has to be cleared as well as set.
        node->m_flags = c.selected ? (node->m_flags | NODE_SELECTED) : (node->m_flags & ~NODE_SELECTED);
        m_pivots.active = c.editing;
        ClearCalls();
        DisplayPivotAxes(node, 0, View());
        EXPECT_EQ(Gw().Count("polyline"), c.polylines);
        Box3 box;
        PivotAxesBox(node, 0, Vp(0), box);
        // The box must be empty exactly when nothing is drawn. Comparing with FALSE turns the BOOL
        // into a bool before the two are compared.
        EXPECT_EQ(box.IsEmpty() != FALSE, c.polylines == 0);
        if (!box.IsEmpty()) { // 1.2 x 20 x 0.008 x 200 plus the diamond, scale left out
            EXPECT_NEAR(box.pmax.x, 38.4f + 4.0f, kTol);
        }
    }
}

TEST_F(LinkDisplayTest, ReducingCachesFreesEveryObjectsCachesOnlyWhileSwitchedOn)
{
    Node* a = NewTestNode("a");
    // The second node is a child of the first, so the pass has to go down the hierarchy to reach
    // its object.
    Node* b = NewTestNode("b", a);
    auto* objA = new CachedObject;
    auto* objB = new CachedObject;
    a->ReplaceReference(NODE_REF_OBJECT, objA);
    b->ReplaceReference(NODE_REF_OBJECT, objB);
    // With the switch off the pass must do nothing, so the single count expected for each object
    // later comes from the second pass alone.
    ReduceCachesPass();
    EXPECT_EQ(objA->freed + objB->freed, 0);
    SetReduceCaches(TRUE);
    ReduceCachesPass();
    EXPECT_EQ(objA->freed, 1);
    EXPECT_EQ(objB->freed, 1);
}

} // namespace
} // namespace scenetest
