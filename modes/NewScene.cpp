/*
 * Turns the open scene into a new one, either emptied or kept with its animation stripped.
 * FileNewCommand runs the dialog, whose procedure returns a choice id, and MakeNewScene acts on it
 * between a pre and a post notification. The all choice goes through EmptyScene and
 * ResetSceneGlobalsFor; the other two keep the nodes and remove their keys. Tree-wide work is done
 * by small enumerators handed to EnumAnimTree. Creation must end and the selection must be cleared
 * before nodes are deleted, and the views are refreshed only when the scene is settled.
 */
#include <modes/NewScene.h>

#include <modes/CreationManager.h>
#include <modes/ModeStack.h>
#include <modes/Playback.h>
#include <modes/SceneOps.h>

#include <services/AnimationServices.h>
#include <services/AppShellServices.h>
#include <services/CmdPanelServices.h>
#include <services/FileServices.h>
#include <services/ModeServices.h>
#include <services/MtlEditorServices.h>
#include <services/RenderServices.h>
#include <services/SelectServices.h>
#include <services/StatusServices.h>
#include <services/Viewport.h>
#include <services/ViewportServices.h>

#include <scene/BaseNode.h>
#include <scene/NodeNames.h>
#include <scene/Redraw.h>
#include <scene/Scene.h>
#include <scene/SceneServices.h>
#include <scene/SceneWalks.h>

#include <baskel/Assert.h>
#include <modal/ModalQuestion.h>
#include <orvane/AnimTrack.h>
#include <orvane/Animatable.h>
#include <orvane/Control.h>
#include <orvane/INode.h>
#include <orvane/Interface.h>
#include <orvane/CoreInterface.h>
#include <orvane/Notify.h>
#include <orvane/TreeEntries.h>
#include <orvane/builtin/MtlLib.h>
#include <orvane/builtin/SoundObj.h>
#include <orvane/ids.h>
#include <orvane/services/SceneState.h>
#include <revoka/UndoManager.h>

#include <vector>

namespace {

constexpr int kNotifyPreNewScene = 7;
constexpr int kNotifyPostNewScene = 8;
constexpr int kAnimateButton = 50024;
constexpr int kLayoutViewports = 4;
constexpr DWORD kLinkRangeToKeys = 1;
constexpr int kNewSceneIconX = 20;
constexpr int kNewSceneIconHalf = 16;
// The material editor's resets: the full one for a new scene, the one
// before the program ends.
constexpr int kMtlEditorResetForClosing = 1;

// The key-removal walk: each controller is evaluated at time 0 before its
// keys go, and holds its value constant outside them.
class KeyRemoval : public AnimEnum {
  public:
    int proc(Animatable* anim, Animatable*, int) override
    {
        // Animatables that are not controllers skip the evaluation and the out-of-range types, but
        // still lose their keys below.
        if (auto* control = static_cast<Control*>(anim->GetInterface(I_CONTROL))) {
            EvaluateAtZero(control);
            control->SetORT(ORT_CONSTANT, ORT_BEFORE);
            control->SetORT(ORT_CONSTANT, ORT_AFTER);
        }
        anim->DeleteTime(FOREVER, 0);
        anim->EditTimeRange(Interval(0, 0), kLinkRangeToKeys);
        return ANIM_ENUM_PROCEED;
    }

  private:
    static void EvaluateAtZero(Control* control)
    {
        // The value read is thrown away; the call is made for its effect on the controller.
        // GetValue writes through an untyped pointer, so each case must supply the type that
        // belongs to its controller class. A class not listed is left unevaluated.
        Interval valid = FOREVER;
        switch (control->SuperClassID()) {
        case CTRL_FLOAT_CLASS_ID: {
            float value = 0.0f;
            control->GetValue(0, &value, valid, CTRL_ABSOLUTE);
            break;
        }
        case CTRL_POSITION_CLASS_ID:
        case CTRL_POINT3_CLASS_ID: {
            Point3 value;
            control->GetValue(0, &value, valid, CTRL_ABSOLUTE);
            break;
        }
        case CTRL_ROTATION_CLASS_ID: {
            Quat value;
            control->GetValue(0, &value, valid, CTRL_ABSOLUTE);
            break;
        }
        case CTRL_SCALE_CLASS_ID: {
            ScaleValue value;
            control->GetValue(0, &value, valid, CTRL_ABSOLUTE);
            break;
        }
        default:
            break;
        }
    }
};

// Every animatable with note tracks, found first and cleared after the
// walk; application data goes as the walk passes.
class NoteTrackClearing : public AnimEnum {
  public:
    int proc(Animatable* anim, Animatable*, int) override
    {
        anim->ClearAllAppData();
        // Only noted here, so that no track is deleted while the tree is being enumerated.
        if (anim->HasNoteTracks())
            owners.push_back(anim);
        return ANIM_ENUM_PROCEED;
    }
    std::vector<Animatable*> owners;
};

// Every animatable below the scene object folds its track view entries of
// both kinds in every view; the scene object's own entry, the track views'
// top row, stays as it is.
class TreeEntryClosing : public AnimEnum {
  public:
    // The pointer is borrowed and only compared, so it must be the same object the walk starts
    // from.
    explicit TreeEntryClosing(Animatable* sceneObject) : m_sceneObject(sceneObject) {}
    int proc(Animatable* anim, Animatable*, int) override
    {
        if (anim != m_sceneObject) {
            CloseTreeEntry(anim, 0, kAllTrackViews);
            CloseTreeEntry(anim, 1, kAllTrackViews);
        }
        return ANIM_ENUM_PROCEED;
    }

  private:
    static constexpr DWORD kAllTrackViews = 0xFFFF;
    Animatable* m_sceneObject;
};

class NodeCollector : public ITreeEnumProc {
  public:
    int callback(INode* node) override
    {
        nodes.push_back(node);
        return TREE_CONTINUE;
    }
    std::vector<INode*> nodes;
};

// The scene's nodes, parents before children.
std::vector<INode*> SceneNodesInOrder()
{
    // Without a scene the list comes back empty. The pointers are not owned and go stale once
    // their nodes are deleted.
    NodeCollector collector;
    if (Scene* scene = GetScene())
        EnumSceneNodes(scene, &collector, 1, 0);
    return collector.nodes;
}

Animatable* SceneRootAnim()
{
    Scene* scene = GetScene();
    return scene ? static_cast<Animatable*>(scene->GetRootNode()) : nullptr;
}

// Every node comes up to the root where it stands; group heads go and the
// members' group bits with them.
void FlattenScene()
{
    const TimeValue t = GetTimeAndPlayback().GetTime();
    // Collected up front, because detaching and deleting change the very tree the enumeration
    // follows.
    std::vector<INode*> nodes = SceneNodesInOrder();
    // Going backwards takes children before parents. With A under the root, B under A and C under
    // B, C is detached first, then B, and A stays because its parent is already the root.
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        INode* parent = (*it)->GetParentNode();
        if (parent && !parent->IsRootNode())
            (*it)->Detach(t, TRUE);
    }
    // A second pass, so that a group head has already given up its members when it is deleted.
    for (INode* node : nodes) {
        if (node->IsGroupHeadNode()) {
            // A selected head leaves the selection first, so the selection does not keep a node
            // that is about to go.
            if (node->Selected())
                DeselectNode(node, 0, 0, 0);
            node->Delete(0, TRUE);
        } else if (BaseNode* plain = dynamic_cast<BaseNode*>(node)) {
            plain->m_flags &= ~NODE_GROUP_BITS;
        }
    }
}

void EmptyScene()
{
    ResetRenderEffects();
    CloseRenderDialog();
    ResetSceneGlobalsFor(0);
    CloseEnvironmentAndEffectsDialogs();
    // The toolbar's list stands for the scene's named sets: both go, or an
    // empty set of the old scene would be saved with the new one.
    MainToolbarResetNamedSelSetList();
    DeleteAllNamedSelSets();
    SetSceneFileComments("");
    ClearSceneFileProperties();
    // Comes last, so that the clearing above does not leave the empty scene marked as needing a
    // save.
    SetSaveRequiredFlag(0);
}

void ShowNewScene()
{
    ClearSceneFileName();
    // Lowers the flag MakeNewScene raised, before anything is redrawn.
    SetLoadingFlag(0);
    SetAppAnimateMode(0);
    SetTimePanelButtonState(kAnimateButton, 0);
    if (HWND panel = GetViewPanelWindow()) {
        InvalidateRect(panel, nullptr, TRUE);
        UpdateWindow(panel);
    }
    for (int i = 0; i < kLayoutViewports; ++i) {
        if (Viewport* vp = GetLayoutViewport(i)) {
            vp->enabled = 1;
            vp->configApplied = 1;
        }
    }
    InvalidateEveryViewport();
    RedrawViews(GetTimeAndPlayback().GetTime(), kRedrawKindInteractive);
    CountSceneObjects();
    // Sent last, so listeners find the views, the object count and the file name already up to
    // date.
    BroadcastNotification(kNotifyPostNewScene);
}

int CheckedChoice(HWND dialog)
{
    for (int id : {kNewKeepHierarchy, kNewKeepObjects}) {
        if (IsDlgButtonChecked(dialog, id) == BST_CHECKED)
            return id;
    }
    // Neither of the other buttons being checked means all, the same default the dialog starts
    // with.
    return kNewAll;
}

void PaintNewSceneIcon(HWND dialog)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(dialog, &paint);
    RECT client;
    GetClientRect(dialog, &client);
    // Puts the icon's middle a quarter of the way down the client area: a height of 199 gives 200
    // / 4 - 16 = 34 for its top edge.
    const int y = (client.bottom - client.top + 1) / 4 - kNewSceneIconHalf;
    DrawIcon(dc, kNewSceneIconX, y, LoadIcon(nullptr, IDI_QUESTION));
    EndPaint(dialog, &paint);
}

void CentreOnParent(HWND dialog)
{
    HWND parent = GetParent(dialog);
    RECT outer;
    RECT own;
    if (!parent || !GetWindowRect(parent, &outer) || !GetWindowRect(dialog, &own))
        return;
    // Half the spare width goes on each side: a parent from 100 to 900 and a dialog 300 wide give
    // 100 + (800 - 300) / 2 = 350.
    const int x = outer.left + ((outer.right - outer.left) - (own.right - own.left)) / 2;
    const int y = outer.top + ((outer.bottom - outer.top) - (own.bottom - own.top)) / 2;
    // SWP_NOSIZE makes the two zero sizes ignored.
    SetWindowPos(dialog, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace

void RemoveAllKeys(Animatable* anim)
{
    if (!anim)
        return;
    KeyRemoval removal;
    anim->EnumAnimTree(&removal, nullptr, 0);
}

void RemoveSceneKeys()
{
    RemoveAllKeys(SceneRootAnim());
}

void ClearSceneNoteTracksAndAppData()
{
    Animatable* root = SceneRootAnim();
    if (!root)
        return;
    NoteTrackClearing clearing;
    root->EnumAnimTree(&clearing, nullptr, 0);
    // An animatable listed twice does no harm: on its second turn it has no tracks left and the
    // loop ends at once.
    for (Animatable* owner : clearing.owners) {
        // Deletes from the end, so three tracks go as 2, 1, 0 and no index shifts under the loop.
        while (owner->NumNoteTracks() > 0)
            owner->DeleteNoteTrack(owner->NumNoteTracks() - 1, TRUE);
    }
}

void CloseSceneTreeEntries()
{
    Scene* scene = GetScene();
    if (!scene)
        return;
    // Starts at the scene object rather than the root node, so entries outside the node tree are
    // folded too.
    TreeEntryClosing closing(scene);
    scene->EnumAnimTree(&closing, nullptr, 0);
}

// A creation still under way holds the object it made in advance, and
// the Create task the node it names: it ends before the nodes go.  The
// mode may sit under another one, whose exit alone the stack calls.
static void EndCreationUnderWay()
{
    if (GetCommandModeStack().GetPanelTaskId() == kCreateTaskId)
        StopCreating();
    GetCommandModeStack().Remove(GetCreateCommandMode());
    TheCreationManager().End();
}

void ResetSceneGlobalsFor(int closing)
{
    EndCreationUnderWay();
    // The selection is emptied while its nodes still exist.
    ClearSelection(0, 1, 1);
    Scene* scene = GetScene();
    // No scene, or a reference that is not a material library, gives null and the step is skipped.
    if (MtlBaseLib* materials = scene ? dynamic_cast<MtlBaseLib*>(scene->refs[SCENE_REF_SCENE_MATERIALS]) : nullptr)
        materials->DeleteAll();
    if (scene)
        scene->DeleteAllSceneNodes();
    ClearSceneNoteTracksAndAppData();
    if (scene)
        scene->SetSceneSoundObject(NewDefaultSoundObj());
    // A non-zero closing resets the editor itself, even without a scene; zero resets only the
    // editor object the scene refers to.
    if (closing)
        MtlEditorReset(kMtlEditorResetForClosing);
    else if (scene)
        ResetMtlEditorObject(scene->refs[SCENE_REF_MTL_EDITOR]);
}

void CountSceneObjects()
{
    SetCurObjectCount(CountOwnSceneNodes(GetScene()));
}

void MakeNewScene(int choice)
{
    // An unknown choice is turned away before any state changes or any notification goes out.
    if (choice != kNewKeepHierarchy && choice != kNewKeepObjects && choice != kNewAll) {
        DbgAssert(!"a New Scene choice");
        return;
    }
    // Needed here as well as in ResetSceneGlobalsFor, which the two keeping choices never reach.
    if (GetCommandModeStack().GetPanelTaskId() == kCreateTaskId)
        StopCreating();
    BroadcastNotification(kNotifyPreNewScene);
    SetLoadingFlag(1);
    // The undo records go before the nodes they may refer to.
    if (UndoManager* undo = getUndoMgr())
        undo->reset(1, 0);
    if (choice == kNewAll) {
        EmptyScene();
    } else {
        // Flattening comes before the key removal, so nodes are detached at the current time with
        // their animation still in place.
        if (choice == kNewKeepObjects)
            FlattenScene();
        RemoveSceneKeys();
        SetSaveRequiredFlag(1);
    }
    ShowNewScene();
}

void FileNewCommand()
{
    Interface* ip = GetCOREInterface();
    const INT_PTR choice = ModalDialogBoxA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kNewSceneDialog),
                                           ip ? ip->GetMainWindow() : nullptr, NewSceneDlgProc, 0);
    // Besides Cancel, this catches the 0 or -1 that a dialog box returns when it could not be
    // shown.
    if (choice == IDCANCEL || choice <= 0)
        return;
    MakeNewScene(static_cast<int>(choice));
}

INT_PTR CALLBACK NewSceneDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG:
        CheckRadioButton(dialog, kNewKeepHierarchy, kNewAll, kNewAll);
        SetWindowContextHelpId(dialog, kNewSceneHelpId);
        SetCursor(LoadCursor(nullptr, IDC_ARROW));
        CentreOnParent(dialog);
        return TRUE;
    case WM_PAINT:
        PaintNewSceneIcon(dialog);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) {
            // The id given here becomes the result of the modal call in FileNewCommand, so the
            // choice ids must be positive and differ from IDCANCEL.
            EndDialog(dialog, CheckedChoice(dialog));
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
