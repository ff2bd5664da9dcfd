/*
 * Runs a floating window that lets the user pick the scene's plug-in of one super class, switch it
 * on or off and edit its parameters. Show creates the window; its initialisation builds the
 * rollup, adds the selector page and calls SetPlugin, which builds the plug-in's editor. A choice
 * in the drop-down goes through SetCurrentPlugin to the scene, and the page follows when SetPlugin
 * is called with the result. Both window procedures find the panel through a pointer stored at
 * WM_INITDIALOG. Destroying the window saves its place and releases editor, page and rollup, in
 * that order, while the plug-in stays with the scene.
 */
#include <render/PluginSelectorPanel.h>

#include <modal/CallbackBoundary.h>
#include <render/RenderEnvironment.h>
#include <render/intern/ContextHelp.h>

#include <scene/Redraw.h>
#include <scene/SceneServices.h>
#include <services/AppShellServices.h>
#include <services/ModeServices.h>

#include <lexari/ResourceManager.h>
#include <orvane/ClassDirectory.h>
#include <orvane/CoreInterface.h>
#include <orvane/DllDir.h>
#include <orvane/Hold.h>
#include <orvane/Interface.h>
#include <orvane/controls/Rollup.h>
#include <orvane/controls/UIServices.h>
#include <pravel/ConfigManager.h>

namespace {

// The selector page (resource module 8) and the floating window (module 3).
constexpr int kSelectorModule = 8;
constexpr int kSelectorTemplate = 101;
constexpr int kClassesBox = 1000;
constexpr int kActiveBox = 1002;
constexpr int kKeptFlagBox = 1003;
constexpr int kWindowModule = 3;
constexpr int kWindowTemplate = 1046;
constexpr int kWindowRollup = 1428;
constexpr int kRollupBottomMargin = 10;
constexpr int kOldSystemIcon = 34;

// The value under this key is left, top, width and height, in that order.
constexpr const char* kPlaceKey = "Dimension";
constexpr int kPlaceValues = 4;

// The radiosity panel's resources: its page title, the none entry, the
// window title and the undo name of a choice.
constexpr int kRadiosityPageTitle = 65004;
constexpr int kRadiosityNoneEntry = 65005;
constexpr int kRadiosityWindowTitle = 65003;
constexpr int kRadiosityChoiceUndo = 65022;
constexpr int kRadiosityCategory = 4000;
constexpr DWORD kRadiosityHelp = 13001;

HWND PanelMainWindow()
{
    Interface* core = GetCOREInterface();
    return core ? core->GetMainWindow() : nullptr;
}

// Null until WM_INITDIALOG has stored the pointer; dialogs receive messages before that, so both
// procedures test for it.
PluginSelectorPanel* PanelOf(HWND window)
{
    return reinterpret_cast<PluginSelectorPanel*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

void RegisterModeless(HWND window)
{
    if (Interface* core = GetCOREInterface())
        core->RegisterDlgWnd(window);
}

void UnregisterModeless(HWND window)
{
    if (Interface* core = GetCOREInterface())
        core->UnRegisterDlgWnd(window);
}

// Null when there is no class directory or no list for the super class; callers treat that as an
// empty list.
SubClassList* PanelClasses(SClass_ID superClass)
{
    DllDir* dir = GetCoreDllDir();
    return dir ? dir->ClassDir().GetClassList(superClass) : nullptr;
}

int CheckState(bool on)
{
    return on ? BST_CHECKED : BST_UNCHECKED;
}

// ---- the page ----

INT_PTR CALLBACK SelectorPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Initialisation does not return here: it runs on to DialogHook, whose answer decides the
    // default focus.
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrA(page, GWLP_USERDATA, lParam);
        if (auto* panel = reinterpret_cast<PluginSelectorPanel*>(lParam))
            panel->OnPageInit(page);
    }
    PluginSelectorPanel* panel = PanelOf(page);
    if (!panel)
        return FALSE;
    switch (message) {
    case WM_COMMAND:
        // Windows sends this notification for a user's choice, not for CB_SETCURSEL, so SetPlugin
        // can move the selection without coming back here.
        if (LOWORD(wParam) == kClassesBox && HIWORD(wParam) == CBN_SELCHANGE) {
            panel->OnClassChosen();
        } else if (LOWORD(wParam) == kActiveBox && HIWORD(wParam) == BN_CLICKED) {
            panel->SetActive(IsDlgButtonChecked(page, kActiveBox) == BST_CHECKED);
            RedrawViews(CmdGetTime(), kRedrawKindFull);
        } else if (LOWORD(wParam) == kKeptFlagBox && HIWORD(wParam) == BN_CLICKED) {
            panel->SetKeptFlag(IsDlgButtonChecked(page, kKeptFlagBox) == BST_CHECKED);
        }
        break;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
        // The page can be dragged within its rollup.
        panel->RollupMouse(page, message, wParam, lParam);
        break;
    // When a modal dialog disables this page, the main window is disabled and later enabled with
    // it.
    case WM_ENABLE:
        if (HWND main = PanelMainWindow())
            EnableWindow(main, static_cast<BOOL>(wParam));
        break;
    case WM_CLOSE:
        DestroyWindow(page);
        break;
    case WM_DESTROY:
        panel->OnPageDestroyed();
        break;
    default:
        break;
    }
    return panel->DialogHook(page, message, wParam, lParam);
}

// ---- the floating window ----

void SavePanelPlace(HWND window, const char* section)
{
    // Keeps the old entry when the window is minimised, because its rectangle then does not
    // describe the normal place. A window from (100, 50) to (400, 650) is stored as 100, 50, 300,
    // 600.
    ConfigManager* ini = getCfgMgr();
    RECT rect{};
    if (!ini || IsIconic(window) || !GetWindowRect(window, &rect))
        return;
    const int values[kPlaceValues] = {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
    const std::string saved = ini->getSection();
    ini->setSection(section);
    ini->putIntArray(kPlaceKey, values, kPlaceValues);
    ini->setSection(saved.c_str());
}

// Applies the stored place when exactly four values were read; with a missing or incomplete entry
// the window is centred over its parent. The ini's section is put back before the values are used.
void RestorePanelPlace(HWND window, const char* section)
{
    ConfigManager* ini = getCfgMgr();
    if (ini && ini->sectionExists(section)) {
        int values[kPlaceValues] = {};
        int count = 0;
        const std::string saved = ini->getSection();
        ini->setSection(section);
        const BOOL read = ini->getIntArray(kPlaceKey, values, &count, kPlaceValues);
        ini->setSection(saved.c_str());
        if (read && count == kPlaceValues) {
            SetWindowPos(window, nullptr, values[0], values[1], values[2], values[3], SWP_NOZORDER | SWP_NOACTIVATE);
            return;
        }
    }
    CenterWindow(window, GetParent(window));
}

// Stretches the rollup down to a margin above the window's bottom edge, keeping its position and
// width. With a client height of 500 and a top of 7 the rollup becomes 483 high; a window too
// small for it gives 0, not a negative height.
void SizePanelRollup(HWND window, int clientHeight)
{
    HWND rollup = GetDlgItem(window, kWindowRollup);
    RECT rect{};
    GetWindowRect(rollup, &rect);
    // The rectangle arrives in screen coordinates, while the height passed in is a client one;
    // both must be in the same system before subtracting.
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&rect), 2);
    const int height = clientHeight - rect.top - kRollupBottomMargin;
    SetWindowPos(rollup, nullptr, 0, 0, rect.right - rect.left, height > 0 ? height : 0,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

INT_PTR CALLBACK PanelWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_INITDIALOG) {
        // Stored before OnWindowInit, because that call moves the window and the resulting
        // messages come back to this procedure and need the panel.
        SetWindowLongPtrA(window, GWLP_USERDATA, lParam);
        if (auto* panel = reinterpret_cast<PluginSelectorPanel*>(lParam))
            panel->OnWindowInit(window);
        return TRUE;
    }
    PluginSelectorPanel* panel = PanelOf(window);
    if (!panel)
        return FALSE;
    if (AnswerContextHelp(message, wParam, panel->Describe().helpContext))
        return TRUE;
    switch (message) {
    case WM_SIZE:
        // A minimised window has no useful client height and would collapse the rollup.
        if (wParam != SIZE_MINIMIZED)
            SizePanelRollup(window, HIWORD(lParam));
        return TRUE;
    case WM_GETMINMAXINFO: {
        auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
        RECT rect{};
        GetWindowRect(window, &rect);
        // The width is 0 until OnWindowInit has measured the template, and until then no limit
        // applies. Equal minimum and maximum afterwards leave just the height to drag.
        if (panel->FixedWidth() > 0) {
            info->ptMinTrackSize.x = panel->FixedWidth();
            info->ptMaxTrackSize.x = panel->FixedWidth();
            info->ptMaxSize.x = panel->FixedWidth();
            // Keeps a maximised window at its present left edge instead of jumping to the
            // screen's.
            info->ptMaxPosition.x = rect.left;
        }
        return TRUE;
    }
    case WM_WINDOWPOSCHANGING: {
        auto* pos = reinterpret_cast<WINDOWPOS*>(lParam);
        // Tracking limits govern dragging; this also holds the width when code resizes the window,
        // such as RestorePanelPlace with a stored width that differs.
        if (!IsIconic(window) && !(pos->flags & SWP_NOSIZE) && panel->FixedWidth() > 0)
            pos->cx = panel->FixedWidth();
        return TRUE;
    }
    // Enter and Escape arrive as these ids in a dialog. A modeless dialog is ended with
    // DestroyWindow, not EndDialog.
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)
            DestroyWindow(window);
        return TRUE;
    case WM_CLOSE:
        DestroyWindow(window);
        return TRUE;
    case WM_ENABLE:
        if (HWND main = PanelMainWindow())
            EnableWindow(main, static_cast<BOOL>(wParam));
        return TRUE;
    case WM_DESTROY:
        panel->OnWindowDestroyed();
        return TRUE;
    default:
        return FALSE;
    }
}

// ---- the radiosity panel ----

class RadiosityPanel final : public PluginSelectorPanel {
  public:
    // The values are matched to the description's fields by position, so their order must follow
    // the struct.
    RadiosityPanel()
        : PluginSelectorPanel({RADIOSITY_CLASS_ID, kSelectorModule, kSelectorTemplate, kRadiosityPageTitle,
                               kRadiosityNoneEntry, kRadiosityCategory, kRadiosityWindowTitle,
                               "RadiosityDialogPosition", kRadiosityHelp})
    {
    }

    ReferenceTarget* GetCurrentPlugin() override
    {
        RenderEnvironment* environment = SceneRenderEnvironment();
        return environment ? environment->GetRadiosity() : nullptr;
    }

    // The super class is tested before the cast, which relies on it; null passes and clears the
    // scene's choice. Begin and Accept enclose the change so that it forms one undo step.
    void SetCurrentPlugin(ReferenceTarget* plugin) override
    {
        RenderEnvironment* environment = SceneRenderEnvironment();
        if (!environment || (plugin && plugin->SuperClassID() != RADIOSITY_CLASS_ID))
            return;
        theHold.Begin();
        environment->SetRadiosity(static_cast<RadiosityEffect*>(plugin));
        theHold.Accept(getResMgr()->getString(kRadiosityChoiceUndo));
    }

    // Works on the scene's present plug-in, not on the one shown, and does nothing without one.
    // The flag means disabled, so switching on clears it.
    void SetActive(BOOL on) override
    {
        RadiosityEffect* radiosity = Radiosity();
        if (!radiosity)
            return;
        if (on)
            radiosity->ClearAFlag(kEffectDisabledFlag);
        else
            radiosity->SetAFlag(kEffectDisabledFlag);
        radiosity->NotifyDependents(FOREVER, PART_ALL, REFMSG_CHANGE);
    }

    // Both the flag and the plug-in's own answer for the time count, so the box can change as the
    // time slider moves.
    bool IsPluginActive(ReferenceTarget* plugin, TimeValue t) override
    {
        return plugin && !plugin->TestAFlag(kEffectDisabledFlag) && static_cast<RadiosityEffect*>(plugin)->ActiveAt(t);
    }

    // Uses the shown plug-in, which SetPlugin has already replaced when it calls this.
    RendParamDlg* CreateEditor(IRendParams* ip) override
    {
        ReferenceTarget* shown = Shown();
        return shown ? static_cast<RadiosityEffect*>(shown)->CreateParamDialog(ip) : nullptr;
    }

  private:
    RadiosityEffect* Radiosity() { return static_cast<RadiosityEffect*>(GetCurrentPlugin()); }
};

} // namespace

// ---- the panel ----

void PluginSelectorPanel::TimeChanged(TimeValue)
{
    UpdateChecks();
}

BOOL PluginSelectorPanel::DialogHook(HWND, UINT message, WPARAM, LPARAM)
{
    // TRUE for WM_INITDIALOG lets Windows set the default focus; FALSE for the rest leaves default
    // processing in place.
    return message == WM_INITDIALOG;
}

// Clearing the pointer makes a second call harmless, which the teardown needs since several steps
// call this.
void PluginSelectorPanel::DeleteEditor()
{
    if (m_editor)
        m_editor->DeleteThis();
    m_editor = nullptr;
}

// Without a page it just records the plug-in. With one, the new pointer is stored before
// CreateEditor, which reads it through Shown. The same object without an editor gets another
// attempt at creating one.
void PluginSelectorPanel::SetPlugin(ReferenceTarget* plugin)
{
    ReferenceTarget* old = m_plugin;
    m_plugin = plugin;
    if (!m_page)
        return;
    // A page made for one object cannot be handed another (RendParamDlg has
    // no such operation), so only the same object keeps its pages.
    if (!m_editor || old != plugin) {
        DeleteEditor();
        m_editor = plugin ? CreateEditor(&m_params) : nullptr;
    }
    SendDlgItemMessageA(m_page, kClassesBox, CB_SETCURSEL, static_cast<WPARAM>(ClassLine(plugin)), 0);
    UpdateChecks();
    if (m_rollup)
        m_rollup->UpdateLayout();
}

// The drop-down's line of the plug-in's class, found by its class entry
// (a name may be a prefix of another's, or empty); the none entry without
// one.
int PluginSelectorPanel::ClassLine(ReferenceTarget* plugin) const
{
    const int lines = plugin ? static_cast<int>(SendDlgItemMessageA(m_page, kClassesBox, CB_GETCOUNT, 0, 0)) : 0;
    for (int line = 1; line < lines; ++line) {
        ClassEntry* entry = LineEntry(line);
        ClassDesc* cd = entry ? entry->CD() : nullptr;
        if (cd && cd->ClassID() == plugin->ClassID())
            return line;
    }
    return 0;
}

void PluginSelectorPanel::UpdateChecks()
{
    if (!m_page)
        return;
    const bool active = m_plugin && IsPluginActive(m_plugin, CmdGetTime());
    EnableWindow(GetDlgItem(m_page, kActiveBox), m_plugin != nullptr);
    CheckDlgButton(m_page, kActiveBox, CheckState(active));
    // A page template may lack this box, so it is looked up before use.
    if (HWND kept = GetDlgItem(m_page, kKeptFlagBox)) {
        EnableWindow(kept, m_plugin != nullptr);
        CheckDlgButton(m_page, kKeptFlagBox, CheckState(m_plugin && m_plugin->TestAFlag(kExposureKeptFlag)));
    }
}

void PluginSelectorPanel::OnPageInit(HWND page)
{
    m_page = page;
    HWND box = GetDlgItem(page, kClassesBox);
    SubClassList* classes = PanelClasses(m_description.superClass);
    // Walking from the last entry and inserting at the top keeps the
    // directory's order.
    for (int i = classes ? classes->Count(ACC_ALL) - 1 : -1; i >= 0; --i) {
        ClassEntry& entry = (*classes)[i];
        if (!entry.IsPublic())
            continue;
        // Each line carries its index in the class list, because skipped non-public classes make
        // line numbers and list indices differ. For public A and C around a hidden B, the lines
        // carry 0 and 2.
        const LRESULT line = SendMessageA(box, CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(entry.ClassName()));
        SendMessageA(box, CB_SETITEMDATA, static_cast<WPARAM>(line), i);
    }
    SendMessageA(box, CB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(getResMgr()->getString(m_description.noneEntry)));
    SendMessageA(box, CB_SETITEMDATA, 0, -1);
}

// The class entry a line of the drop-down stands for (its index in the
// super class's list, which only grows); null for the none entry.
ClassEntry* PluginSelectorPanel::LineEntry(int line) const
{
    // The none entry's -1 equals CB_ERR, so it and a failed query both end in null. The range is
    // tested against the list as it is now.
    const LRESULT index = SendDlgItemMessageA(m_page, kClassesBox, CB_GETITEMDATA, static_cast<WPARAM>(line), 0);
    SubClassList* classes = PanelClasses(m_description.superClass);
    if (!classes || index == CB_ERR || index < 0 || index >= classes->Count(ACC_ALL))
        return nullptr;
    return &(*classes)[static_cast<int>(index)];
}

// Turns the selected line into a new plug-in and hands it to SetCurrentPlugin. Failure at any step
// returns with the scene's plug-in unchanged.
void PluginSelectorPanel::OnClassChosen()
{
    const LRESULT line = SendDlgItemMessageA(m_page, kClassesBox, CB_GETCURSEL, 0, 0);
    if (line == CB_ERR)
        return;
    if (line == 0) {
        SetCurrentPlugin(nullptr);
        return;
    }
    ClassEntry* entry = LineEntry(static_cast<int>(line));
    ClassDesc* cd = entry ? entry->FullCD() : nullptr;
    if (!cd)
        return;
    ReferenceTarget* current = GetCurrentPlugin();
    // Choosing the class already in use keeps the existing object, and with it the user's
    // settings.
    if (current && current->ClassID() == cd->ClassID())
        return;
    auto* made = static_cast<ReferenceTarget*>(cd->Create(FALSE));
    if (!made)
        return;
    // The object must really be of the panel's super class, since later code casts by it; a wrong
    // one is deleted before it reaches the scene.
    if (made->SuperClassID() != m_description.superClass) {
        made->DeleteThis();
        return;
    }
    SetCurrentPlugin(made);
}

// Drops the page's editor and pointers, not the plug-in itself. With the page null, a later
// SetPlugin touches no controls.
void PluginSelectorPanel::OnPageDestroyed()
{
    DeleteEditor();
    m_page = nullptr;
    m_plugin = nullptr;
}

void PluginSelectorPanel::RollupMouse(HWND page, UINT message, WPARAM wParam, LPARAM lParam)
{
    m_params.RollupMouseMessage(page, message, wParam, lParam);
}

// The panel travels as the page's parameter to WM_INITDIALOG, where OnPageInit fills the
// drop-down. SetPlugin comes after that because it needs the page handle and the lines to select
// from.
void PluginSelectorPanel::AddSelectorPage()
{
    const int index = m_rollup->AppendRollup(
        getResMgr()->getHInst(m_description.pageModule), MAKEINTRESOURCEA(m_description.pageTemplate), SelectorPageProc,
        getResMgr()->getString(m_description.pageTitle), reinterpret_cast<LPARAM>(this), 0, m_description.category);
    if (index < 0)
        return;
    RegisterModeless(m_rollup->GetPanelDlg(index));
    SetPlugin(GetCurrentPlugin());
    m_rollup->UpdateLayout();
}

void PluginSelectorPanel::OnWindowInit(HWND window)
{
    m_window = window;
    SetWindowContextHelpId(window, m_description.helpContext);
    if (HWND main = PanelMainWindow())
        SendMessageA(window, WM_SETICON, ICON_SMALL, GetClassLongPtrA(main, GCLP_HICONSM));
    SetWindowTextA(window, getResMgr()->getString(m_description.windowTitle));
    m_rollup = GetIRollup(GetDlgItem(window, kWindowRollup));
    // The parameter interface needs the rollup before the page is added, as adding it creates the
    // plug-in's editor through that interface.
    m_params.SetRollup(m_rollup);
    if (m_rollup) {
        AddSelectorPage();
        m_rollup->Show();
    }
    // The template's width is measured before the stored place is applied, so an old entry cannot
    // change the width the window is held to.
    RECT rect{};
    GetWindowRect(window, &rect);
    m_width = rect.right - rect.left;
    RestorePanelPlace(window, m_description.placeSection);
    // Paired with the removal in OnWindowDestroyed; the panel object outlives its window and must
    // not stay registered.
    AddTimeChangeCallback(this);
    RegisterModeless(window);
}

void PluginSelectorPanel::OnWindowDestroyed()
{
    // Saved first, while the window still has its rectangle.
    SavePanelPlace(m_window, m_description.placeSection);
    RemoveTimeChangeCallback(this);
    // The editor goes; the scene keeps its plug-in.
    SetPlugin(nullptr);
    // SetPlugin returns early when the page is already gone, so the editor is deleted here for
    // that case.
    DeleteEditor();
    if (m_page) {
        // Destroying the page runs OnPageDestroyed, which clears the member, so the handle is kept
        // in a local for the test below.
        HWND page = m_page;
        m_params.DeleteRollupPage(page);
        if (IsWindow(page))
            DestroyWindow(page);
    }
    m_page = nullptr;
    // The interface lets go of the rollup before it is released, so it holds no stale pointer.
    m_params.SetRollup(nullptr);
    if (m_rollup)
        ReleaseIRollup(m_rollup);
    m_rollup = nullptr;
    UnregisterModeless(m_window);
    // A null handle is what lets Show create a fresh window next time.
    m_window = nullptr;
}

// An open window is restored and brought forward, even from minimised, so the panel has at most
// one. A scene plug-in is enough to open it when the class list is empty.
void PluginSelectorPanel::Show(HWND owner)
{
    if (m_window) {
        ShowWindow(m_window, SW_RESTORE);
        SetForegroundWindow(m_window);
        return;
    }
    SubClassList* classes = PanelClasses(m_description.superClass);
    if (!GetCurrentPlugin() && (!classes || classes->Count(ACC_ALL) == 0))
        return;
    // The panel pointer reaches PanelWindowProc with WM_INITDIALOG, and OnWindowInit records the
    // handle there.
    HWND window = ModelessDialogA(getResMgr()->getHInst(kWindowModule), MAKEINTRESOURCEA(kWindowTemplate), owner,
                                  PanelWindowProc, reinterpret_cast<LPARAM>(this));
    if (!window)
        return;
    if (!IsSupportedWindowsVersion())
        SendMessageA(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(getResMgr()->getIcon(kOldSystemIcon)));
    ShowWindow(window, SW_SHOW);
}

// SendMessage waits for the procedure, so the window has been torn down by the time this returns.
void PluginSelectorPanel::Close()
{
    if (m_window)
        SendMessageA(m_window, WM_CLOSE, 0, 0);
}

// The window and its editor stay alive; Show restores them.
void PluginSelectorPanel::Minimize()
{
    if (m_window)
        ShowWindow(m_window, SW_MINIMIZE);
}

// One panel for the whole program, built on the first call; its window can open and close many
// times over that object's life.
PluginSelectorPanel& GetRadiosityPanel()
{
    static RadiosityPanel s_panel;
    return s_panel;
}

// Destroys the window directly; WM_DESTROY still runs the full teardown. With no window open
// nothing happens.
void CloseRadiosityPanel()
{
    if (HWND window = GetRadiosityPanel().Window())
        DestroyWindow(window);
}
