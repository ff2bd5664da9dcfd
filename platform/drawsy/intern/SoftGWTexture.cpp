// The textures every window draws with, and the textured triangle.
//
// A texture belongs to no window: the viewports make one through the first
// window and all four draw it, so the store is the library's own (main
// thread only, like the windows).  A material names the texture it shows by
// handle; a handle freed while a material still names it draws nothing.
#include "SoftGW.h"

#include <baskel/Assert.h>
#include <baskel/DebugPrint.h>

#include <climits>
#include <map>
#include <utility>

namespace drawsy {

namespace {

// The largest side a texture may have: far above any texture size the
// preferences offer, and 64 MB of texels at most.
constexpr int kMaxTextureSide = 4096;

struct TextureStore {
    std::map<int, Texture> textures;
    int lastHandle = 0;
};

TextureStore& Store()
{
    static TextureStore store;
    return store;
}

} // namespace

int MakeTexture(const BITMAPINFO* image)
{
    if (!image)
        return 0;
    const BITMAPINFOHEADER& header = image->bmiHeader;
    const LONG width = header.biWidth;
    const LONG height = header.biHeight < 0 ? -header.biHeight : header.biHeight;
    if (header.biSize < sizeof(BITMAPINFOHEADER) || header.biBitCount != 32 || header.biCompression != BI_RGB ||
        width <= 0 || height <= 0 || width > kMaxTextureSide || height > kMaxTextureSide) {
        DebugPrint("Drawsy: no texture of a %ld x %ld image of %u bits\n", static_cast<long>(width),
                   static_cast<long>(height), static_cast<unsigned>(header.biBitCount));
        return 0;
    }
    TextureStore& store = Store();
    // Handles are never given twice in a run, so a stale one finds nothing.
    if (store.lastHandle == INT_MAX)
        return 0;
    Texture texture;
    texture.width = static_cast<int>(width);
    texture.height = static_cast<int>(height);
    const auto* first = reinterpret_cast<const DWORD*>(reinterpret_cast<const BYTE*>(image) + header.biSize);
    texture.texels.assign(first, first + static_cast<size_t>(width) * static_cast<size_t>(height));
    for (DWORD& texel : texture.texels)
        texel &= 0x00FFFFFF;
    const int handle = ++store.lastHandle;
    store.textures.emplace(handle, std::move(texture));
    return handle;
}

const Texture* FindTexture(int handle)
{
    const TextureStore& store = Store();
    const auto it = store.textures.find(handle);
    return it == store.textures.end() ? nullptr : &it->second;
}

void FreeTexture(int handle)
{
    Store().textures.erase(handle);
}

int SoftGW::setTexture(int stage, BITMAPINFO* image)
{
    if (!OnOwnerThread())
        return 0;
    if (!image) {
        m_material.texture = GWTexture();
        return 0;
    }
    if (stage != 0) {
        DbgAssert(!"one texture stage");
        return 0;
    }
    return MakeTexture(image);
}

void SoftGW::freeTexture(int handle)
{
    if (!OnOwnerThread() || handle == 0)
        return;
    if (m_material.texture.handle == handle)
        m_material.texture = GWTexture();
    FreeTexture(handle);
}

const Texture* SoftGW::BoundTexture() const
{
    const DWORD off = kGWWireframe | kGWPickMode;
    if (!(m_limits & kGWTextures) || (m_limits & off) || m_material.texture.handle == 0)
        return nullptr;
    return FindTexture(m_material.texture.handle);
}

void SoftGW::texTriangle(Point3* points, Point3* normals, Point3* uvw)
{
    const Texture* texture = uvw ? BoundTexture() : nullptr;
    DrawTriangle(points, normals, nullptr, normals != nullptr, texture ? uvw : nullptr, texture);
}

} // namespace drawsy
