// The user-interface extension: the optional plug-in object (superclass
// 0x1040) that lays out a panel of its own in the main window, and the
// interface object and tables through which it drives the main toolbar and
// the menu.  Nothing sets the front-end name today, so normally no
// extension exists and every operation here takes its "none" path.
#pragma once

#include <windows.h>

class Interface;
class IUIExtension;

// What the program asks of the extension object.  The plug-in's class
// derives from it; the application keeps the object it created.
class FrontEndController {
  public:
    // Hands the object the extension interface and the core interface
    // once the panels exist.
    virtual void Init(IUIExtension* extension, Interface* ip) = 0;
    // kFrontEnd* bits, read before each layout pass.
    virtual DWORD GetLayoutFlags() = 0;
    // The layout pass is done.
    virtual void LayoutDone() = 0;
    // A main-window command (its extension index, or the id when it has
    // none) with its notification code; nonzero when handled.
    virtual int ProcessCommand(int indexOrId, int code) = 0;
    // WM_INITMENU of the main menu; nonzero when handled.
    virtual int ProcessInitMenu(HMENU menu) = 0;
    // After each announced change of the node selection; an extension that
    // shows no selection leaves it alone.
    virtual void SelectionChanged() {}

  protected:
    ~FrontEndController() = default;
};

// Layout flags of the extension.
constexpr DWORD kFrontEndHideToolbar = 2;
constexpr DWORD kFrontEndHideCommandPanel = 4;
constexpr DWORD kFrontEndCommandPanelOp = 8;

// The application's extension object; null when there is none.
FrontEndController* GetFrontEnd();
// The one interface object handed to the extension.
IUIExtension* GetUIExtensionInterface();

// The command index of a main-window command id; -1 when it has none.
int FindUIIndexOfCommand(int command);
// The main menu's item text of a command of the extension's command table;
// null when the table has no text for it.
const char* MainMenuTextOfCommand(int command);
// 1 when `flag` is 0, else 0.
int InvertFlag(int ignored, int flag);
// The main toolbar command of button index 0-29; -1 outside.
int ToolbarCommandIdFromIndex(int index);
// The button index of a main toolbar command; -1 when it has none.
int FindToolbarButtonIndex(int command);

// The extension's two operations the main window uses; 0 (not handled)
// when the application has no extension.
int UIExtensionHandleCommand(int indexOrId, int code);
int UIExtensionHandleMenuInit(HMENU menu);
