#include <modes/StdModes.h>

#include <modes/CameraNavDrags.h>
#include <modes/ClickProcs.h>
#include <modes/LinkProc.h>
#include <modes/ModeStack.h>
#include <modes/Playback.h>
#include <modes/TransformMouseProc.h>
#include <modes/TransformSelectionProcessor.h>
#include <modes/ViewNavDrags.h>
#include <modes/RegionEdit.h>
#include <scene/Scene.h>
#include <scene/SceneServices.h>
#include <services/ModeServices.h>
#include <services/StatusServices.h>
#include <services/Viewport.h>
#include <services/ViewportServices.h>

#include <orvane/interact/TransformMode.h>

#include <lexari/ResourceManager.h>

namespace {

// The procedure of a navigation mode that neither the view nor the camera
// navigation answers: every message ends the interaction.
class HookMouseProc : public MouseCallBack {
  public:
    int proc(HWND, int, int, int, IPoint2) override { return 0; }
};

constexpr int kNone = -1;

struct StdModeRow {
    int id;
    int modeClass;
    int points;
    SceneRedrawHandler* changeFGCode;
    int button;       // toolbar or navigation button checked while current; kNone
    int prompt;       // prompt pushed while current; kNone
    int cameraPrompt; // a camera mode's prompt when the view looks through a camera
};

// The previous mode needs a new foreground unless it ran with this code.
BOOL ChangeFGFrom(CommandMode* oldMode, SceneRedrawHandler* code)
{
    if (code == CHANGE_FG_NONE)
        return FALSE;
    return !oldMode || oldMode->ChangeFGProc() != code;
}

void PushPrompt(int id)
{
    StatusPushPrompt(getResMgr()->getString(id));
}

// A standard mode answering from its table row; Base is the plain or the
// transform command mode.  The row's button is a main-toolbar button.
template <class Base> class RowMode : public Base {
  public:
    explicit RowMode(const StdModeRow& row) : m_row(row) {}
    int Class() override { return m_row.modeClass; }
    int ID() override { return m_row.id; }
    SceneRedrawHandler* ChangeFGProc() override { return m_row.changeFGCode; }
    BOOL ChangeFG(CommandMode* oldMode) override { return ChangeFGFrom(oldMode, m_row.changeFGCode); }
    void EnterMode() override
    {
        if (m_row.button == kNone)
            return;
        MainToolbarSetButtonCheck(m_row.button, TRUE);
        PushPrompt(m_row.prompt);
    }
    void ExitMode() override
    {
        if (m_row.button == kNone)
            return;
        MainToolbarSetButtonCheck(m_row.button, FALSE);
        StatusPopPrompt();
    }

  protected:
    int Points(int* numPoints) const
    {
        if (numPoints)
            *numPoints = m_row.points;
        return m_row.points;
    }

    StdModeRow m_row;
};

// Select, link and bind: a selection processor in front of the mode's drag
// procedure (none for select).
class SelectingMode : public RowMode<CommandMode> {
  public:
    SelectingMode(const StdModeRow& row, MouseCallBack* dragProc) : RowMode(row), m_processor(dragProc, 1, nullptr) {}
    MouseCallBack* MouseProc(int* numPoints) override
    {
        Points(numPoints);
        return &m_processor;
    }
    TransformSelectionProcessor* Processor() { return &m_processor; }

  private:
    TransformSelectionProcessor m_processor;
};

// Move, rotate and the scales: superclass 1, the selection processor in
// front of the transform procedure, and the ninth slot answering that
// procedure.
template <class Proc> class StdTransformMode : public RowMode<TransformCommandMode> {
  public:
    explicit StdTransformMode(const StdModeRow& row) : RowMode(row), m_processor(&m_proc, 1, nullptr)
    {
        m_processor.SetGizmoSupport(TRUE);
    }
    MouseCallBack* MouseProc(int* numPoints) override
    {
        Points(numPoints);
        return &m_processor;
    }
    TransformModeProc* GetTransformModeProc() override { return &m_proc; }

  private:
    Proc m_proc;
    TransformSelectionProcessor m_processor;
};

// The navigation modes: the navigation control panel's button shows
// pressed and its cursor goes to the procedure.
class NavigationMode : public RowMode<CommandMode> {
  public:
    using RowMode::RowMode;
    MouseCallBack* MouseProc(int* numPoints) override
    {
        Points(numPoints);
        if (m_row.id == kRenderRegionModeId)
            return GetRegionEditProc();
        if (MouseCallBack* proc = GetViewNavigationProc(m_row.id))
            return proc;
        if (MouseCallBack* proc = GetCameraNavigationProc(m_row.id))
            return proc;
        return &m_proc;
    }
    void EnterMode() override
    {
        if (m_row.id == kRenderRegionModeId) {
            RegionEditEnter();
            return;
        }
        SetViewControlButtonState(m_row.button, 1);
        m_cursor = GetNavigationCursor(m_row.button);
        if (m_row.id == kRotateViewModeId)
            EnterRotateView();
        const bool throughCamera = GetViewControlViewportKind() == kViewKindCamera;
        int prompt = m_row.prompt;
        if (m_row.id == kOrbitModeId)
            prompt = GetUseOrbit() ? m_row.prompt : m_row.cameraPrompt;
        else if (m_row.cameraPrompt != kNone && throughCamera)
            prompt = m_row.cameraPrompt;
        PushPrompt(prompt);
    }
    void ExitMode() override
    {
        if (m_row.id == kRenderRegionModeId) {
            RegionEditExit();
            return;
        }
        SetViewControlButtonState(m_row.button, 0);
        if (m_row.id == kRotateViewModeId)
            ExitRotateView();
        StatusPopPrompt();
    }
    HCURSOR GetCursor() const { return m_cursor; }

    static constexpr int kRotateViewModeId = 203;
    static constexpr int kRenderRegionModeId = 205;
    static constexpr int kOrbitModeId = 214;
    static constexpr int kViewKindCamera = 1;

  private:
    static constexpr int kArcRotateCursorId = 202;
    static constexpr int kRedrawAll = 8;

    void EnterRotateView()
    {
        EnableArcRotateGizmo(1);
        SetCursor(getResMgr()->getCursor(kArcRotateCursorId));
        InvalidateViewport(GetActiveViewport(), 0);
        RedrawViews(GetTimeAndPlayback().GetTime(), kRedrawAll);
    }
    void ExitRotateView()
    {
        InvalidateViewport(GetActiveViewport(), 0);
        EnableArcRotateGizmo(0);
        RedrawViews(GetTimeAndPlayback().GetTime(), kRedrawAll);
    }

    HookMouseProc m_proc;
    HCURSOR m_cursor = nullptr;
};

// Play animation: its prompt says whether playback runs.
class PlayMode : public RowMode<CommandMode> {
  public:
    using RowMode::RowMode;
    MouseCallBack* MouseProc(int* numPoints) override
    {
        Points(numPoints);
        return GetViewportClickProc();
    }
    void EnterMode() override
    {
        PushPrompt(CmdIsAnimPlaying() ? kPlayingPrompt : kStoppedPrompt);
        // While playback draws the scene (its display bit set), every view
        // is drawn again in full.
        Scene* scene = GetScene();
        if (!scene || !(scene->displayWord & kPlaybackDisplayBit))
            return;
        for (int i = 0; i < kViewportSlotCount; ++i) {
            if (Viewport* vp = GetLayoutViewport(i))
                InvalidateViewport(vp, 0);
        }
    }
    void ExitMode() override { StatusPopPrompt(); }

  private:
    static constexpr int kPlayingPrompt = 20128;
    static constexpr int kStoppedPrompt = 20571;
    static constexpr int kPlaybackDisplayBit = 0x4;
};

// The null mode: a click in a viewport only activates it; its button and
// prompt show only when it was built with a button.
class NullMode : public RowMode<CommandMode> {
  public:
    using RowMode::RowMode;
    MouseCallBack* MouseProc(int* numPoints) override
    {
        Points(numPoints);
        return GetViewportClickProc();
    }
};

constexpr int kTwoPoints = 2;
constexpr int kOnePoint = 1;

// Main-toolbar buttons of the working modes.
constexpr int kMoveButton = 50001;
constexpr int kRotateButton = 50002;
constexpr int kScaleButton = 50003;
constexpr int kSelectButton = 50027;

StdTransformMode<MoveMouseProc> s_move({MODE_ID_MOVE, MOVE_COMMAND, kTwoPoints, CHANGE_FG_SELECTED, kMoveButton, 20107,
                                        kNone});
StdTransformMode<RotateMouseProc> s_rotate({MODE_ID_ROTATE, ROTATE_COMMAND, kTwoPoints, CHANGE_FG_SELECTED,
                                            kRotateButton, 20108, kNone});
StdTransformMode<ScaleMouseProc> s_scale({MODE_ID_SCALE, SCALE_COMMAND, kTwoPoints, CHANGE_FG_SELECTED, kScaleButton,
                                          20109, kNone});
StdTransformMode<ScaleMouseProc> s_uscale({MODE_ID_USCALE, USCALE_COMMAND, kTwoPoints, CHANGE_FG_SELECTED, kScaleButton,
                                           20110, kNone});
StdTransformMode<ScaleMouseProc> s_squash({MODE_ID_SQUASH, SQUASH_COMMAND, kTwoPoints, CHANGE_FG_SELECTED, kScaleButton,
                                           20111, kNone});

SelectingMode s_select({MODE_ID_SELECT, SELECT_COMMAND, kTwoPoints, CHANGE_FG_SELECTED, kSelectButton, 20112, kNone},
                       nullptr);
SelectingMode s_link({MODE_ID_LINK, HIERARCHY_COMMAND, kTwoPoints, CHANGE_FG_SELECTED, 50010, 20113, kNone},
                     GetLinkMouseProc());
SelectingMode s_bind({MODE_ID_BIND_WARP, HIERARCHY_COMMAND, kTwoPoints, CHANGE_FG_SELECTED, 50036, 20114, kNone},
                     GetLinkMouseProc());

NavigationMode s_navigationModes[] = {
    NavigationMode({200, VIEWPORT_COMMAND, kTwoPoints, CHANGE_FG_NONE, 50013, 20115, kNone}),
    NavigationMode({201, VIEWPORT_COMMAND, kTwoPoints, CHANGE_FG_NONE, 50014, 20117, kNone}),
    NavigationMode({202, VIEWPORT_COMMAND, kTwoPoints, CHANGE_FG_NONE, 50017, 20118, kNone}),
    NavigationMode({203, VIEWPORT_COMMAND, kTwoPoints, CHANGE_FG_NONE, 50018, 20119, kNone}),
    NavigationMode({204, VIEWPORT_COMMAND, kTwoPoints, CHANGE_FG_NONE, 1, 20116, kNone}),
    NavigationMode({205, VIEWPORT_COMMAND, kTwoPoints, CHANGE_FG_NONE, kNone, kNone, kNone}),
    // Camera modes: the prompt when the view looks through a light, then
    // the one through a camera.
    NavigationMode({210, CAMERA_COMMAND, kTwoPoints, CHANGE_FG_NONE, 159, 20556, 20123}),
    NavigationMode({211, CAMERA_COMMAND, kTwoPoints, CHANGE_FG_NONE, 153, 20121, kNone}),
    NavigationMode({212, CAMERA_COMMAND, kTwoPoints, CHANGE_FG_NONE, 155, 20555, 20124}),
    NavigationMode({213, CAMERA_COMMAND, kTwoPoints, CHANGE_FG_NONE, 154, 20122, kNone}),
    // Orbit: 20125 with the orbit preference, else 20126.
    NavigationMode({214, CAMERA_COMMAND, kTwoPoints, CHANGE_FG_NONE, 156, 20125, 20126}),
    NavigationMode({215, CAMERA_COMMAND, kTwoPoints, CHANGE_FG_NONE, 158, 20572, 20127}),
};

PlayMode s_play({MODE_ID_PLAY, ANIMATION_COMMAND, kOnePoint, CHANGE_FG_ANIMATED, kNone, kNone, kNone});
NullMode s_null({MODE_ID_NULL, NULL_COMMAND, kOnePoint, CHANGE_FG_NONE, kNone, kNone, kNone});

// The working modes by id 1-6; replaceable by a panel's own modes.
constexpr int kWorkingModes = 6;
CommandMode* const kDefaultWorkingModes[kWorkingModes] = {&s_move,   &s_rotate, &s_scale,
                                                          &s_uscale, &s_squash, &s_select};
CommandMode* s_overrides[kWorkingModes] = {&s_move, &s_rotate, &s_scale, &s_uscale, &s_squash, &s_select};
// The working modes' buttons by id 1-6.
constexpr int kWorkingButtons[kWorkingModes] = {kMoveButton,  kRotateButton, kScaleButton,
                                                kScaleButton, kScaleButton,  kSelectButton};

} // namespace

CommandMode* GetStdCommandModeObject(int id)
{
    if (id >= MODE_ID_MOVE && id <= MODE_ID_SELECT)
        return s_overrides[id - MODE_ID_MOVE];
    for (CommandMode* mode : {static_cast<CommandMode*>(&s_link), static_cast<CommandMode*>(&s_bind),
                              static_cast<CommandMode*>(&s_play), static_cast<CommandMode*>(&s_null)}) {
        if (mode->ID() == id)
            return mode;
    }
    for (NavigationMode& mode : s_navigationModes) {
        if (mode.ID() == id)
            return &mode;
    }
    // Dropped objects follow the mouse in it (pushed by the drop handler).
    if (id == MODE_ID_DROP_PLACE)
        return GetDropPlacementMode();
    return nullptr;
}

CommandMode* GetDefaultModeOfClass(int modeClass)
{
    if (modeClass >= ROTATE_COMMAND && modeClass <= SELECT_COMMAND)
        return kDefaultWorkingModes[modeClass - MOVE_COMMAND];
    return kDefaultWorkingModes[0];
}

void SetTransformModeOverrides(CommandMode* const* record)
{
    CommandModeStack& stack = GetCommandModeStack();
    CommandMode* lastGiven = nullptr;
    if (!record) {
        for (int i = 0; i < kWorkingModes; ++i)
            s_overrides[i] = kDefaultWorkingModes[i];
        for (int button : {kMoveButton, kRotateButton, kScaleButton, kSelectButton})
            MainToolbarEnableButton(button, TRUE);
    } else {
        if (IsViewCommandMode(stack.GetTop()))
            stack.Pop();
        // Rotate, the scales, select, then move: the last given entry is
        // the one a null-mode stack top is replaced by.
        constexpr int kWalk[kWorkingModes] = {1, 2, 3, 4, 5, 0};
        for (int i : kWalk) {
            CommandMode* given = record[i];
            s_overrides[i] = given ? given : &s_null;
            MainToolbarEnableButton(kWorkingButtons[i], given ? TRUE : FALSE);
            if (given)
                lastGiven = given;
        }
    }
    CommandMode* top = stack.GetTop();
    if (top && top->Class() >= MOVE_COMMAND && top->Class() <= SELECT_COMMAND)
        stack.Set(s_overrides[top->Class() - MOVE_COMMAND]);
    if (record && stack.GetTop() == &s_null && lastGiven)
        stack.Set(lastGiven);
}

MouseCallBack* GetMiddlePanProc()
{
    return GetMiddlePanViewProc();
}

MouseCallBack* GetRightClickProc()
{
    return GetViewportRightClickProc();
}
