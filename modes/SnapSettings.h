// The snap switches and steps the transforms and the view navigation
// consult, the home grid's spacing and major lines as the user sets them,
// their reset for a new scene and their three chunks in the scene file.
// Object snapping itself is the scene's snap manager's; this state switches
// it, resets its options and has it keep its own chunk.
#pragma once

#include <orvane/SceneFile.h>

#include <tessal/Quat.h>

#include <windows.h>

class OsnapManager;
class SnapInfo;

// Configuration-stream chunk ids.
constexpr USHORT kHomeGridChunk = 0x100;
constexpr USHORT kSnapStepsChunk = 0x200;
constexpr USHORT kOsnapManagerChunk = 0x300;
// Files saved before this version carry one more int after the percent step.
constexpr DWORD kSnapChunkExtraIntBefore = 0xF3C0000;

// The status panel's snap buttons.
constexpr int kOsnapButton = 40072;
constexpr int kAngleSnapButton = 40074;
constexpr int kPercentSnapButton = 40223;

// The home grid's dynamic-update choices (the grid page's radios).
constexpr int kGridUpdateActiveViewport = 1082;
constexpr int kGridUpdateAllViewports = 1083;

// The snap manager's option bits this state touches.
constexpr DWORD kOsnapDisplayBits = 2 | 4;
constexpr DWORD kOsnapAxisConstraints = 32;
constexpr DWORD kOsnapSnapToFrozen = 0x8000;
constexpr int kOsnapResetMarkerSize = 15;

constexpr int kSnapTypeFirst = 1;
constexpr int kSnapTypeLast = 3;

// Rounds to the nearest multiple of step, halves away from zero.
float RoundToMultiple(float value, float step);

class SnapState {
  public:
    // ---- angle and percent snap ----
    // `angle` in radians; `scaled` widens the angle first (step 5 doubles
    // it); unchanged while angle snap is off unless `force`.
    float RoundAngle(float angle, BOOL scaled, BOOL force) const;
    Quat RoundQuatAngle(const Quat& q) const;
    float RoundPercent(float value) const;
    BOOL IsAngleOn() const { return m_angleOn; }
    BOOL IsPercentOn() const { return m_percentOn; }
    void ToggleAngle();
    void TogglePercent();
    // The steps keep their value when handed one that is not positive and
    // finite: the rounders divide by them.
    float GetAngleStep() const { return m_angleStep; }
    BOOL SetAngleStep(float degrees);
    float GetPercentStep() const { return m_percentStep; }
    BOOL SetPercentStep(float percent);
    int GetStrength() const { return m_strength; }
    BOOL SetStrength(int pixels);

    // ---- object snap ----
    BOOL IsOsnapActive() const;
    void SetOsnapActive(BOOL on);
    void ToggleOsnap() { SetOsnapActive(!IsOsnapActive()); }
    void CycleOsnap();
    int GetType() const { return m_type; }
    // 1 when set; 0 for the current type or one outside 1..3.
    BOOL SetType(int type);
    // The type, strength and four switches; true only while the
    // snaps-apply switch is on and a switch is set.
    BOOL GetSettings(SnapInfo* info) const;

    // ---- home grid ----
    float GetGridSpacing() const;
    // Refused (FALSE) for a spacing that is not positive and finite or
    // fewer than 2 lines per major line.
    BOOL SetGridSpacing(float spacing);
    int GetGridMajorLines() const;
    BOOL SetGridMajorLines(float lines);
    int GetGridUpdateChoice() const { return m_updateChoice; }
    void SetGridUpdateChoice(int choice) { m_updateChoice = choice; }

    // ---- buttons, reset, file ----
    void UpdateButtons() const;
    void Reset();
    IOResult Save(ISave* isave) const;
    IOResult Load(ILoad* iload);

  private:
    IOResult LoadHomeGrid(ILoad* iload);
    IOResult LoadSteps(ILoad* iload);

    float m_angleStep = 5.0f;
    float m_percentStep = 10.0f;
    int m_type = 3;
    int m_strength = 8;
    int m_switches[4] = {1, 2, 3, 4};
    BOOL m_angleOn = FALSE;
    BOOL m_percentOn = FALSE;
    int m_snapsApply = 0;
    int m_updateChoice = kGridUpdateActiveViewport;
};

SnapState& GetSnapState();
// The scene's snap manager; null without a scene.
OsnapManager* SceneOsnapManager();
