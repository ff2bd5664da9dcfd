// The preference store: process-wide values with a getter and a setter
// each, kept in section "Performance" of the ini file.  A setter writes its
// key at once, only when the value changes, except where a row says it
// always writes or never does (the preferences page writes those).  Start-up
// reads the keys back through the same setters.
#pragma once

#include <windows.h>

enum class Preference {
    Thumbnails,
    ViewportTips,
    NUMessage,
    TopoMessage,
    CollapseMessage,
    AutoSubMtlAssignment,
    TransformGizmo,
    ConstantAxisRestriction,
    ShowWorldAxis,
    GhostFrameNumbers,
    BackcullOnCreate,
    AutoUnitConvert,
    AutoPlayPreview,
    Count,
};

// The ini key of a preference.
const char* PreferenceKey(Preference which);
int GetPreference(Preference which);
// Stores the value and writes the key as the preference's row says.
void SetPreference(Preference which, int value);
// Stores the value without writing (the crash save's thumbnails switch).
void StorePreference(Preference which, int value);

// The UI layout lock lives in the UI frame manager; its setter always
// writes "LockUILayout".
BOOL GetLockUILayoutPreference();
void SetLockUILayoutPreference(BOOL locked);

// The spot-cone constraint: how far apart the spot-light view zoom keeps
// hotspot and falloff; its setter always writes the key.
float GetConeConstraintPreference();
void SetConeConstraintPreference(float degrees);

// The material editor's own preview mode and the preview file name (the
// preview directory and the name for that mode; one buffer, overwritten by
// the next call).
int SetMtlPreviewModePreference(int on);
int GetMtlPreviewModePreference();
const char* PreviewFileName(int mtlPreview);

// Every preference back at its default (tests).
void ResetPreferences();
