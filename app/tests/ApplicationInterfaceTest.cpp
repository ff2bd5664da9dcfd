// The application interface object: what plug-ins reach by position, the
// base part's interface lookup, the redraw handler of each instance and
// the boundary that keeps exceptions inside.
#include <app/ApplicationInterface.h>

#include <scene/Redraw.h>
#include <scene/Scene.h>
#include <scene/SceneServices.h>
#include <services/testing/RecordingCmdPanelServices.h>
#include <services/testing/RecordingSelectServices.h>

#include <gtest/gtest.h>

#include <orvane/RawTable.h>
#include <orvane/Reference.h>

#include <string>
#include <vector>

// A namespace of its own: the tests of app_tests compile in batches.
namespace aiobject {
namespace {

using orvane::CallRaw;

constexpr int kGetInterface = 1;
constexpr int kRedrawViewsAt = 30;
constexpr int kCloneNodes = 538;
constexpr int kCollapseNode = 539;
constexpr int kCollapseNodeTo = 540;
constexpr int kConvertNode = 541;

class RecordingRedraws : public SceneServices {
  public:
    RecordingRedraws() { InstallSceneServices(this); }
    ~RecordingRedraws() override { InstallSceneServices(nullptr); }
    void RedrawViews(int time, int kind) override
    {
        redraws.push_back(std::to_string(time) + ":" + std::to_string(kind));
    }
    std::vector<std::string> redraws;
};

// The handler the scene holds now (without changing it).
SceneRedrawHandler* InstalledHandler()
{
    SceneRedrawHandler* now = SetSceneRedrawHandler(nullptr);
    SetSceneRedrawHandler(now);
    return now;
}

class PlainTarget : public ReferenceTarget {
  public:
    SClass_ID SuperClassID() override { return REF_TARGET_CLASS_ID; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
};

class OtherHandler : public SceneRedrawHandler {
  public:
    BOOL HandlerIsValid() override { return TRUE; }
    void HandlerInvalidate() override {}
    void HandlerValidate() override {}
    void HandlerSelectForeground(TimeValue, SceneEnumerator*) override {}
};

INode* FakeNode(int n)
{
    return reinterpret_cast<INode*>(static_cast<INT_PTR>(0x1000 * n));
}

} // namespace

TEST(ApplicationInterfaceObject, GetInterfaceAnswersTheObjectForItsOwnIdsOnly)
{
    Interface* ip = &GetApplicationInterface();
    const struct {
        Interface_ID id;
        bool self;
    } cases[] = {{Interface_ID(0, 4), true},  {Interface_ID(0, 2), true},
                 {Interface_ID(0, 1), true},  {Interface_ID(0, 3), false},
                 {Interface_ID(1, 4), false}, {Interface_ID(0x64854123, 0x7B9E551C), false}};
    for (const auto& c : cases) {
        BaseInterface* answer = CallRaw<BaseInterface*, Interface, Interface_ID>(ip, kGetInterface, c.id);
        EXPECT_EQ(c.self ? static_cast<BaseInterface*>(ip) : nullptr, answer) << c.id.PartA() << "," << c.id.PartB();
    }
}

// Plug-ins call by raw position: 538 to 541 reach the selection's cloning
// and the Modify task with the arguments as the tasks number them.
TEST(ApplicationInterfaceObject, TheLastPositionsReachCloningAndTheModifyTask)
{
    RecordingSelectServices select;
    RecordingCmdPanelServices panel;
    Interface* ip = &GetApplicationInterface();
    INodeTab nodes, actual, made;
    INode* node = FakeNode(1);
    nodes.Append(1, &node);
    EXPECT_EQ(TRUE, (CallRaw<BOOL, Interface, INodeTab&, const Point3&, BOOL, int, INodeTab&, INodeTab&>(
                        ip, kCloneNodes, nodes, Point3(1.0f, 2.0f, 3.0f), TRUE, 2, actual, made)));
    EXPECT_EQ(&actual, select.clonedInto);
    EXPECT_EQ(&made, select.madeInto);
    CallRaw<void, Interface, INode*, BOOL>(ip, kCollapseNode, FakeNode(2), TRUE);
    EXPECT_EQ(1, (CallRaw<int, Interface, INode*, int, BOOL>(ip, kCollapseNodeTo, FakeNode(3), 2, FALSE)));
    EXPECT_EQ(1, (CallRaw<int, Interface, INode*, int>(ip, kConvertNode, FakeNode(4), 7)));
    const std::vector<std::string> cloned = {"DoCloneNodes(1,1.000000,2.000000,3.000000,1,2)"};
    EXPECT_EQ(cloned, select.calls);
    const std::vector<std::string> modify = {"ModifyCollapseStack(1,1)", "ModifyCollapseStackTo(1,3,0)",
                                             "ModifyConvertToBaseObject(1,7)"};
    EXPECT_EQ(modify, panel.calls);
    const std::vector<INode*> tabled = {FakeNode(2), FakeNode(3), FakeNode(4)};
    EXPECT_EQ(tabled, panel.firstNodes);
    // A missing node reaches nobody.
    EXPECT_EQ(0, (CallRaw<int, Interface, INode*, int>(ip, kConvertNode, nullptr, 7)));
    EXPECT_EQ(3u, panel.calls.size());
}

TEST(ApplicationInterfaceObject, ReservedPositionsKeepTheirPlaceAndAnswerNothing)
{
    RecordingSelectServices select;
    Interface* ip = &GetApplicationInterface();
    for (int position : {506, 534, 535, 537})
        EXPECT_EQ(0, (CallRaw<int, Interface>(ip, position))) << position;
    EXPECT_EQ(0, (CallRaw<int, Interface, int>(ip, 536, 5)));
    for (int position : {515, 516, 517})
        EXPECT_EQ(FALSE, (CallRaw<BOOL, Interface>(ip, position))) << position;
    CallRaw<void, Interface, INT_PTR, INT_PTR, INT_PTR>(ip, 520, 1, 2, 3);
    EXPECT_TRUE(select.calls.empty());
}

// An owner that throws does not take the plug-in down: the position answers
// its failure value.
TEST(ApplicationInterfaceObject, NoExceptionLeavesAPosition)
{
    RecordingSelectServices select;
    select.throwOnCall = true;
    INodeTab nodes, actual, made;
    BOOL cloned = TRUE;
    EXPECT_NO_THROW(cloned = GetApplicationInterface().CloneNodes(nodes, Point3(0, 0, 0), FALSE, 0, actual, made));
    EXPECT_EQ(FALSE, cloned);
}

// The caller's flags map to the scene's redraw kinds, first rule first.
TEST(ApplicationInterfaceObject, RedrawViewsAtMapsTheFlagsToRedrawKinds)
{
    RecordingRedraws scene;
    const struct {
        DWORD flags;
        int kind;
    } cases[] = {{3, 0}, {12, 2}, {8, 2}, {2, 0}, {4, 8}, {1, 4}, {0, 0}};
    std::vector<std::string> expected;
    for (const auto& c : cases) {
        CallRaw<void, Interface, TimeValue, DWORD, ReferenceTarget*>(&GetApplicationInterface(), kRedrawViewsAt, 160,
                                                                     c.flags, nullptr);
        expected.push_back("160:" + std::to_string(c.kind));
    }
    EXPECT_EQ(expected, scene.redraws);
}

// Each instance binds its own handler to a changed object and invalidates it
// only when the object differs; a handler installed before comes back after
// the redraw, else the instance's stays.
TEST(ApplicationInterfaceObject, EachInstanceRedrawsWithItsOwnChangeHandler)
{
    RecordingRedraws redraws;
    Scene scene;
    SetCurrentScene(&scene);
    ApplicationInterface first, second;
    PlainTarget a, b;

    first.RedrawViewsAt(0, 0, &a);
    EXPECT_EQ(&a, first.GetChangeRedrawHandler().changedObject);
    EXPECT_EQ(FALSE, first.GetChangeRedrawHandler().HandlerIsValid());
    EXPECT_EQ(nullptr, second.GetChangeRedrawHandler().changedObject);
    EXPECT_EQ(&first.GetChangeRedrawHandler(), InstalledHandler());

    first.GetChangeRedrawHandler().HandlerValidate();
    first.RedrawViewsAt(0, 0, &a);
    EXPECT_EQ(TRUE, first.GetChangeRedrawHandler().HandlerIsValid());
    first.RedrawViewsAt(0, 0, &b);
    EXPECT_EQ(FALSE, first.GetChangeRedrawHandler().HandlerIsValid());

    OtherHandler other;
    SetSceneRedrawHandler(&other);
    second.RedrawViewsAt(0, 0, &b);
    EXPECT_EQ(&b, second.GetChangeRedrawHandler().changedObject);
    EXPECT_EQ(&other, InstalledHandler());
    EXPECT_EQ(4u, redraws.redraws.size());
    SetSceneRedrawHandler(nullptr);
    SetCurrentScene(nullptr);
}

} // namespace aiobject
