// Navigation of a camera or spot light view: the six camera modes (field of
// view 210, dolly 211, perspective 212, truck 213, orbit or pan camera 214,
// roll 215) move the camera or light node itself, one scene undo step per
// drag; an abort cancels the step.  The truck serves the middle button in
// such views too.
#pragma once

#include <orvane/AppServices.h>
#include <orvane/interact/CommandMode.h>

#include <tessal/IPoint2.h>
#include <tessal/Matrix3.h>

#include <windows.h>

class INode;
class Viewport;

// While a camera drag draws, the views refresh the viewed node and its
// target at the drag's time.
class CameraRedrawHandler : public SceneRedrawHandler {
  public:
    BOOL HandlerIsValid() override { return m_ready; }
    void HandlerInvalidate() override { m_ready = FALSE; }
    void HandlerValidate() override { m_ready = TRUE; }
    void HandlerSelectForeground(TimeValue t, SceneEnumerator* scene) override;
    void SetNodes(INode* node, INode* target, TimeValue t)
    {
        m_node = node;
        m_target = target;
        m_time = t;
    }

  private:
    BOOL m_ready = FALSE;
    INode* m_node = nullptr;
    INode* m_target = nullptr;
    TimeValue m_time = 0;
};

// Installs the handler for one redraw; a previous handler is put back, a
// null previous one is not (the handler then stays installed).
void RedrawViewsWithHandler(SceneRedrawHandler* handler, TimeValue t, int flags);

class CameraNavProc : public MouseCallBack {
  public:
    CameraNavProc(int modeId, int button, int cameraUndo, int lightUndo, bool middle = false)
        : m_modeId(modeId), m_button(button), m_cameraUndo(cameraUndo), m_lightUndo(lightUndo), m_middle(middle)
    {
    }
    int proc(HWND hwnd, int msg, int point, int flags, IPoint2 m) override;
    int ModeId() const { return m_modeId; }

  protected:
    // The mode's change for a mouse move.
    virtual void Change(IPoint2 m, int flags) = 0;
    // Whether each move starts again from the press (the hold is restored).
    virtual bool FromStart() const { return false; }
    virtual void OnPress() {}
    virtual void OnEnd() {}
    // The navigation button whose cursor the drag shows.
    virtual int CursorButton() const { return m_button; }

    int m_modeId;
    int m_button;
    int m_cameraUndo;
    int m_lightUndo;
    bool m_middle;
    IPoint2 m_start{0, 0};
    IPoint2 m_last{0, 0};
    Viewport* m_viewport = nullptr;
    INode* m_node = nullptr;
    INode* m_target = nullptr;
    TimeValue m_time = 0;
    Matrix3 m_startTM;
    bool m_lightKind = false;

  private:
    int Press(HWND hwnd, IPoint2 m);
    int Release();
    int Abort();
    void RestoreLevel();

    int m_savedLevel = 0;
    bool m_inDrag = false;
};

MouseCallBack* GetCameraNavigationProc(int modeId);
MouseCallBack* GetMiddleTruckProc();
