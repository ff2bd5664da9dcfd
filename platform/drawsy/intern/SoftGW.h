// The software graphics window behind every driver type.  Its operations
// are spread over files by family: SoftGWWindow.cpp (window, buffers,
// frame, state), SoftGWRaster.cpp (transform, clipping, lines, triangles,
// markers, text) and SoftGWPick.cpp (hit testing).
#pragma once

#include <drawsy/GraphicsWindow.h>

#include <cmath>
#include <vector>

namespace drawsy {

// A vertex after the transform: clip-space position, and the colour and map
// coordinates it carries through clipping.
struct ClipVertex {
    float x, y, z, w;
    Point3 color;
    float u = 0.0f, v = 0.0f;
};

// A vertex on the screen: pixel coordinates, depth 0 (near) to 1 (far); the
// map coordinates divided by w and 1 / w, which the screen interpolates
// linearly.
struct ScreenVertex {
    float x, y, z;
    Point3 color;
    float uq = 0.0f, vq = 0.0f, q = 1.0f;
};

// A texture every window draws with: its texels (0x00RRGGBB), the top row
// (v = 1) first.
struct Texture {
    int width = 0;
    int height = 0;
    std::vector<DWORD> texels;
};

struct PlacedLight {
    int on = 0;
    Light light;
    Point3 position{0.0f, 0.0f, 0.0f}; // world space
    Point3 direction{0.0f, 0.0f, -1.0f};
};

class SoftGW final : public GraphicsWindow {
  public:
    // Null when `type` needs a window and none can be made.
    static SoftGW* Create(HWND parent, const GWinSetup& setup);

    HWND getHWnd() override;
    void DeleteThis() override;
    void setPos(int x, int y, int w, int h) override;
    int getWinSizeX() override;
    int getWinSizeY() override;
    void setDisplayState(int state) override;
    int querySupport(int capability) override;

    void resetUpdateRect() override;
    void enlargeUpdateRect(RECT* rect) override;
    void beginFrame() override;
    void endScene() override;
    void endFrame() override;
    void invalidateRect(const RECT* rect) override;
    void clearScreen(RECT* rect, int useBackground) override;
    void update() override;

    void setRndLimits(DWORD limits) override;
    DWORD getRndLimits() override;
    void setRndMode(DWORD mode) override;
    DWORD getRndMode() override;
    void setCameraMatrix(float proj[4][4], Matrix3* invView, int perspective, float hither, float yon) override;
    void setTransform(const Matrix3& objectToWorld) override;
    int isPerspectiveView() override;
    DWORD hTransPoint(const Point3* in, IPoint3* out) override;
    DWORD wTransPoint(const Point3* in, IPoint3* out) override;
    void setColor(int kind, float r, float g, float b) override;
    void setMaterial(const Material& material) override;
    void setLight(int slot, const Light* light) override;
    int getMaxLights() override;

    void polyline(int count, Point3* points, Point3* colors, int closed, int* edges) override;
    void marker(Point3* point, int type) override;
    void text(Point3* point, const char* text) override;
    void triangle(Point3* points, Point3* colors) override;

    DWORD getWindowFlags() override;
    void setWindowFlags(DWORD flags) override;
    void setTransparencyPass(DWORD mode) override;
    DWORD getTransparencyPass() override;
    void setDepthOffset(int enable, int push, float factor) override;

    void setHitRegion(HitRegion* region) override;
    void clearHitCode() override;
    int checkHitCode() override;
    DWORD getHitDistance() override;

    int getBufferSize(int buffer, int* size) override;
    int getBuffer(int buffer, int size, void* block) override;
    int setBuffer(int buffer, int size, void* block, const RECT* rect, int passThrough) override;
    int getDIB(BITMAPINFO* bmi, int* size) override;

    void setStateValue(int state, DWORD value) override;
    DWORD getStateValue(int state) override;
    void setLabelArea(const RECT* area) override;
    int getLabelArea(RECT* area) override;
    void setWindowList(GraphicsWindow** windows, int count) override;
    int getWindowCount() override;
    void endUpdate() override;
    void setDrawRect(int x, int y, int w, int h) override;
    void triangleN(Point3* points, Point3* normals, Point3* colors) override;

    void setMagnifier(int on, float factor, float centerX, float centerY) override;
    int getMagnifier(float* factor, float* centerX, float* centerY) override;
    void setBkgOffset(int x, int y) override;
    int setBackgroundImage(BITMAPINFO* image, int width, int height) override;
    int setTexture(int stage, BITMAPINFO* image) override;
    int getClosestPowerOf2(int size) override;
    void setNthFaces(int n) override;
    void setPassMode(int mode) override;
    void* getDriverConfig() override;
    int getTextureSize() override { return kGWDefaultTextureSize; }
    int getTextureFromBitmapSize() override { return 0; }
    void freeTexture(int handle) override;
    void texTriangle(Point3* points, Point3* normals, Point3* uvw) override;
    const Material& getMaterial() override;

    // The window procedure's paint: copies `rect` of the DIB to `dc`.
    void Paint(HDC dc, const RECT& rect);

  private:
    explicit SoftGW(int type);
    ~SoftGW();
    SoftGW(const SoftGW&) = delete;
    SoftGW& operator=(const SoftGW&) = delete;

    // Calls from another thread are reported and ignored.
    bool OnOwnerThread() const;
    bool MakeBuffers(int w, int h);
    void FreeBuffers();
    void Blit(const RECT& rect);
    RECT WholeRect() const { return RECT{0, 0, m_width, m_height}; }
    RECT ClampToBuffer(const RECT& rect) const;

    // ---- Transform and clipping (SoftGWRaster.cpp) ----
    void UpdateComposite();
    // Inline, in SoftGWRaster.cpp alone: every line and triangle end.
    inline ClipVertex ToClip(const Point3& p, const float m[4][4]) const;
    inline ScreenVertex ToScreen(const ClipVertex& v) const;
    bool ClipLine(ClipVertex& a, ClipVertex& b) const;
    void ClipPolygon(std::vector<ClipVertex>& poly) const;
    void DrawLine(const Point3& a, const Point3& b, const Point3& ca, const Point3& cb);
    // `uvw` (map coordinates of the corners) only with `texture`.
    void DrawTriangle(Point3* points, Point3* normals, Point3* colors, bool smooth, const Point3* uvw = nullptr,
                      const Texture* texture = nullptr);
    void RasterLine(const ScreenVertex& a, const ScreenVertex& b);
    // The pixel value of a line of one (finite) colour, kept for the next
    // line: a selected node's 24 bracket strokes share one colour.
    DWORD LinePixel(const Point3& colour);
    void RasterTriangle(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c);
    // The texture's texels, perspective-correct, times the interpolated
    // colour (the lighting of a white surface).
    void RasterTexturedTriangle(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c,
                                const Texture& texture);
    // The texture the installed material shows, when the render limits
    // ask for textures and it still exists.
    const Texture* BoundTexture() const;
    void PutPixel(int x, int y, float z, const Point3& color);
    inline void PutPixelValue(int x, int y, float z, DWORD pixel); // SoftGWRaster.cpp alone
    Point3 Shade(const Point3& worldPos, Point3 worldNormal, const Point3& diffuse) const;
    Point3 ToWorldNormal(const Point3& n) const;
    bool IsFrontFacing(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c) const;
    void MarkerPixels(int x, int y, int type, std::vector<POINT>& out) const;
    DWORD Project(const Point3& p, const float m[4][4], IPoint3* out) const;

    // ---- Hit testing (SoftGWPick.cpp) ----
    bool Picking() const { return (m_limits & kGWPickMode) != 0; }
    void PickSegment(const ScreenVertex& a, const ScreenVertex& b);
    void PickPolygon(const std::vector<ScreenVertex>& poly);
    void PickPoint(float x, float y);
    void PickShape(const std::vector<POINTFLOAT>& shape, bool filled);
    void DrawBackgroundImage(const RECT& r);

    int m_type;
    DWORD m_thread;
    HWND m_hwnd = nullptr;
    HDC m_memDC = nullptr;
    HBITMAP m_dib = nullptr;
    HGDIOBJ m_oldBitmap = nullptr;
    DWORD* m_pixels = nullptr; // top-down, m_width x m_height
    std::vector<float> m_depth;
    int m_width = 1;
    int m_height = 1;
    RECT m_drawRect{0, 0, 1, 1};
    RECT m_damage{0, 0, 0, 0};
    int m_displayState = kGWOnlyViewport;

    DWORD m_limits = 0;
    DWORD m_mode = kGWModeWireframe;
    DWORD m_windowFlags = 0;
    DWORD m_pass = kGWPassNone;
    DWORD m_stateValues[kGWStateCount] = {0, 0};
    RECT m_labelArea{0, 0, 0, 0};
    int m_hasLabelArea = 0;
    int m_windowCount = 0;
    int m_magnifierOn = 0;
    float m_magnifier[3] = {1.0f, 0.5f, 0.5f};
    int m_depthOffset = 0;

    float m_proj[4][4];
    float m_composite[4][4]; // objectToWorld x proj
    Matrix3 m_invView;
    Matrix3 m_transform;
    // The inverse of m_transform (normals go by its transpose), made when a
    // shaded vertex first needs it: lines need none, and a selected node's
    // brackets set a transform of their own for lines alone.
    mutable Matrix3 m_normalMatrix;
    mutable bool m_normalMatrixValid = false;
    int m_perspective = 0;
    float m_hither = 0.1f;
    float m_yon = 1000.0f;

    Point3 m_lineColor{1.0f, 1.0f, 1.0f};
    // LinePixel's last colour (none at first: NaN equals no colour) and its
    // pixel value.
    Point3 m_linePixelColour{NAN, NAN, NAN};
    DWORD m_linePixel = 0;
    Point3 m_textColor{1.0f, 1.0f, 1.0f};
    Point3 m_background{0.69f, 0.69f, 0.69f};
    // The background image a clear may draw: its pixels (0x00RRGGBB, top row
    // first) at their own size, the size it is drawn at (centred, then moved
    // by the offset) and the offset.
    std::vector<DWORD> m_bkgPixels;
    int m_bkgImageW = 0;
    int m_bkgImageH = 0;
    int m_bkgDrawW = 0;
    int m_bkgDrawH = 0;
    int m_bkgOffsetX = 0;
    int m_bkgOffsetY = 0;
    Material m_material;
    Point3 m_ambient{0.0f, 0.0f, 0.0f};
    PlacedLight m_lights[kGWMaxLights];

    HitRegion m_region;
    bool m_pickCut = false; // clipping cut the primitive being picked
    // Scratch lists of the triangle path, kept to spare an allocation per
    // triangle.
    std::vector<ClipVertex> m_poly;
    mutable std::vector<ClipVertex> m_clipOut;
    std::vector<ScreenVertex> m_screen;
    int m_hitCode = 0;
    DWORD m_hitDistance = 0xFFFFFFFFu;
};

// The answer of every window to a capability, after the test override.
int SupportAnswer(int capability);

// The textures of all windows (main thread only, like the windows): a new
// one from a 32-bit image answers its handle, 0 for an image it cannot
// take; Find answers null for a handle that is not (or no longer) made.
int MakeTexture(const BITMAPINFO* image);
const Texture* FindTexture(int handle);
void FreeTexture(int handle);

} // namespace drawsy
