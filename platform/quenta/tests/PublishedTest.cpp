// Scripts calling an interface published in the scene core's registry: the
// descriptor and its dispatch live in this test program, the registry in
// the scene core's DLL, the caller in the engine's DLL.
#include "FakeScene.h"
#include "QuentaTestSupport.h"

#include <quenta/KivException.h>
#include <quenta/KivScriptPrefs.h>

#include <orvane/AnimTrack.h>
#include <orvane/Control.h>
#include <orvane/CoreInterface.h>
#include <orvane/FunctionPublishing.h>
#include <orvane/INode.h>
#include <orvane/INodeTab.h>
#include <orvane/Interface.h>
#include <orvane/RawTable.h>
#include <orvane/Reference.h>
#include <orvane/builtin/Mtl.h>

#include <baskel/Tab.h>

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace {

const Interface_ID kTestPanelId(0x51A70001, 0x2B);
const int kPickModeEnum = 5;
const float kOrigin[3] = {0, 0, 0};

enum {
    fnSetVisible = 0,
    fnIsVisible = 1,
    fnPick = 2,
    fnFail = 3,
    fnAskName = 4,
    fnScale = 5,
    propGetThreshold = 10,
    propSetThreshold = 11,
    propGetVersion = 12,
    propGetSelf = 13,
};

class TestPanel : public FPInterfaceDesc {
  public:
    // clang-format off
    TestPanel()
        : FPInterfaceDesc(kTestPanelId, "testPanel", 0, nullptr, FP_CORE,
                          fnSetVisible, "setVisible", 0, TYPE_VOID, 0, 1,
                              "visible", 0, TYPE_BOOL,
                          fnIsVisible, "isVisible", 0, TYPE_BOOL, 0, 0,
                          fnPick, "pickItem", 0, TYPE_INDEX, 0, 2,
                              "index", 0, TYPE_INDEX,
                              "mode", 0, TYPE_ENUM, kPickModeEnum, f_keyArgDefault, 0,
                          fnFail, "failWith", 0, TYPE_VOID, 0, 1,
                              "message", 0, TYPE_STRING,
                          fnAskName, "askName", 0, TYPE_STRING, 0, 0,
                          fnScale, "scaleBy", 0, TYPE_FLOAT, 0, 2,
                              "factor", 0, TYPE_FLOAT,
                              "offset", 0, TYPE_POINT3 | TYPE_BY_VAL, f_keyArgDefault, kOrigin,
                          properties,
                              propGetThreshold, propSetThreshold, "threshold", 0, TYPE_INT,
                              propGetVersion, -1, "version", 0, TYPE_INT,
                              propGetSelf, -1, "self", 0, TYPE_INTERFACE,
                          enums,
                              kPickModeEnum, 2, "window", 0, "crossing", 1,
                          p_end)
    {
    }
    // clang-format on

    int DispatchFunction(FunctionID fid, TimeValue, FPValue& result, FPParams* p) override
    {
        switch (fid) {
        case fnSetVisible:
            visible = FPParamsGetValue(p, 0).AsInt() != 0;
            return FPS_OK;
        case fnIsVisible:
            result.Load(TYPE_BOOL, visible ? 1 : 0);
            return FPS_OK;
        case fnPick:
            lastIndex = FPParamsGetValue(p, 0).AsInt();
            lastMode = FPParamsGetValue(p, 1).AsInt();
            result.Load(TYPE_INDEX, lastIndex);
            return FPS_OK;
        case fnFail:
            throw KivException(FPParamsGetValue(p, 0).AsString(), 0);
        case fnAskName:
            return FPS_OK; // cancelled: the result is never loaded
        case fnScale: {
            const float* off = FPParamsGetValue(p, 1).p3;
            lastOffset[0] = off[0];
            lastOffset[1] = off[1];
            lastOffset[2] = off[2];
            result.Load(TYPE_FLOAT, double(FPParamsGetValue(p, 0).AsFloat() * 2.0f));
            return FPS_OK;
        }
        case propGetThreshold:
            result.Load(TYPE_INT, threshold);
            return FPS_OK;
        case propSetThreshold:
            threshold = FPParamsGetValue(p, 0).AsInt();
            return FPS_OK;
        case propGetVersion:
            result.Load(TYPE_INT, 3);
            return FPS_OK;
        case propGetSelf:
            result.Load(TYPE_INTERFACE, static_cast<BaseInterface*>(this));
            return FPS_OK;
        default:
            return FPS_NO_SUCH_FUNCTION;
        }
    }

    bool visible = true;
    int lastIndex = -1;
    int lastMode = -1;
    float lastOffset[3] = {-1, -1, -1};
    int threshold = 30;
};

TestPanel s_panel;

struct ScriptCase {
    const char* script;
    int status;
    const char* text; // printed output, or the error
};

TEST(QuentaPublished, FunctionsAndPropertiesAreCalledWithTheirDeclaredTypes)
{
    const ScriptCase cases[] = {
        {"testPanel.setVisible(false)\nprint(TESTPANEL.isVisible())", 0, "false\n"},
        {"print(testPanel.pickItem(3, mode:#Crossing))", 0, "3\n"},
        {"print(testPanel.scaleBy(1.5, offset:[1, 2, 3]))", 0, "3.0\n"},
        {"print(testPanel.askName())", 0, "undefined\n"},
        {"testPanel.threshold = 60\nprint testPanel.threshold", 0, "60\n"},
        {"testPanel.threshold += 5\nprint(testPanel.threshold)", 0, "65\n"},
        {"print testPanel.version", 0, "3\n"},
        {"print(testPanel.self.self.threshold)", 0, "65\n"},
        {"testPanel.version = 4", 1, "read-only property: version"},
        {"testPanel.pickItem(0)", 1, "pickItem: cannot convert argument 1"},
        {"testPanel.pickItem(1, mode:#diagonal)", 1, "pickItem: cannot convert keyword argument mode"},
        {"testPanel.pickItem(1, 2)", 1, "pickItem: too many arguments"},
        {"testPanel.pickItem(1, style:1)", 1, "pickItem: unknown keyword argument style"},
        {"testPanel.setVisible(1)", 1, "setVisible: cannot convert argument 1"},
        {"testPanel.noSuch()", 1, "no such function: testPanel.noSuch"},
        {"testPanel.failWith(\"no object was found\")", 1, "no object was found"},
    };
    for (const ScriptCase& c : cases) {
        RunResult r = RunQuenta(c.script);
        EXPECT_EQ(c.status, r.status) << c.script << ": " << r.text;
        EXPECT_EQ(c.text, r.text) << c.script;
    }
    EXPECT_FALSE(s_panel.visible);
    EXPECT_EQ(65, s_panel.threshold);
    EXPECT_EQ(1.0f, s_panel.lastOffset[0]);
    EXPECT_EQ(3.0f, s_panel.lastOffset[2]);
}

TEST(QuentaPublished, IndicesAreOneBasedInScriptsAndKeywordsTakeTheirDefaults)
{
    ASSERT_EQ(0, RunQuenta("testPanel.pickItem(1)").status);
    EXPECT_EQ(0, s_panel.lastIndex);
    EXPECT_EQ(0, s_panel.lastMode);
    ASSERT_EQ(0, RunQuenta("testPanel.pickItem(2, mode:1)").status);
    EXPECT_EQ(1, s_panel.lastIndex);
    EXPECT_EQ(1, s_panel.lastMode);
    ASSERT_EQ(0, RunQuenta("testPanel.scaleBy(2)").status);
    EXPECT_EQ(0.0f, s_panel.lastOffset[1]);
}

// Node arguments and results: a scene of named nodes behind the core
// interface, and an interface that takes and gives nodes.
class NamedNode : public INode {
  public:
    explicit NamedNode(const char* name) : m_name(name) {}
    const char* GetNodeName() override { return m_name.c_str(); }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }

  private:
    std::string m_name;
};

class NodeScene : public Interface {
  public:
    // The output records are never asked here.
    BitmapInfo& GetRendFileBI() override { return *reinterpret_cast<BitmapInfo*>(m_noInfo); }
    BitmapInfo& GetRendDeviceBI() override { return *reinterpret_cast<BitmapInfo*>(m_noInfo); }
    INode* GetINodeByName(const char* name) override
    {
        for (auto& node : nodes) {
            if (std::string(node->GetNodeName()) == name)
                return node.get();
        }
        return nullptr;
    }
    int GetSelNodeCount() override { return int(selected.size()); }
    INode* GetSelNode(int i) override { return selected.at(size_t(i)); }

    std::vector<std::unique_ptr<NamedNode>> nodes;
    std::vector<INode*> selected;

  private:
    alignas(8) char m_noInfo[8] = {};
};

const Interface_ID kNodePanelId(0x51A70002, 0x2B);
enum { fnNodeNames = 0, fnNodeName = 1, fnFindNode = 2, fnFirstNode = 3, fnIsNone = 4 };

class NodePanel : public FPInterfaceDesc {
  public:
    // clang-format off
    NodePanel()
        : FPInterfaceDesc(kNodePanelId, "nodePanel", 0, nullptr, FP_CORE,
                          fnNodeNames, "nodeNames", 0, TYPE_STRING, 0, 1,
                              "nodes", 0, TYPE_INODE | TYPE_TAB | TYPE_BY_REF, f_inOut, FPP_IN_PARAM,
                          fnNodeName, "nodeName", 0, TYPE_STRING, 0, 1,
                              "node", 0, TYPE_INODE,
                          fnFindNode, "findNode", 0, TYPE_REFTARG, 0, 1,
                              "name", 0, TYPE_STRING,
                          fnFirstNode, "firstNode", 0, TYPE_INODE, 0, 0,
                          fnIsNone, "isNone", 0, TYPE_BOOL, 0, 1,
                              "target", 0, TYPE_REFTARG,
                          p_end)
    {
    }
    // clang-format on

    int DispatchFunction(FunctionID fid, TimeValue, FPValue& result, FPParams* p) override
    {
        switch (fid) {
        case fnNodeNames: {
            m_text.clear();
            auto* table = static_cast<INodeTab*>(FPParamsGetValue(p, 0).ptr);
            for (int i = 0; i < table->Count(); ++i)
                m_text += std::string(m_text.empty() ? "" : ",") + (*table)[i]->GetNodeName();
            result.Load(TYPE_STRING, m_text.c_str());
            return FPS_OK;
        }
        case fnNodeName:
            result.Load(TYPE_STRING, FPParamsGetValue(p, 0).n->GetNodeName());
            return FPS_OK;
        case fnFindNode:
            result.Load(TYPE_REFTARG, static_cast<ReferenceTarget*>(scene->GetINodeByName(FPParamsGetValue(p, 0).s)));
            return FPS_OK;
        case fnFirstNode:
            result.Load(TYPE_INODE, scene->nodes.empty() ? nullptr : scene->nodes.front().get());
            return FPS_OK;
        case fnIsNone:
            result.Load(TYPE_BOOL, FPParamsGetValue(p, 0).r == nullptr);
            return FPS_OK;
        default:
            return FPS_NO_SUCH_FUNCTION;
        }
    }

    NodeScene* scene = nullptr;

  private:
    std::string m_text;
};

TEST(QuentaPublished, NodesPassByNameOrSelectionAndComeBackAsNodeValues)
{
    NodeScene scene;
    for (const char* name : {"Box01", "Sphere01", "Cone01"})
        scene.nodes.push_back(std::make_unique<NamedNode>(name));
    scene.selected = {scene.nodes[2].get()};
    Interface* previous = GetCOREInterface();
    SetCOREInterface(&scene);
    NodePanel panel;
    panel.scene = &scene;
    const ScriptCase cases[] = {
        {"print(nodePanel.nodeNames($Box01))", 0, "Box01\n"},
        {"print(nodePanel.nodeNames($))", 0, "Cone01\n"},
        {"print(nodePanel.nodeName($))", 0, "Cone01\n"},
        {"print(nodePanel.findNode(\"Sphere01\") == $Sphere01)", 0, "true\n"},
        {"print(nodePanel.findNode(\"Torus01\"))", 0, "undefined\n"},
        {"print(nodePanel.firstNode() == $Box01)", 0, "true\n"},
        {"nodePanel.nodeName($Torus01)", 1, "nodeName: cannot convert argument 1"},
        {"nodePanel.nodeNames($Torus01)", 1, "nodeNames: cannot convert argument 1"},
        {"nodePanel.nodeNames(\"Box01\")", 1, "nodeNames: cannot convert argument 1"},
        {"print(nodePanel.isNone(undefined))", 0, "true\n"},
        {"print(nodePanel.isNone($Box01))", 0, "false\n"},
        {"nodePanel.isNone(\"Box01\")", 1, "isNone: cannot convert argument 1"},
    };
    for (const ScriptCase& c : cases) {
        RunResult r = RunQuenta(c.script);
        EXPECT_EQ(c.status, r.status) << c.script << ": " << r.text;
        EXPECT_EQ(c.text, r.text) << c.script;
    }
    scene.selected.push_back(scene.nodes[0].get());
    EXPECT_EQ(1, RunQuenta("nodePanel.nodeName($)").status) << "two selected nodes are not one node";
    SetCOREInterface(previous);
}

// A node whose one sub-animatable is a transform of position, rotation and
// scale.
class TransformedNode : public NamedNode {
  public:
    explicit TransformedNode(const char* name) : NamedNode(name) { ReplaceReference(0, NewDefaultMatrix3Controller()); }
    ~TransformedNode() override { DeleteAllRefsFromMe(); }
    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int) override { return transform; }
    void SetReference(int, RefTargetHandle target) override { transform = static_cast<Control*>(target); }
    int NumSubs() override { return 1; }
    Animatable* SubAnim(int) override { return transform; }
    CStr SubAnimName(int) override { return CStr("Transform"); }
    Control* transform = nullptr;
};

std::vector<TimeValue> KeyTimesOf(Control* track)
{
    std::vector<TimeValue> times;
    for (int i = 0; i < track->NumKeys(); ++i)
        times.push_back(track->GetKeyTime(i));
    return times;
}

// Tracks of nodes by the numbers or names of the sub-animatables walked
// down to them; the key functions and the controller property on them.
TEST(QuentaPublished, TracksOfNodesAreNamedByNumberOrNameAndTakeKeysAndControllers)
{
    NodeScene scene;
    auto box = std::make_unique<TransformedNode>("Box01");
    Control* position = box->transform->GetPositionController();
    scene.nodes.push_back(std::move(box));
    Interface* previous = GetCOREInterface();
    SetCOREInterface(&scene);
    position->AddNewKey(0, 0);
    position->AddNewKey(1600, 0);
    position->SelectKeyByIndex(1, TRUE);
    const ScriptCase cases[] = {
        {"print $Box01[1]", 0, "$Box01[1]\n"},
        {"print $Box01[#Transform][#position]", 0, "$Box01[1][1]\n"},
        {"print ($Box01[1][1] == $Box01[#transform][1])", 0, "true\n"},
        {"$Box01[2]", 1, "no sub-animatable 2 in $Box01"},
        {"$Box01[1][#height]", 1, "no sub-animatable #height in $Box01[1]"},
        {"$Torus01[1]", 1, "no such track: $Torus01"},
        {"$Box01[1] = 3", 1, "a track cannot be assigned"},
        {"$Box01[1][1].controller = 3", 1, "controller: a controller expected"},
        {"moveKeys($Box01[1][1], 160t, #all)", 1, "moveKeys: a track, a time and optionally #selection expected"},
        {"addNewKey(undefined, 0)", 1, "addNewKey: no such track: undefined"},
        {"moveKeys($Box01[1][1], 160t, #selection)", 0, ""},
        {"addNewKey $Box01[1][1] 800t", 0, ""},
        {"moveKeys($Box01[1][1], 160t)", 0, ""},
        {"c = $Box01[1][1].controller\n$Box01[1][1].controller = c\nprint (c == $Box01[1][1].controller)", 0, "true\n"},
    };
    for (const ScriptCase& c : cases) {
        RunResult r = RunQuenta(c.script);
        EXPECT_EQ(c.status, r.status) << c.script << ": " << r.text;
        EXPECT_EQ(c.text, r.text) << c.script;
    }
    EXPECT_EQ(KeyTimesOf(position), (std::vector<TimeValue>{160, 960, 1920}))
        << "the selected key moved, one added, then all moved";
    EXPECT_EQ(position, scene.nodes[0]->SubAnim(0)->SubAnim(0)) << "the controller given back is the same";
    SetCOREInterface(previous);
}

// A node that publishes the node interface: an axis property, a read-only
// handle, a matrix and a function taking a time it counts calls of.
enum { propGetAxis = 0, propSetAxis = 1, propGetHandle = 2, propGetStretch = 3, fnRealign = 4 };
const int kAxisEnum = 1;

class NodeInterfaceShape : public FPInterfaceDesc {
  public:
    // clang-format off
    NodeInterfaceShape()
        : FPInterfaceDesc(NODE_FP_INTERFACE_ID, "testNodeInterface", 0, nullptr, 0,
                          fnRealign, "realign", 0, TYPE_VOID, 0, 1,
                              "time", 0, TYPE_TIMEVALUE,
                          properties,
                              propGetAxis, propSetAxis, "boneAxis", 0, TYPE_ENUM, kAxisEnum,
                              propGetHandle, -1, "handle", 0, TYPE_DWORD,
                              propGetStretch, -1, "stretchTM", 0, TYPE_MATRIX3 | TYPE_BY_VAL,
                          enums,
                              kAxisEnum, 3, "X", 0, "Y", 1, "Z", 2,
                          p_end)
    {
    }
    // clang-format on
};

NodeInterfaceShape s_nodeInterface;

// The node's scripting part holds what the script changes.
class ScriptPart : public FPMixinInterface {
  public:
    explicit ScriptPart(DWORD handle) : m_handle(handle) {}
    FPInterfaceDesc* GetDescriptor() override { return &s_nodeInterface; }
    int DispatchFunction(FunctionID fid, TimeValue, FPValue& result, FPParams* p) override
    {
        const float stretch[13] = {2, 0, 0, 0, 0.5f, 0, 0, 0, 0.5f, 1, 2, 3, 0};
        switch (fid) {
        case propGetAxis:
            result.Load(TYPE_ENUM, axis);
            return FPS_OK;
        case propSetAxis:
            axis = FPParamsGetValue(p, 0).AsInt();
            return FPS_OK;
        case propGetHandle:
            result.Load(TYPE_DWORD, m_handle);
            return FPS_OK;
        case propGetStretch:
            result.Load(TYPE_MATRIX3 | TYPE_BY_VAL, stretch);
            return FPS_OK;
        case fnRealign:
            ++realigned;
            return FPS_OK;
        default:
            return FPS_NO_SUCH_FUNCTION;
        }
    }

    int axis = 0;
    int realigned = 0;

  private:
    DWORD m_handle;
};

class ScriptedNode : public NamedNode {
  public:
    ScriptedNode(const char* name, DWORD handle) : NamedNode(name), part(handle) {}
    BaseInterface* GetInterface(Interface_ID id) override
    {
        return id == NODE_FP_INTERFACE_ID ? &part : NamedNode::GetInterface(id);
    }
    using NamedNode::GetInterface;

    ScriptPart part;
};

TEST(QuentaPublished, NodesAnswerTheirOwnInterfaceByPropertyAndFunction)
{
    NodeScene scene;
    auto bone = std::make_unique<ScriptedNode>("Bone01", 7);
    auto tip = std::make_unique<ScriptedNode>("Bone02", 8);
    ScriptedNode& first = *bone;
    ScriptedNode& second = *tip;
    scene.nodes.push_back(std::move(bone));
    scene.nodes.push_back(std::move(tip));
    scene.nodes.push_back(std::make_unique<NamedNode>("Box01"));
    scene.selected = {&first, &second};
    Interface* previous = GetCOREInterface();
    SetCOREInterface(&scene);
    const ScriptCase cases[] = {
        {"$Bone01.boneAxis = #Z\nprint $Bone01.boneAxis", 0, "#Z\n"},
        {"$Bone02.boneAxis = 1\nprint $Bone02.boneAxis", 0, "#Y\n"},
        {"print $Bone02.handle", 0, "8\n"},
        {"print $Bone01.stretchTM", 0, "#([2.0,0.0,0.0], [0.0,0.5,0.0], [0.0,0.0,0.5], [1.0,2.0,3.0])\n"},
        {"$.realign(100t)\n$Bone01.realign(5t)", 0, ""},
        {"$Bone01.handle = 3", 1, "read-only property: handle"},
        {"$Bone01.boneAxis = #W", 1, "boneAxis: cannot convert the value"},
        {"$Bone01.realign()", 1, "realign: too few arguments"},
        {"$Bone01.unknownFn()", 1, "no such function: unknownFn"},
        {"$Box01.realign(0)", 1, "no such function: realign"},
        {"print $.boneAxis", 1, ""},
    };
    for (const ScriptCase& c : cases) {
        RunResult r = RunQuenta(c.script);
        EXPECT_EQ(c.status, r.status) << c.script << ": " << r.text;
        if (c.status == 0 || *c.text) {
            EXPECT_EQ(c.text, r.text) << c.script;
        }
    }
    EXPECT_EQ(2, first.part.axis);
    EXPECT_EQ(1, second.part.axis);
    EXPECT_EQ(2, first.part.realigned) << "the selection's call and the node's own";
    EXPECT_EQ(1, second.part.realigned);
    SetCOREInterface(previous);
}

// A mixin interface an object publishes, handed to scripts by a core
// interface function and given up when its object goes.
const Interface_ID kCounterId(0x51A70003, 0x2D);
const Interface_ID kPartMakerId(0x51A70004, 0x2E);

enum { fnBump = 0, propGetCount = 1, propSetCount = 2, fnMakePart = 0, fnDropPart = 1, fnIsPart = 2 };

class CounterShape : public FPInterfaceDesc {
  public:
    // clang-format off
    CounterShape()
        : FPInterfaceDesc(kCounterId, "Counter", 0, nullptr, FP_MIXIN,
                          fnBump, "bump", 0, TYPE_VOID, 0, 0,
                          properties,
                              propGetCount, propSetCount, "count", 0, TYPE_INT,
                          p_end)
    {
    }
    // clang-format on
};

CounterShape s_counterShape;

class CounterPart : public FPMixinInterface {
  public:
    FPInterfaceDesc* GetDescriptor() override { return &s_counterShape; }
    int DispatchFunction(FunctionID fid, TimeValue, FPValue& result, FPParams* p) override
    {
        switch (fid) {
        case fnBump:
            ++count;
            return FPS_OK;
        case propGetCount:
            result.Load(TYPE_INT, count);
            return FPS_OK;
        case propSetCount:
            count = FPParamsGetValue(p, 0).AsInt();
            return FPS_OK;
        default:
            return FPS_NO_SUCH_FUNCTION;
        }
    }
    int count = 0;
};

class PartMaker : public FPInterfaceDesc {
  public:
    // clang-format off
    PartMaker()
        : FPInterfaceDesc(kPartMakerId, "partMaker", 0, nullptr, FP_CORE,
                          fnMakePart, "makePart", 0, TYPE_INTERFACE, 0, 0,
                          fnDropPart, "dropPart", 0, TYPE_VOID, 0, 0,
                          fnIsPart, "isPart", 0, TYPE_BOOL, 0, 1,
                              "part", 0, TYPE_INTERFACE,
                          p_end)
    {
    }
    // clang-format on
    int DispatchFunction(FunctionID fid, TimeValue, FPValue& result, FPParams* p) override
    {
        switch (fid) {
        case fnMakePart:
            if (!part)
                part = std::make_unique<CounterPart>();
            result.Load(TYPE_INTERFACE, static_cast<BaseInterface*>(part.get()));
            return FPS_OK;
        case fnDropPart:
            part.reset();
            return FPS_OK;
        case fnIsPart:
            result.Load(TYPE_BOOL, part && FPParamsGetValue(p, 0).fpi == part.get() ? 1 : 0);
            return FPS_OK;
        default:
            return FPS_NO_SUCH_FUNCTION;
        }
    }
    std::unique_ptr<CounterPart> part;
};

PartMaker s_partMaker;

TEST(QuentaPublished, AnObjectsMixinInterfaceIsCalledUntilItsObjectGoes)
{
    const ScriptCase cases[] = {
        {"c = partMaker.makePart()\nc.bump()\nc.bump()\nprint c.count", 0, "2\n"},
        {"c = partMaker.makePart()\nc.count = 7\nprint(partMaker.makePart().count)", 0, "7\n"},
        {"c = partMaker.makePart()\nprint(partMaker.isPart(c))\nprint(c == partMaker.makePart())", 0, "true\ntrue\n"},
        {"c = partMaker.makePart()\nc.noSuch()", 1, "no such function: Counter.noSuch"},
        {"c = partMaker.makePart()\npartMaker.dropPart()\nc.bump()", 1,
         "Counter: the object that published it is gone"},
        {"c = partMaker.makePart()\npartMaker.dropPart()\nprint c.count", 1,
         "Counter: the object that published it is gone"},
        {"c = partMaker.makePart()\npartMaker.dropPart()\npartMaker.isPart(c)", 1, "isPart: cannot convert argument 1"},
    };
    for (const ScriptCase& c : cases) {
        RunResult r = RunQuenta(c.script);
        EXPECT_EQ(c.status, r.status) << c.script << ": " << r.text;
        EXPECT_EQ(c.text, r.text) << c.script;
    }
    s_partMaker.part.reset();
}

// An interface handing out and taking materials and maps, as material
// (14) and reference-target (18) values.
enum { fnHeldMtl = 0, fnHeldMap = 1, fnTakeMtl = 2, fnTakeTarget = 3 };
const Interface_ID kMtlPanelId(0x51A70003, 0x2D);

class MtlPanel : public FPInterfaceDesc {
  public:
    // clang-format off
    MtlPanel()
        : FPInterfaceDesc(kMtlPanelId, "mtlPanel", 0, nullptr, FP_CORE,
                          fnHeldMtl, "heldMtl", 0, TYPE_MTL, 0, 0,
                          fnHeldMap, "heldMap", 0, TYPE_REFTARG, 0, 0,
                          fnTakeMtl, "takeMtl", 0, TYPE_VOID, 0, 1,
                              "mtl", 0, TYPE_MTL,
                          fnTakeTarget, "takeTarget", 0, TYPE_VOID, 0, 1,
                              "target", 0, TYPE_REFTARG,
                          p_end)
    {
    }
    // clang-format on

    int DispatchFunction(FunctionID fid, TimeValue, FPValue& result, FPParams* p) override
    {
        switch (fid) {
        case fnHeldMtl:
            result.Load(TYPE_MTL, mtl);
            return FPS_OK;
        case fnHeldMap:
            result.Load(TYPE_REFTARG, map);
            return FPS_OK;
        case fnTakeMtl:
        case fnTakeTarget:
            taken = FPParamsGetValue(p, 0).r;
            return FPS_OK;
        default:
            return FPS_NO_SUCH_FUNCTION;
        }
    }

    Mtl* mtl = nullptr;
    Texmap* map = nullptr;
    ReferenceTarget* taken = nullptr;
};

MtlPanel s_mtlPanel;

// Names each material or map it is shown by its place in a list, as the
// program's adapter does by handle.
class MaterialHandles : public FakeScene {
  public:
    ReferenceTarget* MaterialTarget(const quenta::Value& value) override
    {
        return value.number >= 0 && size_t(value.number) < known.size() ? known[size_t(value.number)] : nullptr;
    }
    quenta::Value MaterialValueOf(ReferenceTarget* target) override
    {
        size_t at = 0;
        while (at < known.size() && known[at] != target)
            ++at;
        if (at == known.size())
            known.push_back(target);
        return quenta::Value::MaterialOf(int(at), "known[" + std::to_string(at) + "]");
    }
    std::vector<ReferenceTarget*> known;
};

TEST(QuentaPublished, MaterialsAndMapsPassThroughTheAdaptersHandles)
{
    std::unique_ptr<Mtl> mtl(NewDefaultStdMat());
    std::unique_ptr<Texmap> map(NewDefaultBitmapTex());
    s_mtlPanel.mtl = mtl.get();
    s_mtlPanel.map = map.get();
    MaterialHandles host;
    quenta::QuentaSetHost(&host);
    const struct {
        const char* script;
        int status;
        const char* text;
        ReferenceTarget* taken;
    } cases[] = {
        {"print(mtlPanel.heldMtl())\nprint(mtlPanel.heldMap())", 0, "known[0]\nknown[1]\n", nullptr},
        {"mtlPanel.takeMtl(mtlPanel.heldMtl())", 0, "", mtl.get()},
        {"mtlPanel.takeTarget(mtlPanel.heldMap())", 0, "", map.get()},
        {"mtlPanel.takeTarget(mtlPanel.heldMtl())", 0, "", mtl.get()},
        {"mtlPanel.takeMtl(undefined)", 0, "", nullptr},
        {"mtlPanel.takeMtl(mtlPanel.heldMap())", 1, "takeMtl: cannot convert argument 1", nullptr},
        {"mtlPanel.takeMtl(\"known[0]\")", 1, "takeMtl: cannot convert argument 1", nullptr},
    };
    for (const auto& c : cases) {
        s_mtlPanel.taken = nullptr;
        RunResult r = RunQuenta(c.script);
        EXPECT_EQ(c.status, r.status) << c.script << ": " << r.text;
        EXPECT_EQ(c.text, r.text) << c.script;
        EXPECT_EQ(c.taken, s_mtlPanel.taken) << c.script;
    }

    // A value whose material has gone names nothing any more.
    EXPECT_EQ(0, RunQuenta("kept = mtlPanel.heldMtl()").status);
    host.known[0] = nullptr;
    EXPECT_EQ(1, RunQuenta("mtlPanel.takeMtl(kept)").status);

    // Without an adapter a material comes back as any reference target
    // does, and goes back as itself.
    quenta::QuentaSetHost(nullptr);
    s_mtlPanel.taken = nullptr;
    EXPECT_EQ(0, RunQuenta("mtlPanel.takeMtl(mtlPanel.heldMtl())").status);
    EXPECT_EQ(mtl.get(), s_mtlPanel.taken);
    EXPECT_EQ(1, RunQuenta("mtlPanel.takeMtl(mtlPanel.heldMap())").status);
    s_mtlPanel.mtl = nullptr;
    s_mtlPanel.map = nullptr;
}

// The program's preference record, as the engine reads it in place.
class ProgramPrefs : public KivScriptPrefs {
  public:
    int Load() override { return 17; }
    void Save() override { ++saves; }
    int saves = 0;
};

TEST(QuentaPublished, PreferenceRecordKeepsItsFixedLayout)
{
    ProgramPrefs prefs;
    const char* base = reinterpret_cast<const char*>(&prefs);
    auto at = [base](const void* field) { return size_t(static_cast<const char*>(field) - base); };
    const size_t p = sizeof(void*);
    const size_t font = (p + 5 * sizeof(int) + p - 1) / p * p; // after the operation table and five ints
    const struct {
        const void* field;
        size_t offset;
    } fields[] = {
        {&prefs.autoStart, p},
        {&prefs.loadControllerScripts, p + 16},
        {&prefs.font, font},
        {&prefs.fontSize, font + p},
        {&prefs.openListener, font + p + 4},
        {&prefs.initialHeapSize, font + p + 8},
        {&prefs.enableMacroRecorder, font + p + 12},
        {&prefs.absoluteTransforms, font + p + 36},
        {&prefs.explicitCoordinates, font + p + 40},
    };
    for (const auto& f : fields) {
        EXPECT_EQ(f.offset, at(f.field));
    }
    EXPECT_EQ(sizeof(void*), sizeof(CStr));
    // The operation table: load first, save second.
    EXPECT_EQ(17, (orvane::CallRaw<int, KivScriptPrefs>(&prefs, 0)));
    orvane::CallRaw<void, KivScriptPrefs>(&prefs, 1);
    EXPECT_EQ(1, prefs.saves);
    EXPECT_STREQ("Courier New", prefs.font.data());
    EXPECT_EQ(7.5f, prefs.initialHeapSize);
}

} // namespace

// Values beyond nodes: a track that is no node, tables of interfaces and
// of picked tracks, and a value returned as a value.
const Interface_ID kTrackPanelId(0x51A70005, 0x2F);
enum {
    tpTrack = 0,
    tpIsTrack = 1,
    tpDropTrack = 2,
    tpPanels = 3,
    tpPick = 4,
    tpPicks = 5,
    tpAny = 6,
    tpDescribe = 7,
    tpKindOf = 8
};
const SClass_ID kTestTrackSuperClass = 0x9003;

class TestTrack : public ReferenceTarget {
  public:
    SClass_ID SuperClassID() override { return kTestTrackSuperClass; }
    void GetClassName(CStr& name) override { name = "Test Track"; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
};

class TrackPanel : public FPInterfaceDesc {
  public:
    // clang-format off
    TrackPanel()
        : FPInterfaceDesc(kTrackPanelId, "trackPanel", 0, nullptr, FP_CORE,
                          tpTrack, "track", 0, TYPE_REFTARG, 0, 0,
                          tpIsTrack, "isTrack", 0, TYPE_BOOL, 0, 1,
                              "target", 0, TYPE_REFTARG,
                          tpDropTrack, "dropTrack", 0, TYPE_VOID, 0, 0,
                          tpPanels, "panels", 0, TYPE_INTERFACE | TYPE_TAB | TYPE_BY_VAL, 0, 0,
                          tpPick, "pick", 0, TYPE_VALUE, 0, 0,
                          tpPicks, "picks", 0, TYPE_VALUE | TYPE_TAB, 0, 0,
                          tpAny, "any", 0, TYPE_FPVALUE | TYPE_BY_VAL, 0, 1,
                              "kind", 0, TYPE_INT,
                          tpDescribe, "describe", 0, TYPE_STRING, FP_VAR_ARGS,
                          tpKindOf, "kindOf", 0, TYPE_INT, 0, 1,
                              "value", 0, TYPE_FPVALUE,
                          p_end)
    {
    }
    // clang-format on

    int DispatchFunction(FunctionID fid, TimeValue, FPValue& result, FPParams* p) override
    {
        switch (fid) {
        case tpTrack:
            result.Load(TYPE_REFTARG, static_cast<ReferenceTarget*>(track));
            return FPS_OK;
        case tpIsTrack:
            result.Load(TYPE_BOOL, track && FPParamsGetValue(p, 0).r == track ? 1 : 0);
            return FPS_OK;
        case tpDropTrack:
            track->DeleteMe();
            track = nullptr;
            return FPS_OK;
        case tpPanels: {
            BaseInterface* panels[] = {&s_panel, s_partMaker.part.get()};
            m_panels.SetCount(0);
            m_panels.Append(2, panels);
            result.Load(TYPE_INTERFACE | TYPE_TAB | TYPE_BY_VAL, &m_panels);
            return FPS_OK;
        }
        case tpPick:
            m_pick = FPTrackPick{track, node, 2};
            result.Load(TYPE_VALUE, &m_pick);
            return FPS_OK;
        case tpPicks: {
            FPTrackPick picks[] = {{track, node, 0}, {node, nullptr, 1}};
            m_picks.SetCount(0);
            m_picks.Append(2, picks);
            result.Load(TYPE_VALUE | TYPE_TAB, &m_picks);
            return FPS_OK;
        }
        case tpAny:
            if (FPParamsGetValue(p, 0).AsInt() == 0)
                m_any.Load(TYPE_INT, 5);
            else
                m_any.Load(TYPE_STRING | TYPE_BY_VAL, "five");
            result.Load(TYPE_FPVALUE | TYPE_BY_VAL, &m_any);
            return FPS_OK;
        case tpDescribe:
            m_text.clear();
            for (int i = 0; p && i < p->Count(); ++i) {
                const FPValue& v = FPParamsGetValue(p, i);
                m_text +=
                    std::to_string(v.type) + ":" + (v.AsString()[0] ? v.AsString() : std::to_string(v.AsInt())) + " ";
            }
            result.Load(TYPE_STRING, m_text.c_str());
            return FPS_OK;
        case tpKindOf:
            result.Load(TYPE_INT, FPParamsGetValue(p, 0).type);
            return FPS_OK;
        default:
            return FPS_NO_SUCH_FUNCTION;
        }
    }

    TestTrack* track = nullptr;
    INode* node = nullptr;

  private:
    Tab<BaseInterface*> m_panels;
    FPTrackPick m_pick;
    Tab<FPTrackPick> m_picks;
    FPValue m_any;
    std::string m_text;
};

TEST(QuentaPublished, TracksTablesAndPicksComeBackAsScriptValues)
{
    NodeScene scene;
    scene.nodes.push_back(std::make_unique<NamedNode>("Box01"));
    Interface* previous = GetCOREInterface();
    SetCOREInterface(&scene);
    s_partMaker.part = std::make_unique<CounterPart>();
    TrackPanel panel;
    panel.track = new TestTrack;
    panel.node = scene.nodes[0].get();
    const ScriptCase cases[] = {
        {"t = trackPanel.track()\nprint(trackPanel.isTrack(t))\nprint(t == trackPanel.track())", 0, "true\ntrue\n"},
        {"print(trackPanel.isTrack($Box01))", 0, "false\n"},
        {"p = trackPanel.panels()\nprint(p[1].version)\np[2].bump()\nprint(p[2].count)", 0, "3\n1\n"},
        {"p = trackPanel.pick()\nprint(p.subNum)\nprint(p.client == $Box01)\nprint(trackPanel.isTrack(p.anim))", 0,
         "2\ntrue\ntrue\n"},
        {"p = trackPanel.pick()\np.owner", 1, "no such property: owner"},
        {"p = trackPanel.picks()\nprint(p[2].anim == $Box01)\nprint(p[2].client)\nprint(p[1].subNum)", 0,
         "true\nundefined\n0\n"},
        {"print(trackPanel.any(0))\nprint(trackPanel.any(1))", 0, "5\nfive\n"},
        // Variable arguments and "any value" parameters take each value with
        // the type of its kind.
        {"print(trackPanel.describe(\"tv\", #noRedraw, 3, true))", 0, "8:tv 39:noRedraw 1:3 4:1 \n"},
        {"print(trackPanel.describe())", 0, "\n"},
        {"trackPanel.describe([1,2])", 1, "describe: cannot convert argument 1"},
        {"print(trackPanel.kindOf(\"tv\"))\nprint(trackPanel.kindOf(2))\nprint(trackPanel.kindOf($Box01))", 0,
         "8\n1\n17\n"},
    };
    for (const ScriptCase& c : cases) {
        RunResult r = RunQuenta(c.script);
        EXPECT_EQ(c.status, r.status) << c.script << ": " << r.text;
        EXPECT_EQ(c.text, r.text) << c.script;
    }
    // A value kept past its track's deletion names nothing any more.
    RunResult gone = RunQuenta("t = trackPanel.track()\ntrackPanel.dropTrack()\ntrackPanel.isTrack(t)");
    EXPECT_EQ(1, gone.status);
    EXPECT_EQ("isTrack: cannot convert argument 1", gone.text);
    s_partMaker.part.reset();
    SetCOREInterface(previous);
}
