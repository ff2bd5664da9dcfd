// A node's trajectory: the path its pivot follows over the animation range,
// with a tick at every frame and a marker at every key of its transform
// controller.  The node shows it while either of its two trajectory bits is
// set (the Display task's, the Motion task's); the cache is built on demand,
// dropped when the transform changes and freed when both bits go off.
//
// In the Motion task's trajectory mode the keys are hit tested, and the
// selected ones moved, rotated and scaled in the viewports.
//
// Also the switch that labels every key with its time.
#pragma once

#include <orvane/BaseTypes.h>

#include <tessal/BitArray.h>
#include <tessal/Point3.h>

#include <windows.h>

#include <vector>

class BaseNode;
class Box3;
class IPoint2;
class Matrix3;
class Quat;
class ViewExp;

// Which of the node's trajectory bits SetNodeTrajectoryDisplay switches.
enum TrajectorySource {
    kTrajectoryFromDisplay = 0, // the Display task's bit
    kTrajectoryFromMotion = 1,  // the Motion task's bit
};

// Hit-test flags of HitTestNodeTrajectory.
constexpr int kTrajectoryHitSelectedOnly = 0x1;
constexpr int kTrajectoryHitUnselectedOnly = 0x4;
constexpr int kTrajectoryHitFirstOnly = 0x8;
constexpr int kTrajectoryHitSamples = 0x10000000; // the frame ticks, not the keys

struct TrajectoryCache {
    // The pivot at each frame of the range; the last entry is a spare that
    // is never filled or drawn.
    std::vector<Point3> samples;
    std::vector<TimeValue> keyTimes;
    std::vector<Point3> keyPoints;
    BitArray keySelection;
    // What the controller answered with the key selection; added to a
    // key's index in hit records.
    int keySelectionBase = 0;
    int valid = 0;
    // Set while the cache is built or its keys are moved: invalidation
    // then keeps the tables.
    int busy = 0;
};

// Sets or clears one trajectory bit; with both off the node's screen
// area is damaged and the cache freed.  The node is redrawn either way.
void SetNodeTrajectoryDisplay(BaseNode* node, BOOL on, int source = kTrajectoryFromDisplay);

// The node's cache, built for the animation range when it is not valid;
// null for no node.
TrajectoryCache* EnsureNodeTrajectory(BaseNode* node);
// The cache as it stands (null when none).
TrajectoryCache* GetNodeTrajectory(BaseNode* node);
void InvalidateNodeTrajectory(BaseNode* node);
void FreeNodeTrajectory(BaseNode* node);
// Fills the cache from start to end with one sample every step ticks.
void BuildTrajectory(BaseNode* node, TrajectoryCache& cache, TimeValue start, TimeValue end, int step);

// Draws the path, frame ticks and key markers in world space;
// highlightSelected colours selected keys apart.
void DrawTrajectory(BaseNode* node, ViewExp* vpt, BOOL highlightSelected);
// Grows `box` by the path, and by a margin for the key labels while key
// times are shown.
void GetTrajectoryBox(BaseNode* node, ViewExp* vpt, Box3& box);

// Hit tests the node's keys (or, with kTrajectoryHitSamples, its frame
// ticks) at `p`, logging each hit in the viewport's hit log with the key's
// index plus the key selection base (the sample's index); answers whether
// anything was hit.
BOOL HitTestNodeTrajectory(BaseNode* node, TimeValue t, int type, ViewExp* vpt, const IPoint2* p, int crossing,
                           int flags);

// Move, rotate and scale the node's selected keys through the node's move
// at each key's time, `axis` being the frame of the transform.
void MoveTrajectoryKeys(BaseNode* node, const Matrix3& axis, const Point3& offset);
void RotateTrajectoryKeys(BaseNode* node, const Matrix3& axis, const Quat& rotation);
void ScaleTrajectoryKeys(BaseNode* node, const Matrix3& axis, const Point3& scale);

// The average of the selected key points; the origin when none is
// selected.
Point3 GetTrajectorySelectionCenter(BaseNode* node);

// Labels every trajectory key with its time (menu "Show Key Times").
void SetShowKeyTimes(BOOL on);
BOOL GetShowKeyTimes();
