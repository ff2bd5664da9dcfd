// What the Motion task's Trajectories page does to the selected nodes'
// motion (MotionTrajectoryTools.cpp).  The callers open the hold where one
// step is wanted; DeleteTrajectoryKeys and AddTrajectoryKeyAt are one step
// each.
#pragma once

#include <orvane/BaseTypes.h>

class INode;
class Spline3D;

// The page's sample range: the number of samples (2 at least) over the
// times from start to end, in ticks.
struct TrajectorySampling {
    int samples = 10;
    TimeValue start = 0;
    TimeValue end = 16000;

    // The same range with an end before the start swapped.
    TrajectorySampling Swapped() const;
};

// The node's path as a spline of one knot per sample; an end before the
// start puts every knot at the end's position.  The caller owns it.
Spline3D* SampleNodeToSpline(INode* node, const TrajectorySampling& range);
// One spline shape of the selection's paths, as a new node; null without
// a selection.
INode* ConvertToSpline(const TrajectorySampling& range);
// Replaces the switched-on components (position, rotation, scale) of each
// selected node's transform controller with new default controllers keyed
// at the samples of the node's transform.  An end before the start
// samples the swapped range.
void CollapseTransform(const TrajectorySampling& range, const bool components[3]);
// The shape's first curve as position keys of each selected node over
// the range (end and start swapped when reversed); keys after the range
// keep their times.  Nothing when `picked` is not a shape.
void ConvertFromSpline(INode* picked, const TrajectorySampling& range);
// Whether the node's object is a shape at t.
bool IsShapeNode(INode* node, TimeValue t);
// The selected position keys of the selected nodes.
void DeleteTrajectoryKeys();
// A position key at the animation start plus `sample` frames.
void AddTrajectoryKeyAt(INode* node, int sample);
