#include <orvane/ClassDirectory.h>
#include <orvane/Control.h>
#include <orvane/DllDir.h>
#include <orvane/GeomPipeline.h>
#include <orvane/Hold.h>
#include <orvane/INode.h>
#include <orvane/TriObject.h>
#include <orvane/builtin/ModApp.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Moves every vertex by its offset in x; animated modifiers narrow the
// validity to one frame.
class ShiftX : public Modifier {
  public:
    ShiftX(float dx, std::string* order, char id) : m_dx(dx), m_order(order), m_id(id) {}
    Interval LocalValidity(TimeValue t) override { return m_animated ? Interval(t, t + 159) : FOREVER; }
    void ModifyObject(TimeValue, ModContext&, ObjectState* os, INode*) override
    {
        *m_order += m_id;
        Mesh& mesh = static_cast<TriObject*>(os->obj)->GetMesh();
        for (int i = 0; i < mesh.getNumVerts(); ++i)
            mesh.setVert(i, mesh.getVert(i) + Point3(m_dx, 0.0f, 0.0f));
    }
    // Answers its id, and keeps the context it was asked in.
    int HitTest(TimeValue, INode*, int, int, int, IPoint2*, ViewExp*, ModContext* mc) override
    {
        m_hitContext = mc;
        return m_id;
    }
    float m_dx;
    ModContext* m_hitContext = nullptr;
    std::string* m_order;
    char m_id;
    bool m_animated = false;
};

TriObject* OneVertex(float x)
{
    TriObject* tri = CreateNewTriObject();
    tri->GetMesh().setNumVerts(1);
    tri->GetMesh().setVert(0, Point3(x, 0.0f, 0.0f));
    return tri;
}

TEST(Pipeline, ModifiersApplyBottomToTopOnACopy)
{
    std::string order;
    TriObject* base = OneVertex(1.0f);
    DerivedObject* dobj = CreateDerivedObject(base);
    dobj->SetAFlag(A_LOCK_TARGET);
    ShiftX* bottom = new ShiftX(10.0f, &order, 'b');
    ShiftX* top = new ShiftX(100.0f, &order, 't');
    ASSERT_TRUE(dobj->AddModifier(bottom));
    ASSERT_TRUE(dobj->AddModifier(top)); // inserted above: index 0 is the top
    EXPECT_EQ(dobj->GetModifier(0), top);
    EXPECT_EQ(dobj->NumRefs(), 3);
    EXPECT_EQ(dobj->FindBaseObject(), base);

    top->m_animated = true;
    ObjectState os = dobj->Eval(320);
    EXPECT_EQ(order, "bt");
    ASSERT_NE(os.obj, base);
    EXPECT_EQ(static_cast<TriObject*>(os.obj)->GetMesh().getVert(0).x, 111.0f);
    EXPECT_EQ(base->GetMesh().getVert(0).x, 1.0f); // the base keeps its data
    EXPECT_TRUE(os.objValid == Interval(320, 479));

    // A disabled modifier is skipped; a change below drops the cached result.
    order.clear();
    bottom->DisableMod();
    base->NotifyDependents(FOREVER, PART_GEOM, REFMSG_CHANGE);
    os = dobj->Eval(320);
    EXPECT_EQ(order, "t");
    EXPECT_EQ(static_cast<TriObject*>(os.obj)->GetMesh().getVert(0).x, 101.0f);

    Box3 box;
    dobj->GetLocalBoundBox(320, nullptr, nullptr, box);
    EXPECT_EQ(box.pmax.x, 101.0f);

    ASSERT_TRUE(dobj->DeleteModifier(0));
    EXPECT_EQ(dobj->NumModifiers(), 1);
    EXPECT_FALSE(dobj->AddModifier(bottom, nullptr, 5)); // index beyond the stack
    dobj->DeleteAllRefsFromMe();
    dobj->DeleteThis();
}

// A rescale reaches the mesh below the modifiers once however often the
// derived object is asked, scales a dummy's box, and one undo takes both
// back.
TEST(Pipeline, RescalingWorldUnitsScalesMeshesAndDummyBoxesUndoably)
{
    std::string order;
    TriObject* base = OneVertex(2.0f);
    DerivedObject* dobj = CreateDerivedObject(base);
    dobj->SetAFlag(A_LOCK_TARGET);
    ASSERT_TRUE(dobj->AddModifier(new ShiftX(10.0f, &order, 'm')));
    DummyObject dummy;
    dummy.SetBox(Box3(Point3(-1.0f, -1.0f, 0.0f), Point3(1.0f, 1.0f, 2.0f)));

    std::vector<HoldStep*> steps;
    theHold.SetStepSink(
        [](HoldStep* s, const char*, void* ctx) { static_cast<std::vector<HoldStep*>*>(ctx)->push_back(s); }, &steps);
    theHold.Begin();
    dobj->ClearAFlagInHierarchy(A_WORK1);
    dobj->RescaleWorldUnits(2.54f);
    dobj->RescaleWorldUnits(2.54f);
    dummy.RescaleWorldUnits(2.54f);
    theHold.Accept("Rescale");
    theHold.SetStepSink(nullptr, nullptr);

    EXPECT_FLOAT_EQ(base->GetMesh().getVert(0).x, 5.08f);
    EXPECT_FLOAT_EQ(static_cast<TriObject*>(dobj->Eval(0).obj)->GetMesh().getVert(0).x, 15.08f);
    EXPECT_FLOAT_EQ(dummy.GetBox().pmax.z, 5.08f);
    ASSERT_EQ(steps.size(), 1u);
    steps[0]->Undo();
    EXPECT_FLOAT_EQ(static_cast<TriObject*>(dobj->Eval(0).obj)->GetMesh().getVert(0).x, 12.0f);
    EXPECT_FLOAT_EQ(dummy.GetBox().pmin.x, -1.0f);
    steps[0]->Redo();
    EXPECT_FLOAT_EQ(base->GetMesh().getVert(0).x, 5.08f);
    delete steps[0];
    dobj->ClearAFlag(A_LOCK_TARGET);
    dobj->DeleteAllRefsFromMe();
    dobj->DeleteThis();
}

// A node keeps the object Eval answers as its world state for every time of
// that object's validity, and other callers (the bounding boxes of a redraw)
// evaluate the derived object at the node's time too: within the validity
// they must get the same object, never a new one that deletes the kept one.
// A copy of a derived object copies its object and its modifiers in order
// (sharing what cannot be copied) and its contexts' boxes; the space-warp
// kind stays over the same object.
TEST(Pipeline, ACopiedDerivedObjectKeepsItsStackInOrder)
{
    std::string order;
    TriObject* base = OneVertex(1.0f);
    DerivedObject* dobj = CreateDerivedObject(base);
    dobj->SetAFlag(A_LOCK_TARGET);
    ShiftX* bottom = new ShiftX(10.0f, &order, 'b');
    ShiftX* top = new ShiftX(100.0f, &order, 't');
    ASSERT_TRUE(dobj->AddModifier(bottom, new ModContext(nullptr, new Box3(Point3(0, 0, 0), Point3(1, 2, 3)))));
    ASSERT_TRUE(dobj->AddModifier(top));

    auto* copy = static_cast<DerivedObject*>(CloneRefHierarchy(dobj));
    ASSERT_NE(nullptr, copy);
    copy->SetAFlag(A_LOCK_TARGET);
    EXPECT_NE(base, copy->GetObjRef());
    ASSERT_EQ(2, copy->NumModifiers());
    EXPECT_EQ(top, copy->GetModifier(0)) << "a modifier that cannot be copied is shared";
    EXPECT_EQ(bottom, copy->GetModifier(1));
    ASSERT_NE(nullptr, copy->GetModContext(1)->box);
    EXPECT_NE(dobj->GetModContext(1)->box, copy->GetModContext(1)->box);
    EXPECT_EQ(Point3(1, 2, 3), copy->GetModContext(1)->box->pmax);
    ObjectState os = copy->Eval(0);
    EXPECT_EQ(order, "bt");
    EXPECT_EQ(111.0f, static_cast<TriObject*>(os.obj)->GetMesh().getVert(0).x);

    DerivedObject* warps = new DerivedObject(base, true);
    auto* warpCopy = static_cast<DerivedObject*>(CloneRefHierarchy(warps));
    ASSERT_NE(nullptr, warpCopy);
    EXPECT_EQ(WSMDerivObjClassID, warpCopy->ClassID());
    EXPECT_EQ(base, warpCopy->GetObjRef());
    warpCopy->DeleteThis();
    warps->DeleteThis();
    copy->DeleteThis();
    dobj->DeleteThis();
}

// A modifier the stack names by its own name rather than its class's.
class NamedShift : public ShiftX {
  public:
    NamedShift(const char* name, std::string* order) : ShiftX(0.0f, order, 'n'), m_name(name) {}
    CStr GetObjectName() override { return CStr(m_name); }

  private:
    const char* m_name;
};

// The track tree lists a derived object's modifiers top first, by the
// names the stack shows, then its object; a space-warp derived object lists
// its bindings alone (the node lists the object below them).  Adding and
// deleting modifiers renumbers the object.
TEST(Pipeline, ADerivedObjectAnswersItsModifiersThenItsObjectAsSubAnims)
{
    std::string order;
    TriObject* base = OneVertex(1.0f);
    DerivedObject* dobj = CreateDerivedObject(base);
    dobj->SetAFlag(A_LOCK_TARGET);
    NamedShift* bottom = new NamedShift("Bend", &order);
    NamedShift* top = new NamedShift("Twist", &order);
    ASSERT_TRUE(dobj->AddModifier(bottom));
    ASSERT_TRUE(dobj->AddModifier(top));

    ASSERT_EQ(3, dobj->NumSubs());
    const struct {
        Animatable* sub;
        const char* name;
        int ref;
    } rows[] = {{top, "Twist", 1}, {bottom, "Bend", 2}, {base, "Object (Editable Mesh)", 0}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].sub, dobj->SubAnim(i));
        EXPECT_STREQ(rows[i].name, dobj->SubAnimName(i).data());
        EXPECT_EQ(rows[i].ref, dobj->SubNumToRefNum(i));
        EXPECT_EQ(dobj->SubAnim(i), dobj->GetReference(dobj->SubNumToRefNum(i)));
    }
    SetStackObjectOwnName(bottom, "Soft Bend");
    EXPECT_STREQ("Soft Bend", dobj->SubAnimName(1).data()) << "the name the user gave it in the stack";
    SetStackObjectOwnName(bottom, "");
    EXPECT_STREQ("Bend", dobj->SubAnimName(1).data());
    for (int outside : {-1, 3}) {
        EXPECT_EQ(nullptr, dobj->SubAnim(outside));
        EXPECT_EQ(-1, dobj->SubNumToRefNum(outside));
    }

    ASSERT_TRUE(dobj->DeleteModifier(0));
    EXPECT_EQ(2, dobj->NumSubs());
    EXPECT_EQ(base, dobj->SubAnim(1));

    DerivedObject* warps = new DerivedObject(dobj, true);
    warps->SetAFlag(A_LOCK_TARGET);
    EXPECT_EQ(0, warps->NumSubs()) << "the object below is the node's to list";
    NamedShift* warp = new NamedShift("Wave", &order);
    ASSERT_TRUE(warps->AddModifier(warp));
    ASSERT_EQ(1, warps->NumSubs());
    EXPECT_EQ(warp, warps->SubAnim(0));
    EXPECT_STREQ("Wave", warps->SubAnimName(0).data());
    EXPECT_EQ(nullptr, warps->SubAnim(1));
    EXPECT_EQ(-1, warps->SubNumToRefNum(1));
    warps->DeleteThis();
    dobj->DeleteThis();
}

// A plug-in object whose class gives no name of its own.
class UnnamedMesh : public TriObject {
  public:
    Class_ID ClassID() override { return Class_ID(0x7E570A11, 0); }
    void GetClassName(CStr& name) override { name = CStr(); }
};

class UnnamedMeshClass : public ClassDesc {
  public:
    int IsPublic() override { return 1; }
    void* Create(BOOL) override { return new UnnamedMesh; }
    const char* ClassName() override { return "Plain Mesh"; }
    SClass_ID SuperClassID() override { return GEOMOBJECT_CLASS_ID; }
    Class_ID ClassID() override { return Class_ID(0x7E570A11, 0); }
    const char* Category() override { return ""; }
};

// The track view's row of a derived object's base object carries a name
// even when the object's class gives none: the name its class registered.
TEST(Pipeline, AnUnnamedBaseObjectsRowTakesItsRegisteredClassName)
{
    DerivedObject* dobj = CreateDerivedObject(new UnnamedMesh);
    dobj->SetAFlag(A_LOCK_TARGET);
    std::string order;
    ASSERT_TRUE(dobj->AddModifier(new NamedShift("Bend", &order)));
    EXPECT_STREQ("Object ()", dobj->SubAnimName(1).data()) << "a class nobody registered";

    DllDir dir;
    UnnamedMeshClass registered;
    dir.ClassDir().AddClass(&registered, -1, 0);
    DllDir* previous = GetCoreDllDir();
    RegisterDllDirWithCore(&dir);
    EXPECT_STREQ("Object (Plain Mesh)", dobj->SubAnimName(1).data());
    EXPECT_STREQ("Plain Mesh", dobj->GetObjRef()->GetObjectName().data());
    RegisterDllDirWithCore(previous);
    dir.ClassDir().DeleteClass(&registered);
    dobj->DeleteAllRefsFromMe();
    dobj->DeleteThis();
}

TEST(Pipeline, TheResultServesEveryTimeOfItsValidity)
{
    std::string order;
    DerivedObject* dobj = CreateDerivedObject(OneVertex(1.0f));
    dobj->SetAFlag(A_LOCK_TARGET);
    ShiftX* shift = new ShiftX(10.0f, &order, 's');
    ASSERT_TRUE(dobj->AddModifier(shift));

    const Object* still = dobj->Eval(0).obj;
    Box3 box;
    dobj->GetWorldBoundBox(160, nullptr, nullptr, box);
    EXPECT_EQ(dobj->Eval(160).obj, still);
    EXPECT_EQ(order, "s") << "evaluated once for all time";

    // An animated modifier's result holds for its frame only.
    shift->m_animated = true;
    shift->NotifyDependents(FOREVER, PART_GEOM, REFMSG_CHANGE);
    order.clear();
    const Object* frame = dobj->Eval(0).obj;
    EXPECT_EQ(dobj->Eval(159).obj, frame);
    EXPECT_EQ(order, "s");
    dobj->Eval(160);
    EXPECT_EQ(order, "ss");
    // How long the kept result holds, within a range asked about.
    EXPECT_EQ(dobj->CompNoEvalInterval(170, FOREVER, 0, 0), Interval(160, 319));
    EXPECT_EQ(dobj->CompNoEvalInterval(170, Interval(0, 200), 0, 0), Interval(160, 200));
    EXPECT_TRUE(dobj->CompNoEvalInterval(0, FOREVER, 0, 0).Empty());
    dobj->DeleteAllRefsFromMe();
    dobj->DeleteThis();
}

// The Modify task switches the modifiers above the level it edits off
// through their applications; the evaluation must follow at once, and an
// application must stay with its modifier when the stack changes around it.
TEST(Pipeline, ModAppsFollowTheirModifiersAndGateTheEvaluation)
{
    std::string order;
    DerivedObject* dobj = CreateDerivedObject(OneVertex(1.0f));
    dobj->SetAFlag(A_LOCK_TARGET);
    ShiftX* bottom = new ShiftX(10.0f, &order, 'b');
    ShiftX* top = new ShiftX(100.0f, &order, 't');
    ASSERT_TRUE(dobj->AddModifier(bottom));
    ASSERT_TRUE(dobj->AddModifier(top));
    EXPECT_EQ(dobj->GetModApp(2), nullptr);
    EXPECT_EQ(dobj->GetModApp(-1), nullptr);

    ModApp* topApp = dobj->GetModApp(0);
    ModApp* bottomApp = dobj->GetModApp(1);
    ASSERT_NE(topApp, nullptr);
    EXPECT_EQ(dobj->GetModApp(0), topApp); // kept, not made again
    EXPECT_EQ(topApp->GetModifier(), top);
    EXPECT_EQ(bottomApp->GetModContext(), dobj->GetModContext(1));
    EXPECT_EQ(topApp->SuperClassID(), MODAPP_CLASS_ID);
    // The application hit-tests its modifier in its own context.
    EXPECT_EQ(bottomApp->HitTest(0, nullptr, 0, 0, 0, nullptr, nullptr), 'b');
    EXPECT_EQ(bottom->m_hitContext, dobj->GetModContext(1));

    dobj->Eval(0); // cached: the disable below must drop it
    order.clear();
    topApp->Disable();
    EXPECT_EQ(static_cast<TriObject*>(dobj->Eval(0).obj)->GetMesh().getVert(0).x, 11.0f);
    EXPECT_EQ(order, "b");
    topApp->Enable();
    EXPECT_EQ(static_cast<TriObject*>(dobj->Eval(0).obj)->GetMesh().getVert(0).x, 111.0f);

    // The flags word carries the being-edited bit and nothing else changes.
    topApp->SetFlag(MODAPP_BEING_EDITED);
    EXPECT_EQ(topApp->GetFlags(), MODAPP_BEING_EDITED);
    EXPECT_TRUE(topApp->IsEnabled());
    topApp->SetFlag(MODAPP_BEING_EDITED, FALSE);
    EXPECT_EQ(topApp->GetFlags(), 0u);

    // A new top moves the applications down with their modifiers.
    ShiftX* newTop = new ShiftX(1000.0f, &order, 'n');
    ASSERT_TRUE(dobj->AddModifier(newTop));
    EXPECT_EQ(dobj->GetModApp(1), topApp);
    EXPECT_EQ(topApp->GetModifier(), top);
    EXPECT_NE(dobj->GetModApp(0), topApp);
    ASSERT_TRUE(dobj->DeleteModifier(0));
    EXPECT_EQ(dobj->GetModApp(0), topApp);
    EXPECT_EQ(dobj->GetModApp(1), bottomApp);
    dobj->DeleteAllRefsFromMe();
    dobj->DeleteThis();
}

TEST(Pipeline, BuiltinClassesEnterTheDirectory)
{
    DllDir dir;
    dir.AddBuiltinClasses();
    ClassDirectory& cd = dir.ClassDir();
    struct Case {
        SClass_ID sclass;
        Class_ID cid;
        bool isPublic;
    };
    const Case cases[] = {
        {GEN_DERIVOB_CLASS_ID, derivObjClassID, false},
        {GEN_DERIVOB_CLASS_ID, WSMDerivObjClassID, false},
        {GEOMOBJECT_CLASS_ID, triObjectClassID, false},
        {HELPER_CLASS_ID, Class_ID(0x876234, 0), true},
        {CTRL_FLOAT_CLASS_ID, Class_ID(LININTERP_FLOAT_CLASS_A, 0), true},
        {CTRL_POSITION_CLASS_ID, Class_ID(LININTERP_POSITION_CLASS_A, 0), true},
        {CTRL_ROTATION_CLASS_ID, Class_ID(LININTERP_ROTATION_CLASS_A, 0), true},
        {CTRL_SCALE_CLASS_ID, Class_ID(LININTERP_SCALE_CLASS_A, 0), true},
        {CTRL_MATRIX3_CLASS_ID, Class_ID(PRS_CONTROL_CLASS_A, 0), true},
    };
    for (const Case& c : cases) {
        ClassEntry* entry = cd.FindClassEntry(c.sclass, c.cid);
        ASSERT_NE(entry, nullptr) << c.cid.PartA();
        EXPECT_EQ(entry->IsPublic() != 0, c.isPublic) << c.cid.PartA();
        ReferenceTarget* obj = static_cast<ReferenceTarget*>(entry->CD()->Create(FALSE));
        EXPECT_TRUE(obj->ClassID() == c.cid) << c.cid.PartA();
        EXPECT_EQ(obj->SuperClassID(), c.sclass) << c.cid.PartA();
        obj->DeleteAllRefsFromMe();
        obj->DeleteThis();
    }
    SubClassList* helpers = cd.GetClassList(HELPER_CLASS_ID);
    EXPECT_EQ(helpers->Count(ACC_PUBLIC), 1);
    SubClassList* derived = cd.GetClassList(GEN_DERIVOB_CLASS_ID);
    EXPECT_EQ(derived->Count(ACC_PUBLIC), 0);
    EXPECT_EQ(derived->Count(ACC_ALL), 2);
    EXPECT_EQ(derived->GetFirst(ACC_ALL), 0);
    EXPECT_EQ(derived->GetNext(ACC_ALL), 1);
    EXPECT_EQ(derived->GetNext(ACC_ALL), -1);
}

TEST(Pipeline, DummyBoxFollowsTheTransform)
{
    DummyObject* dummy = new DummyObject;
    Box3 b;
    b += Point3(-1.0f, -1.0f, -1.0f);
    b += Point3(1.0f, 1.0f, 1.0f);
    dummy->SetBox(b);
    Matrix3 tm;
    tm.SetTrans(Point3(5.0f, 0.0f, 0.0f));
    Box3 out;
    dummy->GetDeformBBox(0, out, &tm);
    EXPECT_EQ(out.pmin.x, 4.0f);
    EXPECT_EQ(out.pmax.x, 6.0f);
    dummy->DeleteThis();
}

// A group head recomputes its box only outside the dummy's validity, so a
// new dummy must start out of date at every time.
TEST(Pipeline, DummyValidityStartsEmptyAndHoldsWhatIsSet)
{
    DummyObject* dummy = new DummyObject;
    EXPECT_FALSE(dummy->GetValidity().InInterval(0));
    dummy->SetValidity(Interval(0, 160));
    EXPECT_TRUE(dummy->GetValidity().InInterval(160));
    EXPECT_FALSE(dummy->GetValidity().InInterval(161));
    dummy->SetValidity(NEVER);
    EXPECT_FALSE(dummy->GetValidity().InInterval(0));
    dummy->DeleteThis();
}

// Records each entry as "name@index"; stops after `stopAfter` entries.
class PipelineLog : public GeomPipelineEnumProc {
  public:
    int proc(ReferenceTarget* object, DerivedObject* derived, int index) override
    {
        std::string name = object == base ? "base" : (object == empty ? "empty" : "mod");
        if (derived)
            name += "@" + std::to_string(index);
        entries.push_back(name);
        return static_cast<int>(entries.size()) == stopAfter ? PIPE_ENUM_STOP : PIPE_ENUM_CONTINUE;
    }
    ReferenceTarget* base = nullptr;
    ReferenceTarget* empty = nullptr;
    std::vector<std::string> entries;
    int stopAfter = -1;
};

class WarpedNode : public INode {
  public:
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
    Object* GetWSMDerivedObject() override { return warps; }
    Object* GetObjectBelowSpaceWarps() override { return warps ? warps->GetObjRef() : nullptr; }
    DerivedObject* warps = nullptr;
};

// Space warps over two modifiers over an empty derived object over the
// base: top of each stack first, the empty one only when asked for, and
// a stop ends the walk.
TEST(Pipeline, TheGeomPipelineIsWalkedFromTheSpaceWarpsDownToTheBase)
{
    std::string order;
    TriObject* base = OneVertex(1.0f);
    DerivedObject* empty = CreateDerivedObject(base);
    DerivedObject* dobj = CreateDerivedObject(empty);
    ASSERT_TRUE(dobj->AddModifier(new ShiftX(1.0f, &order, 'b')));
    ASSERT_TRUE(dobj->AddModifier(new ShiftX(1.0f, &order, 't')));
    WarpedNode node;
    node.warps = new DerivedObject(dobj, true);
    node.warps->SetAFlag(A_LOCK_TARGET);
    ASSERT_TRUE(node.warps->AddModifier(new ShiftX(1.0f, &order, 'w')));

    const struct {
        bool includeEmpty;
        int stopAfter;
        std::vector<std::string> entries;
        bool finished;
    } cases[] = {
        {false, -1, {"mod@0", "mod@0", "mod@1", "base"}, true},
        {true, -1, {"mod@0", "mod@0", "mod@1", "empty", "base"}, true},
        {false, 2, {"mod@0", "mod@0"}, false},
        {true, 4, {"mod@0", "mod@0", "mod@1", "empty"}, false},
    };
    for (const auto& c : cases) {
        PipelineLog log;
        log.base = base;
        log.empty = empty;
        log.stopAfter = c.stopAfter;
        EXPECT_EQ(c.finished, EnumGeomPipeline(&log, &node, c.includeEmpty));
        EXPECT_EQ(c.entries, log.entries) << c.includeEmpty << " " << c.stopAfter;
    }
    PipelineLog fromObject;
    fromObject.base = base;
    EXPECT_TRUE(EnumGeomPipeline(&fromObject, static_cast<Object*>(base)));
    EXPECT_EQ(std::vector<std::string>{"base"}, fromObject.entries);
    EXPECT_TRUE(EnumGeomPipeline(&fromObject, static_cast<INode*>(nullptr)));
    node.warps->DeleteThis();
}

// Writes each collapse notice it gets as "<id>pre@index" or
// "<id>post@index"; a post notice also names whether it came with the
// collapsed object.
class NoticeLog {
  public:
    void Pre(char id, INode* node, int index) { Add(id, "pre", node, index); }
    void Post(char id, INode* node, Object* collapsed, int index)
    {
        Add(id, collapsed == made ? "post" : "post(wrong object)", node, index);
    }
    INode* node = nullptr;
    Object* made = nullptr;
    std::vector<std::string> entries;

  private:
    void Add(char id, const char* what, INode* got, int index)
    {
        entries.push_back(std::string(1, id) + what + (got == node ? "" : "(wrong node)") + "@" +
                          std::to_string(index));
    }
};

class NoticedModifier : public ShiftX {
  public:
    NoticedModifier(NoticeLog* log, char id, Class_ID cid = Class_ID(0x5111, 0))
        : ShiftX(0.0f, &m_order, id), m_log(log), m_cid(cid)
    {
    }
    Class_ID ClassID() override { return m_cid; }
    void NotifyPreCollapse(INode* node, DerivedObject*, int index) override { m_log->Pre(m_id, node, index); }
    void NotifyPostCollapse(INode* node, Object* collapsed, DerivedObject*, int index) override
    {
        m_log->Post(m_id, node, collapsed, index);
    }

  private:
    std::string m_order;
    NoticeLog* m_log;
    Class_ID m_cid;
};

// The notices around a collapse reach every level from where the walk
// starts down to the base, except a level of class (1, 0), which no
// stack owns.
TEST(Pipeline, CollapseNoticesReachEachLevelFromTheStartDown)
{
    NoticeLog log;
    WarpedNode node;
    log.node = &node;
    TriObject* base = OneVertex(1.0f);
    log.made = base;
    DerivedObject* dobj = CreateDerivedObject(base);
    dobj->SetAFlag(A_LOCK_TARGET);
    ASSERT_TRUE(dobj->AddModifier(new NoticedModifier(&log, 'c')));
    ASSERT_TRUE(dobj->AddModifier(new NoticedModifier(&log, 'g', Class_ID(1, 0))));
    ASSERT_TRUE(dobj->AddModifier(new NoticedModifier(&log, 'b')));
    ASSERT_TRUE(dobj->AddModifier(new NoticedModifier(&log, 'a')));

    const struct {
        bool pre;
        int from;
        std::vector<std::string> entries;
    } cases[] = {
        {true, 0, {"apre@0", "bpre@1", "cpre@3"}},
        {false, 0, {"apost@0", "bpost@1", "cpost@3"}},
        {true, 1, {"bpre@1", "cpre@3"}},
        {false, 3, {"cpost@3"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        log.entries.clear();
        NotifyCollapseEnumProc notify(c.pre, &node, c.pre ? nullptr : base);
        EXPECT_TRUE(EnumGeomPipelineFrom(&notify, dobj, c.from));
        EXPECT_EQ(c.entries, log.entries);
    }
    dobj->ClearAFlag(A_LOCK_TARGET);
    dobj->DeleteThis();
}

void* CloneNumber(const void* data)
{
    return new int(*static_cast<const int*>(data));
}

void FreeNumber(void* data)
{
    delete static_cast<int*>(data);
}

// A context's copy (a derived object's clone makes one per modifier) has
// its own copy of the local data when the modifier gave a copy function,
// and no local data when it gave none.
TEST(Pipeline, AContextsCopyHasItsOwnLocalDataWhenTheModifierCanCopyIt)
{
    for (bool copies : {true, false}) {
        SCOPED_TRACE(copies);
        std::string order;
        DerivedObject* dobj = CreateDerivedObject(OneVertex(1.0f));
        dobj->SetAFlag(A_LOCK_TARGET);
        ASSERT_TRUE(dobj->AddModifier(new ShiftX(1.0f, &order, 'a')));
        ModContext* context = dobj->GetModContext(0);
        context->tm = new Matrix3();
        context->localData = new int(5);
        context->freeLocalData = FreeNumber;
        context->cloneLocalData = copies ? CloneNumber : nullptr;

        std::unique_ptr<ModContext> copy(context->Clone());
        auto* clone = static_cast<DerivedObject*>(dobj->Clone(NoRemap()));
        for (ModContext* made : {copy.get(), clone->GetModContext(0)}) {
            ASSERT_TRUE(made && made->tm);
            EXPECT_NE(context->tm, made->tm);
            if (!copies) {
                EXPECT_EQ(nullptr, made->localData);
                continue;
            }
            ASSERT_TRUE(made->localData);
            EXPECT_NE(context->localData, made->localData);
            EXPECT_EQ(5, *static_cast<int*>(made->localData));
        }
        clone->DeleteThis();
        dobj->ClearAFlag(A_LOCK_TARGET);
        dobj->DeleteThis();
    }
}

} // namespace
