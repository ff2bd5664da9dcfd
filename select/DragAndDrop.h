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

class FPParams;
class INode;
class MouseCallBack;

namespace DragDrop {

// The program's manager (also the core interface `dragAndDrop`).
IDragAndDropMgr& Manager();
// The handler every window registered without one gets.
DragAndDropHandler& DefaultHandler();

// Shell drops on a registered window (WM_DROPFILES).
BOOL HandleDroppedFiles(HWND window, HDROP drop);
// A bitmap dropped on a node: a standard material showing the bitmap as its
// diffuse map replaces the node's material, as one undo step.
bool AssignDroppedBitmap(INode* node, const char* file);
// Hands a drawing file to the drawing linker (the global utility plug-in
// of DRAWING_LINKER_CLASS_ID and its interface), quiet unless the import
// settings are to be shown.  True when it linked the file; false when
// there is no linker.
bool LinkDrawing(const char* file, bool showSettings);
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

// ---- drop scripts (macro scripts with "droppable" and "drop" handlers) ----
// Where a drop is, as the scripts' first argument.
constexpr char kDropPlaceViewport[] = "viewport";
constexpr char kDropPlaceOutside[] = "kiv";
constexpr int kDropScriptParamCount = 3;
// The scripts' parameters: the place, the node under the point (or null)
// and the point (client coordinates over a viewport, else screen ones).
void DropScriptParams(FPParams& params, bool overViewport, INode* node, POINT point);
// Runs one handler of the script: the macro-script directory's status
// (1 ran, -1 missing, else an error); `answer` takes a true result.
int RunDropScriptHandler(const DropScriptMacro* script, const char* handler, FPParams* params, bool* answer);
// The drag question the program installs at start-up
// (DropScriptDropType::dragQuestion): "droppable" answered true, or the
// script has no such handler.
bool AskDropScript(void* script, FPParams* params, bool over);
// A drop: "droppable", then "drop" when it answered true or is missing.
// Done exactly when "droppable" ran.
bool RunDropScript(const DropScriptMacro* script, FPParams* params);

} // namespace DragDrop
