/*
 * Runs the viewport pick mode that takes a clicked object's material into the editor's active
 * slot. ToggleMtlPickMode hands one static callback object to the host, which then drives it:
 * HitTest remembers the node under the cursor, Pick passes that node to PickMtlFromNode, and
 * EnterMode and ExitMode keep the button and s_pickActive in step with the mode. PickMtlFromNode
 * itself needs no running mode and can be called with a node directly.
 */
#include <zirod/MtlPickMode.h>

#include <zirod/EditorControls.h>
#include <zirod/MtlEditor.h>
#include <zirod/MtlEditorWindow.h>

#include <services/AppShellServices.h>
#include <services/CmdPanelServices.h>

#include <lexari/ResourceManager.h>
#include <orvane/CoreInterface.h>
#include <orvane/ExtInterfaces.h>
#include <orvane/INode.h>
#include <orvane/Interface.h>
#include <orvane/Object.h>
#include <orvane/interact/PickMode.h>

namespace {

constexpr int kPickCursorModule = 1;
constexpr int kPickCursor = 121;
constexpr int kPickHitCursor = 122;
constexpr UINT kMsgPickModeEnded = 0x4421;
constexpr int kCreateTaskId = 60000;
constexpr int kModifyTaskId = 60001;
// The multi/sub-object material, whose sub-materials faces pick by id.
const Class_ID kMultiMtlClass(512, 0);

// Written only by EnterMode and ExitMode, so it follows the mode even when something other than
// ToggleMtlPickMode ends it.
bool s_pickActive = false;

void CheckPickButton(bool on)
{
    ZirodCheckButton(kZirodPickButton, on);
}

// Nodes whose object can carry a material and that have one.
bool PickableNode(INode* node)
{
    // A node without a material is turned down before its object is evaluated. The class tested
    // below is that of the evaluated object at the editor's current time.
    if (!node || !node->GetNodeMaterial())
        return false;
    const ObjectState& state = node->EvalWorldStateAt(GetTheMtlEditor()->CurrentTime());
    if (!state.obj)
        return false;
    const SClass_ID sclass = state.obj->SuperClassID();
    return sclass == GEOMOBJECT_CLASS_ID || sclass == SHAPE_CLASS_ID || sclass == HELPER_CLASS_ID;
}

class MtlEditorPickMode : public PickModeCallback, public PickNodeCallback {
  public:
    BOOL HitTest(Interface* ip, HWND hwnd, ViewExp*, IPoint2 m, int) override
    {
        m_hit = ip ? ip->PickNode(hwnd, m, this) : nullptr;
        return m_hit != nullptr;
    }
    BOOL Pick(Interface*, ViewExp*) override
    {
        PickMtlFromNode(m_hit);
        return TRUE;
    }
    void EnterMode(Interface*) override
    {
        CheckPickButton(true);
        s_pickActive = true;
    }
    void ExitMode(Interface*) override
    {
        CheckPickButton(false);
        s_pickActive = false;
        // Posted, not sent, so the window handles it after this callback has returned.
        if (HWND window = GetTheMtlEditor()->MtlEditorGetWindow())
            PostMessageA(window, kMsgPickModeEnded, 0, 0);
    }
    HCURSOR GetDefCursor(Interface*) override { return Cursor(kPickCursor); }
    HCURSOR GetHitCursor(Interface*) override { return Cursor(kPickHitCursor); }
    PickNodeCallback* GetFilter() override { return this; }
    BOOL Filter(INode* node) override { return PickableNode(node) ? TRUE : FALSE; }

  private:
    static HCURSOR Cursor(int id)
    {
        ResourceManager* res = getResMgr();
        return res->getCursor(id, res->getHInst(kPickCursorModule));
    }
    INode* m_hit = nullptr;
};

MtlEditorPickMode s_mtlPickMode;

// The sub-material the selected faces of the Modify panel's object name,
// or `mtl` itself.
Mtl* FaceSubMaterial(INode* node, Mtl* mtl)
{
    if (!GetAutoSubMtlAssignmentPref() || GetCurrentTaskId() != kModifyTaskId || !(mtl->ClassID() == kMultiMtlClass))
        return mtl;
    Object* object = CommandPanelCurrentObject();
    // The index itself is not used here; what counts is that the panel's object belongs to this
    // node, since its face selection says nothing about another node.
    int index = 0;
    if (!object || !ZirodFindSubMtlIndex(node, object, index))
        return mtl;
    auto* faces = static_cast<IFaceMtlID*>(object->GetInterface(I_FACE_MTLID));
    if (!faces)
        return mtl;
    // With 5 sub-materials, id 2 gives the third one; -1, 5 or an empty place keeps the whole
    // material.
    const int id = faces->GetSelFaceMtlID();
    if (id < 0 || id >= mtl->NumSubMtls() || !mtl->GetSubMtl(id))
        return mtl;
    return mtl->GetSubMtl(id);
}

} // namespace

void ToggleMtlPickMode()
{
    Interface* ip = GetCOREInterface();
    if (!ip)
        return;
    if (s_pickActive) {
        ip->ClearPickMode();
        return;
    }
    if (GetCurrentTaskId() == kCreateTaskId)
        StopCreating();
    ip->SetPickMode(&s_mtlPickMode);
}

bool MtlPickModeActive()
{
    return s_pickActive;
}

void PickMtlFromNode(INode* node)
{
    Mtl* mtl = node ? node->GetNodeMaterial() : nullptr;
    if (!mtl)
        return;
    mtl = FaceSubMaterial(node, mtl);
    MtlEditor* editor = GetTheMtlEditor();
    // Other slots holding the same material are detached before it goes into the active slot; the
    // active slot is passed over, as it is filled next.
    for (int slot = 0; slot < kZirodSlots; ++slot) {
        if (editor->MtlEditorGetSlotMtl(slot) == mtl && slot != editor->ActiveSlot())
            editor->ZirodDetachSlot(slot);
    }
    editor->MtlEditorPutMtlToSlot(editor->ActiveSlot(), mtl);
    editor->MtlEditorUpdateBrackets();
}

BOOL ZirodFindSubMtlIndex(INode* node, Object* object, int& id)
{
    // Walks from the outermost derived object down to the base object. The place found counts
    // within one derived object, not over the whole pipeline. A match with the base object does
    // not write id, so the caller sets it to 0 beforehand, as FaceSubMaterial does.
    Object* current = node ? node->GetObjectRef() : nullptr;
    while (current && current->SuperClassID() == GEN_DERIVOB_CLASS_ID) {
        auto* derived = static_cast<DerivedObject*>(current);
        for (int i = 0; i < derived->NumModifiers(); ++i) {
            if (static_cast<void*>(derived->GetModifier(i)) == static_cast<void*>(object)) {
                id = i;
                return TRUE;
            }
        }
        current = derived->GetObjRef();
    }
    return current && current == object ? TRUE : FALSE;
}
