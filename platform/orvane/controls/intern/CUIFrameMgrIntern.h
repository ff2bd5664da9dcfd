// The frame manager object, shared by its window-side half and the layout
// file reader and writer.
#pragma once

#include "CUIFrameIntern.h"

#include <map>
#include <string>
#include <vector>

namespace orvane_controls {

// Holds the settings shared by the frames and a list of their window handles. Frames are kept as
// HWNDs rather than object pointers, so a destroyed window leaves a stale handle to filter out,
// not a dangling CUIFrame pointer. Go through LiveFrames rather than reading m_frames directly.
class CUIFrameMgr final : public ICUIFrameMgr {
  public:
    void SetAppHWnd(HWND hApp) override { m_app = hApp; }
    HWND GetAppHWnd() override { return m_app; }
    // The pointer refers to the manager's own string and may dangle after the next SetConfigFile;
    // copy the text to keep it longer.
    const char* GetConfigFile() override { return m_configFile.c_str(); }
    // A null path is stored as an empty string, since std::string cannot be assigned from null.
    void SetConfigFile(const char* path) override { m_configFile = path ? path : ""; }
    const char* GetCUIDirectory() override;
    void SetReservedSize(DWORD edge, int size) override;
    int GetReservedSize(DWORD edge) override;
    void RecalcLayout(BOOL) override;
    int GetPanelSize(DWORD edge, BOOL) override;
    HWND CreateCUIFrameWindow(HWND parent, const char* name, int x, int y, int w, int h) override;
    ICUIFrame* GetICUIFrame(const char* name) override;
    BOOL DockCUIWindow(HWND hFrame, DWORD edge, RECT*, BOOL) override;
    BOOL FloatCUIWindow(HWND hFrame, RECT* rect, BOOL) override;
    void HideFloaters(BOOL hide) override;
    BOOL AllFloatersAreHidden() override;
    void ExpertMode(BOOL on) override;
    BOOL GetExpertMode() override { return m_expert; }
    void EnableAllCUIWindows(BOOL enable) override;
    int GetImageSize() override { return m_imageSize; }
    void SetImageSize(int size) override;
    int GetTextButtonWidth() override { return m_textButtonWidth; }
    void SetTextButtonWidth(int w) override;
    BOOL GetHorizTextButtons() override { return m_horizText; }
    // Any nonzero value is stored as TRUE, so the getter's answer can be compared with TRUE
    // directly.
    void HorizTextButtons(BOOL on) override { m_horizText = on ? TRUE : FALSE; }
    BOOL GetFixedWidthTextButtons() override { return m_fixedText; }
    void FixedWidthTextButtons(BOOL on) override { m_fixedText = on ? TRUE : FALSE; }
    DWORD GetLockLayout() override { return m_lock; }
    // Replaces the whole word; to change a single bit, start from GetLockLayout and write the
    // combined value back.
    void SetLockLayout(DWORD word) override { m_lock = word; }

    BOOL CreateSystemWindows(BOOL reset) override;
    void DeleteSystemWindows(BOOL all) override;
    BOOL LoadBitmapImages() override;
    void ResetIconImages() override;
    BOOL ReadConfig() override;
    BOOL WriteConfig() override;
    void SetDefaultData(CUIFrameMsgHandler* handler, HIMAGELIST images16, HIMAGELIST images24) override;
    CUIFrameMsgHandler* GetDefaultHandler() override { return m_defaultHandler; }
    // Only 16 selects the small list; any other size, 32 for example, gets the 24 list. The answer
    // is null until a list has been set.
    HIMAGELIST GetDefaultImageList(int size) override { return size == 16 ? m_images16 : m_images24; }
    void SetMacroButtonStates(BOOL force) override;
    BOOL ProcessCUIMenu(HWND hwnd, POINT point) override;
    // Counts through LiveFrames, so the number can drop between two calls when a frame window is
    // destroyed.
    int GetCount() override { return static_cast<int>(LiveFrames().size()); }
    ICUIFrame* GetFrame(int index) override;
    BOOL IsFloating(HWND hwnd) override;
    ICustButton* GetICustButton(int id) override;
    ICustEdit* GetICustEdit(int id) override;
    HWND GetItemHwnd(int id) override;

    // Frames alive now, oldest first (destroyed ones drop out).
    std::vector<HWND> LiveFrames();

  private:
    std::vector<HWND> DockedOn(DWORD edge);

    HWND m_app = nullptr;
    std::string m_configFile;
    std::string m_cuiDirectory;
    int m_reserved[4] = {0, 0, 0, 0};
    std::vector<HWND> m_frames;
    // The tool last found for an id (GetItemHwnd).
    std::map<int, HWND> m_items;
    // Frames expert mode hid, shown again when it ends.
    std::vector<HWND> m_hiddenByExpert;
    BOOL m_expert = FALSE;
    BOOL m_floatersHidden = FALSE;
    // Matches the 24 list in GetDefaultImageList, so the initial size and the fallback there
    // agree.
    int m_imageSize = 24;
    int m_textButtonWidth = 50;
    BOOL m_horizText = FALSE;
    BOOL m_fixedText = FALSE;
    DWORD m_lock = 0;
    // The handler and both image lists are held as plain pointers and handles, and the class has
    // no destructor to release them. Whoever supplies them must keep them valid while the manager
    // can still hand them out.
    CUIFrameMsgHandler* m_defaultHandler = nullptr;
    HIMAGELIST m_images16 = nullptr;
    HIMAGELIST m_images24 = nullptr;
};

// Answers a reference, so callers work on the manager's own state and need no null check.
CUIFrameMgr& FrameManager();

} // namespace orvane_controls
