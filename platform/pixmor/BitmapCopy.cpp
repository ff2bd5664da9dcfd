// Conversions between bitmaps and packed DIBs, and resampling copies.
#include "Bitmap.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr WORD kOpaque = 0xFFFF;
// RowStride and the offsets built on it rely on this limit: at 16384 pixels of 32 bits, the bit
// count plus 31 is 524319, far inside an int.
constexpr int kMaxDibSide = 16384;

// Byte order of a DIB palette entry, blue first, so the palette can be read in place. The fourth
// byte is not used.
struct Rgbq {
    BYTE b, g, r, x;
};

// Bytes per DIB row, padded up to a multiple of four. Five pixels of 24 bits are 120 bits: (120 +
// 31) / 32 = 4 words, so 16 bytes for 15 bytes of pixels.
int RowStride(int width, int bits)
{
    return ((width * bits + 31) / 32) * 4;
}

// Multiplying by 257 repeats the byte in both halves: 0x80 becomes 0x8080 and 255 becomes 65535.
// Taking the high byte, as ToDib does, gives back the original value.
WORD Widen(BYTE v)
{
    return static_cast<WORD>(v * 257);
}

// Looks at the header alone. The length of the block is not known here, so the caller must supply
// the whole palette and all rows the header promises.
bool SupportedDib(const BITMAPINFOHEADER* h)
{
    if (!h || h->biSize < sizeof(BITMAPINFOHEADER) || h->biPlanes != 1)
        return false;
    // A negative height marks a top-down image, so just zero is refused and the limit applies to
    // the magnitude.
    if (h->biWidth <= 0 || h->biWidth > kMaxDibSide || h->biHeight == 0 || std::abs(h->biHeight) > kMaxDibSide)
        return false;
    switch (h->biBitCount) {
    case 1:
    case 4:
    case 8:
    case 24:
        return h->biCompression == BI_RGB;
    case 32:
        return h->biCompression == BI_RGB || h->biCompression == BI_BITFIELDS;
    default:
        return false;
    }
}

int PaletteCount(const BITMAPINFOHEADER* h)
{
    if (h->biBitCount > 8)
        return 0;
    int full = 1 << h->biBitCount;
    // Zero means a full palette by the DIB convention, and a count beyond the full size is cut to
    // it. With 4 bits, both 0 and 300 give 16 entries, while 10 stays 10.
    if (h->biClrUsed == 0 || h->biClrUsed > static_cast<DWORD>(full))
        return full;
    return static_cast<int>(h->biClrUsed);
}

// Three masks follow a 40-byte header with bit fields.
int MaskBytes(const BITMAPINFOHEADER* h)
{
    // Longer headers hold the masks within biSize, so adding 12 bytes for them too would shift the
    // palette and pixels.
    return (h->biCompression == BI_BITFIELDS && h->biSize == sizeof(BITMAPINFOHEADER)) ? 3 * sizeof(DWORD) : 0;
}

BMM_Color_64 FromPalette(const Rgbq* palette, int count, int index)
{
    // A shortened palette may have fewer entries than the pixel bits can address. Such an index
    // gives opaque black instead of reading past the table.
    if (index >= count)
        return BMM_Color_64{0, 0, 0, kOpaque};
    const Rgbq& q = palette[index];
    return BMM_Color_64{Widen(q.r), Widen(q.g), Widen(q.b), kOpaque};
}

BMM_Color_64 DibPixel(const BITMAPINFOHEADER* h, const BYTE* row, const Rgbq* palette, int paletteCount, int x)
{
    switch (h->biBitCount) {
    case 1:
        // The leftmost pixel is in the highest bit: x = 10 reads byte 1 shifted right by 5.
        return FromPalette(palette, paletteCount, (row[x / 8] >> (7 - x % 8)) & 1);
    case 4:
        // Even x takes the high half of the byte, odd x the low half: x = 5 is the low half of
        // byte 2.
        return FromPalette(palette, paletteCount, (row[x / 2] >> (x % 2 ? 0 : 4)) & 0xF);
    case 8:
        return FromPalette(palette, paletteCount, row[x]);
    case 24:
        return BMM_Color_64{Widen(row[3 * x + 2]), Widen(row[3 * x + 1]), Widen(row[3 * x]), kOpaque};
    default: // 32: the fourth byte is not alpha in window images, so pixels come opaque
        return BMM_Color_64{Widen(row[4 * x + 2]), Widen(row[4 * x + 1]), Widen(row[4 * x]), kOpaque};
    }
}

// Source span [first, last) of destination index d when n source cells map
// onto m destination cells; never empty.
void Span(int d, int n, int m, int* first, int* last)
{
    *first = static_cast<int>(static_cast<long long>(d) * n / m);
    *last = static_cast<int>(static_cast<long long>(d + 1) * n / m);
    // Enlarging can give an empty span: with n = 2 and m = 4, d = 0 gives [0, 0), widened to [0,
    // 1). As d is below m, first is at most n - 1 and the widened end stays inside the source.
    // Shrinking 5 to 2 gives [0, 2) and [2, 5), with no gap or overlap.
    if (*last <= *first)
        *last = *first + 1;
}

BMM_Color_64 Average(const std::vector<BMM_Color_64>& src, int srcW, int x0, int x1, int y0, int y1)
{
    unsigned long long sum[4] = {0, 0, 0, 0};
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const BMM_Color_64& c = src[static_cast<size_t>(y) * srcW + x];
            sum[0] += c.r;
            sum[1] += c.g;
            sum[2] += c.b;
            sum[3] += c.a;
        }
    }
    // Span never returns an empty range, so this divisor is at least 1.
    unsigned long long n = static_cast<unsigned long long>(x1 - x0) * (y1 - y0);
    // Adding half the divisor rounds to nearest: a sum of 7 over 4 cells gives (7 + 2) / 4 = 2.
    // Alpha is averaged like a colour and does not weight the others.
    return BMM_Color_64{static_cast<WORD>((sum[0] + n / 2) / n), static_cast<WORD>((sum[1] + n / 2) / n),
                        static_cast<WORD>((sum[2] + n / 2) / n), static_cast<WORD>((sum[3] + n / 2) / n)};
}

} // namespace

bool Bitmap::FromDib(const BITMAPINFOHEADER* dib)
{
    if (!SupportedDib(dib))
        return false;
    int w = dib->biWidth;
    int h = std::abs(dib->biHeight);
    bool topDown = dib->biHeight < 0;
    // The packed block runs header, optional masks, palette, rows. Each start depends on the sizes
    // before it.
    const BYTE* base = reinterpret_cast<const BYTE*>(dib) + dib->biSize + MaskBytes(dib);
    const Rgbq* palette = reinterpret_cast<const Rgbq*>(base);
    int paletteCount = PaletteCount(dib);
    const BYTE* bits = base + paletteCount * sizeof(Rgbq);
    int stride = RowStride(w, dib->biBitCount);

    // Decoding goes into separate storage of the same type, so a failed allocation leaves the
    // current image as it was.
    BitmapStorage fresh;
    if (!fresh.Allocate(m_storage.Type(), w, h))
        return false;
    std::vector<BMM_Color_64> line(w);
    for (int y = 0; y < h; ++y) {
        const BYTE* row = bits + static_cast<size_t>(topDown ? y : h - 1 - y) * stride;
        for (int x = 0; x < w; ++x)
            line[x] = DibPixel(dib, row, palette, paletteCount, x);
        fresh.PutPixels(0, y, w, line.data());
    }
    // A DIB carries neither the state nor the render info, so both must be taken from the old
    // storage before the move replaces it.
    fresh.m_state = m_storage.m_state;
    fresh.m_hasRenderInfo = m_storage.m_hasRenderInfo;
    fresh.m_renderInfo = m_storage.m_renderInfo;
    m_storage = std::move(fresh);
    DeleteChannels(m_channelMask); // channels of the old size no longer fit
    return true;
}

BITMAPINFOHEADER* Bitmap::ToDib(int depth) const
{
    if (depth != 24 && depth != 32)
        return nullptr;
    int w = Width();
    int h = Height();
    int stride = RowStride(w, depth);
    size_t size = sizeof(BITMAPINFOHEADER) + static_cast<size_t>(stride) * h;
    // Zeroed memory also settles the header fields not set below and the padding at the end of
    // each row.
    BYTE* block = static_cast<BYTE*>(std::calloc(1, size));
    if (!block)
        return nullptr;
    BITMAPINFOHEADER* header = reinterpret_cast<BITMAPINFOHEADER*>(block);
    header->biSize = sizeof(BITMAPINFOHEADER);
    header->biWidth = w;
    header->biHeight = h;
    header->biPlanes = 1;
    header->biBitCount = static_cast<WORD>(depth);
    header->biCompression = BI_RGB;
    header->biSizeImage = static_cast<DWORD>(stride) * h;
    BYTE* bits = block + sizeof(BITMAPINFOHEADER);
    int bytes = depth / 8;
    std::vector<BMM_Color_64> line(w);
    for (int y = 0; y < h; ++y) {
        m_storage.GetPixels(0, y, w, line.data());
        BYTE* row = bits + static_cast<size_t>(h - 1 - y) * stride;
        for (int x = 0; x < w; ++x) {
            BYTE* p = row + x * bytes;
            // Keeps the high byte without rounding: 0x12FF becomes 0x12.
            p[0] = static_cast<BYTE>(line[x].b >> 8);
            p[1] = static_cast<BYTE>(line[x].g >> 8);
            p[2] = static_cast<BYTE>(line[x].r >> 8);
            // Alpha is kept in the fourth byte here, but FromDib ignores that byte, so a round
            // trip through a 32-bit DIB comes back opaque.
            if (bytes == 4)
                p[3] = static_cast<BYTE>(line[x].a >> 8);
        }
    }
    return header;
}

bool Bitmap::CopyImage(Bitmap* from, int operation)
{
    if (!from || (operation != kCopyResizeHighQuality && operation != kCopyResizeLowQuality))
        return false;
    int sw = from->Width();
    int sh = from->Height();
    // The whole source is read before the first line is written, so passing this same bitmap does
    // not mix old and new pixels.
    std::vector<BMM_Color_64> src(static_cast<size_t>(sw) * sh);
    for (int y = 0; y < sh; ++y)
        from->GetPixels(0, y, sw, &src[static_cast<size_t>(y) * sw]);
    int dw = Width();
    int dh = Height();
    std::vector<BMM_Color_64> line(dw);
    for (int y = 0; y < dh; ++y) {
        int y0, y1;
        Span(y, sh, dh, &y0, &y1);
        for (int x = 0; x < dw; ++x) {
            int x0, x1;
            Span(x, sw, dw, &x0, &x1);
            // The nearest-pixel case takes the middle cell of each span: [2, 5) gives (2 + 5 - 1)
            // / 2 = 3.
            if (operation == kCopyResizeHighQuality)
                line[x] = Average(src, sw, x0, x1, y0, y1);
            else
                line[x] = src[static_cast<size_t>((y0 + y1 - 1) / 2) * sw + (x0 + x1 - 1) / 2];
        }
        PutPixels(0, y, dw, line.data());
    }
    // The geometry channels, gamma and modify count are not touched here.
    m_storage.m_state = from->m_storage.m_state;
    m_storage.m_hasRenderInfo = from->m_storage.m_hasRenderInfo;
    m_storage.m_renderInfo = from->m_storage.m_renderInfo;
    return true;
}
