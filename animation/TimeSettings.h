// The scene's time settings: their reset for a new scene, the chunks that
// carry them in a scene file, and re-timing every key of the scene, from
// one animation range to another or by a factor (a file stored at another
// tick rate).  The values live where their owners keep them (frame rate and
// display mode in the core, range, time, playback switches and key steps
// behind the mode services); these functions only read and write them.
#pragma once

#include <orvane/Interval.h>
#include <orvane/SceneFile.h>

// Chunks inside the scene file's time configuration block, in the order
// they are written; each holds one 4-byte int, except the time tags'
// container.
constexpr USHORT kTimeFrameRateChunk = 0x10;
constexpr USHORT kTimeDisplayModeChunk = 0x20;
constexpr USHORT kTimeRealTimeChunk = 0x30;
constexpr USHORT kTimeActiveOnlyChunk = 0x40;
constexpr USHORT kTimeRangeStartChunk = 0x50;
constexpr USHORT kTimeRangeEndChunk = 0x60;
constexpr USHORT kTimeCurrentChunk = 0x70;
constexpr USHORT kTimeTagsChunk = 0x100;
constexpr USHORT kTimeDirectionChunk = 0x110;
constexpr USHORT kTimeLoopChunk = 0x120;

// Sets the animation range through the range setters in the order that
// lets neither meet the other end on the way (each keeps the start below
// the end): the end first when the new start is not below the current end.
void SetAnimRangeInOrder(TimeValue start, TimeValue end);

// 30 frames per second shown as frames, range 0-16000 ticks, time 0,
// real-time playback in the active viewport only, forward, looping, every
// key-step switch on.
void ResetTimeSettings();

// Writes the chunks above; the first write error is returned.
IOResult SaveTimeSettings(ISave* isave);
// Reads chunks until the block ends, skipping unknown ones; the first read
// error stops the load and is returned.  The stored current time is not
// read: after a load the time is the range start.
IOResult LoadTimeSettings(ILoad* iload);

// Where `t` lands when the range [oldStart, oldEnd] is stretched onto
// [newStart, newEnd]: inside proportionally (truncated), before and after
// it shifted with the nearer end.
TimeValue MapTimeToRange(TimeValue t, TimeValue oldStart, TimeValue oldEnd, TimeValue newStart, TimeValue newEnd);
// t × numerator / denominator, formed in 64 bits and held to the int range.
TimeValue ScaleTimeByFactor(TimeValue t, int numerator, int denominator);

// Re-times every key of the scene (each animatable once, however often it
// is instanced), the time tags, the range and the current time from the
// old range to the new one, then redraws the views.
void RescaleTime(TimeValue oldStart, TimeValue oldEnd, TimeValue newStart, TimeValue newEnd);
// Multiplies every key time, the range and the current time by
// numerator / denominator.  A denominator below 1 is refused with a log line.
void RescaleKeysByFactor(int numerator, int denominator);
