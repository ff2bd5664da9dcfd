#include <viewport/FrameCache.h>

#include <viewport/ViewportRedraw.h>

#include <services/CmdPanelServices.h>
#include <services/ViewportServices.h>

#include <baskel/Assert.h>

#include <cstdlib>

namespace {

// Display-level flag bit: the level draws with the depth buffer.
constexpr DWORD kLevelUsesDepth = 0x20;

int WindowWidth(Viewport& vp)
{
    return vp.gw ? vp.gw->getWinSizeX() : vp.width;
}

int WindowHeight(Viewport& vp)
{
    return vp.gw ? vp.gw->getWinSizeY() : vp.height;
}

BOOL GetDamage(Viewport& vp, int dirty, const Box2& rect, Box2& out)
{
    if (dirty) {
        GetViewportRect(vp, out);
        return TRUE;
    }
    if (IsRectEmpty(&rect))
        return FALSE;
    out = rect;
    return TRUE;
}

void AddDamage(Box2& into, const RECT& rect)
{
    RECT joined;
    UnionRect(&joined, &into, &rect);
    if (IsRectEmpty(&joined))
        into.SetEmpty();
    else
        into = joined;
}

// Transparency in the blocking state forbids caching while the lock bit is
// set: the saved frame would hold half-blended objects.
BOOL CachingBlocked(const Viewport& vp)
{
    return IsTransparencyBlocking(vp) && (vp.transparencyState & kVPTransparency8);
}

BOOL WantsDepth(Viewport& vp)
{
    if (GetDisplayLevelFlags(vp.displayLevel) & kLevelUsesDepth)
        return TRUE;
    if (vp.forceDepthBuffer || vp.gw->querySupport(kGWCapZBuffered) || vp.zBufferWireframe)
        return TRUE;
    return GetModifyPanelSubObjectLevel() != 0 && vp.shadeSelectedFaces;
}

// Keeps `block` at `size` bytes, reallocating only when the size changed.
// False (with an assertion report) when the allocation fails.
bool KeepBlock(void*& block, int& keptSize, int size)
{
    if (block && size == keptSize)
        return true;
    std::free(block);
    block = std::malloc(static_cast<size_t>(size));
    keptSize = block ? size : 0;
    if (!block) {
        DbgAssert(!"no memory for the viewport's frame cache");
        return false;
    }
    return true;
}

void FreeDepthBlock(Viewport& vp)
{
    std::free(vp.frameDepthBuffer);
    vp.frameDepthBuffer = nullptr;
    vp.frameDepthSize = 0;
}

// A window resized since the save wants blocks of another size: the kept
// frame is of no use then, and writing it back would be refused.
bool KeptFrameFits(Viewport& vp)
{
    int size = 0;
    if (!vp.gw->getBufferSize(kGWColorBuffer, &size) || size != vp.frameColorSize)
        return false;
    int depthSize = 0;
    return !vp.frameDepthBuffer || (vp.gw->getBufferSize(kGWDepthBuffer, &depthSize) && depthSize == vp.frameDepthSize);
}

} // namespace

int InvalidateViewport(Viewport& vp, int keepBackground)
{
    vp.foregroundDirty = 1;
    if (!keepBackground)
        vp.backgroundDirty = 1;
    return 1;
}

BOOL IsViewportValid(const Viewport& vp)
{
    return !vp.foregroundDirty;
}

void AddViewportDamageRect(Viewport& vp, const RECT& rect)
{
    AddDamage(vp.damageRect, rect);
}

void AddViewportBkgDamageRect(Viewport& vp, const RECT& rect)
{
    AddDamage(vp.bkgDamageRect, rect);
}

BOOL GetViewportDamageRect(Viewport& vp, Box2& out)
{
    return GetDamage(vp, vp.foregroundDirty, vp.damageRect, out);
}

BOOL GetViewportBkgDamageRect(Viewport& vp, Box2& out)
{
    return GetDamage(vp, vp.backgroundDirty, vp.bkgDamageRect, out);
}

BOOL HasViewportDamage(const Viewport& vp)
{
    return !IsRectEmpty(&vp.damageRect);
}

BOOL HasViewportBkgDamage(const Viewport& vp)
{
    return !IsRectEmpty(&vp.bkgDamageRect);
}

void ClearViewportDamage(Viewport& vp)
{
    vp.damageRect.SetEmpty();
    vp.foregroundDirty = 0;
}

void ClearViewportBkgDamage(Viewport& vp)
{
    vp.bkgDamageRect.SetEmpty();
    vp.backgroundDirty = 0;
}

void GetViewportRect(Viewport& vp, Box2& out)
{
    out.left = 0;
    out.top = 0;
    out.right = WindowWidth(vp);
    out.bottom = WindowHeight(vp);
}

void InvalidateViewportRect(Viewport& vp, const Box2& rect)
{
    if (!vp.gw || (!vp.enabled && !vp.active))
        return;
    vp.gw->invalidateRect(&rect);
}

void ClearViewportRect(Viewport& vp, Box2& rect)
{
    if (rect.left < 0)
        rect.left = 0;
    if (rect.top < 0)
        rect.top = 0;
    if (rect.right > WindowWidth(vp))
        rect.right = WindowWidth(vp);
    if (rect.bottom > WindowHeight(vp))
        rect.bottom = WindowHeight(vp);
    if (!vp.gw)
        return;
    // The graphics window fills with the background image only when it has
    // a frame of it loaded.
    vp.gw->clearScreen(&rect, ViewportGetBkgDisplay(&vp) ? 1 : 0);
}

BOOL ViewportCanCacheFrame(Viewport& vp)
{
    if (CachingBlocked(vp) || !vp.gw)
        return FALSE;
    int size = 0;
    return vp.gw->querySupport(kGWCapColorBufferReadable) && vp.gw->getBufferSize(kGWColorBuffer, &size);
}

BOOL ViewportCanCacheDepth(Viewport& vp)
{
    if (CachingBlocked(vp) || !vp.gw)
        return FALSE;
    return vp.gw->querySupport(kGWCapDepthBufferKeepable) != 0;
}

void SaveViewportFrame(Viewport& vp)
{
    // The size is asked below rather than through ViewportCanCacheFrame, so
    // that a window that stops giving one also drops the frame kept before.
    if (CachingBlocked(vp) || !vp.gw || !vp.gw->querySupport(kGWCapColorBufferReadable))
        return;
    int size = 0;
    if (!vp.gw->getBufferSize(kGWColorBuffer, &size) || size <= 0) {
        vp.frameCacheCurrent = 1;
        FreeViewportFrameBuffers(vp);
        return;
    }
    if (!KeepBlock(vp.frameColorBuffer, vp.frameColorSize, size)) {
        FreeViewportFrameBuffers(vp);
        return;
    }
    vp.gw->getBuffer(kGWColorBuffer, size, vp.frameColorBuffer);

    int depthSize = 0;
    if (!WantsDepth(vp) || !vp.gw->getBufferSize(kGWDepthBuffer, &depthSize) || depthSize <= 0) {
        FreeDepthBlock(vp);
        return;
    }
    if (!KeepBlock(vp.frameDepthBuffer, vp.frameDepthSize, depthSize)) {
        FreeViewportFrameBuffers(vp);
        return;
    }
    vp.gw->getBuffer(kGWDepthBuffer, depthSize, vp.frameDepthBuffer);
}

int RestoreViewportFrame(Viewport& vp, const Box2& rect)
{
    if (!vp.frameColorBuffer || !vp.gw)
        return 0;
    if (!KeptFrameFits(vp)) {
        FreeViewportFrameBuffers(vp);
        return 0;
    }
    // Without a kept depth block the window's depth there still holds what
    // the last foreground drew (a selected object tests and writes depth
    // even in wireframe): an object drawn next behind that old depth would
    // not show.  The background pass that made the frame left the far depth
    // there, so the rectangle is cleared before its colour goes back.
    if (!vp.frameDepthBuffer) {
        RECT cleared = rect;
        vp.gw->clearScreen(&cleared, 0);
    }
    // A block the window refuses leaves the rectangle as it was: the caller
    // must repaint the background there.
    if (!vp.gw->setBuffer(kGWColorBuffer, vp.frameColorSize, vp.frameColorBuffer, &rect, 0))
        return 0;
    if (vp.frameDepthBuffer && !vp.gw->setBuffer(kGWDepthBuffer, vp.frameDepthSize, vp.frameDepthBuffer, &rect, 0))
        return 0;
    return 1;
}

BOOL TestViewportFrameCache(Viewport& vp)
{
    const BOOL canCache = ViewportCanCacheFrame(vp);
    vp.frameCacheCurrent = canCache ? 0 : 1;
    return canCache;
}

void MarkViewportFrameCacheCurrent(Viewport& vp)
{
    vp.frameCacheCurrent = 1;
}

BOOL IsViewportFrameCacheCurrent(const Viewport& vp)
{
    return vp.frameCacheCurrent;
}

void FreeViewportFrameBuffers(Viewport& vp)
{
    std::free(vp.frameColorBuffer);
    vp.frameColorBuffer = nullptr;
    vp.frameColorSize = 0;
    FreeDepthBlock(vp);
}
