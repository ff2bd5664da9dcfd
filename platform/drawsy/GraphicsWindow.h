// The graphics window: one per viewport, a child window with its own colour
// and depth buffers, the current transforms, render limits, colours,
// material, lights and hit region.
//
// This header fixes the creation record, the numbers the viewports branch
// on and the operations they call.  Every driver type is served by one
// software renderer: a 32-bit top-down DIB section and a float depth
// buffer per window, drawn into on the main thread and copied to the child
// window by the update, which blits only the damaged rectangle.
//
// Conventions:
// - Matrices are row vectors (p x M).  setCameraMatrix takes the whole
//   world-to-clip matrix (the view TM times the projection); a point of
//   the current transform goes to clip space as p x objectToWorld x proj.
// - Screen x = (x_ndc + 1) / 2 x w and y = (1 - y_ndc) / 2 x h for a
//   window of w x h pixels, so a projected point is the viewport's view to
//   screen mapping.  hTransPoint and wTransPoint give the pixel that holds
//   it (the floor of those coordinates) and depth z = (z_ndc + 1) / 2 x
//   kGWDepthScale; they answer kGWClipped for a point outside the view
//   volume, and kGWUnprojectable for x and y of a point at or behind the
//   eye (clip w <= 0).
// - Pixels are sampled at their centres (i + 0.5).  Triangles use a
//   top-left fill rule, so triangles sharing an edge cover each pixel once.
//   Front faces run counter-clockwise on the screen (y up).
// - Lines and triangles are clipped in homogeneous space before the
//   divide, against the near and far planes and the window's sides, so a
//   line with one end behind the eye never streaks across the screen.
// - Pick mode (kGWPickMode) sends every primitive through the same
//   transform and clipping, writes no pixel and records a hit and the
//   smallest distance in pixels between the region and a primitive that
//   hits it (0 when the primitive covers the region's point).
#pragma once

#include <drawsy/DrawsyExport.h>
#include <drawsy/HitRegion.h>

#include <tessal/IPoint2.h>
#include <tessal/IPoint3.h>
#include <tessal/Matrix3.h>
#include <tessal/Point3.h>

#include <windows.h>

// Driver types of GWinSetup::type.
enum GWDriverType {
    kGWDriverSoftwareZ = 0,
    kGWDriverOpenGL = 1,
    kGWDriverDirect3D = 2,
    kGWDriverType3 = 3,
    kGWDriverNull = 4, // headless: draws into its buffers only, never fails
    kGWDriverCustom = 5,
};
constexpr int kGWDriverTypeCount = 6;
// The texture size of a driver that has no setting of its own.
constexpr int kGWDefaultTextureSize = 256;

// Capability numbers of GraphicsWindow::querySupport.
enum GWCapability {
    kGWCapTextureCorrection = 0,
    kGWCapZBuffered = 1,
    kGWCapColorBufferReadable = 3,
    kGWCapFullRedrawOnRepaint = 4,
    kGWCapDepthBufferKeepable = 5,
    kGWCapMultiTexture = 6,
    kGWCapBackgroundTexture = 8,
    kGWCapMagnifier = 9,
    kGWCapNoInvalidateOnPaint = 10,
    kGWCapTextureStages = 15,
};

// Render-limit bits, stored and returned exactly.
enum GWRenderLimit : DWORD {
    kGWWireframe = 0x1,
    kGWLit = 0x2,
    kGWFaceted = 0x4,
    kGWSpecular = 0x8,
    kGWTextures = 0x10,
    kGWZBuffer = 0x20,
    kGWTextureCorrection = 0x40,
    kGWBackface = 0x100,
    kGWTwoSided = 0x200,
    kGWPickMode = 0x1000, // primitives hit-test instead of drawing
    kGWBoxMode = 0x2000,
    kGWShadeSelectedFaces = 0x10000,
    // Per-node drawing flags the scene's walk adds and restores around
    // each node.  kGWEdgesOnly is the node's all-edges switch (its "Edges
    // Only" box cleared): meshes draw their hidden edges too.
    kGWEdgesOnly = 0x4000,
    kGWVertexTicks = 0x8000,
    kGWShowVertexColors = 0x400,
    kGWShadeVertexColors = 0x800,
    kGWTransparencyFirstPass = 0x20000,
    kGWTransparencySecondPass = 0x40000,
    kGWSinglePass = 0x100000,
};

// Render-mode bits of getRndMode: the low two bits are the drawing kind.
constexpr DWORD kGWModeKindMask = 0x3;
constexpr DWORD kGWModeWireframe = 0x1;
constexpr DWORD kGWModeShaded = 0x2;
constexpr DWORD kGWModeOpacityMask = 0x410; // bits that give the opacity-only mode
constexpr DWORD kGWModeOpacityOnly = 0x400;

// Window flags of getWindowFlags.
constexpr DWORD kGWFlagSelectionBoxes = 0x2; // draws selection boxes around objects

// Transparency pass modes of setTransparencyPass.
constexpr DWORD kGWPassNone = 0;
constexpr DWORD kGWPassFirst = 0x20000;
constexpr DWORD kGWPassSecond = 0x60000;

// Colour kinds of setColor.
enum GWColorKind { kGWColorLine = 0, kGWColorText = 2, kGWColorBackground = 3 };

// Display states of setDisplayState.
enum GWDisplayState { kGWOnlyViewport = 1, kGWOneOfSeveral = 2, kGWNotShown = 3 };

// Buffers of the buffer operations.
enum GWBuffer { kGWColorBuffer = 0, kGWDepthBuffer = 1 };

// Clip flag of a projected point outside the view volume, and the
// coordinate of a point that cannot be projected at all.
constexpr DWORD kGWClipped = 0x1000;
constexpr int kGWUnprojectable = static_cast<int>(0x80000000u);

// Light slot of the ambient light.
constexpr int kGWAmbientLight = -1;
constexpr int kGWMaxLights = 8;

// Scale of the integer depth of hTransPoint and wTransPoint.
constexpr int kGWDepthScale = 65535;

// Marker types of marker().
enum GWMarkerType {
    kGWMarkerPoint = 0,     // one pixel
    kGWMarkerHollowBox = 1, // 5 x 5 outline
    kGWMarkerPlus = 2,      // 5 x 5 plus sign
    kGWMarkerX = 3,         // 5 x 5 cross
    kGWMarkerCircle = 4,    // circle of radius 3
    kGWMarkerBigBox = 5,    // 7 x 7 outline
};
constexpr int kGWMarkerTypeCount = 6;

// Display states of the per-state values (setStateValue).
constexpr int kGWStateCount = 2;

constexpr int kGWPathMax = MAX_PATH;

struct GWinSetup {
    char name[kGWPathMax] = "";
    char renderer[kGWPathMax] = ""; // driver file paths: informative only
    char device[kGWPathMax] = "";
    DWORD winStyle = WS_CHILD | WS_VISIBLE;
    int x = 10;
    int y = 10;
    int w = 0;
    int h = 0;
    int id = 0; // viewport index
    int type = kGWDriverSoftwareZ;
};

enum GWLightType { kGWLightOmni = 0, kGWLightSpot = 1, kGWLightDirectional = 2 };

struct Light {
    int type = kGWLightOmni;
    Point3 color{1.0f, 1.0f, 1.0f};
    float intensity = 1.0f;
    float aspect = 1.0f;
    int overshoot = 0;
    float hotSpotAngle = 0.0f;
    float fallOffAngle = 0.0f;
};

// The viewport texture a material shows: the handle setTexture made (0 for
// none), and whether it repeats along u and along v (else the texels at its
// edges stretch on).
struct GWTexture {
    int handle = 0;
    int tileU = 1;
    int tileV = 1;
};

struct Material {
    Point3 Ka{0.0f, 0.0f, 0.0f};
    Point3 Kd{0.5f, 0.5f, 0.5f};
    Point3 Ks{0.0f, 0.0f, 0.0f};
    float shininess = 0.0f;
    float shinStrength = 0.0f;
    float opacity = 1.0f;
    float selfIllum = 0.0f;
    int dblSided = 0;
    int shadeLimit = 0;
    GWTexture texture; // the window's single texture stage
};

class GraphicsWindow {
  public:
    // Window.
    virtual HWND getHWnd() = 0;
    virtual void DeleteThis() = 0;
    virtual void setPos(int x, int y, int w, int h) = 0;
    virtual int getWinSizeX() = 0;
    virtual int getWinSizeY() = 0;
    virtual void setDisplayState(int state) = 0;
    virtual int querySupport(int capability) = 0;

    // Frame.
    virtual void resetUpdateRect() = 0;
    virtual void enlargeUpdateRect(RECT* rect) = 0;
    virtual void beginFrame() = 0;
    virtual void endScene() = 0;
    virtual void endFrame() = 0;
    virtual void invalidateRect(const RECT* rect) = 0; // null = whole window
    virtual void clearScreen(RECT* rect, int useBackground) = 0;
    virtual void update() = 0;

    // State.
    virtual void setRndLimits(DWORD limits) = 0;
    virtual DWORD getRndLimits() = 0;
    virtual void setRndMode(DWORD mode) = 0;
    virtual DWORD getRndMode() = 0;
    virtual void setCameraMatrix(float proj[4][4], Matrix3* invView, int perspective, float hither, float yon) = 0;
    virtual void setTransform(const Matrix3& objectToWorld) = 0;
    virtual int isPerspectiveView() = 0;
    virtual DWORD hTransPoint(const Point3* in, IPoint3* out) = 0;
    virtual DWORD wTransPoint(const Point3* in, IPoint3* out) = 0;
    virtual void setColor(int kind, float r, float g, float b) = 0;
    virtual void setMaterial(const Material& material) = 0;
    virtual void setLight(int slot, const Light* light) = 0;
    virtual int getMaxLights() = 0;

    // Primitives (hit tests in pick mode).
    virtual void polyline(int count, Point3* points, Point3* colors, int closed, int* edges) = 0;
    virtual void marker(Point3* point, int type) = 0;
    virtual void text(Point3* point, const char* text) = 0;
    // One triangle; `colors` (three, or null for the current colour).
    virtual void triangle(Point3* points, Point3* colors) = 0;

    // Window flags (kGWFlag...), the transparency pass mode and the depth
    // offset that lets edges show on shaded faces.
    virtual DWORD getWindowFlags() = 0;
    virtual void setWindowFlags(DWORD flags) = 0;
    virtual void setTransparencyPass(DWORD mode) = 0;
    virtual DWORD getTransparencyPass() = 0;
    virtual void setDepthOffset(int enable, int push, float factor) = 0;

    // Hit testing.
    virtual void setHitRegion(HitRegion* region) = 0;
    virtual void clearHitCode() = 0;
    virtual int checkHitCode() = 0;
    virtual DWORD getHitDistance() = 0;

    // Buffers and the frame's DIB.
    virtual int getBufferSize(int buffer, int* size) = 0;
    virtual int getBuffer(int buffer, int size, void* block) = 0;
    virtual int setBuffer(int buffer, int size, void* block, const RECT* rect, int passThrough) = 0;
    virtual int getDIB(BITMAPINFO* bmi, int* size) = 0;

    // ---- Added after the operations above; their order is fixed too ----

    // A value the panel keeps per display state (0 inactive, 1 active),
    // stored and returned exactly.
    virtual void setStateValue(int state, DWORD value) = 0;
    virtual DWORD getStateValue(int state) = 0;
    // The label area of a disabled viewport while it is active (null for
    // none): stored for the window's owner.
    virtual void setLabelArea(const RECT* area) = 0;
    virtual int getLabelArea(RECT* area) = 0;
    // The panel's graphics windows, all of them (not copied; at most four).
    virtual void setWindowList(GraphicsWindow** windows, int count) = 0;
    virtual int getWindowCount() = 0;
    // Ends a batch of setting changes: the whole window is copied to the
    // screen.
    virtual void endUpdate() = 0;
    // The drawing rectangle primitives are cut to, in window pixels.
    virtual void setDrawRect(int x, int y, int w, int h) = 0;
    // One smooth-shaded triangle: `normals` are the vertex normals in the
    // current transform's space (null for the facet normal), `colors` as
    // in triangle().
    virtual void triangleN(Point3* points, Point3* normals, Point3* colors) = 0;

    // The magnifier is stored only; a background image, Nth faces and the
    // pass mode are not drawn (every face is drawn, in one pass).
    virtual void setMagnifier(int on, float factor, float centerX, float centerY) = 0;
    virtual int getMagnifier(float* factor, float* centerX, float* centerY) = 0;
    virtual void setBkgOffset(int x, int y) = 0;
    virtual int setBackgroundImage(BITMAPINFO* image, int width, int height) = 0; // 0: not drawn
    // Makes a texture of a 32-bit image (rows in memory top first, the way
    // the viewport texture maker writes them, whatever the sign of the
    // height) for every window to draw with and answers its handle; 0 for an
    // image it cannot take.  A null image drops the texture this window's
    // current material shows.  Stage 0 is the only stage.
    virtual int setTexture(int stage, BITMAPINFO* image) = 0;
    virtual int getClosestPowerOf2(int size) = 0;
    virtual void setNthFaces(int n) = 0;
    virtual void setPassMode(int mode) = 0;
    virtual void* getDriverConfig() = 0; // null: nothing to configure

    // The material setMaterial installed last (the window's own copy), so
    // an object draws its wireframe in the colour its node chose for it.
    virtual const Material& getMaterial() = 0;

    // The driver's viewport texture settings: the size map textures are
    // made at, and whether they take the closest power of two of the
    // bitmap's own size instead.
    virtual int getTextureSize() = 0;
    virtual int getTextureFromBitmapSize() = 0;
    // Gives back a texture handle setTexture made; unbind it everywhere
    // first.  Nothing for 0.
    virtual void freeTexture(int handle) = 0;

    // One triangle with map coordinates: `uvw` holds the u and v of each
    // corner in x and y (z unused, v up the picture); `normals` as in
    // triangleN (null for the facet normal).  With kGWTextures in the render
    // limits and a texture in the installed material the texture covers it,
    // perspective-correct and lit like the material's diffuse colour: texel
    // by texel, or filtered between the four nearest with
    // kGWTextureCorrection.  Otherwise it draws as triangleN(points,
    // normals, nullptr) does.
    virtual void texTriangle(Point3* points, Point3* normals, Point3* uvw) = 0;

  protected:
    ~GraphicsWindow() = default; // freed by DeleteThis only
};

// A new graphics window of the setup's driver type as a child of `parent`;
// null when none can be made (an unknown type, or no child window for a
// type other than kGWDriverNull).  The driver file paths are informative:
// missing files are no error.  kGWDriverNull never fails: it makes its
// child window when it can and draws into its buffers, blitting nothing.
DRAWSY_API GraphicsWindow* createGW(HWND parent, GWinSetup& setup);

// The power of two nearest to `size` (the larger of two as near), at least
// 1: what getClosestPowerOf2 answers for every window.
DRAWSY_API int GWClosestPowerOf2(int size);

// Test hooks.  With `fail` set, createGW answers null for every type.
DRAWSY_API void SetCreateGWFailure(int fail);
// Overrides the answer of every window to querySupport(capability);
// `answer` -1 returns to the built-in answer.
DRAWSY_API void SetGWSupportOverride(int capability, int answer);
