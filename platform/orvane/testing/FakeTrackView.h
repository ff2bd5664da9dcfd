// A track view handle that keeps its name, placement, visibility and active
// flag, and logs the calls that change them ("move x,y,w,h", "show",
// "hide", "active 0|1", "deleted").  Every other operation answers a
// neutral value.
#pragma once

#include <orvane/services/TrackView.h>

#include <string>
#include <vector>

namespace orvanetest {

// Every state-changing call that is logged updates its public field first and appends its line
// afterwards, so a test can check both the end state and the order of calls. The vector belongs to
// the caller and must outlive the handle, because the destructor still appends to it. Handles
// given the same vector interleave their lines in call order, with no name to tell them apart.
class FakeTrackView : public ITrackView {
  public:
    // Without a log the handle works the same and records nothing. viewName must not be null here,
    // since it goes straight into a std::string; SetName does accept null.
    explicit FakeTrackView(std::vector<std::string>* log = nullptr, const char* viewName = "Track View")
        : name(viewName), m_log(log)
    {
    }
    ~FakeTrackView() override { Log("deleted"); }
    FakeTrackView(const FakeTrackView&) = delete;
    FakeTrackView& operator=(const FakeTrackView&) = delete;

    int GetNumTracks() override { return 0; }
    int NumSelTracks() override { return 0; }
    // Writes all three outputs, so a caller that reads them without checking the selection count
    // gets null and 0.
    void GetSelectedTrack(int, Animatable*& anim, Animatable*& client, int& subNum) override
    {
        anim = client = nullptr;
        subNum = 0;
    }
    Animatable* GetTrack(int) override { return nullptr; }
    Animatable* GetParent(int) override { return nullptr; }
    BOOL CanAssignController() override { return FALSE; }
    void AssignControllerDialog(BOOL) override {}
    void ShowControllerTypes(BOOL) override {}
    // The pointer is into name, so it holds only until the next SetName or the end of the handle.
    const char* GetName() override { return name.c_str(); }
    void SetName(const char* text) override { name = text ? text : ""; }
    void Close() override {}
    void SetFilterBits(DWORD, int, BOOL) override {}
    void ClearFilterBits(DWORD, int, BOOL) override {}
    BOOL TestFilterBits(DWORD, int) override { return FALSE; }
    void ZoomOnTrack(Animatable*, int) override {}
    void ZoomSelected() override {}
    void ExpandTracks() override {}
    int GetIndex(Animatable*) override { return -1; }
    BOOL SelectTrackByIndex(int, BOOL) override { return FALSE; }
    int SelectTrack(Animatable*, BOOL) override { return 0; }
    BOOL AssignController(Control*) override { return FALSE; }
    void SetEditMode(int) override {}
    int GetEditMode() override { return 0; }
    BOOL IsCurrent() override { return FALSE; }
    void SetCurrent() override {}
    Animatable* GetSelected(int) override { return nullptr; }
    Animatable* GetParentOfSelected(int) override { return nullptr; }
    int GetSelectedSubNum(int) override { return 0; }
    void SetFilter(const char*) override {}
    void ClearFilter(const char*) override {}
    // The rectangle goes into the log alone: MoveWindow(10, 20, 300, 200) gives "move
    // 10,20,300,200".
    void MoveWindow(int x, int y, int width, int height) override
    {
        Log("move " + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(width) + "," +
            std::to_string(height));
    }
    void Show() override
    {
        visible = TRUE;
        Log("show");
    }
    void Hide() override
    {
        visible = FALSE;
        Log("hide");
    }
    BOOL IsVisible() override { return visible; }
    BOOL IsHosted() override { return TRUE; }
    void SetRoot(Animatable*, Animatable*, int) override {}
    void SetNoLabelEdge(BOOL) override {}
    void SetMultiSelect(BOOL) override {}
    void SetSelectFilter(TrackViewFilter*) override {}
    // active keeps the value as given while the log reduces it to 1 or 0: SetActive(5) logs
    // "active 1" and IsActive answers 5.
    void SetActive(BOOL on) override
    {
        active = on;
        Log(std::string("active ") + (on ? "1" : "0"));
    }
    BOOL IsActive() override { return active; }
    HWND GetHWnd() override { return window; }
    int GetParentRow(int) override { return -1; }
    void ClearRows() override {}
    void Rebuild() override {}
    void SetSpareFlag() override {}
    DWORD GetTreeEntryIndex() override { return 0; }

    std::string name;
    BOOL visible = FALSE;
    BOOL active = FALSE;
    // GetHWnd answers this; a test that sets a window here still has to destroy it.
    HWND window = nullptr;

  private:
    void Log(const std::string& entry)
    {
        if (m_log)
            m_log->push_back(entry);
    }
    std::vector<std::string>* m_log;
};

} // namespace orvanetest
