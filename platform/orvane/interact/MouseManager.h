// The mouse manager turns a viewport's (or a track-view pane's) mouse and
// key messages into calls of the installed mouse procedures.  The program
// keeps one in its application object and one per track-view window.
//
// Translation (code sent to the procedure):
//   left / middle button down, idle     -> point 0 to that button's proc; the
//                                          interaction starts, the window
//                                          captures the mouse
//   that button up or down, interacting -> point n (the next index)
//   mouse move, interacting             -> move at the current index
//   mouse move, idle                    -> free move, point 0, to the left proc
//   left double click                   -> double click
//   right button down, interacting      -> abort; the interaction ends
//   right button down, idle             -> right click to the left proc and
//                                          to the right-button proc
//   right button up, idle               -> right-button release to the
//                                          right-button proc
//   Escape, interacting                 -> abort
//   other key down                      -> key, flags = the virtual key
//   message 8858, capture lost, focus lost while interacting -> abort
// The interaction ends when the proc answers 0 or when the point index
// reaches the proc's point count.
#pragma once

#include <orvane/Export.h>
#include <orvane/interact/CommandMode.h>

#include <windows.h>

// The viewport window passes this to cancel the current interaction.
const UINT WM_MOUSE_CANCEL_INTERACTION = 8858;

// What GetDragMode answers.
const int MOUSE_DRAG_IDLE = 0;
const int MOUSE_DRAG_ACTIVE = 2;

typedef LRESULT (*MouseHookProc)(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

class ORVANE_API MouseManager {
  public:
    MouseManager();
    ~MouseManager();
    MouseManager(const MouseManager&) = delete;
    MouseManager& operator=(const MouseManager&) = delete;

    // type: LEFT_BUTTON, MIDDLE_BUTTON or RIGHT_BUTTON.  Replacing the proc
    // of the button whose interaction is under way aborts that interaction.
    void SetMouseProc(MouseCallBack* proc, int type, int numPoints);
    MouseCallBack* GetMouseProc(int type) const;

    LRESULT MouseWinProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    // The static form: the manager bound to the window, else the
    // application's manager; 0 when there is none.
    static LRESULT DispatchMouseMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    static void BindToWindow(HWND hwnd, MouseManager* manager); // null unbinds
    static void SetApplicationManager(MouseManager* manager);
    static MouseManager* ManagerFor(HWND hwnd);

    int GetDragMode() const { return m_active ? MOUSE_DRAG_ACTIVE : MOUSE_DRAG_IDLE; }
    int GetPointIndex() const { return m_point; }

    void SetCapture();
    void ReleaseCapture();
    // Captures again after something else took the capture (creation
    // activates windows in the middle of an interaction).
    void RestoreCapture();
    // Shifts the stored interaction points after the view panned.
    void Pan(IPoint2 delta);

    // Called before the current proc; a non-zero answer consumes the
    // message.
    MouseHookProc m_hook = nullptr;

  private:
    struct ProcSlot {
        MouseCallBack* proc = nullptr;
        int numPoints = 0;
    };

    LRESULT OnButtonDown(HWND hwnd, int type, int flags, IPoint2 m);
    LRESULT OnButtonUp(HWND hwnd, int type, int flags, IPoint2 m);
    LRESULT OnMove(HWND hwnd, int flags, IPoint2 m);
    LRESULT OnRightDown(HWND hwnd, int flags, IPoint2 m);
    LRESULT OnRightUp(HWND hwnd, int flags, IPoint2 m);
    LRESULT OnKey(HWND hwnd, int vk);
    void Begin(HWND hwnd, int type);
    void SendPoint(HWND hwnd, int flags, IPoint2 m);
    void Abort(HWND hwnd, IPoint2 m);
    void End();
    static int FlagsOf(WPARAM wParam);

    ProcSlot m_slots[3];
    bool m_active = false;
    int m_activeType = LEFT_BUTTON;
    int m_point = 0;
    HWND m_window = nullptr;
    IPoint2 m_lastPoint{0, 0};
    bool m_capturing = false;
};
