// The application interface: the one boundary through which the core,
// plug-ins and the scripting engine reach the program.  Orvane declares it;
// the program implements it.  Plug-ins call it by position: the 29
// function-publishing positions come first, then the 513 operations below in
// their fixed order (the trailing comment is each one's position).  No
// virtual destructor, no new virtual function anywhere but at the end.
//
// Every operation has a neutral body (nothing, 0, false, null, identity)
// so the program can bring the families in one by one; the two that answer
// a reference to a bitmap record are pure.
#pragma once

#include <orvane/FunctionPublishing.h>
#include <orvane/Interval.h>

#include <orvane/INodeTab.h>

#include <baskel/CStr.h>
#include <baskel/NameTab.h>
#include <tessal/Box3.h>
#include <tessal/IPoint2.h>
#include <tessal/Matrix3.h>
#include <tessal/Point3.h>
#include <tessal/Quat.h>

#include <objidl.h>

// The classes named here appear below behind pointers and references, so a declaration is enough
// and their headers stay out of this one. A caller still needs the full class to use one: turning
// an INode* into the ReferenceTarget* that RedrawViewsAt takes, for instance, compiles only where
// INode.h has been included.
class LogSys;
class DllDir;
class ClassDesc;
class ReferenceTarget;
class Atmospheric;
class Bitmap;
class BitmapInfo;
class CancelCallback;
class CommandMode;
class CommandModeChangedCallback;
class Control;
class CoordSysChangeCallback;
class DisplayFilterCallback;
class Effect;
class EventUser;
class ExclList;
class FrameRendParams;
class HitLog;
class HitRegion;
class INode;
class IRollupWindow;
class ITrackView;
class MacroRecorder;
class ModContextList;
class MouseManager;
class Mtl;
class MtlBaseLib;
class NameEnumCallback;
class NameMaker;
class Object;
class OsnapManager;
class PickModeCallback;
class PickNodeCallback;
class RedrawViewsCallback;
class RendParams;
class RendProgressCallback;
class Renderer;
class RightClickMenuManager;
class SelectByNameFilter;
class SelectFilterCallback;
class ShadowType;
class SnapInfo;
class SoundObj;
class Texmap;
class TimeChangeCallback;
class TrackViewFilter;
class ViewExp;
class ViewParams;
class ViewWindow;
class ViewportDisplayCallback;

// A plug-in's say in closing the program.  Registered through
// RegisterExitCallback (position 190) and asked, in the order of
// registration, once the user has agreed to close: FALSE keeps the program
// running.  The plug-in owns the object and unregisters it before it goes.
class ExitCallback {
  public:
    // The first virtual function of this class, so it holds position 0 in the table the program
    // calls through. Declaring another virtual function above it would move it, and plug-ins built
    // earlier would then receive the wrong call.
    virtual BOOL Exit(HWND window) = 0;

  protected:
    // Protected and not virtual: code that holds an ExitCallback* cannot delete it, which leaves
    // destruction to the plug-in that knows the full type. A virtual destructor would also add an
    // entry to the table, which plug-ins already built would not have.
    ~ExitCallback() = default;
};

// Positions count from 0, so the last one is 29 + 513 - 1 = 541. With 8-byte table entries
// position 190 lies 190 * 8 = 1520 bytes in, with 4-byte entries 760. A built plug-in has that
// offset fixed in its code, so inserting, removing or reordering a declaration sends it to another
// function with no error at load time. Do not overload an existing name either: Microsoft's
// compiler groups overloads of one name together in the table, which moves the entries after them.
class ORVANE_API Interface : public FPInterfaceDesc {
  public:
    // ---- 29: Views, redraw, command modes and prompts ----
    virtual HFONT GetMainFont();                                                    // 29
    // The time is passed in and has no default, so a caller that means the current time passes the
    // answer of GetTime (position 179).
    virtual void RedrawViewsAt(TimeValue, DWORD, ReferenceTarget*);                 // 30
    virtual void SetActiveViewport(HWND);                                           // 31
    // Null is the neutral answer of an operation that returns a pointer, so test the result before
    // using it. ReleaseViewExp (position 136) is the operation that takes a ViewExp back.
    virtual ViewExp* GetActiveViewExp();                                            // 32
    // This and the next position answer the general BaseInterface, not an Interface. A caller has
    // to convert the result before it can reach the operations declared in this class.
    virtual BaseInterface* GetThisInterface();                                      // 33
    virtual BaseInterface* GetThisInterface2();                                     // 34
    virtual HWND GetMainWindow();                                                   // 35
    virtual void ForceCompleteRedraw(BOOL);                                         // 36
    virtual void displayActiveCameraViewWithMultiPassEffect();                      // 37
    virtual BOOL setActiveViewportTransparencyDisplay(float);                       // 38
    // The state is read back as a count (position 41) and not as a BOOL, so calls can nest: after
    // two disables, one enable still leaves one outstanding. Pair each disable with an enable on
    // early returns and error paths too.
    virtual void DisableSceneRedraw();                                              // 39
    virtual void EnableSceneRedraw();                                               // 40
    virtual int GetSceneRedrawDisableCount();                                       // 41
    // Registration hands over a bare pointer and gives back no handle, and the unregister call
    // finds the entry by that pointer. The caller therefore keeps the pointer, and unregisters
    // before the object is destroyed. The two filter callback pairs that follow work in the same
    // way.
    virtual void RegisterRedrawViewsCallback(RedrawViewsCallback*);                 // 42
    virtual void UnregisterRedrawViewsCallback(RedrawViewsCallback*);               // 43
    virtual void RegisterSelectFilterCallback(SelectFilterCallback*);               // 44
    virtual void UnregisterSelectFilterCallback(SelectFilterCallback*);             // 45
    virtual void RegisterDisplayFilterCallback(DisplayFilterCallback*);             // 46
    virtual void UnregisterDisplayFilterCallback(DisplayFilterCallback*);           // 47
    virtual BOOL setSelectionType(BOOL, int);                                       // 48
    virtual void ActivateHostedView(HWND);                                          // 49
    virtual int SendHostedViewClick(HWND, int, int);                                // 50
    virtual int DoTrackPickDialog(HWND, TrackViewFilter*, const char*, DWORD);      // 51
    virtual int DoTrackPickMultiDialog(HWND, TrackViewFilter*, const char*, DWORD); // 52
    // Push, set and pop act on a stack of modes whose size and entries are read at positions 489
    // and 490. The stack holds pointers, so a mode object has to stay alive for as long as it is
    // on it.
    virtual int PushCommandMode(CommandMode*);                                      // 53
    virtual int SetCommandMode(CommandMode*);                                       // 54
    // Takes no mode and answers an int, not the mode that came off. Code that needs its mode again
    // keeps its own pointer. If another mode may have been pushed on top meanwhile, RemoveMode
    // (position 59) is the call that names the mode to take out.
    virtual int PopCommandMode();                                                   // 55
    virtual CommandMode* GetCommandMode();                                          // 56
    virtual int SetStdCommandMode(int);                                             // 57
    virtual int PushStdCommandMode(int);                                            // 58
    virtual int RemoveMode(CommandMode*);                                           // 59
    virtual void DeleteMode(CommandMode*);                                          // 60
    // There is one current pick callback, which GetCurPickCallback (position 63) answers.
    // ClearPickMode takes no argument, so code that wants to end just its own picking compares
    // that answer with its own pointer first.
    virtual int SetPickMode(PickModeCallback*);                                     // 61
    virtual void ClearPickMode();                                                   // 62
    virtual PickModeCallback* GetCurPickCallback();                                 // 63
    virtual int DoSelectByNameDialog(SelectByNameFilter*);                          // 64
    // Prompts are pushed and popped like command modes, so each push needs its own pop.
    // ReplacePrompt is the one to use for changing the text while a task runs: pushing for each
    // new text would leave entries behind that a single pop does not remove.
    virtual void PushPrompt(const char*);                                           // 65
    virtual void PopPrompt();                                                       // 66
    virtual void ReplacePrompt(const char*);                                        // 67
    virtual void DisplayTempPrompt(const char*, int);                               // 68
    virtual void RemoveTempPrompt();                                                // 69
    // Returns nothing, so the outcome has to be read from the arguments. The first CStr is a
    // reference and needs a variable of the caller's. The second is a pointer, written with & at
    // the call.
    virtual void DoChooseDirectoryDialog(HWND, const char*, CStr&, CStr*);          // 70
    virtual float GetAutoBackupTime();                                              // 71
    virtual void SetAutoBackupTime(float);                                          // 72
    virtual BOOL IsAutoBackupEnabled();                                             // 73
    virtual void EnableAutoBackup(BOOL);                                            // 74
    // The function has the Win32 thread shape, DWORD WINAPI f(LPVOID), and the last argument is
    // the pointer meant for it. A member function or a lambda with captures does not convert to
    // this type. Data passed through the pointer has to outlive its use by the function, which
    // matters when it is a local variable.
    virtual int ProgressStart(const char*, BOOL, LPTHREAD_START_ROUTINE, LPVOID);   // 75
    virtual int ProgressUpdate(float, BOOL, const char*);                           // 76
    virtual void ProgressEnd();                                                     // 77
    // Long work under a progress display asks this between its steps. Leaving the work early still
    // has to go through ProgressEnd, so that each ProgressStart is matched.
    virtual BOOL GetCancel();                                                       // 78
    virtual void SetCancel(BOOL);                                                   // 79
    // This is a setter with no unregister call beside it, so the object passed must stay alive
    // while the program may still call it.
    virtual void SetCancelCallback(CancelCallback*);                                // 80
    virtual float GetGridSpacing();                                                 // 81
    virtual int GetGridMajorLines();                                                // 82
    virtual void DisableStatusXYZ();                                                // 83
    virtual void EnableStatusXYZ();                                                 // 84
    virtual int ShowTypeInRotation(const AngAxis&);                                 // 85
    virtual void ShowTypeInValues(const Point3&, int);                              // 86
    virtual int SetNodeSelDisplayFlags(int);                                        // 87
    virtual int GetNodeSelDisplayFlagsDefault();                                    // 88
    virtual void SetFlyOffTime(int);                                                // 89
    virtual int GetFlyOffTime();                                                    // 90
    virtual HCURSOR GetSysCursor(int);                                              // 91
    virtual void SetCrossHairCur(BOOL);                                             // 92
    virtual BOOL GetCrossHairCur();                                                 // 93
    virtual void RealizeCreateMode();                                               // 94
    // The angle goes in by value and the snapped angle is the return value, so the caller's
    // variable keeps its old value unless the result is assigned to it. SnapPercentValue below
    // works the same way.
    virtual float SnapAngleValue(float, BOOL, BOOL);                                // 95
    virtual float SnapPercentValue(float);                                          // 96
    virtual BOOL IsObjectSnapActive();                                              // 97
    virtual int IsSnapRequired();                                                   // 98
    virtual BOOL IsSnapTypeOne(int);                                                // 99
    // The callback comes last and is an object, not a function pointer. It needs to live for the
    // length of this call, so a local variable in the caller serves, provided nothing else keeps
    // the pointer.
    virtual INode* PickNode(HWND, const IPoint2&, PickNodeCallback*);               // 100
    // The digit in these three names is not a position: types 2, 3 and 5 sit at 101, 102 and 103.
    // Their signatures are identical, so calling or overriding the wrong one compiles. The BOOL is
    // the return value, while the nodes hit are recorded in the caller's HitLog.
    virtual BOOL HitTestNodesType2(ViewExp*, const HitRegion*, int, HitLog&);       // 101
    virtual BOOL HitTestNodesType3(ViewExp*, const HitRegion*, int, HitLog&);       // 102
    virtual BOOL HitTestNodesType5(ViewExp*, const HitRegion*, int, HitLog&);       // 103

    // ---- 104: Command panel, toolbar and transform state ----
    virtual int CheckObsoleteCall(const char*, BOOL, int);                           // 104
    virtual int AddNamedSelSetToToolbar(const char*);                                // 105
    virtual void ClearNamedSelSetList();                                             // 106
    virtual void ClearCurNamedSelSet();                                              // 107
    virtual void SetCurNamedSelSet(const char*);                                     // 108
    virtual int RequestSubObjNamedSelRefresh();                                      // 109
    virtual int GetSubObjectLevel();                                                 // 110
    // BOOL is a typedef of int in Win32, so the compiler accepts the level and the flag in either
    // order. Exchanging them turns a request for level 2 with TRUE into level 1 with a nonzero
    // flag.
    virtual int SetSubObjectLevel(int, BOOL);                                        // 111
    virtual int GetNumSubObjectLevels();                                             // 112
    virtual int PassTaskText(const char*);                                           // 113
    virtual int GetTaskOption();                                                     // 114
    virtual void InvalidateModifyStack();                                            // 115
    virtual int PassModifyText(const char*);                                         // 116
    // Both lists are non-const references, so the caller supplies two variables and reads them
    // after the call. The tab holds INode pointers and does not own the nodes: deleting a node
    // leaves its pointer in the tab.
    virtual int GetModContexts(ModContextList&, INodeTab&);                          // 117
    virtual Object* GetCurEditObject();                                              // 118
    // The three ints in the middle have one type, so only their order tells them apart. A call
    // with two of them exchanged still compiles.
    virtual BOOL SubObHitTest(TimeValue, int, int, int, const HitRegion*, ViewExp*); // 119
    virtual BOOL IsSelectionLocked();                                                // 120
    // The lock is read as a BOOL, with no count as there is for scene redraw. Code that locks for
    // a short time should ask IsSelectionLocked first and unlock afterwards only if the selection
    // was free before, or it would undo a lock the user had set.
    virtual void LockSelection();                                                    // 121
    virtual void UnlockSelection();                                                  // 122
    // The index goes with GetSelNodeCount (position 124), and both describe the selection as it
    // stands. A loop that selects, deselects or deletes nodes can change the count and the order
    // under its own index, so gather the nodes in an INodeTab first and work from that.
    virtual INode* GetSelNode(int);                                                  // 123
    virtual int GetSelNodeCount();                                                   // 124
    virtual int EnableShowEndResult(BOOL);                                           // 125
    virtual BOOL GetShowEndResult();                                                 // 126
    virtual int SetShowEndResult(BOOL);                                              // 127
    virtual BOOL GetCrossing();                                                      // 128
    virtual void SetToolButtonState(int, BOOL);                                      // 129
    virtual BOOL GetToolButtonState(int);                                            // 130
    virtual int EnableToolButton(int, BOOL);                                         // 131
    virtual void EnableUndo(BOOL);                                                   // 132
    // Reads the panel's mode as a plain int, and the setter below takes the same int. To visit
    // another panel for a moment, keep this answer and pass it back at the end.
    virtual int GetCommandPanelTaskMode();                                           // 133
    virtual int SetCommandPanelTaskMode(int);                                        // 134
    virtual ViewExp* GetViewExp(HWND);                                               // 135
    // Takes the pointer by value and so cannot clear the caller's copy. Set that copy to null, or
    // let it go out of scope, so that it is not used after the release.
    virtual void ReleaseViewExp(ViewExp*);                                           // 136
    virtual int SetAnimateButtonEnabled(BOOL);                                       // 137
    virtual BOOL IsAnimateButtonEnabled();                                           // 138
    virtual int SetAnimateButtonState(BOOL);                                         // 139
    // Answers an int, while the unregister call answers nothing. A caller that acts on success can
    // check it here but has no result to check when it unregisters.
    virtual int RegisterCoordSysChangeCallback(CoordSysChangeCallback*);             // 140
    virtual void UnregisterCoordSysChangeCallback(CoordSysChangeCallback*);          // 141
    virtual int GetAxisConstraints();                                                // 142
    virtual void SetAxisConstraints(int);                                            // 143
    virtual void EnableAxisConstraints(int, BOOL);                                   // 144
    // Push takes the new constraint and Pop takes nothing, so the earlier value is kept for the
    // caller and comes back with the pop. SetAxisConstraints (position 143) keeps no earlier
    // value: a caller that uses it and wants to restore has to read position 142 first.
    virtual void PushAxisConstraints(int);                                           // 145
    virtual void PopAxisConstraints();                                               // 146
    virtual int GetCoordCenter();                                                    // 147
    virtual void SetCoordCenter(int);                                                // 148
    virtual void EnableCoordCenter(BOOL);                                            // 149
    virtual int GetRefCoordSys();                                                    // 150
    virtual void SetRefCoordSys(int);                                                // 151
    virtual int EnableRefCoordSys(BOOL);                                             // 152
    virtual int GetSelectFilter();                                                   // 153
    virtual int SetSelectFilter(int);                                                // 154
    virtual int GetNumberSelectFilters();                                            // 155
    // Text answered as const char* is not the caller's to change or free, since memory from one
    // module's runtime must not be released by another's. Copy it into a CStr if it has to outlast
    // later calls. The same care applies to the other operations that answer text.
    virtual const char* GetSelectFilterName(int);                                    // 156
    virtual BOOL GetDisplayFilter(int);                                              // 157
    virtual void SetDisplayFilter(int, BOOL);                                        // 158
    virtual int GetNumberDisplayFilters();                                           // 159
    // The class ids are passed beside the node, so the filter can be asked about a kind of object
    // without looking it up from the node. Both ids travel by value.
    virtual BOOL DisplayFilterIsNodeVisible(int, SClass_ID, Class_ID, INode*);       // 160
    virtual const char* GetDisplayFilterName(int);                                   // 161
    // The matrix is the return value and the BOOL* is a second output. The BOOL behind it should
    // be initialised by the caller, because a neutral body does not write to it.
    virtual Matrix3 GetTransformAxis(INode*, int, BOOL*);                            // 162
    virtual int GetNumAxis();                                                        // 163
    virtual int LockAxisTripods(BOOL);                                               // 164
    virtual BOOL AxisTripodLocked();                                                 // 165

    // ---- 166: Dialogs, rollups, time, callbacks, nodes and directories ----
    virtual int RegisterDlgWnd(HWND);                                                                        // 166
    virtual int UnRegisterDlgWnd(HWND);                                                                      // 167
    virtual int PushAccelTable(HWND, HACCEL);                                                                // 168
    // Takes the window and the table together, as the push did, so the caller has to keep both.
    // Remove the pair before the window or the table is destroyed.
    virtual int RemoveAccelTable(HWND, HACCEL);                                                              // 169
    virtual BaseInterface* GetActionManagerInterface();                                                      // 170
    virtual BaseInterface* GetMenuInterface();                                                               // 171
    virtual HWND AddRollupPageB(HINSTANCE, const char*, DLGPROC, const char*, LPARAM, DWORD, int);           // 172
    // Has exactly the signature of AddRollupPageB one position earlier, so exchanging the two
    // declarations would compile and still misdirect built plug-ins. The instance should be the
    // plug-in's own, since Win32 looks for a dialog template in the module it is given. The LPARAM
    // is pointer-sized and can carry the address of the object behind the page.
    virtual HWND AddRollupPage(HINSTANCE, const char*, DLGPROC, const char*, LPARAM, DWORD, int);            // 173
    virtual void DeleteRollupPage(HWND);                                                                     // 174
    virtual HWND ReplaceRollupPageB(HWND, HINSTANCE, const char*, DLGPROC, const char*, LPARAM, DWORD, int); // 175
    // The first HWND is the page being replaced and the answer is an HWND again. Store the answer
    // over the old handle: later calls such as DeleteRollupPage need the handle of the page now
    // shown.
    virtual HWND ReplaceRollupPage(HWND, HINSTANCE, const char*, DLGPROC, const char*, LPARAM, DWORD, int);  // 176
    virtual IRollupWindow* GetCommandPanelRollup();                                                          // 177
    // The arguments stand in the order of a Win32 window procedure, so a dialog procedure can pass
    // its own four on unchanged.
    virtual void RollupMouseMessage(HWND, UINT, WPARAM, LPARAM);                                             // 178
    virtual TimeValue GetTime();                                                                             // 179
    virtual void SetTime(TimeValue, BOOL);                                                                   // 180
    // The interval comes back by value, so editing the answer changes nothing in the program. To
    // move one end, keep the copy, change it and hand the whole interval to SetAnimRange.
    virtual Interval GetAnimRange();                                                                         // 181
    virtual int SetAnimRange(Interval);                                                                      // 182
    // A callback runs inside the call that changes the time. One that calls SetTime itself can be
    // entered again before it has returned, so it needs a guard of its own.
    virtual int RegisterTimeChangeCallback(TimeChangeCallback*);                                             // 183
    virtual void UnregisterTimeChangeCallback(TimeChangeCallback*);                                          // 184
    virtual int RegisterCommandModeChangedCallback(CommandModeChangedCallback*);                             // 185
    virtual void UnregisterCommandModeChangedCallback(CommandModeChangedCallback*);                          // 186
    // The BOOL belongs to the registration: the unregister and notify calls below take it again
    // beside the pointer. Keep the flag with the callback and pass the same value each time, as
    // the pointer alone does not repeat what was registered.
    virtual int RegisterViewportDisplayCallback(BOOL, ViewportDisplayCallback*);                             // 187
    // The capital R is part of this name, while most neighbours spell it Unregister. An
    // implementing class that writes the other spelling without override declares a new function,
    // and this position keeps its neutral body. With override the slip is a compile error.
    virtual void UnRegisterViewportDisplayCallback(BOOL, ViewportDisplayCallback*);                          // 188
    virtual void NotifyViewportDisplayCallbackChanged(BOOL, ViewportDisplayCallback*);                       // 189
    virtual int RegisterExitCallback(ExitCallback*);                                                         // 190
    // Calls must come in this order: register, then unregister with the same pointer, then destroy
    // the object. Destroying first would leave the program with a dangling pointer to ask when it
    // closes.
    virtual int UnregisterExitCallback(ExitCallback*);                                                       // 191
    virtual RightClickMenuManager* GetRightClickMenuHandler();                                               // 192
    virtual void RegisterDeleteUser(EventUser*);                                                             // 193
    virtual void UnregisterDeleteUser(EventUser*);                                                           // 194
    // The unique name comes back in the same CStr, as there is no return value. Pass a variable
    // holding the wanted name and read it afterwards; keep a copy if the original is still needed.
    virtual void MakeNameUnique(CStr&);                                                                      // 195
    virtual INode* CreateObjectNode(Object*);                                                                // 196
    // Answers an Object, not a node. To place it in the scene, pass the result to CreateObjectNode
    // (position 196), which answers the INode. The target and light creators nearby also stop at
    // the object.
    virtual Object* CreateCameraObject(int);                                                                 // 197
    virtual Object* CreateTargetObject();                                                                    // 198
    virtual Object* CreateLightObject(int);                                                                  // 199
    // A void* carries no type, so the caller's cast has to name the class the pointer was made
    // from. dynamic_cast does not accept a void*, and a static_cast to a different base gives a
    // wrong address when several bases are involved. Test for null before the cast is used.
    virtual void* CreateInstance(SClass_ID, Class_ID);                                                       // 200
    // Both arguments are nodes, so an object from CreateTargetObject needs a node of its own
    // first. The two have the same type, and the compiler will not notice if they are exchanged.
    virtual BOOL BindToTarget(INode*, INode*);                                                               // 201
    virtual BOOL IsCPEdgeOnInView();                                                                         // 202
    virtual void RecomputeNode(INode*, int, BOOL);                                                           // 203
    virtual INode* GetRootNode();                                                                            // 204
    virtual int InvalidateNodeRectOnly(INode*);                                                              // 205
    virtual void SelectSceneNode(INode*, BOOL);                                                              // 206
    virtual void DeselectSceneNode(INode*);                                                                  // 207
    // Takes a whole tab in one call, where SelectSceneNode takes one node. The tab is a non-const
    // reference, so it has to be a variable, and it is passed without &.
    virtual void SelectNodeTab(INodeTab&, BOOL, BOOL);                                                       // 208
    virtual int ClearNodeSelection(BOOL);                                                                    // 209
    virtual void AddLightToScene(INode*);                                                                    // 210
    virtual void AddGridToScene(INode*);                                                                     // 211
    // The matrix is a non-const reference, unlike the one INode::SetNodeTM takes. Pass a variable,
    // and keep a copy if its value is needed later, as this call is allowed to change it.
    virtual void SetNodeTMRelConstPlane(INode*, Matrix3&);                                                   // 212
    virtual void SetActiveGrid(INode*);                                                                      // 213
    virtual INode* GetActiveGrid();                                                                          // 214
    virtual void StopCreating();                                                                             // 215
    // The matrix goes by value, so later changes to the caller's variable do not reach the object
    // being made. NonMouseCreateFinish is the closing half and takes a matrix of its own.
    virtual Object* NonMouseCreate(Matrix3);                                                                 // 216
    virtual void NonMouseCreateFinish(Matrix3);                                                              // 217
    virtual const char* GetDir(int);                                                                         // 218
    virtual int GetPlugInEntryCount();                                                                       // 219
    virtual const char* GetPlugInDesc(int);                                                                  // 220
    virtual const char* GetPlugInDir(int);                                                                   // 221
    virtual int GetMapDirCount();                                                                            // 222
    // Used with GetMapDirCount one position earlier. AddMapDir can change the count, so ask for it
    // again after adding rather than keeping an old number.
    virtual const char* GetMapDir(int);                                                                      // 223
    virtual int AddMapDir(const char*);                                                                      // 224
    virtual float GetConeConstraint();                                                                       // 225
    virtual int DoExclusionListDialog(ExclList&, BOOL);                                                      // 226
    // Neither argument is const, so the signature does not promise that the name table is left
    // alone. The result arrives in the ExclList, as nothing is returned.
    virtual void ConvertNameTabToExclList(NameTab&, ExclList&);                                              // 227
    // The two BOOLs are outputs next to each other and of one type, so exchanging them compiles.
    // Look at them as well as at the pointer: a null material alone cannot tell one outcome from
    // another.
    virtual Mtl* DoMaterialBrowseDialog(HWND, DWORD, BOOL&, BOOL&);                                          // 228
    virtual void PutMtlToMtlEditor(Mtl*, int);                                                               // 229
    virtual Mtl* GetMtlFromMtlEditor(int);                                                                   // 230
    virtual MtlBaseLib* GetSceneMtls();                                                                      // 231
    virtual BOOL OkMtlForScene(Mtl*);                                                                        // 232

    // ---- 233: Scene files, groups, view backgrounds and playback ----
    virtual const char* GetCurFileName();                                    // 233
    virtual const char* GetCurFilePath();                                    // 234
    virtual const char* GetMatLibFileName();                                 // 235
    virtual void FileOpen();                                                 // 236
    // Answers an int where FileOpen above answers nothing. Code that goes on to discard the scene
    // should look at this result, since a save may not have taken place.
    virtual int FileSave();                                                  // 237
    virtual int FileSaveAs();                                                // 238
    virtual void SaveSelected(const char*);                                  // 239
    virtual int FileSaveSelected();                                          // 240
    virtual int FileReset(BOOL);                                             // 241
    virtual void FileMerge();                                                // 242
    virtual void FileHold();                                                 // 243
    virtual void FileFetch();                                                // 244
    virtual void FileOpenMatLib(HWND);                                       // 245
    virtual void FileSaveMatLib(HWND);                                       // 246
    virtual void FileSaveMatLibAs(HWND);                                     // 247
    virtual int FileImport();                                                // 248
    virtual int FileExport();                                                // 249
    virtual void LoadDefaultMatLib();                                        // 250
    // Loading can replace the nodes of the scene, so INode pointers and tabs gathered before the
    // call should not be used after it. Fetch them again from the root or by name.
    virtual int LoadFromFile(const char*, BOOL);                             // 251
    virtual BOOL SaveToFile(const char*);                                    // 252
    // Saves the nodes listed in the tab, while SaveSelected (position 239) is given just a file
    // name. No result comes back from either, so the caller cannot learn of a failure from the
    // call itself.
    virtual void SaveNodes(INodeTab&, const char*);                          // 253
    virtual int LoadMaterialLib(const char*, MtlBaseLib&);                   // 254
    virtual int SaveMaterialLib(const char*, MtlBaseLib&);                   // 255
    // Three BOOLs and an int stand in a row, and all four have the same underlying type. A
    // misplaced argument therefore compiles, so check the order here when changing a call. The
    // NameTab is a pointer, so it is passed with &.
    virtual int MergeFromFile(const char*, BOOL, BOOL, BOOL, int, NameTab*); // 256
    virtual int ImportFromFile(const char*, BOOL, DWORD);                    // 257
    // Has two DWORDs after the BOOL where ImportFromFile has one, so the argument list of an
    // import call cannot be carried over unchanged.
    virtual int ExportToFile(const char*, BOOL, DWORD, DWORD);               // 258
    virtual int GetBatchModeWord();                                          // 259
    virtual DWORD DoObjectColorDialog(DWORD, BOOL*);                         // 260
    // Takes the tab by pointer, so a call reads GroupNodes(&tab, ...), whereas FlashNodes a few
    // positions on takes it by reference. The group calls between them use the pointer form too.
    virtual INode* GroupNodes(INodeTab*, const char*, BOOL);                 // 261
    virtual void UngroupNodes(INodeTab*);                                    // 262
    virtual void ExplodeNodes(INodeTab*);                                    // 263
    virtual void OpenGroup(INodeTab*, BOOL);                                 // 264
    virtual void CloseGroup(INodeTab*, BOOL);                                // 265
    virtual void FlashNodes(INodeTab&);                                      // 266
    // The message is a non-const reference: pass the MSG that GetMessage or PeekMessage filled in.
    // Windows registered through RegisterDlgWnd and accelerator tables from PushAccelTable depend
    // on a message loop that goes through the program, so a plug-in's own loop should use this
    // rather than call DispatchMessage itself.
    virtual int TranslateAndDispatchMessage(MSG&);                           // 267
    virtual int RealTimeMessagePump();                                       // 268
    virtual int SetBkgImageName(const char*);                                // 269
    virtual const char* GetBkgImageName();                                   // 270
    virtual void SetBkgImageAspect(int);                                     // 271
    virtual int GetBkgImageAspect();                                         // 272
    virtual void SetBkgImageAnimate(BOOL);                                   // 273
    virtual BOOL GetBkgImageAnimate();                                       // 274
    // Three values are set in one call but read one at a time, the int at position 276 choosing
    // which. To change a single value, read the three, replace one and set them together.
    virtual void SetBkgFrameRange(int, int, int);                            // 275
    virtual int GetBkgFrameRangeVal(int);                                    // 276
    virtual void SetBkgORType(int, int);                                     // 277
    virtual int GetBkgORType(int);                                           // 278
    virtual void SetBkgStartTime(TimeValue);                                 // 279
    virtual TimeValue GetBkgStartTime();                                     // 280
    virtual void SetBkgSyncFrame(int);                                       // 281
    virtual int GetBkgSyncFrame();                                           // 282
    virtual int GetBkgFrameNum(TimeValue);                                   // 283
    virtual BOOL GetRealTimePlayback();                                      // 284
    virtual void SetRealTimePlayback(BOOL);                                  // 285
    virtual BOOL GetPlayActiveOnly();                                        // 286
    virtual void SetPlayActiveOnly(BOOL);                                    // 287
    // Answers an int, and IsAnimPlaying (position 290) tells the present state. Code that stops
    // playback for its own work should note that state first, and start again only if it was
    // playing.
    virtual int StartAnimPlayback(int);                                      // 288
    virtual void EndAnimPlayback();                                          // 289
    virtual BOOL IsAnimPlaying();                                            // 290
    virtual int GetPlaybackSpeed();                                          // 291
    virtual void SetPlaybackSpeed(int);                                      // 292
    virtual BOOL GetPlaybackLoop();                                          // 293
    virtual void SetPlaybackLoop(BOOL);                                      // 294
    virtual void BumpChangeCounter();                                        // 295
    // Keep the number and compare it later: 7 before and 8 after means something changed in
    // between. Test for a difference, not for a larger value, because an int that counts up can
    // wrap.
    virtual int GetChangeCounter();                                          // 296

    // ---- 297: Rendering ----
    virtual int OpenCurRendererNoView(ViewParams*, int, int, int); // 297
    // Takes a node and a view, where the position before takes ViewParams. Drive the current
    // renderer in this order: open it once, render the frames, then call CloseCurRenderer. Check
    // the int before rendering, as an open can fail.
    virtual int OpenCurRenderer(INode*, ViewExp*, int, int, int);  // 298
    virtual void CloseCurRenderer();                               // 299
    // The wrapped parameter list is still one declaration and one position, 300. The HWND and the
    // two pointers around it are passed explicitly, as none has a default. The frame's settings
    // come by reference and the Bitmap by pointer.
    virtual int CurRendererRenderFrame(TimeValue, Bitmap*, FrameRendParams&, HWND, RendProgressCallback*,
                                       ViewParams*);                           // 300
    virtual Renderer* NewDefaultRenderer();                                    // 301
    // From here to CloseRenderer the open, frame and close calls repeat those above with a
    // Renderer* in front. Pass the same renderer through the sequence: frames rendered or closed
    // on another one leave the first still open.
    virtual int OpenRendererNoViewNode(Renderer*, ViewParams*, int, int, int); // 302
    virtual int OpenRenderer(Renderer*, INode*, ViewExp*, int, int, int);      // 303
    virtual int RendererRenderFrame(Renderer*, TimeValue, Bitmap*, FrameRendParams&, HWND, RendProgressCallback*,
                                    ViewParams*);                     // 304
    virtual void CloseRenderer(Renderer*);                            // 305
    virtual Renderer* GetCurrentRenderer();                           // 306
    virtual Renderer* GetProductionRenderer();                        // 307
    virtual Renderer* GetDraftRenderer();                             // 308
    // Reaches the renderers by mode number, the kind of number GetRenderMode (position 317)
    // answers, while the three calls above each name one directly. The pointers can be equal, so
    // compare them before treating two as separate renderers.
    virtual Renderer* GetRendererByMode(int);                         // 309
    virtual int AssignCurRenderer(Renderer*);                         // 310
    virtual int AssignProductionRenderer(Renderer*);                  // 311
    virtual int AssignDraftRenderer(Renderer*);                       // 312
    virtual int AssignRendererByMode(int, Renderer*);                 // 313
    // The flag version of ChangeRenderMode two positions on. As BOOL is int, a mode number passed
    // here by mistake compiles: mode 2 and mode 1 would both arrive simply as nonzero. The two
    // could not share one name either, because their signatures would be the same.
    virtual int ChangeRenderModeFlag(BOOL);                           // 314
    virtual BOOL IsDraftRenderMode();                                 // 315
    virtual int ChangeRenderMode(int);                                // 316
    virtual int GetRenderMode();                                      // 317
    virtual BaseInterface* GetCurRenderElementMgr();                  // 318
    virtual BaseInterface* GetRenderElementMgr(int);                  // 319
    // Fills a RendParams of the caller's, taken by reference. The ViewExp is used beside it, so
    // release a view obtained for this purpose after the call and not before.
    virtual void SetupRendererParams(RendParams&, ViewExp*, int);     // 320
    virtual void GetViewParamsOfNode(INode*, ViewParams&, TimeValue); // 321
    // A loop that renders asks this between pieces of work. On TRUE it still has to close a
    // renderer it opened, so break out to the closing code rather than return at once.
    virtual BOOL CheckForRenderAbort();                               // 322
    virtual int GetRendTimeType();                                    // 323
    virtual void SetRendTimeType(int);                                // 324
    virtual TimeValue GetRendStart();                                 // 325
    virtual void SetRendStart(TimeValue);                             // 326
    virtual TimeValue GetRendEnd();                                   // 327
    virtual void SetRendEnd(TimeValue);                               // 328
    virtual int GetRendNThFrame();                                    // 329
    virtual void SetRendNThFrame(int);                                // 330
    virtual int GetRendOption1();                                     // 331
    virtual void SetRendOption1(int);                                 // 332
    virtual BOOL GetRendSaveFile();                                   // 333
    virtual void SetRendSaveFile(BOOL);                               // 334
    virtual BOOL GetRendUseDevice();                                  // 335
    virtual void SetRendUseDevice(BOOL);                              // 336
    virtual int GetRendOption2();                                     // 337
    virtual void SetRendOption2(int);                                 // 338
    // Pure because a reference cannot be null and BitmapInfo is only declared here, which leaves
    // nothing neutral to answer. The reference is not const, so a caller edits the program's
    // record in place, and no setter is needed. Writing BitmapInfo copy = GetRendFileBI() makes a
    // copy, and changes to that do not reach the program.
    virtual BitmapInfo& GetRendFileBI() = 0;                          // 339
    virtual BitmapInfo& GetRendDeviceBI() = 0;                        // 340
    virtual int GetRendWidth();                                       // 341
    virtual void SetRendWidth(int);                                   // 342
    virtual int GetRendHeight();                                      // 343
    virtual void SetRendHeight(int);                                  // 344
    // The neutral answer is 0. Code that divides by the aspect has to rule that out first, or it
    // gets an infinite or undefined size.
    virtual float GetRendPixelAspect();                               // 345
    virtual void SetRendPixelAspect(float);                           // 346
    // Has no setter, unlike width, height and pixel aspect around it. By the usual definition a
    // 640 x 480 image with square pixels has the aspect 640 * 1.0 / 480, about 1.33.
    virtual float GetRendImageAspect();                               // 347
    virtual float GetRendApertureWidth();                             // 348
    virtual void SetRendApertureWidth(float);                         // 349
    // The number in an option's name is not its order in the table. Options 3 to 9 start here,
    // each getter followed by its setter: the getter of option n is at 350 + 2 * (n - 3), so
    // option 7 is at 358. Options 1, 2, 10 and 11 lie outside this rule.
    virtual int GetRendOption3();                                     // 350
    virtual void SetRendOption3(int);                                 // 351
    virtual int GetRendOption4();                                     // 352
    virtual void SetRendOption4(int);                                 // 353
    virtual int GetRendOption5();                                     // 354
    virtual void SetRendOption5(int);                                 // 355
    virtual int GetRendOption6();                                     // 356
    virtual void SetRendOption6(int);                                 // 357
    virtual int GetRendOption7();                                     // 358
    virtual void SetRendOption7(int);                                 // 359
    virtual int GetRendOption8();                                     // 360
    virtual void SetRendOption8(int);                                 // 361
    virtual int GetRendOption9();                                     // 362
    virtual void SetRendOption9(int);                                 // 363
    // Follows option 9 directly, at 364, while option 10 comes much later, at 385. Sorting these
    // by number would move the positions in between.
    virtual int GetRendOption11();                                    // 364
    virtual void SetRendOption11(int);                                // 365
    virtual const char* GetRendPickFramesString();                    // 366
    virtual BOOL GetRendDitherA();                                    // 367
    virtual void SetRendDitherA(BOOL);                                // 368
    virtual BOOL GetRendDitherB();                                    // 369
    virtual void SetRendDitherB(BOOL);                                // 370
    // Six get and set pairs in a row: the getter of number n is at 371 + 2 * (n - 1) and its
    // setter one further, so number 4 is read at 377 and set at 378.
    virtual int GetRendGlobal1();                                     // 371
    virtual void SetRendGlobal1(int);                                 // 372
    virtual int GetRendGlobal2();                                     // 373
    virtual void SetRendGlobal2(int);                                 // 374
    virtual int GetRendGlobal3();                                     // 375
    virtual void SetRendGlobal3(int);                                 // 376
    virtual int GetRendGlobal4();                                     // 377
    virtual void SetRendGlobal4(int);                                 // 378
    virtual int GetRendGlobal5();                                     // 379
    virtual void SetRendGlobal5(int);                                 // 380
    virtual int GetRendGlobal6();                                     // 381
    virtual void SetRendGlobal6(int);                                 // 382
    virtual int GetRendFileNumberBase();                              // 383
    virtual void SetRendFileNumberBase(int);                          // 384
    virtual int GetRendOption10();                                    // 385
    virtual void SetRendOption10(int);                                // 386

    // ---- 387: Scene-wide objects and services ----
    virtual DWORD GetHideByCategoryMask();                                        // 387
    // Replaces the whole mask. To hide one more category, read the mask and add the bit: 0x5 with
    // 0x2 gives 0x7, whereas passing 0x2 alone would drop the two bits already set.
    virtual void SetHideByCategoryMask(DWORD);                                    // 388
    virtual int GetViewLayoutCode();                                              // 389
    virtual void SetViewLayoutCode(int);                                          // 390
    virtual BOOL IsSingleViewShown();                                             // 391
    virtual void SetSingleViewShown(BOOL);                                        // 392
    virtual void ViewportZoomExtents(BOOL, BOOL);                                 // 393
    // The box is not const here although it is the input, so a temporary or a const Box3 does not
    // fit. The box that GetSelectionBoundingBox below fills in can be passed straight on.
    virtual int ZoomToBounds(BOOL, Box3&);                                        // 394
    virtual int GetSelectionBoundingBox(TimeValue, Box3&);                        // 395
    virtual INode* GetINodeByName(const char*);                                   // 396
    // The match for INode::GetNodeHandle, which has the same ULONG type and answers 0 by default.
    // A handle kept instead of a pointer can be looked up again after nodes have come and gone;
    // test for null, as the node may no longer exist.
    virtual INode* getNodeByHandle(ULONG);                                        // 397
    // Takes a ULONG as getNodeByHandle does, so the compiler cannot tell a handle from a short id.
    // Keep the two kinds of number apart in the calling code.
    virtual INode* GetINodeByShortID(ULONG);                                      // 398
    virtual void ExecuteMainCommand(int);                                         // 399
    virtual NameMaker* CreateNameMaker(BOOL);                                     // 400
    virtual void SetViewportBGColor(const Point3&);                               // 401
    virtual Point3 GetViewportBGColor();                                          // 402
    virtual Texmap* GetEnvironmentMap();                                          // 403
    virtual int SetEnvironmentMap(Texmap*);                                       // 404
    virtual BOOL GetUseEnvironmentMap();                                          // 405
    virtual int SetUseEnvironmentMap(BOOL);                                       // 406
    // The Interval is a reference and cannot be left out, unlike the pointer in INode's transform
    // getters. Pass an initialised variable, since the call may read it, and look at it again
    // afterwards, since the call may change it. This opens a group of four: get and set the value,
    // then get and set its controller. Ambient, light level and light tint repeat the pattern.
    virtual Point3 GetBackGround(TimeValue, Interval&);                           // 407
    virtual int SetBackGround(TimeValue, const Point3&);                          // 408
    virtual Control* GetBackGroundController();                                   // 409
    virtual int SetBackGroundController(Control*);                                // 410
    virtual Point3 GetAmbient(TimeValue, Interval&);                              // 411
    virtual int SetAmbient(TimeValue, const Point3&);                             // 412
    virtual Control* GetAmbientController();                                      // 413
    virtual int SetAmbientController(Control*);                                   // 414
    virtual float GetLightLevel(TimeValue, Interval&);                            // 415
    virtual int SetLightLevel(TimeValue, float);                                  // 416
    virtual Control* GetLightLevelController();                                   // 417
    virtual int SetLightLevelController(Control*);                                // 418
    // Six atmosphere operations start here, and the six for effects repeat them in the same order,
    // each six positions later: GetAtmospheric is 420 and GetEffect 426.
    virtual int NumAtmospheric();                                                 // 419
    virtual Atmospheric* GetAtmospheric(int);                                     // 420
    virtual int SetAtmospheric(int, Atmospheric*);                                // 421
    virtual int AddAtmosphere(Atmospheric*);                                      // 422
    // Deletes by index. When removing several, go from the highest index down, so that a list
    // which closes up does not shift the ones still to go. In A B C D, deleting 1 and then 2
    // removes B and D, while 2 and then 1 removes C and B.
    virtual int DeleteAtmosphere(int);                                            // 423
    // INT_PTR is as wide as a pointer, so it keeps its full value in a 64-bit build. Passing the
    // value through an int first would cut off the upper half.
    virtual int EditAtmosphere(Atmospheric*, INT_PTR);                            // 424
    virtual int NumEffects();                                                     // 425
    virtual Effect* GetEffect(int);                                               // 426
    virtual int SetEffect(int, Effect*);                                          // 427
    virtual int AddEffect(Effect*);                                               // 428
    virtual int DeleteEffect(int);                                                // 429
    virtual int EditEffect(Effect*, INT_PTR);                                     // 430
    // The light tint group stands apart from the light level group at 415, with the atmosphere and
    // effect operations between them. Keep it here, even though the two would read better side by
    // side.
    virtual Point3 GetLightTint(TimeValue, Interval&);                            // 431
    virtual int SetLightTint(TimeValue, const Point3&);                           // 432
    virtual Control* GetLightTintController();                                    // 433
    virtual int SetLightTintController(Control*);                                 // 434
    virtual SoundObj* GetSceneSoundObject();                                      // 435
    virtual int SetSoundObject(SoundObj*);                                        // 436
    virtual OsnapManager* GetOsnapManager();                                      // 437
    virtual MouseManager* GetMouseManager();                                      // 438
    virtual void InvalidateOsnapdraw();                                           // 439
    virtual MtlBaseLib* GetCurrentMaterialLibrary();                              // 440
    virtual BOOL IsBatchMode();                                                   // 441
    virtual void SetBatchMode();                                                  // 442
    virtual LogSys* GetLogObject();                                               // 443
    virtual DllDir* GetDllDir();                                                  // 444
    // The pointers have no type, so what they must point to depends on the command number alone,
    // and the compiler checks neither. A new command needs its use of the three pointers and three
    // ints agreed on both sides of the boundary.
    virtual int ExecuteInterfaceCommand(int, void*, void*, void*, int, int, int); // 445
    virtual BaseInterface* GetServiceInterface(ULONG);                            // 446
    virtual ReferenceTarget* GetScene();                                          // 447
    virtual INode* GetParticleViewTrackNode();                                    // 448
    virtual void SceneRenderEnd();                                                // 449
    // Answers the same type as GetDllDir (position 444). Both positions have to stay, because a
    // plug-in may have been built against either.
    virtual DllDir* GetPlugInDirectory();                                         // 450
    // Nothing is returned: the names reach the caller through the callback, one call at a time.
    // Text the callback is given should be copied if it is needed after the callback returns.
    virtual void EnumSceneAuxFiles(NameEnumCallback&, DWORD);                     // 451
    virtual int RenderTexmap(Texmap*, Bitmap*, int, int, int, int);               // 452
    // To walk the sets, loop over this count, ask GetNamedSelSetItemCount for each set, and fetch
    // members with GetNamedSelSetItem, whose first index is the set and whose second is the item.
    virtual int GetNumNamedSelSets();                                             // 453
    virtual const char* GetNamedSelSetName(int);                                  // 454
    virtual int GetNamedSelSetItemCount(int);                                     // 455
    virtual INode* GetNamedSelSetItem(int, int);                                  // 456
    virtual void AddNewNamedSelSet(INodeTab&, const char*);                       // 457
    // Removes by name, while ReplaceNamedSelSet and GetNamedSelSetNodes work by index. An index
    // found before a removal may point at another set after it, so look it up again.
    virtual int RemoveNamedSelSet(const char*);                                   // 458
    virtual void ReplaceNamedSelSet(INodeTab&, int);                              // 459
    virtual void GetNamedSelSetNodes(INodeTab&, int);                             // 460
    virtual void AssignNewNameMap(Texmap*);                                       // 461
    virtual void AssignNewNameMtl(Mtl*);                                          // 462
    // Rescaling changes sizes and places in the scene, so matrices and boxes read before the call
    // no longer describe it. Read them again afterwards.
    virtual void RescaleScene(float, BOOL);                                       // 463
    // The settings go into the SnapInfo the caller points to, and the BOOL is separate from them.
    // Use the contents only on TRUE.
    virtual BOOL GetSnapSettings(SnapInfo*);                                      // 464

    // ---- 465: Preferences, classes, file properties and other services ----
    virtual BOOL GetKeyStepsSwitch1();                                                    // 465
    // The switches form six pairs: the getter of switch n is at 465 + 2 * (n - 1) and its setter
    // one further, so switch 6 is read at 475 and set at 476.
    virtual void SetKeyStepsSwitch1(BOOL);                                                // 466
    virtual BOOL GetKeyStepsSwitch2();                                                    // 467
    virtual void SetKeyStepsSwitch2(BOOL);                                                // 468
    virtual BOOL GetKeyStepsSwitch3();                                                    // 469
    virtual void SetKeyStepsSwitch3(BOOL);                                                // 470
    virtual BOOL GetKeyStepsSwitch4();                                                    // 471
    virtual void SetKeyStepsSwitch4(BOOL);                                                // 472
    virtual BOOL GetKeyStepsSwitch5();                                                    // 473
    virtual void SetKeyStepsSwitch5(BOOL);                                                // 474
    virtual BOOL GetKeyStepsSwitch6();                                                    // 475
    virtual void SetKeyStepsSwitch6(BOOL);                                                // 476
    virtual BOOL GetTransformGizmo();                                                     // 477
    virtual void SetTransformGizmo(BOOL);                                                 // 478
    // Here the setter comes before the getter, the reverse of the gizmo pair above and the axis
    // pair below. Swapping them to match would make built plug-ins set where they mean to read.
    virtual void SetGizmoRestoreAxis(BOOL);                                               // 479
    virtual BOOL GetGizmoRestoreAxis();                                                   // 480
    virtual BOOL GetConstantAxisRestriction();                                            // 481
    virtual void SetConstantAxisRestriction(BOOL);                                        // 482
    virtual int HitTestTransformGizmo(const IPoint2&, ViewExp*, int);                     // 483
    virtual void DeactivateTransformGizmo();                                              // 484
    virtual int DoMapPathsDialog();                                                       // 485
    virtual int DoSpacingTool(void*);                                                     // 486
    // The program gets a pointer to the descriptor, not a copy by value, so the ClassDesc must
    // stay alive until DeleteClass has been called with it.
    virtual int AddClass(ClassDesc*);                                                     // 487
    virtual int DeleteClass(ClassDesc*);                                                  // 488
    virtual int GetCommandStackSize();                                                    // 489
    // Goes with GetCommandStackSize just above. The entry is the mode itself, which may belong to
    // another plug-in, so do not delete it through this pointer.
    virtual CommandMode* GetCommandStackEntry(int);                                       // 490
    virtual INode* GetModifiedNode(INT_PTR);                                              // 491
    virtual HWND TakeEffectListWindow();                                                  // 492
    virtual void RefreshSceneEffectList();                                                // 493
    // The int chooses a property set, and the five operations that follow take it first as well.
    // Where there is a second int, at 496 and 497, it is the property's index within that set.
    virtual int GetNumProperties(int);                                                    // 494
    // A PROPSPEC names a property either by number or by string, and its ulKind field says which.
    // Fill in ulKind together with the matching member, or the wrong half of the union is read.
    virtual int FindProperty(int, const PROPSPEC*);                                       // 495
    // The record is const and stays with the program. PropVariantClear needs a non-const pointer
    // and must not be used on it; to keep the value, copy it with PropVariantCopy and clear the
    // copy. Read the vt field before any value, since it tells which member is filled in.
    virtual const PROPVARIANT* GetPropertyVariant(int, int);                              // 496
    virtual const PROPSPEC* GetPropertySpec(int, int);                                    // 497
    virtual int AddProperty(int, const PROPSPEC*, const PROPVARIANT*);                    // 498
    // Deletes by PROPSPEC and not by index. Indexes and record pointers obtained before the call
    // should be fetched again after it.
    virtual int DeleteProperty(int, const PROPSPEC*);                                     // 499
    virtual void RegisterViewWindow(ViewWindow*);                                         // 500
    // Spelt with a capital R, and answers an int although the registering call answers nothing.
    // The window is found by its pointer, so unregister before destroying it.
    virtual int UnRegisterViewWindow(ViewWindow*);                                        // 501
    virtual ShadowType* GetGlobalShadowGenerator();                                       // 502
    virtual int SetGlobalShadowGenerator(ShadowType*);                                    // 503
    virtual BOOL GetImportZoomExtents();                                                  // 504
    virtual void SetImportZoomExtents(BOOL);                                              // 505
    // Holds its place in the table. If it were removed, CheckForSave would slide from 507 to 506,
    // and a plug-in calling position 507 would reach getTrackBar instead.
    virtual int Reserved506() { return 0; }                                               // 506
    virtual BOOL CheckForSave();                                                          // 507
    virtual BaseInterface* getTrackBar();                                                 // 508
    // Another pair with the setter first, while the pair below has the getter first. The setting
    // affects code that walks the hierarchy, so a caller that changes it for one walk should read
    // it beforehand and put it back.
    virtual void SetIncludeXRefsInHierarchy(BOOL);                                        // 509
    virtual BOOL GetIncludeXRefsInHierarchy();                                            // 510
    virtual BOOL IsXRefAutoUpdateSuspended();                                             // 511
    virtual void SetXRefAutoUpdateSuspended(BOOL);                                        // 512
    virtual MacroRecorder* GetMacroRecorder();                                            // 513
    virtual void UpdateMtlEditorBrackets();                                               // 514
    virtual BOOL Reserved515() { return FALSE; }                                          // 515
    virtual BOOL Reserved516() { return FALSE; }                                          // 516
    virtual BOOL Reserved517() { return FALSE; }                                          // 517
    // Takes and answers a void*, so nothing checks what is passed. C++ does not convert a function
    // pointer to void* on its own, and a caller passing one has to write the cast.
    virtual void* SetFileOpenDialogHook(void*);                                           // 518
    virtual void* SetFileSaveDialogHook(void*);                                           // 519
    // The three parameters matter even though the body ignores them. In 32-bit Windows builds the
    // called member function removes its arguments from the stack, so changing their number or
    // size would leave the stack wrong for a plug-in that calls this position.
    virtual void Reserved520(INT_PTR, INT_PTR, INT_PTR) {}                                // 520
    // Undo records made earlier are gone after this, so a plug-in should not keep pointers to
    // records it had placed there.
    virtual void FlushUndoBuffer();                                                       // 521
    virtual BOOL DeferredPluginLoadingEnabled();                                          // 522
    virtual void EnableDeferredPluginLoading(BOOL);                                       // 523
    virtual BOOL IsXRefNode(INode*);                                                      // 524
    virtual BOOL CanImportFile(const char*);                                              // 525
    virtual BOOL IsValidSceneFile(const char*);                                           // 526
    virtual BOOL IsInInternetCache(const char*);                                          // 527
    virtual BOOL canImportBitmap(const char*);                                            // 528
    // The two DWORDs after the BOOL have one type, so their order is checked by nobody but the
    // caller.
    virtual BOOL SetCallLock(BOOL, DWORD, DWORD);                                         // 529
    virtual int DownloadUrl(HWND, const char*, const char*, DWORD);                       // 530
    virtual INode* GetImportContextNode();                                                // 531
    // DWORD and ULONG are both unsigned long in Win32, so the last three arguments can be
    // exchanged without a compile error. The HWND is the parent of a child window, and a child
    // window is destroyed along with its parent.
    virtual ITrackView* CreateTreeViewChild(ReferenceTarget*, HWND, DWORD, ULONG, DWORD); // 532
    // Ten INT_PTR parameters, so the compiler can check their number but not their meaning. A
    // pointer passed here needs a reinterpret_cast. Nothing is returned, so any result has to come
    // back through an address among the arguments.
    virtual void GetNodeViewMaterial(INT_PTR, INT_PTR, INT_PTR, INT_PTR, INT_PTR, INT_PTR, INT_PTR, INT_PTR, INT_PTR,
                                     INT_PTR);                                          // 533
    virtual int Reserved534() { return 0; }                                             // 534
    virtual int Reserved535() { return 0; }                                             // 535
    // Takes an int, unlike the three reserved places around it. Keep the parameter for the same
    // reason as at position 520.
    virtual int Reserved536(int) { return 0; }                                          // 536
    virtual int Reserved537() { return 0; }                                             // 537
    // Three tabs go in by non-const reference. Pass three separate variables: with the same tab in
    // two places, writing to one would change the other while it is being read.
    virtual BOOL CloneNodes(INodeTab&, const Point3&, BOOL, int, INodeTab&, INodeTab&); // 538
    virtual void CollapseNode(INode*, BOOL);                                            // 539
    // Has an int between the node and the BOOL that CollapseNode lacks. Object pointers taken from
    // the node before a collapse may no longer be the ones it refers to, so ask the node again.
    virtual int CollapseNodeTo(INode*, int, BOOL);                                      // 540
    // The last position. A new operation goes directly below and becomes 29 + 513 = 542. A plug-in
    // that calls it must not run in a program built without it, because the call would read past
    // the end of the table.
    virtual int ConvertNode(INode*, int);                                               // 541

  protected:
    // Protected, so an Interface comes into being only as part of a derived object. The derived
    // class has to override GetRendFileBI and GetRendDeviceBI, or it stays abstract too.
    Interface() = default;
    // Protected, so a plug-in holding an Interface* cannot delete the program's object. Making it
    // public would let that compile, and the object does not belong to the plug-in.
    ~Interface() = default;
};
