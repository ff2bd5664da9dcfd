// One 3D viewport of the viewport panel: its view (type, view transform and
// its inverse, projection and clip planes), the mapping between window
// pixels and view space, and the per-viewport settings that the redraw, the
// background, the hit tests and the view undo work on.
//
// The record lives below the scene because the scene's node walk and
// redraw, the command modes and every UI subsystem read it; its own maths
// (projection and mapping) live with it so each of them can use it.  What a
// viewport asks of the panel, the background and the degradation steps goes
// through the viewport services, neutral until the panel installs them.
// Tests build viewports themselves around a recording graphics window.
//
// Conventions: screen points are window pixels, x to the right and y down;
// view space looks down negative z; matrices take row vectors (p * M).
#pragma once

#include <services/ViewportRefs.h>
#include <services/ViewportSlotWindow.h>

#include <drawsy/GraphicsWindow.h>
#include <orvane/interact/HitLog.h>

#include <tessal/Box2.h>
#include <tessal/Box3.h>
#include <tessal/IPoint2.h>
#include <tessal/Matrix3.h>
#include <tessal/Point3.h>
#include <tessal/Ray.h>

#include <windows.h>

#include <vector>

class INode;
class UndoManager;
struct ViewportBackground;

// The viewport panel's layout slots, each showing one viewport.
constexpr int kViewportSlotCount = 4;

// Bits of Viewport::transparencyState (the caching lock word).
constexpr int kVPTransparencyBlocking = 0x1;
constexpr int kVPTransparencySecondPass = 0x2;
constexpr int kVPTransparency4 = 0x4;
constexpr int kVPTransparency8 = 0x8; // forbids frame and depth caching

// View types of Viewport::viewType.
enum ViewType {
    kViewLeft = 0,
    kViewRight = 1,
    kViewTop = 2,
    kViewBottom = 3,
    kViewFront = 4,
    kViewBack = 5,
    kViewUser = 6,
    kViewPerspective = 7,
    kViewCamera = 8,
    kViewGrid = 9,
    kViewSpot = 12,
    kViewShape = 13,
};

// Display levels, from the dearest (0) to the cheapest (7).
constexpr int kDisplayLevelCount = 8;
constexpr int kDisplayLevelWireframe = 6;
constexpr int kDisplayLevelBox = 7;
// Degradation states: the fallback table of an inactive and of the active
// viewport.
constexpr int kDegradeStateCount = 2;
constexpr int kDegradeMaskInactive = 0x80;
constexpr int kDegradeMaskActive = 0x20;

// Notification broadcast after a view changed.
constexpr int kNotifyViewportChange = 3;

// The visible width of an orthographic view is this many world units per
// unit of zoom.
constexpr float kOrthoUnitsPerZoom = 400.0f;

// The smallest width and height a placed viewport keeps.
constexpr int kViewportMinSize = 5;

// The viewport panel's ghosting settings, read and written by the scene's
// redraw; node display reads ghostSide.
struct ViewPanelGhosting {
    int ghostingOn = 0;
    int ghostBits = 0;   // 1 ghosts before the current frame, 2 after it
    int ghostFrames = 0; // ghosts on each side
    int ghostStep = 1;   // frames between ghosts
    int ghostSide = 0;   // -1 while before-ghosts draw, 1 after-ghosts, 0 otherwise
};
constexpr int kGhostBefore = 0x1;
constexpr int kGhostAfter = 0x2;

// One entry of a viewport's node hit table.
struct NodeHitEntry {
    INode* node;
    DWORD distance;
};
using NodeHitTable = std::vector<NodeHitEntry>;

class Viewport : public ViewportSlotWindow {
  public:
    Viewport();
    ~Viewport() override;
    Viewport(const Viewport&) = delete;
    Viewport& operator=(const Viewport&) = delete;

    // ---- slot operations ----
    void DrawViewportBorder(HDC dc) override;
    void SetViewportPosition(int x, int y, int width, int height) override;
    void ShowViewport() override;
    void HideViewport() override;
    BOOL IsViewportVisible() override;
    int GetViewType() override { return viewType; }

    // ---- life ----
    // Takes an owned graphics window (deleting the one it had).
    void SetViewportGraphicsWindow(GraphicsWindow* window);
    int GetViewportSerial() const { return serial; }
    // The panel slot that shows this viewport, -1 when none.
    int GetViewportPanelIndex();
    void SetViewportActive(int on);
    void SetViewSubType(int subType) { viewSubType = subType; }

    // ---- view and projection ----
    void SetViewportTM(const Matrix3& tm);
    void ViewChanged();
    void UpdateViewportProjection();
    void GetViewportProjectionMatrix(float out[4][4]);
    void SetViewportClipRange(float hitherIn, float yonIn);
    void FitClipPlanesToBox(const Box3& worldBox);
    void UpdateViewportLabel();
    // Perspective: the field of view widened for the safe frame;
    // orthographic: the zoom so widened.
    float GetEffectiveFOV() const;
    float GetEffectiveZoom() const;
    BOOL IsPerspective() const { return perspective != 0; }

    // ---- mapping between screen and view ----
    Point3 MapScreenToView(const IPoint2& sp, float depth) const;
    Point3 MapFloatScreenToView(float sx, float sy, float depth) const;
    Point3 MapViewToScreen(const Point3& viewPoint) const;
    void MapScreenToViewRay(float sx, float sy, Ray& out) const;
    float ViewportWorldSizeAtPoint(const Point3& worldPoint) const;

    // ---- border ----
    // The highlighted border: the set-key colour in set-key mode, else the
    // animate colour when `animate` is set, else the active colour.
    void DrawViewportBorderAt(HDC dc, int animate);

    // ---- adaptive degradation: the fallback tables and measured times ----
    // Refuses a state outside 0-1 or a mask above 0xFF (assertion report,
    // tables kept).
    void SetDegradeLevels(int state, int mask);
    int NextDegradeLevel(int level) const;
    void ResetDegradeTimes();

    // ---- node hits and hit logs ----
    // Every adapter of the viewport reads and fills these, so a hit test
    // through one ViewExp is seen through any other of the same viewport.
    void AddNodeHit(INode* node, DWORD distance);
    void ClearNodeHits();
    int GetNodeHitCount() const { return static_cast<int>(nodeHits.size()); }
    NodeHitTable& GetNodeHitTable() { return nodeHits; }
    // Null for an empty table.  Otherwise sorts the table by distance
    // (ascending, equal distances in the order logged) and answers the
    // entry at the hit-cycling index modulo the count, so repeated clicks
    // at one spot walk through the nodes under it.  The table stays sorted.
    INode* GetCurrentNodeHit();
    // Entry i as the table stands (logged order, or sorted once
    // GetCurrentNodeHit ran); an index outside it is reported and answers
    // null.
    INode* GetNodeHit(int i);
    // Sub-object hits, logged under the node's actual node.
    void LogSubObjHit(INode* node, ModContext* mc, DWORD distance, ULONG info, HitData* hitData);
    int CountSubObjHits() const { return subObjHits.Count(); }
    // Controller hits, added at the head of the log.
    void LogCtrlHit(INode* node, DWORD distance, ULONG info, DWORD infoExtra);

    // The view type's name: node names for camera and spot views, resource
    // strings otherwise.  `subType` names a grid plane only when no viewport
    // is given.
    static const char* GetViewTypeName(Viewport* vp, int type, int subType);

    // ---- fields ----
    // Identity and the four node-view holders.
    int serial;
    CameraRef* cameraRef = nullptr;
    SpotRef* spotRef = nullptr;
    int savedConeDisplay = 0;
    GridViewRef* gridViewRef = nullptr;
    ShapeViewRef* shapeViewRef = nullptr;

    // Owner and placement.
    void* panel = nullptr; // the ViewPanel, set by it
    HWND tooltipWindow = nullptr;
    BYTE maskBit = 0;   // the bit of this viewport in node redraw bits
    int panelSlot = -1; // layout slot 0-3, -1 when not in the panel
    int x = 0;
    int y = 0;
    int width = 10;
    int height = 10;

    // 2D magnifier.
    int magnifyOn = 0;
    float magnifyX = 0.5f;
    float magnifyY = 0.5f;
    float magnifyFactor = 2.0f;

    // Display level and degradation.
    int displayLevel = kDisplayLevelWireframe;
    int showGrid = 1;
    int boxModeSavedLevel = -1;
    int forceDepthBuffer = 0;
    int currentLevel = kDisplayLevelWireframe;
    int fallback[kDegradeStateCount][kDisplayLevelCount] = {};
    int degradeEnabled[kDegradeStateCount] = {};
    int degradationOn = 1;

    // Render flag words ORed into the render level.
    int extraRenderFlags[2] = {0, 0};
    int zBufferWireframe = 0;   // 0 or 0x20
    int textures = kGWTextures; // 0 or 0x10
    int textureCorrection = 0;  // 0 or 0x40
    int edgesOnShaded = 0;      // edged faces: 0 or 0x80, read by node display
    int forceTwoSided = 0;      // 0 or 0x200
    int transparencyMode = 2;   // 0 none, 1 stipple, 2 blend
    int shadeSelectedFaces = 0; // 0 or 0x10000, only at a sub-object level
    int suppressBrackets = 0;   // no selection brackets
    int edgesOnSelected = 0;    // selected nodes with edged faces
    int showSelection = 1;      // draws selection brackets

    float ambientLight[3] = {0.0f, 0.0f, 0.0f};
    int fastView = 0;
    int fastViewNthFace = 5;
    int clipDragState = 0;     // bit 0 near handle, bit 1 far handle
    int transparencyState = 0; // the caching lock word (kVPTransparency...)
    int cachingWord = 0;
    // Set when every viewport is drawn again at once, so that the redraw
    // that follows counts as the second one of the pair.
    int secondRedraw = 0;

    // Viewport clipping: fractions of the fitted hither-yon range.
    int clippingOn = 0;
    float nearClipFraction = 0.0f;
    float farClipFraction = 1.0f;
    float clipFractions2[2] = {0.0f, 1.0f};

    int safeFrameOn = 0;
    int levelChangedShading = 0;
    int clearFasterTimes = 1;

    // Default lights.
    int useDefaultLights = 0;
    int oneDefaultLight = 1;
    int spotZoomFlags = 0;

    // Redraw state and measured times.
    int redrawState = 0;
    int redrawFlags = 0;
    long redrawStartClock = 0;
    long redrawTimes[kDisplayLevelCount] = {};

    float gridExtent[4] = {-200.0f, 200.0f, -200.0f, 200.0f};

    int enabled = 1;
    int configApplied = 0;
    int active = 0;
    int backgroundDirty = 1;
    int foregroundDirty = 1;

    // Drawing: the owned graphics window, the rectangle the redraw under
    // way repaints (updateRect) and the extent the last foreground pass drew
    // (foregroundRect).
    GraphicsWindow* gw = nullptr;
    Box2 updateRect;
    Box2 foregroundRect;
    Box2 damageRect;    // foreground damage
    Box2 bkgDamageRect; // background damage

    // Render and blow-up regions (fractions of the view).
    float renderRegion[4] = {0.1f, 0.1f, 0.9f, 0.9f};
    float blowupRegion[4] = {0.1f, 0.1f, 0.9f, 0.9f};

    UndoManager* viewUndo = nullptr;

    // The background image: its settings and its pixel block, owned
    // (services/ViewportBackground.h).
    ViewportBackground* background = nullptr;

    // Frame cache.
    void* frameColorBuffer = nullptr;
    void* frameDepthBuffer = nullptr;
    int frameColorSize = 0;
    int frameDepthSize = 0;
    int frameCacheCurrent = 0;

    // The view.  worldToView is the view TM, viewToWorld its inverse (kept
    // equal to it by every setter here).
    Matrix3 worldToView;
    Matrix3 viewToWorld;
    Point3 panOffset{0.0f, 0.0f, 0.0f};
    float focalDist = 100.0f;
    int perspective = 1; // 0 orthographic
    int viewType = kViewPerspective;
    int viewSubType = -1;
    float hither = 0.1f;
    float yon = 1000.0f;
    // Perspective: [0] the effective field of view, [1] the aspect (width /
    // height), [2] the field of view.  Orthographic: [0] the width and [1]
    // the height in pixels, [2] the effective zoom.
    float projWords[3] = {1.5707964f, 1.0f, 1.5707964f};
    float zoom = 1.0f;
    float gridSpacing = 0.0f;
    INode* viewNode = nullptr; // the camera or light looked through

    // Hit results: the node hit table, the index the click selection
    // advances to cycle through it, and the sub-object and controller logs.
    NodeHitTable nodeHits;
    int hitCycleIndex = 0;
    HitLog subObjHits;
    CtrlHitLog ctrlHits;

  private:
    float FieldOfViewAspectFactor() const;
};
