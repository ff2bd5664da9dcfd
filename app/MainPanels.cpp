// The docked panels around the viewports: made on the main window's
// WM_CREATE, laid out on every size change, and hidden with the caption in
// expert mode.  Each panel belongs to its subsystem and is reached through
// that subsystem's service set; a panel the set did not make stays null and
// is left out of the layout.
#include <app/Application.h>
#include <app/AutoBackup.h>
#include <app/MainWindowOps.h>
#include <app/PanelsIntern.h>
#include <app/RecentFiles.h>
#include <app/ScriptHost.h>
#include <app/UIExtension.h>
#include <app/actions/ActionManager.h>

#include <viewport/LiveShadeHosting.h>

#include <services/AnimationServices.h>
#include <services/AppShellServices.h>
#include <services/CmdPanelServices.h>
#include <services/FileServices.h>
#include <services/ModeServices.h>
#include <services/SelectServices.h>
#include <services/StatusServices.h>
#include <services/ViewportServices.h>

#include <baskel/Assert.h>
#include <lexari/ResourceManager.h>
#include <listro/Listro.h>
#include <listro/MenuContexts.h>
#include <orvane/AppServices.h>
#include <orvane/CoreInterface.h>
#include <orvane/controls/CUIFrame.h>
#include <pravel/ConfigManager.h>
#include <quenta/MacroScriptDir.h>

#include <initializer_list>
#include <string>

namespace {

constexpr DWORD kPanelStyle = WS_CHILD | WS_VISIBLE;

// The main menu's layout, shipped beside the program.
const char kMenuFileName[] = "KivMenu.mnu";

// Heights of the bottom strip and the slider, and the fixed widths and
// offsets of the strip's three panels from the right edge.  The panels
// overlap by a pixel or two.
constexpr int kStatusStripHeight = 50;
constexpr int kTimeSliderHeight = 18;
constexpr int kStatusPanelRightGap = 272;
constexpr int kTimePanelOffset = 274;
constexpr int kTimePanelWidth = 176;
constexpr int kNavigationPanelOffset = 99;
constexpr int kNavigationPanelWidth = 101;
constexpr int kExpertButtonWidth = 120;

// The animation range the slider starts with, in ticks.
constexpr TimeValue kInitialRangeStart = 0;
constexpr TimeValue kInitialRangeEnd = 16000;

// The status panel's snap button, whose fly-off shows the snap type.
constexpr int kSnapButtonCommand = 40072;
constexpr int kExpertModeCommand = 40264;
// The render button's flyout shows the render mode; the program starts in
// the production mode (entry 0) until a scene's render settings name another.
constexpr int kRenderFlyout = 50031;
constexpr int kProductionRenderEntry = 0;

// Resource strings: frame names, the expert-mode button text and the ini
// section and key names.
constexpr int kObsoleteFrameString = 20958;
constexpr int kExpertButtonString = 20795;
constexpr int kMainToolbarFrameString = 20949;
constexpr int kTabPanelFrameString = 20952;
constexpr int kPerformanceSectionString = 20167;
constexpr int kAutoBackupKeyString = 20494;
constexpr int kIniTextMax = 256;

// Where the report of a missing main menu bar points.
constexpr int kMenuBarAssertLine = 2232;
const char kMenuBarAssertSite[] = "APP";

const char* ResString(int id)
{
    return getResMgr()->getString(id);
}

bool HasWindowStyleVisible(HWND window)
{
    return window && (GetWindowLongPtrA(window, GWL_STYLE) & WS_VISIBLE) != 0;
}

// What an edge of the client area holds: the margin reserved there (the
// bottom strip) and the frames docked inside it.  The frame manager counts
// only the frames, and the panels must end above the strip as well.
int EdgeSize(ICUIFrameMgr* frames, DWORD edge)
{
    return frames->GetReservedSize(edge) + frames->GetPanelSize(edge, TRUE);
}

void ShowIfAny(HWND window, int show)
{
    if (window)
        ShowWindow(window, show);
}

void DestroyFrameWindow(ICUIFrameMgr* frames, const char* name)
{
    ICUIFrame* frame = frames->GetICUIFrame(name);
    if (!frame)
        return;
    HWND window = frame->GetHwnd();
    ReleaseICUIFrame(frame);
    if (window)
        DestroyWindow(window);
}

// The main toolbar may live in a tab of the tab panel; its own frame then
// goes.
void DropToolbarFrameShownInTab(ICUIFrameMgr* frames)
{
    const std::string toolbarName = ResString(kMainToolbarFrameString);
    ICUIFrame* toolbarFrame = frames->GetICUIFrame(toolbarName.c_str());
    if (!toolbarFrame)
        return;
    ICUIFrame* tabPanel = frames->GetICUIFrame(ResString(kTabPanelFrameString));
    bool inTab = false;
    if (tabPanel) {
        for (int i = 0; i < tabPanel->GetToolbarCount() && !inTab; i++) {
            char name[kCUINameMax] = "";
            tabPanel->GetTabName(i, name, sizeof name);
            inTab = lstrcmpiA(name, toolbarName.c_str()) == 0;
        }
        ReleaseICUIFrame(tabPanel);
    }
    HWND toolbarWindow = toolbarFrame->GetHwnd();
    ReleaseICUIFrame(toolbarFrame);
    if (inTab && toolbarWindow)
        DestroyWindow(toolbarWindow);
}

void ReadPanelSettings()
{
    ConfigManager* config = getCfgMgr();
    config->setSection(ResString(kPerformanceSectionString));
    int showAxis = 0;
    if (config->getInt("ShowAxisIcon", &showAxis)) {
        if (showAxis)
            ShowAxisTripod();
        else
            HideAxisTripod();
    }
    GetAutoBackup().SetOn(GetAutoBackup().IsOn());
    int autoBackup = 0;
    if (config->getInt(ResString(kAutoBackupKeyString), &autoBackup))
        GetAutoBackup().SetOn(autoBackup);
    // HideAxisTripod writes its key; the section is chosen again.
    config->setSection(ResString(kPerformanceSectionString));
    char text[kIniTextMax] = "";
    if (config->getString("ArchiveProgram", text, sizeof text))
        SetArchiveProgram(text);
    if (config->getString("AutoBackFile", text, sizeof text))
        GetAutoBackup().SetBaseName(text);
    int obsoleteMessage = 0;
    if (config->getInt("DisplayObsoleteMsg", &obsoleteMessage))
        SetDisplayObsoleteMsg(obsoleteMessage);
}

void LoadMacroScripts()
{
    MacroScriptDir* macros = GetMacroScriptDir();
    ICUIFrameMgr* frames = GetCUIFrameMgr();
    if (!macros || !frames)
        return;
    std::string directory = frames->GetCUIDirectory() ? frames->GetCUIDirectory() : "";
    if (directory.empty() || directory.back() != '\\')
        directory += '\\';
    directory += "MacroScripts";
    macros->SetDirectory(directory.c_str());
    macros->LoadMacroScripts();
}

// The menu file the program ships sits in the UI directory, beside the
// keyboard files; a file the menu manager already has (a host's own) stays.
void SetDefaultMenuFile(MenuManager& menus)
{
    if (menus.GetMenuFile() && *menus.GetMenuFile())
        return;
    const char* directory = GetCUIFrameMgr()->GetCUIDirectory();
    const std::string file = std::string(directory ? directory : "") + "\\" + kMenuFileName;
    menus.SetMenuFile(file.c_str());
}

constexpr int kMenuSeparator = 0;

// A right-click context whose one menu holds these actions of a table
// (kMenuSeparator: a separator); a context already filled stays as it is.
void RegisterActionMenuContext(int id, ActionTableId table, std::initializer_list<int> actions)
{
    std::vector<MenuEntry> entries;
    for (int action : actions) {
        MenuEntry entry;
        if (action != kMenuSeparator) {
            entry.kind = MenuEntry::Action;
            entry.tableId = table;
            entry.actionId = action;
        }
        entries.push_back(entry);
    }
    MenuContext* context = RegisterMenuContext(id, kRightClickContextType);
    if (context->MenuCount() == 0)
        context->SetCurrentMenu(context->AddMenu(entries));
}

// The viewports' right-click menu: the working modes, then whatever the
// right-click menu providers add when it opens.
void RegisterViewportMenuContext()
{
    constexpr int kViewportMenuContextId = 2;
    RegisterActionMenuContext(kViewportMenuContextId, kMainUITableId, {50027, 50001, 50002, 50003});
}

// LiveShade's right-click menu: the items of its command table.
void RegisterLiveShadeMenuContext()
{
    constexpr int kLiveShadeMenuContextId = 4;
    RegisterActionMenuContext(kLiveShadeMenuContextId, kLiveShadeActionTableId,
                              {40707, 40709, kMenuSeparator, 40710, 40714, kMenuSeparator, 40706, 40713});
}

void SetUpMainMenu(Application& app)
{
    auto* menus = static_cast<MenuManager*>(GetCOREInterface(kMenuManagerInterfaceId));
    MainMenuBar* bar = nullptr;
    if (menus) {
        SetDefaultMenuFile(*menus);
        menus->ReadFromFile();
        menus->SetUpMainMenuBar();
        bar = menus->GetMainMenuBar();
        RegisterViewportMenuContext();
        RegisterLiveShadeMenuContext();
    }
    if (!bar || !bar->GetMenu()) {
        assert1(kMenuBarAssertLine, kMenuBarAssertSite);
        return;
    }
    app.m_mainMenu = bar->GetMenu();
    SetMenu(app.m_mainWindow, app.m_mainMenu);
    DrawMenuBar(app.m_mainWindow);
}

void MeasureUIFont(Application& app, HWND window)
{
    HDC dc = GetDC(window);
    if (!dc)
        return;
    HGDIOBJ old = app.m_uiFont ? SelectObject(dc, app.m_uiFont) : nullptr;
    GetTextMetricsA(dc, &app.m_uiFontMetrics);
    if (old)
        SelectObject(dc, old);
    ReleaseDC(window, dc);
}

} // namespace

int Application::CreateMainPanels(HWND window)
{
    // The window procedure runs this before CreateWindow has answered.
    m_mainWindow = window;
    // Scripts reach the program from here on: the scene exists.
    InstallScriptHost();
    MeasureUIFont(*this, window);

    m_mainToolbar = nullptr;
    m_commandPanel = nullptr;
    m_statusPanel = nullptr;
    m_viewPanel = nullptr;
    m_timePanel = nullptr;
    m_timeSlider = nullptr;
    m_navigationPanel = nullptr;
    m_trackBar = nullptr;
    ICUIFrameMgr* frames = GetCUIFrameMgr();
    frames->SetAppHWnd(window);
    frames->CreateSystemWindows(FALSE);
    frames->LoadBitmapImages();

    m_mainToolbar = NewMainToolbar(window, kPanelStyle);
    m_commandPanel = NewCommandPanelFrame(window, kPanelStyle);
    ConstructStatusPanelInterface();
    m_statusPanel = StatusCreateWindows(window, kPanelStyle);
    if (m_statusPanel)
        StatusSetButtonFlyout(kSnapButtonCommand, SnapGetType() - 1);
    m_viewPanel = NewViewPanel(window, kPanelStyle);
    m_timePanel = NewTimePanel(window, kPanelStyle);

    ConfigManager* config = getCfgMgr();
    config->setSection("Performance");
    int sliderVisible = 1;
    config->getInt("TimeSliderVisible", &sliderVisible);
    ConstructTimeSliderInterface();
    m_timeSlider =
        TimeSliderCreateWindows(window, sliderVisible ? kPanelStyle : WS_CHILD, kInitialRangeStart, kInitialRangeEnd);
    m_navigationPanel = NewViewControlPanel(window, kPanelStyle);
    config->setSection("Performance");
    int trackBarVisible = 1;
    config->getInt("TrackBarVisible", &trackBarVisible);
    m_trackBar = NewTrackBar(window, trackBarVisible ? kPanelStyle : WS_CHILD);

    DestroyFrameWindow(frames, ResString(kObsoleteFrameString));
    m_expertModeButton =
        CreateWindowA("button", ResString(kExpertButtonString), WS_CHILD | BS_PUSHBUTTON, 0, 0, 0, 0, window,
                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(kExpertModeCommand)), m_instance, nullptr);
    InitRecentFiles();
    ReadPanelSettings();

    if (FrontEndController* frontEnd = GetFrontEnd())
        frontEnd->Init(GetUIExtensionInterface(), GetCOREInterface());
    LoadMacroScripts();
    TakeLayoutReadResult(frames->ReadConfig());
    SetUpMainMenu(*this);
    ActionManagerApplyKeyboardFile();
    DropToolbarFrameShownInTab(frames);
    MainToolbarInitControls();
    MainToolbarSetFlyout(kRenderFlyout, kProductionRenderEntry);
    return 1;
}

void Application::RecalcMainLayout()
{
    RECT client = {};
    GetClientRect(m_mainWindow, &client);
    const int width = client.right;
    const int height = client.bottom;

    // The status panel decides whether the bottom strip shows (expert mode
    // hides it); while the program has none, the time panel does.
    HWND statusWindow = m_statusPanel ? StatusGetWindow() : nullptr;
    HWND stripWindow = statusWindow ? statusWindow : (m_timePanel ? TimePanelGetWindow() : nullptr);
    const int strip = HasWindowStyleVisible(stripWindow) ? kStatusStripHeight : 0;
    const int slider = m_timeSlider && TimeSliderIsVisible() ? kTimeSliderHeight : 0;
    const int track = m_trackBar && TrackBarIsVisible() ? TrackBarGetHeight() : 0;

    FrontEndController* frontEnd = GetFrontEnd();
    if (frontEnd) {
        const DWORD flags = frontEnd->GetLayoutFlags();
        if ((flags & kFrontEndHideCommandPanel) && m_commandPanel)
            ShowIfAny(CommandPanelGetWindow(), SW_HIDE);
        if ((flags & kFrontEndHideToolbar) && m_mainToolbar)
            ShowIfAny(MainToolbarGetWindow(), SW_HIDE);
        if ((flags & kFrontEndCommandPanelOp) && m_commandPanel)
            CommandPanelFrontEndOp();
    }

    ICUIFrameMgr* frames = GetCUIFrameMgr();
    frames->SetReservedSize(CUI_BOTTOM_DOCK, strip);
    frames->SetReservedSize(CUI_RIGHT_DOCK, 0);
    frames->SetReservedSize(CUI_LEFT_DOCK, 0);
    frames->RecalcLayout(FALSE);
    const int top = EdgeSize(frames, CUI_TOP_DOCK);
    const int bottom = EdgeSize(frames, CUI_BOTTOM_DOCK);
    const int right = EdgeSize(frames, CUI_RIGHT_DOCK);
    const int left = EdgeSize(frames, CUI_LEFT_DOCK);
    const int viewWidth = width - left - right;

    if (m_viewPanel)
        ViewPanelMove(left, top, viewWidth, height - track - slider - bottom - top);
    if (m_timeSlider)
        TimeSliderMove(left, height - track - slider - bottom, viewWidth, slider);
    if (m_trackBar)
        TrackBarMove(left, height - track - bottom, viewWidth, track);
    if (m_statusPanel)
        StatusSetRect(-1, height - strip, width - kStatusPanelRightGap, strip + 1);
    if (m_timePanel)
        TimePanelMove(width - kTimePanelOffset, height - strip, kTimePanelWidth, strip + 1);
    if (m_navigationPanel)
        MoveViewControlPanel(width - kNavigationPanelOffset, height - strip, kNavigationPanelWidth, strip + 1);

    if (m_expertMode) {
        // The viewports reach the bottom; slider and trackbar leave room for
        // the button that ends expert mode.
        if (m_viewPanel)
            ViewPanelMove(left, top, viewWidth, height - track - slider - top);
        if (m_timeSlider)
            TimeSliderMove(0, height - track - slider, width - kExpertButtonWidth, slider);
        if (m_trackBar)
            TrackBarMove(0, height - track, width - kExpertButtonWidth, track);
        if (m_expertModeButton) {
            MoveWindow(m_expertModeButton, width - kExpertButtonWidth, height - track - slider, kExpertButtonWidth,
                       track + slider, TRUE);
            InvalidateRect(m_expertModeButton, nullptr, TRUE);
        }
    }
    if (frontEnd)
        frontEnd->LayoutDone();
}

void Application::SetExpertMode(int on)
{
    on = on ? 1 : 0;
    if (on == m_expertMode)
        return;
    // The graphics windows keep no settings to save around the change.
    m_scene.sceneActive = 0;
    m_expertMode = on;

    HWND statusWindow = m_statusPanel ? StatusGetWindow() : nullptr;
    LONG_PTR style = GetWindowLongPtrA(m_mainWindow, GWL_STYLE);
    if (on) {
        style &= ~static_cast<LONG_PTR>(WS_CAPTION);
        m_panelsShownBeforeExpert = HasWindowStyleVisible(statusWindow) ? 1 : 0;
    } else {
        style |= WS_CAPTION;
    }
    SetWindowLongPtrA(m_mainWindow, GWL_STYLE, style);
    SetWindowPos(m_mainWindow, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);

    if (m_expertModeButton) {
        ShowWindow(m_expertModeButton, on ? SW_SHOW : SW_HIDE);
        SendMessageA(m_expertModeButton, WM_SETFONT, reinterpret_cast<WPARAM>(m_uiFont), 0);
    }
    const int stripShow = !on && m_panelsShownBeforeExpert ? SW_SHOW : SW_HIDE;
    if (on || m_panelsShownBeforeExpert) {
        ShowIfAny(statusWindow, stripShow);
        ShowIfAny(m_timePanel ? TimePanelGetWindow() : nullptr, stripShow);
        ShowIfAny(m_navigationPanel ? ViewControlPanelGetWindow() : nullptr, stripShow);
    }

    GetCUIFrameMgr()->ExpertMode(on);
    RecalcMainLayout();
    m_scene.sceneActive = 1;
    RedrawAllViewports(0, 1);
}
