// The software graphics window: its child window, buffers, frame and state.
#include "SoftGW.h"

#include <modal/CallbackBoundary.h>
#include <baskel/Assert.h>
#include <baskel/DebugPrint.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace drawsy {

namespace {

const char kWindowClass[] = "DrawsyGraphicsWindow";
// A fresh buffer and a cleared rectangle both hold this value in every depth entry they cover.
constexpr float kFarDepth = 1.0f;

// Packs red into bits 16 to 23, green into 8 to 15 and blue into the low byte, the order a 32-bit
// BI_RGB bitmap keeps in memory and the reverse of the RGB macro. The top byte stays 0. The colour
// (1, 0.5, 0) gives 255, 128 and 0, so 0x00FF8000.
COLORREF ToBgr(const Point3& c)
{
    // Clamping comes before the scaling, so no channel can spill into its neighbour. With 0.0f as
    // the first argument of max, a NaN compares false and comes out as 0.
    auto channel = [](float v) { return static_cast<DWORD>(std::min(1.0f, std::max(0.0f, v)) * 255.0f + 0.5f); };
    return (channel(c.x) << 16) | (channel(c.y) << 8) | channel(c.z);
}

LRESULT CALLBACK GraphicsWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    // Null while CreateWindowExA is still running, since Create stores the pointer only
    // afterwards, and null again once the destructor has cleared it.
    SoftGW* gw = reinterpret_cast<SoftGW*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    switch (msg) {
    case WM_NCHITTEST:
        // The viewport's transparent input window above takes the mouse.
        return HTTRANSPARENT;
    case WM_ERASEBKGND:
        return 1; // the paint covers everything
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        if (gw)
            gw->Paint(dc, ps.rcPaint);
        // BeginPaint and EndPaint run even without an object: they validate the region, and
        // without that Windows would keep sending WM_PAINT.
        EndPaint(hwnd, &ps);
        return 0;
    }
    default:
        return DefWindowProcA(hwnd, msg, wp, lp);
    }
}

bool RegisterWindowClass()
{
    static bool s_registered = false;
    if (s_registered)
        return true;
    WNDCLASSA wc = {};
    wc.lpfnWndProc = GuardedWindowProc<GraphicsWndProc>;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = kWindowClass;
    // A class that already exists counts as registered. After any other failure the flag stays
    // false and the next Create tries again.
    s_registered = RegisterClassA(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    return s_registered;
}

} // namespace

// The creating thread becomes the owner that OnOwnerThread compares against. The projection starts
// as the identity.
SoftGW::SoftGW(int type) : m_type(type), m_thread(GetCurrentThreadId())
{
    std::memset(m_proj, 0, sizeof(m_proj));
    for (int i = 0; i < 4; ++i)
        m_proj[i][i] = 1.0f;
    UpdateComposite();
}

SoftGW::~SoftGW()
{
    FreeBuffers();
    if (m_hwnd) {
        // Cleared before DestroyWindow, which sends messages to the window procedure: they must
        // not reach an object whose buffers are already gone.
        SetWindowLongPtrA(m_hwnd, GWLP_USERDATA, 0);
        DestroyWindow(m_hwnd);
    }
}

// Returns a window with its buffers ready, or null with everything made so far released. The
// caller owns the result and ends it with DeleteThis.
SoftGW* SoftGW::Create(HWND parent, const GWinSetup& setup)
{
    SoftGW* gw = new SoftGW(setup.type);
    if (parent && RegisterWindowClass()) {
        // The setup's style exactly: a clip-siblings style would let the
        // viewport's input window above clip the whole picture away.
        gw->m_hwnd =
            CreateWindowExA(0, kWindowClass, setup.name, setup.winStyle, setup.x, setup.y, std::max(1, setup.w),
                            std::max(1, setup.h), parent, nullptr, GetModuleHandleA(nullptr), nullptr);
        if (gw->m_hwnd)
            SetWindowLongPtrA(gw->m_hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(gw));
    }
    // The null driver may live without a window, for example with a null parent. It still needs
    // buffers, because its picture is read back from them.
    const bool needsWindow = setup.type != kGWDriverNull;
    if ((needsWindow && !gw->m_hwnd) || !gw->MakeBuffers(setup.w, setup.h)) {
        DebugPrint("Drawsy: no graphics window of type %d\n", setup.type);
        delete gw;
        return nullptr;
    }
    return gw;
}

// Asserts as well as answers, so a call from a foreign thread is reported even where the caller
// just returns or ignores the result.
bool SoftGW::OnOwnerThread() const
{
    const bool own = GetCurrentThreadId() == m_thread;
    DbgAssert(own);
    return own;
}

// Gives the colour and depth buffers the asked size. New buffers start as background colour and
// far depth, and they reset the draw rectangle and the damage to the whole area, so a draw
// rectangle set earlier does not survive a change of size.
bool SoftGW::MakeBuffers(int w, int h)
{
    // Layouts of tiny panels give sizes of 0 or less: keep one pixel.
    w = std::max(1, w);
    h = std::max(1, h);
    // An unchanged size keeps the picture, the depth, the draw rectangle and the damage as they
    // are.
    if (m_pixels && w == m_width && h == m_height)
        return true;
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = w;
    bmi.bmiHeader.biHeight = -h; // top-down
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
    // The new bitmap is made before the old one is freed, so a failure here leaves the old buffers
    // and their size in use.
    if (!dib) {
        DebugPrint("Drawsy: no %d x %d colour buffer\n", w, h);
        return false;
    }
    FreeBuffers();
    m_memDC = CreateCompatibleDC(nullptr);
    m_dib = dib;
    // The DC's original bitmap is kept because FreeBuffers has to select it back: GDI does not
    // delete a bitmap that is still selected into a DC.
    m_oldBitmap = SelectObject(m_memDC, m_dib);
    m_pixels = static_cast<DWORD*>(bits);
    m_width = w;
    m_height = h;
    m_depth.assign(static_cast<size_t>(w) * h, kFarDepth);
    std::fill(m_pixels, m_pixels + static_cast<size_t>(w) * h, ToBgr(m_background));
    m_drawRect = WholeRect();
    m_damage = WholeRect();
    return true;
}

// Deselects, then deletes the DC and the bitmap. m_pixels points into the bitmap's own memory and
// goes with it. The nulls make a second call do nothing; the size and the depth array are left
// alone.
void SoftGW::FreeBuffers()
{
    if (m_memDC) {
        SelectObject(m_memDC, m_oldBitmap);
        DeleteDC(m_memDC);
    }
    if (m_dib)
        DeleteObject(m_dib);
    m_memDC = nullptr;
    m_dib = nullptr;
    m_pixels = nullptr;
}

// Cuts a rectangle to the buffer, so loops over the result need no bounds checks. In a 100 x 50
// buffer (-10, 40, 30, 80) becomes (0, 40, 30, 50); with no overlap the result is all zeros and
// such loops run no step.
RECT SoftGW::ClampToBuffer(const RECT& rect) const
{
    RECT out;
    const RECT whole = WholeRect();
    if (!IntersectRect(&out, &rect, &whole))
        SetRectEmpty(&out);
    return out;
}

// Copies buffer to window one to one at the same coordinates, both for WM_PAINT and for Blit.
void SoftGW::Paint(HDC dc, const RECT& rect)
{
    const RECT r = ClampToBuffer(rect);
    if (!IsRectEmpty(&r))
        BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, m_memDC, r.left, r.top, SRCCOPY);
}

void SoftGW::Blit(const RECT& rect)
{
    // The batch driver draws for reading back only.
    if (m_type == kGWDriverNull || !m_hwnd)
        return;
    HDC dc = GetDC(m_hwnd);
    if (dc) {
        Paint(dc, rect);
        ReleaseDC(m_hwnd, dc);
    }
}

// ---- Window ----

HWND SoftGW::getHWnd()
{
    return m_hwnd;
}

// Called on the owner thread, the object is gone on return; on another thread it stays alive.
void SoftGW::DeleteThis()
{
    if (OnOwnerThread())
        delete this;
}

void SoftGW::setPos(int x, int y, int w, int h)
{
    if (!OnOwnerThread())
        return;
    // The window may shrink to nothing while the buffers keep at least one pixel. A paint during
    // the move still shows the old buffers; if the size changed, the new ones are all damage and
    // appear with the next update.
    if (m_hwnd)
        MoveWindow(m_hwnd, x, y, std::max(0, w), std::max(0, h), TRUE);
    MakeBuffers(w, h);
}

// The buffer's width, not the window's: at least 1 even when the window has none.
int SoftGW::getWinSizeX()
{
    return m_width;
}

int SoftGW::getWinSizeY()
{
    return m_height;
}

void SoftGW::setDisplayState(int state)
{
    if (!OnOwnerThread())
        return;
    DbgAssert(state >= kGWOnlyViewport && state <= kGWNotShown);
    if (state >= kGWOnlyViewport && state <= kGWNotShown)
        m_displayState = state;
}

int SoftGW::querySupport(int capability)
{
    return SupportAnswer(capability);
}

// ---- Frame ----

void SoftGW::resetUpdateRect()
{
    SetRectEmpty(&m_damage);
}

void SoftGW::enlargeUpdateRect(RECT* rect)
{
    invalidateRect(rect);
}

// Only checks the thread. Clearing is left to clearScreen and showing the picture to endFrame.
void SoftGW::beginFrame()
{
    OnOwnerThread();
}

void SoftGW::endScene()
{
    OnOwnerThread();
}

void SoftGW::endFrame()
{
    update();
}

// Adds to the damage that the next update will show; null means the whole buffer. Damage is one
// bounding box, so (0, 0, 10, 10) and (90, 40, 100, 50) together become (0, 0, 100, 50).
void SoftGW::invalidateRect(const RECT* rect)
{
    if (!OnOwnerThread())
        return;
    const RECT add = rect ? ClampToBuffer(*rect) : WholeRect();
    if (IsRectEmpty(&m_damage))
        m_damage = add;
    else if (!IsRectEmpty(&add))
        UnionRect(&m_damage, &m_damage, &add);
}

// Resets colour and depth together, then lays the image over the colour if asked. It ignores the
// draw rectangle and adds no damage, so the area must be invalidated before update will show it.
void SoftGW::clearScreen(RECT* rect, int useBackground)
{
    if (!OnOwnerThread())
        return;
    const RECT r = ClampToBuffer(rect ? *rect : WholeRect());
    const DWORD fill = ToBgr(m_background);
    for (LONG y = r.top; y < r.bottom; ++y) {
        // Rows of 32-bit pixels need no padding, so m_width is the step between rows in both
        // buffers.
        std::fill(m_pixels + y * m_width + r.left, m_pixels + y * m_width + r.right, fill);
        std::fill(m_depth.begin() + y * m_width + r.left, m_depth.begin() + y * m_width + r.right, kFarDepth);
    }
    if (useBackground)
        DrawBackgroundImage(r);
}

// Nearest-pixel scaling from the image's own size to the drawn size.
void SoftGW::DrawBackgroundImage(const RECT& r)
{
    if (m_bkgPixels.empty() || m_bkgDrawW <= 0 || m_bkgDrawH <= 0)
        return;
    // Centres the image, then applies the offset; an image larger than the buffer gets a negative
    // start. Drawn 300 wide in a 100 wide buffer, it starts at -100, so pixel 0 shows drawn column
    // 100, which is column 50 of an image 150 wide.
    const long long left = (static_cast<long long>(m_width) - m_bkgDrawW) / 2 + m_bkgOffsetX;
    const long long top = (static_cast<long long>(m_height) - m_bkgDrawH) / 2 + m_bkgOffsetY;
    const long long x0 = std::max<long long>(r.left, left);
    const long long x1 = std::min<long long>(r.right, left + m_bkgDrawW);
    const long long y0 = std::max<long long>(r.top, top);
    const long long y1 = std::min<long long>(r.bottom, top + m_bkgDrawH);
    for (long long y = y0; y < y1; ++y) {
        // The row loop stays within the drawn height, so the quotient lies between 0 and
        // m_bkgImageH - 1. The 64-bit product cannot overflow for int sizes.
        const long long sy = (y - top) * m_bkgImageH / m_bkgDrawH;
        const DWORD* source = m_bkgPixels.data() + sy * m_bkgImageW;
        DWORD* target = m_pixels + y * m_width;
        for (long long x = x0; x < x1; ++x)
            target[x] = source[(x - left) * m_bkgImageW / m_bkgDrawW];
    }
}

// Copies the damage straight to the window without waiting for WM_PAINT. The damage is emptied
// even when the null driver shows nothing.
void SoftGW::update()
{
    if (!OnOwnerThread())
        return;
    if (!IsRectEmpty(&m_damage))
        Blit(m_damage);
    SetRectEmpty(&m_damage);
}

// Shows the whole buffer, whatever damage was recorded.
void SoftGW::endUpdate()
{
    if (!OnOwnerThread())
        return;
    m_damage = WholeRect();
    update();
}

// A rectangle outside the buffer, or one of negative size, ends up empty.
void SoftGW::setDrawRect(int x, int y, int w, int h)
{
    if (!OnOwnerThread())
        return;
    m_drawRect = ClampToBuffer(RECT{x, y, x + w, y + h});
}

// ---- State ----

void SoftGW::setRndLimits(DWORD limits)
{
    if (OnOwnerThread())
        m_limits = limits;
}

DWORD SoftGW::getRndLimits()
{
    return m_limits;
}

void SoftGW::setRndMode(DWORD mode)
{
    if (OnOwnerThread())
        m_mode = mode;
}

DWORD SoftGW::getRndMode()
{
    return m_mode;
}

// A new background colour changes no pixel by itself; it appears with the next clear or the next
// new buffer.
void SoftGW::setColor(int kind, float r, float g, float b)
{
    if (!OnOwnerThread())
        return;
    const Point3 c(r, g, b);
    switch (kind) {
    case kGWColorLine:
        m_lineColor = c;
        break;
    case kGWColorText:
        m_textColor = c;
        break;
    case kGWColorBackground:
        m_background = c;
        break;
    default:
        DbgAssert(!"unknown colour kind");
        break;
    }
}

void SoftGW::setMaterial(const Material& material)
{
    if (OnOwnerThread())
        m_material = material;
}

// The reference is to the live state, so a later setMaterial changes what it shows.
const Material& SoftGW::getMaterial()
{
    return m_material;
}

void SoftGW::setLight(int slot, const Light* light)
{
    if (!OnOwnerThread())
        return;
    // Tested before the range check because the ambient light has no place among the slots: it is
    // one colour, already multiplied by its intensity, and null makes it black.
    if (slot == kGWAmbientLight) {
        m_ambient = light ? light->color * light->intensity : Point3(0.0f, 0.0f, 0.0f);
        return;
    }
    if (slot < 0 || slot >= kGWMaxLights) {
        DbgAssert(!"light slot out of range");
        return;
    }
    PlacedLight& placed = m_lights[slot];
    placed.on = light != nullptr;
    if (!light)
        return;
    // A light sits where the current transform puts its origin and shines
    // along that transform's -Z.
    placed.light = *light;
    // Position and direction are taken now, so the transform has to be set before this call, and
    // later transforms do not move the light. Under the identity it sits at the origin and shines
    // along (0, 0, -1); normalizing removes any scale.
    placed.position = m_transform.GetTrans();
    placed.direction = -Normalize(m_transform.GetRow(2));
}

int SoftGW::getMaxLights()
{
    return kGWMaxLights;
}

DWORD SoftGW::getWindowFlags()
{
    return m_windowFlags;
}

void SoftGW::setWindowFlags(DWORD flags)
{
    if (OnOwnerThread())
        m_windowFlags = flags;
}

void SoftGW::setTransparencyPass(DWORD mode)
{
    if (OnOwnerThread())
        m_pass = mode;
}

DWORD SoftGW::getTransparencyPass()
{
    return m_pass;
}

// Only the switch is kept; the other two arguments are ignored.
void SoftGW::setDepthOffset(int enable, int, float)
{
    if (OnOwnerThread())
        m_depthOffset = enable;
}

void SoftGW::setStateValue(int state, DWORD value)
{
    if (!OnOwnerThread())
        return;
    DbgAssert(state >= 0 && state < kGWStateCount);
    if (state >= 0 && state < kGWStateCount)
        m_stateValues[state] = value;
}

DWORD SoftGW::getStateValue(int state)
{
    DbgAssert(state >= 0 && state < kGWStateCount);
    return state >= 0 && state < kGWStateCount ? m_stateValues[state] : 0;
}

void SoftGW::setLabelArea(const RECT* area)
{
    if (!OnOwnerThread())
        return;
    m_hasLabelArea = area != nullptr;
    m_labelArea = area ? *area : RECT{0, 0, 0, 0};
}

// With no area set, the caller's rectangle is filled with zeros, so the return value is what tells
// whether one exists.
int SoftGW::getLabelArea(RECT* area)
{
    if (area)
        *area = m_labelArea;
    return m_hasLabelArea;
}

// Only the count is kept, no pointer to the array or its windows. A null array counts as 0.
void SoftGW::setWindowList(GraphicsWindow** windows, int count)
{
    if (!OnOwnerThread())
        return;
    DbgAssert(count >= 0 && (windows || count == 0));
    m_windowCount = windows && count > 0 ? count : 0;
}

int SoftGW::getWindowCount()
{
    return m_windowCount;
}

// ---- Buffers ----

int SoftGW::getBufferSize(int buffer, int* size)
{
    if (!size || (buffer != kGWColorBuffer && buffer != kGWDepthBuffer)) {
        DbgAssert(!"bad buffer query");
        return 0;
    }
    *size = m_width * m_height * 4;
    return 1;
}

// Copies a whole buffer, top row first. The size must equal the answer of getBufferSize exactly; a
// larger block is refused too.
int SoftGW::getBuffer(int buffer, int size, void* block)
{
    int need = 0;
    if (!OnOwnerThread() || !getBufferSize(buffer, &need) || !block || size != need) {
        DbgAssert(!"bad buffer read");
        return 0;
    }
    std::memcpy(block, buffer == kGWColorBuffer ? static_cast<void*>(m_pixels) : m_depth.data(), need);
    return 1;
}

// The block is laid out like the whole buffer even when only a rectangle is written. It adds no
// damage.
int SoftGW::setBuffer(int buffer, int size, void* block, const RECT* rect, int)
{
    int need = 0;
    if (!OnOwnerThread() || !getBufferSize(buffer, &need) || !block || size != need) {
        DbgAssert(!"bad buffer write");
        return 0;
    }
    const RECT r = ClampToBuffer(rect ? *rect : WholeRect());
    char* to = buffer == kGWColorBuffer ? reinterpret_cast<char*>(m_pixels) : reinterpret_cast<char*>(m_depth.data());
    const char* from = static_cast<const char*>(block);
    for (LONG y = r.top; y < r.bottom; ++y) {
        // The same byte offset serves both sides. With a width of 100, row 2 and left edge 10 give
        // (200 + 10) * 4 = 840.
        const size_t at = (static_cast<size_t>(y) * m_width + r.left) * 4;
        std::memcpy(to + at, from + at, static_cast<size_t>(r.right - r.left) * 4);
    }
    return 1;
}

// Meant to be called twice: a null block or too small a size returns 0 and reports the size
// needed, and the second call fills the block. A 2 x 2 picture needs 40 + 16 = 56 bytes.
int SoftGW::getDIB(BITMAPINFO* bmi, int* size)
{
    // A packed DIB: the header, then the top-down 32-bit rows.
    const int pixels = m_width * m_height * 4;
    const int need = static_cast<int>(sizeof(BITMAPINFOHEADER)) + pixels;
    if (!size) {
        DbgAssert(!"getDIB needs a size");
        return 0;
    }
    if (!bmi || *size < need) {
        *size = need;
        return 0;
    }
    std::memset(&bmi->bmiHeader, 0, sizeof(BITMAPINFOHEADER));
    bmi->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi->bmiHeader.biWidth = m_width;
    bmi->bmiHeader.biHeight = -m_height;
    bmi->bmiHeader.biPlanes = 1;
    bmi->bmiHeader.biBitCount = 32;
    bmi->bmiHeader.biCompression = BI_RGB;
    bmi->bmiHeader.biSizeImage = pixels;
    // The pixels follow the header at once, since a 32-bit BI_RGB bitmap has no colour table.
    std::memcpy(reinterpret_cast<char*>(bmi) + sizeof(BITMAPINFOHEADER), m_pixels, pixels);
    *size = need;
    return 1;
}

// ---- Stored or neutral: magnifier, background, Nth faces, pass mode ----
// (textures: SoftGWTexture.cpp)

void SoftGW::setMagnifier(int on, float factor, float centerX, float centerY)
{
    if (!OnOwnerThread())
        return;
    m_magnifierOn = on;
    m_magnifier[0] = factor;
    m_magnifier[1] = centerX;
    m_magnifier[2] = centerY;
}

int SoftGW::getMagnifier(float* factor, float* centerX, float* centerY)
{
    if (factor)
        *factor = m_magnifier[0];
    if (centerX)
        *centerX = m_magnifier[1];
    if (centerY)
        *centerY = m_magnifier[2];
    return m_magnifierOn;
}

// Takes effect when clearScreen next draws the background image.
void SoftGW::setBkgOffset(int x, int y)
{
    m_bkgOffsetX = x;
    m_bkgOffsetY = y;
}

// `image` is a 32-bit top-down block of width x height pixels, or -1 to
// draw the image already kept at the new size; null forgets it.
int SoftGW::setBackgroundImage(BITMAPINFO* image, int width, int height)
{
    // A size of 0 or less forgets the image as well, even when it comes with -1.
    if (!image || width <= 0 || height <= 0) {
        m_bkgPixels.clear();
        m_bkgDrawW = m_bkgDrawH = 0;
        return 0;
    }
    // Has to be caught before the header is read, because -1 is a mark and not an address.
    if (image == reinterpret_cast<BITMAPINFO*>(-1)) {
        if (m_bkgPixels.empty())
            return 0;
        m_bkgDrawW = width;
        m_bkgDrawH = height;
        return 1;
    }
    const BITMAPINFOHEADER& header = image->bmiHeader;
    // A refused image leaves the one already kept in place.
    if (header.biBitCount != 32 || header.biWidth != width || std::abs(header.biHeight) != height)
        return 0;
    const DWORD* pixels = reinterpret_cast<const DWORD*>(reinterpret_cast<const BYTE*>(image) + header.biSize);
    m_bkgPixels.assign(pixels, pixels + static_cast<size_t>(width) * static_cast<size_t>(height));
    // Clears the unused top byte, so image pixels have the same form as those from ToBgr.
    for (DWORD& p : m_bkgPixels)
        p &= 0x00FFFFFF;
    m_bkgImageW = m_bkgDrawW = width;
    m_bkgImageH = m_bkgDrawH = height;
    return 1;
}

int SoftGW::getClosestPowerOf2(int size)
{
    return GWClosestPowerOf2(size);
}

// Accepted and ignored, as is the pass mode below.
void SoftGW::setNthFaces(int) {}

void SoftGW::setPassMode(int) {}

void* SoftGW::getDriverConfig()
{
    return nullptr;
}

} // namespace drawsy
