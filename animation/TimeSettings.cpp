/*
 * Resets, saves and loads the scene's time settings, and moves its keys in time. Saving writes
 * each value as a chunk of its own, and loading looks each chunk up in a table that leads to the
 * matching setter. Both re-timing functions wrap their arithmetic in a TimeMap, send it through
 * the scene with MapSceneKeysOnce, and then adjust the range and the current time. The walks share
 * the A_WORK3 flag on the scene's animatables, which has to be cleared before each mapping.
 * Wherever the range changes, the order of the two setters matters, because the start must stay
 * below the end.
 */
#include <animation/TimeSettings.h>

#include <scene/Scene.h>
#include <scene/SceneServices.h>
#include <services/AppShellServices.h>
#include <services/ModeServices.h>
#include <services/StatusServices.h>

#include <orvane/Control.h>
#include <orvane/Log.h>
#include <orvane/TimeUnits.h>
#include <orvane/builtin/TimeMap.h>
#include <orvane/ids.h>

#include <baskel/DebugPrint.h>

#include <climits>

namespace {

constexpr int kResetFrameRate = 30;
constexpr TimeValue kResetRangeEnd = 16000;
constexpr int kPlayForwardDirection = 0;
// Keys move, and a track's own range follows them.
constexpr DWORD kRescaleMapFlags = MAPKEYS_ALL | MAPKEYS_RANGE;
constexpr int kRescaleRedrawAll = 2;

// The chunk is closed even when the write fails, which keeps the nesting balanced. A short write
// counts as an error.
IOResult WriteIntChunk(ISave* isave, USHORT id, int value)
{
    isave->BeginChunk(id);
    ULONG written = 0;
    const IOResult r = isave->Write(&value, sizeof value, &written);
    isave->EndChunk();
    return r == IO_OK && written == sizeof value ? IO_OK : IO_ERROR;
}

// A short read counts as an error too, so a truncated value is never applied.
IOResult ReadIntField(ILoad* iload, int* value)
{
    ULONG got = 0;
    const IOResult r = iload->Read(value, sizeof *value, &got);
    return r == IO_OK && got == sizeof *value ? IO_OK : IO_ERROR;
}

// ---- loading one chunk ----

void LoadRangeStart(int start)
{
    // No end can follow the last time there is: the range stays as it is.
    if (start == INT_MAX) {
        DebugPrint("time: the file's range start %d is refused; the current range stays\n", start);
        return;
    }
    // A start not below the end would be refused: the end moves first.
    if (start >= CmdGetAnimEnd())
        CmdSetAnimEnd(start + 1);
    // With the range at 0-16000, a stored start of 20000 has just moved the end to 20001. The end
    // chunk, which is saved after the start, then brings the real end.
    CmdSetAnimStart(start);
    CmdSetTime(start, 1, 1);
}

// An unknown mode is passed over without failing the load.
void LoadDisplayMode(int mode)
{
    if (mode >= DISPTIME_FRAMES && mode <= DISPTIME_TIMETICKS)
        SetTimeDisplayMode(static_cast<TimeDisp>(mode));
}

// Maps a chunk id to the setter for its int; any non-zero value switches a flag on.
// kTimeCurrentChunk has no entry, so it is skipped like an unknown id.
const struct {
    USHORT id;
    void (*take)(int value);
} kTimeSettingReaders[] = {
    {kTimeFrameRateChunk, [](int rate) { SetFrameRate(rate); }},
    {kTimeDisplayModeChunk, LoadDisplayMode},
    {kTimeRealTimeChunk, [](int on) { CmdSetRealTimePlayback(on != 0); }},
    {kTimeActiveOnlyChunk, [](int on) { CmdSetPlayActiveOnly(on != 0); }},
    {kTimeRangeStartChunk, LoadRangeStart},
    {kTimeRangeEndChunk, [](int end) { CmdSetAnimEnd(end); }},
    {kTimeDirectionChunk, [](int direction) { CmdSetPlaybackDirection(direction); }},
    {kTimeLoopChunk, [](int loop) { CmdSetPlaybackLoop(loop != 0); }},
};

IOResult LoadTimeSettingChunk(ILoad* iload, USHORT id)
{
    if (id == kTimeTagsChunk)
        return LoadTimeTags(iload);
    for (const auto& reader : kTimeSettingReaders) {
        if (reader.id != id)
            continue;
        int value = 0;
        const IOResult r = ReadIntField(iload, &value);
        if (r == IO_OK)
            reader.take(value);
        return r;
    }
    // An id without a reader counts as success, so the caller closes the chunk and carries on.
    return IO_OK;
}

// ---- walking the scene ----

// Clears work flags on everything the walk reaches.
class ClearWorkFlagsWalk : public AnimEnum {
  public:
    explicit ClearWorkFlagsWalk(DWORD mask) : m_mask(mask) {}
    int proc(Animatable* anim, Animatable*, int) override
    {
        anim->ClearAFlag(m_mask);
        return ANIM_ENUM_PROCEED;
    }

  private:
    DWORD m_mask;
};

// Maps the keys of every animatable once: the first visit flags it, and a
// flagged one (an instance met again) is passed over with what it holds.
class MapKeysOnceWalk : public AnimEnum {
  public:
    MapKeysOnceWalk(TimeMap& map, Interval oldRange, Interval newRange, bool askControllers)
        : m_map(map), m_oldRange(oldRange), m_newRange(newRange), m_askControllers(askControllers)
    {
    }
    int proc(Animatable* anim, Animatable*, int) override
    {
        if (anim->TestAFlag(A_WORK3))
            return ANIM_ENUM_SKIP;
        // The flag stays set after the walk, which is why MapSceneKeysOnce clears it beforehand.
        anim->SetAFlag(A_WORK3);
        auto* control = m_askControllers ? static_cast<Control*>(anim->GetInterface(I_CONTROL)) : nullptr;
        // A controller that accepts the range change is left to do its own re-timing. Its keys
        // must not go through MapKeys as well, or they would move twice.
        if (!control || !control->RescaleTimeRange(m_oldRange, m_newRange))
            anim->MapKeys(&m_map, kRescaleMapFlags);
        return ANIM_ENUM_PROCEED;
    }

  private:
    // Held by reference, so the map must outlive the walk.
    TimeMap& m_map;
    Interval m_oldRange;
    Interval m_newRange;
    bool m_askControllers;
};

void WalkScene(AnimEnum& walk)
{
    if (Scene* scene = GetScene())
        scene->EnumAnimTree(&walk, nullptr, 0);
}

// Clearing needs a complete walk of its own before the mapping starts. A flag left from an earlier
// run would make the mapping skip that animatable, and clearing during the mapping would let an
// instance be mapped twice.
void MapSceneKeysOnce(TimeMap& map, Interval oldRange, Interval newRange, bool askControllers)
{
    ClearWorkFlagsWalk clearMapped(A_WORK3);
    WalkScene(clearMapped);
    ClearWorkFlagsWalk clearOther(A_WORK1);
    WalkScene(clearOther);
    MapKeysOnceWalk walk(map, oldRange, newRange, askControllers);
    WalkScene(walk);
}

class RangeMap : public TimeMap {
  public:
    RangeMap(TimeValue oldStart, TimeValue oldEnd, TimeValue newStart, TimeValue newEnd)
        : m_oldStart(oldStart), m_oldEnd(oldEnd), m_newStart(newStart), m_newEnd(newEnd)
    {
    }
    TimeValue map(TimeValue t) override { return MapTimeToRange(t, m_oldStart, m_oldEnd, m_newStart, m_newEnd); }

  private:
    TimeValue m_oldStart, m_oldEnd, m_newStart, m_newEnd;
};

class FactorMap : public TimeMap {
  public:
    FactorMap(int numerator, int denominator) : m_numerator(numerator), m_denominator(denominator) {}
    TimeValue map(TimeValue t) override { return ScaleTimeByFactor(t, m_numerator, m_denominator); }

  private:
    int m_numerator, m_denominator;
};

TimeValue ClampToInt(long long value)
{
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<TimeValue>(value);
}

} // namespace

// ---- reset, save and load ----

void SetAnimRangeInOrder(TimeValue start, TimeValue end)
{
    // Going from 0-100 to 200-300, the start 200 is not below 100, so the end moves to 300 first.
    // Going back, 0 is below 300 and the start moves first.
    if (start < CmdGetAnimEnd()) {
        CmdSetAnimStart(start);
        CmdSetAnimEnd(end);
    } else {
        CmdSetAnimEnd(end);
        CmdSetAnimStart(start);
    }
}

void ResetTimeSettings()
{
    SetFrameRate(kResetFrameRate);
    SetTimeDisplayMode(DISPTIME_FRAMES);
    // The start is set on both sides of the end because the old range is unknown. From 20000-30000
    // the start must drop before an end of 16000 can be taken; from a range below zero, a start of
    // 0 is taken only once the end has moved up.
    CmdSetAnimStart(0);
    CmdSetAnimEnd(kResetRangeEnd);
    CmdSetAnimStart(0);
    CmdSetTime(0, 1, 1);
    CmdSetRealTimePlayback(TRUE);
    CmdSetPlayActiveOnly(TRUE);
    CmdSetPlaybackDirection(kPlayForwardDirection);
    CmdSetPlaybackLoop(TRUE);
    for (int i = 0; i < kKeyStepSwitchCount; ++i)
        SetKeyStepSwitch(i, TRUE);
}

IOResult SaveTimeSettings(ISave* isave)
{
    // The start has to come before the end, since loading applies them in this order. For a stored
    // range wholly below the current one, the end would be refused while the old start still stood
    // above it.
    const struct {
        USHORT id;
        int value;
    } before[] = {
        {kTimeFrameRateChunk, GetFrameRate()},
        {kTimeDisplayModeChunk, GetTimeDisplayMode()},
        {kTimeRealTimeChunk, CmdGetRealTimePlayback() ? 1 : 0},
        {kTimeActiveOnlyChunk, CmdGetPlayActiveOnly() ? 1 : 0},
        {kTimeRangeStartChunk, CmdGetAnimStart()},
        {kTimeRangeEndChunk, CmdGetAnimEnd()},
        {kTimeCurrentChunk, CmdGetTime()},
    };
    for (const auto& chunk : before) {
        if (WriteIntChunk(isave, chunk.id, chunk.value) != IO_OK)
            return IO_ERROR;
    }
    isave->BeginChunk(kTimeTagsChunk);
    // The result is kept until the container is closed, so that a failure in the tags does not
    // leave the chunk open.
    const IOResult tags = SaveTimeTags(isave);
    isave->EndChunk();
    if (tags != IO_OK)
        return tags;
    if (WriteIntChunk(isave, kTimeDirectionChunk, CmdGetPlaybackDirection()) != IO_OK)
        return IO_ERROR;
    return WriteIntChunk(isave, kTimeLoopChunk, CmdGetPlaybackLoop() ? 1 : 0);
}

IOResult LoadTimeSettings(ILoad* iload)
{
    IOResult r;
    while ((r = iload->OpenChunk()) == IO_OK) {
        r = LoadTimeSettingChunk(iload, iload->CurrentChunkId());
        // Closing comes before the check, so an error also leaves the chunk nesting balanced.
        // Settings already applied stay applied.
        iload->CloseChunk();
        if (r != IO_OK)
            return r;
    }
    // IO_END is the normal way out of the loop; any other result is a real error.
    return r == IO_END ? IO_OK : r;
}

// ---- re-timing ----

TimeValue MapTimeToRange(TimeValue t, TimeValue oldStart, TimeValue oldEnd, TimeValue newStart, TimeValue newEnd)
{
    // Mapping 0-100 onto 200-400 moves -10 to 190 and 110 to 410 by plain shifts, while 25 lands
    // proportionally on 250. The shifts are formed in 64 bits and then clamped.
    if (t < oldStart)
        return ClampToInt(static_cast<long long>(t) + newStart - oldStart);
    if (t > oldEnd)
        return ClampToInt(static_cast<long long>(t) + newEnd - oldEnd);
    const double oldLength = oldEnd == oldStart ? 1.0 : static_cast<double>(oldEnd) - oldStart;
    const double newLength = static_cast<double>(newEnd) - newStart;
    return ClampToInt(static_cast<long long>((static_cast<double>(t) - oldStart) / oldLength * newLength) + newStart);
}

TimeValue ScaleTimeByFactor(TimeValue t, int numerator, int denominator)
{
    if (denominator < 1)
        return t;
    // The division truncates towards zero: 7 times 3/2 gives 10, and -7 gives -10.
    return ClampToInt(static_cast<long long>(t) * numerator / denominator);
}

void RescaleTime(TimeValue oldStart, TimeValue oldEnd, TimeValue newStart, TimeValue newEnd)
{
    RangeMap map(oldStart, oldEnd, newStart, newEnd);
    MapSceneKeysOnce(map, Interval(oldStart, oldEnd), Interval(newStart, newEnd), true);
    RemapTimeTags(&map);
    SetAnimRangeInOrder(newStart, newEnd);
    // The time is not mapped, only held to the new range: time 50 in 0-100 becomes 200 when the
    // range moves to 200-400. The limits are read back from the setters and not taken from the
    // arguments.
    const TimeValue now = CmdGetTime();
    const TimeValue start = CmdGetAnimStart();
    const TimeValue end = CmdGetAnimEnd();
    const TimeValue clamped = now < start ? start : (now > end ? end : now);
    if (clamped != now)
        CmdSetTime(clamped, 1, 1);
    RedrawViews(CmdGetTime(), kRescaleRedrawAll);
}

void RescaleKeysByFactor(int numerator, int denominator)
{
    if (denominator < 1) {
        CoreLogEntry(SYSLOG_WARN, GetAppTitleText(),
                     "Key times were not rescaled: the rate's denominator is not positive.");
        return;
    }
    FactorMap map(numerator, denominator);
    // Controllers are not asked here, so the empty intervals are never used and every key goes
    // through MapKeys.
    MapSceneKeysOnce(map, Interval(), Interval(), false);
    // Read before the range is set, so that a change the range setters make to the time can't
    // enter the product.
    const TimeValue now = CmdGetTime();
    SetAnimRangeInOrder(map.map(CmdGetAnimStart()), map.map(CmdGetAnimEnd()));
    CmdSetTime(map.map(now), 1, 1);
}
