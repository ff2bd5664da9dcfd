/*
 * Keeps a bitmap's pixels and the optional per-pixel channels beside them. Colour and alpha lie in
 * separate planes of 8 or 16 bits a component, but callers read and write runs of 16-bit pixels
 * whichever type is stored. Init has to succeed first, since the planes are allocated there and
 * the channels take their size from the same width and height. Channels are named by bits, and
 * m_channelMask records which of them exist.
 */
#include "Bitmap.h"

#include <baskel/Assert.h>

#include <algorithm>
#include <cstdlib>
#include <new>

namespace {

// Largest side the manager makes; keeps w*h*8 well inside size_t on i686.
constexpr int kMaxSide = 16384;
constexpr int kColorChannels = 3;

// Bytes per pixel of each channel, indexed by its bit number, so the order must follow the channel
// bits.
constexpr int kChannelSizes[kGChannelCount] = {4, 1, 2, 8, 4, 4, 1, 4, 2, 3, 3, 8, 3, 2};

// Index of a single channel bit, or -1.
int ChannelIndex(DWORD channel)
{
    for (int i = 0; i < kGChannelCount; ++i) {
        // Equality, not a bit test: zero or a mask of several bits names no single channel and
        // gives -1.
        if (channel == (1u << i))
            return i;
    }
    return -1;
}

} // namespace

int BitmapChannelSize(DWORD channel)
{
    int i = ChannelIndex(channel);
    return i < 0 ? 0 : kChannelSizes[i];
}

// Storage.

bool BitmapStorage::Allocate(int type, int width, int height)
{
    // Checked before any member changes, so a refused type or size leaves the storage as it was.
    if ((type != kBitmapTypeRGBA32 && type != kBitmapTypeRGBA64) || width <= 0 || height <= 0 || width > kMaxSide ||
        height > kMaxSide)
        return false;
    m_type = type;
    m_width = width;
    m_height = height;
    size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    // Running out of memory is a real case: at the largest side, 16-bit colour alone takes 16384 *
    // 16384 * 6 bytes, about 1.6 GB.
    try {
        m_color.assign(pixels * kColorChannels * ChannelBytes(), 0);
        m_alpha.assign(pixels * ChannelBytes(), 0);
    } catch (const std::bad_alloc&) {
        m_color.clear();
        m_alpha.clear();
        return false;
    }
    return true;
}

int BitmapStorage::ColorPlaneType() const
{
    return m_type == kBitmapTypeRGBA64 ? kPlaneRGB48 : kPlaneRGB24;
}

int BitmapStorage::AlphaPlaneType() const
{
    return m_type == kBitmapTypeRGBA64 ? kPlaneAlpha16 : kPlaneAlpha8;
}

// The first call resets the record and later calls return the same one. It is a member, so callers
// must not free it.
RenderInfo* BitmapStorage::AllocRenderInfo()
{
    if (!m_hasRenderInfo) {
        m_renderInfo = RenderInfo();
        m_hasRenderInfo = true;
    }
    return &m_renderInfo;
}

void BitmapStorage::ClearToZero()
{
    std::fill(m_color.begin(), m_color.end(), 0);
    std::fill(m_alpha.begin(), m_alpha.end(), 0);
}

bool BitmapStorage::LineInside(int x, int y, int count) const
{
    // Subtracting x from the width avoids the overflow that x + count could have. With width 16
    // and x 10, up to 6 pixels fit; a count of zero passes.
    return x >= 0 && y >= 0 && y < m_height && count >= 0 && count <= m_width - x;
}

bool BitmapStorage::GetPixels(int x, int y, int count, BMM_Color_64* out) const
{
    if (!out || !LineInside(x, y, count))
        return false;
    size_t first = static_cast<size_t>(y) * m_width + x;
    for (int i = 0; i < count; ++i) {
        size_t p = first + i;
        BMM_Color_64& c = out[i];
        if (m_type == kBitmapTypeRGBA64) {
            const WORD* rgb = reinterpret_cast<const WORD*>(m_color.data()) + p * kColorChannels;
            c.r = rgb[0];
            c.g = rgb[1];
            c.b = rgb[2];
            c.a = reinterpret_cast<const WORD*>(m_alpha.data())[p];
        } else {
            const BYTE* rgb = m_color.data() + p * kColorChannels;
            // Times 257 spreads 8 bits over the full 16: 0 stays 0 and 255 becomes 65535. The
            // shift in PutPixels gives the same byte back, as 18 * 257 = 4626 and 4626 >> 8 = 18.
            c.r = static_cast<WORD>(rgb[0] * 257);
            c.g = static_cast<WORD>(rgb[1] * 257);
            c.b = static_cast<WORD>(rgb[2] * 257);
            c.a = static_cast<WORD>(m_alpha[p] * 257);
        }
    }
    return true;
}

bool BitmapStorage::PutPixels(int x, int y, int count, const BMM_Color_64* in)
{
    if (!in || !LineInside(x, y, count))
        return false;
    size_t first = static_cast<size_t>(y) * m_width + x;
    for (int i = 0; i < count; ++i) {
        size_t p = first + i;
        const BMM_Color_64& c = in[i];
        if (m_type == kBitmapTypeRGBA64) {
            WORD* rgb = reinterpret_cast<WORD*>(m_color.data()) + p * kColorChannels;
            rgb[0] = c.r;
            rgb[1] = c.g;
            rgb[2] = c.b;
            reinterpret_cast<WORD*>(m_alpha.data())[p] = c.a;
        } else {
            BYTE* rgb = m_color.data() + p * kColorChannels;
            // Keeps the high byte without rounding, so 0x12FF is stored as 0x12 and reads back as
            // 0x1212.
            rgb[0] = static_cast<BYTE>(c.r >> 8);
            rgb[1] = static_cast<BYTE>(c.g >> 8);
            rgb[2] = static_cast<BYTE>(c.b >> 8);
            m_alpha[p] = static_cast<BYTE>(c.a >> 8);
        }
    }
    return true;
}

// Bitmap.

bool Bitmap::Init(const BitmapInfo& info)
{
    if (!m_storage.Allocate(info.Type(), info.Width(), info.Height()))
        return false;
    m_aspect = info.Aspect();
    m_gamma = info.Gamma();
    m_flags = info.Flags();
    return true;
}

// The bitmap must come from new, and no pointer to it may be used afterwards. Both calls need a
// live object, so they precede the delete.
void Bitmap::DeleteThis()
{
    UnDisplay();
    CloseAll();
    delete this;
}

// Geometry buffer.

bool Bitmap::CreateChannels(DWORD mask)
{
    size_t pixels = static_cast<size_t>(Width()) * static_cast<size_t>(Height());
    for (int i = 0; i < kGChannelCount; ++i) {
        DWORD bit = 1u << i;
        // A channel already present is skipped, so asking again keeps its data; new ones start at
        // zero.
        if (!(mask & bit) || (m_channelMask & bit))
            continue;
        try {
            m_channels[i].assign(pixels * kChannelSizes[i], 0);
        } catch (const std::bad_alloc&) {
            return false;
        }
        // Set only once the buffer exists, so after a failure the mask still matches the channels
        // made so far.
        m_channelMask |= bit;
    }
    return true;
}

void Bitmap::DeleteChannels(DWORD mask)
{
    for (int i = 0; i < kGChannelCount; ++i) {
        DWORD bit = 1u << i;
        if (!(mask & bit))
            continue;
        m_channels[i].clear();
        // clear alone keeps the capacity; this asks for the memory back.
        m_channels[i].shrink_to_fit();
        m_channelMask &= ~bit;
    }
}

// Null for an absent channel or for a mask of several bits. The bitmap owns the buffer, and
// deleting the channel ends the pointer's use.
BYTE* Bitmap::GetChannel(DWORD channel)
{
    int i = ChannelIndex(channel);
    if (i < 0 || !(m_channelMask & channel))
        return nullptr;
    return m_channels[i].data();
}

// Buffers are copied whole, so both sizes must match. Missing channels are made first, which also
// sets their bits; channels that only this bitmap has keep their data.
bool Bitmap::CopyGBuffer(Bitmap* from)
{
    if (!from || from->Width() != Width() || from->Height() != Height())
        return false;
    if (!CreateChannels(from->m_channelMask))
        return false;
    for (int i = 0; i < kGChannelCount; ++i) {
        if (from->m_channelMask & (1u << i))
            m_channels[i] = from->m_channels[i];
    }
    return true;
}

bool Bitmap::PrepareGChannels(BitmapInfo* info)
{
    if (!info)
        return false;
    // The channels outputs ask for come with the outputs; the present
    // channels always stay.
    const DWORD outputsNeed = 0;
    return CreateChannels(outputsNeed);
}

// For blocks from malloc and its relatives, not from new; null does nothing.
void BMMFree(void* block)
{
    std::free(block);
}
