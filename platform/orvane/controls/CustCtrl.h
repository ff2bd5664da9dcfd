// The custom controls: real Win32 window classes registered by
// InitCustomControls, each with an interface reached through its Get/Release
// accessor.  A Get on a window of another class answers null.  The
// interfaces live as long as their window; Release is kept for callers that
// pair every Get with it and does nothing harmful when the window is gone.
#pragma once

#include <orvane/Export.h>
#include <orvane/controls/ControlIds.h>

#include <windows.h>
#include <commctrl.h>

// Registers every custom control class; safe to call more than once.
ORVANE_API BOOL InitCustomControls(HINSTANCE hInst);
// Switch /g: flat brushes instead of patterned ones.
ORVANE_API void MakeBrushesSolid(int solid);
ORVANE_API int BrushesAreSolid();

// Shared part of every control.
class ICustomControl {
  public:
    virtual HWND GetHwnd() = 0;
    virtual void Enable(BOOL onOff = TRUE) = 0;
    virtual void Disable() = 0;
    virtual BOOL IsEnabled() = 0;

  protected:
    ~ICustomControl() = default;
};

// ---- spinner ----
class ISpinnerControl : public ICustomControl {
  public:
    virtual float GetFVal() = 0;
    virtual int GetIVal() = 0;
    virtual void SetAutoScale(BOOL on = TRUE) = 0;
    virtual void SetScale(float scale) = 0;
    virtual void SetValue(float value, int notify) = 0;
    virtual void SetValue(int value, int notify) = 0;
    virtual void SetLimits(int min, int max, int limitCurrent = TRUE) = 0;
    virtual void SetLimits(float min, float max, int limitCurrent = TRUE) = 0;
    // Links the spinner to an edit ("CustEdit") that shows its value and
    // takes typed values on Enter or focus loss.
    virtual void LinkToEdit(HWND hEdit, int editType) = 0;
    virtual void SetIndeterminate(BOOL on = TRUE) = 0;
    virtual BOOL IsIndeterminate() = 0;
};

ORVANE_API ISpinnerControl* GetISpinner(HWND hCtrl);
ORVANE_API void ReleaseISpinner(ISpinnerControl* spinner);
// Finds the spinner and its edit in a dialog, links them and sets limits
// and value.  Answers null when the spinner id is not a spinner.
ORVANE_API ISpinnerControl* SetupIntSpinner(HWND hDlg, int spinId, int editId, int min, int max, int value);
ORVANE_API ISpinnerControl* SetupFloatSpinner(HWND hDlg, int spinId, int editId, float min, float max, float value,
                                              float scale = 0.1f);

// ---- edit ----
class ICustEdit : public ICustomControl {
  public:
    virtual void GetText(char* text, int max) = 0;
    virtual void SetText(const char* text) = 0;
    virtual void SetText(int value) = 0;
    virtual void SetText(float value, int precision = 3) = 0;
    virtual int GetInt(BOOL* valid = nullptr) = 0;
    virtual float GetFloat(BOOL* valid = nullptr) = 0;
    // On: Enter sends CC_EDIT_ENTER to the parent instead of being eaten.
    virtual void WantReturn(BOOL on) = 0;
    // True once after an Enter while WantReturn is on.
    virtual BOOL GotReturn() = 0;
    virtual void GiveFocus() = 0;
    virtual BOOL HasFocus() = 0;
    // On: Enter moves the focus to the next control of the dialog.
    virtual void SetNextOnEnter(BOOL on) = 0;
    virtual void SetLeading(int pixels) = 0;
    virtual void SetBold(BOOL on) = 0;
    virtual BOOL IsBold() = 0;
    virtual void SetOption(int option) = 0;
    virtual int GetOption() = 0;
};

ORVANE_API ICustEdit* GetICustEdit(HWND hCtrl);
ORVANE_API void ReleaseICustEdit(ICustEdit* edit);

// ---- button ----
struct FlyOffData {
    int iOutEn;
    int iInEn;
    int iOutDis;
    int iInDis;
};

class ICustButton : public ICustomControl {
  public:
    virtual void SetType(int type) = 0; // CBT_PUSH / CBT_CHECK
    virtual int GetType() = 0;
    virtual void SetCheck(BOOL checked) = 0;
    virtual BOOL IsChecked() = 0;
    virtual void SetHighlightColor(COLORREF colour) = 0;
    // Highlight from the colour manager's own colour ids.
    virtual void SetHighlightColorId(DWORD colorId) = 0;
    virtual COLORREF GetHighlightColor() = 0;
    virtual void SetImage(HIMAGELIST images, int iOutEn, int iInEn, int iOutDis, int iInDis, int w, int h) = 0;
    virtual void SetText(const char* text) = 0;
    virtual void GetText(char* text, int max) = 0;
    virtual void SetTooltip(BOOL on, const char* text) = 0;
    virtual void SetRightClickNotify(BOOL on) = 0;
    virtual void SetButtonDownNotify(BOOL on) = 0;
    virtual void SetFlyOff(int count, const FlyOffData* data, int timeOut, int init, int dir = FLY_DOWN) = 0;
    virtual void SetFlyOffSetting(int setting) = 0;
    virtual int GetCurFlyOff() = 0;
    virtual void SetCurFlyOff(int index, BOOL notify = FALSE) = 0;
    virtual BOOL IsPressed() = 0;
};

ORVANE_API ICustButton* GetICustButton(HWND hCtrl);
ORVANE_API void ReleaseICustButton(ICustButton* button);

// ---- status field ----
class ICustStatus : public ICustomControl {
  public:
    virtual void SetText(const char* text) = 0;
    virtual void GetText(char* text, int max) = 0;
    virtual void Repaint() = 0;
};

ORVANE_API ICustStatus* GetICustStatus(HWND hCtrl);
ORVANE_API void ReleaseICustStatus(ICustStatus* status);

// ---- colour swatch ----
class IColorSwatch : public ICustomControl {
  public:
    virtual COLORREF SetColor(COLORREF colour, int notify = FALSE) = 0; // answers the old colour
    virtual COLORREF GetColor() = 0;
    virtual void SetName(const char* name) = 0;
    virtual void GetName(char* name, int max) = 0;
    virtual void Activate() = 0;
};

ORVANE_API IColorSwatch* GetIColorSwatch(HWND hCtrl, COLORREF colour, const char* title);
ORVANE_API IColorSwatch* GetIColorSwatch(HWND hCtrl);
ORVANE_API void ReleaseIColorSwatch(IColorSwatch* swatch);
ORVANE_API void RefreshAllColorSwatches();

// ---- toolbars ----
class CUIFrameMsgHandler;

// One tool of a toolbar.  Build it with the helpers below.
struct ToolItem {
    int kind = TI_BUTTON;
    int id = 0;
    int type = CBT_PUSH; // buttons
    int images[4] = {-1, -1, -1, -1};
    int imageW = 16, imageH = 15;
    int width = 0, height = 0;
    int layout = 0;
    int helpId = 0;
    const char* className = nullptr; // other controls
    DWORD style = 0;
    int yOffset = 0;
    BOOL fixed = FALSE;  // status fields
    int actionTable = 0; // macro buttons
    int actionId = 0;
    const char* label = nullptr;   // text shown on a text button
    const char* tooltip = nullptr; // the tool's own tip text
};

inline ToolItem ToolButtonItem(int type, int iOutEn, int iInEn, int iOutDis, int iInDis, int imageW, int imageH, int w,
                               int h, int id, int layout = 0, int helpId = 0)
{
    ToolItem item;
    item.kind = TI_BUTTON;
    item.type = type;
    item.images[0] = iOutEn;
    item.images[1] = iInEn;
    item.images[2] = iOutDis;
    item.images[3] = iInDis;
    item.imageW = imageW;
    item.imageH = imageH;
    item.width = w;
    item.height = h;
    item.id = id;
    item.layout = layout;
    item.helpId = helpId;
    return item;
}

inline ToolItem ToolSeparatorItem(int w, int h = 16)
{
    ToolItem item;
    item.kind = TI_SEPARATOR;
    item.width = w;
    item.height = h;
    return item;
}

inline ToolItem ToolOtherItem(const char* className, int w, int h, int id, DWORD style = 0, int yOffset = 0)
{
    ToolItem item;
    item.kind = TI_OTHER;
    item.className = className;
    item.width = w;
    item.height = h;
    item.id = id;
    item.style = style;
    item.yOffset = yOffset;
    return item;
}

inline ToolItem ToolStatusItem(int id, int w, BOOL fixed)
{
    ToolItem item;
    item.kind = TI_STATUS;
    item.id = id;
    item.width = w;
    item.fixed = fixed;
    return item;
}

// A button that runs an action of an action table when clicked and shows
// the action's checked and enabled states.
inline ToolItem ToolMacroItem(int actionTable, int actionId, int id, const char* label = nullptr,
                              const char* tooltip = nullptr, int w = 0, int h = 0)
{
    ToolItem item;
    item.kind = TI_MACRO;
    item.actionTable = actionTable;
    item.actionId = actionId;
    item.id = id;
    item.label = label;
    item.tooltip = tooltip;
    item.width = w;
    item.height = h;
    return item;
}

class ICustToolbar : public ICustomControl {
  public:
    virtual void SetImage(HIMAGELIST images) = 0;
    virtual void AddTool(const ToolItem& item, int pos = -1) = 0;
    // Deletes `count` tools from `start` (-1: to the end).
    virtual void DeleteTools(int start, int count = -1) = 0;
    virtual void DeleteAllTools() = 0;
    virtual int GetNumItems() = 0;
    virtual ICustButton* GetICustButton(int id) = 0;
    virtual ICustEdit* GetICustEdit(int id) = 0;
    virtual ICustStatus* GetICustStatus(int id) = 0;
    virtual HWND GetItemHwnd(int id) = 0;
    virtual void SetSetting(BOOL on) = 0;
    virtual void Refresh() = 0;
    virtual void SetTopBorder(BOOL on) = 0;
    virtual void SetBottomBorder(BOOL on) = 0;
    virtual void LinkToCUIFrame(HWND hFrame, CUIFrameMsgHandler* handler) = 0;
};

ORVANE_API ICustToolbar* GetICustToolbar(HWND hCtrl);
ORVANE_API void ReleaseICustToolbar(ICustToolbar* toolbar);
// The vertical toolbar offers the same operations.
ORVANE_API ICustToolbar* GetIVertToolbar(HWND hCtrl);
ORVANE_API void ReleaseIVertToolbar(ICustToolbar* toolbar);
