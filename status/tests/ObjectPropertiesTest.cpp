// Object Properties driven in-process: what it shows for one node and for
// several, what OK writes (only what was touched), and that Cancel writes
// nothing.
#include <status/ObjectProperties.h>

#include <services/neutral/NeutralSelectServices.h>

#include <baskel/CStr.h>
#include <lexari/ResourceManager.h>
#include <modal/ModalQuestion.h>
#include <orvane/CoreInterface.h>
#include <orvane/INode.h>
#include <orvane/Interface.h>
#include <orvane/Object.h>
#include <orvane/RenderView.h>
#include <orvane/TimeUnits.h>
#include <orvane/builtin/CameraLight.h>
#include <orvane/builtin/Shape.h>
#include <orvane/controls/ControlHelpers.h>
#include <orvane/controls/CustCtrl.h>
#include <orvane/testing/PipelineNode.h>

#include "StatusRunWindows.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// A node that keeps the flags the dialog reads and writes.
class PropsNode : public PipelineNode {
  public:
    // Copies the name but only points at the object, so a test must keep the object alive as long
    // as the node.
    PropsNode(const char* name, Object* object) : m_name(name), m_state(object) {}
    const ObjectState& EvalWorldStateAt(TimeValue, BOOL) override { return m_state; }
    const char* GetNodeName() override { return m_name.c_str(); }
    void SetNodeNameRaw(const char* name) override { m_name = name; }
    // The three flag setters share one counter, so a test can tell a flag rewritten with the same
    // value from one left alone.
    DWORD SetSeeThrough(BOOL on) override
    {
        seeThrough = on;
        ++writes;
        return 0;
    }
    BOOL GetSeeThrough() override { return seeThrough; }
    DWORD SetAllEdges(BOOL on) override
    {
        allEdges = on;
        ++writes;
        return 0;
    }
    BOOL GetAllEdges() override { return allEdges; }
    // Holds the opposite of the box in the dialog: FALSE here shows Show Frozen in Gray as
    // checked.
    DWORD SetDisplayFlag19(BOOL on) override
    {
        notGray = on;
        ++writes;
        return 0;
    }
    BOOL GetDisplayFlag19() override { return notGray; }
    int GetBoneAxis() override { return boneAxis; }
    void WriteUserPropString(const char* key, const char* value) override { strings[key] = value; }
    // A missing key answers FALSE and leaves `value` as the caller had it.
    BOOL ReadUserPropString(const char* key, CStr& value) override
    {
        const auto found = strings.find(key);
        if (found == strings.end())
            return FALSE;
        value = found->second.c_str();
        return TRUE;
    }
    // Integers go into a map of their own, so ReadUserPropString does not find a key that was put
    // only as an integer.
    void WriteUserPropInt(const char* key, int value) override { ints[key] = value; }

    std::map<std::string, std::string> strings;
    std::map<std::string, int> ints;

    BOOL seeThrough = FALSE;
    BOOL allEdges = FALSE;
    BOOL notGray = FALSE;
    int boneAxis = 0;
    // Counts calls of the see-through, all-edges and gray setters only; a rename or a user
    // property leaves it alone.
    int writes = 0;

  private:
    std::string m_name;
    ObjectState m_state;
};

// Plain geometry with no counts or figures of its own; in the dialog it stands for an ordinary
// object.
class BoxObject : public Object {
  public:
    SClass_ID SuperClassID() override { return GEOMOBJECT_CLASS_ID; }
};

// A shape that renders as a mesh of 16 vertices and 32 faces and whose
// curve spans 20 by 10 units.
class PropsShape : public ShapeObject {
  public:
    // Notes the width of the view it is handed before answering, which lets the last check of the
    // figures test tell what view the dialog made.
    void GetRenderMeshCounts(TimeValue, INode*, RenderView& view, int& vertices, int& faces) override
    {
        seenWidth = static_cast<int>(view.screenW);
        vertices = 16;
        faces = 32;
    }
    // One line from (0,0) to (20,10) gives a box 20 wide, the number the X dimension is checked
    // against.
    void MakePolyShape(TimeValue, PolyShape& shape, int) override
    {
        PolyLine line;
        line.points = {Point3(0, 0, 0), Point3(20, 10, 0)};
        shape.lines = {line};
    }
    // Stays 0 until the counts are asked for, so a 640 also proves that the dialog asked.
    int seenWidth = 0;
};

// Geometry with two figures of its own.
class CountedObject : public BoxObject {
  public:
    // TRUE says that the labels and values are filled in; the dialog then shows them if the node
    // is alone in the selection.
    BOOL GetLabelledCounts(TimeValue, CStr& label1, CStr& value1, CStr& label2, CStr& value2) override
    {
        label1 = "Cells:";
        value1 = "8";
        label2 = "Layers:";
        value2 = "2";
        return TRUE;
    }
};

class PropsCamera : public CameraObject {};
class PropsLight : public LightObject {};

// Makes itself the core interface while it lives and puts null back at the end, so two of these
// must not overlap.
class SelectionCore : public Interface {
  public:
    SelectionCore() { SetCOREInterface(this); }
    ~SelectionCore() { SetCOREInterface(nullptr); }
    BitmapInfo& GetRendFileBI() override { return *reinterpret_cast<BitmapInfo*>(m_bitmapInfo); }
    BitmapInfo& GetRendDeviceBI() override { return *reinterpret_cast<BitmapInfo*>(m_bitmapInfo); }
    int GetSelNodeCount() override { return static_cast<int>(selection.size()); }
    // Takes the index unchecked: it has to lie below GetSelNodeCount.
    INode* GetSelNode(int i) override { return selection[i]; }

    // Filled by a test before it opens the dialog. The nodes are locals of that test, so the list
    // only borrows them.
    std::vector<INode*> selection;

  private:
    alignas(8) char m_bitmapInfo[8] = {};
};

// The super class comes from the node's object, as the program's selection
// services answer it.
class ObjectClasses : public NeutralSelectServices {
  public:
    ObjectClasses() { InstallSelectServices(this); }
    ~ObjectClasses() override { InstallSelectServices(nullptr); }
    // A null node or a node without an object answers 0, a super class that none of the fixture's
    // objects report.
    ULONG GetNodeSuperClassID(INode* node, TimeValue t) override
    {
        Object* object = node ? node->EvalWorldState(t).obj : nullptr;
        return object ? object->SuperClassID() : 0;
    }
    // A single node counts as its own head; none or several nodes have no single head and answer
    // null.
    INode* FindSingleGroupHead(const Tab<INode*>& nodes) override { return nodes.Count() == 1 ? nodes[0] : nullptr; }
    INode* FindTopGroupHead(const Tab<INode*>&) override { return nullptr; }
};

// Searches through all descendants, because the control need not be a direct child of the frame.
// Text beyond 255 characters would be cut by the buffer.
std::string TextOf(HWND dialog, int id)
{
    char text[256] = {};
    GetWindowTextA(StatusRunDescendantWithId(dialog, id), text, sizeof text);
    return text;
}

// Answers one of the BST_ values, of which BST_INDETERMINATE is the third state used for mixed
// selections.
LRESULT CheckOf(HWND dialog, int id)
{
    return SendMessageA(StatusRunDescendantWithId(dialog, id), BM_GETCHECK, 0, 0);
}

// BM_CLICK makes the button change its own state and notify its parent, as a user's click does.
// Setting the check directly with BM_SETCHECK would send no such notice, and the dialog could not
// know the box was touched.
void Click(HWND dialog, int id)
{
    HWND control = StatusRunDescendantWithId(dialog, id);
    SendMessageA(control, BM_CLICK, 0, 0);
}

class ObjectPropertiesTest : public ::testing::Test {
  protected:
    // The custom control classes have to be registered before a dialog that uses them can be
    // created.
    void SetUp() override { ASSERT_TRUE(InitCustomControls(GetModuleHandleA(nullptr))); }

    // Runs the dialog on the selection; `drive` looks and acts, then the
    // dialog ends with `end`.
    int Run(const std::function<void(HWND)>& drive, int end = IDOK)
    {
        ModalAnswer answer;
        // Capturing by reference is fine here because the dialog is modal: the callback runs
        // before RunObjectPropertiesDialog returns, while `drive` and `end` still exist.
        answer.drive = [&](HWND frame) {
            drive(frame);
            // Sent after `drive`, so the controls still exist while it reads them. `end` is the
            // button's id in the low word, IDOK or IDCANCEL.
            SendMessageA(frame, WM_COMMAND, end, 0);
        };
        // The answer must be queued before the dialog is opened, since the call below returns only
        // once the dialog has ended.
        Modal::QueueAnswer(answer);
        const int result = RunObjectPropertiesDialog(nullptr, getResMgr()->getHInst());
        // Takes the transcript out and drops it; these tests judge by the result and the nodes.
        Modal::TakeTranscript();
        return result;
    }

    // Both members register themselves when constructed, which is before SetUp and before any
    // dialog can ask for the selection or a super class.
    SelectionCore core;
    ObjectClasses classes;
    BoxObject box;
};

TEST_F(ObjectPropertiesTest, OneNodeShowsItsNameAndInvertedFlags)
{
    PropsNode node("Box01", &box);
    node.allEdges = TRUE; // Edges Only off
    node.notGray = FALSE; // Show Frozen in Gray on
    core.selection = {&node};
    std::string name;
    // -1 is no BST_ value, so a callback that never ran cannot pass the checks.
    LRESULT edges = -1;
    LRESULT gray = -1;
    // OK was pressed, yet the answer is 0 because no control was touched.
    EXPECT_EQ(0, Run([&](HWND frame) {
                  name = TextOf(frame, kPropName);
                  edges = CheckOf(frame, kPropEdgesOnly);
                  gray = CheckOf(frame, kPropFrozenInGray);
              }));
    EXPECT_EQ("Box01", name);
    EXPECT_EQ(BST_UNCHECKED, edges);
    EXPECT_EQ(BST_CHECKED, gray);
    EXPECT_EQ(0, node.writes) << "nothing touched, nothing written";
}

TEST_F(ObjectPropertiesTest, AMixedPropertyOpensIndeterminateAndIsWrittenOnlyOnceTouched)
{
    // a is off and b is on, which is what makes the see-through box mixed.
    PropsNode a("a", &box), b("b", &box);
    b.seeThrough = TRUE;
    // a has axis 2 and b has axis 0; as they differ, none of the three axis buttons may be
    // checked.
    a.boneAxis = 2;
    core.selection = {&a, &b};
    LRESULT state = -1;
    bool anyAxis = true;
    // OK with nothing touched: the mixed flag must not be flattened to one value, so a stays off
    // and b stays on.
    Run([&](HWND frame) {
        state = CheckOf(frame, kPropSeeThrough);
        anyAxis = CheckOf(frame, kPropBoneAxisX) || CheckOf(frame, kPropBoneAxisY) || CheckOf(frame, kPropBoneAxisZ);
    });
    EXPECT_EQ(BST_INDETERMINATE, state);
    EXPECT_FALSE(anyAxis) << "axes Z and X check no button";
    EXPECT_FALSE(a.seeThrough);
    EXPECT_TRUE(b.seeThrough);

    // One click makes the box two-state; OK writes its state to both.
    EXPECT_EQ(1, Run([&](HWND frame) {
                  // The state is read back after the click, since the test does not fix which of
                  // the two states a click on an indeterminate box leads to.
                  Click(frame, kPropSeeThrough);
                  state = CheckOf(frame, kPropSeeThrough);
              }));
    EXPECT_NE(BST_INDETERMINATE, state);
    // Both sides are reduced to true or false before comparing, as the stored BOOL need not be
    // exactly 1.
    EXPECT_EQ(state == BST_CHECKED, a.seeThrough != FALSE);
    EXPECT_EQ(a.seeThrough, b.seeThrough);

    // Cancel after a change writes nothing and answers 0.
    const BOOL before = a.seeThrough;
    // The click alone would turn the flag over, so an unchanged value on both nodes shows that
    // Cancel dropped it.
    EXPECT_EQ(0, Run([&](HWND frame) { Click(frame, kPropSeeThrough); }, IDCANCEL));
    EXPECT_EQ(before, a.seeThrough);
    EXPECT_EQ(before, b.seeThrough);
}

TEST_F(ObjectPropertiesTest, OpensOnlyForPropertyNodesAndDisablesGeometryBoxesForOthers)
{
    // Reports a super class for which the dialog does not open, so it stands for a node without
    // object properties.
    class Modifierish : public Object {
      public:
        SClass_ID SuperClassID() override { return 0x999; }
    } other;
    PropsNode odd("odd", &other);
    core.selection = {};
    // Called directly and without a queued answer, because neither an empty selection nor the odd
    // node may bring up a dialog.
    EXPECT_EQ(0, RunObjectPropertiesDialog(nullptr, getResMgr()->getHInst()));
    core.selection = {&odd};
    EXPECT_EQ(0, RunObjectPropertiesDialog(nullptr, getResMgr()->getHInst()));

    PropsCamera camera;
    PropsLight light;
    PropsNode cameraNode("camera", &camera), lightNode("light", &light);
    core.selection = {&cameraNode, &lightNode};
    // Both start at the opposite of what is expected, so the checks fail if the callback does not
    // run.
    bool seeThroughEnabled = true;
    bool hideEnabled = false;
    Run([&](HWND frame) {
        seeThroughEnabled = IsWindowEnabled(StatusRunDescendantWithId(frame, kPropSeeThrough)) != FALSE;
        hideEnabled = IsWindowEnabled(StatusRunDescendantWithId(frame, kPropHide)) != FALSE;
    });
    EXPECT_FALSE(seeThroughEnabled);
    EXPECT_TRUE(hideEnabled);
}

// A shape shows the counts of the mesh it renders as and the extent of its
// curves; an object's own figures show beside the counts for one node
// only, and without them nothing shows in their place.
TEST_F(ObjectPropertiesTest, ShapesCountTheirRenderMeshAndObjectsShowTheirOwnFigures)
{
    PropsShape shape;
    CountedObject counted;
    PropsNode line("Line01", &shape), solid("Solid01", &counted), other("Box01", &box);
    // A lone shape shows its mesh counts and its 20 unit width. A lone solid shows zeros and its
    // own two figures. Two nodes show a bare "0" for the dimension, not a formatted length, with
    // all of it disabled. Lengths go through FormatUniverseValue so that the rows hold whatever
    // display unit is set.
    const struct {
        std::vector<INode*> selection;
        std::string vertices, faces, dimX, label1, value1, label2, value2;
        bool figuresEnabled, extraEnabled;
    } cases[] = {
        {{&line}, " 16", " 32", FormatUniverseValue(20.0f).data(), "", "", "", "", true, false},
        {{&solid}, "0", "0", FormatUniverseValue(0.0f).data(), "Cells:", "8", "Layers:", "2", true, true},
        {{&solid, &other}, "0", "0", "0", "", "", "", "", false, false},
    };
    for (const auto& c : cases) {
        core.selection = c.selection;
        // Filled in the order of the id list below, which must stay the order of `expected`.
        std::vector<std::string> texts;
        bool figures = false;
        bool extra = false;
        Run([&](HWND frame) {
            for (int id : {kPropVertices, kPropFaces, kPropDimX, kPropExtraLabel1, kPropExtraValue1, kPropExtraLabel2,
                           kPropExtraValue2})
                texts.push_back(TextOf(frame, id));
            figures = IsWindowEnabled(StatusRunDescendantWithId(frame, kPropVertices)) != FALSE;
            // Starts true and is narrowed by four controls, so one that is hidden or disabled is
            // enough to make it false.
            extra = true;
            for (int id : {kPropExtraLabel1, kPropExtraValue1, kPropExtraLabel2, kPropExtraValue2}) {
                HWND place = StatusRunDescendantWithId(frame, id);
                // Reads the control's own style bit; IsWindowVisible would also depend on its
                // parents being shown.
                extra = extra && IsWindowEnabled(place) && (GetWindowLongA(place, GWL_STYLE) & WS_VISIBLE);
            }
        });
        const std::vector<std::string> expected = {c.vertices, c.faces, c.dimX, c.label1, c.value1, c.label2, c.value2};
        EXPECT_EQ(expected, texts) << c.selection.size() << " " << c.selection[0]->GetNodeName();
        EXPECT_EQ(c.figuresEnabled, figures) << c.selection[0]->GetNodeName();
        EXPECT_EQ(c.extraEnabled, extra) << c.selection[0]->GetNodeName();
    }
    // Only the first case selects the shape, so the width still dates from there.
    EXPECT_EQ(640, shape.seenWidth) << "the mesh is made for a 640 by 480 view";
}

// The debug dialog puts a keyed value on every selected node and gets it
// back from the first.
TEST_F(ObjectPropertiesTest, TheUserPropertyTestDialogPutsOnTheSelectionAndGetsFromTheFirst)
{
    PropsNode a("a", &box), b("b", &box);
    // An older value under the same key, so that "hello" at the end shows the put reached the
    // second node and replaced it.
    b.strings["k"] = "other";
    core.selection = {&a, &b};
    std::string got;
    ModalAnswer answer;
    // 1340 holds the key, 1336 the integer and 1004 the string. The steps follow a user: put 42,
    // put "hello", then get the string back.
    answer.drive = [&](HWND dialog) {
        SetDlgItemTextA(dialog, 1340, "k");
        SetDlgItemTextA(dialog, 1336, "42");
        SendMessageA(dialog, WM_COMMAND, 1341, 0); // Put Int
        SetDlgItemTextA(dialog, 1004, "hello");
        SendMessageA(dialog, WM_COMMAND, 1347, 0); // Put String
        // Empties the box first, so that "hello" can come back only from a node and not from what
        // was typed.
        SetDlgItemTextA(dialog, 1004, "");
        SendMessageA(dialog, WM_COMMAND, 1348, 0); // Get String
        char text[32] = {};
        GetDlgItemTextA(dialog, 1004, text, sizeof text);
        got = text;
        SendMessageA(dialog, WM_COMMAND, IDOK, 0);
    };
    Modal::QueueAnswer(answer);
    RunUserPropertiesTestDialog(nullptr, getResMgr()->getHInst());
    Modal::TakeTranscript();
    // operator[] makes a 0 for a missing key, so a put that never arrived fails here as 0 against
    // 42.
    EXPECT_EQ(42, a.ints["k"]);
    EXPECT_EQ(42, b.ints["k"]);
    EXPECT_EQ("hello", b.strings["k"]);
    EXPECT_EQ("hello", got);
}

} // namespace
