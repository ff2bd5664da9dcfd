// The colour manager.  It keeps two id spaces apart, each with its own
// calls, so a caller always says which one it means:
//   - system colours: the Win32 COLOR_* indices 0-30, with the UI scheme's
//     overrides (15, button face, is the panel background and class brush);
//   - the manager's own named colours, addressed by ColorId, which cannot be
//     built from a bare integer by accident.
// The UI colours of the viewports are the graphics window library's, not
// these.  Without the custom UI scheme the built-in defaults stay in use.
#pragma once

#include <orvane/Export.h>

#include <windows.h>

// An id of the manager's own colour space.
struct ColorId {
    explicit ColorId(DWORD v) : value(v) {}
    DWORD value;
    bool operator==(const ColorId& other) const { return value == other.value; }
};

// Own colour ids in use.
const DWORD kColorButtonHighlight = 4;
const DWORD kColorTrackbarFirst = 18; // trackbar colours 18-24
const DWORD kColorTrackbarLast = 24;
const DWORD kColorLiveRenderLine = 36;
const DWORD kColorLiveRenderLineDone = 37;
const DWORD kColorHighlightB = 38;
// The track view's key panes (39-59).
const DWORD kColorTrackInRange = 39;
const DWORD kColorTrackOutOfRange = 40;
const DWORD kColorTrackValueLabels = 50;
const DWORD kColorTrackSingleTime = 51;
const DWORD kColorTrackTimeLine = 52;
const DWORD kColorTrackInRangeSelected = 53;
const DWORD kColorTrackEditTimeBar = 54;
const DWORD kColorTrackEditTimeHandles = 55;
const DWORD kColorTrackRangeBar = 56;
const DWORD kColorTrackRangeHandles = 57;
const DWORD kColorTrackTimeCursor = 58;
const DWORD kColorTrackGrid = 59;
// Own ids run from 0 to kColorIdLimit - 1.
const DWORD kColorIdLimit = 64;

// Number of system colour indices.
const int kSysColorCount = 31;

class ORVANE_API IColorManager {
  public:
    // System colours (Win32 index 0-30).  Outside the range: black and the
    // stock black brush.
    virtual COLORREF GetSysColor(int win32Index) = 0;
    virtual HBRUSH GetSysBrush(int win32Index) = 0;
    virtual void SetSysColor(int win32Index, COLORREF colour) = 0;

    // Own colours.  An unknown id answers black and the stock black brush.
    virtual COLORREF GetColor(ColorId id) = 0;
    virtual HBRUSH GetBrush(ColorId id) = 0;
    virtual void SetColor(ColorId id, COLORREF colour) = 0;

    // Back to the built-in defaults, in both spaces.
    virtual void ResetDefaultColors() = 0;
    // True while no colour differs from its built-in default.
    virtual BOOL UsingStandardColors() = 0;

    // A colour scheme file (ini text): section "SystemColors" with keys
    // "0".."30", section "OwnColors" with the own ids, each value three
    // bytes "r g b".  Loading starts from the built-in defaults; keys that
    // are missing or malformed keep them.  FALSE when the file cannot be
    // read / written (saving never damages the file it replaces).
    virtual BOOL LoadColorFile(const char* path) = 0;
    virtual BOOL SaveColorFile(const char* path) = 0;

  protected:
    ~IColorManager() = default;
};

ORVANE_API IColorManager* GetColorManager();
