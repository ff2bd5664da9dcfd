// Colour pickers.  The program keeps one current picker class (a plug-in of
// superclass COLPICK_CLASS_ID, or the core's own picker when none is set);
// CreateColorPicker opens a modeless picker of that class, HSVDlg_Do a
// modal one through the modal-question seam.  Colours are COLORREF values
// (red in the low byte).
#pragma once

#include <orvane/BaseTypes.h>
#include <orvane/Export.h>

#include <tessal/IPoint2.h>

#include <windows.h>

// Superclass of colour picker plug-ins.
const ULONG COLPICK_CLASS_ID = 0x10C0;
// The class of the core's own picker, listed among the picker classes; a
// current picker of this class and none at all pick alike.
const Class_ID CORE_COLPICK_CLASS_ID(0x4C50C001, 0x10C0);

// Told what the user does in a picker.
class HSVCallback {
  public:
    virtual void ButtonDown() {}
    virtual void ButtonUp(BOOL accept) { (void)accept; }
    // While the user picks (buttonUp FALSE) and once per finished change.
    virtual void ColorChanged(DWORD colour, BOOL buttonUp) = 0;
    // The picker closes; `pos` is where it stood.
    virtual void BeingDestroyed(IPoint2 pos) = 0;
    virtual void OnOK() {}
    virtual void OnCancel() {}

  protected:
    ~HSVCallback() = default;
};

// A modeless picker window.
class ColorPicker {
  public:
    // Changes the colour without telling the callback.
    virtual void ModifyColor(DWORD colour) = 0;
    virtual void SetNewColor(DWORD colour, const char* title) = 0;
    virtual DWORD GetColor() = 0;
    virtual IPoint2 GetPosition() = 0;
    // Closes the window (the callback hears BeingDestroyed) and deletes the
    // picker.
    virtual void Destroy() = 0;
    virtual void InstallNewCB(DWORD colour, HSVCallback* callback, const char* title) = 0;
    virtual HWND GetHwnd() = 0;

  protected:
    ~ColorPicker() = default;
};

// A picker class: what a colour picker plug-in's descriptor creates.
class ColPick {
  public:
    // Modal; TRUE and the chosen colour in *colour when accepted.
    virtual int ModalColorPicker(HWND parent, DWORD* colour, IPoint2* pos, HSVCallback* callback,
                                 const char* title) = 0;
    virtual ColorPicker* CreateColorPicker(HWND parent, DWORD colour, IPoint2* pos, HSVCallback* callback,
                                           const char* title, BOOL isObjectColor) = 0;
    virtual const char* ClassName() = 0;
    virtual Class_ID ClassID() = 0;
    // Its own release operation; the core calls it for a replaced picker.
    virtual void DeleteThis() = 0;

  protected:
    ~ColPick() = default;
};

// Null while the core's own picker is in use.
ORVANE_API ColPick* GetCurColPick();
// Makes `picker` current (null: the core's own) and releases the previous
// one through its DeleteThis.
ORVANE_API void SetCurColPick(ColPick* picker);

// Opens a modeless picker of the current class at `pos` (null: the
// remembered start position).  Null when the window cannot be made.
ORVANE_API ColorPicker* CreateColorPicker(HWND parent, DWORD colour, IPoint2* pos, HSVCallback* callback,
                                          const char* title, BOOL isObjectColor = FALSE);
// Modal picker; TRUE and the colour in *colour when the user accepts.
ORVANE_API int HSVDlg_Do(HWND parent, DWORD* colour, IPoint2* pos, HSVCallback* callback, const char* title);
// Where pickers open when no position is given.
ORVANE_API IPoint2 GetCPInitPos();
ORVANE_API void SetCPInitPos(IPoint2& pos);

// Hue, saturation and value as bytes 0-255 (hue 0 = red, going round the
// colour circle once over 0-255).  A grey has hue 0 and saturation 0.
ORVANE_API void RGBtoHSV(DWORD rgb, int* h, int* s, int* v);
ORVANE_API DWORD HSVtoRGB(int h, int s, int v);
