// The render effects dialog's windows: the frame with its rollup, the list
// page, the add dialog and the rollup's order reset.
#include <render/RenderEffectsDialog.h>

#include <modal/CallbackBoundary.h>
#include <render/RenderEffects.h>
#include <render/RenderSession.h>
#include <render/intern/ContextHelp.h>
#include <render/intern/EffectsDialogIds.h>
#include <render/intern/EffectsDialogState.h>

#include <scene/Redraw.h>
#include <scene/SceneServices.h>
#include <services/AnimationServices.h>
#include <services/AppShellServices.h>
#include <services/FileServices.h>
#include <services/ModeServices.h>

#include <baskel/CStr.h>
#include <lexari/ResourceManager.h>
#include <modal/ModalQuestion.h>
#include <orvane/ClassDesc.h>
#include <orvane/ClassDirectory.h>
#include <orvane/CoreInterface.h>
#include <orvane/DllDir.h>
#include <orvane/Hold.h>
#include <orvane/Interface.h>
#include <orvane/controls/ControlIds.h>
#include <orvane/controls/CustCtrl.h>
#include <orvane/controls/Rollup.h>
#include <orvane/controls/UIServices.h>
#include <orvane/ids.h>
#include <pravel/ConfigManager.h>
#include <quenta/MacroRecorder.h>

#include <commctrl.h>

#include <string>

using namespace effectsdlg;

namespace {

// The window's place is stored as four integers in the order left, top, width, height;
// SaveEffectsPosition writes them and RestoreEffectsPosition accepts nothing but a full set of
// four.
constexpr const char* kEffectsPositionSection = "EffectDialogPosition";
constexpr const char* kEffectsPositionKey = "Dimension";
constexpr int kEffectsPositionValues = 4;
constexpr int kRollupBottomMargin = 10;
constexpr int kMaxNameLength = 255;
// Help topics: the dialog and its page, and the add dialog.
constexpr DWORD kEffectsHelp = 11230;
constexpr DWORD kAddEffectHelp = 11240;
// The rollup order the user gave the dialog's pages is kept under this
// class.
const Class_ID kEffectsRollupClass(0x559C705D, 0x32573FE3);

// Made on first use by GetEffectsDialogState and kept when the window closes, so the list pointer,
// the preview mode and the interactive flag carry over to the next opening. Code that merely asks
// a question tests this pointer directly, which avoids creating the state just to answer no.
EffectsDialogState* s_state = nullptr;

const char* EffectsText(int id)
{
    return getResMgr()->getString(id, kResourceModule);
}

HWND EffectsMainWindow()
{
    Interface* core = GetCOREInterface();
    return core ? core->GetMainWindow() : nullptr;
}

// The caller owns the returned control and must hand it back with ReleaseICustEdit. Null comes
// back before the page exists, so callers test it.
ICustEdit* NameEdit()
{
    EffectsDialogState& state = GetEffectsDialogState();
    return state.page ? GetICustEdit(GetDlgItem(state.page, kNameEdit)) : nullptr;
}

// The index goes to the list as it stands, -1 included, so the list decides what an index outside
// its range yields. Callers read null as "nothing selected".
Effect* SelectedEffect()
{
    EffectsDialogState& state = GetEffectsDialogState();
    return state.list ? state.list->GetEffect(state.selected) : nullptr;
}

// ---- window place ----

void SaveEffectsPosition(HWND dialog)
{
    ConfigManager* ini = getCfgMgr();
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    if (!ini || !GetWindowPlacement(dialog, &placement))
        return;
    // The normal position is the place the window has when neither minimized nor maximized, so
    // closing it while minimized still stores a usable rectangle.
    const RECT& rect = placement.rcNormalPosition;
    const int values[kEffectsPositionValues] = {rect.left, rect.top, rect.right - rect.left - 1,
                                                rect.bottom - rect.top};
    // The current section is shared state of the configuration manager. It is copied first and set
    // back after the write, or later reads and writes elsewhere would land in this dialog's
    // section.
    const std::string saved = ini->getSection();
    ini->setSection(kEffectsPositionSection);
    ini->putIntArray(kEffectsPositionKey, values, kEffectsPositionValues);
    ini->setSection(saved.c_str());
}

void RestoreEffectsPosition(HWND dialog, HWND parent)
{
    ConfigManager* ini = getCfgMgr();
    if (ini && ini->sectionExists(kEffectsPositionSection)) {
        int values[kEffectsPositionValues] = {};
        int count = 0;
        const std::string saved = ini->getSection();
        ini->setSection(kEffectsPositionSection);
        const BOOL read = ini->getIntArray(kEffectsPositionKey, values, &count, kEffectsPositionValues);
        ini->setSection(saved.c_str());
        // A short or unreadable entry is refused as a whole: with three stored values, for
        // example, the dialog is centred on its parent instead of being given a zero height.
        if (read && count == kEffectsPositionValues) {
            SetWindowPos(dialog, nullptr, values[0], values[1], values[2], values[3], SWP_NOZORDER | SWP_NOACTIVATE);
            return;
        }
    }
    CenterWindow(dialog, parent);
}

// ---- the list page ----

void UpdateMoveButtons()
{
    // Enables a move button just when the move has somewhere to go. With three effects, row 0
    // allows down, row 1 allows both and row 2 allows up; a selection of -1 disables both, since
    // each test also fails for it.
    EffectsDialogState& state = GetEffectsDialogState();
    const int count = state.list ? state.list->NumEffects() : 0;
    EnableWindow(GetDlgItem(state.page, kMoveUp), state.selected >= 1);
    EnableWindow(GetDlgItem(state.page, kMoveDown), state.selected >= 0 && state.selected < count - 1);
}

// Brings the parameter rollups in line with the selection. They are reused when the new effect has
// the same class as the shown one, and otherwise closed and built again.
void ShowSelectedParams()
{
    EffectsDialogState& state = GetEffectsDialogState();
    // The host needs the current rollup before CreateParamDialog is called with it, because
    // OnFrameDestroy clears the host's pointer each time the frame goes away.
    state.host.SetRollup(state.rollup);
    Effect* effect = SelectedEffect();
    if (!effect) {
        CloseRenderEffectsParamDialog();
        return;
    }
    state.shownDialog = state.selected;
    // Two effects of one class can share one set of pages, so the dialog is merely pointed at the
    // other object, which avoids tearing down and rebuilding the rollups.
    if (state.params && state.params->ClassID() == effect->ClassID()) {
        state.params->SetThing(effect);
        return;
    }
    CloseRenderEffectsParamDialog();
    // Set a second time because CloseRenderEffectsParamDialog has just put it back to -1.
    // RRCMExecute reads this index to reselect the effect after reopening the dialog.
    state.shownDialog = state.selected;
    state.params = effect->CreateParamDialog(&state.host);
    if (state.rollup)
        state.rollup->UpdateLayout();
}

// The single point where the list box's selection becomes state.selected and the rest of the page
// follows it. LB_SETCURSEL sends no LBN_SELCHANGE, so code that moves the selection itself has to
// call this afterwards.
void OnSelectionChanged()
{
    EffectsDialogState& state = GetEffectsDialogState();
    if (!state.page)
        return;
    const LRESULT index = SendDlgItemMessageA(state.page, kEffectList, LB_GETCURSEL, 0, 0);
    state.selected = index == LB_ERR ? -1 : static_cast<int>(index);
    Effect* effect = SelectedEffect();
    // A row without an effect behind it counts as no selection, so later code can test the index
    // alone.
    if (!effect)
        state.selected = -1;
    EnableWindow(GetDlgItem(state.page, kDelete), effect != nullptr);
    EnableWindow(GetDlgItem(state.page, kActive), effect != nullptr);
    // The box shows the opposite of the disabled flag. With nothing selected it is drawn checked,
    // but greyed out by the line above.
    CheckDlgButton(state.page, kActive,
                   !effect || !effect->TestAFlag(kEffectDisabledFlag) ? BST_CHECKED : BST_UNCHECKED);
    if (ICustEdit* edit = NameEdit()) {
        edit->Enable(effect != nullptr);
        edit->SetText(effect ? EffectDisplayName(effect).data() : "");
        ReleaseICustEdit(edit);
    }
    UpdateMoveButtons();
    ShowSelectedParams();
    // In mode 1 the preview shows the selected effect by itself, so a new selection makes the
    // picture stale even when interactive updating is off. In mode 0 a change of selection starts
    // no pass here.
    if (state.mode == 1)
        EffectsPreviewUpdate();
}

void SelectEntry(int index)
{
    EffectsDialogState& state = GetEffectsDialogState();
    SendDlgItemMessageA(state.page, kEffectList, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    OnSelectionChanged();
}

void UpdateIfInteractive()
{
    if (GetEffectsDialogState().interactive)
        EffectsPreviewUpdate();
}

// ---- the add dialog ----

SubClassList* EffectClasses()
{
    // Null means the class directory could not be reached; both users of this list test for it.
    Interface* core = GetCOREInterface();
    DllDir* dir = core ? core->GetDllDir() : nullptr;
    return dir ? dir->ClassDir().GetClassList(RENDER_EFFECT_CLASS_ID) : nullptr;
}

void AddEffectOfClass(ClassDesc* cd)
{
    EffectsDialogState& state = GetEffectsDialogState();
    auto* made = cd ? static_cast<ReferenceTarget*>(cd->Create(FALSE)) : nullptr;
    if (!made || !state.list)
        return;
    // The class ID of the made object is checked before the cast to Effect, since the cast itself
    // checks nothing. An object of another kind is not in any list yet, so it is deleted here.
    if (made->SuperClassID() != RENDER_EFFECT_CLASS_ID) {
        made->DeleteThis();
        return;
    }
    auto* effect = static_cast<Effect*>(made);
    // A new effect starts out with the name its own class reports, until the user renames it.
    effect->name = effect->GetName();
    // Begin and Accept bracket the change so that adding the effect becomes one undo step under
    // the given label.
    theHold.Begin();
    state.list->AddEffect(effect);
    theHold.Accept(EffectsText(kAddUndo));
    if (macroRecorder) {
        const Class_ID cid = cd->ClassID();
        macroRecorder->FunctionCall("addEffect", 1, 0, mr_classobj, cid.PartA(), cid.PartB(), cd->SuperClassID(), 0);
        macroRecorder->EmitPending();
    }
    UpdateIfInteractive();
}

// Turns the chosen row back into a class through the row's item data. The row number itself cannot
// be used: if class 1 of three is hidden, row 1 can stand for class 2.
void AddChosenClass(HWND dialog)
{
    const LRESULT line = SendDlgItemMessageA(dialog, kClassList, LB_GETCURSEL, 0, 0);
    SubClassList* classes = EffectClasses();
    if (line == LB_ERR || !classes)
        return;
    const LRESULT entry = SendDlgItemMessageA(dialog, kClassList, LB_GETITEMDATA, static_cast<WPARAM>(line), 0);
    // LB_GETITEMDATA reports failure as LB_ERR, which is -1, so the lower bound also catches a
    // failed call.
    if (entry < 0 || entry >= classes->Count(ACC_ALL))
        return;
    AddEffectOfClass((*classes)[static_cast<int>(entry)].FullCD());
}

INT_PTR CALLBACK AddEffectProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    if (AnswerContextHelp(message, wParam, kAddEffectHelp))
        return TRUE;
    switch (message) {
    case WM_INITDIALOG: {
        CenterWindow(dialog, GetParent(dialog));
        SetWindowContextHelpId(dialog, kAddEffectHelp);
        SubClassList* classes = EffectClasses();
        for (int i = 0; classes && i < classes->Count(ACC_ALL); ++i) {
            ClassEntry& entry = (*classes)[i];
            // Skipped classes leave gaps between row numbers and class indexes, which is why the
            // index is attached to each row below.
            if (!entry.IsPublic() || !entry.IsUsable())
                continue;
            const LRESULT line =
                SendDlgItemMessageA(dialog, kClassList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.ClassName()));
            // The row is addressed by the number LB_ADDSTRING returned, not by a running count, so
            // the pairing also holds if the box sorts its rows.
            SendDlgItemMessageA(dialog, kClassList, LB_SETITEMDATA, static_cast<WPARAM>(line), i);
        }
        return TRUE;
    }
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case kClassList:
            // A double click on a class acts like OK; other notifications from the list box, such
            // as a plain selection change, do nothing.
            if (HIWORD(wParam) != LBN_DBLCLK)
                return FALSE;
            [[fallthrough]];
        case IDOK:
            // The effect is added before the dialog ends, so by the time OnAdd sees IDOK the list
            // has already changed. IDOK is returned even when no class was chosen.
            AddChosenClass(dialog);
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

// ---- page commands ----

void OnAdd(HWND page)
{
    EffectsDialogState& state = GetEffectsDialogState();
    if (ModalDialogBoxA(getResMgr()->getHInst(kResourceModule), MAKEINTRESOURCEA(kAddTemplate), page, AddEffectProc,
                        0) != IDOK)
        return;
    // Selects the last row: with four effects that is row 3. An empty list gives -1, which clears
    // the selection.
    const int count = state.list ? state.list->NumEffects() : 0;
    RefillRenderEffectsDialogList(count - 1);
}

// Removes the selected effect as one undo step. The intermediate image is dropped because it was
// built from the old sequence of effects, and validTo would otherwise count positions that have
// shifted.
void OnDelete()
{
    EffectsDialogState& state = GetEffectsDialogState();
    if (!SelectedEffect())
        return;
    theHold.Begin();
    state.list->RemoveEffect(state.selected);
    theHold.Accept(EffectsText(kDeleteUndo));
    EffectsPreviewDeleteIntermediate();
    UpdateIfInteractive();
}

// Swaps the selected effect with its neighbour, step being 1 for down and -1 for up. With three
// effects and row 2 selected, a step of 1 gives 3, which is not below the count, so nothing
// happens.
void OnMove(int step)
{
    EffectsDialogState& state = GetEffectsDialogState();
    const int count = state.list ? state.list->NumEffects() : 0;
    const int to = state.selected + step;
    if (state.selected < 0 || to < 0 || to >= count)
        return;
    state.list->SwapEffects(state.selected, to);
    // The refill selects the new position, so the selection follows the moved effect and an
    // interactive pass below works with the right index.
    RefillRenderEffectsDialogList(to);
    // The order of effects affects the result, and validTo records just how many were applied, not
    // which ones, so the partial image must go.
    EffectsPreviewDeleteIntermediate();
    UpdateIfInteractive();
}

// Takes the text from the name field into the selected effect, records the change for scripts, and
// refills the list box so that the row shows the new name.
void OnRename()
{
    EffectsDialogState& state = GetEffectsDialogState();
    Effect* effect = SelectedEffect();
    ICustEdit* edit = NameEdit();
    if (!effect || !edit) {
        // The control may have been obtained although no effect is selected, so this early way out
        // has to release it as well.
        if (edit)
            ReleaseICustEdit(edit);
        return;
    }
    char text[kMaxNameLength + 1] = {};
    edit->GetText(text, kMaxNameLength + 1);
    ReleaseICustEdit(edit);
    effect->name = text;
    if (macroRecorder) {
        // Script indexes count from 1 while the list counts from 0, so the first row is recorded
        // as getEffect(1).
        const std::string target = "getEffect(" + std::to_string(state.selected + 1) + ")";
        macroRecorder->PropertyAssignment(mr_target_text, target.c_str(), "name", mr_string, text);
        macroRecorder->EmitPending();
    }
    RefillRenderEffectsDialogList(state.selected);
    RefreshSceneEffectList();
}

// The intermediate image belongs to mode 0's split at the selected effect, so a change of mode
// starts without one. The picture follows at once just in interactive mode; otherwise it waits for
// an update.
void OnPreviewMode(int mode)
{
    GetEffectsDialogState().mode = mode;
    EffectsPreviewDeleteIntermediate();
    UpdateIfInteractive();
}

void OnInteractive(HWND page)
{
    EffectsDialogState& state = GetEffectsDialogState();
    state.interactive = IsDlgButtonChecked(page, kInteractive) == BST_CHECKED;
    // The manual update button is off while interactive updating is on, because changes then start
    // passes by themselves. Switching interactive on also runs one pass right away to catch up.
    EnableWindow(GetDlgItem(page, kUpdateEffect), !state.interactive);
    if (state.interactive)
        EffectsPreviewUpdate();
}

void OnActive(HWND page)
{
    Effect* effect = SelectedEffect();
    if (!effect)
        return;
    // Checked means active, and the effect stores the reverse, a disabled flag, so checking the
    // box clears it. ApplyPreviewRange leaves out effects that carry the flag.
    if (IsDlgButtonChecked(page, kActive) == BST_CHECKED)
        effect->ClearAFlag(kEffectDisabledFlag);
    else
        effect->SetAFlag(kEffectDisabledFlag);
    UpdateIfInteractive();
}

void OnMerge(HWND page)
{
    MergeRenderEffectsDialog(page);
    RedrawViews(CmdGetTime(), kRedrawKindFull);
    RedrawAllTrackViews(0, 0);
}

void OnPageCommand(HWND page, int id, int code)
{
    switch (id) {
    case kEffectList:
        if (code == LBN_SELCHANGE)
            OnSelectionChanged();
        break;
    case kAdd:
        OnAdd(page);
        break;
    case kDelete:
        OnDelete();
        break;
    case kMoveDown:
        OnMove(1);
        break;
    case kMoveUp:
        OnMove(-1);
        break;
    case kMerge:
        OnMerge(page);
        break;
    case kPreviewAll:
    case kPreviewSelected:
        // The mode is the button's distance from the first one: 0 for all effects, 1 for the
        // selected one. This needs the two control ids to be consecutive, as CheckRadioButton in
        // OnPageInit does too.
        OnPreviewMode(id - kPreviewAll);
        break;
    case kUpdateEffect:
        EffectsPreviewUpdate();
        break;
    case kUpdateScene:
        // A render that fails or is cancelled returns 0, and then no effects pass is run.
        if (EffectsPreviewRenderScene())
            EffectsPreviewUpdate();
        break;
    case kToggleSource:
        EffectsPreviewToggleSource();
        EffectsPreviewSetToggleText();
        break;
    case kInteractive:
        OnInteractive(page);
        break;
    case kActive:
        OnActive(page);
        break;
    default:
        break;
    }
}

// Brings the page's controls in line with the state. It runs when the page is created and again
// from RenderEffectsDialogListReset, so it must stay repeatable.
void OnPageInit(HWND page)
{
    EffectsDialogState& state = GetEffectsDialogState();
    // Stored first because NameEdit and the refill below find their controls through state.page
    // and do nothing while it is null.
    state.page = page;
    if (ICustEdit* edit = NameEdit()) {
        edit->WantReturn(TRUE);
        ReleaseICustEdit(edit);
    }
    RefillRenderEffectsDialogList(-1);
    CheckRadioButton(page, kPreviewAll, kPreviewSelected, kPreviewAll + state.mode);
    CheckDlgButton(page, kInteractive, state.interactive ? BST_CHECKED : BST_UNCHECKED);
    EffectsPreviewSetToggleText();
    EnableWindow(GetDlgItem(page, kUpdateEffect), !state.interactive);
}

INT_PTR CALLBACK EffectsPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (AnswerContextHelp(message, wParam, kEffectsHelp))
        return TRUE;
    switch (message) {
    case WM_INITDIALOG:
        SetWindowContextHelpId(page, kEffectsHelp);
        OnPageInit(page);
        return TRUE;
    case WM_COMMAND:
        OnPageCommand(page, LOWORD(wParam), HIWORD(wParam));
        return TRUE;
    // A typed name takes effect on this message, not on each keystroke; the low word of wParam
    // says which field sent it.
    case CC_EDIT_ENTER:
        if (LOWORD(wParam) == kNameEdit)
            OnRename();
        return TRUE;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
        // Mouse input on the page's background is passed to the host for the rollup, and FALSE
        // leaves the default handling in place.
        GetEffectsDialogState().host.RollupMouseMessage(page, message, wParam, lParam);
        return FALSE;
    case WM_CLOSE:
        DestroyWindow(page);
        return TRUE;
    default:
        return FALSE;
    }
}

// ---- the rollup's order ----

class EffectsRollupOwner : public IRollupCallback, public IRollupRCMenuItem {
  public:
    BOOL HandleDrop(IRollupPanel*, IRollupPanel*, bool) override { return FALSE; }
    BOOL GetEditObjClassID(DWORD& superClassId, Class_ID& classId) override
    {
        // The pair identifies this dialog's stored page order. RRCMExecute forgets the order under
        // the same pair, so the two places have to change together.
        superClassId = RENDER_EFFECT_CLASS_ID;
        classId = kEffectsRollupClass;
        return TRUE;
    }
    void HandleOpenAll() override {}
    void HandleCloseAll() override {}

    const char* RRCMMenuText() override { return getResMgr()->getString(kResetRollupOrderText); }
    void RRCMExecute() override;
    bool RRCMShowChecked() override { return false; }
    bool RRCMHasSeparator() override { return true; }
};

// A static object, because the rollup is given its address and RRCMExecute destroys and rebuilds
// the whole frame while it is itself running on it.
EffectsRollupOwner s_rollupOwner;

void EffectsRollupOwner::RRCMExecute()
{
    EffectsDialogState& state = GetEffectsDialogState();
    IRollupOrderStore* store = GetRollupOrderStore();
    // The list and, below, the shown index are copied before closing: OnFrameDestroy resets the
    // index to -1, and the reopening needs both.
    RenderEffects* list = state.list;
    store->Forget(RENDER_EFFECT_CLASS_ID, kEffectsRollupClass);
    const int shown = state.shownDialog;
    // DestroyWindow runs the WM_DESTROY handling before it returns, so the state is already
    // cleared and the next call builds a new frame instead of raising the old one. The order was
    // forgotten first, so the new pages cannot pick it up.
    CloseRenderEffectsDialog();
    ShowRenderEffectsDialog(list, EffectsMainWindow());
    if (GetEffectsDialogState().page && shown >= 0)
        SelectEntry(shown);
    store->Save();
}

// ---- the frame ----

void OnFrameInit(HWND dialog, RenderEffects* list)
{
    EffectsDialogState& state = GetEffectsDialogState();
    state.dialog = dialog;
    // Must be set before the page is created, since OnPageInit fills the list box from state.list
    // and a null list leaves it empty.
    state.list = list;
    state.rollup = GetIRollup(GetDlgItem(dialog, kRollup));
    Interface* core = GetCOREInterface();
    if (state.rollup) {
        state.rollup->SetOwnerCallback(&s_rollupOwner);
        state.rollup->SetMenuCallback(&s_rollupOwner);
        const int index = state.rollup->AppendRollup(
            getResMgr()->getHInst(kResourceModule), MAKEINTRESOURCEA(kPageTemplate), EffectsPageProc,
            EffectsText(kPageTitle), reinterpret_cast<LPARAM>(list), 0, kPageCategory);
        state.page = state.rollup->GetPanelDlg(index);
        if (core && state.page)
            core->RegisterDlgWnd(state.page);
        state.rollup->Show();
    }
    RECT rect{};
    GetWindowRect(dialog, &rect);
    // Measured before the saved place is restored. The frame's WM_WINDOWPOSCHANGING handling then
    // forces this width, so the restore changes position and height but not width.
    state.width = rect.right - rect.left;
    RestoreEffectsPosition(dialog, GetParent(dialog));
    if (core)
        core->RegisterDlgWnd(dialog);
    if (state.page) {
        SendDlgItemMessageA(state.page, kProgress, PBM_SETPOS, 0, 0);
        SetDlgItemTextA(state.page, kStatus, "");
    }
}

// Undoes OnFrameInit, in an order that matters: the place is saved while the window still exists,
// the parameter dialog is deleted while its rollup is alive, the host lets go of the rollup before
// its release, and the windows are unregistered before their handles are cleared.
void OnFrameDestroy(HWND dialog)
{
    EffectsDialogState& state = GetEffectsDialogState();
    SaveEffectsPosition(dialog);
    CloseRenderEffectsParamDialog();
    state.host.SetRollup(nullptr);
    if (state.rollup)
        ReleaseIRollup(state.rollup);
    state.rollup = nullptr;
    if (Interface* core = GetCOREInterface()) {
        if (state.page)
            core->UnRegisterDlgWnd(state.page);
        core->UnRegisterDlgWnd(dialog);
    }
    state.page = nullptr;
    state.dialog = nullptr;
    state.selected = -1;
    EffectsPreviewFreeBitmaps();
    GetRenderSession().RemoveExtraChannels();
}

// Fits the rollup to the frame's height and keeps its width. A client height of 500 with the
// rollup's top at 40 gives 500 - 40 - 10 = 450; a frame too small for it gives 0 rather than a
// negative height.
void OnFrameSize(HWND dialog, int clientHeight)
{
    HWND rollup = GetDlgItem(dialog, kRollup);
    RECT rect{};
    GetWindowRect(rollup, &rect);
    // Two points are converted because the rectangle is treated as its two corners, moving it from
    // screen to client coordinates.
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
    const int height = clientHeight - rect.top - kRollupBottomMargin;
    SetWindowPos(rollup, nullptr, 0, 0, rect.right - rect.left, height > 0 ? height : 0,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

INT_PTR CALLBACK EffectsFrameProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    EffectsDialogState& state = GetEffectsDialogState();
    if (AnswerContextHelp(message, wParam, kEffectsHelp))
        return TRUE;
    switch (message) {
    case WM_INITDIALOG:
        SetWindowContextHelpId(dialog, kEffectsHelp);
        OnFrameInit(dialog, reinterpret_cast<RenderEffects*>(lParam));
        return TRUE;
    case WM_SIZE:
        if (wParam != SIZE_MINIMIZED)
            OnFrameSize(dialog, HIWORD(lParam));
        return TRUE;
    case WM_WINDOWPOSCHANGING: {
        auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
        // Holds the width fixed while the user drags a border, so just the height can change. The
        // minimized window is left alone, and a width of 0 means that the frame has not been
        // measured yet.
        if (!IsIconic(dialog) && !(pos->flags & SWP_NOSIZE) && state.width > 0)
            pos->cx = state.width;
        return TRUE;
    }
    case WM_ENABLE:
        // A modal dialog opened from here disables this frame, and the main window has to be
        // disabled and enabled along with it, or the scene could be edited meanwhile.
        if (HWND main = EffectsMainWindow())
            EnableWindow(main, static_cast<BOOL>(wParam));
        return TRUE;
    case WM_COMMAND:
        // OK runs a preview pass and leaves the window open; Cancel destroys it, and the cleanup
        // follows from WM_DESTROY.
        if (LOWORD(wParam) == IDOK)
            EffectsPreviewUpdate();
        else if (LOWORD(wParam) == IDCANCEL)
            DestroyWindow(dialog);
        return TRUE;
    case WM_TIMER:
        if (wParam != kUpdateTimer)
            return FALSE;
        // Windows timers repeat, so this one is stopped to fire once. It has to be stopped before
        // the pass, because an interrupted pass sets the same timer again and a later KillTimer
        // would cancel that retry.
        KillTimer(dialog, kUpdateTimer);
        if (!state.upToDate)
            EffectsPreviewUpdate();
        return TRUE;
    case WM_DESTROY:
        OnFrameDestroy(dialog);
        return TRUE;
    default:
        return FALSE;
    }
}

} // namespace

// The object is neither replaced nor deleted afterwards, so a reference stays valid across modal
// dialogs and across closing and reopening the window.
EffectsDialogState& GetEffectsDialogState()
{
    if (!s_state)
        s_state = new EffectsDialogState();
    return *s_state;
}

void ShowRenderEffectsDialog(RenderEffects* list, HWND parent)
{
    EffectsDialogState& state = GetEffectsDialogState();
    // An open dialog is just brought forward; it keeps the list it was opened on and the `list`
    // argument is ignored.
    if (state.dialog) {
        ShowWindow(state.dialog, SW_RESTORE);
        SetForegroundWindow(state.dialog);
        return;
    }
    if (!list)
        return;
    HWND dialog = ModelessDialogA(getResMgr()->getHInst(kResourceModule), MAKEINTRESOURCEA(kFrameTemplate), parent,
                                  EffectsFrameProc, reinterpret_cast<LPARAM>(list));
    if (!dialog)
        return;
    if (!IsSupportedWindowsVersion())
        SendMessageA(dialog, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(getResMgr()->getIcon(34)));
    ShowWindow(dialog, SW_SHOW);
}

BOOL IsRenderEffectsDialogOpen()
{
    return s_state && s_state->dialog ? TRUE : FALSE;
}

void CloseRenderEffectsDialog()
{
    if (s_state && s_state->dialog)
        DestroyWindow(s_state->dialog);
}

HWND GetRenderEffectsDialogWindow()
{
    return s_state ? s_state->dialog : nullptr;
}

HWND GetRenderEffectsDialogPage()
{
    return s_state ? s_state->page : nullptr;
}

void StartRenderEffectsInteractiveUpdate()
{
    EffectsDialogState& state = GetEffectsDialogState();
    if (!state.interactive || !state.dialog)
        return;
    state.upToDate = 0;
    // Setting a timer with an id already in use restarts its wait, so a quick series of calls
    // leads to one pass after the last of them.
    SetTimer(state.dialog, kUpdateTimer, kRestartTimerMs, nullptr);
}

void RefillRenderEffectsDialogList(int selection)
{
    EffectsDialogState& state = GetEffectsDialogState();
    if (!state.page || !state.list)
        return;
    HWND box = GetDlgItem(state.page, kEffectList);
    SendMessageA(box, WM_SETREDRAW, FALSE, 0);
    SendMessageA(box, LB_RESETCONTENT, 0, 0);
    for (int i = 0; i < state.list->NumEffects(); ++i) {
        Effect* effect = state.list->GetEffect(i);
        // An empty entry still gets a row, because row numbers are used as list indexes
        // throughout. The name is held in a local so that its text outlives the message.
        const CStr name = effect ? EffectDisplayName(effect) : CStr();
        SendMessageA(box, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.data()));
    }
    SendMessageA(box, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(box, nullptr, TRUE);
    SendMessageA(box, LB_SETCURSEL, static_cast<WPARAM>(selection), 0);
    // In mode 1 this also runs a preview pass, so a refill can do far more than redraw the box.
    OnSelectionChanged();
}

void RenderEffectsDialogTakeSource(Bitmap* frame)
{
    EffectsDialogState& state = GetEffectsDialogState();
    // During the dialog's own render the frame is ignored here, because EffectsPreviewRenderScene
    // copies it into the source itself once the render is done.
    if (!state.dialog || state.ownRender || !frame)
        return;
    EffectsPreviewMatch(state.source, frame);
    EffectsPreviewCopyPixels(frame, state.source);
    // The intermediate image was computed from the previous source and no longer fits the new one.
    EffectsPreviewDeleteIntermediate();
    state.showingSource = 0;
    EffectsPreviewSetToggleText();
}

void RenderEffectsDialogEffectChanged(Effect* effect, PartID part)
{
    EffectsDialogState& state = GetEffectsDialogState();
    if (state.interactive && !state.ownRender && state.dialog) {
        // The pass is put off to the timer so that a run of parameter changes is gathered into
        // one. Changes reported during the dialog's own render do not schedule one.
        state.upToDate = 0;
        SetTimer(state.dialog, kUpdateTimer, kChangedTimerMs, nullptr);
    }
    constexpr PartID kNamePart = 0x10000;
    if (state.page && (part & kNamePart) && effect && effect == SelectedEffect())
        RefillRenderEffectsDialogList(state.selected);
}

// May be called with nothing shown; clearing the pointer makes a second call harmless.
void CloseRenderEffectsParamDialog()
{
    EffectsDialogState& state = GetEffectsDialogState();
    if (state.params)
        state.params->DeleteThis();
    state.params = nullptr;
    state.shownDialog = -1;
}

void RenderEffectsDialogListReset(RenderEffects* list)
{
    // A list other than the one shown is ignored, but a state without a list still gets reset.
    if (!s_state || (s_state->list && s_state->list != list))
        return;
    CloseRenderEffectsParamDialog();
    EffectsPreviewFreeBitmaps();
    s_state->mode = 0;
    s_state->interactive = 0;
    s_state->abortState = kAbortNone;
    // Marks the preview as current, so an update timer that is still pending fires without
    // starting a pass. The mode is 0 by now too, so the refill in OnPageInit starts none either.
    s_state->upToDate = 1;
    s_state->ownRender = 0;
    s_state->selected = -1;
    if (s_state->page)
        OnPageInit(s_state->page);
}

void RenderEffectsDialogListGone(RenderEffects* list)
{
    if (!s_state || s_state->list != list)
        return;
    // Closing first clears the page, so the reset that follows skips OnPageInit and does not read
    // the effects of a list that is going away. The pointer is dropped last.
    CloseRenderEffectsDialog();
    RenderEffectsDialogListReset(list);
    s_state->list = nullptr;
}

void EditRenderEffectGizmo(RenderEffects* list, Effect* effect, INode* gizmo)
{
    if (!list || !effect)
        return;
    ShowRenderEffectsDialog(list, EffectsMainWindow());
    if (!GetEffectsDialogState().page)
        return;
    // The loop goes on after a match because the same effect can stand in the list more than once.
    for (int i = 0; i < list->NumEffects(); ++i) {
        if (list->GetEffect(i) != effect)
            continue;
        SendDlgItemMessageA(GetEffectsDialogState().page, kEffectList, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
        OnSelectionChanged();
        effect->EditGizmo(gizmo);
    }
}
