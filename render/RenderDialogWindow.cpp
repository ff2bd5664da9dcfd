// The render dialog's frame, its renderer assignment page, the backups
// Cancel restores and the window's place in the ini.
#include <render/RenderDialogWindow.h>

#include <modal/CallbackBoundary.h>
#include <render/RenderCommands.h>
#include <render/RenderDialog.h>
#include <render/RenderElementMgr.h>
#include <render/RenderEnvironment.h>
#include <render/RenderParamsInterface.h>
#include <render/RenderSettings.h>
#include <render/intern/ElementsRollout.h>
#include <render/intern/RenderCommonPage.h>
#include <render/intern/ContextHelp.h>
#include <render/intern/RenderDialogIds.h>

#include <services/AppShellServices.h>
#include <services/MtlEditorServices.h>
#include <services/ModeServices.h>
#include <services/StatusServices.h>
#include <services/Viewport.h>
#include <services/ViewportServices.h>

#include <baskel/CStr.h>
#include <drawsy/GraphicsWindow.h>
#include <lexari/ResourceManager.h>
#include <modal/ModalQuestion.h>
#include <orvane/ClassDesc.h>
#include <orvane/ClassDirectory.h>
#include <orvane/CoreInterface.h>
#include <orvane/DllDir.h>
#include <orvane/Interface.h>
#include <orvane/Notify.h>
#include <orvane/controls/CustCtrl.h>
#include <orvane/controls/Rollup.h>
#include <orvane/ids.h>
#include <orvane/services/Render.h>
#include <pravel/ConfigManager.h>

#include <algorithm>
#include <memory>
#include <string>

using namespace renderdlg;

namespace {

constexpr const char* kPositionSection = "RenderDialogPosition";
constexpr const char* kViewportPositionSection = "VPRenderDialogPosition";
// The key holds left, top, width and height, in that order, in either section.
constexpr const char* kPositionKey = "Dimension";
constexpr int kPositionValues = 4;
// The command that opens the floating LiveShade window.
constexpr WPARAM kOpenLiveShadeCommand = 40701;
// The main toolbar's render types that render a region, crop or blow-up,
// and the command mode in which the user picks it in a viewport.
constexpr int kFirstRegionRenderEntry = 2;
constexpr int kLastRegionRenderEntry = 4;
constexpr int kRegionPickMode = 205;
// Indexed by mode. The reverse step, in OnFrameCommand, subtracts kModeProduction from the button
// id, so the three ids must be consecutive and in mode order.
constexpr int kModeButtons[kRenderModeCount] = {kModeProduction, kModeDraft, kModeLiveShade};

// The state of the one open dialog. The window handles are valid between OnInit and OnDestroy. The
// backups are taken in OnInit and go either when the dialog is closed with its changes kept or
// when Cancel puts them back.
struct FrameWindow {
    HWND dialog = nullptr;
    HWND owner = nullptr;
    HWND commonPage = nullptr;
    HWND assignPage = nullptr;
    IRollupWindow* rollup = nullptr;
    // The client height the controls are laid out for; OnSize moves them by the difference from
    // it.
    int clientHeight = 0;
    // The width measured at opening, which the dialog keeps while it is resized. Zero means that
    // it has not been measured yet.
    int outerWidth = 0;
    // The active viewport at opening, restored by Cancel; a negative value means there is none to
    // restore.
    int activeAtOpen = -1;
    // Indexed by mode, production 0 and draft 1. LiveShade has its own member because its settings
    // are of another type.
    std::unique_ptr<RenderSettings> backup[2];
    std::unique_ptr<RenderSettingsMode2> backupLiveShade;
    // Clones owned by the dialog until RestoreBackups hands them to the render environment or
    // DropBackups deletes them.
    Renderer* backupRenderer[kRenderModeCount] = {nullptr, nullptr, nullptr};
    // The current renderer's own page, which the renderer made and frees.
    RendParamDlg* rendererPage = nullptr;
    // Opened as the viewport render dialog (templates 188 and 189): no
    // mode buttons, view list or Render, and its own place in the ini.
    bool viewportRender = false;
    // The scene's redraw is held while the dialog moves over a region
    // being picked.
    bool sceneRedrawHeld = false;
};

FrameWindow s_frame;

const char* Res(int id)
{
    return getResMgr()->getString(id);
}

HWND MainWindow()
{
    Interface* core = GetCOREInterface();
    return core ? core->GetMainWindow() : nullptr;
}

// Looks the name up in the class directory by the renderer's class id. It returns an empty string,
// not null, when there is no renderer or its class is not listed, so the result can go straight
// into a text control.
const char* RendererClassName(Renderer* renderer)
{
    if (!renderer)
        return "";
    Interface* core = GetCOREInterface();
    DllDir* dir = core ? core->GetDllDir() : nullptr;
    ClassDesc* cd = dir ? dir->ClassDir().FindClass(RENDERER_CLASS_ID, renderer->ClassID()) : nullptr;
    return cd ? cd->ClassName() : "";
}

// ---- the renderer's own page ----

// The elements page comes first, for modes 0 and 1 with a renderer that
// fills elements.
void CreateRendererPage()
{
    RenderDialog& state = GetRenderDialog();
    const int mode = state.GetMode();
    Renderer* renderer = state.GetRenderer(mode);
    // Without a rollup there is nowhere to put a page, so OnInit stores the rollup before it calls
    // this.
    if (!renderer || !s_frame.rollup)
        return;
    RenderElementMgr* elements = state.GetSettings(mode).GetElementManager();
    // The check for an existing rollout keeps a repeated call from adding the elements page twice.
    if (mode != kRenderModeLiveShade && elements && !elements->GetRollout() &&
        renderer->GetInterface(RENDER_ELEMENTS_INTERFACE_ID)) {
        elements->CreateElementsRollout(&GetRenderParamsInterface(), elementsdlg::kPageCategory,
                                        elementsdlg::kElementRollupCategory);
    }
    // An existing page is kept. Whoever changes the renderer or the mode must therefore call
    // DeleteRendererPage first, or the old renderer's page would stay.
    if (!s_frame.rendererPage)
        s_frame.rendererPage = renderer->CreateParamDialog(&GetRenderParamsInterface(), FALSE);
}

// Before the renderer that made it goes; the elements page goes with it.
void DeleteRendererPage()
{
    if (s_frame.rendererPage)
        s_frame.rendererPage->DeleteThis();
    s_frame.rendererPage = nullptr;
    // Both managers are visited, whichever mode is current, so no elements page stays behind in
    // the rollup.
    for (int mode : {kRenderModeProduction, kRenderModeDraft}) {
        if (RenderElementMgr* elements = GetRenderDialog().GetSettings(mode).GetElementManager())
            elements->DeleteElementsRollout();
    }
}

// ---- backups ----

void TakeBackups()
{
    // Copies everything Cancel has to bring back: the three renderers, the three settings records,
    // the current mode and the active viewport. The renderers are cloned, not just pointed to,
    // because the dialog's pages edit the live ones.
    RenderDialog& state = GetRenderDialog();
    for (int mode = 0; mode < kRenderModeCount; ++mode) {
        Renderer* renderer = state.GetRenderer(mode);
        s_frame.backupRenderer[mode] = renderer ? static_cast<Renderer*>(CloneRefHierarchy(renderer)) : nullptr;
    }
    for (int mode : {kRenderModeProduction, kRenderModeDraft}) {
        s_frame.backup[mode] = std::make_unique<RenderSettings>(mode);
        // Its own manager, so that Cancel brings the elements back too.
        s_frame.backup[mode]->SetElementManager(new RenderElementMgr(mode));
        s_frame.backup[mode]->Copy(&state.GetSettings(mode));
    }
    s_frame.backupLiveShade = std::make_unique<RenderSettingsMode2>();
    // The qualified name calls the RenderSettings version of Copy, matching the plain
    // RenderSettings reference that GetSettings hands out.
    s_frame.backupLiveShade->RenderSettings::Copy(&state.GetSettings(kRenderModeLiveShade));
    state.m_modeAtOpen = state.GetMode();
    s_frame.activeAtOpen = GetActiveViewportIndex();
}

// Frees what TakeBackups made and is still held. Each pointer is tested and cleared, so a second
// call, or one after RestoreBackups has given the renderers away, finds nothing to do.
void DropBackups()
{
    for (auto& backup : s_frame.backup) {
        if (RenderElementMgr* manager = backup ? backup->GetElementManager() : nullptr) {
            // The manager was made for this backup in TakeBackups. It is detached first, so that
            // the settings no longer point to it when it is deleted, and it lets go of its own
            // references before that.
            backup->SetElementManager(nullptr);
            manager->DeleteAllRefsFromMe();
            manager->DeleteThis();
        }
        backup.reset();
    }
    s_frame.backupLiveShade.reset();
    for (Renderer*& clone : s_frame.backupRenderer) {
        if (clone) {
            clone->DeleteAllRefsFromMe();
            clone->DeleteThis();
        }
        clone = nullptr;
    }
}

// Puts the state at opening back for Cancel. It must run after the window is destroyed, because
// the live renderers are replaced here and the renderer's page has to be gone by then.
void RestoreBackups()
{
    RenderDialog& state = GetRenderDialog();
    for (int mode : {kRenderModeProduction, kRenderModeDraft}) {
        if (s_frame.backup[mode])
            state.GetSettings(mode).Copy(s_frame.backup[mode].get());
    }
    if (s_frame.backupLiveShade)
        state.GetSettings(kRenderModeLiveShade).RenderSettings::Copy(s_frame.backupLiveShade.get());
    // Comes after the settings have been copied back, so that a change of mode takes the custom
    // values from the restored record and not from the edited one.
    state.SetMode(state.m_modeAtOpen);
    if (RenderEnvironment* environment = SceneRenderEnvironment()) {
        for (int mode = 0; mode < kRenderModeCount; ++mode) {
            // A mode that had no renderer at opening has no clone, and keeps the renderer it has
            // now.
            if (s_frame.backupRenderer[mode]) {
                environment->SetRendererForMode(mode, s_frame.backupRenderer[mode]);
                // The clone is now in use by the scene. Clearing the pointer keeps DropBackups,
                // called below, from deleting it.
                s_frame.backupRenderer[mode] = nullptr;
            }
        }
    }
    DropBackups();
    if (s_frame.activeAtOpen >= 0)
        SetActiveViewportIndex(s_frame.activeAtOpen);
}

// ---- window place ----

const char* PositionSection()
{
    // The choice depends on viewportRender, so OpenRenderDialogWindow sets the flag before the
    // window is made and OnDestroy clears it only after the place has been saved.
    return s_frame.viewportRender ? kViewportPositionSection : kPositionSection;
}

void SavePosition(HWND dialog)
{
    ConfigManager* ini = getCfgMgr();
    // A minimised window's rectangle is not the place the user gave the dialog, so the place saved
    // earlier stays.
    if (!ini || IsIconic(dialog))
        return;
    RECT rect{};
    GetWindowRect(dialog, &rect);
    // A dialog from (100, 50) to (600, 850) is stored as 100, 50, 500, 800.
    const int values[kPositionValues] = {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
    const std::string saved = ini->getSection();
    ini->setSection(PositionSection());
    ini->putIntArray(kPositionKey, values, kPositionValues);
    // The configuration manager is shared and has one current section. Other code would read and
    // write in the wrong section if this one stayed selected.
    ini->setSection(saved.c_str());
}

// Moves the dialog onto the work area of the screen that holds most of
// it, where it fits: a place kept from a larger screen, or the middle of a
// main window near the screen's edge, would leave part of the dialog and of
// its pages out of sight.
void KeepOnScreen(HWND dialog)
{
    RECT rect{};
    GetWindowRect(dialog, &rect);
    MONITORINFO screen{};
    screen.cbSize = sizeof screen;
    if (!GetMonitorInfoA(MonitorFromRect(&rect, MONITOR_DEFAULTTONEAREST), &screen))
        return;
    const RECT& work = screen.rcWork;
    // The inner min pulls the dialog in from the right edge, the outer max from the left. On a
    // work area from 0 to 1920, a dialog 500 wide at 1700 moves to 1420. One wider than the work
    // area ends at its left edge, because max is applied last.
    const LONG x = std::max(work.left, std::min(rect.left, work.right - (rect.right - rect.left)));
    const LONG y = std::max(work.top, std::min(rect.top, work.bottom - (rect.bottom - rect.top)));
    if (x != rect.left || y != rect.top)
        SetWindowPos(dialog, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Uses the saved place when there is a complete one, and otherwise centres the dialog over the
// parent, or over the desktop without a parent. Both ways end in KeepOnScreen.
void RestorePosition(HWND dialog, HWND parent)
{
    ConfigManager* ini = getCfgMgr();
    int values[kPositionValues] = {};
    int count = 0;
    if (ini && ini->sectionExists(PositionSection())) {
        const std::string saved = ini->getSection();
        ini->setSection(PositionSection());
        const BOOL read = ini->getIntArray(kPositionKey, values, &count, kPositionValues);
        ini->setSection(saved.c_str());
        // A short or unreadable entry is not used in part; the dialog is centred instead.
        if (read && count == kPositionValues) {
            // Only left and top are applied. The saved width and height are ignored, so the size
            // stays that of the template.
            SetWindowPos(dialog, nullptr, values[0], values[1], 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            KeepOnScreen(dialog);
            return;
        }
    }
    RECT outer{}, inner{};
    GetWindowRect(parent ? parent : GetDesktopWindow(), &outer);
    GetWindowRect(dialog, &inner);
    // With a parent from 100 to 1100 and a dialog 400 wide, x is 100 + (1000 - 400) / 2 = 400.
    const int x = outer.left + ((outer.right - outer.left) - (inner.right - inner.left)) / 2;
    const int y = outer.top + ((outer.bottom - outer.top) - (inner.bottom - inner.top)) / 2;
    SetWindowPos(dialog, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    KeepOnScreen(dialog);
}

// ---- view list and lock ----

void FillViewList()
{
    HWND list = GetDlgItem(s_frame.dialog, kViewList);
    if (!list)
        return;
    const RenderSettings& settings = GetRenderDialog().GetCurrentRenderSettings();
    SendMessageA(list, CB_RESETCONTENT, 0, 0);
    int selected = -1;
    const int count = GetNumViewports();
    for (int i = 0; i < count; ++i) {
        // Each layout index gets a row, with an empty name if it has no viewport, so that a row
        // number can serve as a viewport index in OnViewChosen. Skipping one would shift the rows
        // after it.
        Viewport* vp = GetLayoutViewport(i);
        const char* name = vp ? GetViewportName(vp) : "";
        SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name ? name : ""));
        // In active-view mode the active index decides, otherwise the serial number of the locked
        // view.
        if (settings.m_useActiveView ? i == GetActiveViewportIndex()
                                     : vp && vp->GetViewportSerial() == settings.m_lockedView)
            selected = i;
    }
    // With no match the last row is selected. With no viewports at all this gives -1, which clears
    // the selection.
    if (selected < 0)
        selected = count - 1;
    SendMessageA(list, CB_SETCURSEL, selected, 0);
}

void ShowLockView()
{
    SetLockButtonImage(GetDlgItem(s_frame.dialog, kLockView), kLockImageLock);
    SetLockButtonImage(GetDlgItem(s_frame.dialog, kCopySettings), kLockImageCopy);
    if (ICustButton* button = GetICustButton(GetDlgItem(s_frame.dialog, kLockView))) {
        button->SetType(CBT_CHECK);
        // The button means locked, which is the opposite of the stored flag, so it is checked when
        // m_useActiveView is 0.
        button->SetCheck(!GetRenderDialog().GetCurrentRenderSettings().m_useActiveView);
    }
}

// Switches between rendering the active view and a locked one, and refreshes the list, whose
// selected row depends on the flag.
void SetUseActiveView(int on)
{
    RenderSettings& settings = GetRenderDialog().GetCurrentRenderSettings();
    if (settings.m_useActiveView == on)
        return;
    if (settings.m_useActiveView && !on) {
        // Locks the view that is being rendered at this moment. The flag must still be set here,
        // because GetRenderView would otherwise look for the previously locked view. If there is
        // no view, the old serial number stays.
        if (Viewport* vp = GetRenderView())
            settings.m_lockedView = vp->GetViewportSerial();
    }
    settings.m_useActiveView = on;
    FillViewList();
}

void OnViewChosen()
{
    // CB_GETCURSEL gives a negative value when no row is selected, and that ends here without a
    // change.
    const LRESULT index = SendDlgItemMessageA(s_frame.dialog, kViewList, CB_GETCURSEL, 0, 0);
    Viewport* vp = index >= 0 ? GetLayoutViewport(static_cast<int>(index)) : nullptr;
    if (!vp)
        return;
    RenderSettings& settings = GetRenderDialog().GetCurrentRenderSettings();
    // While the active view is rendered, choosing a row makes that viewport active. When locked,
    // only the serial number below changes and the active viewport stays.
    if (settings.m_useActiveView)
        SetActiveViewportIndex(static_cast<int>(index));
    settings.m_lockedView = vp->GetViewportSerial();
    SetFocus(s_frame.dialog);
}

// ---- the renderer assignment page ----

void ShowRendererNames()
{
    // The assignment page may not have been made yet, or may be gone already, when the mode or a
    // renderer changes.
    if (!s_frame.assignPage)
        return;
    RenderDialog& state = GetRenderDialog();
    SetDlgItemTextA(s_frame.assignPage, kProductionName, RendererClassName(state.GetRenderer(kRenderModeProduction)));
    SetDlgItemTextA(s_frame.assignPage, kDraftName, RendererClassName(state.GetRenderer(kRenderModeDraft)));
    SetDlgItemTextA(s_frame.assignPage, kLiveShadeName, RendererClassName(state.GetRenderer(kRenderModeLiveShade)));
}

// Lists renderer classes other than the mode's own; the LiveShade mode
// takes only interactive ones.
class RendererFilter : public PluginClassFilter {
  public:
    explicit RendererFilter(int mode) : m_mode(mode) {}
    int ListClass(ClassDesc* cd) override
    {
        Renderer* current = GetRenderDialog().GetRenderer(m_mode);
        if (!cd || (current && current->ClassID() == cd->ClassID()))
            return FALSE;
        if (m_mode != kRenderModeLiveShade)
            return TRUE;
        // The class description is not asked whether its renderer is interactive; an instance is.
        // One is made for the question and deleted at once.
        auto* made = static_cast<Renderer*>(cd->Create(FALSE));
        const bool interactive = made && made->GetInterface(I_INTERACTIVE_RENDER) != nullptr;
        if (made)
            made->DeleteThis();
        return interactive ? TRUE : FALSE;
    }

  private:
    int m_mode;
};

// Lets the user pick a class and gives the mode a new renderer of it. The renderer's own page is
// rebuilt only when the mode is the current one, because other modes have no page on show.
void ChooseRenderer(HWND page, int mode)
{
    RendererFilter filter(mode);
    ClassDesc* cd = ChoosePluginClass(page, Res(kChooseRendererTitle), RENDERER_CLASS_ID, &filter);
    RenderEnvironment* environment = SceneRenderEnvironment();
    // Nothing has been changed up to here, so no choice, no environment or a failed Create leaves
    // the renderer and its page as they were.
    if (!cd || !environment)
        return;
    auto* renderer = static_cast<Renderer*>(cd->Create(FALSE));
    if (!renderer)
        return;
    const bool current = mode == GetRenderDialog().GetMode();
    // The page belongs to the old renderer, so it has to go before SetRendererForMode replaces
    // that renderer.
    if (current)
        DeleteRendererPage();
    environment->SetRendererForMode(mode, renderer);
    ShowRendererNames();
    if (!current)
        return;
    CreateRendererPage();
    if (s_frame.rollup)
        s_frame.rollup->UpdateLayout();
    // Slots rendered with the current renderer follow the new one.
    MtlEditorRendererChanged();
}

INT_PTR CALLBACK AssignPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
        // A drag on the page's ground scrolls the dialog's rollup.
        GetRenderParamsInterface().RollupMouseMessage(page, message, wParam, lParam);
        return TRUE;
    case WM_INITDIALOG:
        s_frame.assignPage = page;
        ShowRendererNames();
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case kProductionChoose:
            ChooseRenderer(page, kRenderModeProduction);
            return TRUE;
        case kDraftChoose:
            ChooseRenderer(page, kRenderModeDraft);
            return TRUE;
        case kLiveShadeChoose:
            ChooseRenderer(page, kRenderModeLiveShade);
            return TRUE;
        default:
            return FALSE;
        }
    case WM_NEXTDLGCTL:
        SetFocus(reinterpret_cast<HWND>(wParam));
        return TRUE;
    default:
        return FALSE;
    }
}

// ---- the rollup's page order ----

// The pages keep the order the user gave them per renderer class; the
// title menu's last entry forgets that order and opens the dialog anew.
class RenderDialogRollupOwner : public IRollupCallback, public IRollupRCMenuItem {
  public:
    BOOL HandleDrop(IRollupPanel*, IRollupPanel*, bool) override { return FALSE; }
    // Names the current renderer's class as the key under which the page order is kept. FALSE, for
    // a mode without a renderer, means there is no such key.
    BOOL GetEditObjClassID(DWORD& superClassId, Class_ID& classId) override
    {
        Renderer* renderer = GetRenderDialog().GetRenderer(GetRenderDialog().GetMode());
        if (!renderer)
            return FALSE;
        superClassId = renderer->SuperClassID();
        classId = renderer->ClassID();
        return TRUE;
    }
    void HandleOpenAll() override {}
    void HandleCloseAll() override {}

    const char* RRCMMenuText() override { return Res(kResetRollupOrderMenuText); }
    void RRCMExecute() override;
    bool RRCMShowChecked() override { return false; }
    bool RRCMHasSeparator() override { return true; }
};

RenderDialogRollupOwner s_renderRollupOwner;

void RenderDialogRollupOwner::RRCMExecute()
{
    IRollupOrderStore* store = GetRollupOrderStore();
    DWORD superClassId = 0;
    Class_ID classId;
    // The order is forgotten only for the current renderer's class; the orders kept for other
    // classes stay.
    if (GetEditObjClassID(superClassId, classId))
        store->Forget(superClassId, classId);
    const HWND owner = s_frame.owner;
    // Closing commits the edited values and drops the backups, so Cancel in the reopened dialog
    // goes back to this moment and not to the first opening.
    CloseRenderDialogWindow();
    store->Save();
    OpenRenderDialogWindow(owner);
}

// ---- the scene core's notifications ----

// A scene saved with the dialog open holds what the page shows.
void CommitBeforeSave(void*, NotifyInfo*)
{
    CommitRenderDialog();
}

void ShowTimeUnits(void*, NotifyInfo*)
{
    UpdateActiveSegmentText(s_frame.commonPage);
}

// ---- moving the dialog ----

// While the user picks a region (mode 205) in views whose graphics window
// redraws the whole scene on each repaint, moving the dialog over them
// would redraw the scene at every step: it waits for the move's end.
void HoldSceneRedrawForTheMove()
{
    // Only the first viewport's graphics window is asked, and its answer stands for all views.
    Viewport* first = GetLayoutViewport(0);
    if (ModeStackGetTopID() != kRegionPickMode || !first || !first->gw ||
        !first->gw->querySupport(kGWCapFullRedrawOnRepaint))
        return;
    DisableSceneRedraw();
    // Remembers that this code stopped the redraw, so that the end of a move which held nothing
    // does not call EnableSceneRedraw without a matching disable.
    s_frame.sceneRedrawHeld = true;
}

void ReleaseSceneRedrawAfterTheMove()
{
    if (!s_frame.sceneRedrawHeld)
        return;
    s_frame.sceneRedrawHeld = false;
    EnableSceneRedraw();
    // Draws once what was held back during the move.
    if (Interface* core = GetCOREInterface())
        core->ForceCompleteRedraw(TRUE);
}

// ---- the frame ----

void ShowMode()
{
    const int mode = GetRenderDialog().GetMode();
    CheckRadioButton(s_frame.dialog, kModeProduction, kModeLiveShade, kModeButtons[mode]);
    SetDlgItemTextA(s_frame.dialog, kRender, Res(mode == kRenderModeLiveShade ? kLiveShadeText : kRenderText));
}

// Sets the dialog up in a fixed order: window measures, renderers, backups, rollup pages, then the
// mode, the view list and the place. The later steps use the handles stored by the earlier ones.
void OnInit(HWND dialog)
{
    s_frame.dialog = dialog;
    RECT window{}, client{};
    GetWindowRect(dialog, &window);
    GetClientRect(dialog, &client);
    s_frame.outerWidth = window.right - window.left;
    s_frame.clientHeight = client.bottom;
    if (Interface* core = GetCOREInterface())
        core->RegisterDlgWnd(dialog);
    if (CmdIsAnimPlaying())
        CmdStopAnimPlayback();
    // Both calls come before TakeBackups, so that the clones are made from the renderers as these
    // calls leave them.
    EnsureDraftRenderer();
    EnsureLiveShadeRenderer();
    TakeBackups();

    s_frame.rollup = GetIRollup(GetDlgItem(dialog, kRollup));
    // Given to the parameters interface before any page is added, because the renderer's page and
    // the elements page are created through that interface.
    GetRenderParamsInterface().SetRollup(s_frame.rollup);
    HINSTANCE module = getResMgr()->getHInst(kResourceModule);
    if (s_frame.rollup) {
        s_frame.rollup->SetOwnerCallback(&s_renderRollupOwner);
        s_frame.rollup->SetMenuCallback(&s_renderRollupOwner);
        // The renderers are chosen seldom: their page opens closed.
        s_frame.rollup->AppendRollup(module, MAKEINTRESOURCEA(kAssignTemplate), AssignPageProc, Res(kAssignTitle), 0,
                                     APPENDROLL_CLOSED, kAssignCategory);
        const int commonTemplate = s_frame.viewportRender ? kViewportCommonTemplate : kCommonTemplate;
        const int common = s_frame.rollup->AppendRollup(module, MAKEINTRESOURCEA(commonTemplate), RenderPageProc,
                                                        Res(kCommonTitle), 0, 0, kCommonCategory);
        // Set only after the page exists, so a commit or refill of the page before this point
        // passes over it.
        s_frame.commonPage = s_frame.rollup->GetPanelDlg(common);
        CreateRendererPage();
        s_frame.rollup->Show();
    }
    // The viewport render dialog has none of the controls filled here.
    if (!s_frame.viewportRender) {
        ShowMode();
        MainToolbarSetFlyout(kRenderFlyoutCommand, GetRenderDialog().GetMode());
        ShowLockView();
        FillViewList();
    }
    // Comes after s_frame.owner and viewportRender were set by OpenRenderDialogWindow; they decide
    // the window to centre on and the ini section.
    RestorePosition(dialog, s_frame.owner);
    RegisterNotification(CommitBeforeSave, nullptr, NOTIFY_FILE_PRE_SAVE);
    RegisterNotification(ShowTimeUnits, nullptr, NOTIFY_TIMEUNITS_CHANGE);
}

// Undoes OnInit whichever way the window is closed. It leaves the backups alone: the caller has
// already dropped them, or restores them after the window is gone.
void OnDestroy(HWND dialog)
{
    SavePosition(dialog);
    // Takes the same function and null parameter as the registration, so that no notification
    // reaches a dialog that is gone.
    UnRegisterNotification(CommitBeforeSave, nullptr);
    UnRegisterNotification(ShowTimeUnits, nullptr);
    if (Interface* core = GetCOREInterface())
        core->UnRegisterDlgWnd(dialog);
    // The renderer's and the elements pages sit in the rollup, so they are deleted before it is
    // released.
    DeleteRendererPage();
    GetRenderParamsInterface().SetRollup(nullptr);
    if (s_frame.rollup)
        ReleaseIRollup(s_frame.rollup);
    s_frame.rollup = nullptr;
    // With the page handles cleared, a CommitRenderDialog call while no dialog is open has nothing
    // to read and succeeds.
    s_frame.commonPage = s_frame.assignPage = nullptr;
    s_frame.dialog = nullptr;
    s_frame.viewportRender = false;
    GetRenderDialog().m_viewportRenderVariant = 0;
}

// The rollup takes the height, the controls below it follow.  The moved
// controls paint themselves afresh: copying their old pixels would copy
// what was not painted yet when the dialog is resized right after it
// opened (a loaded machine), and they would stay blank.
void OnSize(HWND dialog, int height)
{
    // Going from 600 to 650 gives 50: the rollup grows by 50 and every other child moves down by
    // 50.
    const int delta = height - s_frame.clientHeight;
    if (delta == 0 || height <= 0)
        return;
    s_frame.clientHeight = height;
    HWND rollup = GetDlgItem(dialog, kRollup);
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        RECT rect{};
        GetWindowRect(child, &rect);
        // SetWindowPos places a child in its parent's client coordinates, while GetWindowRect
        // reports screen ones.
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rect), 2);
        if (child == rollup)
            SetWindowPos(child, nullptr, 0, 0, rect.right - rect.left, std::max(0L, rect.bottom - rect.top + delta),
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        else
            SetWindowPos(child, nullptr, rect.left, rect.top + delta, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS);
    }
    InvalidateRect(dialog, nullptr, TRUE);
}

// Whether `window` stands above `other` in the z-order.
bool StandsAbove(HWND window, HWND other)
{
    for (HWND below = GetWindow(window, GW_HWNDNEXT); below; below = GetWindow(below, GW_HWNDNEXT)) {
        if (below == other)
            return true;
    }
    return false;
}

// The progress display of a render hides the dialog, shows it again at the
// end and gives the focus to a window of the main window, which can leave
// the main window standing over its own dialog: the dialog goes back just
// above it, below whatever stands over the main window (the frame window).
void KeepAboveMainWindow(HWND dialog)
{
    HWND main = MainWindow();
    // The dialog may have been closed or hidden during the render, so the handle is tested before
    // it is used.
    if (!main || !IsWindow(dialog) || !IsWindowVisible(dialog) || StandsAbove(dialog, main))
        return;
    // SetWindowPos puts a window directly below the one named as its second argument. Naming the
    // window just above the main window therefore places the dialog between the two; without such
    // a window it goes to the top.
    HWND over = GetWindow(main, GW_HWNDPREV);
    SetWindowPos(dialog, over ? over : HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// Picks the kind of render. The first case that applies wins: LiveShade, the box around the
// selection, the hand-off, a region to be picked, and last a plain render.
void OnRender(HWND dialog)
{
    // When the page refuses its values nothing is rendered, and the dialog stays open.
    if (!CommitRenderDialog())
        return;
    if (GetRenderDialog().GetMode() == kRenderModeLiveShade) {
        // Posted, not sent, so this handler returns before the command is carried out.
        PostMessageA(MainWindow(), WM_COMMAND, kOpenLiveShadeCommand, 0);
        return;
    }
    // The box entry is tested before m_handOff and so wins over it, while the region entries come
    // after it: with the hand-off set, a region type is handed off without any picking.
    const int entry = MainToolbarGetRenderType();
    if (entry == kRenderBoxEntry) {
        RenderBoxSelected();
        return;
    }
    if (GetRenderDialog().GetCurrentRenderSettings().m_handOff) {
        RunCurrentHandOff();
        return;
    }
    if (entry >= kFirstRegionRenderEntry && entry <= kLastRegionRenderEntry) {
        // The user picks the region in the active viewport and renders
        // from there.
        ModeStackPushStd(kRegionPickMode);
        if (HWND view = GetViewportWindow(GetActiveViewportIndex()))
            SetFocus(view);
        return;
    }
    RenderFromDialog(dialog);
    KeepAboveMainWindow(dialog);
}

void OnFrameCommand(HWND dialog, int id, int code)
{
    switch (id) {
    case kRender:
    case IDOK:
        // The viewport render dialog only edits the settings its view
        // renders with: OK keeps them.
        if (s_frame.viewportRender)
            CloseRenderDialogWindow();
        else
            OnRender(dialog);
        break;
    // Windows sends IDCANCEL for Escape and the close box. Unlike the Cancel button below, it
    // keeps the changes, because CloseRenderDialogWindow commits them.
    case IDCANCEL:
        CloseRenderDialogWindow();
        break;
    case kCancel:
        // The renderer's page is told to reject its edits while it still exists; DestroyWindow
        // leads to OnDestroy, which deletes it.
        if (s_frame.rendererPage)
            s_frame.rendererPage->RejectParams();
        DestroyWindow(dialog);
        // The backups survive the destruction of the window, so they can be put back once the
        // pages that show the live settings are gone.
        RestoreBackups();
        break;
    case kModeProduction:
    case kModeDraft:
    case kModeLiveShade:
        RenderDialogWindowSetMode(id - kModeProduction);
        break;
    case kCopySettings:
        CopyRenderSettingsBetweenModes();
        break;
    case kLockView: {
        ICustButton* button = GetICustButton(GetDlgItem(dialog, kLockView));
        // A checked button means locked, hence 0 for using the active view. Without a button the
        // active view is used.
        SetUseActiveView(button && button->IsChecked() ? 0 : 1);
        break;
    }
    case kViewList:
        // The list also reports events such as dropping down and closing, which change nothing.
        if (code == CBN_SELCHANGE)
            OnViewChosen();
        break;
    default:
        break;
    }
}

INT_PTR CALLBACK FrameProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (AnswerContextHelp(message, wParam, kFrameHelpTopic))
        return TRUE;
    switch (message) {
    case WM_INITDIALOG:
        OnInit(dialog);
        SetWindowContextHelpId(dialog, kHelpId);
        return TRUE;
    case WM_DESTROY:
        OnDestroy(dialog);
        return TRUE;
    case WM_SIZE:
        // A minimised window has no useful client height, and the layout is kept for when it is
        // restored.
        if (wParam != SIZE_MINIMIZED)
            OnSize(dialog, HIWORD(lParam));
        return TRUE;
    case WM_WINDOWPOSCHANGING: {
        auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
        // Replaces the proposed width before the change takes effect, so the user can alter only
        // the height. Pure moves carry SWP_NOSIZE and are left alone.
        if (!IsIconic(dialog) && !(pos->flags & SWP_NOSIZE) && s_frame.outerWidth > 0)
            pos->cx = s_frame.outerWidth;
        return TRUE;
    }
    case WM_COMMAND:
        OnFrameCommand(dialog, LOWORD(wParam), HIWORD(wParam));
        return TRUE;
    case WM_ENTERSIZEMOVE:
        HoldSceneRedrawForTheMove();
        // FALSE lets the dialog's default handling of the message go on.
        return FALSE;
    case WM_EXITSIZEMOVE:
        ReleaseSceneRedrawAfterTheMove();
        return FALSE;
    default:
        return FALSE;
    }
}

} // namespace

// Opens the dialog, or brings the open one to the front. The viewport render form closes any open
// dialog first; the normal form needs a view to render and gives a message when there is none.
void OpenRenderDialogWindow(HWND owner, bool viewportRender)
{
    if (viewportRender) {
        CloseRenderDialogWindow();
    } else {
        RenderSettings& settings = GetRenderDialog().GetCurrentRenderSettings();
        // A locked view that no longer exists falls back to the active view. The check that
        // follows asks again, as the changed flag can give another answer.
        if (!GetRenderView() && !settings.m_useActiveView)
            settings.m_useActiveView = 1;
        if (!GetRenderView()) {
            ModalMessageBoxA(owner, Res(kNoViewText), Res(kNoViewCaption), MB_OK | MB_ICONEXCLAMATION);
            return;
        }
        if (s_frame.dialog) {
            if (IsIconic(s_frame.dialog))
                ShowWindow(s_frame.dialog, SW_RESTORE);
            SetWindowPos(s_frame.dialog, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
            return;
        }
    }
    EnsureRendererForMode();
    if (!CurrentModeHasRenderer())
        return;
    // These values must be in place before the dialog is made, because WM_INITDIALOG arrives
    // inside ModelessDialogA and OnInit reads them to choose the pages, the ini section and the
    // window to centre on.
    s_frame.viewportRender = viewportRender;
    GetRenderDialog().m_viewportRenderVariant = viewportRender ? 1 : 0;
    s_frame.owner = owner;
    const int frameTemplate = viewportRender ? kViewportFrameTemplate : kFrameTemplate;
    HWND dialog =
        ModelessDialogA(getResMgr()->getHInst(kResourceModule), MAKEINTRESOURCEA(frameTemplate), owner, FrameProc, 0);
    if (dialog)
        ShowWindow(dialog, SW_SHOW);
}

// Closes the dialog and keeps its changes. The commit needs the pages, so it comes before
// DestroyWindow. Its result is not looked at: the window closes even if the page refuses its
// values.
void CloseRenderDialogWindow()
{
    if (!s_frame.dialog)
        return;
    CommitRenderDialog();
    DropBackups();
    DestroyWindow(s_frame.dialog);
}

HWND GetRenderDialogWindow()
{
    return s_frame.dialog;
}

void RefreshRenderDialogWindow()
{
    if (s_frame.dialog)
        FillViewList();
}

// Moves the values shown on the pages into the settings and the renderer. It returns 0 when the
// common page refuses, in which case the renderer's page is not accepted either, and 1 otherwise,
// also when no dialog is open.
int CommitRenderDialog()
{
    if (s_frame.commonPage && !CommitRenderPage(s_frame.commonPage))
        return 0;
    if (s_frame.rendererPage)
        s_frame.rendererPage->AcceptParams();
    return 1;
}

void UpdateRenderDialogWindowTimeRange()
{
    UpdateActiveSegmentText(s_frame.commonPage);
}

// Changes the mode, with or without an open dialog. With one, the old mode's values are committed
// first and the pages are then refilled for the new mode.
void RenderDialogWindowSetMode(int mode)
{
    RenderDialog& state = GetRenderDialog();
    if (mode == state.GetMode() || mode < 0 || mode >= kRenderModeCount)
        return;
    if (s_frame.dialog) {
        // Both calls need the old mode to be current still: the pages hold its values, and the
        // renderer's page was made by its renderer.
        CommitRenderDialog();
        DeleteRendererPage();
    }
    state.SetMode(mode);
    if (!s_frame.dialog)
        return;
    ShowMode();
    if (s_frame.commonPage)
        RenderPageFill(s_frame.commonPage);
    ShowLockView();
    FillViewList();
    // Comes before the names and the page are shown, as both read the renderer assigned to the new
    // mode.
    EnsureRendererForMode();
    ShowRendererNames();
    CreateRendererPage();
    if (s_frame.rollup)
        s_frame.rollup->UpdateLayout();
}

// Copies the other mode's settings into the current one once the user agrees. In draft mode
// production is the source, and in production mode draft is. LiveShade takes no part, so the call
// returns at once there.
void CopyRenderSettingsBetweenModes()
{
    RenderDialog& state = GetRenderDialog();
    const int mode = state.GetMode();
    if (mode != kRenderModeProduction && mode != kRenderModeDraft)
        return;
    const int source = mode == kRenderModeDraft ? kRenderModeProduction : kRenderModeDraft;
    const int text = mode == kRenderModeDraft ? kCopyToDraftText : kCopyToProductionText;
    if (ModalMessageBoxA(s_frame.dialog, Res(text), Res(kCopyCaption), MB_OKCANCEL | MB_TASKMODAL) != IDOK)
        return;
    state.GetSettings(mode).Copy(&state.GetSettings(source));
    if (s_frame.commonPage)
        RenderPageFill(s_frame.commonPage);
    Renderer* from = state.GetRenderer(source);
    Renderer* to = state.GetRenderer(mode);
    RenderEnvironment* environment = SceneRenderEnvironment();
    // The renderer's parameters are copied only between renderers of the same class. With
    // different classes the current mode keeps its renderer and only the settings are copied.
    if (from && to && environment && from->ClassID() == to->ClassID()) {
        DeleteRendererPage();
        // A clone is assigned, so that the two modes do not share one renderer and a later edit in
        // one does not show in the other.
        environment->SetRendererForMode(mode, static_cast<Renderer*>(CloneRefHierarchy(from)));
        CreateRendererPage();
    }
    ShowRendererNames();
    if (s_frame.rollup)
        s_frame.rollup->UpdateLayout();
}
