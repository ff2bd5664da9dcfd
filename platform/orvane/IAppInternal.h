// The second application interface: services the core's own dialogs and
// the program's outside libraries need but that are not published to
// plug-ins.  127 operations in their fixed order (the trailing comment is
// each one's position); no virtual destructor.  Every operation has a
// neutral body.
#pragma once

#include <orvane/BaseTypes.h>
#include <orvane/INodeTab.h>
#include <orvane/Interval.h>

#include <baskel/CStr.h>
#include <tessal/Box2.h>

// These types appear below only as pointers, so a declaration is enough. Types passed by value,
// such as Class_ID, need their full definition from an included header.
class Animatable;
class ClassDesc;
class ReferenceTarget;
class DefaultLight;
class FrameRendParams;
class IMenu;
class IMenuItem;
class INode;
class KivScriptPrefs;
class Modifier;
class Mtl;
class Object;
class RendParams;
class ViewExp;

// No operation is pure, so a derived class overrides just the ones it can serve and the others
// still answer. Callers compiled against this class reach an operation by its position in the
// virtual table: inserting, removing or reordering one sends them to the wrong operation without
// any link error.
class ORVANE_API IAppInternal {
  public:
    // Null unless overridden, as is slot 2, so test the handle before using it as a parent or a
    // message target.
    virtual HWND GetStatusPanelHwnd();                                  // 0
    virtual void SetListenerWindow(HWND);                               // 1
    virtual HWND GetStatusPanelWindow();                                // 2
    virtual int ShowScriptHelp(int);                                    // 3
    // Slots 4 to 8 answer 0 unless overridden, so a caller can't tell an unserved operation from
    // one that was refused.
    virtual BOOL OpenTrackViewByName(const char*);                      // 4
    virtual BOOL ShowTrackViewByName(const char*);                      // 5
    virtual BOOL ZoomSelectedTrackView(const char*);                    // 6
    virtual BOOL ZoomOnTrackInTrackView(const char*, Animatable*, int); // 7
    virtual BOOL CloseTrackViewByName(const char*);                     // 8
    // With the neutral count of 0, a loop over the names makes no call to slot 10, whose own
    // neutral answer is a null pointer and not an empty string.
    virtual int GetSavedTrackViewCount();                               // 9
    virtual const char* GetSavedTrackViewName(int);                     // 10
    // Slots 11 and 12 have the same parameter list. Swapping them would still compile, and callers
    // built earlier would silently reach the other one.
    virtual BOOL SetTrackViewFilter(const char*, int, BOOL, BOOL);      // 11
    virtual BOOL ClearTrackViewFilter(const char*, int, BOOL, BOOL);    // 12
    virtual BOOL TestTrackViewFilter(const char*, int, BOOL);           // 13
    virtual void ClearTrackViewLists();                                 // 14
    virtual void RebuildTrackViewLists();                               // 15
    virtual int CloseAllTrackViews();                                   // 16
    virtual void TaskShowObjectInStack(Object*, INode*);                // 17
    // May be null, so check it before asking the object anything.
    virtual Object* TaskGetEditedObject();                              // 18
    virtual int AddModifierToSelection(Modifier*);                      // 19
    virtual void InvalidateNodeWorldState(INode*);                      // 20
    virtual INode* FindDependentNode(ReferenceTarget*);                 // 21
    virtual int ModifyTaskRebuild();                                    // 22
    virtual int ModifyTaskEndEditing();                                 // 23
    virtual int ModifyTaskBeginEditing();                               // 24
    virtual int CreateTaskPickClass(ClassDesc*);                        // 25
    virtual int CreateTaskTestClass(ClassDesc*);                        // 26
    // The setter is at slot 120, not next to this one. Moving it here to tidy up would push slots
    // 28 to 119 down by one each.
    virtual BOOL GetExpertMode();                                       // 27
    virtual void SetLayoutLoaded(int);                                  // 28
    virtual void LoadCUIConfig(const char*);                            // 29
    virtual void SaveCUIConfig();                                       // 30
    virtual void ShowCommandPanel(BOOL);                                // 31
    virtual BOOL IsCommandPanelVisible();                               // 32
    virtual int SetAppDir(int, const char*);                            // 33
    virtual KivScriptPrefs* GetScriptPrefs();                           // 34
    // The neutral answer is FALSE, which here means disabled. An implementation that does redraw
    // must override this one, while the FALSE of the two queries after it means that nothing
    // special is going on.
    virtual BOOL GetSceneRedrawEnabled();                               // 35
    virtual BOOL IsSceneLoading();                                      // 36
    virtual BOOL IsAppExiting();                                        // 37
    virtual void SetMtlEditorSlotMtl(int, Mtl*);                        // 38
    virtual int GetMtlEditorActiveSlot();                               // 39
    virtual void SetMtlEditorActiveSlot(int);                           // 40
    virtual ReferenceTarget* HoldMtlEditorSlot();                       // 41
    virtual void ReleaseMtlEditorSlot();                                // 42
    virtual int AddSearchPath(const char*, int, BOOL);                  // 43
    // Goes with slot 45: the neutral count is 0 and the neutral path is null, so an override of
    // one needs the other.
    virtual int GetPathCount(int);                                      // 44
    virtual const char* GetPathAt(int, int);                            // 45
    virtual BOOL DeleteSearchPath(int, BOOL, int);                      // 46
    virtual void WriteSearchPaths(int);                                 // 47
    virtual int GetActiveViewportIndex();                               // 48
    virtual int SetActiveViewportIndex(int);                            // 49
    virtual int GetNumViewports();                                      // 50
    // Can be null; test the result before using the view.
    virtual ViewExp* NewViewExpForSlot(int);                            // 51
    virtual void ResetDefaultViews();                                   // 52
    virtual const char* GetActiveViewportLabel();                       // 53
    virtual const char* GetViewportLabel(int);                          // 54
    virtual int SetRegionRect(int, int, int, int, int);                 // 55
    // The caller supplies the box and gets the same reference back. The neutral body leaves it as
    // it was, so fill it with a usable value before the call. Slots 58, 60 and 62 work the same
    // way.
    virtual Box2& GetRegionRect(Box2&, int);                            // 56
    virtual int SetBlowupRect(int, int, int, int, int);                 // 57
    virtual Box2& GetBlowupRect(Box2&, int);                            // 58
    // Unlike slots 55 and 57, the two pixel setters return nothing, so a caller has no result to
    // test.
    virtual void SetRegionPixels(int, int, int, int, int);              // 59
    virtual Box2& GetRegionPixels(Box2&, int);                          // 60
    virtual void SetBlowupPixels(int, int, int, int, int);              // 61
    virtual Box2& GetBlowupPixels(Box2&, int);                          // 62
    virtual int GetRenderType();                                        // 63
    virtual int SetRenderType(int);                                     // 64
    virtual int SetViewportGrid(int, BOOL);                             // 65
    virtual BOOL GetViewportGrid(int);                                  // 66
    virtual int SetScaleMode(int);                                      // 67
    virtual void SetRefCoordSys(int);                                   // 68
    virtual int SetCenterType(int);                                     // 69
    virtual int AddClassToDirectory(ClassDesc*, int, int, int);         // 70
    virtual int RebuildCreateLists();                                   // 71

    // The region of a render in the caller's frame record, from its renderer
    // record and the view's region or the rectangle given.
    virtual int ComputeRenderRegion(FrameRendParams*, RendParams*, ViewExp*, RECT*);         // 72
    // Takes one more flag than slot 72. The neutral bodies don't call each other, so overriding
    // one leaves the other answering 0.
    virtual int ComputeRenderRegionEx(FrameRendParams*, RendParams*, ViewExp*, RECT*, BOOL); // 73

    // The neutral body answers 0 and writes no light, so entries of the array hold only what the
    // caller put there.
    virtual int GetDefaultLights(DefaultLight*, int, int, ViewExp*, BOOL); // 74
    // This class keeps no busy state. Slots 75 to 77 have to be overridden together, or the query
    // goes on answering 0 between enter and leave.
    virtual void EnterRenderBusy();                                        // 75
    virtual void LeaveRenderBusy();                                        // 76
    virtual BOOL IsRenderBusy();                                           // 77
    virtual int XRefsBeginRender();                                        // 78
    virtual void XRefsEndRender();                                         // 79
    // INT_PTR is as wide as a pointer, 8 bytes in a 64-bit build; passing these values through an
    // int would cut them.
    virtual void MakeXRefObjects(INT_PTR, INT_PTR, INodeTab&, INT_PTR);    // 80
    virtual void SetMtlBrowserSource(int);                                 // 81
    virtual BOOL IsOsnapActive();                                          // 82
    virtual void SetOsnapActive(BOOL);                                     // 83
    virtual int GetSnapType();                                             // 84
    virtual BOOL SetSnapType(int);                                         // 85
    // Takes no target state. To reach a given one, read slot 87 first and toggle only when it
    // differs; don't loop until it changes, since the neutral pair never does.
    virtual void ToggleAngleSnap();                                        // 86
    virtual BOOL IsAngleSnapOn();                                          // 87
    virtual void TogglePercentSnap();                                      // 88
    virtual BOOL IsPercentSnapOn();                                        // 89
    // The neutral value is 0, so check it before dividing by it. The same goes for the angle and
    // percent values at slots 94 and 96.
    virtual float GetHomeGridSpacing();                                    // 90
    virtual void SetHomeGridSpacing(float);                                // 91
    virtual int GetHomeGridMajorLines();                                   // 92
    virtual void SetHomeGridMajorLines(int);                               // 93
    virtual float GetSnapAngle();                                          // 94
    virtual void SetSnapAngle(float);                                      // 95
    virtual float GetSnapPercent();                                        // 96
    virtual void SetSnapPercent(float);                                    // 97
    virtual int GetSnapMarkerSize();                                       // 98
    virtual void SetSnapMarkerSize(int);                                   // 99
    virtual BOOL GetNodePrimaryVisibility(INode*);                         // 100
    // Returns a node pointer and not a success flag; slot 103 does the same.
    virtual INode* SetNodePrimaryVisibility(INode*, BOOL);                 // 101
    virtual BOOL GetNodeSecondaryVisibility(INode*);                       // 102
    virtual INode* SetNodeSecondaryVisibility(INode*, BOOL);               // 103
    virtual void InvalidateNodeRectAll(INode*, int, int);                  // 104
    // The neutral index is 0 and not a negative mark, so the number alone does not show that no
    // icon was found.
    virtual int GetClassIconIndex(SClass_ID, Class_ID);                    // 105
    virtual const char* GetClassIconFile(SClass_ID, Class_ID);             // 106
    virtual void SaveCUILayoutAs();                                        // 107
    virtual void LoadCUILayoutAs();                                        // 108
    virtual void RevertToStartupUILayout();                                // 109
    virtual void DoUICustomization(int);                                   // 110
    // Slots 111 and 112 are null unless overridden; check before building a menu with them.
    virtual IMenu* GetIMenu();                                             // 111
    virtual IMenuItem* GetIMenuItem();                                     // 112
    virtual void RefreshUIColors(int, int, int);                           // 113
    virtual float GetGridIntensity();                                      // 114
    virtual void SetGridIntensity(float);                                  // 115
    virtual BOOL GetGridWhiteOrigin();                                     // 116
    virtual void SetGridWhiteOrigin(BOOL);                                 // 117
    virtual BOOL GetUseGridColor();                                        // 118
    virtual void SetUseGridColor(BOOL);                                    // 119
    // Pairs with the query at slot 27.
    virtual void SetExpertMode(BOOL);                                      // 120
    virtual int RedrawTimeSlider();                                        // 121
    // The string is passed by reference so that an override can change it; go by the result before
    // using its text.
    virtual BOOL DoSaveFileDialog(CStr&);                                  // 122
    virtual BOOL DoOpenFileDialog(CStr&, const char*, const char*);        // 123
    virtual int MotionTaskEndEditing();                                    // 124
    virtual int MotionTaskBeginEditing();                                  // 125
    // The last position: slots 0 to 126 make the 127. A new operation can only go after this one
    // if the existing positions are to hold.
    virtual void PlayWithMode(int);                                        // 126

  protected:
    // Protected, so only a derived class can create or destroy the object. Deleting through an
    // IAppInternal pointer does not compile outside; a virtual destructor would allow it but would
    // take up room in the table and shift positions.
    IAppInternal() = default;
    ~IAppInternal() = default;
};
