// Image viewers: a window that shows a bitmap it does not own.
//
// Only the interface is here: CreateIKivBitmapViewer answers null (no
// viewer), which callers treat as "cannot show".  The virtual order is an
// interface: one declaration per slot, no destructor; a viewer is freed
// with ReleaseIKivBitmapViewer.
#pragma once

#include <windows.h>

#ifdef VIEWRA_BUILD
#define VIEWRA_API __declspec(dllexport)
#else
#define VIEWRA_API __declspec(dllimport)
#endif

class Bitmap;
class DragAndDropHandler;

enum BitmapViewerStyle { kViewerFloating = 0, kViewerChild = 1 };

// Program-implemented: sees every message first.
class ViewerMessageHook {
  public:
    // Answers nonzero when the viewer should do its own handling too.
    virtual BOOL hook(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) = 0;
    virtual int Reserved() { return 0; }
};

// Program-implemented: called after the image is painted.
class ViewerPaintHook {
  public:
    virtual void hook(HWND hwnd, HDC dc) = 0;
    virtual int Reserved() { return 0; }
};

class IKivBitmapViewer {
  public:
    virtual void Show() = 0;                                                              // 0
    virtual void Hide() = 0;                                                              // 1
    virtual HWND GetHWnd() = 0;                                                           // 2
    virtual void SetPos(int x, int y, int w, int h) = 0;                                  // 3
    virtual void SetSetting(int value) = 0;                                               // 4
    virtual void SetDragAndDropHandler(DragAndDropHandler* handler) = 0;                  // 5
    virtual void SetMessageHook(ViewerMessageHook* hook) = 0;                             // 6
    virtual void SetPaintHook(ViewerPaintHook* hook) = 0;                                 // 7
    virtual void SetBitmap(Bitmap* bitmap) = 0;                                           // 8
    virtual Bitmap* GetBitmap() = 0;                                                      // 9
    virtual void SetSwitchA(BOOL on) = 0;                                                 // 10
    virtual void SetSwitchB(BOOL on) = 0;                                                 // 11
    virtual void SetSwitchC(BOOL on) = 0;                                                 // 12
    virtual void SetSwitchD(BOOL on) = 0;                                                 // 13
    virtual void Display(const char* title, HWND parent, int x, int y, int w, int h) = 0; // 14
    virtual void UnDisplay() = 0;                                                         // 15
    virtual void WindowToBitmap(POINT* point) = 0;                                        // 16
    virtual void BitmapRectToWindow(RECT* rect) = 0;                                      // 17
    virtual void BitmapToWindow(POINT* point) = 0;                                        // 18
    virtual void ToggleToolbar() = 0;                                                     // 19
    virtual void GetImageRect(RECT* rect) = 0;                                            // 20
    virtual void Refresh(int flags) = 0;                                                  // 21
};

extern "C" {
// A new viewer of `bitmap` (kViewerFloating or kViewerChild), or null.
VIEWRA_API IKivBitmapViewer* __cdecl CreateIKivBitmapViewer(Bitmap* bitmap, int style);
// Destroys the viewer's window and the viewer; null is accepted.
VIEWRA_API void __cdecl ReleaseIKivBitmapViewer(IKivBitmapViewer* viewer);
}
