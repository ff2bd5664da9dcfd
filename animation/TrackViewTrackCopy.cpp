// Copying a view's track to the program's track clipboard, pasting it onto
// the selected tracks through the paste dialog, and making shared tracks
// unique; with the rules that enable the three buttons and their tips.
#include <animation/intern/TrackClipboard.h>
#include <animation/intern/TrackViewWindow.h>

#include <scene/SceneServices.h>
#include <services/CmdPanelServices.h>
#include <services/ModeServices.h>

#include <aidra/HelpSys.h>
#include <lexari/ResourceManager.h>
#include <modal/ModalQuestion.h>
#include <orvane/Control.h>
#include <orvane/CoreInterface.h>
#include <orvane/Hold.h>
#include <orvane/INode.h>
#include <orvane/Interface.h>
#include <orvane/Object.h>
#include <orvane/builtin/ModApp.h>
#include <orvane/controls/CustCtrl.h>
#include <orvane/controls/UIServices.h>
#include <orvane/services/InstanceQuery.h>
#include <quenta/MacroRecorder.h>

#include <vector>

namespace {

constexpr int kPasteTrackDialog = 159;
constexpr DWORD kPasteTrackHelp = 11020;
constexpr int kPasteCopyRadio = 1207;
constexpr int kPasteInstanceRadio = 1208;
constexpr int kPasteAllCheck = 1209;
constexpr int kPasteTrackLabel = 30243;
constexpr int kCopyTipDefault = 30242;
constexpr int kCopyTipController = 30244;
constexpr int kCopyTipSecondKind = 30245;
// The same string number as kPasteTrackLabel, which names the undo step of a paste.
constexpr int kPasteTipDefault = 30243;
constexpr int kPasteTipController = 63119;
constexpr int kPasteTipSecondKind = 30246;
constexpr int kUniqueQuestionCaption = 30794;
constexpr int kUniqueQuestionText = 30795;
constexpr int kModifyTaskId = 60001;
constexpr DWORD kTrackCopyRedraw = 2;
// A class whose tracks are never made unique.
const Class_ID kNeverUniqueClass(4, 0);

const char* TrackCopyText(int id)
{
    return getResMgr()->getString(id, kTrackViewResourceModule);
}

// Gives null both for a null track and for one that is no reference target, so callers test the
// result once for both.
ReferenceTarget* TargetOfTrack(Animatable* anim)
{
    return dynamic_cast<ReferenceTarget*>(anim);
}

bool HasControlInterface(Animatable* anim)
{
    return anim && anim->GetInterface(I_CONTROL) != nullptr;
}

// A row whose track may go to the clipboard: its client refers to it (a
// derived object lists its modifiers and object without references).
bool CopyableFrom(const TrackItem& row)
{
    // TargetOfTrack also turns away a null track, so this one test covers a missing client, a
    // missing track and a track that cannot be referred to.
    if (!row.client || !TargetOfTrack(row.anim))
        return false;
    return row.client->SubNumToRefNum(row.subNum) >= 0 || row.client->SuperClassID() == GEN_DERIVOB_CLASS_ID;
}

// The text of a tip by the first selected row that is a controller or of
// the second kind.
int TipByTrackKind(TrackList& list, int controller, int secondKind, int otherwise)
{
    for (int i = 0; i < list.Count(); ++i) {
        const TrackItem& row = list.GetTrackItem(i);
        // A selected row of neither kind does not settle the tip; the search goes on to the next
        // one. The controller test comes first, so it wins for a track that answers to both
        // interfaces.
        if (!row.IsSelected() || !row.anim)
            continue;
        if (row.anim->GetInterface(I_CONTROL))
            return controller;
        if (row.anim->GetInterface(I_SECOND_TRACK_KIND))
            return secondKind;
    }
    return otherwise;
}

// lParam is non-zero when the clipboard track may be pasted as an instance. OK ends the dialog
// with the paste mode and scope combined in one number, and Cancel ends it with 0.
INT_PTR CALLBACK PasteTrackDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: {
        if (!lParam) {
            // Done before the remembered mode is read below, so the copy radio comes up checked.
            // The remembered scope is passed through unchanged.
            SetRememberedPasteChoice(kPasteAsCopy, RememberedPasteScope());
            EnableWindow(GetDlgItem(dialog, kPasteInstanceRadio), FALSE);
        }
        const int mode = RememberedPasteMode();
        CheckRadioButton(dialog, kPasteCopyRadio, kPasteInstanceRadio,
                         mode == kPasteAsInstance ? kPasteInstanceRadio : kPasteCopyRadio);
        CheckDlgButton(dialog, kPasteAllCheck,
                       RememberedPasteScope() == kPasteThisReference ? BST_UNCHECKED : BST_CHECKED);
        SetWindowContextHelpId(dialog, kPasteTrackHelp);
        CenterWindow(dialog, GetParent(dialog));
        return TRUE;
    }
    case WM_HELP:
        getHelpSys()->help(HELP_TYPE_CONTEXT, kPasteTrackHelp);
        return TRUE;
    case WM_SYSCOMMAND:
        // Windows uses the low four bits of wParam in WM_SYSCOMMAND for itself, so they are masked
        // off before the comparison.
        if ((wParam & 0xFFF0) == SC_CONTEXTHELP) {
            getHelpSys()->help(HELP_TYPE_CONTEXT, kPasteTrackHelp);
            return TRUE;
        }
        return FALSE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) {
            // A track that must be copied is copied, whatever the radio shows.
            HWND instance = GetDlgItem(dialog, kPasteInstanceRadio);
            const int mode = IsWindowEnabled(instance) && IsDlgButtonChecked(dialog, kPasteInstanceRadio) == BST_CHECKED
                                 ? kPasteAsInstance
                                 : kPasteAsCopy;
            const int scope =
                IsDlgButtonChecked(dialog, kPasteAllCheck) == BST_CHECKED ? kPasteAllInstances : kPasteThisReference;
            SetRememberedPasteChoice(mode, scope);
            // PasteTracks takes the number apart with kPasteModeMask and kPasteScopeMask and
            // treats 0 as a cancel, so mode and scope must not share bits and no accepted pair may
            // come to 0.
            EndDialog(dialog, mode | scope);
            return TRUE;
        }
        if (LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, 0);
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

// The copy make unique puts in a track's place: through the shared
// directory when there is one, else a deep copy of its own.
ReferenceTarget* UniqueCopy(ReferenceTarget* track, RemapDir* shared)
{
    return shared ? shared->CloneRef(track) : CloneRefHierarchy(track);
}

// Tries the kinds of track in turn and stops at the first that fits: materials and maps,
// controllers, the entries of a derived object, other references of the client, and last a node's
// object. The order matters, since the later branches no longer check for the earlier kinds.
void MakeTrackUnique(const TrackTriple& triple, const MacroTrack& named, RemapDir* shared)
{
    auto* client = dynamic_cast<ReferenceMaker*>(triple.client);
    ReferenceTarget* track = TargetOfTrack(triple.anim);
    if (!client || !track)
        return;
    const SClass_ID s = track->SuperClassID();
    if (s == MATERIAL_CLASS_ID || s == TEXMAP_CLASS_ID) {
        const int ref = client->SubNumToRefNum(triple.subNum);
        // Tested before the copy is made, so that no copy is left without an owner.
        if (ref < 0)
            return;
        ReferenceTarget* copy = UniqueCopy(track, shared);
        if (!copy)
            return;
        // Lives on the stack, and the two messages around the replacement carry only its address,
        // so a receiver must not keep the pointer after the call. The target client stays null
        // when the client is a plain reference maker.
        TrackSwapRecord swap{client->IsRefTarget() ? static_cast<ReferenceTarget*>(client) : nullptr, track, copy};
        client->NotifyDependents(FOREVER, reinterpret_cast<PartID>(&swap), REFMSG_PRE_MTL_CHANGE);
        client->ReplaceReference(ref, copy, TRUE);
        copy->NotifyDependents(FOREVER, 0, REFMSG_CHANGE);
        client->NotifyDependents(FOREVER, reinterpret_cast<PartID>(&swap), REFMSG_POST_MTL_CHANGE);
        return;
    }
    if (HasControlInterface(track)) {
        ReferenceTarget* copy = UniqueCopy(track, shared);
        if (!copy)
            return;
        // A new controller of the class takes the track's keys over when
        // the line runs again.
        if (macroRecorder)
            macroRecorder->PropertyAssignment(mr_target_track, &named, "controller", mr_create, copy);
        // The line is recorded before the controller is assigned, and the result decides its fate:
        // it is written out if the client took the copy and dropped if not.
        const BOOL taken = client->AssignController(copy, triple.subNum);
        if (macroRecorder) {
            if (taken)
                macroRecorder->EmitPending();
            else
                macroRecorder->Cancel();
        }
        // A refused copy that nothing refers to has no owner and is deleted here. One that already
        // has dependents is left to them.
        if (!taken && !copy->HasDependents())
            copy->DeleteThis();
        return;
    }
    if (client->ClassID() == derivObjClassID) {
        auto* derived = dynamic_cast<DerivedObject*>(client);
        if (!derived)
            return;
        // A modifier is made unique by its own ModApp, without UniqueCopy or the shared directory.
        // Anything else under a derived object is its object, which sits in reference 0.
        if (s == OSM_CLASS_ID) {
            if (ModApp* app = derived->GetModApp(triple.subNum))
                app->MakeUnique(nullptr);
        } else if (ReferenceTarget* copy = UniqueCopy(track, shared)) {
            derived->ReplaceReference(0, copy, TRUE);
        }
        return;
    }
    // Any other client that refers to the track directly; the slot is found by the track itself,
    // not by the row's sub-anim number.
    const int ref = client->FindRef(track);
    if (ref >= 0) {
        if (ReferenceTarget* copy = UniqueCopy(track, shared)) {
            client->ReplaceReference(ref, copy, TRUE);
            copy->NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
        }
        return;
    }
    // Reached only when FindRef found no slot. The node's object is compared with the track first,
    // so that a track which is not the node's object is left alone.
    if (client->SuperClassID() == NODE_CLASS_ID) {
        auto* node = static_cast<INode*>(triple.client);
        if (node->GetObjectRef() == track) {
            if (ReferenceTarget* copy = UniqueCopy(track, shared))
                node->SetNodeObjectRef(static_cast<Object*>(copy));
        }
    }
}

} // namespace

bool TVWindow::CanCopyTracks()
{
    TrackList& list = GetTrackList();
    bool lastQualifies = false;
    for (int i = 0; i < list.Count(); ++i) {
        const TrackItem& row = list.GetTrackItem(i);
        if (!row.IsSelected())
            continue;
        // Overwritten at each selected row, so the last one in row order decides. With nothing
        // selected it stays false.
        lastQualifies = !row.IsNode() && row.anim && row.anim->CanCopyAnim() && CopyableFrom(row);
    }
    return lastQualifies;
}

void TVWindow::CopyTrackToClipboard()
{
    TrackList& list = GetTrackList();
    for (int i = 0; i < list.Count(); ++i) {
        const TrackItem& row = list.GetTrackItem(i);
        // The clipboard holds a single track: the first selected row that qualifies supplies it,
        // and the loop stops there.
        if (row.IsSelected() && CopyableFrom(row)) {
            SetTrackClipboardTrack(TargetOfTrack(row.anim));
            break;
        }
    }
    UpdateTrackViewButtons();
}

bool TVWindow::CanPasteTracks()
{
    if (!TrackClipboardTrack())
        return false;
    TrackList& list = GetTrackList();
    bool any = false;
    for (int i = 0; i < list.Count(); ++i) {
        const TrackItem& row = list.GetTrackItem(i);
        if (!row.IsSelected())
            continue;
        // One selected row that cannot take the clipboard track rules out the whole paste, and an
        // empty selection does too, as any then stays false.
        if (!IsPasteCompatible(row.client, row.anim, row.subNum))
            return false;
        any = true;
    }
    return any;
}

void TVWindow::PasteTracks()
{
    if (!CanPasteTracks())
        return;
    const LPARAM offersInstance = TrackClipboardOffersInstance() ? 1 : 0;
    // The rest of the interface is disabled only while the dialog is up, and is enabled again
    // before the answer is tested, so a cancel cannot leave it disabled.
    SetAllUIEnabled(FALSE);
    const INT_PTR answer =
        ModalDialogBoxA(getResMgr()->getHInst(kTrackViewResourceModule), MAKEINTRESOURCEA(kPasteTrackDialog), m_window,
                        PasteTrackDialogProc, offersInstance);
    SetAllUIEnabled(TRUE);
    // 0 is a cancel, and a dialog that could not be created gives -1; neither may reach the masks
    // below, since -1 has all bits set.
    if (answer <= 0)
        return;
    const int mode = static_cast<int>(answer & kPasteModeMask);
    TripleList selected;
    // Collected before the first paste, because the loop changes the very tracks the rows show;
    // the list is refreshed only after the hold is closed. The single hold makes the whole paste
    // one undo step.
    GetTrackList().CollectSelectedTriples(selected);
    theHold.Begin();
    for (const TrackTriple& triple : selected)
        PasteClipboardTrack(mode, static_cast<int>(answer & kPasteScopeMask), triple.client, triple.anim,
                            triple.subNum);
    theHold.Accept(TrackCopyText(kPasteTrackLabel));
    RedrawViews(CmdGetTime(), kTrackCopyRedraw);
    GetTrackList().RefreshTrackListIfDirty();
    UpdateTrackViewButtons();
    RepaintTrackView();
}

// All selected rows must qualify, and at least one must be selected. A track counts only if it is
// of a kind MakeTrackUnique handles, allows it, and is really instanced.
bool TVWindow::CanMakeSelectedTracksUnique()
{
    TrackList& list = GetTrackList();
    InstanceQuery* instances = GetInstanceQuery();
    bool any = false;
    for (int i = 0; i < list.Count(); ++i) {
        const TrackItem& row = list.GetTrackItem(i);
        if (!row.IsSelected())
            continue;
        Animatable* track = row.anim;
        if (!TargetOfTrack(track) || !row.client)
            return false;
        const SClass_ID s = track->SuperClassID();
        const bool kind = HasControlInterface(track) || row.IsObject() || s == OSM_CLASS_ID || s == MATERIAL_CLASS_ID ||
                          s == TEXMAP_CLASS_ID;
        if (!kind || !track->CanMakeUnique() || track->ClassID() == kNeverUniqueClass ||
            !instances->IsInstanced(TargetOfTrack(track)))
            return false;
        any = true;
    }
    return any;
}

// Cannot be undone: the undo list goes, the scene stays changed.  The rows
// are emptied first, so that none shows a replaced track meanwhile.
void TVWindow::MakeSelectedTracksUnique()
{
    TrackList& list = GetTrackList();
    TripleList selected;
    // Taken before ClearTrackRows below, as the triples and the recorder's names can no longer be
    // read from the rows afterwards.
    list.CollectSelectedTriples(selected);
    if (selected.empty())
        return;
    RemapDir* shared = nullptr;
    if (selected.size() > 1) {
        Interface* core = GetCOREInterface();
        const int answer = ModalMessageBoxA(core ? core->GetMainWindow() : m_window, TrackCopyText(kUniqueQuestionText),
                                            TrackCopyText(kUniqueQuestionCaption), MB_YESNO | MB_ICONQUESTION);
        // Only a No makes the directory. After a Yes, or with a single track, where nothing is
        // asked, shared stays null and UniqueCopy clones each track by itself.
        if (answer != IDYES)
            shared = NewRemapDir();
    }
    // The tracks as the recorder names them, in the same row order.
    std::vector<MacroTrack> named;
    for (int i = 0; i < list.Count(); ++i) {
        if (list.GetTrackItem(i).IsSelected()) {
            named.emplace_back();
            list.ScriptTrackOf(i, named.back());
        }
    }
    list.ClearTrackRows();
    // The answer is kept because it is needed twice: editing is ended before any track is replaced
    // and begun again only after the list has been rebuilt.
    const bool modifyTask = GetPanelTaskId() == kModifyTaskId;
    if (modifyTask)
        TaskEndEditing();
    // named[i] has to describe selected[i], so both lists must be gathered from the same rows in
    // the same order; a row added to one alone would shift the recorded names or run past the end.
    for (size_t i = 0; i < selected.size(); ++i)
        MakeTrackUnique(selected[i], named[i], shared);
    if (shared) {
        // Waits until all the selected tracks have been copied, and the directory must live until
        // this is done.
        shared->Backpatch();
        shared->DeleteThis();
    }
    list.RebuildTrackList();
    ResetUndoKeepSaveFlag();
    if (modifyTask) {
        TaskBeginEditing();
        RedrawViewsFromTrackView(CmdGetTime(), kTrackCopyRedraw);
    }
    UpdateTrackViewButtons();
    RepaintTrackView();
}

// Returns the number of a string, not the text. GetPasteButtonTipText chooses by the same rule, so
// the tips of both buttons name the same kind of track.
int TVWindow::GetCopyButtonTipText()
{
    return TipByTrackKind(GetTrackList(), kCopyTipController, kCopyTipSecondKind, kCopyTipDefault);
}

int TVWindow::GetPasteButtonTipText()
{
    return TipByTrackKind(GetTrackList(), kPasteTipController, kPasteTipSecondKind, kPasteTipDefault);
}
