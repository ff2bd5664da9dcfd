// Views through scene nodes: a viewport looks through a camera (view type
// 8), along a spot or directional light (12), square onto a construction
// grid or the home grid (9) or onto the shape the shape-view tracker
// follows (13).  The viewport's holders (services/
// ViewportRefs.h) refer to the node; before each redraw the update steps
// take the view from it again, the camera and the light only once the
// current time leaves the range over which the last view holds.  What the
// holders hear from their node (deleted, changed, renamed) is answered by
// ViewRefChanged.
#pragma once

#include <orvane/Reference.h>

#include <tessal/Matrix3.h>

class CameraObject;
class INode;
class LightState;
class Viewport;
class ViewportRefHolder;

// The widest camera field of view a camera view sets (175 degrees).
constexpr float kMaxCameraViewFOV = 3.054326f;
// The margin a grid or shape view frames its node with.
constexpr float kNodeViewFitMargin = 0.85f;
// Message 248: a spot view's light stopped being one.
constexpr RefMessage kRefMsgLightTypeChanged = 248;

// ---- switching a viewport to a node view ----
// A null node only invalidates the viewport.
void SetCameraView(Viewport& vp, INode* camera);
void SetSpotView(Viewport& vp, INode* light);
// The active grid node, or the home grid without one; the view sub-type
// chooses the plane.
void SetGridView(Viewport& vp);
// The shape the registered tracker follows; none without a tracker.
void SetShapeView(Viewport& vp);
// SetGridView and SetShapeView as the view undo puts such a view back: they
// record no view undo step and leave the view undo history as it is.
void RestoreGridView(Viewport& vp);
void RestoreShapeView(Viewport& vp);
// Releases every node view but `keep` (a ViewRefKind, 0 for none).
void ReleaseNodeViews(Viewport& vp, int keep);

// ---- the holders' nodes ----
void CameraRefSetNode(Viewport& vp, INode* camera);
void SpotRefSetNode(Viewport& vp, INode* light);
void GridViewRefSetGrid(Viewport& vp, INode* grid);
// Refers the shape holder to the node and frames it; false when it took
// nothing (the same node still referred to, or no node).
bool ShapeViewRefSetNode(Viewport& vp, INode* node);
// Zooms the viewport to the node's screen rectangle with the fit margin.
void FitNodeView(Viewport& vp, INode* node);
// The camera object of a node (through the wrapper class and a derived
// object); null when the node shows no camera.
CameraObject* NodeCameraObject(INode* node);
// True when the viewport looks through the node or the node is the
// look-at target of its camera.
bool CameraViewUsesNode(Viewport& vp, INode* node);
void SetCameraViewFOV(Viewport& vp, float radians);
float GetCameraViewFOV(Viewport& vp);
void SetCameraViewTargetDistance(Viewport& vp, float distance);
float GetCameraViewTargetDistance(Viewport& vp);

// ---- taking the view from the node (before each redraw) ----
void UpdateCameraView(Viewport& vp);
void UpdateSpotView(Viewport& vp);
void UpdateGridView(Viewport& vp);
// Follows the tracker's choice and looks square onto the chosen shape.
void UpdateShapeView(Viewport& vp);
// Draws the camera's horizon when its camera shows one (after the scene).
void DrawCameraHorizon(Viewport& vp);

// ---- the formulas ----
// A spot light's perspective field of view in a width x height viewport.
float SpotViewFOV(const LightState& light, int width, int height);
// The orthographic zoom of a directional (or omni) light of cone size a.
float LightViewZoom(float size, int width, int height);
// The rotation a grid's plane puts before the grid's transform.
Matrix3 GridPlaneRotation(int plane);
// The view transform of a grid view on the home grid.
Matrix3 HomeGridViewTM(int subType);
// Zooms a spot light's hotspot (flag bit 0 clear) or falloff (set) by a
// factor, keeping them `constraint` apart; answers the zoomed angle.
float ZoomSpotCone(float& hotspot, float& falloff, int flags, float factor, float constraint);
void ZoomSpotView(Viewport& vp, int flags, float factor);

// ---- what the holders hear ----
RefResult NodeViewChanged(ViewportRefHolder& holder, RefTargetHandle target, RefMessage message);
