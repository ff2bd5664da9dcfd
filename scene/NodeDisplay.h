// How nodes are drawn, picked and snapped in the viewports: the pick
// filter, the pick-frozen-only switch, the viewport display materials and
// the helpers of the display walk (BaseNode::DrawNodeTree and friends).
#pragma once

#include <orvane/BaseTypes.h>
#include <orvane/Control.h>
#include <orvane/Interval.h>

#include <tessal/Point3.h>

#include <windows.h>

class BaseNode;
class BitArray;
class INodeTab;
class GraphicsWindow;
class INode;
class Mtl;
class Object;
class Viewport;
struct Material;

// ---- picking ----
// Hit-test flags the pick filter reads.
constexpr DWORD kPickAll = 0x400;
constexpr DWORD kPickGeometry = 0x800; // also refuses nodes carrying bone data
constexpr DWORD kPickCameras = 0x1000;
constexpr DWORD kPickLights = 0x2000;
constexpr DWORD kPickHelpers = 0x4000;
constexpr DWORD kPickSpaceWarps = 0x8000;
constexpr DWORD kPickShapes = 0x10000;
// Flags of the hit walk.
constexpr int kHitSelectedOnly = 0x1;
constexpr int kHitUnselectedOnly = 0x4;
constexpr int kHitAbortOnHit = 0x8;
constexpr int kHitSelectionBoxes = 0x10;
constexpr int kHitBoxMode = 0x20;
constexpr int kHitManipulatorsOnly = 0x100;
// Pixels a node's screen rectangle grows by for hit testing.
constexpr int kHitRectMargin = 4;

// The node filter a hit walk may be given: only accepted nodes are hit.
class HitNodeFilter {
  public:
    virtual BOOL AcceptsNode(INode* node) = 0;

  protected:
    ~HitNodeFilter() = default;
};

// While on, picking accepts frozen nodes only (off at start).
void SetPickFrozenOnly(BOOL on);
BOOL GetPickFrozenOnly();
// Whether a node of super class `superClass` passes the hit flags (the
// chosen select filter decides instead when one is chosen).
BOOL PickFilterAccepts(DWORD flags, SClass_ID superClass, Class_ID classId, BaseNode* node);
// The pick filter, the frozen rule and the hidden tests of a node.
BOOL IsNodePickable(BaseNode* node, DWORD flags);
// The node's super class at t is a camera's, a light's or a helper's.
BOOL IsCameraLightOrHelper(BaseNode* node, TimeValue t);
// The inner square of a circle region: radius x 1000 / 1414, in integers.
inline int CircleInnerHalfSide(int radius)
{
    return radius * 1000 / 1414;
}

// ---- centres ----
// The average centre of the nodes' local boxes in world space.  A look-at
// target whose owner is in the table, and a node whose object asks to be
// left out of centres, are not counted; (0, 0, 0) when none is.
Point3 GetNodeTabCentre(INodeTab& nodes, TimeValue t, Viewport* vp);

// ---- controller gizmos ----
// The sub-controllers of a transform controller that draw gizmos beside it:
// those of the float, point, matrix, position, rotation and scale
// superclasses.  A controller that is not one answers null.
Control* AsGizmoController(Animatable* anim);
// Calls `fn` with the node's transform controller, then its gizmo
// sub-controllers, and with `depth` 2 their gizmo sub-controllers too.
template <class Fn> void ForEachGizmoController(Control* transform, int depth, Fn fn)
{
    if (!transform)
        return;
    fn(transform);
    for (int i = 0; i < transform->NumSubs(); ++i) {
        Control* sub = AsGizmoController(transform->SubAnim(i));
        if (!sub)
            continue;
        fn(sub);
        for (int k = 0; depth > 1 && k < sub->NumSubs(); ++k) {
            if (Control* subSub = AsGizmoController(sub->SubAnim(k)))
                fn(subSub);
        }
    }
}

// ---- xref scenes ----
// While the display walk draws an xref scene as boxes: TRUE, with the
// colour (packed RGB, the xref root's wire colour) its nodes take.
BOOL GetXRefOverrideColour(DWORD* colour);

// ---- brackets ----
// Draws the corner strokes of the node's object box scaled by 1.02.
void DrawSelectionBrackets(BaseNode* node, TimeValue t, Viewport* vp, const Point3& colour);

// ---- display materials ----
// Fixed display materials.
enum NodeDisplayMaterialId {
    kOpacityMaterial,
    kSingleMaterial,
    kGhostAfterMaterial,
    kGhostBeforeMaterial,
    kSeeThroughMaterial,
    kFrozenSeeThroughMaterial,
    kFrozenMaterial,
    kSubObjectMaterial,
    kSelectedMaterial,
    kColourMaterial,
    kNodeDisplayMaterialCount,
};
// The fixed material; its colours are loaded by InitNodeDisplayColors.
Material& GetNodeDisplayMaterial(NodeDisplayMaterialId id);
// Loads the fixed colours the first time (force reloads them).
void InitNodeDisplayColors(BOOL force = FALSE);
// Fill the colour material from a packed 0x00BBGGRR colour and answer it.
Material& ColorMaterial(DWORD rgb);
Material& ColorMaterialWithSpecular(DWORD rgb);
// The selection display flags handed to a node's object before it draws.
int GetNodeSelDisplayFlags(BaseNode* node);
void SetDefaultSelDisplayFlags(int flags);
// Hands an object that asks for them (ObjectSelDisplay) the node's
// selection display flags with `added` set, before it draws or is bounded.
constexpr int kSelDisplayScreenExtent = 0x20;
void HandSelDisplayFlags(BaseNode* node, Object* obj, int added = 0);
// Chooses the material for a node with a scene material, its wire colour
// or the state of the window, installs it in `gw` and records it in the
// node.  Answers the installed material.
Material* SetupNodeDisplayMaterial(GraphicsWindow* gw, Mtl* mtl, TimeValue t, BaseNode* node, DWORD wireColour,
                                   int* untiledTexture, BitArray* channels);
// Converts one scene material (grey without one) into `out`.
void ConvertNodeDisplayMaterial(BaseNode* node, Material* out, Mtl* mtl, int withTextures, int subIndex, float opacity,
                                int* untiledTexture, INode* owner, BitArray* channels, GraphicsWindow* gw);
// The node's visibility at t, clamped to [0.1, 1], as display opacity.
float NodeDisplayOpacity(BaseNode* node, TimeValue t);
// Step d of node display: the material a node draws with for its state
// and the ghost side (-1 before, 1 after, 0 none); null means "its own"
// (SetupNodeDisplayMaterial).
Material* ChooseStateMaterial(BaseNode* node, int ghostSide);
