// The software graphics window's drawing: transform, homogeneous clipping,
// lines, triangles with flat and smooth lighting, markers and text.
#include "SoftGW.h"

#include <baskel/Assert.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace drawsy {

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kDegToRad = kPi / 180.0f;
// Lines drawn while the depth offset is on sit this much nearer, so edges
// show on the faces they bound.
constexpr float kDepthOffset = 1.0f / 4096.0f;
// Phong exponent of a material of shininess 1.
constexpr float kMaxShininessExponent = 128.0f;
// Radii count pixels on either side of the centre one: 2 gives a marker 5 pixels wide, 3 gives 7.
constexpr int kMarkerRadius = 2;
constexpr int kBigMarkerRadius = 3;
constexpr int kCircleRadius = 3;

// The homogeneous clip planes, each as the distance function that is
// non-negative inside: near, far, left, right, bottom, top.
constexpr int kClipPlanes = 6;
float PlaneDistance(int plane, const ClipVertex& v)
{
    switch (plane) {
    case 0:
        return v.w + v.z;
    case 1:
        return v.w - v.z;
    case 2:
        return v.w + v.x;
    case 3:
        return v.w - v.x;
    case 4:
        return v.w + v.y;
    default:
        return v.w - v.y;
    }
}

// PlaneDistance(plane, v) < 0 for some plane, written out: every line and
// triangle asks it of each end.  The sign of a sum or difference of two
// floats is the same whether or not it is rounded to a float, so this
// answers as the distances do.  Inline in every caller: a line asks it
// of both ends, and the call cost more than the six comparisons.
[[gnu::always_inline]] inline bool IsOutside(const ClipVertex& v)
{
    return v.w + v.z < 0.0f || v.w - v.z < 0.0f || v.w + v.x < 0.0f || v.w - v.x < 0.0f || v.w + v.y < 0.0f ||
           v.w - v.y < 0.0f;
}

// Runs before the division by w, where position, colour, u and v all vary linearly along an edge,
// so one t serves every field.
ClipVertex Lerp(const ClipVertex& a, const ClipVertex& b, float t)
{
    return ClipVertex{a.x + (b.x - a.x) * t,
                      a.y + (b.y - a.y) * t,
                      a.z + (b.z - a.z) * t,
                      a.w + (b.w - a.w) * t,
                      a.color + (b.color - a.color) * t,
                      a.u + (b.u - a.u) * t,
                      a.v + (b.v - a.v) * t};
}

DWORD ToPixel(const Point3& c)
{
    // Clamps, then rounds: 0.5 gives 128 and anything above 1 gives 255. The argument order of
    // std::max turns a NaN into 0, which keeps the cast to an integer defined.
    auto channel = [](float v) { return static_cast<DWORD>(std::min(1.0f, std::max(0.0f, v)) * 255.0f + 0.5f); };
    // Red sits in bits 16 to 23, green in 8 to 15 and blue in 0 to 7, the layout that
    // TexelLookup::Unpack reads back.
    return (channel(c.x) << 16) | (channel(c.y) << 8) | channel(c.z);
}

// Twice the signed area of (a, b, p) on the screen; positive when p lies
// to the right of a -> b as seen with y down.
float Edge(const ScreenVertex& a, const ScreenVertex& b, float px, float py)
{
    // For a = (0, 0), b = (4, 0) and p = (0, 3) this gives 4 * 3 - 0 = 12, twice the area of that
    // triangle.
    return (b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x);
}

// Pixels exactly on an edge belong to the triangle when the edge is a top
// or a left edge (of a triangle whose area is positive).
bool IsTopLeft(const ScreenVertex& a, const ScreenVertex& b)
{
    // With positive area and y down, a top edge runs to the right and a left edge runs upwards.
    // Two triangles sharing an edge walk it in opposite directions, so just one of them claims a
    // pixel centre lying on it, which leaves neither a gap nor a pixel drawn twice.
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    return (dy == 0.0f && dx > 0.0f) || dy < 0.0f;
}

} // namespace

void SoftGW::UpdateComposite()
{
    // Points are row vectors, so the object transform stands on the left of the projection and its
    // translation is the fourth row. The product is kept so that a point needs one matrix
    // multiplication; it has to be rebuilt whenever m_transform or m_proj changes.
    const float object[4][4] = {{m_transform[0].x, m_transform[0].y, m_transform[0].z, 0.0f},
                                {m_transform[1].x, m_transform[1].y, m_transform[1].z, 0.0f},
                                {m_transform[2].x, m_transform[2].y, m_transform[2].z, 0.0f},
                                {m_transform[3].x, m_transform[3].y, m_transform[3].z, 1.0f}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += object[r][k] * m_proj[k][c];
            m_composite[r][c] = sum;
        }
}

void SoftGW::setCameraMatrix(float proj[4][4], Matrix3* invView, int perspective, float hither, float yon)
{
    if (!OnOwnerThread() || !proj) {
        DbgAssert(proj);
        return;
    }
    // The size is taken from the member: the parameter proj is really a pointer, and its sizeof
    // would be that of a pointer.
    std::memcpy(m_proj, proj, sizeof(m_proj));
    m_invView = invView ? *invView : Matrix3();
    m_perspective = perspective;
    m_hither = hither;
    m_yon = yon;
    UpdateComposite();
}

void SoftGW::setTransform(const Matrix3& objectToWorld)
{
    if (!OnOwnerThread())
        return;
    m_transform = objectToWorld;
    // The cached normal matrix belongs to the old transform; ToWorldNormal rebuilds it when a
    // normal is next needed.
    m_normalMatrixValid = false;
    UpdateComposite();
}

int SoftGW::isPerspectiveView()
{
    return m_perspective;
}

// Stops short of dividing by w, because clipping has to happen first: beyond the eye w is no
// longer positive and the quotients would mirror the point. The colour starts as the line colour,
// and DrawLine and DrawTriangle overwrite it.
inline ClipVertex SoftGW::ToClip(const Point3& p, const float m[4][4]) const
{
    ClipVertex v;
    v.x = p.x * m[0][0] + p.y * m[1][0] + p.z * m[2][0] + m[3][0];
    v.y = p.x * m[0][1] + p.y * m[1][1] + p.z * m[2][1] + m[3][1];
    v.z = p.x * m[0][2] + p.y * m[1][2] + p.z * m[2][2] + m[3][2];
    v.w = p.x * m[0][3] + p.y * m[1][3] + p.z * m[2][3] + m[3][3];
    v.color = m_lineColor;
    return v;
}

inline ScreenVertex SoftGW::ToScreen(const ClipVertex& v) const
{
    // Maps -1..1 to the window, with y turned over because rows count downwards, and depth to
    // 0..1. In a window 640 wide, x / w = -1, 0 and 1 give 0, 320 and 640. u and v are stored
    // divided by w beside 1 / w itself, for the perspective division in RasterTexturedTriangle.
    // The division needs a nonzero w, so clipping or the w test in Project comes first.
    const float inv = 1.0f / v.w;
    return ScreenVertex{(v.x * inv + 1.0f) * 0.5f * static_cast<float>(m_width),
                        (1.0f - v.y * inv) * 0.5f * static_cast<float>(m_height),
                        (v.z * inv + 1.0f) * 0.5f,
                        v.color,
                        v.u * inv,
                        v.v * inv,
                        inv};
}

DWORD SoftGW::Project(const Point3& p, const float m[4][4], IPoint3* out) const
{
    if (!out) {
        DbgAssert(out);
        return kGWClipped;
    }
    const ClipVertex v = ToClip(p, m);
    // Written as a negation so that a NaN w is refused too. Such a point has no place on the
    // screen and gets marker coordinates.
    if (!(v.w > 0.0f)) {
        *out = IPoint3(kGWUnprojectable, kGWUnprojectable, 0);
        return kGWClipped;
    }
    const ScreenVertex s = ToScreen(v);
    // A point in front of the eye but outside the view still gets its coordinates; the flag alone
    // tells the caller that it is not visible.
    const DWORD clip = IsOutside(v) ? kGWClipped : 0;
    // Far outside the window the coordinates are only a direction.
    const float limit = 1.0e9f;
    // The clamp comes before the cast, because converting a float beyond the range of int is
    // undefined. Floor rather than truncation sends -0.5 to pixel -1, not to pixel 0.
    auto toInt = [limit](float f) { return static_cast<int>(std::floor(std::max(-limit, std::min(limit, f)))); };
    *out = IPoint3(toInt(s.x), toInt(s.y), toInt(s.z * static_cast<float>(kGWDepthScale)));
    return clip;
}

DWORD SoftGW::hTransPoint(const Point3* in, IPoint3* out)
{
    if (!in) {
        DbgAssert(in);
        return kGWClipped;
    }
    // Object space: the composite applies the current transform and then the projection.
    return Project(*in, m_composite, out);
}

DWORD SoftGW::wTransPoint(const Point3* in, IPoint3* out)
{
    if (!in) {
        DbgAssert(in);
        return kGWClipped;
    }
    // World space: the projection alone, so the current transform has no effect.
    return Project(*in, m_proj, out);
}

bool SoftGW::ClipLine(ClipVertex& a, ClipVertex& b) const
{
    // Cuts a and b in place, and each plane sees the ends left by the planes before it. On false
    // the ends may already have been moved and must not be drawn.
    for (int plane = 0; plane < kClipPlanes; ++plane) {
        const float da = PlaneDistance(plane, a);
        const float db = PlaneDistance(plane, b);
        if (da < 0.0f && db < 0.0f)
            return false;
        // The new end is where the distance reaches 0: da = -1 and db = 3 give t = -1 / -4 = 0.25,
        // a quarter of the way from a to b. Here the other end is known to be inside, so the
        // divisor is not 0.
        if (da < 0.0f)
            a = Lerp(a, b, da / (da - db));
        else if (db < 0.0f)
            b = Lerp(b, a, db / (db - da));
    }
    return true;
}

void SoftGW::ClipPolygon(std::vector<ClipVertex>& poly) const
{
    // Sutherland-Hodgman clipping: each plane reads poly, writes the surviving outline to the
    // scratch buffer and swaps the two. Both vectors keep their capacity from triangle to
    // triangle, which spares allocations. The caller's polygon must not be m_clipOut itself.
    std::vector<ClipVertex>& out = m_clipOut;
    for (int plane = 0; plane < kClipPlanes && !poly.empty(); ++plane) {
        out.clear();
        for (size_t i = 0; i < poly.size(); ++i) {
            const ClipVertex& a = poly[i];
            const ClipVertex& b = poly[(i + 1) % poly.size()];
            const float da = PlaneDistance(plane, a);
            const float db = PlaneDistance(plane, b);
            if (da >= 0.0f)
                out.push_back(a);
            // An edge that changes sides adds its crossing point. A triangle with one corner
            // outside a plane thus becomes a quad, and one with two corners outside stays a
            // triangle. The order of the corners, and so the winding, is kept.
            if ((da >= 0.0f) != (db >= 0.0f))
                out.push_back(Lerp(a, b, da / (da - db)));
        }
        poly.swap(out);
    }
}

void SoftGW::PutPixel(int x, int y, float z, const Point3& color)
{
    PutPixelValue(x, y, z, ToPixel(color));
}

// Inline: a line lights a pixel or two per step.
inline void SoftGW::PutPixelValue(int x, int y, float z, DWORD pixel)
{
    // The draw rectangle is half open: its right column and bottom row are not drawn. The check
    // also keeps the index below inside the buffers, as long as the rectangle lies within the
    // window.
    if (x < m_drawRect.left || x >= m_drawRect.right || y < m_drawRect.top || y >= m_drawRect.bottom)
        return;
    const size_t at = static_cast<size_t>(y) * m_width + x;
    if (m_limits & kGWZBuffer) {
        // Equal depth passes, so of two things at the same depth the later one shows. The negated
        // form also rejects a NaN depth before it can be stored.
        if (!(z <= m_depth[at]))
            return;
        m_depth[at] = z;
    }
    m_pixels[at] = pixel;
}

DWORD SoftGW::LinePixel(const Point3& colour)
{
    // Remembers the last conversion, since runs of lines tend to share a colour. m_linePixel must
    // change together with m_linePixelColour, or a line would get the wrong pixel value.
    if (!(colour == m_linePixelColour)) {
        m_linePixelColour = colour;
        m_linePixel = ToPixel(colour);
    }
    return m_linePixel;
}

void SoftGW::RasterLine(const ScreenVertex& a, const ScreenVertex& b)
{
    // Steps one pixel along the longer axis; each step lights the pixel
    // whose centre region holds the point.
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    // Rounded up so that no step moves more than one pixel on either axis: dx = 5.2 and dy = 2
    // give 6 steps and 7 points. A line of no length has 0 steps and still lights one pixel, which
    // is how polyline draws a single point.
    const int steps = static_cast<int>(std::ceil(std::max(std::fabs(dx), std::fabs(dy))));
    const float bias = m_depthOffset ? kDepthOffset : 0.0f;
    // A line of one colour (all but shaded edges) has one pixel value: the
    // blend toward the same finite colour adds zero at every step.
    const bool oneColour =
        a.color == b.color && std::isfinite(a.color.x) && std::isfinite(a.color.y) && std::isfinite(a.color.z);
    const DWORD pixel = oneColour ? LinePixel(a.color) : 0;
    for (int i = 0; i <= steps; ++i) {
        // The ends without the division, which gives them exactly: a short
        // stroke (a selection bracket's) has few pixels between them.
        const float t = i == 0 ? 0.0f : i == steps ? 1.0f : static_cast<float>(i) / static_cast<float>(steps);
        const int x = static_cast<int>(std::floor(a.x + dx * t));
        const int y = static_cast<int>(std::floor(a.y + dy * t));
        // Smaller z is nearer, so subtracting the bias brings the line forward.
        const float z = a.z + (b.z - a.z) * t - bias;
        // ToScreen puts a point on the right or bottom clip plane at exactly m_width or m_height,
        // one past the last pixel. The minimum pulls it back, so a line along that border stays
        // visible.
        if (oneColour)
            PutPixelValue(std::min(x, m_width - 1), std::min(y, m_height - 1), z, pixel);
        else
            PutPixel(std::min(x, m_width - 1), std::min(y, m_height - 1), z, a.color + (b.color - a.color) * t);
    }
}

void SoftGW::RasterTriangle(const ScreenVertex& a, const ScreenVertex& b0, const ScreenVertex& c0)
{
    // The sign gives the winding. Swapping b and c below when it is negative makes the three edge
    // functions positive inside, whichever way the triangle was given; zero area covers nothing
    // and could not be inverted.
    float area = Edge(a, b0, c0.x, c0.y);
    if (area == 0.0f)
        return;
    // Positive area from here on.
    const ScreenVertex& b = area > 0.0f ? b0 : c0;
    const ScreenVertex& c = area > 0.0f ? c0 : b0;
    area = std::fabs(area);

    const float minX = std::min(a.x, std::min(b.x, c.x));
    const float maxX = std::max(a.x, std::max(b.x, c.x));
    const float minY = std::min(a.y, std::min(b.y, c.y));
    const float maxY = std::max(a.y, std::max(b.y, c.y));
    // The bounding box is cut to the draw rectangle here, so the loops write to the buffers
    // without a bounds check per pixel.
    const int x0 = std::max(static_cast<int>(m_drawRect.left), static_cast<int>(std::floor(minX)));
    const int x1 = std::min(static_cast<int>(m_drawRect.right) - 1, static_cast<int>(std::ceil(maxX)));
    const int y0 = std::max(static_cast<int>(m_drawRect.top), static_cast<int>(std::floor(minY)));
    const int y1 = std::min(static_cast<int>(m_drawRect.bottom) - 1, static_cast<int>(std::ceil(maxY)));
    // The weight of a corner is the edge function of the side opposite, so the tie rule for a is
    // that of the edge from b to c, and so on round.
    const bool topLeftA = IsTopLeft(b, c);
    const bool topLeftB = IsTopLeft(c, a);
    const bool topLeftC = IsTopLeft(a, b);
    const float inv = 1.0f / area;
    const bool flat = a.color == b.color && b.color == c.color;
    const DWORD flatPixel = ToPixel(a.color);
    const bool depthTest = (m_limits & kGWZBuffer) != 0;

    for (int y = y0; y <= y1; ++y) {
        const float py = static_cast<float>(y) + 0.5f;
        DWORD* row = m_pixels + static_cast<size_t>(y) * m_width;
        float* depthRow = m_depth.data() + static_cast<size_t>(y) * m_width;
        for (int x = x0; x <= x1; ++x) {
            const float px = static_cast<float>(x) + 0.5f;
            const float wa = Edge(b, c, px, py);
            const float wb = Edge(c, a, px, py);
            const float wc = Edge(a, b, px, py);
            if (wa < 0.0f || wb < 0.0f || wc < 0.0f)
                continue;
            // A weight of exactly 0 means that the pixel's centre lies on that edge, where the
            // top-left rule decides who draws it.
            if ((wa == 0.0f && !topLeftA) || (wb == 0.0f && !topLeftB) || (wc == 0.0f && !topLeftC))
                continue;
            const float la = wa * inv;
            const float lb = wb * inv;
            const float lc = wc * inv;
            // The weights add up to 1. After the division by w, depth is linear across the screen,
            // so this plain blend is exact up to rounding and needs no perspective correction,
            // unlike u and v in the textured version.
            const float z = la * a.z + lb * b.z + lc * c.z;
            if (depthTest) {
                if (!(z <= depthRow[x]))
                    continue;
                depthRow[x] = z;
            }
            row[x] = flat ? flatPixel : ToPixel(a.color * la + b.color * lb + c.color * lc);
        }
    }
}

namespace {

// The texel at (u, v) of a texture at least 1 x 1: v runs up the picture,
// whose top row comes first.  Tiled, the coordinates wrap; untiled, they
// stop at the edge texels.
struct TexelLookup {
    // Held by reference, so a lookup must not outlive its texture; RasterTexturedTriangle makes
    // one per triangle.
    const Texture& texture;
    bool tileU;
    bool tileV;
    bool filter;

    static int Wrap(int i, int n, bool tile)
    {
        if (tile) {
            // The remainder takes the sign of i, so a negative one is moved up: with n = 4, -1
            // becomes 3 and -5 becomes 3 as well. Untiled, -1 stops at 0 and 4 stops at 3.
            i %= n;
            return i < 0 ? i + n : i;
        }
        return std::min(std::max(i, 0), n - 1);
    }
    DWORD At(int x, int y) const
    {
        return texture.texels[static_cast<size_t>(Wrap(y, texture.height, tileV)) * texture.width +
                              Wrap(x, texture.width, tileU)];
    }
    // The colour of (u, v), each channel 0 to 1.
    Point3 Sample(float u, float v) const
    {
        const float fx = u * static_cast<float>(texture.width);
        // v is turned over because the first row stored is the top: v = 1 lands at row 0.
        const float fy = (1.0f - v) * static_cast<float>(texture.height);
        // Casting a NaN or an infinity to int is undefined; such coordinates, as from a division
        // by a zero q, come out black.
        if (!std::isfinite(fx) || !std::isfinite(fy))
            return Point3(0.0f, 0.0f, 0.0f);
        if (!filter)
            return Unpack(At(FloorToInt(fx), FloorToInt(fy)));
        // Between the centres of the four nearest texels.
        const float sx = fx - 0.5f;
        const float sy = fy - 0.5f;
        // Texel i has its centre at i + 0.5, hence the half taken off. fx = 2.25 gives sx = 1.75,
        // so x0 = 1 and tx = 0.75: a quarter of texel 1 and three quarters of texel 2. The
        // neighbours go through Wrap too, so a tiled texture blends across its seam.
        const int x0 = FloorToInt(sx);
        const int y0 = FloorToInt(sy);
        const float tx = sx - std::floor(sx);
        const float ty = sy - std::floor(sy);
        const Point3 top = Unpack(At(x0, y0)) * (1.0f - tx) + Unpack(At(x0 + 1, y0)) * tx;
        const Point3 bottom = Unpack(At(x0, y0 + 1)) * (1.0f - tx) + Unpack(At(x0 + 1, y0 + 1)) * tx;
        return top * (1.0f - ty) + bottom * ty;
    }
    static int FloorToInt(float f)
    {
        // Far outside the texture the place wraps anyway: keep it in range.
        constexpr float kLimit = 1.0e8f;
        // The limit also leaves room for the x0 + 1 and y0 + 1 in Sample, which must not overflow.
        return static_cast<int>(std::floor(std::max(-kLimit, std::min(kLimit, f))));
    }
    static Point3 Unpack(DWORD texel)
    {
        return Point3(static_cast<float>((texel >> 16) & 0xFF) * kByteToUnit,
                      static_cast<float>((texel >> 8) & 0xFF) * kByteToUnit,
                      static_cast<float>(texel & 0xFF) * kByteToUnit);
    }
    static constexpr float kByteToUnit = 1.0f / 255.0f;
};

} // namespace

void SoftGW::RasterTexturedTriangle(const ScreenVertex& a, const ScreenVertex& b0, const ScreenVertex& c0,
                                    const Texture& texture)
{
    // Coverage, tie rule and depth test match RasterTriangle step for step. Change them together,
    // or a textured face and a plain one sharing an edge would leave gaps or overlap.
    float area = Edge(a, b0, c0.x, c0.y);
    if (area == 0.0f || texture.width <= 0 || texture.height <= 0)
        return;
    const ScreenVertex& b = area > 0.0f ? b0 : c0;
    const ScreenVertex& c = area > 0.0f ? c0 : b0;
    area = std::fabs(area);

    const int x0 = std::max(static_cast<int>(m_drawRect.left), static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
    const int x1 =
        std::min(static_cast<int>(m_drawRect.right) - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
    const int y0 = std::max(static_cast<int>(m_drawRect.top), static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
    const int y1 =
        std::min(static_cast<int>(m_drawRect.bottom) - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
    const bool topLeftA = IsTopLeft(b, c);
    const bool topLeftB = IsTopLeft(c, a);
    const bool topLeftC = IsTopLeft(a, b);
    const float inv = 1.0f / area;
    const bool depthTest = (m_limits & kGWZBuffer) != 0;
    // The tiling comes from the current material and the filter from the view's limits. Without
    // kGWTextureCorrection the nearest texel is taken; the perspective division below is done in
    // both cases.
    const TexelLookup lookup{texture, m_material.texture.tileU != 0, m_material.texture.tileV != 0,
                             (m_limits & kGWTextureCorrection) != 0};

    for (int y = y0; y <= y1; ++y) {
        const float py = static_cast<float>(y) + 0.5f;
        DWORD* row = m_pixels + static_cast<size_t>(y) * m_width;
        float* depthRow = m_depth.data() + static_cast<size_t>(y) * m_width;
        for (int x = x0; x <= x1; ++x) {
            const float px = static_cast<float>(x) + 0.5f;
            const float wa = Edge(b, c, px, py);
            const float wb = Edge(c, a, px, py);
            const float wc = Edge(a, b, px, py);
            if (wa < 0.0f || wb < 0.0f || wc < 0.0f)
                continue;
            if ((wa == 0.0f && !topLeftA) || (wb == 0.0f && !topLeftB) || (wc == 0.0f && !topLeftC))
                continue;
            const float la = wa * inv;
            const float lb = wb * inv;
            const float lc = wc * inv;
            const float z = la * a.z + lb * b.z + lc * c.z;
            if (depthTest) {
                if (!(z <= depthRow[x]))
                    continue;
                depthRow[x] = z;
            }
            // u / w, v / w and 1 / w run linearly across the screen; their
            // quotients are the surface's own u and v.
            const float q = la * a.q + lb * b.q + lc * c.q;
            // Halfway on the screen between u = 0 at w = 1 and u = 1 at w = 3, q is (1 + 1/3) / 2
            // = 2/3 and the blended u / w is 1/6, so u is 0.25 and not 0.5: the far half of the
            // surface takes up less of the screen.
            const float u = (la * a.uq + lb * b.uq + lc * c.uq) / q;
            const float v = (la * a.vq + lb * b.vq + lc * c.vq) / q;
            const Point3 light = a.color * la + b.color * lb + c.color * lc;
            const Point3 texel = lookup.Sample(u, v);
            // The light may exceed 1, and ToPixel clamps the product, not the light, so a dark
            // texel can still brighten.
            row[x] = ToPixel(Point3(texel.x * light.x, texel.y * light.y, texel.z * light.z));
        }
    }
}

void SoftGW::DrawLine(const Point3& p, const Point3& q, const Point3& cp, const Point3& cq)
{
    ClipVertex a = ToClip(p, m_composite);
    ClipVertex b = ToClip(q, m_composite);
    a.color = cp;
    b.color = cq;
    // Recorded before the clip moves the ends, because PickShape needs to know that the line was
    // cut and the clipped ends no longer tell.
    m_pickCut = IsOutside(a) || IsOutside(b);
    // With both ends inside every plane the clip changes nothing.
    if (m_pickCut && !ClipLine(a, b))
        return;
    const ScreenVertex sa = ToScreen(a);
    const ScreenVertex sb = ToScreen(b);
    if (Picking())
        PickSegment(sa, sb);
    else
        RasterLine(sa, sb);
}

void SoftGW::polyline(int count, Point3* points, Point3* colors, int closed, int* edges)
{
    if (!OnOwnerThread())
        return;
    if (count < 0 || (count > 0 && !points)) {
        DbgAssert(!"bad polyline");
        return;
    }
    // A closed line has one more segment, from the last point back to the first. With a count of 0
    // this is 0 or -1, and the loop does not run.
    const int segments = closed ? count : count - 1;
    // A single point has no segment of its own when open, so it is drawn as a line of no length;
    // the edge flags are not consulted for it.
    if (count == 1) {
        DrawLine(points[0], points[0], colors ? colors[0] : m_lineColor, colors ? colors[0] : m_lineColor);
        return;
    }
    for (int i = 0; i < segments; ++i) {
        // `edges` leaves out the segments whose flag is 0.
        if (edges && !edges[i])
            continue;
        const int j = (i + 1) % count;
        DrawLine(points[i], points[j], colors ? colors[i] : m_lineColor, colors ? colors[j] : m_lineColor);
    }
}

Point3 SoftGW::ToWorldNormal(const Point3& n) const
{
    // Normals go by the inverse transpose, so scaled objects stay lit right.
    if (!m_normalMatrixValid) {
        // Inverted once per transform and then reused for each normal. The method is const, but it
        // fills this cache, so it is not a pure read.
        m_normalMatrix = m_transform;
        m_normalMatrix.Invert();
        m_normalMatrixValid = true;
    }
    const Matrix3& inv = m_normalMatrix;
    // The dot products with the rows of the inverse apply its transpose; the translation row is
    // left out, as a direction does not move. With x scaled by 2, the normal (1, 1, 0) becomes
    // (0.5, 1, 0) before it is normalized.
    return Normalize(Point3(DotProd(n, inv.GetRow(0)), DotProd(n, inv.GetRow(1)), DotProd(n, inv.GetRow(2))));
}

Point3 SoftGW::Shade(const Point3& pos, Point3 normal, const Point3& diffuse) const
{
    const Material& m = m_material;
    // In perspective the direction to the eye differs from point to point; in a parallel view it
    // is the camera's third axis everywhere.
    const Point3 toEye = m_perspective ? Normalize(m_invView.GetTrans() - pos) : Normalize(m_invView.GetRow(2));
    // A two-sided surface seen from behind is lit as if its normal faced the viewer. Otherwise the
    // normal stays, and the lights on its own side count.
    if (DotProd(normal, toEye) < 0.0f && ((m_limits & kGWTwoSided) || m.dblSided))
        normal = -normal;
    // The part that needs no light: ambient, plus the diffuse colour scaled by the
    // self-illumination.
    Point3 color = m.Ka * m_ambient + diffuse * m.selfIllum;
    for (const PlacedLight& placed : m_lights) {
        if (!placed.on)
            continue;
        const Light& light = placed.light;
        Point3 toLight;
        float attenuation = 1.0f;
        if (light.type == kGWLightDirectional) {
            toLight = -placed.direction;
        } else {
            toLight = Normalize(placed.position - pos);
            if (light.type == kGWLightSpot) {
                // Cosines are compared instead of angles, so a larger value means nearer to the
                // axis of the beam. Both stored angles are full cone angles, hence the halving.
                const float cosAngle = DotProd(-toLight, placed.direction);
                const float hot = std::cos(light.hotSpotAngle * 0.5f * kDegToRad);
                // The maximum keeps the falloff cone from being narrower than the hot spot. With
                // 40 and 60 degrees, hot is 0.940 and fall is 0.866; a point 25 degrees off the
                // axis has 0.906 and gets about 0.55 of the light. With overshoot the cone does
                // not dim anything.
                const float fall = std::cos(std::max(light.hotSpotAngle, light.fallOffAngle) * 0.5f * kDegToRad);
                if (cosAngle < fall && !light.overshoot)
                    attenuation = 0.0f;
                else if (cosAngle < hot && !light.overshoot)
                    attenuation = hot > fall ? (cosAngle - fall) / (hot - fall) : 0.0f;
            }
        }
        const float lambert = DotProd(normal, toLight);
        // A surface turned away from the light gets no highlight from it either.
        if (lambert <= 0.0f || attenuation <= 0.0f)
            continue;
        const Point3 lightColor = light.color * (light.intensity * attenuation);
        color += lightColor * diffuse * lambert;
        if (m_limits & kGWSpecular) {
            // Blinn's form of the highlight: the normal is compared with the direction halfway
            // between the light and the eye.
            const float nh = DotProd(normal, Normalize(toLight + toEye));
            if (nh > 0.0f) {
                // A shininess of 0.25 gives an exponent of 32; the floor of 1 keeps a shininess of
                // 0 from making a highlight of even strength.
                const float exponent = std::max(1.0f, m.shininess * kMaxShininessExponent);
                color += lightColor * m.Ks * (m.shinStrength * std::pow(nh, exponent));
            }
        }
    }
    // May exceed 1; ToPixel clamps it when a pixel is written.
    return color;
}

bool SoftGW::IsFrontFacing(const ScreenVertex& a, const ScreenVertex& b, const ScreenVertex& c) const
{
    // Counter-clockwise with y up is negative with the screen's y down.
    return Edge(a, b, c.x, c.y) < 0.0f;
}

void SoftGW::DrawTriangle(Point3* points, Point3* normals, Point3* colors, bool smooth, const Point3* uvw,
                          const Texture* texture)
{
    if (!OnOwnerThread())
        return;
    // uvw is not checked here: whoever passes a texture must pass three texture coordinates as
    // well.
    if (!points) {
        DbgAssert(points);
        return;
    }
    Point3 vertexColors[3];
    const bool wire = (m_limits & kGWWireframe) != 0;
    // Wireframe edges take the given or the line colour, and picking uses no colour, so both skip
    // the cost of lighting.
    const bool lit = (m_limits & kGWLit) != 0 && !wire && !Picking();
    if (lit) {
        Point3 world[3];
        for (int i = 0; i < 3; ++i)
            world[i] = points[i] * m_transform;
        // Lighting works in world space. The facet normal follows the order of the corners, so
        // reversing them turns the side that is lit.
        const Point3 facet = Normalize(CrossProd(world[1] - world[0], world[2] - world[0]));
        const bool perVertex = smooth && normals && !(m_limits & kGWFaceted);
        const Point3 centre = (world[0] + world[1] + world[2]) / 3.0f;
        // Without normals or colours per vertex (a mesh without smoothing,
        // any mesh in a faceted view) the three corners are shaded alike:
        // the facet is shaded once, the costliest step of such a triangle.
        const bool oneColour = !perVertex && !colors;
        const int shaded = oneColour ? 1 : 3;
        // A texture takes the diffuse colour's place: the corners carry the
        // lighting of a white surface, which the texels then tint.
        const Point3 white(1.0f, 1.0f, 1.0f);
        for (int i = 0; i < shaded; ++i) {
            const Point3 diffuse = texture ? white : colors ? colors[i] : m_material.Kd;
            vertexColors[i] =
                perVertex ? Shade(world[i], ToWorldNormal(normals[i]), diffuse) : Shade(centre, facet, diffuse);
        }
        if (oneColour)
            vertexColors[1] = vertexColors[2] = vertexColors[0];
    } else {
        // Unlit, a texture shows its texels unchanged: white corners multiply them by 1.
        for (int i = 0; i < 3; ++i)
            vertexColors[i] = texture ? Point3(1.0f, 1.0f, 1.0f) : colors ? colors[i] : m_lineColor;
    }

    if (wire) {
        // DrawLine transforms, clips and picks each side by itself. Returning here also skips the
        // culling below, so back faces show in wireframe.
        for (int i = 0; i < 3; ++i)
            DrawLine(points[i], points[(i + 1) % 3], vertexColors[i], vertexColors[(i + 1) % 3]);
        return;
    }
    // Scratch storage kept between calls to spare an allocation per triangle; what is in it does
    // not outlast the next triangle.
    std::vector<ClipVertex>& poly = m_poly;
    poly.resize(3);
    for (int i = 0; i < 3; ++i) {
        poly[i] = ToClip(points[i], m_composite);
        poly[i].color = vertexColors[i];
        if (texture) {
            poly[i].u = uvw[i].x;
            poly[i].v = uvw[i].y;
        }
    }
    // Tells PickShape that part of the triangle is missing, and spares the usual triangle, wholly
    // in view, the six clipping passes.
    m_pickCut = IsOutside(poly[0]) || IsOutside(poly[1]) || IsOutside(poly[2]);
    if (m_pickCut)
        ClipPolygon(poly);
    // Clipping leaves no corners when the triangle lies wholly outside one plane.
    if (poly.size() < 3)
        return;
    std::vector<ScreenVertex>& screen = m_screen;
    screen.clear();
    for (const ClipVertex& v : poly)
        screen.push_back(ToScreen(v));
    // Two-sidedness of the view or of the material overrides culling. The test stands before the
    // pick, so a culled face cannot be hit.
    const bool cull = (m_limits & kGWBackface) && !(m_limits & kGWTwoSided) && !m_material.dblSided;
    if (cull && !IsFrontFacing(screen[0], screen[1], screen[2]))
        return;
    if (Picking()) {
        PickPolygon(screen);
        return;
    }
    // Splits the convex polygon into a fan around corner 0: a quad gives (0, 1, 2) and (0, 2, 3),
    // and n corners give n - 2 triangles.
    for (size_t i = 1; i + 1 < screen.size(); ++i) {
        if (texture)
            RasterTexturedTriangle(screen[0], screen[i], screen[i + 1], *texture);
        else
            RasterTriangle(screen[0], screen[i], screen[i + 1]);
    }
}

void SoftGW::triangle(Point3* points, Point3* colors)
{
    // Without normals, lighting falls back to the facet normal, even where each corner has its own
    // colour.
    DrawTriangle(points, nullptr, colors, false);
}

void SoftGW::triangleN(Point3* points, Point3* normals, Point3* colors)
{
    DrawTriangle(points, normals, colors, true);
}

// Collects positions without regard to the window or to depth; marker drops what falls outside and
// PutPixel tests the rest.
void SoftGW::MarkerPixels(int x, int y, int type, std::vector<POINT>& out) const
{
    auto add = [&out](int px, int py) { out.push_back(POINT{px, py}); };
    switch (type) {
    case kGWMarkerPoint:
        add(x, y);
        break;
    case kGWMarkerHollowBox:
    case kGWMarkerBigBox: {
        const int r = type == kGWMarkerBigBox ? kBigMarkerRadius : kMarkerRadius;
        for (int i = -r; i <= r; ++i) {
            add(x + i, y - r);
            add(x + i, y + r);
            // The horizontal runs have already added the four corners.
            if (i != -r && i != r) {
                add(x - r, y + i);
                add(x + r, y + i);
            }
        }
        break;
    }
    case kGWMarkerPlus:
        for (int i = -kMarkerRadius; i <= kMarkerRadius; ++i) {
            add(x + i, y);
            // The centre was added by the line above; skipping it here keeps it from being listed
            // twice.
            if (i)
                add(x, y + i);
        }
        break;
    case kGWMarkerX:
        for (int i = -kMarkerRadius; i <= kMarkerRadius; ++i) {
            add(x + i, y + i);
            if (i)
                add(x + i, y - i);
        }
        break;
    case kGWMarkerCircle:
        // The pixels whose centre lies within half a pixel of the circle.
        for (int dy = -kCircleRadius; dy <= kCircleRadius; ++dy)
            for (int dx = -kCircleRadius; dx <= kCircleRadius; ++dx) {
                const float d = std::sqrt(static_cast<float>(dx * dx + dy * dy));
                // With radius 3, offset (2, 2) is 2.83 away and (3, 1) is 3.16, so both count; (3,
                // 2) at 3.61 and (1, 2) at 2.24 do not.
                if (std::fabs(d - static_cast<float>(kCircleRadius)) < 0.5f)
                    add(x + dx, y + dy);
            }
        break;
    default:
        DbgAssert(!"unknown marker type");
        break;
    }
}

void SoftGW::marker(Point3* point, int type)
{
    if (!OnOwnerThread())
        return;
    if (!point) {
        DbgAssert(point);
        return;
    }
    const ClipVertex v = ToClip(*point, m_composite);
    // The marker point alone decides: outside the view nothing is drawn, even if some of the
    // marker's pixels would reach into it.
    if (IsOutside(v))
        return;
    const ScreenVertex s = ToScreen(v);
    if (Picking()) {
        // Resets what an earlier line or triangle left here; a stale true would make a window
        // region refuse this point.
        m_pickCut = false;
        PickPoint(s.x, s.y);
        return;
    }
    // Each pixel takes the depth of the marker's point, so the marker faces the screen and is
    // hidden or shown against the scene at that one depth.
    std::vector<POINT> pixels;
    MarkerPixels(static_cast<int>(std::floor(s.x)), static_cast<int>(std::floor(s.y)), type, pixels);
    for (const POINT& p : pixels)
        if (p.x >= 0 && p.y >= 0 && p.x < m_width && p.y < m_height)
            PutPixel(p.x, p.y, s.z, m_lineColor);
}

void SoftGW::text(Point3* point, const char* string)
{
    if (!OnOwnerThread())
        return;
    if (!point || !string) {
        DbgAssert(point && string);
        return;
    }
    const ClipVertex v = ToClip(*point, m_composite);
    if (IsOutside(v))
        return;
    const ScreenVertex s = ToScreen(v);
    // Text is picked by its anchor point, not by the area its letters cover.
    if (Picking()) {
        m_pickCut = false;
        PickPoint(s.x, s.y);
        return;
    }
    // GDI draws into the DIB; the depth buffer is left as it is.
    GdiFlush();
    // The clip rectangle, font, background mode and colour set below are undone by the RestoreDC
    // at the end.
    const int saved = SaveDC(m_memDC);
    IntersectClipRect(m_memDC, m_drawRect.left, m_drawRect.top, m_drawRect.right, m_drawRect.bottom);
    SelectObject(m_memDC, GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(m_memDC, TRANSPARENT);
    const DWORD bgr = ToPixel(m_textColor);
    // ToPixel keeps red in the high byte while a COLORREF has it in the low one, so the channels
    // are taken apart and packed again by RGB.
    SetTextColor(m_memDC, RGB((bgr >> 16) & 0xFF, (bgr >> 8) & 0xFF, bgr & 0xFF));
    TextOutA(m_memDC, static_cast<int>(std::floor(s.x)), static_cast<int>(std::floor(s.y)), string,
             static_cast<int>(std::strlen(string)));
    // GDI may batch its calls, so the text is forced out before later drawing writes to the same
    // pixels directly.
    GdiFlush();
    RestoreDC(m_memDC, saved);
}

} // namespace drawsy
