// Shared set-up of the node display, mark and pick tests: the scene
// fixture plus a recording view panel whose display answers the test
// chooses, and an object that records how it was drawn and hit-tested.
#pragma once

#include "RecordingViewPanel.h"
#include "SceneFixture.h"

#include <scene/NodeDisplay.h>
#include <services/ViewExpAdapter.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace scenetest {

// A geometry object that records each drawing (with the window's material
// and pass and the selection display flags it holds at that moment) and
// each hit test, and answers hits as told.
class DrawnObject : public TestObject, public ObjectSelDisplay {
  public:
    struct Drawing {
        INode* node;
        int flags;
        Material material;
        DWORD passMode;
        DWORD limits;
        int selFlags;
    };

    void* GetInterface(ULONG id) override
    {
        return id == I_SEL_DISPLAY ? static_cast<ObjectSelDisplay*>(this) : TestObject::GetInterface(id);
    }
    using TestObject::GetInterface;
    void SetSelDisplayFlags(int flags) override { selFlags = flags; }
    void GetWorldBoundBox(TimeValue t, INode* node, ViewExp* vpt, Box3& out) override
    {
        boxSelFlags.push_back(selFlags);
        TestObject::GetWorldBoundBox(t, node, vpt, out);
    }
    void GetLocalBoundBox(TimeValue t, INode* node, ViewExp* vpt, Box3& out) override
    {
        boxSelFlags.push_back(selFlags);
        TestObject::GetLocalBoundBox(t, node, vpt, out);
    }
    int Display(TimeValue, INode* node, ViewExp* vpt, int flags) override
    {
        GraphicsWindow* gw = vpt ? vpt->getGW() : nullptr;
        auto* rec = static_cast<drawsytest::RecordingGW*>(gw);
        drawings->push_back(Drawing{node, flags, rec ? rec->material : Material(), rec ? rec->passMode : 0,
                                    rec ? rec->rndLimits : 0, selFlags});
        return 0;
    }
    int HitTest(TimeValue, INode* node, int type, int, int flags, IPoint2*, ViewExp*) override
    {
        hitTests->push_back({node, type, flags});
        return hitAnswer;
    }

    struct HitCall {
        INode* node;
        int type;
        int flags;
    };
    std::vector<Drawing>* drawings = nullptr;
    std::vector<HitCall>* hitTests = nullptr;
    int hitAnswer = 0;
    int selFlags = -1; // none handed yet
    // The selection display flags held at each box query.
    std::vector<int> boxSelFlags;
};

// A controller of a given superclass with a gizmo: it answers a box the
// test sets, logs each drawing by its name and holds sub-controllers.  As
// a transform controller it leaves the parent's transform as it is.
class GizmoControl : public Control {
  public:
    GizmoControl(SClass_ID superClass, const char* name, std::vector<std::string>* log)
        : m_superClass(superClass), m_name(name), m_log(log)
    {
    }
    ~GizmoControl() override
    {
        for (GizmoControl* sub : subs)
            delete sub;
    }
    SClass_ID SuperClassID() override { return m_superClass; }
    int NumSubs() override { return static_cast<int>(subs.size()); }
    Animatable* SubAnim(int i) override { return subs[static_cast<size_t>(i)]; }
    void GetValue(TimeValue, void* value, Interval&, int method) override
    {
        if (m_superClass == CTRL_MATRIX3_CLASS_ID && method == CTRL_ABSOLUTE)
            *static_cast<Matrix3*>(value) = Matrix3();
    }
    void SetValue(TimeValue, void*, int, int) override {}
    void GetGizmoBox(TimeValue, INode*, ViewExp*, Box3& out) override { out = box; }
    int DisplayGizmo(TimeValue, INode*, ViewExp*, int) override
    {
        m_log->push_back("gizmo " + m_name);
        return 0;
    }
    void InvalidateCache() override { m_log->push_back("stale " + m_name); }

    Box3 box;
    std::vector<GizmoControl*> subs; // owned

  private:
    SClass_ID m_superClass;
    std::string m_name;
    std::vector<std::string>* m_log;
};

// The view panel with the display walk's own answers.
class DisplayViewPanel : public RecordingViewPanel {
  public:
    using RecordingViewPanel::RecordingViewPanel;

    BOOL IsTransparencyBlocking(Viewport*) override { return twoPasses; }
    BOOL CameraRefUsesNode(Viewport* vp, INode* node) override { return vp->viewNode == node; }
    BOOL GetGhostInWireframe() override { return ghostInWireframe; }

    BOOL twoPasses = FALSE;
    BOOL ghostInWireframe = FALSE;
};

class DisplayFixture : public SceneFixture {
  protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        m_panel.Install();
        SetPickFrozenOnly(FALSE);
    }
    void TearDown() override
    {
        InstallViewportServices(nullptr);
        SceneFixture::TearDown();
    }

    // A node whose object records into this fixture, with a world box
    // spanning the given screen pixels (the recording window maps x and y
    // straight to pixels).
    Node* NewDrawnNode(const char* name, int x0, int y0, int x1, int y1, BaseNode* parent = nullptr)
    {
        Node* node = NewTestNode(name, parent, false);
        auto* obj = new DrawnObject;
        obj->box = Box3(Point3(float(x0), float(y0), 0.0f), Point3(float(x1), float(y1), 0.0f));
        obj->drawings = &m_drawings;
        obj->hitTests = &m_hitTests;
        node->ReplaceReference(NODE_REF_OBJECT, obj);
        return node;
    }
    static DrawnObject* ObjectOf(BaseNode* node) { return dynamic_cast<DrawnObject*>(node->m_object); }

    std::vector<INode*> DrawnNodes() const
    {
        std::vector<INode*> out;
        for (const DrawnObject::Drawing& d : m_drawings)
            out.push_back(d.node);
        return out;
    }

    Viewport* Vp(int i = 0) { return m_panel.Vp(i); }
    drawsytest::RecordingGW& Gw(int i = 0) { return m_panel.At(i).gw; }

    DisplayViewPanel m_panel{2};
    std::vector<DrawnObject::Drawing> m_drawings;
    std::vector<DrawnObject::HitCall> m_hitTests;
};

} // namespace scenetest
