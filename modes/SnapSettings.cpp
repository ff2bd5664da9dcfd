/*
 * Holds the snap settings, rounds angles and percentages to their steps, and saves, loads and
 * resets the whole set. Only part of the state lives in the shared SnapState: the home grid's
 * values are read from and applied to the grid, and object snap's active state belongs to the
 * scene's snap manager, which may be absent. Setters refuse values that the rounding or the grid
 * could not use, and loading applies similar checks to file data. Changes to the toggles, the type
 * and object snap are passed on to the status bar buttons, so these follow the state.
 */
#include <modes/SnapSettings.h>

#include <modes/GridManager.h>
#include <modes/HomeGrid.h>
#include <modes/Playback.h>

#include <services/ModeServices.h>
#include <services/StatusServices.h>

#include <scene/Redraw.h>
#include <scene/Scene.h>
#include <scene/SceneServices.h>

#include <orvane/interact/OsnapManager.h>

#include <baskel/DebugPrint.h>

#include <cmath>

namespace {

constexpr float kDegreesPerRadian = 180.0f / 3.14159265358979f;
// Used only for scaled angles, where the negative product is cut to a whole number and subtracted
// from 1 to give the multiplier.
constexpr float kAngleScaleFactor = -0.2f;
constexpr float kPercentUnit = 0.01f;
constexpr float kResetGridSpacing = kHomeGridDefaultSpacing;
constexpr int kResetGridMajorLines = kHomeGridDefaultMajorLines;
constexpr int kResetGridInhibit = 1;
constexpr int kMinMajorLines = 2;
constexpr float kResetAngleStep = 5.0f;
constexpr float kResetPercentStep = 10.0f;
constexpr int kResetSnapType = 3;
constexpr int kResetStrength = 8;
constexpr DWORD kGridManagerResetClears = kGridOptAutoActivation | kGridOptObjectSpaceAlign;

// The rounding divides by the step, so zero must not get through; a NaN fails the comparison and
// is refused too.
bool IsGoodStep(float step)
{
    return step > 0.0f && std::isfinite(step);
}

bool IsGoodSpacing(float spacing)
{
    return spacing > 0.0f && std::isfinite(spacing);
}

// The home grid's lasting apply: all viewports, no fast redraw, forced.
void ApplyHomeGrid(float spacing, int majorLines, int inhibit)
{
    ApplyHomeGridParams(spacing, majorLines, inhibit, 1, 0, 1);
}

// ---- chunk fields: four bytes each, little-endian ----

IOResult WriteInt(ISave* isave, int value)
{
    // A short write counts as a failure even when the stream answers IO_OK, since a partial field
    // would shift every later one.
    ULONG written = 0;
    const IOResult r = isave->Write(&value, sizeof value, &written);
    return r == IO_OK && written == sizeof value ? IO_OK : IO_ERROR;
}

IOResult WriteFloat(ISave* isave, float value)
{
    ULONG written = 0;
    const IOResult r = isave->Write(&value, sizeof value, &written);
    return r == IO_OK && written == sizeof value ? IO_OK : IO_ERROR;
}

template <typename T> IOResult ReadField(ILoad* iload, T* value)
{
    static_assert(sizeof(T) == 4, "snap chunk fields are four bytes");
    ULONG got = 0;
    const IOResult r = iload->Read(value, sizeof *value, &got);
    return r == IO_OK && got == sizeof *value ? IO_OK : IO_ERROR;
}

} // namespace

// Rounds the magnitude and puts the sign back, so halves go away from zero: with step 5, 7 gives
// 5, 7.5 gives 10 and -7.5 gives -10. The step must be positive.
float RoundToMultiple(float value, float step)
{
    const float rounded = step * std::floor((std::fabs(value) + step / 2.0f) / step);
    return value < 0.0f ? -rounded : rounded;
}

OsnapManager* SceneOsnapManager()
{
    Scene* scene = GetScene();
    return scene ? scene->osnapManager : nullptr;
}

SnapState& GetSnapState()
{
    static SnapState s_state;
    return s_state;
}

// ---- angle and percent snap ----

float SnapState::RoundAngle(float angle, BOOL scaled, BOOL force) const
{
    if (!m_angleOn && !force)
        return angle;
    if (scaled) {
        // The multiplier grows with the step: 2 degrees gives k = 0 and leaves the angle alone, 5
        // gives k = -1 and doubles it, 10 gives k = -2 and triples it.
        const int k = static_cast<int>(m_angleStep * kAngleScaleFactor);
        angle *= static_cast<float>(1 - k);
    }
    const float step = m_angleStep / kDegreesPerRadian;
    return RoundToMultiple(angle, step);
}

// Only the amount of the turn is rounded; the axis is kept as taken from the quaternion.
Quat SnapState::RoundQuatAngle(const Quat& q) const
{
    float angle = 0.0f;
    Point3 axis;
    AngAxisFromQ(q, &angle, axis);
    return QFromAngAxis(RoundAngle(angle, FALSE, FALSE), axis);
}

float SnapState::RoundPercent(float value) const
{
    if (!m_percentOn)
        return value;
    // The value is a fraction and the step a percentage: with a step of 10, 1.17 is rounded to a
    // multiple of 0.1 and gives 1.2.
    return RoundToMultiple(value, m_percentStep * kPercentUnit);
}

void SnapState::ToggleAngle()
{
    m_angleOn = !m_angleOn;
    StatusSetButtonCheck(kAngleSnapButton, m_angleOn);
}

void SnapState::TogglePercent()
{
    m_percentOn = !m_percentOn;
    StatusSetButtonCheck(kPercentSnapButton, m_percentOn);
}

BOOL SnapState::SetAngleStep(float degrees)
{
    if (!IsGoodStep(degrees))
        return FALSE;
    m_angleStep = degrees;
    return TRUE;
}

BOOL SnapState::SetPercentStep(float percent)
{
    if (!IsGoodStep(percent))
        return FALSE;
    m_percentStep = percent;
    return TRUE;
}

BOOL SnapState::SetStrength(int pixels)
{
    if (pixels <= 0)
        return FALSE;
    m_strength = pixels;
    return TRUE;
}

// ---- object snap ----

BOOL SnapState::IsOsnapActive() const
{
    OsnapManager* manager = SceneOsnapManager();
    return manager && manager->getactive();
}

void SnapState::SetOsnapActive(BOOL on)
{
    if (OsnapManager* manager = SceneOsnapManager())
        manager->setactive(on);
    // The button is set even when the scene has no snap manager; UpdateButtons, which asks the
    // manager, would then show it unchecked.
    StatusSetButtonCheck(kOsnapButton, on);
    if (!on)
        RedrawViews(GetTimeAndPlayback().GetTime(), kRedrawKindInteractive);
}

void SnapState::CycleOsnap()
{
    if (OsnapManager* manager = SceneOsnapManager())
        manager->cycle();
}

BOOL SnapState::SetType(int type)
{
    // FALSE also means that the type was already set, so callers can't read it as an invalid type
    // alone.
    if (type == m_type || type < kSnapTypeFirst || type > kSnapTypeLast)
        return FALSE;
    m_type = type;
    // Types count from 1 and flyout entries from 0, so type 3 shows entry 2.
    StatusSetButtonFlyout(kOsnapButton, type - 1);
    return TRUE;
}

// Copying the settings and answering whether they apply are separate: `info` may be null, and it
// is filled even when the answer is FALSE. After a reset the answer is FALSE although all four
// switches are set, because m_snapsApply is 0.
BOOL SnapState::GetSettings(SnapInfo* info) const
{
    if (info) {
        info->snapType = m_type;
        info->strength = m_strength;
        for (int i = 0; i < 4; ++i)
            info->snapSwitch[i] = m_switches[i];
    }
    const bool anySwitch = m_switches[0] || m_switches[1] || m_switches[2] || m_switches[3];
    return m_snapsApply && anySwitch;
}

// ---- home grid ----

float SnapState::GetGridSpacing() const
{
    return GetHomeGridSpacing();
}

BOOL SnapState::SetGridSpacing(float spacing)
{
    if (!IsGoodSpacing(spacing))
        return FALSE;
    // The grid takes its three values together, so the two that don't change are read back and
    // passed again.
    ApplyHomeGrid(spacing, GetHomeGridMajorLines(), GetHomeGridInhibit());
    return TRUE;
}

int SnapState::GetGridMajorLines() const
{
    return GetHomeGridMajorLines();
}

BOOL SnapState::SetGridMajorLines(float lines)
{
    // The negated comparison also refuses a NaN. The upper limit keeps the cast below within the
    // range of an int; the cast drops the fraction, so 10.9 becomes 10.
    if (!(lines >= static_cast<float>(kMinMajorLines)) || !std::isfinite(lines) || lines > 1.0e9f)
        return FALSE;
    ApplyHomeGrid(GetHomeGridSpacing(), static_cast<int>(lines), GetHomeGridInhibit());
    return TRUE;
}

// ---- buttons, reset, file ----

void SnapState::UpdateButtons() const
{
    StatusSetButtonCheck(kOsnapButton, IsOsnapActive());
    StatusSetButtonCheck(kAngleSnapButton, m_angleOn);
    StatusSetButtonCheck(kPercentSnapButton, m_percentOn);
    StatusSetButtonFlyout(kOsnapButton, m_type - 1);
}

void SnapState::Reset()
{
    ApplyHomeGrid(kResetGridSpacing, kResetGridMajorLines, kResetGridInhibit);
    if (OsnapManager* manager = SceneOsnapManager()) {
        manager->setactive(0);
        manager->ClearAFlag(kOsnapAxisConstraints | kOsnapSnapToFrozen);
        manager->SetAFlag(kOsnapDisplayBits);
        manager->SetMarkerSize(kOsnapResetMarkerSize);
        manager->sethilite(Color(0.0f, 1.0f, 1.0f));
    }
    GridMgrClearOptions(kGridManagerResetClears);
    m_updateChoice = kGridUpdateActiveViewport;
    m_snapsApply = 0;
    m_angleOn = FALSE;
    m_percentOn = FALSE;
    m_angleStep = kResetAngleStep;
    m_percentStep = kResetPercentStep;
    m_type = kResetSnapType;
    m_strength = kResetStrength;
    for (int i = 0; i < 4; ++i)
        m_switches[i] = i + 1;
    GridMgrSetDisplaySwitch(1);
    // There is only a toggle for this option, so it is called just when the option is on, which
    // makes the reset end with it off.
    if (GridMgrOptions() & kGridOptFloating)
        GridMgrToggleFloating();
    // Comes last because it reads the values set above, including the active state from the snap
    // manager.
    UpdateButtons();
}

// Layout: 0x100 spacing (f32), major lines, inhibit; 0x200 angle step
// (f32, degrees), percent step (f32), type, strength, four switches, object
// snap active, angle snap on, percent snap on; 0x300 the snap manager's own.
IOResult SnapState::Save(ISave* isave) const
{
    IOResult r = IO_OK;
    isave->BeginChunk(kHomeGridChunk);
    r = WriteFloat(isave, GetHomeGridSpacing());
    if (r == IO_OK)
        r = WriteInt(isave, GetHomeGridMajorLines());
    if (r == IO_OK)
        r = WriteInt(isave, GetHomeGridInhibit());
    // The chunk is closed before the result is looked at, so a failed write still leaves
    // BeginChunk and EndChunk paired.
    isave->EndChunk();
    if (r != IO_OK)
        return r;

    isave->BeginChunk(kSnapStepsChunk);
    // The order is the file format: LoadSteps picks these up by position, from the type at index 0
    // to percent snap at index 8. Without a snap manager the active entry is written as 0.
    const int ints[] = {m_type,        m_strength,      m_switches[0], m_switches[1], m_switches[2],
                        m_switches[3], IsOsnapActive(), m_angleOn,     m_percentOn};
    r = WriteFloat(isave, m_angleStep);
    if (r == IO_OK)
        r = WriteFloat(isave, m_percentStep);
    for (int value : ints) {
        if (r == IO_OK)
            r = WriteInt(isave, value);
    }
    isave->EndChunk();
    if (r != IO_OK)
        return r;

    // Without a manager the chunk is left out altogether, which loading accepts because no chunk
    // is required.
    if (OsnapManager* manager = SceneOsnapManager()) {
        isave->BeginChunk(kOsnapManagerChunk);
        manager->SaveSettings(isave);
        isave->EndChunk();
    }
    return IO_OK;
}

// A chunk's values take effect only once all of them were read.
IOResult SnapState::LoadHomeGrid(ILoad* iload)
{
    float spacing = 0.0f;
    int lines = 0;
    int inhibit = 0;
    IOResult r = ReadField(iload, &spacing);
    if (r == IO_OK)
        r = ReadField(iload, &lines);
    if (r == IO_OK)
        r = ReadField(iload, &inhibit);
    if (r != IO_OK)
        return r;
    if (!IsGoodSpacing(spacing) || lines < kMinMajorLines) {
        DebugPrint("snaps: the file's home grid (%g, %d) is refused; the current one stays\n", spacing, lines);
        // A refused grid is not a read error: answering IO_OK lets the remaining chunks load.
        return IO_OK;
    }
    ApplyHomeGrid(spacing, lines, inhibit);
    return IO_OK;
}

IOResult SnapState::LoadSteps(ILoad* iload)
{
    float angleStep = 0.0f;
    float percentStep = 0.0f;
    IOResult r = ReadField(iload, &angleStep);
    if (r == IO_OK)
        r = ReadField(iload, &percentStep);
    // Files below this version carry one more integer here. It has to be read, though its value is
    // dropped, or the type and everything after it would be taken from the wrong place.
    if (r == IO_OK && iload->FileVersion() < kSnapChunkExtraIntBefore) {
        int dropped = 0;
        r = ReadField(iload, &dropped);
    }
    int ints[9] = {};
    for (int& value : ints) {
        if (r == IO_OK)
            r = ReadField(iload, &value);
    }
    if (r != IO_OK)
        return r;

    // Each bad value is dealt with alone: an unusable step keeps the current one, while a type out
    // of range becomes the last type.
    if (IsGoodStep(angleStep))
        m_angleStep = angleStep;
    if (IsGoodStep(percentStep))
        m_percentStep = percentStep;
    m_type = ints[0] >= kSnapTypeFirst && ints[0] <= kSnapTypeLast ? ints[0] : kSnapTypeLast;
    // A strength of no pixels would make every snap miss: the current one
    // stays, as the setter keeps it.
    if (!SetStrength(ints[1]))
        DebugPrint("snaps: the file's snap strength %d is refused; the current one stays\n", ints[1]);
    for (int i = 0; i < 4; ++i)
        m_switches[i] = ints[2 + i];
    if (OsnapManager* manager = SceneOsnapManager())
        manager->setactive(ints[6]);
    // Any nonzero number in the file counts as on and is stored as TRUE.
    m_angleOn = ints[7] ? TRUE : FALSE;
    m_percentOn = ints[8] ? TRUE : FALSE;
    UpdateButtons();
    return IO_OK;
}

IOResult SnapState::Load(ILoad* iload)
{
    IOResult r;
    // Chunks may come in any order, and each takes effect as it is read, so an error in a later
    // chunk leaves the earlier ones applied.
    while ((r = iload->OpenChunk()) == IO_OK) {
        switch (iload->CurrentChunkId()) {
        case kHomeGridChunk:
            r = LoadHomeGrid(iload);
            break;
        case kSnapStepsChunk:
            r = LoadSteps(iload);
            break;
        case kOsnapManagerChunk:
            if (OsnapManager* manager = SceneOsnapManager())
                r = manager->LoadSettings(iload) ? IO_OK : IO_ERROR;
            break;
        // An unknown chunk is passed over: r is still IO_OK from opening it, and it is closed
        // below like the others.
        default:
            break;
        }
        // Closes the chunk before a failure is returned, so each opened chunk is closed on that
        // path too.
        iload->CloseChunk();
        if (r != IO_OK)
            return r;
    }
    // IO_END from OpenChunk is the normal way out of the loop; any other result is passed on as
    // the error.
    return r == IO_END ? IO_OK : r;
}
