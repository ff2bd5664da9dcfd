// Drag and drop onto the program's windows.  The manager registers windows
// as drop targets for OLE drags and for shell file drops, keeps a chain of
// drop handlers per window and gives each drop to the first handler that
// takes it, or to the nearest registered ancestor window.  The default
// handler decides what a dropped file does: a scene is merged (or opened),
// another format imported, a bitmap becomes a viewport background, a script
// runs; merged and imported objects then follow the mouse until a click
// puts them down (the drop-placement mode).
#pragma once

#include <orvane/interact/DragAndDrop.h>

#include <tessal/IPoint2.h>

#include <windows.h>

class INode;
class MouseCallBack;

namespace DragDrop {

// The program's manager (also the core interface `dragAndDrop`).
IDragAndDropMgr& Manager();
// The handler every window registered without one gets.
DragAndDropHandler& DefaultHandler();

// Shell drops on a registered window (WM_DROPFILES).
BOOL HandleDroppedFiles(HWND window, HDROP drop);
// The node under the drop in progress, else null.
INode* ImportContextNodeOfDrop();
// The window's drop target as OLE sees it, or null (for tests).
IDropTarget* TargetOf(HWND window);

// "Drag And Drop" settings.
constexpr int kOnDropFileMerge = 2;
constexpr int kOnDropFileXRef = 1;

// ---- the placement of dropped objects (the drop-placement mode) ----
void BeginDropPlacement(MouseCallBack* callback, BYTE singleNode);
void EndDropPlacement(MouseCallBack* callback);
int DropPlaceMouseProc(MouseCallBack* callback, HWND hwnd, int msg, int point, int flags, IPoint2 m);
// The name the temporary group is made from.
constexpr char kPlaceGroupName[] = "DADPLACEGROUP";

// A script that came in a package or from an address runs only after the
// user agreed (Yes/No through the modal seam).
bool AgreeToRunScript(const char* path);

} // namespace DragDrop
