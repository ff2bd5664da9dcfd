// The main toolbar: the docked frame of tools across the top of the main
// window (undo and redo, linking, selection with its filter list, the
// transforms with the reference coordinate list, centre and constraints,
// mirror, array and align, the named selection field, the editors and the
// render buttons with the render type list), built when no UI layout gave
// the program one, and a hidden tabbed frame of macro buttons.  Every
// operation reaches its tool by command id through the frame manager, so
// that it works wherever a customised layout put the tool.
#pragma once

#include <orvane/controls/CUIFrame.h>

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

class ICustButton;
class ICustToolbar;
class INode;
class Matrix3;

namespace toolbarids {
constexpr int kHelpButton = 40208;
constexpr int kUndoButton = 50034;
constexpr int kRedoButton = 50035;
constexpr int kLinkButton = 50010;
constexpr int kBindButton = 50036;
constexpr int kSelectButton = 50027;
constexpr int kRegionFlyout = 50028;
constexpr int kSelectFilterList = 30100;
constexpr int kMoveButton = 50001;
constexpr int kRotateButton = 50002;
constexpr int kScaleFlyout = 50003;
constexpr int kRefCoordSysList = 30101;
constexpr int kCenterFlyout = 50009;
constexpr int kAxisX = 50004;
constexpr int kAxisY = 50006;
constexpr int kAxisZ = 50007;
constexpr int kPlaneFlyout = 50005;
constexpr int kManipulateButton = 50040;
constexpr int kArrayFlyout = 60120;
constexpr int kAlignFlyout = 50012;
constexpr int kNamedSelField = 50037;
constexpr int kRenderFlyout = 50031;
constexpr int kRenderTypeList = 30104;
// The seven flyout buttons whose entries are remembered, in slot order.
constexpr int kFlyoutButtons[7] = {kAlignFlyout,  kArrayFlyout,  kRegionFlyout, kScaleFlyout,
                                   kCenterFlyout, kRenderFlyout, kPlaneFlyout};
constexpr int kFlyoutCount = 7;
// Notification of the named selection field for a name typed and entered.
constexpr int kNameEntered = 10000;
// The floating transform type-in (a right click on a transform button).
constexpr int kTransformTypeInCommand = 40093;
constexpr int kUndoCommand = 40015;
constexpr int kRedoCommand = 40016;
constexpr int kLayoutItemCount = 37;
// The reference coordinate list: six systems, a divider, "pick", a
// divider, then the picked nodes newest first.
constexpr int kRefPickEntry = 7;
constexpr int kFirstPickedEntry = 9;
constexpr int kMaxPickedNodes = 4;
// The selection filter list: six fixed filters, a divider, the
// combinations entry, a divider, then the combinations and the registered
// filters.
constexpr int kFixedFilters = 6;
constexpr int kCombinationsEntry = 7;
constexpr int kFirstCombinationEntry = 9;
constexpr int kMaxCombinations = 32;
} // namespace toolbarids

class MainToolbar final {
  public:
    // The one toolbar, made on the main window at start-up: its image
    // lists (once per process), its message handler and, when the frame
    // manager has none of their names, its two frames.
    static MainToolbar* Create(HWND mainWindow);
    static MainToolbar* Get();
    // Frees the image lists and the handler (the frames go with the main
    // window).
    static void Destroy();

    HWND MainWindow() const { return m_main; }
    // The frame holding the toolbar's tools, or null.
    HWND FrameWindow() const;
    HIMAGELIST Images(int size) const { return size == 24 ? m_images24 : m_images16; }

    // Adds the item of a layout index (a separator of the width for -1).
    void AddButtons(ICustToolbar* toolbar, int index, int separatorWidth = 6);
    // The items' own state again after a UI layout was loaded.
    void InitControls();
    void ResetState();
    // The frames' message handler: a process-wide object that answers
    // nothing once the toolbar is gone, since frames may outlive it.
    static CUIFrameMsgHandler* Handler();
    LRESULT ProcessMessage(UINT message, WPARAM wParam, LPARAM lParam);

    // ---- buttons by command id (wherever a layout put them) ----
    ICustButton* Button(int id) const;
    HWND Item(int id) const;
    void SetButtonCheck(int id, BOOL checked);
    BOOL IsButtonChecked(int id) const;
    int EnableButton(int id, BOOL enabled);
    BOOL IsButtonEnabled(int id) const;
    BOOL SetFlyout(int id, int entry);
    int GetFlyout(int id) const;
    void EnableAxisButton(int which, BOOL enabled);
    int GetRenderType() const;
    void SetRenderType(int entry);

    // ---- the named selection field ----
    void ClearNamedSelSetField();
    void SetNamedSelSetField(const char* text);
    void ResetNamedSelSetList();
    void AddNamedSelSet(const char* name);
    void EnableNamedSelSetField(BOOL enabled);
    // What Enter in the field's edit does (subclassed, below).
    void NamedSelSetEntered();

    // ---- the selection filter list ----
    void FillSelectFilterList(int entry);
    // 0-5 the fixed filters, -1 a divider, -2 the combinations entry, the
    // entry less 3 for combinations and registered filters.
    int GetSelectFilter() const;
    void SetSelectFilter(int entry);
    // The dialog's chosen index -1 (Cancel) leaves entry 0.
    void ChooseSelectFilter();

    // ---- the reference coordinate list ----
    void FillRefCoordSysList(bool keepSelection);
    int GetRefCoordSysIndex() const;
    BOOL SetRefCoordSysIndex(int index);
    BOOL EnableRefCoordSys(BOOL enable);
    int RememberedRefCoordSysIndex() const { return m_refIndex; }

    // ---- tips ----
    std::string TooltipText(int id) const;

  private:
    MainToolbar() = default;
    void BuildMainFrame();
    void BuildMacroFrame();
    void SetUpItem(int id);
    void FillRenderTypeList();
    void SubclassNamedSelEdit();
    LRESULT OnCommand(WPARAM wParam, LPARAM lParam);
    LRESULT OnNotify(LPARAM lParam);
    static LRESULT CALLBACK NamedSelEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam);

    HWND m_main = nullptr;
    HIMAGELIST m_images16 = nullptr;
    HIMAGELIST m_images24 = nullptr;
    int m_flyouts[toolbarids::kFlyoutCount] = {};
    int m_refIndex = -1;
    BOOL m_transformEnabled[3] = {TRUE, TRUE, TRUE};
    bool m_tipShowing = false;
    std::string m_tipText;
};

// The picked nodes of the reference coordinate list, newest first
// (status/RefCoordSys.cpp).
int RefCoordSysNodeCount();
INode* RefCoordSysNode(int i);
void AddPickedRefCoordSysNode(INode* node);
void StartRefCoordSysPick();
void ClearRefCoordSysNodes();
void GetRefCoordSysTMAt(int index, Matrix3& tm);
bool GetRefCoordSysNameAt(int index, std::string& name);
