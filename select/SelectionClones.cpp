/*
 * Copies the selected nodes during a transform and afterwards keeps the copies or throws them
 * away. MakeSelectionClones copies without recording undo and moves the selection to the copies.
 * FinishSelectionClones then gives them their final kind, makes further copies and records
 * everything as one undo step, while CancelSelectionClones deletes them and selects the sources
 * again. The caller's SelCloneState carries the sources, copies, name cache and remap directory
 * between these calls, so the same state must go through making first and then finishing or
 * cancelling.
 */
#include <select/SelectionClones.h>

#include <select/CloneNodes.h>
#include <select/NodeSelection.h>
#include <select/SelectCommands.h>

#include <scene/BaseNode.h>
#include <scene/LightRefs.h>
#include <scene/NodeClone.h>
#include <scene/NodeNames.h>
#include <scene/SceneServices.h>

#include <services/CmdPanelServices.h>
#include <services/ModeServices.h>

#include <modal/ModalQuestion.h>

#include <orvane/Control.h>
#include <orvane/CoreInterface.h>
#include <orvane/Interface.h>
#include <orvane/Hold.h>
#include <orvane/controls/CustCtrl.h>
#include <orvane/interact/CommandMode.h>
#include <lexari/ResourceManager.h>
#include <quenta/MacroRecorder.h>

#include <algorithm>
#include <vector>

namespace Selection {

namespace {

// Animatable flags of the clone pass: cleared through each source's
// reference hierarchy before it is copied, and set on the first copies
// until the clone is finished.
constexpr DWORD kHierarchyWorkFlag = A_WORK2;
constexpr DWORD kFirstCopyFlag = 0x100;
constexpr int kRedrawAfterClone = 2;

// Redraws and hit tests wait while a pass runs; the hold is suspended and
// records nothing.
class QuietPass {
  public:
    // The member m_redrawOff is constructed before this body and destroyed after the destructor's
    // body, so redraws stay off for the whole time the hold is suspended.
    QuietPass()
    {
        theHold.DisableUndo();
        theHold.Suspend();
    }
    ~QuietPass()
    {
        theHold.Resume();
        theHold.EnableUndo();
    }
    // A copy would run the destructor a second time and resume the hold once too often.
    QuietPass(const QuietPass&) = delete;
    QuietPass& operator=(const QuietPass&) = delete;

  private:
    Cloning::SceneRedrawOff m_redrawOff;
};

bool IsTransformMode()
{
    CommandMode* mode = ModeStackGetTop();
    const int kind = mode ? mode->Class() : 0;
    // Relies on the transform command classes being numbered without gaps from MOVE_COMMAND to
    // SQUASH_COMMAND; an empty mode stack counts as class 0.
    return kind >= MOVE_COMMAND && kind <= SQUASH_COMMAND;
}

void Append(INodeTab& tab, INode* node)
{
    tab.Append(1, &node);
}

bool Contains(const INodeTab& tab, INode* node)
{
    for (int i = 0; i < tab.Count(); ++i) {
        if (tab[i] == node)
            return true;
    }
    return false;
}

void DropNameCache(SelCloneState& state)
{
    if (!state.nameCache)
        return;
    // The contents go before the object that holds them. Setting the pointer to null makes a
    // second call harmless, which CancelSelectionClones needs: it gets here through EmptyTables
    // and then directly.
    DestroyNameCache(*state.nameCache);
    delete state.nameCache;
    state.nameCache = nullptr;
}

void DropRemap(SelCloneState& state)
{
    if (state.remap)
        state.remap->DeleteThis();
    // Null again, so that the drop in AcceptSelectionClones does nothing when a cancelled dialog
    // has already freed the directory.
    state.remap = nullptr;
}

void EmptyTables(SelCloneState& state)
{
    // Leaves the remap directory alone; cancelling and accepting drop it themselves.
    state.sources.ZeroCount();
    state.clonesToSelect.ZeroCount();
    state.clones.ZeroCount();
    state.copiedSources.ZeroCount();
    DropNameCache(state);
}

// The first selected node that is not a closed group's member (the first
// selected node when all are).
INode* FirstNamedNode()
{
    const int count = NodeSelGetCount();
    for (int i = 0; i < count; ++i) {
        BaseNode* node = AsBaseNode(NodeSelGetNode(i));
        // A member of an open group carries both flags and is accepted; only one with
        // NODE_GROUP_MEMBER alone is passed over.
        if (node && !((node->m_flags & NODE_GROUP_MEMBER) && !(node->m_flags & NODE_GROUP_MEMBER_OPEN)))
            return node;
    }
    return count > 0 ? NodeSelGetNode(0) : nullptr;
}

// Gives every copy its kind; the first pass also unshares what the drag's
// copies shared.
void ConvertClones(SelCloneState& state, int objectKind, int controllerKind, BOOL firstPass)
{
    // With instances wanted for both object and controller, the copies stay just as the pass made
    // them.
    if (objectKind == kCloneInstance && controllerKind == kCloneInstance)
        return;
    if (!state.remap)
        state.remap = NewRemapDir(TRUE);
    Cloning::FinishClones(state.clones, objectKind, controllerKind, firstPass, *state.remap);
}

void RecordClones(const INodeTab& clones)
{
    // The hold must be open and not suspended here, or the restores would not be recorded. Callers
    // therefore come here outside any QuietPass.
    Cloning::PutCloneRestores(clones);
    for (int i = 0; i < clones.Count(); ++i)
        clones[i]->ClearAFlag(kFirstCopyFlag);
}

HWND MainWindow()
{
    Interface* ip = GetCOREInterface();
    return ip ? ip->GetMainWindow() : nullptr;
}

// What the dialog offers, from the copies.
void ChooseOffers(const SelCloneState& state, CloneOptions& options)
{
    // The options outlive the dialog, so the offers of the previous run have to be cleared first.
    options.offerController = false;
    options.offerShare = false;
    for (int i = 0; i < state.clones.Count(); ++i) {
        INode* clone = state.clones[i];
        // Copying a parent together with its child offers the controller choice; copying the child
        // alone does not, as its parent is not among the copies.
        if (!clone->GetTarget() && Contains(state.clones, clone->GetParentNode()))
            options.offerController = true;
        Object* object = clone->GetObjectRef();
        Control* control = clone->GetTMController();
        // Objects answer no must-share query here: any object may be shared.
        if (object && !(control && control->GetInterface(I_MASTER)))
            options.offerShare = true;
    }
}

} // namespace

CloneOptions& GetCloneOptions()
{
    // One object for the whole run, so the dialog opens with the kinds and the number chosen last
    // time.
    static CloneOptions options;
    return options;
}

void MakeSelectionClones(SelCloneState& state, int initial)
{
    if (!state.enabled)
        return;
    QuietPass quiet;
    if (initial) {
        // Read on the first pass only, so that the value for cancelling is the state from before
        // the clone began.
        state.wasLocked = NodeSelIsLocked();
        Cloning::ClearWorkFlags();
    }
    SelectRelatedNodes(0, 0);
    // A directory per pass: a later pass maps the previous copies, not the
    // sources.
    DropRemap(state);
    state.remap = NewRemapDir(TRUE);
    // Unlike the remap directory, the name cache lives on through later passes; only the initial
    // pass fills it from the scene.
    if (!state.nameCache)
        state.nameCache = new NameCache;

    const int count = NodeSelGetCount();
    if (initial) {
        NameCacheFill(*state.nameCache);
        state.sources.ZeroCount();
        state.anyLight = FALSE;
        for (int i = 0; i < count; ++i) {
            Append(state.sources, NodeSelGetNode(i));
            state.anyLight = state.anyLight || Cloning::IsLight(NodeSelGetNode(i));
        }
    }

    // The selection and the look-at partners that must travel with it.
    INodeTab list;
    // Runs parallel to list: a partner that was only pulled in has false here, so it is copied but
    // its copy is not selected.
    std::vector<bool> wasSelected;
    Cloning::CollectSelectionSet(list, wasSelected);
    if (initial) {
        state.copiedSources.ZeroCount();
        for (int i = 0; i < list.Count(); ++i)
            Append(state.copiedSources, list[i]);
    }
    for (int i = 0; i < list.Count(); ++i)
        list[i]->ClearAFlagInHierarchy(kHierarchyWorkFlag);

    state.clones.ZeroCount();
    state.clonesToSelect.ZeroCount();
    // Stays parallel to state.clones, which list does not once a copy fails: with A, B and C in
    // list and no copy of B, both tables hold two entries and C's copy still sits beside C.
    INodeTab sources;
    for (int i = 0; i < list.Count(); ++i) {
        Node* clone = Cloning::CloneOne(list[i], Cloning::IsParentCloned(list[i]), *state.remap, *state.nameCache);
        if (!clone)
            continue;
        Append(sources, list[i]);
        Append(state.clones, clone);
        if (wasSelected[i])
            Append(state.clonesToSelect, clone);
        if (initial)
            clone->SetAFlag(kFirstCopyFlag);
    }
    Cloning::AttachClones(sources, state.clones);
    Cloning::RemapClones(state.clones, *state.remap);

    // Ignores the lock, because the selection has to move to the copies even when the user has
    // locked it. The next pass and a cancel both work on whatever is selected.
    ClearSelection(0, 1, 1);
    Selection::SelectNodes(state.clonesToSelect, 0, 1, 1, 1);
    // Runs once all copies exist, so references to nodes copied later in the loop can be settled
    // too.
    state.remap->Backpatch();
    Cloning::NameTargetsAfterLookAt(state.clones);
    // A later pass clears no flags: it must find none on these.
    for (int i = 0; i < list.Count(); ++i)
        list[i]->ClearAFlag(Cloning::kCloneWorkFlag);
    if (initial && state.anyLight)
        ResetSceneLightList();
    TaskSetSubObjectLevel(0, 0);
}

void CancelSelectionClones(SelCloneState& state)
{
    if (!state.enabled)
        return;
    // Undoes what the hold recorded during the transform. The copies were made while the hold was
    // suspended, so they are not undone by this and are deleted separately below.
    theHold.Cancel();
    if (state.sources.Count() > 0) {
        theHold.Suspend();
        // Deletes whatever is selected, so the copies must still be the selection at this point.
        // The sources are selected only afterwards, and before EmptyTables clears their table.
        DeleteSelection(0, 0);
        Selection::SelectNodes(state.sources, 0, 1, 1, 1);
        theHold.Resume();
        EmptyTables(state);
        NotifySelectionChanged();
    }
    DropRemap(state);
    DropNameCache(state);
    if (state.wasLocked)
        NodeSelLock();
}

void FinishSelectionClones(SelCloneState& state, int presetKind)
{
    if (!state.enabled)
        return;
    const bool transformMode = IsTransformMode();
    CloneOptions& options = GetCloneOptions();
    int objectKind = presetKind;
    int controllerKind = kCloneCopy;
    int copies = 1;
    if (presetKind < 0) {
        // Zero tells the dialog that a number of copies makes no sense in this mode. A 5 left from
        // last time stays 5 in a transform mode and becomes 0 elsewhere; the next transform raises
        // that 0 to 1.
        options.copies = transformMode ? std::max(options.copies, 1) : 0;
        INode* named = FirstNamedNode();
        options.name = named ? named->GetNodeName() : "";
        ChooseOffers(state, options);
        if (!options.offerShare)
            options.objectKind = kCloneCopy;
        using namespace CloneOptionsDialog;
        const INT_PTR answer = ModalDialogBoxA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kTemplate), MainWindow(),
                                               CloneOptionsProc, reinterpret_cast<LPARAM>(&options));
        // The copies are already in the scene, so declining the dialog has to remove them.
        if (answer != IDOK) {
            Selection::CancelSelectionClones(state);
            return;
        }
        objectKind = options.objectKind;
        controllerKind = options.controllerKind;
        // Outside a transform mode options.copies is 0, but the copy already made still counts as
        // one.
        copies = transformMode ? std::max(options.copies, 1) : 1;
    }

    TaskEndEditing();
    if (presetKind < 0) {
        // The selection now consists of the copies, so the typed name goes to the first suitable
        // one of them.
        if (INode* named = FirstNamedNode())
            named->SetNodeNameRaw(options.name.c_str());
    }
    {
        QuietPass quiet;
        ConvertClones(state, objectKind, controllerKind, TRUE);
    }

    // The step starts only here: copying and converting ran with the hold suspended, so undo
    // treats the finished copies as newly created nodes.
    theHold.Begin();
    theHold.EnableUndo();
    // Goes in ahead of the clones' restores, and the one for the copies goes in last. Undo runs
    // backwards, so the sources are selected again after the copies have gone.
    if (state.sources.Count() > 0)
        theHold.Put(new SelectRestore(state.sources, 1));
    RecordClones(state.clones);

    // The copy already made counts as the first, so 3 copies take two more passes, 1 and 2.
    for (int pass = 1; pass < copies && transformMode; ++pass) {
        // Only the last pass announces its selection: with 3 copies, pass 1 is silent and pass 2
        // is not. The flag must be back on after each pass, or later selection changes would go
        // unannounced.
        SetSelectionNotify(pass == copies - 1);
        // Copies the previous copies, which are the selection, so the transform step repeated
        // below adds to theirs instead of starting from the sources.
        Selection::MakeSelectionClones(state, 0);
        SetSelectionNotify(TRUE);
        {
            QuietPass quiet;
            InvalidateTransformAxes();
            RepeatTransformStep();
            ConvertClones(state, objectKind, controllerKind, FALSE);
        }
        RecordClones(state.clones);
    }
    if (copies > 1) {
        theHold.Suspend();
        if (state.anyLight)
            ResetSceneLightList();
        InvalidateAllViewports();
        RedrawViews(CmdGetTime(), kRedrawAfterClone);
        theHold.Resume();
    }
    // Each pass empties this table before filling it, so it names the copies of the last pass
    // only.
    if (state.clonesToSelect.Count() > 0)
        theHold.Put(new SelectRestore(state.clonesToSelect, 0));
    theHold.EnableUndo();
    theHold.Accept(Cloning::kCloneUndoNameId);

    EmptyTables(state);
    TaskBeginEditing();
    NodeSelection* selection = GetSelectionSet();
    selection->AnnounceSelectionChange();
}

void AcceptSelectionClones(SelCloneState& state)
{
    if (macroRecorder)
        macroRecorder->BeginGroup();
    Selection::FinishSelectionClones(state, -1);
    if (macroRecorder)
        macroRecorder->EndGroup();
    // A successful finish leaves the remap directory in the state, so it is freed here.
    DropRemap(state);
}

// ---- the Clone Options dialog ----

namespace {

void EnableItem(HWND dialog, int id, bool on)
{
    EnableWindow(GetDlgItem(dialog, id), on ? TRUE : FALSE);
}

void InitCloneOptions(HWND dialog, CloneOptions& options)
{
    using namespace CloneOptionsDialog;
    // Adding the kind to the first id works only while the button ids are consecutive and in the
    // order of the kinds; TakeCloneOptions reads them back the same way.
    CheckRadioButton(dialog, kCopy, kReference, kCopy + options.objectKind);
    CheckRadioButton(dialog, kControllerCopy, kControllerInstance, kControllerCopy + options.controllerKind);
    // Matches the buffer in TakeCloneOptions, which has room for kNameMax characters and the
    // terminating null.
    SendDlgItemMessageA(dialog, kNameEdit, EM_LIMITTEXT, kNameMax, 0);
    SetDlgItemTextA(dialog, kNameEdit, options.name.c_str());
    EnableItem(dialog, kInstance, options.offerShare);
    EnableItem(dialog, kReference, options.offerShare);
    ISpinnerControl* spinner =
        SetupIntSpinner(dialog, kCopiesSpinner, kCopiesEdit, 1, kCopiesMax, std::max(options.copies, 1));
    if (spinner)
        ReleaseISpinner(spinner);
    // With copies at 0 the spinner still shows 1, but both controls are disabled.
    EnableItem(dialog, kCopiesEdit, options.copies != 0);
    EnableItem(dialog, kCopiesSpinner, options.copies != 0);
    for (int id : {kControllerGroup, kControllerCopy, kControllerInstance})
        EnableItem(dialog, id, options.offerController);
    SetFocus(GetDlgItem(dialog, kNameEdit));
}

bool TakeCloneOptions(HWND dialog, CloneOptions& options)
{
    using namespace CloneOptionsDialog;
    char name[kNameMax + 1] = {};
    GetDlgItemTextA(dialog, kNameEdit, name, sizeof(name));
    if (!name[0]) {
        ResourceManager* strings = getResMgr();
        ModalMessageBoxA(dialog, strings->getString(kEmptyNameText), strings->getString(kEmptyNameCaption),
                         MB_OK | MB_ICONEXCLAMATION);
        // The dialog stays open, and the options are still untouched because the name is checked
        // before anything is stored.
        return false;
    }
    options.name = name;
    for (int kind = 0; kind < 3; ++kind) {
        if (IsDlgButtonChecked(dialog, kCopy + kind) == BST_CHECKED)
            options.objectKind = kind;
    }
    options.controllerKind = IsDlgButtonChecked(dialog, kControllerInstance) == BST_CHECKED ? 1 : 0;
    // A 0 has to remain 0, as it marks a mode without a number of copies. Where a number applies,
    // a spinner value below 1 is ignored and the earlier one kept.
    if (options.copies > 0) {
        if (ISpinnerControl* spinner = GetISpinner(GetDlgItem(dialog, kCopiesSpinner))) {
            const int copies = spinner->GetIVal();
            ReleaseISpinner(spinner);
            if (copies > 0)
                options.copies = copies;
        }
    }
    return true;
}

} // namespace

INT_PTR CALLBACK CloneOptionsProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Null until WM_INITDIALOG stores the pointer, and Windows sends messages before that one,
    // hence the test of options under IDOK.
    auto* options = reinterpret_cast<CloneOptions*>(GetWindowLongPtrA(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG:
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        InitCloneOptions(dialog, *reinterpret_cast<CloneOptions*>(lParam));
        return FALSE; // the focus is set
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK && options) {
            if (TakeCloneOptions(dialog, *options))
                EndDialog(dialog, IDOK);
            return TRUE;
        }
        if (LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

} // namespace Selection
