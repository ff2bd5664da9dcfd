// Object creation by clicks in the viewports.  The Create task hands a
// class to the manager, which makes one object of it in advance (so its
// parameters show), pushes the creation mode and feeds the viewport's
// mouse messages to the object's creation procedure; the first click puts
// the object in a new node, makes its kind visible and selects it (or, for
// a new shape with the separate-shape option off, keeps the selected shape
// to attach it to); a complete object accepts the undo step and a fresh
// object waits for the next click.  One manager for the run; it calls the
// scene core only after InitCreationManager.
#pragma once

#include <orvane/Reference.h>
#include <orvane/interact/CommandMode.h>

#include <tessal/Matrix3.h>

#include <windows.h>

class ClassDesc;
class CreateMouseCallBack;
class INode;
class Interface;
class Object;
class ViewExp;

// Object flags the manager sets on the object it made: not yet in a node,
// and its parameters open for creation.
constexpr DWORD kObjectNotInNode = 0x20;
constexpr DWORD kObjectInCreation = 0x40;

// The creation mode: class 9, id 400.
class CreateCommandMode : public CommandMode {
  public:
    int Class() override { return CREATE_COMMAND; }
    int ID() override { return MODE_ID_CREATE; }
    MouseCallBack* MouseProc(int* numPoints) override;
    SceneRedrawHandler* ChangeFGProc() override { return CHANGE_FG_SELECTED; }
    BOOL ChangeFG(CommandMode* oldMode) override;
    void EnterMode() override;
    void ExitMode() override;
};

// The mouse procedure of the creation mode.
class CreationProc : public MouseCallBack {
  public:
    int proc(HWND hwnd, int msg, int point, int flags, IPoint2 m) override;
    int override(int mode) override;
    BOOL SupportAutoGrid() override { return TRUE; }
    BOOL IsLastPoint() override;
};

class CreationManager : public ReferenceMaker {
  public:
    // Begins creating objects of the class with the interface the given
    // one reports for creation: the object made in advance, then the mode.
    int Start(Interface* ip, ClassDesc* cd);
    // Ends the run (End) and takes the mode off the stack.  The run lasts
    // from Start to Stop: modes pushed over the creation mode leave it be.
    int Stop(Interface* ip, ClassDesc* cd);
    // A node of the current class at `tm` on the construction plane,
    // finishing an unfinished object first; answers the object.
    Object* CreateNodeAt(const Matrix3& tm);
    // Moves the node being created to `tm` on the construction plane.
    void SetCreateTM(const Matrix3& tm);

    // The steps the mode and the procedure call.
    void Begin(Interface* ip, ClassDesc* cd);
    // Lets go of the object (dropping it when no node holds it) and of its
    // creation callback.
    void End();
    int Proc(HWND hwnd, int msg, int point, int flags, IPoint2 m);
    CreateMouseCallBack* Callback() const { return m_callback; }
    Interface* CreationInterface() const { return m_ip; }

    // What tests look at.
    Object* CurrentObject() const { return m_object; }
    INode* CurrentNode() const { return m_node; }
    BOOL IsCreating() const { return m_creating ? TRUE : FALSE; }
    INode* GetAttachTarget() const { return m_attachTarget; }

    // Scene notifications 13 and 27 (a new shape waiting to be attached
    // starts over).
    void OnSceneNotice();

    // ---- the reference to the node being created ----
    SClass_ID SuperClassID() override { return REF_MAKER_CLASS_ID; }
    int NumRefs() override { return 1; }
    RefTargetHandle GetReference(int i) override;
    void SetReference(int i, RefTargetHandle target) override;
    RefResult NotifyRefChanged(Interval, RefTargetHandle target, PartID&, RefMessage message) override;
    BOOL IsRealDependency(ReferenceTarget*) override { return FALSE; }

  private:
    int OnClick(ViewExp* vpt, HWND hwnd, int point, int flags, IPoint2 m, bool* endStep);
    int OnMove(ViewExp* vpt, int point, int flags, IPoint2 m, bool* endStep);
    int OnAbortOrRightClick(ViewExp* vpt, int msg, int point, int flags, IPoint2 m, bool* endStep);
    int OnFreeMove(ViewExp* vpt, int point, int flags, IPoint2 m);
    bool StartsNewObject() const;
    int StartNode(ViewExp* vpt, HWND hwnd, IPoint2 m, int flags, bool* endStep);
    int AfterCallback(int result, bool finishGrid, bool* endStep);
    int CallCallback(ViewExp* vpt, int msg, int point, int flags, IPoint2 m);
    int Abort();
    void NewObject();
    void FinishPrevious();
    void MakeNodeForObject();
    void ChooseAttachAndSelect();
    void ApplyDisplayFilters();
    void SetNodeTransformAndRecord();
    void ForgetNode();
    void DropWaitingObject();
    void ResetForNext();
    void AttachOnCreate(INode* newNode);
    void ApplyNodeTransformFromPlane(const Matrix3& tm);

    Interface* m_ip = nullptr;
    ClassDesc* m_cd = nullptr;
    Object* m_object = nullptr;
    INode* m_node = nullptr;
    CreateMouseCallBack* m_callback = nullptr;
    bool m_creating = false;
    bool m_clean = true;
    DWORD m_savedPutCount = 0;
    Matrix3 m_createTM;
    // The construction plane of the current click.
    Matrix3 m_planeTM;
    INode* m_attachTarget = nullptr;
    // The interface and class of the last Start, for the scene notices.
    Interface* m_lastIp = nullptr;
    ClassDesc* m_lastCd = nullptr;
};

CreationManager& TheCreationManager();
CreateCommandMode* GetCreateCommandMode();

// Registers and drops the manager's scene notifications (start-up and
// shutdown); the shutdown also lets go of the object made in advance.
void InitCreationManager();
void ShutdownCreationManager();

// The hide-by-category bits a created object of this kind clears (-253:
// a geometric object that calls itself particle-like).
int CreationHideBitsOfKind(int superClass);
// The kind of an object for those bits.
int CreationKindOfObject(Object* object);
