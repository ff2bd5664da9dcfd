// The two objects through which the scene core, the plug-ins and the
// scripting engine reach the program.  Positions the program does not
// serve keep the neutral answers of their abstract classes.
#pragma once

#include <orvane/AppServices.h>
#include <orvane/IAppInternal.h>
#include <orvane/Interface.h>

// A forward declaration is enough here, since SetAppRollupStateCallback at the end of the header
// takes and returns only pointers to the class. Code that calls through such a pointer, or deletes
// one, needs the full definition from the header that declares it.
class RollupStateCallback;

// Stays incomplete on purpose of use: the inline setter and getter in ApplicationInterface copy
// the pointer and never look inside the object. Adding an inline body here that calls the callback
// would need its full definition included first.
class EditedObjectRedrawCallback;

// The redraw handler each interface object owns: installed by RedrawViewsAt
// with a changed object, it makes that object's dependents the foreground.
class ChangeRedrawHandler final : public SceneRedrawHandler {
  public:
    // Reports the flag alone and does not look at changedObject. Whoever assigns a new
    // changedObject therefore has to call HandlerInvalidate as well, the way RedrawViewsAt does,
    // or the handler goes on answering TRUE for an object it was not validated for.
    BOOL HandlerIsValid() override { return m_valid; }
    // RedrawViewsAt calls this straight after it stores a different changedObject and before it
    // installs the handler, so the redraw that follows already sees FALSE. A second redraw for the
    // same object skips the call and leaves the flag as it stands.
    void HandlerInvalidate() override { m_valid = FALSE; }
    // The one place that turns the flag back to TRUE after an invalidation. RedrawViewsAt does not
    // call it, so validating is left to the code that drives the handler through the
    // SceneRedrawHandler interface.
    void HandlerValidate() override { m_valid = TRUE; }
    // Passes the time and changedObject to NotifyForegroundAtTime and ignores the enumerator. The
    // foreground is thus found from the changed object outwards, through what depends on it, and
    // not by walking the scene's nodes. changedObject has to be set before this runs;
    // RedrawViewsAt guarantees that by storing it before it installs the handler.
    void HandlerSelectForeground(TimeValue t, SceneEnumerator* scene) override;

    // A plain pointer that is compared by address and neither owned nor deleted here. It keeps its
    // value after the redraw, which is how RedrawViewsAt recognises a repeat: for the calls A, A,
    // null, A, B the handler is invalidated at the first A and at B only, because a null object
    // leaves this field untouched.
    ReferenceTarget* changedObject = nullptr;

  private:
    // Starts TRUE while changedObject is still null. That start value does not survive the first
    // use through RedrawViewsAt: any non-null object differs from null, so the first call with one
    // invalidates the handler before installing it.
    BOOL m_valid = TRUE;
};

// Every instance answers alike: none reads state of its own but the
// redraw handlers, so a plug-in may hold any of them.
class ApplicationInterface final : public Interface {
  public:
    // The default handler is borrowed: it is stored as a raw pointer and the class has no
    // destructor that would delete it. Built without an argument, as the program's static object
    // is, the instance has no default, and a redraw without a changed object then leaves the
    // installed handler alone. The explicit keyword stops a handler pointer from turning silently
    // into a whole interface object.
    explicit ApplicationInterface(SceneRedrawHandler* defaultRedrawHandler = nullptr)
        : m_defaultRedrawHandler(defaultRedrawHandler)
    {
    }

    // 11: the functions "kivOps" publishes, whichever object runs them.
    int DispatchFunction(FunctionID fid, TimeValue t, FPValue& result, FPParams* params) override;
    // Call this before the default handler is destroyed, since the instance keeps only its
    // address. Afterwards RedrawViewsAt with a null changed object installs nothing and draws with
    // whichever handler is already in place. The header offers no setter to put a default back;
    // the constructor is where one comes in. The handler for changed objects is not affected.
    void ClearDefaultRedrawHandler() override { m_defaultRedrawHandler = nullptr; } // 26

    // Forwards to GetAppFont, so the handle is the application's own UI font and not a copy. A
    // dialog may select it or send it with WM_SETFONT, but must not call DeleteObject on it,
    // because other windows use the same handle.
    HFONT GetMainFont() override;                                                    // 29
    // A non-null changed object puts this instance's ChangeRedrawHandler in place for the draw;
    // with null, the default handler is used if there is one. A previous handler that is not null
    // is reinstalled after the draw. The flags map to one redraw kind by the first matching row in
    // the order 0x8, 0x2, 0x4, 0x1. So 0xA gives kind 2, 0x5 gives 8, and 0x3 gives 0, not the 4
    // that 0x1 alone would give. No known flag also gives 0. Reordering the rows changes the
    // result for combined flags.
    void RedrawViewsAt(TimeValue t, DWORD flags, ReferenceTarget* changed) override; // 30
    // Looks the viewport up by its window through SetActiveViewportByWindow, with the second
    // argument fixed at 1. The method returns nothing, so a caller that needs to know the outcome
    // has to ask for the active viewport afterwards.
    void SetActiveViewport(HWND window) override;                                    // 31
    ViewExp* GetActiveViewExp() override;                                            // 32
    // Gives back this very object, converted to its BaseInterface part. No reference is counted
    // here, so the pointer is good only as long as the instance is; for an interface object that
    // belongs to a command panel task that can be shorter than the life of the program.
    BaseInterface* GetThisInterface() override { return this; }                      // 33
    // A second position with the same answer as GetThisInterface: for one instance both pointers
    // compare equal. Both overrides are needed, because a position that is not overridden falls
    // back to what the abstract class answers.
    BaseInterface* GetThisInterface2() override { return this; }                     // 34
    // Asks GetAppWindow at each call and keeps nothing here. The application's window handle is
    // null until the main window has been created, so code that runs early in start-up, such as a
    // plug-in being registered, has to allow for a null answer.
    HWND GetMainWindow() override;                                                   // 35
    void ForceCompleteRedraw(BOOL markOnly) override;                                // 36
    void displayActiveCameraViewWithMultiPassEffect() override;                      // 37
    BOOL setActiveViewportTransparencyDisplay(float level) override;                 // 38
    // The disable count lives with the program and not with the instance, because this call,
    // EnableSceneRedraw and GetSceneRedrawDisableCount all forward to the application's one redraw
    // switch. A redraw disabled through one interface object can be enabled through another, and a
    // missing enable affects the whole program. Pair the calls on every path, including early
    // returns.
    void DisableSceneRedraw() override;                                              // 39
    void EnableSceneRedraw() override;                                               // 40
    // Answers the program-wide count, so a non-zero value may come from a different caller's
    // disable. It tells whether redraw is held off at all, not whether this instance holds it off.
    int GetSceneRedrawDisableCount() override;                                       // 41

    // ---- 42 to 103: callbacks, command modes, prompts, type-ins, hits ----
    void RegisterRedrawViewsCallback(RedrawViewsCallback* callback) override;
    void UnregisterRedrawViewsCallback(RedrawViewsCallback* callback) override;
    void RegisterSelectFilterCallback(SelectFilterCallback* filter) override;
    void UnregisterSelectFilterCallback(SelectFilterCallback* filter) override;
    void RegisterDisplayFilterCallback(DisplayFilterCallback* filter) override;
    void UnregisterDisplayFilterCallback(DisplayFilterCallback* filter) override;
    BOOL setSelectionType(BOOL autoCross, int method) override;
    void ActivateHostedView(HWND window) override;
    int SendHostedViewClick(HWND window, int x, int y) override;
    // The last argument is named unused but has to stay: it is part of the signature in the
    // abstract class, and with a different parameter list the override keyword makes the compiler
    // reject the method. DoTrackPickMultiDialog has a DWORD in the same place, named options
    // there, so do not copy argument lists between the two without looking.
    int DoTrackPickDialog(HWND parent, TrackViewFilter* filter, const char* title, DWORD unused) override;
    int DoTrackPickMultiDialog(HWND parent, TrackViewFilter* filter, const char* title, DWORD options) override;
    int PushCommandMode(CommandMode* mode) override;
    int SetCommandMode(CommandMode* mode) override;
    int PopCommandMode() override;
    CommandMode* GetCommandMode() override;
    // This and PushStdCommandMode name a standard mode by its id, while SetCommandMode and
    // PushCommandMode take a pointer to a mode object. The literal 0 compiles for either form, as
    // an id here and as a null pointer there.
    int SetStdCommandMode(int id) override;
    int PushStdCommandMode(int id) override;
    int RemoveMode(CommandMode* mode) override;
    void DeleteMode(CommandMode* mode) override;
    // Works through a single command mode, the one GetPickCommandMode returns, and not through a
    // mode per instance. It matters which interface object makes the call: GetPickModeInterface
    // remembers the instance that started picking last, and that one is handed to the callback. If
    // two instances start a pick one after the other, the second is the one remembered.
    int SetPickMode(PickModeCallback* callback) override;
    void ClearPickMode() override;
    PickModeCallback* GetCurPickCallback() override;
    int DoSelectByNameDialog(SelectByNameFilter* filter) override; // 64
    void PushPrompt(const char* text) override;
    void PopPrompt() override;
    void ReplacePrompt(const char* text) override;
    void DisplayTempPrompt(const char* text, int milliseconds) override;
    void RemoveTempPrompt() override;
    void DoChooseDirectoryDialog(HWND parent, const char* title, CStr& directory, CStr* description) override;
    float GetAutoBackupTime() override;
    void SetAutoBackupTime(float minutes) override;
    BOOL IsAutoBackupEnabled() override;
    void EnableAutoBackup(BOOL on) override;
    // fn has the Win32 thread routine type, DWORD WINAPI fn(LPVOID), and argument has the type of
    // its single parameter. Declare the function with that exact form instead of casting another
    // one to it: in a 32-bit build a wrong calling convention corrupts the stack. The type by
    // itself does not promise that the function runs on a thread of its own.
    int ProgressStart(const char* title, BOOL allowCancel, LPTHREAD_START_ROUTINE fn, LPVOID argument) override;
    int ProgressUpdate(float percent, BOOL showPercent, const char* text) override;
    void ProgressEnd() override;
    BOOL GetCancel() override;
    void SetCancel(BOOL on) override;
    // The callback is dropped: it is neither stored nor called, so passing one has no effect. Code
    // that must notice a cancel has to poll GetCancel. The empty body is still an override, so
    // this position does not depend on what the abstract class does.
    void SetCancelCallback(CancelCallback*) override {}
    float GetGridSpacing() override;
    int GetGridMajorLines() override;
    void DisableStatusXYZ() override;
    void EnableStatusXYZ() override;
    int ShowTypeInRotation(const AngAxis& rotation) override;
    void ShowTypeInValues(const Point3& values, int kind) override;
    int SetNodeSelDisplayFlags(int flags) override;
    int GetNodeSelDisplayFlagsDefault() override;
    // Application.h declares a free function of the same name. Inside a member function a plain
    // SetFlyOffTime call would find this member first, so a body that means the free function has
    // to write the :: qualifier or it calls itself without end. The same holds for GetMouseManager
    // and GetHideByCategoryMask in this class.
    void SetFlyOffTime(int milliseconds) override;
    int GetFlyOffTime() override;
    HCURSOR GetSysCursor(int id) override;
    void SetCrossHairCur(BOOL on) override;
    BOOL GetCrossHairCur() override;
    void RealizeCreateMode() override;
    float SnapAngleValue(float angle, BOOL fast, BOOL force) override;
    float SnapPercentValue(float percent) override;
    BOOL IsObjectSnapActive() override;
    // A constant answer that depends on neither the snap settings nor the instance. Callers cannot
    // use it to learn whether snapping is on.
    int IsSnapRequired() override { return 1; }
    // TRUE for the value 1 and FALSE for every other int: 0, 2 and -1 all give FALSE. It compares
    // numbers and does not test a bit, so 3, which has the lowest bit set, is FALSE too.
    BOOL IsSnapTypeOne(int value) override { return value == 1; }
    INode* PickNode(HWND window, const IPoint2& point, PickNodeCallback* filter) override;
    // HitTestNodesType2, HitTestNodesType3 and HitTestNodesType5 have identical parameter lists
    // and differ only in name, so calling the wrong one compiles without a warning. The log is
    // taken by reference, which means the caller provides the HitLog and has to keep it alive for
    // the call.
    BOOL HitTestNodesType2(ViewExp* vpt, const HitRegion* region, int crossing, HitLog& log) override;
    BOOL HitTestNodesType3(ViewExp* vpt, const HitRegion* region, int crossing, HitLog& log) override;
    BOOL HitTestNodesType5(ViewExp* vpt, const HitRegion* region, int crossing, HitLog& log) override;
    // From here on the numbers at the line ends are not always in rising order; this one is 107
    // and CheckObsoleteCall two lines down is 104. That does no harm: an override takes the
    // position its function has in the abstract class, and the order of declarations in this class
    // plays no part. Moving a line here is harmless, while moving one in the abstract class
    // changes what already built plug-ins call.
    void ClearCurNamedSelSet() override;                                              // 107
    void SetCurNamedSelSet(const char* name) override;                                // 108
    // Position 104, although it is listed after 107 and 108. When looking for a position, search
    // for its number across the whole class, since 105 and 106 stand some forty lines further down
    // and 117 and 119 come after those.
    int CheckObsoleteCall(const char* text, BOOL flag, int argument) override;        // 104
    int RequestSubObjNamedSelRefresh() override;                                      // 109
    int GetSubObjectLevel() override;                                                 // 110
    int SetSubObjectLevel(int level, BOOL force) override;                            // 111
    int GetNumSubObjectLevels() override;                                             // 112
    int PassTaskText(const char* text) override;                                      // 113
    int GetTaskOption() override;                                                     // 114
    void InvalidateModifyStack() override;                                            // 115
    int PassModifyText(const char* text) override;                                    // 116
    Object* GetCurEditObject() override;                                              // 118
    BOOL IsSelectionLocked() override;                                                // 120
    void LockSelection() override;                                                    // 121
    void UnlockSelection() override;                                                  // 122
    INode* GetSelNode(int i) override;                                                // 123
    int GetSelNodeCount() override;                                                   // 124
    int EnableShowEndResult(BOOL available) override;                                 // 125
    BOOL GetShowEndResult() override;                                                 // 126
    int SetShowEndResult(BOOL on) override;                                           // 127
    BOOL GetCrossing() override;                                                      // 128
    void SetToolButtonState(int kind, BOOL checked) override;                         // 129
    BOOL GetToolButtonState(int kind) override;                                       // 130
    int EnableToolButton(int kind, BOOL enable) override;                             // 131
    void EnableUndo(BOOL enable) override;                                            // 132
    int GetCommandPanelTaskMode() override;                                           // 133
    int SetCommandPanelTaskMode(int mode) override;                                   // 134
    // This and ReleaseViewExp lie at neighbouring positions, 135 and 136, one giving out a ViewExp
    // and the other taking one back. Keep the calls together in the caller, and do not use the
    // pointer after it has been released.
    ViewExp* GetViewExp(HWND window) override;                                        // 135
    void ReleaseViewExp(ViewExp* vpt) override;                                       // 136
    int SetAnimateButtonEnabled(BOOL enable) override;                                // 137
    BOOL IsAnimateButtonEnabled() override;                                           // 138
    int SetAnimateButtonState(BOOL on) override;                                      // 139
    int RegisterCoordSysChangeCallback(CoordSysChangeCallback* callback) override;    // 140
    void UnregisterCoordSysChangeCallback(CoordSysChangeCallback* callback) override; // 141
    int GetAxisConstraints() override;                                                // 142
    void SetAxisConstraints(int constraint) override;                                 // 143
    void EnableAxisConstraints(int constraint, BOOL enable) override;                 // 144
    void PushAxisConstraints(int constraint) override;                                // 145
    void PopAxisConstraints() override;                                               // 146
    int GetCoordCenter() override;                                                    // 147
    void SetCoordCenter(int center) override;                                         // 148
    void EnableCoordCenter(BOOL enable) override;                                     // 149
    int GetRefCoordSys() override;                                                    // 150
    void SetRefCoordSys(int system) override;                                         // 151
    int AddNamedSelSetToToolbar(const char* name) override;                           // 105
    void ClearNamedSelSetList() override;                                             // 106
    int GetModContexts(ModContextList& contexts, INodeTab& nodes) override;           // 117
    BOOL SubObHitTest(TimeValue t, int type, int crossing, int flags, const HitRegion* region,
                      ViewExp* view) override;                                                                // 119
    int EnableRefCoordSys(BOOL enable) override;                                                              // 152
    int GetSelectFilter() override;                                                                           // 153
    int SetSelectFilter(int index) override;                                                                  // 154
    int GetNumberSelectFilters() override;                                                                    // 155
    const char* GetSelectFilterName(int index) override;                                                      // 156
    BOOL GetDisplayFilter(int index) override;                                                                // 157
    void SetDisplayFilter(int index, BOOL on) override;                                                       // 158
    int GetNumberDisplayFilters() override;                                                                   // 159
    // A class is identified by the pair of superclass and class id, passed as two separate
    // arguments, because a class id by itself says nothing about the kind of object.
    // GetClassIconIndex and GetClassIconFile in ApplicationInternals take the same pair in the
    // same order.
    BOOL DisplayFilterIsNodeVisible(int index, SClass_ID superClass, Class_ID classId, INode* node) override; // 160
    const char* GetDisplayFilterName(int index) override;                                                     // 161
    Matrix3 GetTransformAxis(INode* node, int subObject, BOOL* locked) override;                              // 162
    int GetNumAxis() override;                                                                                // 163
    int LockAxisTripods(BOOL lock) override;                                                                  // 164
    BOOL AxisTripodLocked() override;                                                                         // 165
    int RegisterDlgWnd(HWND dialog) override;                                                                 // 166
    int UnRegisterDlgWnd(HWND dialog) override;                                                               // 167
    // A table goes in together with its window, and RemoveAccelTable takes the same two arguments,
    // so keep both at hand for the removal. An HACCEL made with CreateAcceleratorTable has to be
    // freed with DestroyAcceleratorTable; remove it here before doing that, or the table is
    // destroyed while still registered.
    int PushAccelTable(HWND window, HACCEL table) override;                                                   // 168
    int RemoveAccelTable(HWND window, HACCEL table) override;                                                 // 169
    // The answer is typed as BaseInterface, so a caller has to cast it to the concrete manager
    // class before using it. A static cast to the wrong class compiles, and the error shows only
    // when a method is called. GetMenuInterface, getTrackBar and the two render element manager
    // getters return the same base type.
    BaseInterface* GetActionManagerInterface() override;                                                      // 170
    BaseInterface* GetMenuInterface() override;                                                               // 171
    TimeValue GetTime() override;                                                                             // 179
    void SetTime(TimeValue t, BOOL redraw) override;                                                          // 180
    Interval GetAnimRange() override;                                                                         // 181
    int SetAnimRange(Interval range) override;                                                                // 182
    // Hands the pointer to the global AddTimeChangeCallback and answers 1 in every case, so the
    // result does not tell whether the callback was accepted or already present. The callback is
    // not copied or deleted by this method; its owner should unregister it before destroying it.
    int RegisterTimeChangeCallback(TimeChangeCallback* callback) override;                                    // 183
    // Has no result, so a caller cannot learn whether the callback was in the list. Pass the same
    // pointer that was registered. Any interface object will do for the call, since the list
    // belongs to the program and not to the instance.
    void UnregisterTimeChangeCallback(TimeChangeCallback* callback) override;                                 // 184
    // Forwards to the global function of the same name and answers 1. The :: in the body is
    // essential: without it the call would find this member and recurse until the stack runs out.
    int RegisterCommandModeChangedCallback(CommandModeChangedCallback* callback) override;                    // 185
    // As with the registration, the body has to name the global function with ::, because the
    // member has the same name and parameter type and would otherwise call itself.
    void UnregisterCommandModeChangedCallback(CommandModeChangedCallback* callback) override;                 // 186
    // Always answers 1, like the other registrations that return an int, so the value is not a
    // success test. The body reaches the program's global exit callback list through
    // ::RegisterExitCallback, which makes a callback registered through one interface object
    // visible to all of them.
    int RegisterExitCallback(ExitCallback* callback) override;                                                // 190
    // preScene is given together with the callback here, in UnRegisterViewportDisplayCallback and
    // in NotifyViewportDisplayCallbackChanged. Use the same value in all three calls for one
    // callback: a removal or a change notice with the other value names a different combination
    // from the one that was registered.
    int RegisterViewportDisplayCallback(BOOL preScene, ViewportDisplayCallback* callback) override;           // 187
    void UnRegisterViewportDisplayCallback(BOOL preScene, ViewportDisplayCallback* callback) override;        // 188
    void NotifyViewportDisplayCallbackChanged(BOOL preScene, ViewportDisplayCallback* callback) override;     // 189
    // Unlike the removal of a time change or command mode callback this one returns an int, but it
    // is the constant 1, also for a callback that was not registered. Do not read it as proof that
    // something was removed.
    int UnregisterExitCallback(ExitCallback* callback) override;                                              // 191
    RightClickMenuManager* GetRightClickMenuHandler() override;                                               // 192
    void RegisterDeleteUser(EventUser* user) override;                                                        // 193
    void UnregisterDeleteUser(EventUser* user) override;                                                      // 194
    // The string is passed by reference to MakeNodeNameUnique, which works on the caller's own
    // object. A caller that still needs the name as it was typed has to copy it first. The result
    // is checked against the scene as it is now, so take the name just before creating the node,
    // not long ahead.
    void MakeNameUnique(CStr& name) override;                                                                 // 195
    INode* CreateObjectNode(Object* object) override;                                                         // 196
    Object* CreateCameraObject(int type) override;                                                            // 197
    Object* CreateTargetObject() override;                                                                    // 198
    Object* CreateLightObject(int type) override;                                                             // 199
    // The result is an untyped pointer. The caller has to cast it to the type that belongs to the
    // superclass it asked for; the compiler cannot check this, and a void pointer cast to a
    // different base of a class with several bases gives a wrong address without any adjustment.
    // Test for null before use.
    void* CreateInstance(SClass_ID superClass, Class_ID classId) override;                                    // 200
    BOOL BindToTarget(INode* node, INode* target) override;                                                   // 201
    BOOL IsCPEdgeOnInView() override;                                                                         // 202
    void RecomputeNode(INode* node, int argument, BOOL force) override;                                       // 203
    INode* GetRootNode() override;                                                                            // 204
    int InvalidateNodeRectOnly(INode* node) override;                                                         // 205
    void SelectSceneNode(INode* node, BOOL clear) override;                                                   // 206
    void DeselectSceneNode(INode* node) override;                                                             // 207
    void SelectNodeTab(INodeTab& nodes, BOOL select, BOOL redraw) override;                                   // 208
    int ClearNodeSelection(BOOL redraw) override;                                                             // 209
    void AddLightToScene(INode* node) override;                                                               // 210
    void AddGridToScene(INode* node) override;                                                                // 211
    void SetNodeTMRelConstPlane(INode* node, Matrix3& tm) override;                                           // 212
    void SetActiveGrid(INode* grid) override;                                                                 // 213
    INode* GetActiveGrid() override;                                                                          // 214
    void StopCreating() override;                                                                             // 215
    Object* NonMouseCreate(Matrix3 tm) override;                                                              // 216
    void NonMouseCreateFinish(Matrix3 tm) override;                                                           // 217
    // Forwards to GetAppDir, which answers null for an id without a directory and for every id
    // before initialisation. Id 17 is the UI layout directory and 18 the program directory. Test
    // the result before building a path from it, and copy the text if it has to be kept, since the
    // pointer is to storage the caller does not own.
    const char* GetDir(int which) override;                                                                   // 218
    int GetPlugInEntryCount() override;                                                                       // 219
    const char* GetPlugInDesc(int index) override;                                                            // 220
    const char* GetPlugInDir(int index) override;                                                             // 221
    int GetMapDirCount() override;                                                                            // 222
    const char* GetMapDir(int index) override;                                                                // 223
    int AddMapDir(const char* path) override;                                                                 // 224
    float GetConeConstraint() override;                                                                       // 225
    int DoExclusionListDialog(ExclList& list, BOOL flags) override;                                           // 226
    void ConvertNameTabToExclList(NameTab& names, ExclList& list) override;                                   // 227
    Mtl* DoMaterialBrowseDialog(HWND parent, DWORD flags, BOOL& newMtl, BOOL& second) override;               // 228
    void PutMtlToMtlEditor(Mtl* mtl, int slot) override;                                                      // 229
    Mtl* GetMtlFromMtlEditor(int slot) override;                                                              // 230
    MtlBaseLib* GetSceneMtls() override;                                                                      // 231
    BOOL OkMtlForScene(Mtl* mtl) override;                                                                    // 232
    const char* GetCurFileName() override;                                                                    // 233
    const char* GetCurFilePath() override;                                                                    // 234
    const char* GetMatLibFileName() override;                                                                 // 235
    void FileOpen() override;                                                                                 // 236
    int FileSave() override;                                                                                  // 237
    int FileSaveAs() override;                                                                                // 238
    void SaveSelected(const char* name) override;                                                             // 239
    int FileSaveSelected() override;                                                                          // 240
    int FileReset(BOOL noPrompt) override;                                                                    // 241
    void FileMerge() override;                                                                                // 242
    void FileHold() override;                                                                                 // 243
    void FileFetch() override;                                                                                // 244
    void FileOpenMatLib(HWND parent) override;                                                                // 245
    void FileSaveMatLib(HWND parent) override;                                                                // 246
    void FileSaveMatLibAs(HWND parent) override;                                                              // 247
    int FileImport() override;                                                                                // 248
    int FileExport() override;                                                                                // 249
    void LoadDefaultMatLib() override;                                                                        // 250
    // The second parameter has no name because the signature comes from the abstract class and
    // must match it. Callers still have to pass a value. Do not remove the parameter as
    // superfluous: the method would then no longer override anything, and the override keyword
    // turns that into a compile error.
    int LoadFromFile(const char* name, BOOL) override;                                                        // 251
    BOOL SaveToFile(const char* name) override;                                                               // 252
    void SaveNodes(INodeTab& nodes, const char* name) override;                                               // 253
    int LoadMaterialLib(const char* name, MtlBaseLib& library) override;                                      // 254
    int SaveMaterialLib(const char* name, MtlBaseLib& library) override;                                      // 255
    int MergeFromFile(const char* name, BOOL mergeAll, BOOL selectMerged, BOOL refresh, int duplicateAction,
                      NameTab* names) override;                                                        // 256
    int ImportFromFile(const char* name, BOOL suppressPrompts, DWORD options) override;                // 257
    int ExportToFile(const char* name, BOOL suppressPrompts, DWORD flags, DWORD options) override;     // 258
    int GetBatchModeWord() override;                                                                   // 259
    DWORD DoObjectColorDialog(DWORD colour, BOOL* picked) override;                                    // 260
    // The node tables of the group functions are passed by pointer, while SelectNodeTab,
    // FlashNodes, SaveNodes and CloneNodes take theirs by reference. A call therefore needs the
    // address of the table here, and only here is it possible to pass null by mistake.
    INode* GroupNodes(INodeTab* nodes, const char* name, BOOL select) override;                        // 261
    void UngroupNodes(INodeTab* nodes) override;                                                       // 262
    void ExplodeNodes(INodeTab* nodes) override;                                                       // 263
    void OpenGroup(INodeTab* nodes, BOOL flag) override;                                               // 264
    void CloseGroup(INodeTab* nodes, BOOL reselectHeads) override;                                     // 265
    void FlashNodes(INodeTab& nodes) override;                                                         // 266
    int TranslateAndDispatchMessage(MSG& message) override;                                            // 267
    int RealTimeMessagePump() override;                                                                // 268
    int SetBkgImageName(const char* name) override;                                                    // 269
    const char* GetBkgImageName() override;                                                            // 270
    void SetBkgImageAspect(int mode) override;                                                         // 271
    int GetBkgImageAspect() override;                                                                  // 272
    void SetBkgImageAnimate(BOOL on) override;                                                         // 273
    BOOL GetBkgImageAnimate() override;                                                                // 274
    void SetBkgFrameRange(int first, int last, int step) override;                                     // 275
    int GetBkgFrameRangeVal(int which) override;                                                       // 276
    void SetBkgORType(int which, int kind) override;                                                   // 277
    int GetBkgORType(int which) override;                                                              // 278
    void SetBkgStartTime(TimeValue t) override;                                                        // 279
    TimeValue GetBkgStartTime() override;                                                              // 280
    void SetBkgSyncFrame(int frame) override;                                                          // 281
    int GetBkgSyncFrame() override;                                                                    // 282
    int GetBkgFrameNum(TimeValue t) override;                                                          // 283
    BOOL GetRealTimePlayback() override;                                                               // 284
    void SetRealTimePlayback(BOOL on) override;                                                        // 285
    BOOL GetPlayActiveOnly() override;                                                                 // 286
    void SetPlayActiveOnly(BOOL on) override;                                                          // 287
    int StartAnimPlayback(int playMode) override;                                                      // 288
    void EndAnimPlayback() override;                                                                   // 289
    BOOL IsAnimPlaying() override;                                                                     // 290
    int GetPlaybackSpeed() override;                                                                   // 291
    void SetPlaybackSpeed(int speed) override;                                                         // 292
    BOOL GetPlaybackLoop() override;                                                                   // 293
    void SetPlaybackLoop(BOOL loop) override;                                                          // 294
    void BumpChangeCounter() override;                                                                 // 295
    int GetChangeCounter() override;                                                                   // 296
    // The renderer entry points come in two sets. Positions 297 to 300 open, draw with and close
    // the current renderer and take no Renderer argument; 302 to 305 do the same for the one that
    // is passed in. Stay within one set for a whole job: opening an explicit renderer and then
    // closing the current one names two possibly different objects.
    int OpenCurRendererNoView(ViewParams* viewParams, int renderType, int width, int height) override; // 297
    // Takes a camera node and a view, where OpenCurRendererNoView takes ready ViewParams instead.
    // The two have different names rather than being overloads, so a null first argument is not
    // ambiguous.
    int OpenCurRenderer(INode* camera, ViewExp* view, int renderType, int width, int height) override; // 298
    void CloseCurRenderer() override;                                                                  // 299
    int CurRendererRenderFrame(TimeValue t, Bitmap* bitmap, FrameRendParams& frame, HWND window,
                               RendProgressCallback* progress, ViewParams* viewParams) override; // 300
    Renderer* NewDefaultRenderer() override;                                                     // 301
    int OpenRendererNoViewNode(Renderer* renderer, ViewParams* viewParams, int renderType, int width,
                               int height) override; // 302
    int OpenRenderer(Renderer* renderer, INode* camera, ViewExp* view, int renderType, int width,
                     int height) override; // 303
    int RendererRenderFrame(Renderer* renderer, TimeValue t, Bitmap* bitmap, FrameRendParams& frame, HWND window,
                            RendProgressCallback* progress, ViewParams* viewParams) override;             // 304
    void CloseRenderer(Renderer* renderer) override;                                                      // 305
    Renderer* GetCurrentRenderer() override;                                                              // 306
    Renderer* GetProductionRenderer() override;                                                           // 307
    Renderer* GetDraftRenderer() override;                                                                // 308
    // Reaches a renderer by a mode number, alongside the separate getters for the current,
    // production and draft renderers. AssignRendererByMode takes the same number first and the
    // renderer second.
    Renderer* GetRendererByMode(int mode) override;                                                       // 309
    int AssignCurRenderer(Renderer* renderer) override;                                                   // 310
    int AssignProductionRenderer(Renderer* renderer) override;                                            // 311
    int AssignDraftRenderer(Renderer* renderer) override;                                                 // 312
    int AssignRendererByMode(int mode, Renderer* renderer) override;                                      // 313
    // Takes a yes-or-no flag, while ChangeRenderMode two lines down takes a mode number. BOOL is a
    // plain int, so passing a mode number here compiles: mode 2 would arrive merely as a non-zero
    // flag, the same as mode 1. Use IsDraftRenderMode with this call and GetRenderMode with the
    // other.
    int ChangeRenderModeFlag(BOOL draft) override;                                                        // 314
    BOOL IsDraftRenderMode() override;                                                                    // 315
    int ChangeRenderMode(int mode) override;                                                              // 316
    int GetRenderMode() override;                                                                         // 317
    BaseInterface* GetCurRenderElementMgr() override;                                                     // 318
    BaseInterface* GetRenderElementMgr(int mode) override;                                                // 319
    void SetupRendererParams(RendParams& params, ViewExp* view, int renderType) override;                 // 320
    void GetViewParamsOfNode(INode* node, ViewParams& params, TimeValue t) override;                      // 321
    BOOL CheckForRenderAbort() override;                                                                  // 322
    int GetRendTimeType() override;                                                                       // 323
    void SetRendTimeType(int kind) override;                                                              // 324
    TimeValue GetRendStart() override;                                                                    // 325
    void SetRendStart(TimeValue t) override;                                                              // 326
    TimeValue GetRendEnd() override;                                                                      // 327
    void SetRendEnd(TimeValue t) override;                                                                // 328
    int GetRendNThFrame() override;                                                                       // 329
    void SetRendNThFrame(int value) override;                                                             // 330
    int GetRendOption1() override;                                                                        // 331
    void SetRendOption1(int value) override;                                                              // 332
    BOOL GetRendSaveFile() override;                                                                      // 333
    void SetRendSaveFile(BOOL value) override;                                                            // 334
    BOOL GetRendUseDevice() override;                                                                     // 335
    void SetRendUseDevice(BOOL value) override;                                                           // 336
    int GetRendOption2() override;                                                                        // 337
    void SetRendOption2(int value) override;                                                              // 338
    int GetRendWidth() override;                                                                          // 341
    void SetRendWidth(int value) override;                                                                // 342
    int GetRendHeight() override;                                                                         // 343
    void SetRendHeight(int value) override;                                                               // 344
    float GetRendPixelAspect() override;                                                                  // 345
    void SetRendPixelAspect(float value) override;                                                        // 346
    // The image aspect can be read but not set: it has position 347, directly between the pixel
    // aspect setter at 346 and the aperture width getter at 348, so the interface has no place for
    // a setter beside it. Width, height and pixel aspect each have one.
    float GetRendImageAspect() override;                                                                  // 347
    float GetRendApertureWidth() override;                                                                // 348
    void SetRendApertureWidth(float width) override;                                                      // 349
    // The number in an option's name does not give its position. Options 3 to 9 follow each other
    // in pairs, getter at 350 + 2 * (n - 3), so option 9 is at 362. The next pair, 364 and 365,
    // belongs to option 11 and not 10. Options 1 and 2 are at 331 and 337, apart from the rest.
    int GetRendOption3() override;                                                                        // 350
    void SetRendOption3(int value) override;                                                              // 351
    int GetRendOption4() override;                                                                        // 352
    void SetRendOption4(int value) override;                                                              // 353
    int GetRendOption5() override;                                                                        // 354
    void SetRendOption5(int value) override;                                                              // 355
    int GetRendOption6() override;                                                                        // 356
    void SetRendOption6(int value) override;                                                              // 357
    int GetRendOption7() override;                                                                        // 358
    void SetRendOption7(int value) override;                                                              // 359
    int GetRendOption8() override;                                                                        // 360
    void SetRendOption8(int value) override;                                                              // 361
    int GetRendOption9() override;                                                                        // 362
    void SetRendOption9(int value) override;                                                              // 363
    int GetRendOption11() override;                                                                       // 364
    void SetRendOption11(int value) override;                                                             // 365
    const char* GetRendPickFramesString() override;                                                       // 366
    BOOL GetRendDitherA() override;                                                                       // 367
    void SetRendDitherA(BOOL on) override;                                                                // 368
    BOOL GetRendDitherB() override;                                                                       // 369
    void SetRendDitherB(BOOL on) override;                                                                // 370
    // The six globals lie in unbroken pairs, the getter at 371 + 2 * (n - 1) and the setter one
    // after it: number 4 is read at 377 and set at 378. They are separate positions from the
    // numbered options above, so global 3 and option 3 are not the same value by virtue of their
    // number.
    int GetRendGlobal1() override;                                                                        // 371
    void SetRendGlobal1(int value) override;                                                              // 372
    int GetRendGlobal2() override;                                                                        // 373
    void SetRendGlobal2(int value) override;                                                              // 374
    int GetRendGlobal3() override;                                                                        // 375
    void SetRendGlobal3(int value) override;                                                              // 376
    int GetRendGlobal4() override;                                                                        // 377
    void SetRendGlobal4(int value) override;                                                              // 378
    int GetRendGlobal5() override;                                                                        // 379
    void SetRendGlobal5(int value) override;                                                              // 380
    int GetRendGlobal6() override;                                                                        // 381
    void SetRendGlobal6(int value) override;                                                              // 382
    int GetRendFileNumberBase() override;                                                                 // 383
    void SetRendFileNumberBase(int value) override;                                                       // 384
    // The pair for option 10 is at 385 and 386, after the file number base, and not between
    // options 9 and 11 where the name suggests. Keep the comment numbers with the functions when
    // sorting these lines.
    int GetRendOption10() override;                                                                       // 385
    void SetRendOption10(int value) override;                                                             // 386
    // Returns a reference to a BitmapInfo that is not const, so writing through it changes the
    // object it refers to and not a copy. Assigning the result to a plain variable makes a copy,
    // and edits to that are lost. This pair has positions 339 and 340, before the output width,
    // although it is listed after the options.
    BitmapInfo& GetRendFileBI() override;                                                                 // 339
    BitmapInfo& GetRendDeviceBI() override;                                                               // 340
    DWORD GetHideByCategoryMask() override;                                                               // 387
    void SetHideByCategoryMask(DWORD bits) override;                                                      // 388
    int GetViewLayoutCode() override;                                                                     // 389
    void SetViewLayoutCode(int code) override;                                                            // 390
    INode* GetINodeByName(const char* name) override;                                                     // 396
    // This and GetINodeByShortID both take a ULONG and return a node, so an id of one kind passed
    // to the other function compiles and may find nothing or a different node. Name variables
    // after the kind of id they hold.
    INode* getNodeByHandle(ULONG handle) override;                                                        // 397
    BOOL IsSingleViewShown() override;                                                                    // 391
    void SetSingleViewShown(BOOL shown) override;                                                         // 392
    int ZoomToBounds(BOOL allViews, Box3& box) override;                                                  // 394
    int GetSelectionBoundingBox(TimeValue t, Box3& box) override;                                         // 395
    INode* GetINodeByShortID(ULONG id) override;                                                          // 398
    void ViewportZoomExtents(BOOL allViews, BOOL selectedOnly) override;                                  // 393
    void EnumSceneAuxFiles(NameEnumCallback& names, DWORD flags) override;                                // 451
    int RenderTexmap(Texmap* map, Bitmap* bitmap, int scale, int filter, int display, int w) override;    // 452
    int GetNumNamedSelSets() override;                                                                    // 453
    const char* GetNamedSelSetName(int index) override;                                                   // 454
    int GetNamedSelSetItemCount(int index) override;                                                      // 455
    INode* GetNamedSelSetItem(int index, int item) override;                                              // 456
    void AddNewNamedSelSet(INodeTab& nodes, const char* name) override;                                   // 457
    int RemoveNamedSelSet(const char* name) override;                                                     // 458
    void ReplaceNamedSelSet(INodeTab& nodes, int index) override;                                         // 459
    void GetNamedSelSetNodes(INodeTab& nodes, int index) override;                                        // 460
    Texmap* GetEnvironmentMap() override;                                                                 // 403
    int SetEnvironmentMap(Texmap* map) override;                                                          // 404
    BOOL GetUseEnvironmentMap() override;                                                                 // 405
    int SetUseEnvironmentMap(BOOL on) override;                                                           // 406
    // The time comes in by value and the validity interval by reference, so a caller needs an
    // Interval variable of its own to pass. GetAmbient, GetLightLevel and GetLightTint have the
    // same form. The matching setters take a time and a value but no interval, and the controllers
    // are reached through separate functions.
    Point3 GetBackGround(TimeValue t, Interval& valid) override;                                          // 407
    int SetBackGround(TimeValue t, const Point3& colour) override;                                        // 408
    Control* GetBackGroundController() override;                                                          // 409
    int SetBackGroundController(Control* controller) override;                                            // 410
    Point3 GetAmbient(TimeValue t, Interval& valid) override;                                             // 411
    int SetAmbient(TimeValue t, const Point3& colour) override;                                           // 412
    Control* GetAmbientController() override;                                                             // 413
    int SetAmbientController(Control* controller) override;                                               // 414
    float GetLightLevel(TimeValue t, Interval& valid) override;                                           // 415
    int SetLightLevel(TimeValue t, float level) override;                                                 // 416
    Control* GetLightLevelController() override;                                                          // 417
    int SetLightLevelController(Control* controller) override;                                            // 418
    int NumAtmospheric() override;                                                                        // 419
    Atmospheric* GetAtmospheric(int index) override;                                                      // 420
    int SetAtmospheric(int index, Atmospheric* atmospheric) override;                                     // 421
    int AddAtmosphere(Atmospheric* atmospheric) override;                                                 // 422
    int DeleteAtmosphere(int index) override;                                                             // 423
    // The second argument is an INT_PTR, wide enough to carry a pointer in a 64-bit build as well.
    // Passing a pointer through an int or a long on the way here would cut off its upper half
    // there. EditEffect has the same kind of argument.
    int EditAtmosphere(Atmospheric* atmospheric, INT_PTR gizmo) override;                                 // 424
    int NumEffects() override;                                                                            // 425
    Effect* GetEffect(int index) override;                                                                // 426
    int SetEffect(int index, Effect* effect) override;                                                    // 427
    int AddEffect(Effect* effect) override;                                                               // 428
    int DeleteEffect(int index) override;                                                                 // 429
    int EditEffect(Effect* effect, INT_PTR argument) override;                                            // 430
    Point3 GetLightTint(TimeValue t, Interval& valid) override;                                           // 431
    int SetLightTint(TimeValue t, const Point3& colour) override;                                         // 432
    Control* GetLightTintController() override;                                                           // 433
    int SetLightTintController(Control* controller) override;                                             // 434
    void ExecuteMainCommand(int code) override;                                                           // 399
    NameMaker* CreateNameMaker(BOOL fillFromScene) override;                                              // 400
    void SetViewportBGColor(const Point3& colour) override;                                               // 401
    Point3 GetViewportBGColor() override;                                                                 // 402
    SoundObj* GetSceneSoundObject() override;                                                             // 435
    int SetSoundObject(SoundObj* sound) override;                                                         // 436
    OsnapManager* GetOsnapManager() override;                                                             // 437
    MouseManager* GetMouseManager() override;                                                             // 438
    void InvalidateOsnapdraw() override;                                                                  // 439
    MtlBaseLib* GetCurrentMaterialLibrary() override;                                                     // 440
    // Goes through the shell services' IsAppBatchMode and turns any non-zero answer into exactly
    // TRUE, so comparing the result with TRUE works. The application's own flag reaches this
    // answer once InstallApplicationShell has put its shell services in place, which the program
    // does at start-up.
    BOOL IsBatchMode() override;                                                                          // 441
    // Takes no value: it sets the flag, and there is no argument that would clear it again. The
    // flag belongs to the application and not to the instance, so after this call through one
    // interface object IsBatchMode answers the same through all the others.
    void SetBatchMode() override;                                                                         // 442
    // May answer null: ReportInterfaceException tests the same GetSystemLog pointer before it
    // writes an entry. Plug-ins that log through this object should do so too, above all early in
    // start-up.
    LogSys* GetLogObject() override;                                                                      // 443
    // The directory object is a member of the Application object held by value, so the pointer
    // stops being good when the application is destroyed. Do not delete it, and do not use it from
    // destructors of static objects, which run after the application has been taken down.
    DllDir* GetDllDir() override;                                                                         // 444
    // The code decides what the three pointers and three ints stand for, and the compiler cannot
    // check any of them. The caller and the code that handles the command have to agree on the
    // type behind each pointer; changing one side means changing the other in step.
    int ExecuteInterfaceCommand(int code, void* p1, void* p2, void* p3, int i1, int i2, int i3) override; // 445
    BaseInterface* GetServiceInterface(ULONG id) override;                                                // 446
    // Forwards to the global GetScene. The :: in the body keeps it from calling itself, since the
    // member has the same name and also takes no arguments. The result is the scene object that
    // the application holds, so callers must not delete it.
    ReferenceTarget* GetScene() override;                                                                 // 447
    // The six switches have regular positions, the getter at 465 + 2 * (n - 1) and the setter
    // directly after it, which puts switch 6 at 475 and 476. Each getter answers a BOOL for its
    // own switch; they are not bits of one word.
    BOOL GetKeyStepsSwitch1() override;                                                                   // 465
    void SetKeyStepsSwitch1(BOOL on) override;                                                            // 466
    BOOL GetKeyStepsSwitch2() override;                                                                   // 467
    void SetKeyStepsSwitch2(BOOL on) override;                                                            // 468
    BOOL GetKeyStepsSwitch3() override;                                                                   // 469
    void SetKeyStepsSwitch3(BOOL on) override;                                                            // 470
    BOOL GetKeyStepsSwitch4() override;                                                                   // 471
    void SetKeyStepsSwitch4(BOOL on) override;                                                            // 472
    BOOL GetKeyStepsSwitch5() override;                                                                   // 473
    void SetKeyStepsSwitch5(BOOL on) override;                                                            // 474
    BOOL GetKeyStepsSwitch6() override;                                                                   // 475
    void SetKeyStepsSwitch6(BOOL on) override;                                                            // 476
    BOOL GetTransformGizmo() override;                                                                    // 477
    void SetTransformGizmo(BOOL on) override;                                                             // 478
    // Here the setter comes first, at 479, and the getter follows at 480, the reverse of the pairs
    // around it. Watch this when adding a similar pair to the abstract class by copying, because
    // the order there fixes the positions.
    void SetGizmoRestoreAxis(BOOL on) override;                                                           // 479
    BOOL GetGizmoRestoreAxis() override;                                                                  // 480
    BOOL GetConstantAxisRestriction() override;                                                           // 481
    void SetConstantAxisRestriction(BOOL on) override;                                                    // 482
    int HitTestTransformGizmo(const IPoint2& point, ViewExp* view, int hitType) override;                 // 483
    void DeactivateTransformGizmo() override;                                                             // 484
    int DoMapPathsDialog() override;                                                                      // 485
    int DoSpacingTool(void* settings) override;                                                           // 486
    // Classes can come and go while the program runs. For one whose superclass the Create task
    // lists, which IsCreateTaskSuperClass at the end of this header tells, that task's lists have
    // to be rebuilt. The descriptor is passed as a pointer, so it should stay alive for as long as
    // the class is registered.
    int AddClass(ClassDesc* cd) override;                                                                 // 487
    int DeleteClass(ClassDesc* cd) override;                                                              // 488
    int GetCommandStackSize() override;                                                                   // 489
    CommandMode* GetCommandStackEntry(int index) override;                                                // 490
    // The argument is named unused but belongs to the abstract signature, so a value still has to
    // be passed. It has the width of a pointer; any value will do as far as the name tells, but
    // the parameter cannot be dropped.
    INode* GetModifiedNode(INT_PTR unused) override;                                                      // 491
    HWND TakeEffectListWindow() override;                                                                 // 492
    void RefreshSceneEffectList() override;                                                               // 493
    int GetNumProperties(int set) override;                                                               // 494
    // A PROPSPEC is a union with a tag: ulKind says whether the numeric id or the string pointer
    // is valid, and it has to be set before the call, or the wrong member may be read.
    // FindProperty and DeleteProperty go by spec, GetPropertyVariant and GetPropertySpec by index
    // within the same set, so pass the same set number throughout.
    int FindProperty(int set, const PROPSPEC* spec) override;                                             // 495
    // The result is a pointer to const, so the caller reads the value and must not hand it to
    // PropVariantClear, which would free data that belongs to the property set. Check the vt
    // member before reading any of the union's fields. To keep the value beyond the next change of
    // the set, copy it with PropVariantCopy.
    const PROPVARIANT* GetPropertyVariant(int set, int index) override;                                   // 496
    const PROPSPEC* GetPropertySpec(int set, int index) override;                                         // 497
    int AddProperty(int set, const PROPSPEC* spec, const PROPVARIANT* value) override;                    // 498
    int DeleteProperty(int set, const PROPSPEC* spec) override;                                           // 499
    void RegisterViewWindow(ViewWindow* window) override;                                                 // 500
    int UnRegisterViewWindow(ViewWindow* window) override;                                                // 501
    ShadowType* GetGlobalShadowGenerator() override;                                                      // 502
    int SetGlobalShadowGenerator(ShadowType* shadowType) override;                                        // 503
    BOOL GetImportZoomExtents() override;                                                                 // 504
    void SetImportZoomExtents(BOOL on) override;                                                          // 505
    BOOL CheckForSave() override;                                                                         // 507
    BaseInterface* getTrackBar() override;                                                                // 508
    INode* GetParticleViewTrackNode() override;                                                           // 448
    void SceneRenderEnd() override;                                                                       // 449
    DllDir* GetPlugInDirectory() override;                                                                // 450
    void AssignNewNameMap(Texmap* map) override;                                                          // 461
    void AssignNewNameMtl(Mtl* mtl) override;                                                             // 462
    void RescaleScene(float factor, BOOL selectedOnly) override;                                          // 463
    BOOL GetSnapSettings(SnapInfo* info) override;                                                        // 464
    void SetIncludeXRefsInHierarchy(BOOL on) override;                                                    // 509
    BOOL GetIncludeXRefsInHierarchy() override;                                                           // 510
    BOOL IsXRefAutoUpdateSuspended() override;                                                            // 511
    void SetXRefAutoUpdateSuspended(BOOL on) override;                                                    // 512
    MacroRecorder* GetMacroRecorder() override;                                                           // 513
    void UpdateMtlEditorBrackets() override;                                                              // 514
    void* SetFileOpenDialogHook(void* replacement) override;                                              // 518
    void* SetFileSaveDialogHook(void* replacement) override;                                              // 519
    void FlushUndoBuffer() override;                                                                      // 521
    // Turns the preference, which is 0 or 1, into a BOOL. Its default is 1, so without a stored
    // choice the answer is TRUE. The plug-in loader reads the preference through this method; a
    // change made after the plug-ins have been loaded does not undo what the loader has done.
    BOOL DeferredPluginLoadingEnabled() override;                                                         // 522
    void EnableDeferredPluginLoading(BOOL on) override;                                                   // 523
    BOOL IsXRefNode(INode* node) override;                                                                // 524
    BOOL CanImportFile(const char* name) override;                                                        // 525
    BOOL IsValidSceneFile(const char* name) override;                                                     // 526
    BOOL IsInInternetCache(const char* url) override;                                                     // 527
    BOOL canImportBitmap(const char* name) override;                                                      // 528
    BOOL SetCallLock(BOOL lock, DWORD key1, DWORD key2) override;                                         // 529
    int DownloadUrl(HWND parent, const char* url, const char* fileName, DWORD flags) override;            // 530
    INode* GetImportContextNode() override;                                                               // 531
    ITrackView* CreateTreeViewChild(ReferenceTarget* root, HWND parent, DWORD style, ULONG id,
                                    DWORD flags) override; // 532
    // Every argument is an INT_PTR, so pointers travel as integers and the compiler checks neither
    // their type nor their order. Two arguments swapped by mistake compile and fail only at run
    // time. Compare a call with this list argument by argument, and cast with reinterpret_cast to
    // INT_PTR, never through int, which loses half of a 64-bit pointer.
    void GetNodeViewMaterial(INT_PTR node, INT_PTR out, INT_PTR mtl, INT_PTR withTextures, INT_PTR subIndex,
                             INT_PTR opacity, INT_PTR untiledTexture, INT_PTR owner, INT_PTR channels,
                             INT_PTR gw) override; // 533
    // Passes the addresses of the two result tables to DoCloneNodes, which therefore never sees a
    // null table from here. The work runs inside InterfaceBoundary with FALSE as the fallback
    // answer. On FALSE do not rely on the tables: nothing here empties them, so they may hold what
    // was put in before the failure, or what the caller left in them.
    BOOL CloneNodes(INodeTab& nodes, const Point3& offset, BOOL expandHierarchy, int cloneType, INodeTab& actualNodes,
                    INodeTab& newNodes) override;                           // 538
    // Returns at once for a null node, before anything is touched. Otherwise it builds a table
    // with this one node, because the Modify task's collapse works on tables, and runs inside
    // InterfaceBoundaryVoid. There is no result, so a caller cannot tell a collapse from an
    // ignored null or a reported failure.
    void CollapseNode(INode* node, BOOL noWarning) override;                // 539
    // modIndex counts from 0 here, while the Modify task counts stack entries from 1, so the body
    // adds one: 0 becomes entry 1 and 2 becomes entry 3. A caller must not add the one itself. The
    // answer is 0 for a null node and also the fallback when the work fails, so 0 does not say
    // which of the two happened.
    int CollapseNodeTo(INode* node, int modIndex, BOOL noWarning) override; // 540
    // Wraps the node in a one-node table like the two collapse methods and answers 0 for a null
    // node or as the fallback after a failure. Mind the order when editing the body: this method
    // takes the node first and the conversion second, but ModifyConvertToBaseObject wants the
    // conversion first and the table second.
    int ConvertNode(INode* node, int conversion) override;                  // 541

    // ---- 172 to 178: rollup pages of the current command panel task ----
    HWND AddRollupPageB(HINSTANCE instance, const char* dialog, DLGPROC proc, const char* title, LPARAM param,
                        DWORD flags, int category) override;
    // Has the same parameter list as AddRollupPageB, so using one in place of the other compiles.
    // The first three arguments are the module, the dialog template and the dialog procedure, as
    // in the Win32 dialog functions. A plug-in should pass its own module handle, because a
    // template is looked up in the resources of the module that is given.
    HWND AddRollupPage(HINSTANCE instance, const char* dialog, DLGPROC proc, const char* title, LPARAM param,
                       DWORD flags, int category) override;
    void DeleteRollupPage(HWND dialog) override;
    // Takes the page to be replaced as its first argument and then the same list as the function
    // that adds a page. It answers a window handle; store it in place of the old one, since later
    // calls such as DeleteRollupPage and RollupMouseMessage name a page by its window.
    HWND ReplaceRollupPageB(HWND old, HINSTANCE instance, const char* dialog, DLGPROC proc, const char* title,
                            LPARAM param, DWORD flags, int category) override;
    HWND ReplaceRollupPage(HWND old, HINSTANCE instance, const char* dialog, DLGPROC proc, const char* title,
                           LPARAM param, DWORD flags, int category) override;
    IRollupWindow* GetCommandPanelRollup() override;
    // The last three arguments are those of a Win32 window message, so a dialog procedure can pass
    // its own on unchanged. The dialog's window comes first, as it does in the procedure itself.
    void RollupMouseMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) override;

    // A command panel task's own interface object keeps the redraw
    // callback of the object the task edits.
    void SetEditedObjectRedraw(EditedObjectRedrawCallback* redraw) { m_editedObjectRedraw = redraw; }
    // Null until SetEditedObjectRedraw has been called on this same instance. A callback stored in
    // a task's own interface object is not visible through the program's static one, so ask the
    // object the task was given, and test for null.
    EditedObjectRedrawCallback* GetEditedObjectRedraw() const { return m_editedObjectRedraw; }

    // Returns the member itself, so the reference lasts as long as the instance. Code that assigns
    // changedObject through it also has to call HandlerInvalidate. Otherwise a later RedrawViewsAt
    // with that same object finds no difference between the two pointers, skips the invalidation
    // and draws with the old state.
    ChangeRedrawHandler& GetChangeRedrawHandler() { return m_changeRedrawHandler; }

  private:
    // Has no initialiser because the constructor always sets it, to null when no argument is
    // given. It is used only for redraws without a changed object; one with a changed object goes
    // to the handler below, even when a default is present.
    SceneRedrawHandler* m_defaultRedrawHandler;
    // Each instance has its own handler and so its own memory of the last changed object: a redraw
    // for B through one instance does not make another forget A. The place where a handler is
    // installed, on the other hand, is shared by the whole program through SetSceneRedrawHandler.
    // While installed, the scene holds the address of this member, so the instance has to outlive
    // the redraw.
    ChangeRedrawHandler m_changeRedrawHandler;
    // Borrowed from the task and not deleted with the instance. The task should set it back to
    // null before it destroys the callback, since the getter would otherwise go on giving out the
    // old address.
    EditedObjectRedrawCallback* m_editedObjectRedraw = nullptr;
};

// Has no data members, so the one static object can serve every caller and a second would behave
// the same. Its position numbers start again from 0 because IAppInternal is a separate abstract
// class: position 30 here has nothing to do with 30 in ApplicationInterface. A method added here
// needs its counterpart in IAppInternal first.
class ApplicationInternals : public IAppInternal {
  public:
    // This and GetStatusPanelWindow are two positions that both answer a window handle. Neither is
    // a spare: dropping one leaves its position with the neutral answer of the abstract class, and
    // callers of that position would lose the window without any compile error.
    HWND GetStatusPanelHwnd() override;                                                                    // 0
    void SetListenerWindow(HWND window) override;                                                          // 1
    HWND GetStatusPanelWindow() override;                                                                  // 2
    int ShowScriptHelp(int topic) override;                                                                // 3
    BOOL OpenTrackViewByName(const char* name) override;                                                   // 4
    BOOL ShowTrackViewByName(const char* name) override;                                                   // 5
    BOOL ZoomSelectedTrackView(const char* name) override;                                                 // 6
    BOOL ZoomOnTrackInTrackView(const char* name, Animatable* parent, int sub) override;                   // 7
    BOOL CloseTrackViewByName(const char* name) override;                                                  // 8
    int GetSavedTrackViewCount() override;                                                                 // 9
    const char* GetSavedTrackViewName(int index) override;                                                 // 10
    // SetTrackViewFilter, ClearTrackViewFilter and TestTrackViewFilter each take the mask together
    // with secondWord, so the two values belong together: a filter set with one combination has to
    // be cleared and tested with the same one. The test has no rebuild argument. When several
    // filters change in a row, passing rebuild only with the last one saves needless work.
    BOOL SetTrackViewFilter(const char* name, int mask, BOOL secondWord, BOOL rebuild) override;           // 11
    BOOL ClearTrackViewFilter(const char* name, int mask, BOOL secondWord, BOOL rebuild) override;         // 12
    BOOL TestTrackViewFilter(const char* name, int mask, BOOL secondWord) override;                        // 13
    void ClearTrackViewLists() override;                                                                   // 14
    void RebuildTrackViewLists() override;                                                                 // 15
    int CloseAllTrackViews() override;                                                                     // 16
    void TaskShowObjectInStack(Object* object, INode* node) override;                                      // 17
    Object* TaskGetEditedObject() override;                                                                // 18
    int AddModifierToSelection(Modifier* modifier) override;                                               // 19
    void InvalidateNodeWorldState(INode* node) override;                                                   // 20
    INode* FindDependentNode(ReferenceTarget* target) override;                                            // 21
    int ModifyTaskRebuild() override;                                                                      // 22
    int ModifyTaskEndEditing() override;                                                                   // 23
    int ModifyTaskBeginEditing() override;                                                                 // 24
    int CreateTaskPickClass(ClassDesc* cd) override;                                                       // 25
    int CreateTaskTestClass(ClassDesc* cd) override;                                                       // 26
    BOOL GetExpertMode() override;                                                                         // 27
    // The value ends up with the application, whose m_layoutLoaded starts at 0 and is set through
    // this interface by the core's layout code. It is an int and not a BOOL, so do not assume that
    // it can only be 0 or 1.
    void SetLayoutLoaded(int value) override;                                                              // 28
    void LoadCUIConfig(const char* path) override;                                                         // 29
    void SaveCUIConfig() override;                                                                         // 30
    void ShowCommandPanel(BOOL show) override;                                                             // 31
    BOOL IsCommandPanelVisible() override;                                                                 // 32
    int SetAppDir(int id, const char* path) override;                                                      // 33
    // Returns the address of the object that GetKivScriptPrefs gives as a reference, so the answer
    // is not null. It is the shared object itself: what the scripting engine changes through the
    // pointer is seen by everyone who reads the preferences, and nobody may delete it.
    KivScriptPrefs* GetScriptPrefs() override;                                                             // 34
    BOOL GetSceneRedrawEnabled() override;                                                                 // 35
    // TRUE does not prove that a file is being read, since a reset and the closing of the program
    // raise the same flag; code that reacts to it should not count on a file name. IsAppExiting is
    // the separate question for the shutdown. The body needs its :: because the global function
    // has the same name.
    BOOL IsSceneLoading() override;                                                                        // 36
    BOOL IsAppExiting() override;                                                                          // 37
    void SetMtlEditorSlotMtl(int slot, Mtl* mtl) override;                                                 // 38
    int GetMtlEditorActiveSlot() override;                                                                 // 39
    void SetMtlEditorActiveSlot(int slot) override;                                                        // 40
    ReferenceTarget* HoldMtlEditorSlot() override;                                                         // 41
    void ReleaseMtlEditorSlot() override;                                                                  // 42
    // The order of list and rewrite differs from DeleteSearchPath, and both are plain ints to the
    // compiler, so a mix-up goes unnoticed. Here list comes before rewrite; there rewrite comes
    // before list.
    int AddSearchPath(const char* path, int list, BOOL rewrite) override;                                  // 43
    int GetPathCount(int list) override;                                                                   // 44
    const char* GetPathAt(int index, int list) override;                                                   // 45
    // rewrite comes before list, the reverse of AddSearchPath. Someone who wants entry 3 of list 0
    // deleted with a rewrite and writes (3, 0, TRUE) in the order of the add function asks instead
    // for entry 3 of list 1 without a rewrite. The correct call is (3, TRUE, 0).
    BOOL DeleteSearchPath(int index, BOOL rewrite, int list) override;                                     // 46
    // Takes only the list. A caller that adds or deletes several paths can pass FALSE for rewrite
    // each time and call this once at the end, instead of having the list written for every single
    // change.
    void WriteSearchPaths(int list) override;                                                              // 47
    int GetActiveViewportIndex() override;                                                                 // 48
    int SetActiveViewportIndex(int index) override;                                                        // 49
    int GetNumViewports() override;                                                                        // 50
    ViewExp* NewViewExpForSlot(int index) override;                                                        // 51
    void ResetDefaultViews() override;                                                                     // 52
    const char* GetActiveViewportLabel() override;                                                         // 53
    const char* GetViewportLabel(int index) override;                                                      // 54
    // The four rectangle setters take the viewport index first, followed by the edges as left,
    // top, right, bottom. The edges are positions and not sizes: a rectangle from 10 to 110 is
    // passed as left 10 and right 110, not as a width of 100.
    int SetRegionRect(int index, int left, int top, int right, int bottom) override;                       // 55
    // The getters take the caller's Box2 first and the index second, the other way round from the
    // setters. The returned reference allows the call to be used inside an expression; bind it
    // only while the box that was passed in is still alive.
    Box2& GetRegionRect(Box2& box, int index) override;                                                    // 56
    int SetBlowupRect(int index, int left, int top, int right, int bottom) override;                       // 57
    Box2& GetBlowupRect(Box2& box, int index) override;                                                    // 58
    void SetRegionPixels(int index, int left, int top, int right, int bottom) override;                    // 59
    Box2& GetRegionPixels(Box2& box, int index) override;                                                  // 60
    // The fourth argument has no name here. It stands between top and bottom, in the place that
    // the other three rectangle setters name right, and it must be passed like the others.
    void SetBlowupPixels(int index, int left, int top, int, int bottom) override;                          // 61
    Box2& GetBlowupPixels(Box2& box, int index) override;                                                  // 62
    int GetRenderType() override;                                                                          // 63
    int SetRenderType(int type) override;                                                                  // 64
    int SetViewportGrid(int index, BOOL on) override;                                                      // 65
    BOOL GetViewportGrid(int index) override;                                                              // 66
    int SetScaleMode(int mode) override;                                                                   // 67
    // ApplicationInterface has a function of the same name at its position 151, whose parameter is
    // called system where this one is called index. They are separate functions of separate
    // abstract classes, so do not carry a value from one to the other without checking that both
    // count alike.
    void SetRefCoordSys(int index) override;                                                               // 68
    int SetCenterType(int index) override;                                                                 // 69
    int AddClassToDirectory(ClassDesc* cd, int dllIndex, int classIndex, int shown) override;              // 70
    int RebuildCreateLists() override;                                                                     // 71
    int ComputeRenderRegion(FrameRendParams* frame, RendParams* rend, ViewExp* view, RECT* rect) override; // 72
    int ComputeRenderRegionEx(FrameRendParams* frame, RendParams* rend, ViewExp* view, RECT* rect,
                              BOOL selected) override;                                        // 73
    // The parameters are unnamed because the signature is dictated by IAppInternal. Two ints stand
    // side by side after the light array, so the compiler will not notice if a caller swaps them.
    int GetDefaultLights(DefaultLight*, int, int, ViewExp*, BOOL) override;                   // 74
    void EnterRenderBusy() override;                                                          // 75
    void LeaveRenderBusy() override;                                                          // 76
    BOOL IsRenderBusy() override;                                                             // 77
    int XRefsBeginRender() override;                                                          // 78
    void XRefsEndRender() override;                                                           // 79
    // file, node and proxy are INT_PTR values, so the compiler accepts any of them in the place of
    // another; only the table in third place is typed. Pointers must be cast straight to INT_PTR
    // so that they keep their full width in a 64-bit build.
    void MakeXRefObjects(INT_PTR file, INT_PTR node, INodeTab& made, INT_PTR proxy) override; // 80
    void SetMtlBrowserSource(int source) override;                                            // 81
    BOOL IsOsnapActive() override;                                                            // 82
    void SetOsnapActive(BOOL on) override;                                                    // 83
    int GetSnapType() override;                                                               // 84
    BOOL SetSnapType(int type) override;                                                      // 85
    void ToggleAngleSnap() override;                                                          // 86
    BOOL IsAngleSnapOn() override;                                                            // 87
    void TogglePercentSnap() override;                                                        // 88
    BOOL IsPercentSnapOn() override;                                                          // 89
    float GetHomeGridSpacing() override;                                                      // 90
    void SetHomeGridSpacing(float spacing) override;                                          // 91
    int GetHomeGridMajorLines() override;                                                     // 92
    void SetHomeGridMajorLines(int lines) override;                                           // 93
    float GetSnapAngle() override;                                                            // 94
    void SetSnapAngle(float degrees) override;                                                // 95
    float GetSnapPercent() override;                                                          // 96
    void SetSnapPercent(float percent) override;                                              // 97
    int GetSnapMarkerSize() override;                                                         // 98
    void SetSnapMarkerSize(int size) override;                                                // 99
    // There are two visibility values for a node, with a getter and a setter each. The getters
    // answer a BOOL, but the setters answer a node pointer, so using a setter's result as if it
    // were the former visibility tests a pointer for null instead.
    BOOL GetNodePrimaryVisibility(INode* node) override;                                      // 100
    INode* SetNodePrimaryVisibility(INode* node, BOOL on) override;                           // 101
    BOOL GetNodeSecondaryVisibility(INode* node) override;                                    // 102
    INode* SetNodeSecondaryVisibility(INode* node, BOOL on) override;                         // 103
    void InvalidateNodeRectAll(INode* node, int t, int useStored) override;                   // 104
    int GetClassIconIndex(SClass_ID superClass, Class_ID id) override;                        // 105
    const char* GetClassIconFile(SClass_ID superClass, Class_ID id) override;                 // 106
    void SaveCUILayoutAs() override;                                                          // 107
    void LoadCUILayoutAs() override;                                                          // 108
    void RevertToStartupUILayout() override;                                                  // 109
    void DoUICustomization(int page) override;                                                // 110
    IMenu* GetIMenu() override;                                                               // 111
    IMenuItem* GetIMenuItem() override;                                                       // 112
    void RefreshUIColors(int a, int b, int c) override;                                       // 113
    float GetGridIntensity() override;                                                        // 114
    void SetGridIntensity(float intensity) override;                                          // 115
    BOOL GetGridWhiteOrigin() override;                                                       // 116
    void SetGridWhiteOrigin(BOOL on) override;                                                // 117
    BOOL GetUseGridColor() override;                                                          // 118
    void SetUseGridColor(BOOL on) override;                                                   // 119
    void SetExpertMode(BOOL on) override;                                                     // 120
    int RedrawTimeSlider() override;                                                          // 121
    BOOL DoSaveFileDialog(CStr& name) override;                                               // 122
    BOOL DoOpenFileDialog(CStr& name, const char* directory, const char* title) override;     // 123
    int MotionTaskEndEditing() override;                                                      // 124
    int MotionTaskBeginEditing() override;                                                    // 125
    void PlayWithMode(int playModeIndex) override;                                            // 126
};

// The page-state callback the rollup page adder asks while a task has one
// installed (through the shell services' SetRollupStateCallback); `base` is
// the global index of the callback's first page.  Answers the callback.
RollupStateCallback* SetAppRollupStateCallback(RollupStateCallback* callback, int base);

// The command mode SetPickMode pushes (tests drive its mouse procedure).
CommandMode* GetPickCommandMode();
// The interface whose SetPickMode started the pick mode last, which its
// callback is handed back.
Interface* GetPickModeInterface();

// The program's static objects, registered with the core at start-up.
ApplicationInterface& GetApplicationInterface();
// Returns a static object, as GetApplicationInterface does, so both references stay good until the
// program's static objects are destroyed and neither may be deleted. The two objects live in the
// same source file and are built in the order of their definitions, but a constructor of a static
// object elsewhere cannot count on either being ready; take the reference from code that runs at
// start-up or later.
ApplicationInternals& GetApplicationInternals();

// Whether the Create task lists the classes of that superclass (so that a
// class added or removed at run time rebuilds its lists).
bool IsCreateTaskSuperClass(SClass_ID superClass);
