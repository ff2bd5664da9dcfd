// The lines a transform drag records run back through the program's script
// adapter: replayed on a fresh copy of the scene, they leave every node
// where the drag left it.
#include <app/ScriptHost.h>

#include <modes/TransformMouseProc.h>
#include <scene/BaseNode.h>
#include <scene/Node.h>
#include <scene/NodeDescriptors.h>
#include <scene/RootNode.h>
#include <scene/Scene.h>
#include <services/testing/FixedTimeModeServices.h>
#include <services/testing/ListSelectServices.h>

#include <orvane/Control.h>
#include <orvane/interact/testing/FakeView.h>

#include <quenta/MacroRecorder.h>
#include <quenta/Quenta.h>
#include <quenta/ScriptHost.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The selection as a list, changed by the adapter's select commands.
class ListSelection : public ListSelectServices {
  public:
    int SelectNode(INode* node, int, int, int) override
    {
        if (std::find(nodes.begin(), nodes.end(), node) == nodes.end())
            nodes.push_back(node);
        return 1;
    }
    int DeselectNode(INode* node, int, int, int) override
    {
        nodes.erase(std::remove(nodes.begin(), nodes.end(), node), nodes.end());
        return 1;
    }
    int ClearSelection(int, int, int) override
    {
        nodes.clear();
        return 1;
    }
};

// Each selected node's own axis: its position, turned a quarter about Z,
// so that the drag's values are not the world's.
class TurnedAxes : public FixedTimeModeServices {
  public:
    explicit TurnedAxes(ListSelection& selection) : m_selection(selection) {}
    Matrix3 GetNodeTransformAxis(int index, int, BOOL* pivotCentred) override
    {
        if (pivotCentred)
            *pivotCentred = TRUE;
        Matrix3 axis = RotateZMatrix(1.5707964f);
        if (INode* node = m_selection.NodeSelGetNode(nullptr, index))
            axis.SetTrans(node->GetNodeTM(0).GetTrans());
        return axis;
    }

  private:
    ListSelection& m_selection;
};

template <class Proc> class InFlatView : public Proc {
  public:
    InFlatView() { this->GetTransformer()->SetConstraint(AXIS_CONSTRAINT_XY); }

  protected:
    ViewExp* DragView(ViewExp*) override { return &m_view; }

  private:
    FakeView m_view;
};

struct SceneCopy {
    Scene scene;
    RootNode* root = new RootNode;
    std::vector<Node*> nodes;

    // Two top-level boxes and a child of the first, as the program makes
    // nodes.
    SceneCopy()
    {
        scene.rootNode = root;
        Add("Box01", Point3(10, 0, 0), nullptr);
        Add("Box02", Point3(-5, 5, 0), nullptr);
        Add("Box03", Point3(10, 8, 0), nodes[0]);
    }
    void Add(const char* name, const Point3& pos, BaseNode* parent)
    {
        Node* node = static_cast<Node*>(GetNodeClassDesc()->Create(FALSE));
        if (!node->GetTransformController())
            node->ReplaceReference(NODE_REF_TM, NewDefaultMatrix3Controller());
        node->SetNodeNameRaw(name);
        (parent ? parent : root)->AddChild(node, -1);
        Matrix3 tm;
        tm.SetTrans(pos);
        node->SetNodeTransform(0, tm);
        nodes.push_back(node);
    }
};

void Drag(MouseCallBack& proc, IPoint2 from, IPoint2 to)
{
    proc.proc(nullptr, MOUSE_POINT, 0, 0, from);
    proc.proc(nullptr, MOUSE_MOVE, 1, 0, IPoint2((from.x + to.x) / 2, from.y));
    proc.proc(nullptr, MOUSE_MOVE, 1, 0, to);
    proc.proc(nullptr, MOUSE_POINT, 1, 0, to);
}

TEST(ScriptDragReplay, RecordedDragLinesGiveTheSameTransformsOnAFreshScene)
{
    ListSelection selection;
    TurnedAxes axes(selection);
    InstallScriptHost();
    InitMacroRecorder();
    macroRecorder->SetEnabled(TRUE);
    macroRecorder->TakeLines();

    SceneCopy dragged;
    SetCurrentScene(&dragged.scene);
    // The first box (with its child) and the second: the child follows its
    // parent and is not moved twice, in the drag and in the replay.
    std::string lines = "clearSelection()\nselectMore($Box01)\nselectMore($Box02)\nselectMore($Box03)\n";
    selection.nodes = {dragged.nodes[0], dragged.nodes[1], dragged.nodes[2]};
    InFlatView<MoveMouseProc> move;
    Drag(move, IPoint2(100, 100), IPoint2(130, 80));
    InFlatView<RotateMouseProc> rotate;
    Drag(rotate, IPoint2(0, 100), IPoint2(0, 70));
    InFlatView<ScaleMouseProc> scale;
    Drag(scale, IPoint2(0, 100), IPoint2(0, 80));
    lines += macroRecorder->TakeLines();
    macroRecorder->SetEnabled(FALSE);
    EXPECT_NE(lines.find("move($"), std::string::npos) << lines;
    EXPECT_NE(lines.find("rotate($"), std::string::npos) << lines;
    EXPECT_NE(lines.find("scale($"), std::string::npos) << lines;

    SceneCopy fresh;
    SetCurrentScene(&fresh.scene);
    selection.nodes.clear();
    std::string error;
    EXPECT_TRUE(quenta::RunScript("coordsys = #world\n" + lines, "replay", error)) << error << "\n" << lines;
    for (size_t i = 0; i < fresh.nodes.size(); ++i) {
        SCOPED_TRACE(fresh.nodes[i]->GetNodeName());
        const Matrix3 want = dragged.nodes[i]->GetNodeTM(0);
        const Matrix3 got = fresh.nodes[i]->GetNodeTM(0);
        for (int row = 0; row < 4; ++row) {
            EXPECT_NEAR(got.GetRow(row).x, want.GetRow(row).x, 1e-3f) << row;
            EXPECT_NEAR(got.GetRow(row).y, want.GetRow(row).y, 1e-3f) << row;
            EXPECT_NEAR(got.GetRow(row).z, want.GetRow(row).z, 1e-3f) << row;
        }
    }
    // The drag really moved things.
    EXPECT_GT(Length(fresh.nodes[1]->GetNodeTM(0).GetTrans() - Point3(-5, 5, 0)), 1.0f);

    SetCurrentScene(nullptr);
    quenta::QuentaSetHost(nullptr);
}

} // namespace
