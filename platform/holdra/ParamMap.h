// Modal parameter maps: a dialog whose spinners and radio buttons show and
// set the values of a parameter array, run as a modal question.  The
// descriptors name each control and the array index it edits; a user
// procedure may handle the dialog's other controls.
#pragma once

#include <holdra/HoldraExport.h>

#include <orvane/Interval.h>

#include <windows.h>

// What a map reads and writes.  An index the array does not hold answers
// FALSE and leaves the value alone.
class HOLDRA_API IParamArray {
  public:
    virtual ~IParamArray() = default;
    virtual BOOL SetValue(int /*index*/, TimeValue /*t*/, float /*value*/) { return FALSE; }
    virtual BOOL SetValue(int /*index*/, TimeValue /*t*/, int /*value*/) { return FALSE; }
    virtual BOOL GetValue(int /*index*/, TimeValue /*t*/, float& /*value*/, Interval& /*valid*/) { return FALSE; }
    virtual BOOL GetValue(int /*index*/, TimeValue /*t*/, int& /*value*/, Interval& /*valid*/) { return FALSE; }
};

// The kinds of control a descriptor names.
enum ParamUIType : int {
    TYPE_SPINNER = 3,
    TYPE_RADIO = 4,
};

// The value kinds of a spinner's edit.
enum ParamEditType : int {
    EDIT_FLOAT = 0,
    EDIT_INT = 1,
};

constexpr int kMaxParamRadioButtons = 8;

class HOLDRA_API ParamUIDesc {
  public:
    // A spinner with its edit; a negative scale lets the spinner choose its
    // own step.
    ParamUIDesc(int index, ParamEditType editType, int editId, int spinId, float low, float high, float scale);
    // Radio buttons: button i sets values[i] (i itself without values).
    ParamUIDesc(int index, ParamUIType type, const int* buttonIds, int count, const int* values = nullptr);

    int index;
    ParamUIType type;
    ParamEditType editType = EDIT_INT;
    int editId = 0;
    int spinId = 0;
    float low = 0.0f;
    float high = 0.0f;
    float scale = -1.0f;
    int buttonCount = 0;
    int buttonIds[kMaxParamRadioButtons] = {};
    int buttonValues[kMaxParamRadioButtons] = {};
};

class IParamMap;

// Sees every message of the map's dialog after the map; TRUE when it
// handled the message.
class ParamMapUserDlgProc {
  public:
    virtual ~ParamMapUserDlgProc() = default;
    virtual BOOL DlgProc(TimeValue t, IParamMap* map, HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) = 0;
};

class HOLDRA_API IParamMap {
  public:
    virtual ~IParamMap() = default;
    // Shows the array's values in the controls again.
    virtual void Invalidate() = 0;
    virtual IParamArray* GetParamBlock() = 0;
    virtual HWND GetHWnd() = 0;
};

// Runs the dialog as a modal question; TRUE when it ended with OK.  The
// values the user set stay in the array either way: a caller that wants
// Cancel to undo them keeps its own copy.
HOLDRA_API BOOL CreateModalParamMap(const ParamUIDesc* descriptors, int count, IParamArray* array, TimeValue t,
                                    HINSTANCE instance, LPCSTR dialogTemplate, HWND parent,
                                    ParamMapUserDlgProc* procedure = nullptr);
