// The neighbours of the main window procedure as one recording double, and
// a fixture that installs it around a test application and a plain window
// the procedure is called with directly.
#pragma once

#include <app/Application.h>
#include <app/MainWindow.h>
#include <app/MainWindowIntern.h>
#include <app/MainWindowOps.h>

#include <scene/SceneServices.h>
#include <services/neutral/NeutralAnimationServices.h>
#include <services/neutral/NeutralAppShellServices.h>
#include <services/neutral/NeutralCmdPanelServices.h>
#include <services/neutral/NeutralFileServices.h>
#include <services/neutral/NeutralModeServices.h>
#include <services/neutral/NeutralMtlEditorServices.h>
#include <services/neutral/NeutralRenderServices.h>
#include <services/neutral/NeutralSelectServices.h>
#include <services/neutral/NeutralStatusServices.h>
#include <services/Viewport.h>
#include <services/neutral/NeutralViewportServices.h>

#include <orvane/interact/CommandMode.h>

#include <testsupport/LumoTest.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

// A command mode that only answers its id and class.
class FakeCommandMode : public CommandMode {
  public:
    // Both numbers are fixed for the object's life. The id comes first and the class second, and
    // two ints swapped by mistake would still compile.
    FakeCommandMode(int id, int modeClass) : m_id(id), m_class(modeClass) {}
    int Class() override { return m_class; }
    int ID() override { return m_id; }
    MouseCallBack* MouseProc(int*) override { return nullptr; }
    SceneRedrawHandler* ChangeFGProc() override { return nullptr; }
    BOOL ChangeFG(CommandMode*) override { return FALSE; }
    void EnterMode() override {}
    void ExitMode() override {}

  private:
    int m_id;
    int m_class;
};

// Records every call as a short line; answers from its public fields.
class WindowNeighbours : public NeutralModeServices,
                         public NeutralFileServices,
                         public NeutralViewportServices,
                         public NeutralStatusServices,
                         public NeutralCmdPanelServices,
                         public NeutralAnimationServices,
                         public NeutralMtlEditorServices,
                         public NeutralSelectServices,
                         public NeutralAppShellServices,
                         public NeutralRenderServices,
                         public SceneServices {
  public:
    // Kept in call order. Tests compare whole sequences as well as single lines, so the wording
    // and spacing of a logged line are part of what they expect.
    std::vector<std::string> calls;
    // Matched as exact strings by DoesFileExist, which never looks at the disk. Letter case and
    // slashes must be those the tested code builds.
    std::set<std::string> existingFiles;
    BOOL loadResult = TRUE;
    // Runs inside a scene load (a dialog of the load pumping messages).
    std::function<void()> duringLoad;
    BOOL batch = FALSE;
    // Stopping playback clears this, so a test that loops over cases has to raise it again in each
    // round.
    BOOL playing = FALSE;
    int saveResult = 1;
    // Independent of saveResult, so a test can let a save answer 1 and still report that the file
    // was not written.
    BOOL lastSaveFailed = FALSE;
    // Answered for whatever utility name is asked for; the request is logged whether or not it is
    // set to succeed.
    int utilityOpens = 1;
    int currentTask = 0;
    int subObjectLevel = 0;
    // Not owned, and null stands for no mode. ModeStackSetStd just logs, so a test that needs
    // another top mode must set this itself.
    CommandMode* topMode = nullptr;
    // Playback.
    TimeValue time = 0;
    // The range is an answer and not a limit: CmdScrubToTime accepts a time outside start and end.
    TimeValue start = 0;
    TimeValue end = 0;
    int direction = 0;
    BOOL loop = FALSE;
    BOOL fpsReadout = FALSE;
    // Slider times and frame rate texts have their own lists and leave no line in calls, so their
    // order against the logged calls is not known.
    std::vector<TimeValue> times;
    std::vector<std::string> fpsTexts;
    // Viewports.
    std::vector<Viewport*> viewports;
    // Both values are answered for whichever viewport is passed, so two viewports cannot differ in
    // them.
    float viewportFOV = 0.0f;
    float focalDistance = 0.0f;
    // Selection.
    std::vector<INode*> selected;
    // Recorded by the load double: was the start-up flag raised?
    std::vector<bool> loadsWhileStartupFlag;

    void Log(const std::string& line) { calls.push_back(line); }
    bool Called(const std::string& line) const;
    int CountOf(const std::string& line) const;

    // ---- modes ----
    TimeValue CmdGetTime() override { return time; }
    TimeValue CmdGetAnimStart() override { return start; }
    TimeValue CmdGetAnimEnd() override { return end; }
    BOOL CmdIsAnimPlaying() override { return playing; }
    // Logs even when nothing was playing, so a test can see that the stop was asked for and not
    // merely that playback is off.
    void CmdStopAnimPlayback() override
    {
        playing = FALSE;
        Log("stop playback");
    }
    int CmdGetPlaybackDirection() override { return direction; }
    BOOL CmdGetPlaybackLoop() override { return loop; }
    BOOL IsPlaybackTickSuspended() override { return FALSE; }
    // Stores the time as well as logging it, so a later CmdGetTime answers the scrubbed time as a
    // running program would.
    void CmdScrubToTime(TimeValue t) override
    {
        time = t;
        Log("scrub " + std::to_string(t));
    }
    void CmdBeginTimeScrub() override { Log("begin scrub"); }
    void CmdEndTimeScrub() override { Log("end scrub"); }
    CommandMode* ModeStackGetTop() override { return topMode; }
    void ModeStackSetStd(int id) override { Log("std mode " + std::to_string(id)); }
    void InvalidateAllViewports() override { Log("invalidate all"); }
    void InitTransformGizmo() override {}
    void InitCommandModes() override {}
    void LoadAnimationPreferences() override {}
    void ResetSceneGlobals(int) override { Log("reset globals"); }

    // ---- files ----
    BOOL DoesFileExist(const char* path) override { return existingFiles.count(path) ? TRUE : FALSE; }
    int SceneIOLoadFromFile(const char* path, int makeCurrent, int redraw, int quiet) override;
    // Reports success without touching a scene. The path alone reaches the log; the merge options
    // are dropped.
    int MergeSceneFile(DWORD, const char* path, INode*, int, int, int, NameTab*, MergeIntoObject*, int) override
    {
        Log(std::string("merge ") + path);
        return 1;
    }
    void LoadDefaultMatLibFile() override {}
    void OpenSceneCommand() override { Log("open scene"); }
    int SaveSceneCommand() override
    {
        Log("save");
        return saveResult;
    }
    BOOL GetLastSaveFailed() override { return lastSaveFailed; }
    BOOL IsSavingScene() override { return FALSE; }
    void SetLoadingFlag(int on) override { Log("loading flag " + std::to_string(on)); }
    BOOL GetDeferXRefUpdates() override { return FALSE; }
    void UpdatePendingXRefFiles() override { Log("xref files"); }
    void EnableXRefSceneDialogs(BOOL) override {}

    // ---- viewports ----
    int GetNumViewports() override { return static_cast<int>(viewports.size()); }
    // An index outside the list, which includes index 0 of an empty list, gives null instead of
    // reading past the end.
    Viewport* GetLayoutViewport(int i) override
    {
        return i >= 0 && i < static_cast<int>(viewports.size()) ? viewports[i] : nullptr;
    }
    // The first entry counts as the active one, and an empty list means there is none.
    // SetActiveViewportIndex logs its slot without changing this.
    Viewport* GetActiveViewport() override { return viewports.empty() ? nullptr : viewports[0]; }
    // The line carries panelSlot and not the position in the list, so tests with several viewports
    // give them distinct slots. The viewport must not be null.
    void InvalidateViewport(Viewport* vp, int) override { Log("invalidate " + std::to_string(vp->panelSlot)); }
    void SetViewportSecondRedrawFlag(Viewport*, int) override {}
    void DrawViewportLabel(Viewport* vp) override { Log("label " + std::to_string(vp->panelSlot)); }
    void SetViewportsNeedRedraw(int) override {}
    void ResizeViewPanel() override { Log("resize view panel"); }
    void SetActiveViewportIndex(int slot) override { Log("active viewport " + std::to_string(slot)); }
    HWND GetViewPanelWindow() override { return nullptr; }
    void DeleteHostedWindows() override {}
    void RegisterViewportLabelDisplay() override {}
    void RegisterCrossHairDisplay() override {}
    void RegisterClipSliderDisplay() override {}
    void RegisterArcRotateGizmo() override {}
    // Ignores the view, so a test may pass null for it.
    int GetViewUndoNameId(ViewExp*, BOOL redo) override { return redo ? 0 : 10012; }
    float GetViewportFOV(Viewport*) override { return viewportFOV; }
    float GetViewportFocalDistance(Viewport*) override { return focalDistance; }

    // ---- status ----
    BOOL StatusIsFPSReadoutOn() override { return fpsReadout; }
    void StatusSetFPSField(const char* text) override { fpsTexts.push_back(text); }
    void StatusDisplayTempPrompt(const char* text, int) override { Log(std::string("temp prompt ") + text); }
    void StatusRemoveTempPrompt() override { Log("remove temp prompt"); }
    // The state is printed as a number: disabling command 50034 logs "button 50034 0".
    int MainToolbarEnableButton(int command, BOOL on) override
    {
        Log("button " + std::to_string(command) + " " + std::to_string(on));
        return 1;
    }
    BOOL StatusIsProgressMode() override { return FALSE; }
    void StatusSetCancelFlag(BOOL) override {}
    BOOL IsInCUIFrame(HWND) override { return FALSE; }

    // ---- command panel ----
    int GetCurrentTask() override { return currentTask; }
    int TaskGetSubObjectLevel() override { return subObjectLevel; }
    // A null argument is logged as empty text, which leaves a space at the end of the line that an
    // expected string has to include.
    int UtilOpenByName(const char* name, const char* argument) override
    {
        Log(std::string("open utility ") + name + " " + (argument ? argument : ""));
        return utilityOpens;
    }
    void UtilCloseCurrent() override { Log("close utility"); }

    // ---- animation ----
    void TimeSliderSetTime(TimeValue t, BOOL) override { times.push_back(t); }
    void DestroyAllTrackViewWindows() override {}
    void ScrubSceneSound(TimeValue from, TimeValue to) override
    {
        Log("sound " + std::to_string(from) + " " + std::to_string(to));
    }

    // ---- material editor ----
    void MtlEditorReset(int flags) override { Log("mtl reset " + std::to_string(flags)); }
    void DestroyMtlBrowsers() override {}
    void MtlLibDeleteAll() override {}

    // ---- selection ----
    NodeSelection* GetSelectionSet() override { return reinterpret_cast<NodeSelection*>(&selected); }
    int NodeSelGetCount(NodeSelection*) override { return static_cast<int>(selected.size()); }
    // The checked access throws on a bad index, so a loop that runs past the count fails the test
    // instead of reading stray memory.
    INode* NodeSelGetNode(NodeSelection*, int i) override { return selected.at(static_cast<size_t>(i)); }
    void EnableDragAndDrop(HWND, BOOL on) override { Log("drop " + std::to_string(on)); }

    // ---- shell ----
    BOOL IsAppBatchMode() override { return batch; }
    void SaveGridColors(const char*) override {}
    void DoAutoBackup() override { Log("auto backup"); }

    // ---- scene ----
    void RedrawViews(int, int type) override { Log("redraw " + std::to_string(type)); }
};

// Installs the neighbours, a test application and a plain top-level window
// (its own procedure is the default one: tests call MainWndProc directly).
class MainWindowTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    // Calls the procedure straight away and returns its own answer. Nothing goes through the
    // message queue, so messages the procedure posts are not delivered by this call.
    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0)
    {
        return MainWndProc(m_window, message, wParam, lParam);
    }

    lumotest::TempDir m_dir;
    // Declared before m_app, so C++ destroys it after the application, and after m_app has gone
    // m_dir still exists too.
    WindowNeighbours m_neighbours;
    std::unique_ptr<Application> m_app;
    // Null until a window is made. A derived fixture may destroy this window and put its own here,
    // as the key tests do.
    HWND m_window = nullptr;
};
