// Positions 32 to 103 of the application interface: views and redraw,
// the callbacks, the command-mode stack, prompts and progress, the
// coordinate type-ins, cursors, snaps and hit tests.  Each forwards to its
// owner; the few that decide something say so.  The node pick mode is in
// ApplicationInterfacePick.cpp.
#include <app/ApplicationInterface.h>

#include <app/Application.h>
#include <app/AutoBackup.h>
#include <app/InterfaceBoundary.h>
#include <app/MainWindowOps.h>
#include <modes/HomeGrid.h>
#include <modes/ModeStack.h>
#include <modes/TransformGizmo.h>
#include <scene/NodeDisplay.h>
#include <scene/Redraw.h>
#include <scene/Scene.h>
#include <scene/SceneWalks.h>
#include <services/AnimationServices.h>
#include <services/AppShellServices.h>
#include <services/ModeServices.h>
#include <services/SelectServices.h>
#include <services/StatusServices.h>
#include <services/ViewExpAdapter.h>
#include <services/Viewport.h>
#include <services/ViewportServices.h>

#include <baskel/StrUtil.h>
#include <drawsy/AutoCross.h>
#include <lexari/ResourceManager.h>
#include <orvane/TimeUnits.h>
#include <orvane/interact/PickMode.h>
#include <pravel/ConfigManager.h>

#include <cmath>
#include <cstdio>
#include <set>

namespace {

// The ini section of the region selection keys ("Performance").
constexpr int kSelectionSectionString = 20167;

// The coordinate type-in kinds of ShowTypeInValues.
constexpr int kTypeInDistance = 1;
constexpr int kTypeInPercent = 2;
constexpr int kTypeInAngle = 3;
// In radians, about 0.0057 degrees. This lies just above the 0.005 degrees at which two decimals
// start to show something, so it catches every small negative angle that would otherwise print as
// -0.00.
constexpr float kTypeInAngleZero = 0.0001f;
constexpr float kDegreesPerRadian = 57.29578f;
// In radians, because ShowTypeInRotation adds whole turns before FormatTypeIn converts to degrees.
constexpr float kOneTurn = 6.2831855f;
constexpr int kTypeInFieldCount = 3;
// Room for one field's text with its terminator; snprintf cuts longer text to fit.
constexpr int kTypeInTextMax = 64;

// The hosted view click message of the viewport panel.
constexpr UINT kHostedViewClickMessage = 0x8EC1;
// Both HostedSlotOf and ActivateHostedView walk the slots 0 to 3 with this bound, so the two must
// keep agreeing on it.
constexpr int kLayoutSlotCount = 4;

// The hit types of the three scene hit tests: rectangle, circle, fence.
constexpr int kHitTypeRectangle = 2;
constexpr int kHitTypeCircle = 3;
constexpr int kHitTypeFence = 5;

// The standard cursors by id: transform gizmo cursors by resource id, 7 the
// system arrow; 0 for none.
constexpr int kSystemArrowCursor = 7;
struct SysCursorRow {
    int id;
    int resource;
};
// Ids 4 and 5 share one resource. Id 7 has no row because GetSysCursor answers it before searching
// here, and 0 has none so that the search ends in null.
constexpr SysCursorRow kSysCursors[] = {{1, 137}, {2, 138}, {3, 140}, {4, 307}, {5, 307}, {6, 121}, {8, 388}};

// A pick filter of the core seen as the scene's hit filter.
class PickNodeFilter final : public HitNodeFilter {
  public:
    // The callback is borrowed, not owned, and is called without a null check, so the filter may
    // be handed on only when there is a callback; PickNode sees to that.
    explicit PickNodeFilter(PickNodeCallback* callback) : m_callback(callback) {}
    BOOL AcceptsNode(INode* node) override { return m_callback->Filter(node); }

  private:
    PickNodeCallback* m_callback;
};

// Writes one value as the text of a type-in field. Any kind other than distance or percent is
// treated as an angle in radians, so callers must sort out unknown kinds first, as
// ShowTypeInValues does.
void FormatTypeIn(float value, int kind, char* text, size_t size)
{
    if (kind == kTypeInDistance) {
        // The formatted value is copied within the same statement because a temporary string would
        // be gone after it. Going through "%s" keeps a percent sign in the text from being read as
        // a format.
        std::snprintf(text, size, "%s", FormatUniverseValue(value).data());
    } else if (kind == kTypeInPercent) {
        // The cast drops the fraction, so the added half makes it round: 1.256 becomes 126.1 and
        // shows as 126.
        std::snprintf(text, size, "%d", static_cast<int>(value * 100.0f + 0.5f));
    } else {
        if (std::fabs(value) < kTypeInAngleZero)
            value = 0.0f;
        // For example, 1.5707964 radians is written as 90.00 before StripTrailingZeros gets the
        // text.
        std::snprintf(text, size, "%.2f", value * kDegreesPerRadian);
        StripTrailingZeros(text);
    }
}

// Shared body of the three public hit tests, which differ only in `type`. The hits go into the
// caller's `log`; the region is only lent, and its const is cast away because the scene's hit test
// takes a plain pointer.
BOOL HitTestNodesOfType(ViewExp* vpt, const HitRegion* region, int crossing, HitLog& log, int type)
{
    Viewport* vp = ViewportOfViewExp(vpt);
    // Leaves before anything is cleared, so a view without a viewport keeps its earlier node hits
    // and `log` stays as the caller passed it.
    if (!vp)
        return FALSE;
    // Clearing comes before the test so that hits from an earlier test do not mix with the new
    // ones.
    vpt->ClearNodeHits();
    return HitTestSceneNodes(GetScene(), CmdGetTime(), type, crossing, const_cast<HitRegion*>(region), 0, &log, vp,
                             nullptr);
}

// The view adapters GetActiveViewExp and GetViewExp made, which
// ReleaseViewExp deletes; a view the caller got elsewhere is left alone.
std::set<ViewExp*>& IssuedViews()
{
    // Built on the first call and kept until the program ends. Only IssueView adds to it and only
    // ReleaseViewExp removes from it.
    static std::set<ViewExp*> s_views;
    return s_views;
}

// Makes a new adapter on each call, even for a viewport that already has one, so every non-null
// answer needs its own ReleaseViewExp. A null viewport gives null and records nothing.
ViewExp* IssueView(Viewport* vp)
{
    if (!vp)
        return nullptr;
    ViewExp* view = new ViewExpAdapter(vp);
    IssuedViews().insert(view);
    return view;
}

// The layout slot hosting `window`, or -1.
int HostedSlotOf(HWND window)
{
    // The window is compared only for slots that are hosted at this moment; if several matched,
    // the lowest slot would win.
    for (int slot = 0; slot < kLayoutSlotCount; ++slot)
        if (IsSlotHosted(slot) && GetHostedWindow(slot) == window)
            return slot;
    return -1;
}

} // namespace

ViewExp* ApplicationInterface::GetActiveViewExp()
{
    return IssueView(GetActiveViewport());
}

// A view of the viewport the window belongs to; null for any other window.
ViewExp* ApplicationInterface::GetViewExp(HWND window)
{
    // A null window becomes -1 without a search. Index 0 is a real viewport, which is why the next
    // line tests for >= 0 rather than for non-zero.
    const int index = window ? FindViewportIndex(window) : -1;
    return IssueView(index >= 0 ? GetLayoutViewport(index) : nullptr);
}

void ApplicationInterface::ReleaseViewExp(ViewExp* vpt)
{
    // The set compares only the pointer's value, so null or a view from elsewhere is never
    // dereferenced. The cast holds because IssueView puts nothing but ViewExpAdapter objects into
    // the set. The entry goes before the object does, so the set never keeps a deleted view.
    if (IssuedViews().erase(vpt))
        delete static_cast<ViewExpAdapter*>(vpt);
}

void ApplicationInterface::ForceCompleteRedraw(BOOL markOnly)
{
    ::RedrawAllViewports(markOnly, TRUE);
}

void ApplicationInterface::displayActiveCameraViewWithMultiPassEffect()
{
    if (Viewport* vp = GetActiveViewport())
        DisplayViewportMultiPassEffect(vp, 0, nullptr);
}

BOOL ApplicationInterface::setActiveViewportTransparencyDisplay(float level)
{
    if (Viewport* vp = GetActiveViewport())
        SetViewportTransparencyLevel(vp, level);
    // The answer is TRUE even when there is no active viewport and no level was set.
    return TRUE;
}

void ApplicationInterface::RegisterRedrawViewsCallback(RedrawViewsCallback* callback)
{
    AddRedrawViewsCallback(callback);
}

void ApplicationInterface::UnregisterRedrawViewsCallback(RedrawViewsCallback* callback)
{
    RemoveRedrawViewsCallback(callback);
}

void ApplicationInterface::RegisterSelectFilterCallback(SelectFilterCallback* filter)
{
    RegisterSelectFilter(filter);
}

void ApplicationInterface::UnregisterSelectFilterCallback(SelectFilterCallback* filter)
{
    UnRegisterSelectFilter(filter);
}

void ApplicationInterface::RegisterDisplayFilterCallback(DisplayFilterCallback* filter)
{
    // The filter goes to the scene that is current at the moment of the call, and unregistering
    // likewise uses the scene current then. The select filters, by contrast, are registered
    // without a scene.
    RegisterDisplayFilter(::GetScene(), filter);
}

void ApplicationInterface::UnregisterDisplayFilterCallback(DisplayFilterCallback* filter)
{
    UnregisterDisplayFilter(::GetScene(), filter);
}

// Automatic window/crossing takes its direction from `method`; without it
// `method` is the plain crossing setting.  Start-up reads the keys back.
BOOL ApplicationInterface::setSelectionType(BOOL autoCross, int method)
{
    InterfaceBoundaryVoid("setSelectionType", [&] {
        const char* section = getResMgr()->getString(kSelectionSectionString);
        if (autoCross) {
            setAutoCross(TRUE);
            setAutoCrossDir(method);
            ConfigManager* config = getCfgMgr();
            config->setSection(section);
            config->putInt("AutoCross", 1);
            // Only this branch stores `method`. Switching automatic crossing off writes the 0
            // below and leaves the stored direction alone, and the plain crossing setting is
            // applied but not written to the ini file here.
            config->putInt("AutoCrossDir", method);
        } else {
            setAutoCross(FALSE);
            SetCrossing(method);
            ConfigManager* config = getCfgMgr();
            config->setSection(section);
            config->putInt("AutoCross", 0);
        }
    });
    return TRUE;
}

// The hosted view's slot becomes the active one: the active viewport is
// made inactive and redrawn first.  A window no slot hosts changes nothing.
void ApplicationInterface::ActivateHostedView(HWND window)
{
    const int slot = HostedSlotOf(window);
    if (slot < 0)
        return;
    // Read once before the loop, so that deactivating the viewport cannot change what the later
    // slots are compared with.
    Viewport* active = GetActiveViewport();
    for (int i = 0; i < kLayoutSlotCount; ++i) {
        // A hosted slot counts as having no viewport, so when the active view is itself hosted,
        // nothing is deactivated or redrawn in this loop.
        Viewport* vp = IsSlotHosted(i) ? nullptr : GetLayoutViewport(i);
        if (!vp || vp != active)
            continue;
        // The viewport is made inactive first so that its label and the redraw that follow already
        // show the new state.
        vp->SetViewportActive(0);
        DrawViewportLabel(vp);
        NotifyAndRedrawAll(vp);
    }
    SetActiveViewportIndex(slot);
    // The panel is only marked for repainting, without erasing its background, and this comes
    // after the index has changed so that the paint sees the new active slot.
    if (HWND panel = GetViewPanelWindow())
        InvalidateRect(panel, nullptr, FALSE);
}

int ApplicationInterface::SendHostedViewClick(HWND window, int x, int y)
{
    HWND panel = GetViewPanelWindow();
    if (!panel)
        return 0;
    // The point is packed into 16 bits per coordinate: x 300 and y 200 travel as 0x00C8012C, and
    // -1 travels as 0xFFFF, so the receiver has to extend the sign itself. SendMessageA waits for
    // the panel, whose result is the answer; the hosted window goes along in the last parameter.
    return static_cast<int>(
        SendMessageA(panel, kHostedViewClickMessage, MAKEWPARAM(x, y), reinterpret_cast<LPARAM>(window)));
}

int ApplicationInterface::DoTrackPickDialog(HWND parent, TrackViewFilter* filter, const char* title, DWORD unused)
{
    return ShowTrackViewPickDialog(parent, filter, title, unused);
}

int ApplicationInterface::DoTrackPickMultiDialog(HWND parent, TrackViewFilter* filter, const char* title, DWORD options)
{
    return ShowTrackPickMultiDialog(parent, filter, title, options);
}

// ---- the command-mode stack ----

int ApplicationInterface::PushCommandMode(CommandMode* mode)
{
    ModeStackPush(mode);
    // A fixed answer, as in the other mode-stack positions that return 1: it tells the caller
    // nothing about what the stack did with the request.
    return 1;
}

int ApplicationInterface::SetCommandMode(CommandMode* mode)
{
    ModeStackSet(mode);
    return 1;
}

int ApplicationInterface::PopCommandMode()
{
    ModeStackPop();
    return 1;
}

CommandMode* ApplicationInterface::GetCommandMode()
{
    return ModeStackGetTop();
}

int ApplicationInterface::SetStdCommandMode(int id)
{
    ModeStackSetStd(id);
    return 1;
}

int ApplicationInterface::PushStdCommandMode(int id)
{
    ModeStackPushStd(id);
    return 1;
}

int ApplicationInterface::RemoveMode(CommandMode* mode)
{
    ModeStackRemove(mode);
    return 1;
}

void ApplicationInterface::DeleteMode(CommandMode* mode)
{
    ModeStackDelete(mode);
}

void ApplicationInterface::RealizeCreateMode()
{
    GetCommandModeStack().PopToCreate();
}

// ---- prompts, the directory chooser, auto backup and progress ----

void ApplicationInterface::PushPrompt(const char* text)
{
    StatusPushPrompt(text);
}

void ApplicationInterface::PopPrompt()
{
    StatusPopPrompt();
}

void ApplicationInterface::ReplacePrompt(const char* text)
{
    StatusReplacePrompt(text);
}

void ApplicationInterface::DisplayTempPrompt(const char* text, int milliseconds)
{
    StatusDisplayTempPrompt(text, milliseconds);
}

void ApplicationInterface::RemoveTempPrompt()
{
    StatusRemoveTempPrompt();
}

void ApplicationInterface::DoChooseDirectoryDialog(HWND parent, const char* title, CStr& directory, CStr* description)
{
    ChooseDirectory(parent, title, directory, description);
}

float ApplicationInterface::GetAutoBackupTime()
{
    return GetAutoBackup().GetMinutes();
}

// The new interval takes effect at once: switching on again restarts the
// timer with it.
void ApplicationInterface::SetAutoBackupTime(float minutes)
{
    // The interval must be stored before SetOn runs, since that call is what picks it up. SetOn is
    // given the present state, so a backup that was switched off stays off and merely remembers
    // the new interval.
    GetAutoBackup().SetMinutes(minutes);
    GetAutoBackup().SetOn(GetAutoBackup().IsOn());
}

BOOL ApplicationInterface::IsAutoBackupEnabled()
{
    return GetAutoBackup().IsOn();
}

void ApplicationInterface::EnableAutoBackup(BOOL on)
{
    GetAutoBackup().SetOn(on);
}

int ApplicationInterface::ProgressStart(const char* title, BOOL allowCancel, LPTHREAD_START_ROUTINE fn, LPVOID argument)
{
    return StatusProgressStart(title, allowCancel, fn, argument);
}

int ApplicationInterface::ProgressUpdate(float percent, BOOL showPercent, const char* text)
{
    return StatusProgressUpdate(percent, showPercent, text);
}

void ApplicationInterface::ProgressEnd()
{
    StatusProgressEnd();
}

BOOL ApplicationInterface::GetCancel()
{
    return StatusGetCancelFlag();
}

void ApplicationInterface::SetCancel(BOOL on)
{
    StatusSetCancelFlag(on);
}

// ---- grid, coordinate type-ins and selection display ----

float ApplicationInterface::GetGridSpacing()
{
    return GetHomeGridSpacing();
}

int ApplicationInterface::GetGridMajorLines()
{
    return GetHomeGridMajorLines();
}

void ApplicationInterface::DisableStatusXYZ()
{
    StatusSuspendCoordUpdates();
}

void ApplicationInterface::EnableStatusXYZ()
{
    StatusResumeCoordUpdates();
}

// Whole turns go to the angle that carries the rotation: x unless y is
// larger, z when it is larger than that one.
int ApplicationInterface::ShowTypeInRotation(const AngAxis& rotation)
{
    float angles[3] = {};
    // The quaternion holds only the orientation and loses whole turns, so these are counted
    // separately from the AngAxis and added below.
    QuatToEuler(Quat(rotation), angles);
    if (const int turns = rotation.GetNumRevs()) {
        // Ties go to the earlier axis, so three zero angles put the turns on x.
        int axis = std::fabs(angles[0]) >= std::fabs(angles[1]) ? 0 : 1;
        if (std::fabs(angles[2]) > std::fabs(angles[axis]))
            axis = 2;
        // With angles of (0, 0, 1.5708) and one turn, x wins the first comparison, z then beats
        // it, and z becomes 7.854 radians, shown as 450 degrees. A negative count of turns is
        // subtracted in the same way.
        angles[axis] += static_cast<float>(turns) * kOneTurn;
    }
    ShowTypeInValues(Point3(angles[0], angles[1], angles[2]), kTypeInAngle);
    return 1;
}

void ApplicationInterface::ShowTypeInValues(const Point3& values, int kind)
{
    // A kind outside the three is not an error: the values go to the status line's ordinary
    // coordinate display, and FormatTypeIn never sees them.
    if (kind != kTypeInDistance && kind != kTypeInPercent && kind != kTypeInAngle) {
        StatusShowCoordValues(values);
        return;
    }
    const float parts[kTypeInFieldCount] = {values.x, values.y, values.z};
    for (int field = 0; field < kTypeInFieldCount; ++field) {
        char text[kTypeInTextMax] = "";
        FormatTypeIn(parts[field], kind, text, sizeof text);
        // The status line counts its fields from 1, the array from 0.
        StatusSetCoordFieldText(field + 1, text);
    }
}

int ApplicationInterface::SetNodeSelDisplayFlags(int flags)
{
    SetDefaultSelDisplayFlags(flags);
    return 1;
}

int ApplicationInterface::GetNodeSelDisplayFlagsDefault()
{
    return GetNodeSelDisplayFlags(nullptr);
}

void ApplicationInterface::SetFlyOffTime(int milliseconds)
{
    ::SetFlyOffTime(milliseconds);
}

int ApplicationInterface::GetFlyOffTime()
{
    Application* app = GetApplication();
    // Before the application object exists the default time is answered, so an early caller still
    // gets a usable value.
    return app ? app->m_flyOffTime : kDefaultFlyOffTime;
}

// ---- cursors, snaps, picking and hit tests ----

HCURSOR ApplicationInterface::GetSysCursor(int id)
{
    // This cursor comes from the system and not from the program's resources. LoadCursor hands out
    // a shared cursor, which the caller must not destroy.
    if (id == kSystemArrowCursor)
        return LoadCursor(nullptr, IDC_ARROW);
    for (const SysCursorRow& row : kSysCursors)
        if (row.id == id)
            return GetTransformCursor(row.resource);
    // Reached by 0 and by any id without a row, such as 9.
    return nullptr;
}

void ApplicationInterface::SetCrossHairCur(BOOL on)
{
    SetCrossHairCursor(on);
}

BOOL ApplicationInterface::GetCrossHairCur()
{
    return GetCrossHairCursor();
}

float ApplicationInterface::SnapAngleValue(float angle, BOOL fast, BOOL force)
{
    return SnapRoundAngle(angle, fast, force);
}

float ApplicationInterface::SnapPercentValue(float percent)
{
    return SnapRoundPercent(percent);
}

BOOL ApplicationInterface::IsObjectSnapActive()
{
    return IsOsnapActive();
}

INode* ApplicationInterface::PickNode(HWND window, const IPoint2& point, PickNodeCallback* filter)
{
    return InterfaceBoundary<INode*>("PickNode", nullptr, [&] {
        // The adapter lives on the stack for this one hit test. It is built even around a null
        // callback, but its address is passed on only when the caller gave a filter; otherwise the
        // test runs unfiltered.
        PickNodeFilter accepts(filter);
        return HitNodeAtPoint(window, CmdGetTime(), point.x, point.y, 0, filter ? &accepts : nullptr);
    });
}

BOOL ApplicationInterface::HitTestNodesType2(ViewExp* vpt, const HitRegion* region, int crossing, HitLog& log)
{
    // The hit type comes from the method called and is not read from the region, so the caller
    // must pass a region of the matching shape: a rectangle here, a circle for HitTestNodesType3
    // and a fence for HitTestNodesType5.
    return HitTestNodesOfType(vpt, region, crossing, log, kHitTypeRectangle);
}

BOOL ApplicationInterface::HitTestNodesType3(ViewExp* vpt, const HitRegion* region, int crossing, HitLog& log)
{
    return HitTestNodesOfType(vpt, region, crossing, log, kHitTypeCircle);
}

BOOL ApplicationInterface::HitTestNodesType5(ViewExp* vpt, const HitRegion* region, int crossing, HitLog& log)
{
    return HitTestNodesOfType(vpt, region, crossing, log, kHitTypeFence);
}
