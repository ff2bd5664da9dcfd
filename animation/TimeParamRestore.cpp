/*
 * Puts time settings back to their values before a change, or forward again to those after it.
 * TimeParamRestore holds two values per setting, m_undo from before and m_redo from after, and a
 * bit that says whether the setting takes part. Finish has to run once the changes are made, since
 * it fills m_redo and drops settings that ended up unchanged; Restore and Redo then send one of
 * the two arrays through Write. The frame rate table is separate and lists the rates that
 * LegalFrameRate can return.
 */
#include <animation/TimeConfig.h>
#include <animation/TimeSettings.h>

#include <services/ModeServices.h>

#include <orvane/TimeUnits.h>

#include <baskel/CStr.h>

namespace {

constexpr int kTicksPerSecondLimit = 4800;

int ReadSetting(int bit)
{
    switch (bit) {
    case kTimeParamFrameRate:
        return GetFrameRate();
    case kTimeParamDisplayMode:
        return GetTimeDisplayMode();
    case kTimeParamDirection:
        return CmdGetPlaybackDirection();
    case kTimeParamStart:
        return CmdGetAnimStart();
    case kTimeParamEnd:
        return CmdGetAnimEnd();
    case kTimeParamTime:
        return CmdGetTime();
    case kTimeParamRealTime:
        return CmdGetRealTimePlayback() ? 1 : 0;
    case kTimeParamActiveOnly:
        return CmdGetPlayActiveOnly() ? 1 : 0;
    case kTimeParamLoop:
        return CmdGetPlaybackLoop() ? 1 : 0;
    case kTimeParamSpeed:
        return CmdGetPlaybackSpeed();
    // Any other bit is a key-step switch, numbered from kTimeParamKeySteps.
    default:
        return GetKeyStepSwitch(bit - kTimeParamKeySteps) ? 1 : 0;
    }
}

// Every setting but the range, which goes in whole (Write).
void WriteSetting(int bit, int value)
{
    switch (bit) {
    case kTimeParamFrameRate:
        SetFrameRate(value);
        break;
    case kTimeParamDisplayMode:
        // A mode outside the known span is ignored, and the present one stays.
        if (value >= DISPTIME_FRAMES && value <= DISPTIME_TIMETICKS)
            SetTimeDisplayMode(static_cast<TimeDisp>(value));
        break;
    case kTimeParamDirection:
        CmdSetPlaybackDirection(value);
        break;
    case kTimeParamTime:
        CmdSetTime(value, 1, 1);
        break;
    case kTimeParamRealTime:
        CmdSetRealTimePlayback(value != 0);
        break;
    case kTimeParamActiveOnly:
        CmdSetPlayActiveOnly(value != 0);
        break;
    case kTimeParamLoop:
        CmdSetPlaybackLoop(value != 0);
        break;
    case kTimeParamSpeed:
        CmdSetPlaybackSpeed(value);
        break;
    // The range's start and end have no case above and would land here as a key-step switch, so
    // Write must keep them away from this function.
    default:
        SetKeyStepSwitch(bit - kTimeParamKeySteps, value != 0);
        break;
    }
}

// Depends on the order of the bits: the real-time to loop settings must stay adjacent, and the key
// steps must stay last.
bool IsBooleanSetting(int bit)
{
    return (bit >= kTimeParamRealTime && bit <= kTimeParamLoop) || bit >= kTimeParamKeySteps;
}

bool SameSetting(int bit, int a, int b)
{
    return IsBooleanSetting(bit) ? (a != 0) == (b != 0) : a == b;
}

} // namespace

// Built on the first call and kept. Only neighbouring repeats are dropped, so the list is free of
// duplicates as long as equal rates come from adjacent inputs.
const std::vector<int>& LegalFrameRateTable()
{
    static const std::vector<int> table = [] {
        std::vector<int> rates;
        for (int i = 1; i < kTicksPerSecondLimit; ++i) {
            const int rate = LegalFrameRate(i);
            if (rates.empty() || rates.back() != rate)
                rates.push_back(rate);
        }
        return rates;
    }();
    return table;
}

int LegalFrameRateIndex(int rate)
{
    const std::vector<int>& table = LegalFrameRateTable();
    for (size_t i = 0; i < table.size(); ++i) {
        if (table[i] == rate)
            return static_cast<int>(i);
    }
    // An unknown rate gives 0, which a caller can't tell from a match on the first entry.
    return 0;
}

bool TimeParamRestore::Capture(int bit)
{
    if (HasBit(bit))
        return false;
    m_undo[bit] = ReadSetting(bit);
    return true;
}

void TimeParamRestore::Finish(bool cancel)
{
    for (int bit = 0; bit < kTimeParamCount; ++bit) {
        if (!HasBit(bit))
            continue;
        // The new value is read before a cancel writes the old ones back; later it would be lost.
        m_redo[bit] = ReadSetting(bit);
        if (SameSetting(bit, m_redo[bit], m_undo[bit]))
            ClearBit(bit);
    }
    if (cancel)
        Write(m_undo);
}

// Makes both values equal and clears the bit, so neither undo nor redo touches this setting again.
// It relies on m_redo, which Finish fills.
void TimeParamRestore::Forget(int bit)
{
    m_undo[bit] = m_redo[bit];
    ClearBit(bit);
}

void TimeParamRestore::Write(const int* values)
{
    // The range goes in whole at the start's place, in an order that lets
    // neither end meet the range being replaced.
    const bool range = HasBit(kTimeParamStart) || HasBit(kTimeParamEnd);
    // If only the end takes part, the range is still written when the loop reaches the start's
    // bit, with the current start filling the gap.
    for (int bit = 0; bit < kTimeParamCount; ++bit) {
        if (bit == kTimeParamStart && range)
            SetAnimRangeInOrder(HasBit(kTimeParamStart) ? values[kTimeParamStart] : CmdGetAnimStart(),
                                HasBit(kTimeParamEnd) ? values[kTimeParamEnd] : CmdGetAnimEnd());
        else if (bit != kTimeParamEnd && HasBit(bit))
            WriteSetting(bit, values[bit]);
    }
}

void TimeParamRestore::Restore(int)
{
    Write(m_undo);
}

void TimeParamRestore::Redo()
{
    Write(m_redo);
}

void TimeParamRestore::Description(CStr& text)
{
    text = "TimeParamRestore";
}
