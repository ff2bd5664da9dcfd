/*
 * Builds, resets and tears down the panel, and keeps track of which viewport record appears in
 * which layout slot. CreateViewPanel makes the windows, loads colours and settings, creates the
 * graphics windows and then applies the default views and layout. The records are kept ordered so
 * that those on show come first, and the slot lookups, window searches and activation rely on that
 * order. Placing or removing a hosted window therefore rotates the records instead of leaving a
 * gap. DestroyViewPanel releases what creation built and also runs from the destructor.
 */
#include <viewport/ViewPanel.h>
#include <modal/CallbackBoundary.h>

#include <viewport/BkgImage.h>
#include <viewport/DisplaySwitches.h>
#include <viewport/DefaultLights.h>
#include <viewport/DefaultViews.h>
#include <viewport/ViewportRedraw.h>
#include <viewport/ViewportConfigDialog.h>
#include <viewport/NodeViews.h>
#include <viewport/ViewportTips.h>
#include <viewport/intern/ViewPanelIntern.h>

#include <scene/SceneServices.h>

#include <services/AppShellServices.h>
#include <services/ModeServices.h>
#include <services/MtlEditorServices.h>
#include <services/RenderServices.h>
#include <services/ViewportBackground.h>
#include <services/ViewportServices.h>

#include <baskel/Assert.h>
#include <drawsy/UIColors.h>
#include <lexari/ResourceManager.h>

#include <orvane/controls/CUIFrame.h>
#include <pravel/ConfigManager.h>
#include <revoka/UndoManager.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <utility>

namespace {

constexpr int kContextHelpId = 5600;
constexpr int kLabelWidth = 60;
constexpr int kLabelHeight = 18;
constexpr int kLabelPadWidth = 4;
constexpr int kLabelPadHeight = 2;
constexpr int kViewportBackgroundColor = 41;
constexpr float kDefaultBackgroundGrey = 0.69f;
constexpr float kDefaultAmbient = 0.3f;
constexpr int kGhostTypeDefault = kGhostBefore;
constexpr int kGhostFramesDefault = 5;
constexpr int kGhostIncrementDefault = 1;
constexpr const char* kGhostFramesKey = "GhostFrames";
constexpr const char* kGhostIncrementKey = "GhostIncr";
constexpr const char* kGhostWireKey = "GhostWire";
constexpr const char* kGhostTypeKey = "GhostType";
// The configuration manager's read type (accepted and ignored).
constexpr int kConfigReadType = 2;
constexpr int kPerspectiveViewport = 3;
constexpr int kDefaultNthFaces = 5;
constexpr float kResetMagnifyFactor = 2.0f;
constexpr float kResetMagnifyCentre = 0.5f;
constexpr int kColorChannels = 3;
constexpr int kColorValueMax = 128;
constexpr int kSeparatorMax = 8;
constexpr const char* kBackgroundKey = "ViewportBackground";
// Indexed by viewport, in the same order as the default views, so entry 3 labels the perspective
// viewport.
constexpr int kLabelStringIds[kViewportSlotCount] = {20065, 20069, 20067, 20025};
// The application directory of the graphics driver files.
constexpr int kDriverDirectory = 12;
// Kinds of the navigation buttons.
constexpr int kNavigationPlain = 0;
constexpr int kNavigationCamera = 1;
constexpr int kNavigationSpot = 2;
// RedrawViews: every viewport.
constexpr int kRedrawAll = 2;

// Checks against the four fixed positions, not the current layout, so an accepted index may still
// be one that is not on show.
bool IsIndex(int index)
{
    return index >= 0 && index < kViewportSlotCount;
}

void RegisterPanelClasses(HINSTANCE instance)
{
    // A window class is registered once per process, so the flag is shared by all panels and later
    // calls leave the first registration in place.
    static bool s_registered = false;
    if (s_registered)
        return;
    WNDCLASSA panel = {};
    panel.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    panel.lpfnWndProc = GuardedWindowProc<ViewPanelWndProc>;
    // Room for the panel pointer that CreateViewPanel stores at offset 0; without these bytes
    // SetWindowLongPtrA would have nowhere to put it.
    panel.cbWndExtra = sizeof(LONG_PTR);
    panel.hInstance = instance;
    panel.hCursor = LoadCursor(nullptr, IDC_ARROW);
    panel.lpszClassName = kViewPanelClass;
    RegisterClassA(&panel);
    WNDCLASSA label = {};
    label.style = CS_OWNDC | CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    label.lpfnWndProc = GuardedWindowProc<ViewportWndProc>;
    // Holds the label window's index, stored at offset 0 by CreateViewPanel.
    label.cbWndExtra = sizeof(LONG_PTR);
    label.hInstance = instance;
    label.lpszClassName = kLabelClass;
    RegisterClassA(&label);
    RegisterViewportTipClasses(instance);
    RegisterCamSelectClass(instance);
    RegisterVVPictureClass(instance);
    s_registered = true;
}

} // namespace

// The records exist before any window does and get their graphics windows later. They are made
// only here, so a panel that has been through DestroyViewPanel cannot be created again.
ViewPanel::ViewPanel()
{
    for (Viewport*& vp : m_viewports)
        vp = new Viewport();
    m_ghosting.ghostBits = kGhostTypeDefault;
    m_ghosting.ghostFrames = kGhostFramesDefault;
    m_ghosting.ghostStep = kGhostIncrementDefault;
}

// Covers an owner that never called DestroyViewPanel. After an explicit call the records, handles
// and callback flag are already cleared, so their release is not repeated.
ViewPanel::~ViewPanel()
{
    DestroyViewPanel();
}

// On false, whatever was made so far stays in the members, and DestroyViewPanel releases it.
bool ViewPanel::CreateViewPanel(HWND parent, DWORD style)
{
    m_parent = parent;
    HINSTANCE instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(parent, GWLP_HINSTANCE));
    RegisterPanelClasses(instance);
    SetupGraphicsDriver(parent, GetAppShellServices().GetAskGraphicsDriver() ? 1 : 0);
    AddTimeChangeCallback(&m_timeChange);
    // Remembered at once, because the window creation below can still fail and DestroyViewPanel
    // must then take the callback out again.
    m_timeChangeAdded = true;
    m_splitters.AttachSplitterSet(this);
    m_window = CreateWindowExA(0, kViewPanelClass, "", style, 0, 0, 0, 0, parent, nullptr, instance, nullptr);
    if (!m_window)
        return false;
    // The pointer is stored only after CreateWindowExA returns, so messages handled during
    // creation read zero here and the window procedure has to allow for that.
    SetWindowLongPtrA(m_window, 0, reinterpret_cast<LONG_PTR>(this));
    SetWindowContextHelpId(m_window, kContextHelpId);
    m_aspectLock = 4.0f / 3.0f;
    m_redrawPass.SetViewportsNoDegrade(FALSE);
    m_redrawPass.SetDegradeFrameRate(kDefaultDegradeFrameRate);
    for (int i = 0; i < kViewportSlotCount; ++i) {
        m_hosted[i] = nullptr;
        m_labelWindows[i] = CreateWindowExA(WS_EX_TRANSPARENT, kLabelClass, "", WS_CHILD | WS_VISIBLE, 0, 0,
                                            kLabelWidth, kLabelHeight, m_window, nullptr, instance, nullptr);
        SetWindowContextHelpId(m_labelWindows[i], kContextHelpId);
        // This index belongs to the position and never changes, while the records and label texts
        // may move from one position to another.
        SetWindowLongPtrA(m_labelWindows[i], 0, i);
    }
    // A separate pass after the windows are made, since SetViewportLabel measures the text on the
    // panel's DC and invalidates the label window.
    for (int i = 0; i < kViewportSlotCount; ++i)
        SetViewportLabel(i, getResMgr()->getString(kLabelStringIds[i]));
    // Must come before CreateGraphicsWindows, which reads the background colour that this stores
    // in the UI colour table.
    LoadPanelColors();
    LoadPerformanceSettings();
    // Set before the graphics windows are made, because CreateGraphicsWindows may replace the
    // interval with 0; in the other order that choice would be lost.
    m_redrawPass.SetTimingInterval(kTimingIntervalMs);
    if (!CreateGraphicsWindows())
        return false;
    SetDefaultViewportViews(m_viewports, kViewportSlotCount);
    m_viewports[kPerspectiveViewport]->displayLevel = 0;
    m_viewports[kPerspectiveViewport]->currentLevel = 0;
    m_viewports[kPerspectiveViewport]->ResetDegradeTimes();
    m_layouts.SetCurrentIndex(0);
    m_layouts.SetCode(1, kLayoutThreeTopFull);
    m_storedSlots.SetLayoutBDefaults(true);
    SetViewportLayout(kLayoutFour, 1);
    LoadGhostingSettings();
    LoadAdaptiveDegradation();
    SetRedrawAbortState(0);
    // Started last, so neither early return above leaves a timing thread running.
    m_redrawPass.StartTimingThread();
    return true;
}

// The defaults go in first and each key replaces its own only when the read succeeds, so a missing
// key cannot pick up the value left by the one before it. Ghosting itself always starts off, as no
// key is read for it.
void ViewPanel::LoadGhostingSettings()
{
    m_ghosting.ghostingOn = 0;
    m_ghosting.ghostBits = kGhostTypeDefault;
    m_ghostWire = TRUE;
    m_ghosting.ghostFrames = kGhostFramesDefault;
    m_ghosting.ghostStep = kGhostIncrementDefault;
    m_ghosting.ghostSide = 0;
    ConfigManager* config = getCfgMgr();
    config->setSection(getResMgr()->getString(kPerformanceSectionString));
    int value = 0;
    // A negative count or a step below one frame would draw nothing
    // sensible: such values keep the defaults.
    if (config->getInt(kGhostFramesKey, &value, kConfigReadType) && value >= 0)
        m_ghosting.ghostFrames = value;
    // A stored step of 0 leaves the default of 1, whereas a frame count of 0 passes the check
    // above and is kept.
    if (config->getInt(kGhostIncrementKey, &value, kConfigReadType) && value >= 1)
        m_ghosting.ghostStep = value;
    if (config->getInt(kGhostWireKey, &value, kConfigReadType))
        m_ghostWire = value;
    if (config->getInt(kGhostTypeKey, &value, kConfigReadType))
        m_ghosting.ghostBits = value;
}

void ViewPanel::LoadAdaptiveDegradation()
{
    ConfigManager* config = getCfgMgr();
    config->setSection(getResMgr()->getString(kPerformanceSectionString));
    int value = 0;
    // A missing key counts as 0, whatever the failed read left in the variable.
    if (!config->getInt(getResMgr()->getString(kAdaptiveDegradationKeyString), &value, kConfigReadType))
        value = 0;
    // Writing back what was just read would only rewrite the ini file on
    // every start.
    m_redrawPass.ApplyAdaptiveDegradation(value);
}

// With ',' as separator, "0,5 0,25 1,0" gives 0.5, 0.25 and 1.0. "1 1 1" is refused because it has
// no separator at all. One number with the separator is enough to pass that first test.
bool ViewPanel::ParseViewportBackground(const char* value, char decimalSeparator, Point3* color)
{
    if (!value || !*value || !strchr(value, decimalSeparator))
        return false;
    float channels[kColorChannels] = {};
    int count = 0;
    const char* p = value;
    while (*p) {
        while (*p == ' ')
            ++p;
        if (!*p)
            break;
        // A word runs to the next space or to the end of the text. Advancing by the word's length
        // leaves p on that space or on the terminator, so the outer loop ends without stepping
        // past the string.
        const char* end = strchr(p, ' ');
        std::string word(p, end ? end - p : strlen(p));
        p += word.size();
        // A fourth word refuses the whole value instead of being dropped.
        if (count == kColorChannels)
            return false;
        // The runtime reads a point: the checked separator becomes one.
        for (char& c : word) {
            if (c == decimalSeparator)
                c = '.';
        }
        char* parsedEnd = nullptr;
        const float channel = strtof(word.c_str(), &parsedEnd);
        // Leftover characters, as in "0.5x", refuse the value, and so do "inf" and "nan", which
        // strtof accepts. There is no range check: 2.5 passes.
        if (*parsedEnd || !std::isfinite(channel))
            return false;
        channels[count++] = channel;
    }
    // The colour is written only after all three numbers have been read, so a refused value leaves
    // the caller's default whole.
    if (count != kColorChannels)
        return false;
    *color = Point3(channels[0], channels[1], channels[2]);
    return true;
}

// The grey is the fallback: a missing key reads as an empty string, the parser refuses it and
// leaves the colour as it was, and 0.69 grey is stored.
void ViewPanel::LoadPanelColors()
{
    Point3 background(kDefaultBackgroundGrey, kDefaultBackgroundGrey, kDefaultBackgroundGrey);
    char value[kColorValueMax] = "";
    // Stays a point if the locale query fails.
    char separator[kSeparatorMax] = ".";
    GetPrivateProfileStringA(kColorsSection, kBackgroundKey, "", value, sizeof value,
                             GetCUIFrameMgr()->GetConfigFile());
    GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator, sizeof separator);
    ParseViewportBackground(value, separator[0], &background);
    SetUIColor(kViewportBackgroundColor, background);
    LoadGridColors();
}

bool ViewPanel::CreateGraphicsWindows()
{
    GWinSetup setup;
    setup.winStyle = WS_CHILD | WS_VISIBLE;
    AppShellServices& shell = GetAppShellServices();
    m_driver =
        ChooseGraphicsDriver(shell.GetAppDir(kDriverDirectory), shell.GetDisplayDriverChoice(), IsAppBatchMode());
    m_driverType = m_driver.type;
    // lstrcpynA cuts a longer name to the buffer and still ends it with a null.
    lstrcpynA(setup.renderer, m_driver.renderer.c_str(), sizeof setup.renderer);
    lstrcpynA(setup.device, m_driver.device.c_str(), sizeof setup.device);
    GraphicsWindow* windows[kViewportSlotCount] = {};
    const Point3 background = GetUIColor(kViewportBackgroundColor);
    for (int i = 0; i < kViewportSlotCount; ++i) {
        setup.id = i;
        setup.type = m_driverType;
        GraphicsWindow* gw = createGW(m_window, setup);
        // The fallback to the null driver is remembered in m_driverType, so it also holds for the
        // windows still to come. If windows 0 and 1 succeed and 2 fails, then 2 and 3 use the null
        // driver while 0 and 1 keep the chosen one.
        if (!gw && m_driverType != kGWDriverNull) {
            m_driverType = setup.type = kGWDriverNull;
            gw = createGW(m_window, setup);
        }
        // Windows made in earlier rounds already belong to their records and are released with
        // them.
        if (!gw)
            return false;
        Viewport* vp = m_viewports[i];
        vp->SetViewportGraphicsWindow(gw);
        gw->setColor(kGWColorBackground, background.x, background.y, background.z);
        // One bit per record: indices 0 to 3 give 1, 2, 4 and 8. The bit is part of the record and
        // so goes with it when records change places.
        vp->maskBit = static_cast<BYTE>(1 << i);
        // The nodes keep the rectangle they covered in each viewport under
        // this index: without it a moved node's old place is never damaged.
        vp->panelSlot = i;
        vp->panel = this;
        for (int state = 0; state < kGWStateCount; ++state)
            gw->setStateValue(state, static_cast<DWORD>(m_bufferCaching));
        SetViewportAmbientLight(*vp, kDefaultAmbient, kDefaultAmbient, kDefaultAmbient);
        windows[i] = gw;
    }
    // Needs its own loop, because each window is given the complete list, which exists only once
    // all four have been made.
    for (GraphicsWindow* gw : windows) {
        gw->setWindowList(windows, kViewportSlotCount);
        gw->setColor(kGWColorBackground, background.x, background.y, background.z);
        gw->endUpdate();
    }
    // Map textures are made as the driver sets them.
    SetViewportTexFromBitmapSize(windows[0]->getTextureFromBitmapSize());
    SetViewportTexSize(windows[0]->getTextureSize());
    // The first window answers for all of them. Without a depth buffer that can be kept, the
    // interval set by CreateViewPanel is replaced with 0.
    if (!windows[0]->querySupport(kGWCapDepthBufferKeepable))
        m_redrawPass.SetTimingInterval(0);
    return true;
}

namespace {

// A viewport's settings as a new scene has them.
void ResetViewportSettings(Viewport& vp)
{
    SetBkgDisplay(vp, FALSE);
    SetBkgFileName(vp, nullptr);
    SetBkgDeviceFlag(vp, FALSE);
    SetBkgUseEnvironment(vp, FALSE);
    SetBkgAspect(vp, kBkgAspectViewport);
    SetBkgAnimate(vp, FALSE);
    SetBkgFrameRange(vp, 0, 30, 1);
    SetBkgOutOfRange(vp, 0, kBkgRangeBlank);
    SetBkgOutOfRange(vp, 1, kBkgRangeBlank);
    SetBkgStartTime(vp, 0);
    SetBkgSyncFrame(vp, 0);
    ResetBkgPlacement(vp);
    SetBkgLock(vp, FALSE);
    FitBkgImage(vp);
    vp.showGrid = 1;
    vp.displayLevel = vp.currentLevel = kDisplayLevelWireframe;
    vp.ResetDegradeTimes();
    vp.enabled = 1;
    SetViewportDefaultLights(&vp, FALSE);
    SetViewportOneDefaultLight(&vp, TRUE);
    vp.zBufferWireframe = 0;
    vp.textures = kGWTextures;
    vp.textureCorrection = 0;
    vp.edgesOnShaded = 0;
    vp.forceTwoSided = 0;
    vp.suppressBrackets = 0;
    vp.edgesOnSelected = 0;
    vp.shadeSelectedFaces = 0;
    vp.fastView = 0;
    vp.fastViewNthFace = kDefaultNthFaces;
    vp.clippingOn = 0;
    vp.nearClipFraction = 0.0f;
    vp.farClipFraction = 1.0f;
    vp.clipDragState = 0;
    vp.clipFractions2[0] = 0.0f;
    vp.clipFractions2[1] = 1.0f;
    vp.SetDegradeLevels(kDegradeStateInactive, kDegradeMaskInactive);
    vp.SetDegradeLevels(kDegradeStateActive, kDegradeMaskActive);
    CameraRefSetNode(vp, nullptr);
    vp.FitClipPlanesToBox(Box3());
    ResetRenderRegions(vp);
    vp.magnifyOn = 0;
    vp.magnifyFactor = kResetMagnifyFactor;
    vp.magnifyX = vp.magnifyY = kResetMagnifyCentre;
    if (vp.gw) {
        vp.gw->setNthFaces(1);
        vp.gw->setMaterial(Material());
        vp.gw->setTransform(Matrix3());
        // Empties all the light slots the driver offers, so that no light of the previous scene
        // stays in one.
        for (int slot = 0; slot < vp.gw->getMaxLights(); ++slot)
            vp.gw->setLight(slot, nullptr);
        vp.gw->setBkgOffset(0, 0);
    }
    if (vp.viewUndo)
        vp.viewUndo->reset(1, 0);
    // Comes last because it depends on the default-light settings made above, and because the loop
    // over the slots would clear lights put in earlier.
    ApplyViewportDefaultLights(&vp);
}

} // namespace

void ViewPanel::ResetDefaultViews()
{
    // Maximizing exchanges records, so it is undone before anything below addresses a viewport by
    // its index.
    if (m_maximized)
        ToggleMaximizeViewport();
    if (m_hostedMaximized) {
        if (HostedSlotWindow* hosted = GetHostedSlotWindow(m_visibleSlot))
            ToggleMaximizeHostedWindow(hosted->GetHostedSerial());
    }
    for (int i = 0; i < kViewportSlotCount; ++i) {
        m_viewports[i]->enabled = 1;
        // Slots below i no longer host anything at this point, so slot i matches viewport index i
        // and the removal brings the last record back to that index.
        if (IsSlotHosted(i))
            RemoveSlotWindow(i);
    }
    SetDefaultViewportViews(m_viewports, kViewportSlotCount);
    SetViewportLayout(kLayoutFour, 0);
    for (int i = 0; i < kViewportSlotCount; ++i)
        SetViewportLabel(i, getResMgr()->getString(kLabelStringIds[i]));
    // Follows the layout change because the search for the previously active viewport covers only
    // the records on show.
    SetActiveViewportIndex(kPerspectiveViewport);
    m_splitters.ResetSplitterFractions(GetLayoutCode());
    RelayoutWithSplitters(0);
    for (Viewport* vp : m_viewports)
        ResetViewportSettings(*vp);
    Viewport& perspective = *m_viewports[kPerspectiveViewport];
    // Must follow the loop above, which gives all four viewports the wireframe level.
    perspective.displayLevel = perspective.currentLevel = 0;
    perspective.ResetDegradeTimes();
    m_redrawPass.SetViewportsNoDegrade(FALSE);
    m_ghosting.ghostingOn = 0;
    UpdateViewControlButtons(0, 0);
    m_redrawPass.SetTimingInterval(kTimingIntervalMs);
    m_layouts.SetCode(1, kLayoutThreeTopFull);
    m_storedSlots.SetLayoutBDefaults(false);
    m_savedViews.Invalidate();
}

// Hosted windows go first, while the panel window and the records still exist.
void ViewPanel::DestroyViewPanel()
{
    DeleteHostedWindows();
    if (m_timeChangeAdded) {
        RemoveTimeChangeCallback(&m_timeChange);
        m_timeChangeAdded = false;
    }
    // The redraw pass holds a reference to this panel, so its thread is stopped before the records
    // are deleted.
    m_redrawPass.StopTimingThread();
    for (Viewport*& vp : m_viewports) {
        if (vp && vp->gw) {
            vp->gw->DeleteThis();
            // Cleared so that the record's destructor does not find a graphics window that is
            // already gone.
            vp->gw = nullptr;
        }
        delete vp;
        vp = nullptr;
    }
    m_splitters.DestroySplitterSet();
    if (m_staticBrush) {
        DeleteObject(m_staticBrush);
        m_staticBrush = nullptr;
    }
    if (m_window) {
        // DestroyWindow sends messages to the window procedure while it runs; with the pointer
        // cleared first, they no longer reach this object. The label windows are children and are
        // destroyed along with the panel.
        SetWindowLongPtrA(m_window, 0, 0);
        DestroyWindow(m_window);
        m_window = nullptr;
    }
}

// ---- slots and hosted windows ----

BOOL ViewPanel::IsSlotHosted(int slot) const
{
    return IsIndex(slot) && m_hosted[slot] != nullptr;
}

// Counts only the slots of the current layout, so a window hosted in a slot beyond them is left
// out.
int ViewPanel::CountHostedWindows() const
{
    if (m_hostedMaximized)
        return 1;
    int count = 0;
    for (int slot = 0; slot < GetLayoutSlotCount(); ++slot)
        count += m_hosted[slot] ? 1 : 0;
    return count;
}

// The number of records on show, which are always the first ones in m_viewports. Four slots with
// one hosted window give 3, so indices 0 to 2 are shown.
int ViewPanel::GetNumViewports() const
{
    if (m_hostedMaximized)
        return 0;
    if (GetLayoutCode() == kLayoutPreview)
        return 1;
    const int slots = GetLayoutSlotCount();
    const int hosted = CountHostedWindows();
    // A maximized layout has a single slot. If that slot also hosts a window, the plain difference
    // would be 1 - 1 = 0 although the viewport is on show.
    if (m_maximized && hosted == slots)
        return 1;
    return slots - hosted;
}

// With a window hosted in slot 1, slot 3 gives 3 - 1 = 2. For a hosted slot the answer is the
// index a viewport would have there, which is what RemoveSlotWindow needs.
int ViewPanel::GetViewportOfSlot(int slot) const
{
    if (!IsIndex(slot)) {
        DbgAssert(!"slot index out of range");
        return -1;
    }
    int viewport = slot;
    for (int s = 0; s < slot; ++s)
        viewport -= m_hosted[s] ? 1 : 0;
    return viewport;
}

// The inverse of GetViewportOfSlot for slots without a hosted window. With slot 1 hosted, viewport
// 2 is in slot 3 and viewport 3 has no slot, which gives -1. All four slots are walked, including
// any the current layout does not show.
int ViewPanel::GetSlotOfViewport(int viewport) const
{
    if (!IsIndex(viewport)) {
        DbgAssert(!"viewport index out of range");
        return -1;
    }
    int shown = 0;
    for (int slot = 0; slot < kViewportSlotCount; ++slot) {
        if (m_hosted[slot])
            continue;
        if (shown == viewport)
            return slot;
        ++shown;
    }
    return -1;
}

// The panel keeps ownership of the object in either case.
ViewportSlotWindow* ViewPanel::GetSlotObject(int slot)
{
    if (!IsIndex(slot)) {
        DbgAssert(!"slot index out of range");
        return nullptr;
    }
    if (m_hosted[slot])
        return m_hosted[slot];
    return GetViewport(GetViewportOfSlot(slot));
}

// Label text and rectangle travel with the record, while the label windows and label areas stay
// with the position. The indices are not checked here.
void ViewPanel::ExchangeViewports(int a, int b)
{
    std::swap(m_viewports[a], m_viewports[b]);
    std::swap(m_labels[a], m_labels[b]);
    std::swap(m_labelRects[a], m_labelRects[b]);
}

// Hosting in the slot of viewport 1 turns the records A B C D into A C D B. Slot 2 then maps to
// index 1, which is C, so the other slots go on showing what they showed before.
void ViewPanel::SetSlotWindow(int viewport, HostedSlotWindow* hosted)
{
    const int slot = GetSlotOfViewport(viewport);
    if (!IsIndex(slot)) {
        DbgAssert(!"no slot shows the viewport");
        // Ownership has already passed to the panel, so the window is deleted even when it cannot
        // be placed.
        delete hosted;
        return;
    }
    if (m_hosted[slot]) {
        delete m_hosted[slot];
    } else {
        // The record is about to leave the shown range, where the searches for the active viewport
        // would no longer find it.
        m_viewports[viewport]->SetViewportActive(0);
        // The viewport's record moves to the end, so that the shown ones
        // keep filling the slots in order.
        for (int i = viewport; i + 1 < kViewportSlotCount; ++i)
            ExchangeViewports(i, i + 1);
    }
    m_hosted[slot] = hosted;
    // Same size, new contents: this lays out the slots again, and only then is the hosted window
    // told that it has been placed.
    ResizeViewPanel(m_width, m_height);
    if (HWND window = hosted ? hosted->GetHostedHwnd() : nullptr)
        SendMessageA(window, kHostedMsgPlacedInSlot, 0, 0);
    UpdateGraphicsWindowStates();
}

// Meant for a slot that hosts a window: the rotation below runs without testing for one, so
// callers ask IsSlotHosted first.
void ViewPanel::RemoveSlotWindow(int slot)
{
    if (!IsIndex(slot) || !IsIndex(GetViewportOfSlot(slot))) {
        DbgAssert(!"slot index out of range");
        return;
    }
    const int viewport = GetViewportOfSlot(slot);
    delete m_hosted[slot];
    m_hosted[slot] = nullptr;
    m_viewports[kViewportSlotCount - 1]->SetViewportActive(0);
    // Undoes the rotation of SetSlotWindow. With slot 1 freed, A C D B becomes A B C D again.
    for (int i = kViewportSlotCount - 1; i > viewport; --i)
        ExchangeViewports(i, i - 1);
    ResizeViewPanel(m_width, m_height);
}

// Neither rotates the records back nor lays out the panel, unlike RemoveSlotWindow.
void ViewPanel::DeleteHostedWindows()
{
    for (HostedSlotWindow*& hosted : m_hosted) {
        delete hosted;
        hosted = nullptr;
    }
}

// ---- viewports ----

Viewport* ViewPanel::GetViewport(int index)
{
    if (!IsIndex(index)) {
        DbgAssert(!"viewport index out of range");
        return nullptr;
    }
    return m_viewports[index];
}

HWND ViewPanel::GetLabelWindow(int index) const
{
    return IsIndex(index) ? m_labelWindows[index] : nullptr;
}

// Looks only at records on show, so it answers -1 while a hosted window is maximized.
int ViewPanel::GetActiveViewportIndex() const
{
    const int shown = GetNumViewports();
    for (int i = 0; i < shown; ++i) {
        if (m_viewports[i]->active)
            return i;
    }
    return -1;
}

// Takes the last active record, where GetActiveViewportIndex takes the first; they differ only if
// more than one is marked active.
int ViewPanel::LastActiveIndex() const
{
    int last = -1;
    for (int i = 0; i < GetNumViewports(); ++i) {
        if (m_viewports[i]->active)
            last = i;
    }
    return last;
}

// Falls back to record 0 when none is active. A caller that must tell the two cases apart needs
// GetActiveViewportIndex.
Viewport* ViewPanel::GetActiveViewport()
{
    const int index = GetActiveViewportIndex();
    return m_viewports[index < 0 ? 0 : index];
}

void ViewPanel::Deactivate(int index)
{
    Viewport* vp = m_viewports[index];
    vp->SetViewportActive(0);
    // Only a disabled viewport is handled here: its label is drawn once more and the label area
    // that Activate gave it is taken away.
    if (!vp->enabled && vp->gw) {
        ::DrawViewportLabel(vp);
        vp->gw->setLabelArea(nullptr);
        vp->gw->endUpdate();
    }
}

void ViewPanel::Activate(int index)
{
    Viewport* vp = m_viewports[index];
    vp->SetViewportActive(1);
    if (!vp->enabled && vp->gw) {
        vp->gw->setLabelArea(&m_labelAreas[index]);
        vp->gw->endUpdate();
        ::InvalidateViewport(vp, 0);
    }
}

namespace {

// The navigation buttons differ for a view through a camera or a light.
int NavigationKindOf(const Viewport& vp)
{
    // The camera is tested first and so wins if both references hold a node. A reference without a
    // node counts as a plain view.
    if (vp.cameraRef && vp.cameraRef->GetNode())
        return kNavigationCamera;
    if (vp.spotRef && vp.spotRef->GetNode())
        return kNavigationSpot;
    return kNavigationPlain;
}

} // namespace

// The callers work out old before any flag changes, with -1 for none, and call this only when it
// differs from index.
void ViewPanel::ChangeActiveViewport(int old, int index, int updateButtons)
{
    Viewport* previous = old >= 0 ? m_viewports[old] : nullptr;
    Viewport* current = m_viewports[index];
    if (previous)
        Deactivate(old);
    Activate(index);
    if (updateButtons)
        ::UpdateViewControlButtons(NavigationKindOf(*current), current->viewType);
    // The gizmo and the crosshair are drawn in the active viewport only.
    if (IsArcRotateGizmoEnabled() || GetCrossHairCursor()) {
        if (previous)
            ::InvalidateViewport(previous, 0);
        ::InvalidateViewport(current, 0);
        RedrawViews(CmdGetTime(), kRedrawAll);
    }
    NotifyAndRedrawAll(previous);
    RedrawBorders();
}

void ViewPanel::SetActiveViewportIndex(int index)
{
    if (!IsIndex(index)) {
        DbgAssert(!"viewport index out of range");
        return;
    }
    const int old = LastActiveIndex();
    // Choosing the viewport that is already active changes nothing, yet the render dialog is
    // refreshed all the same.
    if (old != index)
        ChangeActiveViewport(old, index, 1);
    RefreshRenderDialog();
}

int ViewPanel::SetActiveViewportByWindow(HWND window, int updateButtons)
{
    int found = -1;
    for (int i = 0; i < GetNumViewports() && found < 0; ++i) {
        if (m_labelWindows[i] == window)
            found = i;
    }
    // An unknown window leaves the active viewport and the render dialog alone. The answer is 0
    // here as well, so it does not tell whether a viewport was found.
    if (found < 0)
        return 0;
    const int old = LastActiveIndex();
    if (old != found) {
        // The region edit mode shows its frame in the active viewport: it
        // comes back for the new one.
        const bool regionEdit = ModeStackGetTopID() == kRedrawFollowingModeId;
        if (regionEdit)
            ModeStackPop();
        ChangeActiveViewport(old, found, updateButtons);
        if (regionEdit)
            ModeStackPushStd(kRedrawFollowingModeId);
    }
    RefreshRenderDialog();
    return 0;
}

// A null handle means the active viewport, while an unknown one gives record 0. FindViewportIndex
// answers -1 in both cases.
Viewport* ViewPanel::FindViewport(HWND window)
{
    if (!window)
        return GetActiveViewport();
    const int index = FindViewportIndex(window);
    return m_viewports[index < 0 ? 0 : index];
}

int ViewPanel::FindViewportIndex(HWND window) const
{
    if (!window)
        return -1;
    const int shown = GetNumViewports();
    for (int i = 0; i < shown; ++i) {
        if (m_labelWindows[i] == window)
            return i;
    }
    // Only when no label window matches are the graphics windows compared, as either kind of
    // window may be asked about.
    for (int i = 0; i < shown; ++i) {
        if (m_viewports[i]->gw && m_viewports[i]->gw->getHWnd() == window)
            return i;
    }
    return -1;
}

// ---- labels ----

void ViewPanel::SetViewportLabel(int index, const char* text)
{
    if (!IsIndex(index)) {
        DbgAssert(!"viewport index out of range");
        return;
    }
    m_labels[index] = text ? text : "";
    SIZE extent = {0, 0};
    if (HDC dc = GetDC(m_window)) {
        GetTextExtentPoint32A(dc, m_labels[index].c_str(), static_cast<int>(m_labels[index].size()), &extent);
        ReleaseDC(m_window, dc);
    }
    // A text of 40 by 13 pixels gives a rectangle of 44 by 15. Without a DC the extent stays zero
    // and only the padding of 4 by 2 is left.
    m_labelRects[index] = {0, 0, extent.cx + kLabelPadWidth, extent.cy + kLabelPadHeight};
    if (m_labelWindows[index])
        InvalidateRect(m_labelWindows[index], &m_labelRects[index], FALSE);
}

RECT ViewPanel::GetLabelRect(int index) const
{
    return IsIndex(index) ? m_labelRects[index] : RECT{0, 0, 0, 0};
}

// The pointer goes into the stored string, so it holds only until that label is set again or the
// records change places.
const char* ViewPanel::GetViewportLabel(int index) const
{
    return IsIndex(index) ? m_labels[index].c_str() : "";
}
