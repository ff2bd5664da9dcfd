// The functions "kivOps" publishes: each id reaches its operation with the
// parameters in order and stores the result type it declares.
#include <app/KivOps.h>

#include <baskel/Assert.h>
#include <orvane/CoreInterface.h>
#include <orvane/INode.h>
#include <orvane/INodeTab.h>
#include <orvane/Interface.h>
#include <tessal/Point3.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A namespace of its own: the tests of app_tests compile in batches.
namespace kivops {
namespace {

// Checks how function ids and their parameter lists are turned into calls on an Interface, and
// what the descriptor publishes about them. A recording interface stands in for the application:
// its overrides append a line of text to one log string and return a fixed answer, so a test
// compares the log with the exact call it expects and then looks at the stored result. Values go
// in through two small helpers that tag an int or a pointer with a parameter type. The descriptor
// must be constructed before it is looked up, and the tests that replace the process-wide
// interface or assert hook put the previous one back at their end.
class KivNode : public INode {
  public:
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
};

// Records each operation it runs as "name args".
class RecordingInterface : public Interface {
  public:
    // The output records are never asked here.
    BitmapInfo& GetRendFileBI() override { return *reinterpret_cast<BitmapInfo*>(m_noInfo); }
    BitmapInfo& GetRendDeviceBI() override { return *reinterpret_cast<BitmapInfo*>(m_noInfo); }
    BOOL canImportBitmap(const char* name) override { return Note("canImportBitmap " + std::string(name), 1); }
    void displayActiveCameraViewWithMultiPassEffect() override { Note("multiPass", 0); }
    BOOL setActiveViewportTransparencyDisplay(float level) override
    {
        // The level is cut to a whole number for the log, so 2.0 reads "transparency 2" and a
        // fraction would not show.
        return Note("transparency " + std::to_string(int(level)), 1);
    }
    void CollapseNode(INode* node, BOOL noWarning) override
    {
        Note("collapse " + Which(node) + " " + std::to_string(noWarning), 0);
    }
    int CollapseNodeTo(INode* node, int index, BOOL noWarning) override
    {
        return Note("collapseTo " + Which(node) + " " + std::to_string(index) + " " + std::to_string(noWarning), 1);
    }
    BOOL CloneNodes(INodeTab& nodes, const Point3& offset, BOOL expand, int type, INodeTab& actual,
                    INodeTab& made) override
    {
        // Both tables are appended to, not cleared: the first source node goes into one, the
        // recorder's own clone into the other. The caller must pass at least one node, as nodes[0]
        // is read without a check.
        actual.Append(1, &nodes[0]);
        INode* copy = &clone;
        made.Append(1, &copy);
        return Note("clone " + std::to_string(nodes.Count()) + " (" + std::to_string(int(offset.x)) + "," +
                        std::to_string(int(offset.y)) + "," + std::to_string(int(offset.z)) + ") " +
                        std::to_string(expand) + " " + std::to_string(type),
                    1);
    }
    BOOL setSelectionType(BOOL autoCross, int method) override
    {
        return Note("selectionType " + std::to_string(autoCross) + " " + std::to_string(method), 1);
    }
    INode* getNodeByHandle(ULONG handle) override
    {
        Note("byHandle " + std::to_string(handle), 0);
        // Handle 7 is the one known handle; the lookup is logged before the answer, so a null
        // answer leaves a line too.
        return handle == 7 ? &node : nullptr;
    }
    BaseInterface* getTrackBar() override
    {
        Note("trackBar", 0);
        // The recorder answers itself as the track bar, which gives the test a known pointer to
        // compare the result with.
        return this;
    }

    std::string Which(INode* n) const { return n == &node ? "node" : "other"; }
    // Logs and answers in one expression, so an override can return its result directly. Calls are
    // joined with "; ": an operation run twice gives "trackBar; trackBar" and fails an exact
    // comparison.
    int Note(const std::string& call, int answer)
    {
        log += (log.empty() ? "" : "; ") + call;
        return answer;
    }

    std::string log;
    KivNode node;
    KivNode clone;

  private:
    alignas(8) char m_noInfo[8] = {};
};

FPValue IntValue(ParamType2 type, int value)
{
    FPValue v;
    v.Load(type, value);
    return v;
}

// Also carries values declared by value: a Point3 is passed as the address of three floats with
// TYPE_POINT3 | TYPE_BY_VAL.
FPValue PointerValue(ParamType2 type, const void* p)
{
    FPValue v;
    v.Load(type, p);
    return v;
}

// An empty log means that no recorded operation may run, and TYPE_UNSPECIFIED stands for a
// function that stores no result.
struct DispatchCase {
    int id;
    std::vector<FPValue> params;
    const char* log;
    ParamType2 resultType;
};

TEST(KivOps, EachIdRunsItsOperationAndStoresItsDeclaredResult)
{
    RecordingInterface ip;
    // The cases hold the address of ip.node, so the recorder has to be declared before them. The
    // four set-key ids at the end succeed without reaching any logged override.
    const DispatchCase cases[] = {
        {kKivCanImportBitmap, {PointerValue(TYPE_STRING, "a.png")}, "canImportBitmap a.png", TYPE_BOOL},
        {kKivDisplayCameraMultiPass, {}, "multiPass", TYPE_UNSPECIFIED},
        {kKivSetTransparencyDisplay, {IntValue(TYPE_INT, 2)}, "transparency 2", TYPE_BOOL},
        {kKivCollapseNode,
         {PointerValue(TYPE_INODE, &ip.node), IntValue(TYPE_BOOL, 1)},
         "collapse node 1",
         TYPE_UNSPECIFIED},
        {kKivCollapseNodeTo,
         {PointerValue(TYPE_INODE, &ip.node), IntValue(TYPE_INDEX, 3), IntValue(TYPE_BOOL, 0)},
         "collapseTo node 3 0",
         TYPE_BOOL},
        {kKivSetSelectionType, {IntValue(TYPE_BOOL, 1), IntValue(TYPE_ENUM, 1)}, "selectionType 1 1", TYPE_BOOL},
        {kKivGetNodeByHandle, {IntValue(TYPE_DWORD, 7)}, "byHandle 7", TYPE_REFTARG},
        {kKivGetTrackBar, {}, "trackBar", TYPE_INTERFACE},
        {kKivTrackBarProperty, {}, "trackBar", TYPE_INTERFACE},
        {kKivSetKeyBufferPresent, {}, "", TYPE_BOOL},
        {kKivCommitSetKeyBuffer, {}, "", TYPE_UNSPECIFIED},
        {kKivRevertSetKeyBuffer, {}, "", TYPE_UNSPECIFIED},
        {kKivActivateSetKeyMode, {IntValue(TYPE_BOOL, 1)}, "", TYPE_UNSPECIFIED},
    };
    for (const DispatchCase& c : cases) {
        // One recorder serves all cases, so what the previous case logged must go first.
        ip.log.clear();
        FPParams params;
        params.params = c.params;
        FPValue result;
        EXPECT_EQ(FPS_OK, DispatchKivOpsFunction(ip, c.id, result, &params)) << c.id;
        EXPECT_EQ(c.log, ip.log) << c.id;
        EXPECT_EQ(c.resultType, result.type) << c.id;
        if (c.id == kKivGetNodeByHandle) {
            // The cast gives the node's address as the base type the result holds; base and
            // derived addresses may differ under multiple inheritance.
            EXPECT_EQ(static_cast<ReferenceTarget*>(&ip.node), result.r);
        }
        if (c.id == kKivGetTrackBar || c.id == kKivTrackBarProperty) {
            EXPECT_EQ(static_cast<BaseInterface*>(&ip), result.fpi);
        }
    }
}

int s_kivAsserts = 0;
// Takes the place of the current assert hook, so that an expected assertion is only counted.
void CountKivAssert(int, const char*)
{
    ++s_kivAsserts;
}

// Ids the descriptor does not list, and a call short of a parameter, run
// nothing and answer -1; the missing parameter is asserted, not read.
TEST(KivOps, UnknownIdsAndMissingParametersAnswerMinusOneAndRunNothing)
{
    RecordingInterface ip;
    // No parameter list is passed here, so these ids must be refused without one. The counting
    // hook is not installed yet, and the count checked below covers only the two calls after it.
    for (int id : {12, 23, -1, 0x10000 + 99}) {
        FPValue result;
        EXPECT_EQ(FPS_NO_SUCH_FUNCTION, DispatchKivOpsFunction(ip, id, result, nullptr)) << id;
        EXPECT_TRUE(result.IsUnset()) << id;
    }
    AssertHook previous = SetAssertHook(CountKivAssert);
    FPParams one;
    // One value for a function that takes two: autoCross is there, the method is missing.
    one.Add(IntValue(TYPE_BOOL, 1));
    FPValue result;
    EXPECT_EQ(FPS_NO_SUCH_FUNCTION, DispatchKivOpsFunction(ip, kKivSetSelectionType, result, &one));
    // A null parameter list counts as a missing parameter too, which makes the second of the two
    // asserts.
    EXPECT_EQ(FPS_NO_SUCH_FUNCTION, DispatchKivOpsFunction(ip, kKivGetNodeByHandle, result, nullptr));
    SetAssertHook(previous);
    EXPECT_EQ(2, s_kivAsserts);
    EXPECT_EQ("", ip.log);
}

// CloneNodes runs on the registered interface: with the nodes alone it
// clones copies in place without their hierarchies, and out tables the
// caller gave are filled.
TEST(KivOps, CloneNodesRunsOnTheRegisteredInterfaceWithItsDefaults)
{
    RecordingInterface registered;
    RecordingInterface other;
    Interface* previous = GetCOREInterface();
    SetCOREInterface(&registered);
    // Has to come before the lookup below, which expects the descriptor to exist.
    ConstructKivOpsInterface();
    FPInterfaceDesc* desc = GetFPInterfaceDesc(kKivOpsInterfaceId);
    ASSERT_NE(nullptr, desc);
    FPFunctionDef* clone = desc->GetFnDef("CloneNodes");
    ASSERT_NE(nullptr, clone);
    INodeTab nodes;
    INode* first = &registered.node;
    nodes.Append(1, &first);
    FPParams params;
    params.Add(PointerValue(clone->params[0].type, &nodes));
    // Starts at 1 because the node table was added by hand; the other parameters take the defaults
    // the descriptor declares.
    for (size_t i = 1; i < clone->params.size(); ++i)
        params.Add(clone->params[i].defaultValue);
    FPValue result;
    // The call is given the other recorder on purpose: the log must appear in the registered one,
    // and the other must stay empty.
    ASSERT_EQ(FPS_OK, DispatchKivOpsFunction(other, kKivCloneNodes, result, &params));
    EXPECT_EQ("clone 1 (0,0,0) 0 0", registered.log);
    EXPECT_EQ("", other.log);
    // The result is TYPE_bool, read from result.b, and not the TYPE_BOOL the other functions
    // declare.
    EXPECT_EQ(TYPE_bool, result.type);
    EXPECT_TRUE(result.b);

    INodeTab actual, made;
    const float offset[3] = {0, 0, 5};
    // The list is reused: index 0 still holds the node table, 1 to 3 replace offset, expand and
    // type, and 4 and 5 name the out tables.
    params.params[1] = PointerValue(TYPE_POINT3 | TYPE_BY_VAL, offset);
    params.params[2] = IntValue(TYPE_bool, 1);
    params.params[3] = IntValue(TYPE_ENUM, 2);
    params.params[4] = PointerValue(clone->params[4].type, &actual);
    params.params[5] = PointerValue(clone->params[5].type, &made);
    registered.log.clear();
    ASSERT_EQ(FPS_OK, DispatchKivOpsFunction(other, kKivCloneNodes, result, &params));
    EXPECT_EQ("clone 1 (0,0,5) 1 2", registered.log);
    // Stops the test if the table is empty, since made[0] is read next.
    ASSERT_EQ(1, made.Count());
    EXPECT_EQ(&registered.clone, made[0]);
    EXPECT_EQ(1, actual.Count());
    SetCOREInterface(previous);
}

// The descriptor: #leftToRight is a crossing selection like #crossing,
// #rightToLeft a window one, and the trackbar property reads the getter's
// function.
TEST(KivOps, TheDescriptorMapsTheSelectionMethodsAndTheTrackbarProperty)
{
    ConstructKivOpsInterface();
    FPInterfaceDesc* desc = GetFPInterfaceDesc(kKivOpsInterfaceId);
    ASSERT_NE(nullptr, desc);
    EXPECT_EQ(desc, GetCOREInterface(kKivOpsInterfaceId));
    EXPECT_EQ(FP_CORE, desc->flags);
    FPEnum* methods = desc->GetEnum(4);
    ASSERT_NE(nullptr, methods);
    const std::pair<const char*, int> entries[] = {
        {"window", 0}, {"crossing", 1}, {"leftToRight", 1}, {"rightToLeft", 0}};
    for (const auto& entry : entries) {
        // -1 is none of the expected values, so a lookup that succeeds without storing a value
        // still fails the comparison.
        int value = -1;
        EXPECT_TRUE(methods->FindValue(entry.first, &value)) << entry.first;
        EXPECT_EQ(entry.second, value) << entry.first;
    }
    FPPropDef* trackbar = desc->GetPropDef("trackbar");
    ASSERT_NE(nullptr, trackbar);
    EXPECT_EQ(kKivTrackBarProperty, trackbar->getter_ID);
    // The property has no setter, so it is read-only.
    EXPECT_EQ(FP_NO_FUNCTION, trackbar->setter_ID);
    EXPECT_EQ(FP_ACTION, desc->GetFnDef("displayActiveCameraViewWithMultiPassEffect")->flags);
}

} // namespace
} // namespace kivops
