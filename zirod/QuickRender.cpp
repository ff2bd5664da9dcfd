/*
 * Shades an analytic sphere pixel by pixel into a 24-bit buffer. ZirodRenderSampleSphere fills the
 * background, prepares the material tree, then for each covered pixel sets position, normal and
 * view in one SampleShadeContext, calls Shade and writes or blends the result over the background.
 * The context answers what the material asks and hands out one or two SampleLight objects.
 * Preparation goes begin, update, load map files, and the end walk has to follow the shading even
 * when progress stopped it. The tree walks share the A_WORK4 flag on the materials themselves, so
 * one walk must finish before another starts on the same tree.
 */
#include <zirod/QuickRender.h>

#include <zirod/MtlEditor.h>
#include <zirod/MtlUsage.h>
#include <zirod/SlotRender.h>

#include <orvane/builtin/Mtl.h>
#include <orvane/builtin/Shade.h>
#include <orvane/services/Render.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr float kSpherePi = 3.14159265358979f;
constexpr int kLightCount = 2;
// Render-begin flag of a render inside the material editor.
constexpr ULONG kRenderInMtlEditor = 1;
// The background pattern: 8 x 8 cells over the picture, their index running
// diagonally through five colours (red, green, blue).
constexpr int kPatternColours = 5;
constexpr BYTE kPattern[kPatternColours][3] = {{128, 128, 128}, {128, 0, 0}, {0, 128, 0}, {0, 0, 128}, {0, 0, 0}};
constexpr int kPatternScale = 1024;
constexpr int kPatternCell = 128;
// Progress is reported about every 400 / diameter rows.
constexpr int kProgressPixels = 400;

// A built-in light: shines from a fixed position with a fixed colour.
class SampleLight : public LightDesc {
  public:
    SampleLight(const Point3& position, const Color& colour) : m_position(position), m_colour(colour) {}
    virtual ~SampleLight() = default;

    BOOL Illuminate(ShadeContext& sc, Point3& normal, Color& color, Point3& dir, float& dotNL, float& diffCoef) override
    {
        dir = (m_position - sc.P()).Normalize();
        dotNL = DotProd(normal, dir);
        diffCoef = std::max(0.0f, dotNL);
        color = m_colour;
        return dotNL > 0.0f;
    }
    Point3 LightPosition() override { return m_position; }

  private:
    Point3 m_position;
    Color m_colour;
};

// Object points are in the sphere's own frame; the world is that frame
// turned 90 degrees about X.
Matrix3 SampleObjectToWorld()
{
    Matrix3 tm(1);
    tm.SetRow(0, Point3(1.0f, 0.0f, 0.0f));
    tm.SetRow(1, Point3(0.0f, 0.0f, 1.0f));
    tm.SetRow(2, Point3(0.0f, -1.0f, 0.0f));
    tm.SetRow(3, Point3(0.0f, 0.0f, 0.0f));
    return tm;
}

class SampleShadeContext : public ShadeContext {
  public:
    SampleShadeContext(TimeValue t, int width, int height, float tiling)
        : m_time(t), m_width(width), m_height(height), m_tiling(tiling), m_toWorld(SampleObjectToWorld()),
          m_fromWorld(Inverse(m_toWorld))
    {
    }
    virtual ~SampleShadeContext() = default;

    BOOL InMtlEditor() override { return TRUE; }
    int ProjType() override { return 1; }
    LightDesc* Light(int n) override { return n >= 0 && n < nLights ? m_lights[n] : nullptr; }
    TimeValue CurTime() override { return m_time; }
    Point3 P() override { return m_p; }
    Point3 PObj() override { return m_pObj; }
    Point3 PObjRelBox() override
    {
        const Box3 box = ObjectBox();
        Point3 r;
        for (int i = 0; i < 3; ++i)
            r[i] = 2.0f * (m_pObj[i] - box.pmin[i]) / (box.pmax[i] - box.pmin[i]) - 1.0f;
        return r;
    }
    void ScreenUV(Point2& uv, Point2& duv) override
    {
        uv = m_screen;
        duv = Point2(0.0f, 0.0f);
    }
    IPoint2 ScreenCoord() override
    {
        return IPoint2(static_cast<int>(std::lround(m_width * m_screen.x)),
                       static_cast<int>(std::lround(m_height * m_screen.y)));
    }
    Point3 UVW(int) override
    {
        // u is the turn about the Z axis and v the angle from pole to pole, both 0 .. 1 before
        // tiling: n = (1, 0, 0) gives u = 0.25 + 0.5 = 0.75 and v = 0.5. The clamp keeps an n.z
        // rounded to just over 1 out of asin, which would give NaN.
        const Point3 n = Point3(m_pObj).Normalize();
        const float u = (std::atan2(n.x, n.y) / (2.0f * kSpherePi) + 0.5f) * m_tiling;
        const float v = (std::asin(std::max(-1.0f, std::min(1.0f, n.z))) / kSpherePi + 0.5f) * m_tiling;
        return Point3(u, v, 0.0f);
    }
    Point3 DUVW(int) override { return Point3(0.01f, 0.01f, 0.01f); }
    void DPdUVW(Point3 dP[3], int) override
    {
        // The spherical mapping's tangents: around the pole axis and along
        // a meridian, as long as a full turn and a half turn over the tiling.
        const Point3 n = Point3(m_pObj).Normalize();
        const Point3 around = Point3(n.y, -n.x, 0.0f);
        const Point3 along = CrossProd(n, around);
        // At the poles around has no length, and normalising it would divide by zero, so the zero
        // vector is kept there.
        dP[0] = (around.Length() > 0.0f ? Point3(around).Normalize() : around) * (2.0f * kSpherePi / m_tiling);
        dP[1] = (along.Length() > 0.0f ? Point3(along).Normalize() : along) * (kSpherePi / m_tiling);
        dP[2] = Point3(0.0f, 0.0f, 0.0f);
    }
    Point3 PointTo(const Point3& p, RefFrame frame) override
    {
        // Camera coordinates pass unchanged. PointFrom uses the opposite matrix for each of the
        // other frames, so the two undo each other; a change to one has to be made in both, and in
        // the vector pair.
        return frame == REF_CAMERA ? p : (frame == REF_OBJECT ? p * m_fromWorld : p * m_toWorld);
    }
    Point3 PointFrom(const Point3& p, RefFrame frame) override
    {
        return frame == REF_CAMERA ? p : (frame == REF_OBJECT ? p * m_toWorld : p * m_fromWorld);
    }
    Point3 VectorTo(const Point3& p, RefFrame frame) override
    {
        return frame == REF_CAMERA
                   ? p
                   : (frame == REF_OBJECT ? VectorTransform(m_fromWorld, p) : VectorTransform(m_toWorld, p));
    }
    Point3 VectorFrom(const Point3& p, RefFrame frame) override
    {
        return frame == REF_CAMERA
                   ? p
                   : (frame == REF_OBJECT ? VectorTransform(m_toWorld, p) : VectorTransform(m_fromWorld, p));
    }

    void SetLights(LightDesc* first, LightDesc* second)
    {
        // Only the pointers are kept, so both lights have to outlive the shading. nLights follows
        // the second one, which keeps Light from handing out the empty entry.
        m_lights[0] = first;
        m_lights[1] = second;
        nLights = second ? kLightCount : 1;
    }
    void SetPoint(const Point3& object, float scale, const Point2& screen)
    {
        m_pObj = object;
        m_p = object * scale;
        m_screen = screen;
    }

  private:
    TimeValue m_time;
    int m_width;
    int m_height;
    float m_tiling;
    Matrix3 m_toWorld;
    // Built from m_toWorld in the constructor, so it has to stay declared after it: members are
    // initialised in order of declaration.
    Matrix3 m_fromWorld;
    LightDesc* m_lights[kLightCount] = {nullptr, nullptr};
    Point3 m_p = Point3(0.0f, 0.0f, 0.0f);
    Point3 m_pObj = Point3(0.0f, 0.0f, 0.0f);
    Point2 m_screen = Point2(0.0f, 0.0f);
};

template <typename Visit> void WalkMarked(MtlBase* mtl, Visit& visit)
{
    // The mark ends the walk at a level already visited, which also stops a tree that leads back
    // to itself. A mark left over from elsewhere would hide that level and what hangs below it.
    if (!mtl || mtl->TestAFlag(A_WORK4))
        return;
    visit(mtl);
    mtl->SetAFlag(A_WORK4);
    for (int i = 0; i < NumSubTexmapsCA(mtl); ++i)
        WalkMarked(GetSubTexmapCA(mtl, i), visit);
    if (mtl->SuperClassID() == MATERIAL_CLASS_ID) {
        Mtl* m = static_cast<Mtl*>(mtl);
        for (int i = 0; i < m->NumSubMtls(); ++i)
            WalkMarked(m->GetSubMtl(i), visit);
    }
}

void ClearWalkMarks(MtlBase* mtl)
{
    // Follows the marks the way they were set and stops at an unmarked level, so the tree has to
    // keep its shape between the two passes or marks stay behind.
    if (!mtl || !mtl->TestAFlag(A_WORK4))
        return;
    mtl->ClearAFlag(A_WORK4);
    for (int i = 0; i < NumSubTexmapsCA(mtl); ++i)
        ClearWalkMarks(GetSubTexmapCA(mtl, i));
    if (mtl->SuperClassID() == MATERIAL_CLASS_ID) {
        Mtl* m = static_cast<Mtl*>(mtl);
        for (int i = 0; i < m->NumSubMtls(); ++i)
            ClearWalkMarks(m->GetSubMtl(i));
    }
}

template <typename Visit> void WalkMtlTree(MtlBase* mtl, Visit visit)
{
    WalkMarked(mtl, visit);
    ClearWalkMarks(mtl);
}

void FillBackground(BYTE* buffer, int width, int height, bool pattern)
{
    const BYTE grey = static_cast<BYTE>(255.0f * GetTheMtlEditor()->MtlEditorGetBackgroundLevel());
    const int rowBytes = ZirodDibRowBytes(width);
    for (int r = 0; r < height; ++r) {
        BYTE* row = buffer + static_cast<size_t>(r) * rowBytes;
        for (int c = 0; c < width; ++c) {
            BYTE* at = row + c * 3;
            if (!pattern) {
                at[0] = at[1] = at[2] = grey;
                continue;
            }
            // The row is counted from the top because the buffer is bottom-up. At 100 x 100 a cell
            // is 12.5 pixels wide: column 50 gives 512 / 128 = 4 and the top row gives 0, so the
            // pixel takes colour entry 4.
            const int cell =
                ((height - 1 - r) * kPatternScale / height) / kPatternCell + (c * kPatternScale / width) / kPatternCell;
            const BYTE* rgb = kPattern[cell % kPatternColours];
            at[0] = rgb[2];
            at[1] = rgb[1];
            at[2] = rgb[0];
        }
    }
}

BYTE Over(BYTE background, float transparency, float colour)
{
    // The background is weakened by the transparency and the colour is added in full: 200 with 0.5
    // gives 200 * 128 / 255 = 100, and colour 0.25 adds 64 for 164. The sum is capped, since it
    // can pass 255 and a byte would wrap round.
    const long value = background * std::lround(255.0f * transparency) / 255 + std::lround(255.0f * colour);
    return static_cast<BYTE>(std::min<long>(255, value));
}

} // namespace

ZirodSphereBounds ZirodSampleSphereBounds(int width, int height)
{
    // Worked out in double, then kept as a float: 0.9f itself is just under
    // 0.9, which would cut the last covered row and column off.
    const float radius = static_cast<float>(0.9 * 0.5 * std::min(width, height));
    // With 100 x 100 the radius is 45 and the centre 50, so columns and rows 5 to 96 are given.
    // The extra 1 rounds the far side outward, so the bounds may reach past the sphere and, in a
    // small picture, past the last row.
    const float cx = static_cast<float>(width / 2);
    const float cy = static_cast<float>(height / 2);
    return {radius, static_cast<int>(cx - radius), static_cast<int>(cx + radius + 1.0f), static_cast<int>(cy - radius),
            static_cast<int>(cy + radius + 1.0f)};
}

void ZirodMtlTreeRenderBegin(MtlBase* mtl, TimeValue t)
{
    WalkMtlTree(mtl, [t](MtlBase* m) { m->RenderBegin(t, kRenderInMtlEditor); });
}

void ZirodMtlTreeRenderEnd(MtlBase* mtl, TimeValue t)
{
    WalkMtlTree(mtl, [t](MtlBase* m) { m->RenderEnd(t); });
}

void ZirodMtlTreeLoadMapFiles(TimeValue t, MtlBase* mtl)
{
    WalkMtlTree(mtl, [t](MtlBase* m) {
        if (m->SuperClassID() == TEXMAP_CLASS_ID)
            m->LoadMapFiles(t);
    });
}

bool ZirodRenderSampleSphere(MtlBase* mtl, MtlBase* slotMtl, TimeValue t, BYTE* buffer, int width, int height,
                             RendProgressCallback* progress, float sampleSize)
{
    if (!buffer || width <= 0 || height <= 0)
        return true;
    const ULONG flags = slotMtl ? slotMtl->GetMtlFlags() : 0;
    // The flag field stores the tiling less one, so 0 means 1 and 3 means 4, and the value is
    // never 0, which DPdUVW needs for its divisions.
    float tiling = slotMtl ? static_cast<float>(((flags & MTL_UV_TILING_MASK) >> MTL_UV_TILING_SHIFT) + 1) : 1.0f;
    const bool backlight = (flags & MTL_BACKLIGHT) != 0;
    FillBackground(buffer, width, height, (flags & MTL_BACKGROUND) != 0);

    const ZirodSphereBounds sphere = ZirodSampleSphereBounds(width, height);
    const float cx = static_cast<float>(width / 2);
    const float cy = static_cast<float>(height / 2);
    const int diameter = std::max(1, sphere.x1 - sphere.x0);
    const int granularity = kProgressPixels / diameter + 1;
    const int totalSteps = (sphere.y1 - sphere.y0) / granularity;

    // With nothing to shade the slot still gets its background, which is already drawn.
    if (!mtl)
        return true;
    ZirodMtlTreeRenderBegin(mtl, t);
    Interval valid = FOREVER;
    mtl->Update(t, valid);
    ZirodMtlTreeLoadMapFiles(t, mtl);

    Mtl* shading = nullptr;
    if (mtl->SuperClassID() == MATERIAL_CLASS_ID)
        shading = static_cast<Mtl*>(mtl);
    else
        shading = ZirodMapDisplayMtl(static_cast<Texmap*>(mtl));
    // A multi-material shows its sub-materials in horizontal bands.
    const bool bands = mtl->ClassID() == multiMtlClassID;
    const int bandCount = bands ? std::max(1, shading->NumSubMtls()) : 1;

    SampleShadeContext sc(t, width, height, tiling);
    SampleLight top(Point3(-1000.0f, 1000.0f, 1000.0f), Color(1.0f, 1.0f, 1.0f));
    SampleLight back(Point3(1000.0f, -500.0f, -1300.0f), Color(1.0f, 1.0f, 1.0f));
    sc.SetLights(&top, backlight ? &back : nullptr);
    sc.ambientLight = GetTheMtlEditor()->MtlEditorGetSampleAmbient();

    const int rowBytes = ZirodDibRowBytes(width);
    bool complete = true;
    int counter = 0;
    for (int i = sphere.y0; i <= sphere.y1 && complete; ++i) {
        // The bounds can leave the buffer: with width and height 10 the last row is 5 + 4.5 + 1,
        // cut to 10, one past the end. Such rows still count for progress.
        if (i >= 0 && i < height) {
            if (bands) {
                const int span = std::max(1, sphere.y1 - 18 * height / 100 - sphere.y0);
                // Material numbers fall as rows rise: at 100 x 100 with 4 sub-materials span is
                // 73, so row 50 gives 4 - 36 * 4 / 73 = 3 and row 86 gives 1.
                sc.mtlNum = bandCount - (i - 9 * height / 100 - sphere.y0) * bandCount / span;
            }
            BYTE* row = buffer + static_cast<size_t>(i) * rowBytes;
            for (int j = std::max(0, sphere.x0); j <= sphere.x1 && j < width; ++j) {
                const float x = (static_cast<float>(j) + 0.5f - cx) / sphere.radius;
                const float y = (static_cast<float>(i) + 0.5f - cy) / sphere.radius;
                // x and y are the pixel centre in sphere radii; k is what is left for z squared on
                // a unit sphere, so zero or less lies outside and keeps the background.
                const float k = 1.0f - x * x - y * y;
                if (k <= 0.0f)
                    continue;
                const float z = std::sqrt(k);
                sc.SetNormal(Point3(x, y, z));
                sc.SetPoint(Point3(x, y, z), sampleSize,
                            Point2(static_cast<float>(j) / width, static_cast<float>(i) / height));
                // The view direction runs from an eye at (0, 0, 2) to the point, so it varies over
                // the sphere.
                sc.SetView(Point3(x, y, z - 2.0f).Normalize());
                sc.out.Reset();
                shading->Shade(sc);
                const Color c(std::min(1.0f, sc.out.c.r), std::min(1.0f, sc.out.c.g), std::min(1.0f, sc.out.c.b));
                const Color& tr = sc.out.t;
                BYTE* at = row + j * 3;
                // An opaque result replaces the background; anything else is blended with what
                // FillBackground left, which works because a pixel is shaded just once.
                if (tr.r == 0.0f && tr.g == 0.0f && tr.b == 0.0f) {
                    at[0] = static_cast<BYTE>(std::lround(255.0f * std::max(0.0f, c.b)));
                    at[1] = static_cast<BYTE>(std::lround(255.0f * std::max(0.0f, c.g)));
                    at[2] = static_cast<BYTE>(std::lround(255.0f * std::max(0.0f, c.r)));
                } else {
                    at[0] = Over(at[0], tr.b, std::max(0.0f, c.b));
                    at[1] = Over(at[1], tr.g, std::max(0.0f, c.g));
                    at[2] = Over(at[2], tr.r, std::max(0.0f, c.r));
                }
            }
        }
        ++counter;
        if (progress && counter % granularity == 0 && !progress->Progress(counter, totalSteps))
            complete = false;
    }
    if (shading != mtl)
        ZirodMapDisplayMtl(nullptr);
    // Also reached when progress stopped the loop, so that each RenderBegin is matched by its
    // RenderEnd.
    ZirodMtlTreeRenderEnd(mtl, t);
    // The display gamma table is linear (the bitmap library has no gamma
    // manager), so the picture needs no gamma pass.
    return complete;
}
