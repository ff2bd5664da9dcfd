// Command modes and the mouse procedures they install.  Both are positional
// interfaces: plug-ins implement them and the program calls them by slot.
#pragma once

#include <orvane/BaseTypes.h>
#include <orvane/Export.h>

#include <tessal/IPoint2.h>

#include <windows.h>

class Interface;
class SceneRedrawHandler;

// ---- mode classes (CommandMode::Class) ----
const int VIEWPORT_COMMAND = 1;
const int MOVE_COMMAND = 2;
const int ROTATE_COMMAND = 3;
const int SCALE_COMMAND = 4;
const int USCALE_COMMAND = 5;
const int SQUASH_COMMAND = 6;
const int SELECT_COMMAND = 7;
const int HIERARCHY_COMMAND = 8;
const int CREATE_COMMAND = 9;
const int MODIFY_COMMAND = 10;
const int MOTION_COMMAND = 11;
const int ANIMATION_COMMAND = 12;
const int CAMERA_COMMAND = 13;
const int NULL_COMMAND = 14;
const int DISPLAY_COMMAND = 15;
const int PICK_COMMAND = 17;
const int MANIPULATE_COMMAND = 18;

// The text the mode-stack window shows for a mode class (fixed width,
// trailing blanks kept); null for a class without a text.
ORVANE_API const char* CommandModeClassText(int modeClass);

// ---- mode ids the program uses ----
const int MODE_ID_MOVE = 1;
const int MODE_ID_ROTATE = 2;
const int MODE_ID_SCALE = 3;
const int MODE_ID_USCALE = 4;
const int MODE_ID_SQUASH = 5;
const int MODE_ID_SELECT = 6;
const int MODE_ID_LINK = 100;
const int MODE_ID_BIND_WARP = 110;
const int MODE_ID_VIEW_FIRST = 200;   // 200-205 view modes
const int MODE_ID_CAMERA_FIRST = 210; // 210-215 camera and light modes
const int MODE_ID_PLAY = 300;
const int MODE_ID_CREATE = 400;
const int MODE_ID_NULL = 600;
const int MODE_ID_REFSYS_PICK = 700;
const int MODE_ID_PICK = 710;
const int MODE_ID_GROUP_ATTACH = 800;
const int MODE_ID_MANIPULATE = 900;
const int MODE_ID_DROP_PLACE = 78642;       // 0x13332
const int MODE_ID_TRAJECTORY_FIRST = 74336; // 74336-74341 trajectory transforms
const int MODE_ID_ADD_KEY = 74342;
const int MODE_ID_NORMAL_ALIGN = 83490;
const int MODE_ID_PLACE_HIGHLIGHT = 83491;
const int MODE_ID_ALIGN_CAMERA = 83493;
const int MODE_ID_POINT_PICK = 91749;
const int MODE_ID_IK_BIND = -53247;
const int MODE_ID_HIERARCHY_PICK = static_cast<int>(0xFFFF3001);

// ---- ChangeFGProc answers that are codes, not handlers ----
#define CHANGE_FG_NONE ((SceneRedrawHandler*)0)
#define CHANGE_FG_SELECTED ((SceneRedrawHandler*)1)
#define CHANGE_FG_ANIMATED ((SceneRedrawHandler*)2)

// ---- proc message codes ----
const int MOUSE_ABORT = 0;
const int MOUSE_POINT = 1;
const int MOUSE_MOVE = 2;
const int MOUSE_DBLCLICK = 3;
// 4 is unused; 5 is passed only by the creation manager to creation procs.
const int MOUSE_CREATE_NOTICE = 5;
const int MOUSE_FREEMOVE = 6;
const int MOUSE_KEYBOARD = 7;
const int MOUSE_RIGHTCLICK = 8;
const int MOUSE_RIGHTRELEASE = 9;

// ---- proc modifier flags ----
const int MOUSE_SHIFT = 1;
const int MOUSE_CTRL = 2;
const int MOUSE_ALT = 4;

// ---- mouse procedure types of MouseManager::SetMouseProc ----
const int LEFT_BUTTON = 0;
const int MIDDLE_BUTTON = 1;
const int RIGHT_BUTTON = 2;

// Creation procedures never end by count.
const int CREATE_NUM_POINTS_UNBOUNDED = 1000000;

// A mouse procedure.  After the interface-server slots: destructor, proc,
// pan, override, the gizmo query, the auto-grid query and the last-point
// query.
class ORVANE_API MouseCallBack : public InterfaceServer {
  public:
    virtual ~MouseCallBack();
    // Answer 0 ends the interaction.
    virtual int proc(HWND hwnd, int msg, int point, int flags, IPoint2 m);
    // The stored interaction points move with a pan of the view.
    virtual void pan(IPoint2 delta);
    virtual int override(int mode) { return mode; }
    // Whether the transform gizmo draws its style for this procedure.
    virtual BOOL SupportTransformGizmo() { return FALSE; }
    virtual BOOL SupportAutoGrid() { return FALSE; }
    // Whether the point just handed over was the last one (after a
    // start-new in creation).
    virtual BOOL IsLastPoint() { return FALSE; }

    // Lets each extension interface go and empties the table.
    void InitMouseCallBack();
};

// A command mode: slots 0-7 in this order, no destructor.
class ORVANE_API CommandMode {
  public:
    virtual int Class() = 0;
    virtual int SuperClass() { return 0; }
    virtual int ID() = 0;
    virtual MouseCallBack* MouseProc(int* numPoints) = 0;
    virtual SceneRedrawHandler* ChangeFGProc() = 0;
    virtual BOOL ChangeFG(CommandMode* oldMode) = 0;
    virtual void EnterMode() = 0;
    virtual void ExitMode() = 0;

  protected:
    ~CommandMode() = default;
};

// Told after every change of the current command mode, with the mode that
// stopped being current (null at the first activation) and the new one.
// The program's command-mode stack calls the registered callbacks in the
// order they were added.
class CommandModeChangedCallback {
  public:
    virtual void ModeChanged(CommandMode* oldMode, CommandMode* newMode) = 0;

  protected:
    ~CommandModeChangedCallback() = default;
};

// Told, with the application interface, whenever the reference coordinate
// system, the axis constraint or the transform centre changes.  The
// program's transform state calls the registered callbacks in the order
// they were added.
class CoordSysChangeCallback {
  public:
    virtual void CoordSysChanged(Interface* ip) = 0;

  protected:
    ~CoordSysChangeCallback() = default;
};
