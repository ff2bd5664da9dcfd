// The Bezier font manager: the program installs the interface object that
// tells it where fonts live; text shapes ask it for their outlines.  The
// outlines come with the text shape plug-ins; until then the manager keeps
// what it was given.
#pragma once

#include <orvane/Export.h>

#include <baskel/CStr.h>

#include <windows.h>

class DllDir;

class ORVANE_API BezFontInterface {
  public:
    HINSTANCE hInstance = nullptr;
    HWND hMainWnd = nullptr;
    DllDir* dllDir = nullptr;
    int flags = 0;
    CStr fontDir;
};

class ORVANE_API BezFontManager {
  public:
    void Init(const BezFontInterface& info);
    void Uninit();
    BOOL IsInitialized() const { return m_initialized ? TRUE : FALSE; }
    const BezFontInterface& GetInterface() const { return m_info; }

  private:
    BezFontInterface m_info;
    bool m_initialized = false;
};

extern ORVANE_API BezFontManager theBezFontManager;
