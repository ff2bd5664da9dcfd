// The command-mode stack: every mouse action in a viewport goes to the
// mouse procedure of the mode on top.  The stack points at modes without
// owning them (the standard modes are static objects; other modes belong
// to whoever pushed them) and never deletes one.
//
// Activating a new top installs its procedure in the application's mouse
// manager (left button), its redraw handler in the scene, and tells the
// command panel's current task and the change listeners.  A view mode never
// stacks on another: setting or pushing any mode but play animation takes
// a view mode on top away first.
//
// Main thread only.  A mode's EnterMode or ExitMode and the listeners may
// call back into the stack, so every operation reads the table afresh after
// each call out.
#pragma once

#include <orvane/AppServices.h>
#include <orvane/interact/CommandMode.h>

#include <windows.h>

#include <vector>

class MouseManager;

// The command-panel task the stack treats as "Create".
constexpr int kCreateTaskId = 60000;
// The middle-button modes: pan by the middle procedure, or strokes.
constexpr int kMiddleMousePan = 1;
constexpr int kMiddleMouseStrokes = 2;

// The stack's own redraw handler behind code 2: it updates the scene's
// animated nodes at the redraw time.
class AnimatedRedrawHandler : public SceneRedrawHandler {
  public:
    BOOL HandlerIsValid() override { return m_valid; }
    void HandlerInvalidate() override { m_valid = FALSE; }
    void HandlerValidate() override { m_valid = TRUE; }
    void HandlerSelectForeground(TimeValue t, SceneEnumerator* scene) override;

  private:
    BOOL m_valid = TRUE;
};

class CommandModeStack {
  public:
    // ---- changing the stack ----
    void Set(CommandMode* mode) { SetOrPush(mode, false); }
    void Push(CommandMode* mode) { SetOrPush(mode, true); }
    void SetOrPush(CommandMode* mode, bool push);
    // Makes `newMode` live: mouse procedure, redraw handler, task notice,
    // listeners, and the playback stop of a working mode.
    void Activate(CommandMode* oldMode, CommandMode* newMode);
    // Needs two entries; with fewer it reports and does nothing.
    void Pop();
    void Collapse();
    void Remove(CommandMode* mode);
    void Delete(CommandMode* mode);
    void SetStd(int id);
    void PushStd(int id);
    void RemoveStd(int id);
    void PopToCreate();

    // ---- reading it ----
    CommandMode* GetTop() const { return m_modes.empty() ? nullptr : m_modes.back(); }
    // 0 on an empty stack (after an assertion report).
    int GetTopID() const;
    // 0 on an empty stack, with no report: for callers that ask at any time.
    int TopIDOrZero() const;
    int GetSize() const { return static_cast<int>(m_modes.size()); }
    // Entry i from the top; null (after an assertion report) out of range.
    CommandMode* GetEntry(int i) const;

    // ---- listeners, flags and the panel's task ----
    void AddChangeListener(CommandModeChangedCallback* listener);
    void RemoveChangeListener(CommandModeChangedCallback* listener);
    void SetBusy(int busy) { m_busy = busy; }
    BOOL IsBusy() const;
    void SetPanelTaskId(int id) { m_panelTaskId = id; }
    int GetPanelTaskId() const { return m_panelTaskId; }

    // ---- mouse buttons ----
    void SetMiddleMouseMode(int mode);
    int GetMiddleMouseMode() const { return m_middleMouseMode; }
    void InstallRightClickProc();
    // Start-up, once the command panel and the viewports exist.
    void InitCommandModes();

    // The mouse manager the procedures go into: the one set here (tests),
    // else the source's answer (the program's application object), else
    // the core's application manager.
    void SetMouseManager(MouseManager* manager) { m_mouseManager = manager; }
    void SetMouseManagerSource(MouseManager* (*source)()) { m_mouseSource = source; }
    // Back to the state after static construction (tests).
    void ResetForTest();

    // The manager in use (null when none).
    MouseManager* Mouse() const;

  private:
    // The redraw handler a ChangeFGProc answer stands for (codes 1 and 2).
    static SceneRedrawHandler* TranslateRedrawCode(SceneRedrawHandler* code, bool zeroIsSelection);
    void RemoveAt(size_t index) { m_modes.erase(m_modes.begin() + static_cast<std::ptrdiff_t>(index)); }
    int FindFromTop(CommandMode* mode) const;

    std::vector<CommandMode*> m_modes; // bottom first
    std::vector<CommandModeChangedCallback*> m_listeners;
    int m_busy = 0;
    int m_panelTaskId = 0;
    int m_middleMouseMode = kMiddleMousePan;
    bool m_middleSetUp = false;
    MouseManager* m_mouseManager = nullptr;
    MouseManager* (*m_mouseSource)() = nullptr;
};

// The one stack of the program.
CommandModeStack& GetCommandModeStack();
AnimatedRedrawHandler& GetAnimatedRedrawHandler();

// A mode of class 1, 13 or 15, or the reference-system pick mode (700).
BOOL IsViewCommandMode(CommandMode* mode);
