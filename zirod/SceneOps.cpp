/*
 * Carries out the material editor's commands on the scene and the library: assign to the
 * selection, put to scene, put to library, reset, and select by material. Some act on the top
 * material of the active slot, others on the edited one, which may be a different one. Before an
 * assignment ZirodOkMtlForScene makes sure that the material has a name and settles a clash with a
 * namesake in the scene's list. Assignments and put-to-scene go through theHold, with records that
 * keep displaced materials alive for undo. Views and buttons are refreshed after the change, so
 * that they show the new state.
 */
#include <zirod/SceneOps.h>

#include <zirod/EditorControls.h>
#include <zirod/MtlEditor.h>
#include <zirod/MtlUsage.h>
#include <zirod/SceneMaterials.h>
#include <zirod/intern/EditorParts.h>
#include <zirod/intern/MtlKeeper.h>
#include <zirod/intern/RadioChoice.h>
#include <zirod/intern/ZirodIds.h>

#include <scene/BaseNode.h>
#include <scene/SceneServices.h>
#include <services/AppShellServices.h>
#include <services/FileServices.h>
#include <services/ModeServices.h>
#include <services/RenderServices.h>
#include <services/SelectServices.h>

#include <aidra/HelpSys.h>
#include <baskel/CStr.h>
#include <lexari/ResourceManager.h>
#include <modal/ModalQuestion.h>
#include <orvane/HitByNameDlg.h>
#include <orvane/Hold.h>
#include <orvane/INode.h>
#include <orvane/builtin/MtlLib.h>
#include <orvane/controls/UIServices.h>
#include <quenta/MacroRecorder.h>

#include <string>
#include <vector>

namespace {

constexpr int kOpsDialogsModule = 1;
constexpr int kLibraryDialogModule = 3;
constexpr int kNameDialog = 114;
constexpr int kNameEdit = 1195;
constexpr int kClashDialog = 107;
constexpr int kClashReplace = 1122;
constexpr int kClashRename = 1123;
constexpr int kClashName = 1124;
constexpr int kResetDialog = 196;
constexpr int kResetBoth = 1180;
constexpr int kResetCopy = 1181;
constexpr int kLibraryNameDialog = 186;
constexpr int kLibraryNameEdit = 1443;
constexpr int kLibraryHelpTopic = 11200;

// Longest names the dialogs take, without the terminator.
constexpr int kMaxMtlName = 254;
constexpr int kMaxLibraryName = 255;

constexpr int kIdsLibraryHasName = 10137;
constexpr int kIdsPutWhichToLibrary = 10143;
constexpr int kIdsAssignToSelection = 10265;
constexpr int kIdsResetUnusedMtl = 10375;
constexpr int kIdsPutToScene = 10516;
constexpr int kIdsSelectByMtlTitle = 10202;
constexpr int kIdsSelectByMtlButton = 10207;

constexpr RefMessage kMsgReloadDependents = 258;
constexpr RefMessage kMsgParamsChanged = REFMSG_CHANGE;
constexpr int kRedrawAfterAssign = 2;
constexpr int kAllViews = 0xFF;

MtlEditor* OpsEditor()
{
    return GetTheMtlEditor();
}

// A missing string becomes an empty one, since a std::string must not be built from a null
// pointer.
std::string String(int id, int module = 0)
{
    const char* text = getResMgr()->getString(id, module);
    return text ? text : "";
}

HWND MainWindow()
{
    return GetAppShellServices().GetAppMainWindow();
}

// ---- the name dialogs ----

struct NameRequest {
    std::string name;
    // Counted in characters without the terminator; NameDlgProc makes its buffer one longer.
    int maxLength;
    int edit;
};

// Serves both name dialogs; the NameRequest passed at creation says which edit field to use and
// how long the name may be. The request is written to on OK and left as it was on Cancel.
INT_PTR CALLBACK NameDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Null until WM_INITDIALOG has stored the pointer, so a message that comes earlier must not
    // read through it.
    auto* request = reinterpret_cast<NameRequest*>(GetWindowLongPtrA(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG:
        request = reinterpret_cast<NameRequest*>(lParam);
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        CenterWindow(dialog, GetWindow(dialog, GW_OWNER));
        SetDlgItemTextA(dialog, request->edit, request->name.c_str());
        SendDlgItemMessageA(dialog, request->edit, EM_LIMITTEXT, request->maxLength, 0);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) {
            // EM_LIMITTEXT leaves out the terminator while GetDlgItemTextA counts it: a limit of
            // 254 needs a buffer of 255.
            std::vector<char> text(request->maxLength + 1, '\0');
            GetDlgItemTextA(dialog, request->edit, text.data(), request->maxLength + 1);
            request->name = text.data();
            EndDialog(dialog, IDOK);
            return TRUE;
        }
        if (LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        }
        return FALSE;
    case WM_SYSCOMMAND:
        // Windows uses the low four bits of wParam itself in WM_SYSCOMMAND, so they are masked off
        // before the comparison. Help is offered for the library's name dialog alone.
        if ((wParam & 0xFFF0) == SC_CONTEXTHELP && request->edit == kLibraryNameEdit) {
            getHelpSys()->help(HELP_TYPE_CONTEXT, kLibraryHelpTopic);
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

// `name` is both the text first shown and the result. Cancel, or a dialog that could not be
// opened, returns false and leaves it unchanged.
bool AskName(int module, int dialog, int edit, int maxLength, HWND owner, std::string& name)
{
    NameRequest request{name, maxLength, edit};
    const INT_PTR answer = ModalDialogBoxA(getResMgr()->getHInst(module), MAKEINTRESOURCEA(dialog), owner, NameDlgProc,
                                           reinterpret_cast<LPARAM>(&request));
    if (answer != IDOK)
        return false;
    name = request.name;
    return true;
}

// The name-clash choice, kept for the run: 0 replace, 1 rename.
struct ClashRequest {
    int choice;
    std::string name;
};

// Works on the caller's ClashRequest: a click on a radio button changes the choice at once, the
// name is read on OK. ZirodAskNameClash passes a copy, so a cancelled dialog does not alter its
// caller's values.
INT_PTR CALLBACK ClashDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* request = reinterpret_cast<ClashRequest*>(GetWindowLongPtrA(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG:
        request = reinterpret_cast<ClashRequest*>(lParam);
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        CenterWindow(dialog, GetWindow(dialog, GW_OWNER));
        CheckRadioButton(dialog, kClashReplace, kClashRename, request->choice ? kClashRename : kClashReplace);
        SetDlgItemTextA(dialog, kClashName, request->name.c_str());
        SendDlgItemMessageA(dialog, kClashName, EM_LIMITTEXT, kMaxMtlName, 0);
        // The name field takes input while rename is chosen. The same call follows each click on
        // the two buttons, which keeps field and choice in step.
        EnableWindow(GetDlgItem(dialog, kClashName), request->choice);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case kClashReplace:
        case kClashRename:
            request->choice = LOWORD(wParam) == kClashRename ? 1 : 0;
            EnableWindow(GetDlgItem(dialog, kClashName), request->choice);
            return TRUE;
        case IDOK:
            // For a replacement the name is not read, so the request keeps the one it came with.
            if (request->choice) {
                char text[kMaxMtlName + 1] = {};
                GetDlgItemTextA(dialog, kClashName, text, sizeof text);
                request->name = text;
            }
            EndDialog(dialog, IDOK);
            return TRUE;
        case IDCANCEL:
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        default:
            return FALSE;
        }
    default:
        return FALSE;
    }
}

ZirodRadioChoice s_resetChoice = {kResetBoth, kResetCopy, kResetCopy};

// ---- undo records ----

// Replaces `from` by `to` everywhere in the scene, `from` kept alive.
void ReplaceKeeping(MtlBase* from, MtlBase* to)
{
    if (!from || !to)
        return;
    // Once replaced, `from` may have lost its last user, yet the undo record must be able to put
    // it back; the lock covers the time of the swap. It is taken off afterwards unless it was
    // already set on entry.
    const bool locked = from->TestAFlag(A_LOCK_TARGET) != FALSE;
    from->SetAFlag(A_LOCK_TARGET);
    ReplaceMtlInScene(from, to, false);
    if (!locked)
        from->ClearAFlag(A_LOCK_TARGET);
}

// Undo and redo are the same swap with the ends exchanged: for a record made with A and B, Restore
// puts A in B's place and Redo puts B in A's. Both are kept by the record because after either
// swap one of them may have no other user. The first replacement is left to the caller.
class PutMtlRestore : public RestoreObj {
  public:
    PutMtlRestore(MtlBase* oldMtl, MtlBase* newMtl) : m_old(oldMtl), m_new(newMtl) {}
    void Restore(int) override { Swap(m_new.Mtl(), m_old.Mtl()); }
    void Redo() override { Swap(m_old.Mtl(), m_new.Mtl()); }
    void Description(CStr& text) override { text = "PutMtlRestore"; }

  private:
    static void Swap(MtlBase* from, MtlBase* to)
    {
        ReplaceKeeping(from, to);
        ZirodRefreshButtons();
        ZirodRedrawViewsForEdited(0);
    }
    MtlKeeper m_old;
    MtlKeeper m_new;
};

void RefreshMarks()
{
    MtlEditor* editor = OpsEditor();
    editor->MtlEditorUpdateBrackets();
}

// Holds every material an assignment took off its last scene user, so
// that undo can bring it back.
class MtlAssign1 : public RestoreObj, public ReferenceMaker {
  public:
    explicit MtlAssign1(const char* description) : m_description(description) {}
    // The references must go before the object does. This is also what frees the kept materials
    // for deletion once the undo record is discarded.
    ~MtlAssign1() override { DeleteAllRefsFromMe(); }
    void Restore(int) override { RefreshMarks(); }
    void Redo() override { RefreshMarks(); }
    void Description(CStr& text) override { text = m_description; }

    SClass_ID SuperClassID() override { return SYSTEM_HOLDER_CLASS_ID; }
    int NumRefs() override { return static_cast<int>(m_kept.size()); }
    RefTargetHandle GetReference(int i) override { return m_kept[i]; }
    void SetReference(int i, RefTargetHandle target) override { m_kept[i] = static_cast<MtlBase*>(target); }
    // The record keeps its materials alive without counting as one of their users:
    // ShowsInViewports, for one, skips dependents that answer FALSE.
    BOOL IsRealDependency(ReferenceTarget*) override { return FALSE; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }

    bool Holds(MtlBase* mtl) const
    {
        for (MtlBase* kept : m_kept) {
            if (kept == mtl)
                return true;
        }
        return false;
    }
    // The caller checks Holds first; a second call with the same material would take a second
    // slot.
    void Keep(MtlBase* mtl)
    {
        // MakeRefByID stores the target through SetReference, which writes to m_kept[i], so the
        // slot must exist beforehand. With two materials kept, the vector grows to three and the
        // reference goes to index 2.
        m_kept.push_back(nullptr);
        // Without this, making the reference could itself be recorded in the hold that this record
        // belongs to.
        theHold.Suspend();
        MakeRefByID(FOREVER, static_cast<int>(m_kept.size()) - 1, mtl);
        theHold.Resume();
    }

  private:
    // The pointer is stored, not the text, so the string must outlive the undo record; the
    // literals passed by ZirodAssignToSelection do.
    const char* m_description;
    std::vector<MtlBase*> m_kept;
};

// The closing partner of MtlAssign1. Undo plays the records backwards and so ends with the first
// one, redo plays them forwards and ends with this one. With one at each end, the brackets are
// refreshed after the nodes have changed in both directions.
class MtlAssign2 : public RestoreObj {
  public:
    explicit MtlAssign2(const char* description) : m_description(description) {}
    void Restore(int) override { RefreshMarks(); }
    void Redo() override { RefreshMarks(); }
    void Description(CStr& text) override { text = m_description; }

  private:
    const char* m_description;
};

// Title and ButtonText hand out pointers into the two string members, so the callback must live
// until the dialog is done. The material is held as a plain pointer without a reference.
class SelectByMtlCallback : public HitByNameDlgCallback {
  public:
    explicit SelectByMtlCallback(MtlBase* mtl)
        : m_mtl(mtl), m_title(String(kIdsSelectByMtlTitle)), m_button(String(kIdsSelectByMtlButton))
    {
    }
    const char* Title() override { return m_title.c_str(); }
    const char* ButtonText() override { return m_button.c_str(); }
    BOOL CustomHighlight() override { return TRUE; }
    BOOL Highlight(INode* node) override { return HighlightNodeForMtl(node, m_mtl) ? TRUE : FALSE; }

  private:
    MtlBase* m_mtl;
    std::string m_title;
    std::string m_button;
};

Object* NodeObject(INode* node, TimeValue t)
{
    const ObjectState& state = node->EvalWorldStateAt(t);
    return state.obj;
}

// Whether some dependent of `map`, directly or further up, is a material
// or map that shows a map in the viewports.
bool ShowsInViewports(ReferenceTarget* map, int depth)
{
    // Bounds the recursion; beyond this depth the answer is that nothing is shown.
    constexpr int kMaxDepth = 1000;
    if (!map || depth > kMaxDepth)
        return false;
    DependentIterator it(map);
    while (ReferenceMaker* dependent = it.Next()) {
        if (!dependent->IsRealDependency(map))
            continue;
        // Dependents that are neither material nor map are passed over, and the search does not
        // climb through them.
        const SClass_ID sclass = dependent->SuperClassID();
        if (sclass != MATERIAL_CLASS_ID && sclass != TEXMAP_CLASS_ID)
            continue;
        auto* mtl = static_cast<MtlBase*>(static_cast<ReferenceTarget*>(dependent));
        if (mtl->TestMtlFlag(MTL_TEX_DISPLAY_ENABLED) || ShowsInViewports(mtl, depth + 1))
            return true;
    }
    return false;
}

} // namespace

// Asks again as long as the name is empty, so OK on an empty field brings the dialog back and
// Cancel is the way out. `asked` may be null; if given, it tells the caller that the user was
// asked and that displayed names may be out of date.
bool ZirodEnsureMtlNamed(MtlBase* mtl, bool* asked)
{
    if (asked)
        *asked = false;
    if (!mtl)
        return false;
    while (mtl->GetName().Length() == 0) {
        if (asked)
            *asked = true;
        std::string name = mtl->GetName().data();
        if (!AskName(kOpsDialogsModule, kNameDialog, kNameEdit, kMaxMtlName, MainWindow(), name)) {
            mtl->SetName("");
            return false;
        }
        mtl->SetName(name.c_str());
    }
    return true;
}

// `choice` and `name` are written back on OK alone, so a caller that loops can offer the last
// answer again.
bool ZirodAskNameClash(int dialog, int& choice, std::string& name)
{
    ClashRequest request{choice, name};
    const INT_PTR answer = ModalDialogBoxA(getResMgr()->getHInst(kOpsDialogsModule), MAKEINTRESOURCEA(dialog),
                                           MainWindow(), ClashDlgProc, reinterpret_cast<LPARAM>(&request));
    if (answer != IDOK)
        return false;
    choice = request.choice;
    name = request.name;
    return true;
}

// False means that the user cancelled or there is no material, and the caller must then leave the
// scene alone. Otherwise the material is already in scene use, is in the list, or has taken its
// namesake's place.
BOOL ZirodOkMtlForScene(MtlBase* mtl)
{
    bool asked = false;
    if (!ZirodEnsureMtlNamed(mtl, &asked))
        return FALSE;
    // A material the scene already uses needs no clash check.
    if (SceneUseOfRef(mtl) > kSceneUseNone)
        return TRUE;
    MarkSlotsBySceneUse();
    // Made outside the loop so that the choice lasts from one round to the next: after a rename to
    // a name that is also taken, the dialog opens with rename still chosen.
    ClashRequest request{0, ""};
    bool renamed = false;
    SceneMaterials* list = GetTheSceneMaterials();
    for (;;) {
        const int found = list->FindMtlByName(mtl->GetName().data());
        MtlBase* namesake = found >= 0 ? (*list)[found] : nullptr;
        // No clash: the name is free, or its holder is this very material, which then must not be
        // added twice. If "Steel" clashes and is renamed to "Steel 2", the next round finds no
        // entry of that name, adds the material and returns.
        if (!namesake || namesake == mtl) {
            if (!namesake)
                list->Add(mtl);
            if (renamed || asked)
                ZirodShowNameInSlots(mtl);
            return TRUE;
        }
        request.name = mtl->GetName().data();
        if (!ZirodAskNameClash(kClashDialog, request.choice, request.name))
            return FALSE;
        if (!request.choice) {
            // The namesake leaves the list first, then its uses go to `mtl`. No record is put into
            // theHold here, unlike the replacement in ZirodPutToScene.
            list->Remove(namesake);
            ResetUndoKeepSaveFlag();
            ReplaceMtlInScene(namesake, mtl, true);
            return TRUE;
        }
        mtl->SetName(request.name.c_str());
        renamed = true;
    }
}

int CountSelectedMtlTargets()
{
    NodeSelection* selection = GetSelectionSet();
    const TimeValue t = OpsEditor()->CurrentTime();
    int count = 0;
    for (int i = 0; i < NodeSelGetCount(selection); ++i) {
        INode* node = NodeSelGetNode(selection, i);
        Object* object = node ? NodeObject(node, t) : nullptr;
        if (!object)
            continue;
        const SClass_ID sclass = object->SuperClassID();
        auto* base = dynamic_cast<BaseNode*>(node);
        // A shape counts in any case, geometry unless its node is a target: a selection of a box,
        // a shape and a target with a geometry object gives 2. A node that is no BaseNode is taken
        // as no target.
        if (sclass == SHAPE_CLASS_ID || (sclass == GEOMOBJECT_CLASS_ID && !(base && base->IsTargetNode())))
            ++count;
    }
    return count;
}

// Returns whether some node received the material; nodes that already had it, or whose object is
// neither geometry nor shape, do not count. The two texts become the descriptions of the first and
// last undo records.
bool ZirodSetSelectionMtl(Mtl* mtl, const char* firstRecord, const char* lastRecord)
{
    theHold.Begin();
    auto* kept = new MtlAssign1(firstRecord);
    theHold.Put(kept);
    NodeSelection* selection = GetSelectionSet();
    const TimeValue t = OpsEditor()->CurrentTime();
    bool changed = false;
    for (int i = 0; i < NodeSelGetCount(selection); ++i) {
        INode* node = NodeSelGetNode(selection, i);
        Object* object = node ? NodeObject(node, t) : nullptr;
        if (!object || node->GetNodeMaterial() == mtl)
            continue;
        const SClass_ID sclass = object->SuperClassID();
        if (sclass != GEOMOBJECT_CLASS_ID && sclass != SHAPE_CLASS_ID)
            continue;
        Mtl* old = node->GetNodeMaterial();
        // Must run before SetNodeMaterial, while the node still counts as a user. If an old
        // material has three scene users and all are selected, the count falls from 3 to 2 to 1
        // and the material is kept at the third node. A material with users elsewhere needs no
        // keeping.
        if (old && CountMtlSceneUsers(old) == 1 && !kept->Holds(old))
            kept->Keep(old);
        node->SetNodeMaterial(mtl);
        if (auto* base = dynamic_cast<BaseNode*>(node))
            base->InvalidateNodeRect(t, FALSE, kAllViews);
        changed = true;
    }
    if (theHold.Holding()) {
        theHold.Put(new MtlAssign2(lastRecord));
        theHold.Accept(kIdsAssignToSelection);
    }
    return changed;
}

void ZirodAssignToSelection()
{
    MtlEditor* editor = OpsEditor();
    MtlBase* top = editor->MtlEditorGetSlotMtl(editor->ActiveSlot());
    if (!top || top->SuperClassID() != MATERIAL_CLASS_ID)
        return;
    auto* mtl = static_cast<Mtl*>(top);
    // The assignment is recorded before the user is asked anything and stays pending: a refusal
    // cancels it, and EmitPending below writes it out once the material is accepted.
    if (macroRecorder)
        macroRecorder->PropertyAssignment(mr_target_selection, nullptr, "material", mr_reftarg, mtl);
    if (!ZirodOkMtlForScene(mtl)) {
        if (macroRecorder)
            macroRecorder->Cancel();
        return;
    }
    if (macroRecorder)
        macroRecorder->EmitPending();
    const bool changed = ZirodSetSelectionMtl(mtl, "MtlAssign1", "MtlAssign2");
    // With no node changed there is nothing to redraw.
    if (!changed)
        return;
    MarkSlotsBySceneUse();
    editor->MtlEditorUpdateBrackets();
    editor->ZirodRefreshSlotState(editor->ActiveSlot());
    ZirodDrawSlotFrame(editor->ActiveSlot(), TRUE);
    ZirodRefreshButtons();
    RedrawViews(editor->CurrentTime(), kRedrawAfterAssign);
}

void ZirodPutToScene()
{
    MtlEditor* editor = OpsEditor();
    MtlBase* top = editor->MtlEditorGetSlotMtl(editor->ActiveSlot());
    if (!top)
        return;
    // The search keeps to the slot's own kind, so a map called "Wood" does not replace a material
    // of that name.
    MtlBase* namesake = nullptr;
    if (top->SuperClassID() == MATERIAL_CLASS_ID)
        namesake = FindSceneMtlByName(top->GetName().data());
    else if (top->SuperClassID() == TEXMAP_CLASS_ID)
        namesake = FindSceneMapByName(top->GetName().data());
    if (namesake && namesake != top) {
        theHold.Begin();
        theHold.Put(new PutMtlRestore(namesake, top));
        // The record is accepted before the replacement runs. The reference changes made by
        // ReplaceKeeping thus fall outside this hold, and undo goes through the record's own swap.
        theHold.Accept(kIdsPutToScene);
        ReplaceKeeping(namesake, top);
    }
    ZirodRefreshButtons();
    ZirodRedrawViewsForEdited(0);
}

void ZirodPutToLibrary()
{
    MtlEditor* editor = OpsEditor();
    HWND owner = editor->MtlEditorGetWindow();
    MtlBase* top = editor->MtlEditorGetSlotMtl(editor->ActiveSlot());
    MtlBase* mtl = editor->EditedMtl();
    if (!mtl)
        return;
    // The edited item can differ from the slot's top material, so the user chooses: Yes takes the
    // top one, No stays with the edited one.
    if (top && mtl != top) {
        const int answer = ModalMessageBoxA(owner, String(kIdsPutWhichToLibrary).c_str(),
                                            String(kIdsEditorCaption).c_str(), MB_YESNOCANCEL | MB_ICONQUESTION);
        if (answer == IDCANCEL)
            return;
        if (answer == IDYES)
            mtl = top;
    }
    if (!ZirodEnsureMtlNamed(mtl, nullptr))
        return;
    std::string name = mtl->GetName().data();
    if (!AskName(kLibraryDialogModule, kLibraryNameDialog, kLibraryNameEdit, kMaxLibraryName, owner, name))
        return;
    // The name entered goes to the edited material as well as to the copy made below, so both
    // agree.
    mtl->SetName(name.c_str());
    MtlBaseLib* library = GetTheMaterialLibrary();
    if (!library)
        return;
    // The old entry is removed before the new one is added, which keeps two entries of this name
    // from standing side by side. If the user declines, the library is left as it was.
    const int existing = library->FindMtlByName(name.c_str());
    if (existing >= 0) {
        if (ModalMessageBoxA(owner, String(kIdsLibraryHasName).c_str(), String(kIdsEditorCaption).c_str(),
                             MB_YESNO | MB_ICONQUESTION) != IDYES)
            return;
        library->Remove((*library)[existing]);
    }
    if (macroRecorder)
        macroRecorder->KeyedStore("currentMaterialLibrary", name.c_str(), mr_reftarg, mtl);
    // The library receives a clone, so later edits in the slot do not reach the stored material.
    auto* copy = static_cast<MtlBase*>(CloneRefHierarchy(mtl));
    if (!copy)
        return;
    copy->SetName(name.c_str());
    library->Add(copy);
    const char* file = GetMatLibNameBuffer();
    // The library is written out at once if it has a file name; without one the change stays in
    // memory.
    if (file && *file)
        SaveMatLibCommand(owner);
    ZirodRefreshNameDisplay();
    ZirodRefreshButtons();
    ZirodRedrawBrowsers();
}

void ZirodShowNameInSlots(MtlBase* mtl)
{
    MtlEditor* editor = OpsEditor();
    if (mtl && editor->MtlEditorGetSlotMtl(editor->ActiveSlot()) == mtl)
        ZirodRefreshNameDisplay();
}

void ZirodSelectByMtl(MtlBase* mtl)
{
    if (!mtl)
        return;
    // A locked selection is unlocked for as long as the dialog runs, so that it can be changed,
    // and locked again afterwards whatever the user chose.
    const BOOL locked = NodeSelIsLocked();
    if (locked)
        NodeSelUnlock();
    SelectByMtlCallback callback(mtl);
    // The select-by-name dialog is one of the program's own.
    RunSelectObjectsDialog(MainWindow(), GetModuleHandleA(nullptr), &callback);
    if (locked)
        NodeSelLock();
    RedrawViews(OpsEditor()->CurrentTime(), kRedrawAfterMaterialChange);
}

void ZirodResetMtl()
{
    MtlEditor* editor = OpsEditor();
    const int active = editor->ActiveSlot();
    MtlBase* edited = editor->EditedMtl();
    if (edited) {
        // A material marked as used in the scene gets the choice between resetting it there and
        // resetting a copy; for others a plain yes or no is enough. An answer of 0 means that the
        // dialog was dismissed.
        if (editor->Slot(active).sceneMark) {
            const int answer =
                ZirodAskRadioChoice(kOpsDialogsModule, kResetDialog, editor->MtlEditorGetWindow(), s_resetChoice);
            if (!answer)
                return;
            if (answer == kResetCopy) {
                editor->ZirodMakeSlotCopy();
                // The slot now holds the copy, so the pointer is fetched again; with the old one
                // the reset would hit the scene's material.
                edited = editor->EditedMtl();
                ZirodRefreshNameDisplay();
            }
        } else if (ModalMessageBoxA(MainWindow(), String(kIdsResetUnusedMtl).c_str(), String(kIdsEditorCaption).c_str(),
                                    MB_YESNO | MB_ICONQUESTION) != IDYES) {
            return;
        }
        // Shown maps are switched off while they still hang in the tree, since Reset may take them
        // out of it.
        DeactivateMapsInTree(edited);
        edited->ClearMtlFlag(MTL_SUB_DISPLAY_ENABLED | MTL_TEX_DISPLAY_ENABLED);
        // While changes are muted ZirodRedrawViewsForEdited returns at once, so the many small
        // changes of a reset do not redraw the views. Dependents are told once, after the muting
        // has ended.
        editor->MtlEditorSetMuteChanges(TRUE);
        edited->Reset();
        editor->MtlEditorSetMuteChanges(FALSE);
        edited->NotifyDependents(FOREVER, PART_ALL, kMsgReloadDependents);
        ZirodRefreshButtons();
    }
    // Runs even when nothing is edited, and after the reset, so that the dialogs read the new
    // values.
    for (ParamDlg* dialog : editor->ParamDlgs()) {
        if (dialog)
            dialog->ReloadDialog();
    }
    if (edited)
        edited->NotifyDependents(FOREVER, PART_ALL, kMsgParamsChanged);
    ZirodRedrawSlot(active);
    // The mark is read again here because making a copy may have changed it since the question was
    // asked.
    if (editor->Slot(active).sceneMark)
        RedrawViews(editor->CurrentTime(), kRedrawAfterMaterialChange);
    ResetUndoKeepSaveFlag();
}

// Redraws for a material in scene use; for a map it first checks whether the change can be seen. A
// nonzero `force` skips that check, but not the tests for muting and scene use.
void ZirodRedrawViewsForEdited(int force)
{
    MtlEditor* editor = OpsEditor();
    MtlBase* edited = editor->EditedMtl();
    if (editor->MutingChanges() || !edited || SceneUseOfRef(edited) == kSceneUseNone)
        return;
    bool redraw = true;
    if (!force && edited->SuperClassID() == TEXMAP_CLASS_ID && !edited->TestMtlFlag(MTL_TEX_DISPLAY_ENABLED)) {
        // The environment map in the active slot may be a view's
        // background: those views are redrawn with the others.
        const bool environment = editor->MtlEditorGetSlotMtl(editor->ActiveSlot()) == edited &&
                                 static_cast<MtlBase*>(GetEnvironmentMap()) == edited;
        // A map without a display flag of its own can still be visible as the environment or
        // through a material or map above it that is shown.
        redraw = environment || ShowsInViewports(edited, 0);
    }
    if (redraw)
        RedrawViews(editor->CurrentTime(), kRedrawAfterMaterialChange);
}
