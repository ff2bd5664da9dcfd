// Layout written: an 18-byte header (no image id, no colour map, type 2 =
// uncompressed true colour, origin 0,0, width and height as 16-bit
// little-endian words, 24 or 32 bits per pixel, descriptor = number of
// alpha bits with the origin at the top left), then the rows from the top
// down, each pixel B, G, R and, at 32 bits, A.  Nothing follows.  The top
// origin keeps readers that only note the origin (rather than turn the
// rows) from showing the picture upside down.
//
// Read: types 2 and 10 (true colour, 24 or 32 bits) and 3 and 11 (8-bit
// grey), uncompressed or run-length encoded, either vertical origin, an
// image id and a colour map skipped.
#include "TgaCodec.h"

#include "ImageRows.h"

#include <pixmor/BitmapDevice.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace pixmor {

namespace {

constexpr size_t kHeaderBytes = 18;
constexpr BYTE kTypeTrueColor = 2;
constexpr BYTE kTypeGrey = 3;
constexpr BYTE kTypeTrueColorRle = 10;
constexpr BYTE kTypeGreyRle = 11;
constexpr BYTE kAlphaBitsMask = 0x0F;
constexpr BYTE kOriginRight = 0x10;
constexpr BYTE kOriginTop = 0x20;
constexpr BYTE kRlePacketRun = 0x80;
constexpr BYTE kRlePacketCount = 0x7F;
// A run packet of one pixel byte stands for 128 pixels.
constexpr double kMostPixelsPerRleByte = 64.0;

struct TgaHeader {
    BYTE idLength;
    BYTE colorMapType;
    BYTE imageType;
    WORD colorMapLength;
    BYTE colorMapEntryBits;
    WORD width;
    WORD height;
    BYTE bitsPerPixel;
    BYTE descriptor;
};

WORD Word(const BYTE* p)
{
    return static_cast<WORD>(p[0] | (p[1] << 8));
}

void TgaCodecPutWord(std::string* out, size_t at, WORD v)
{
    (*out)[at] = static_cast<char>(v & 0xFF);
    (*out)[at + 1] = static_cast<char>(v >> 8);
}

TgaHeader ParseHeader(const BYTE* p)
{
    TgaHeader h;
    h.idLength = p[0];
    h.colorMapType = p[1];
    h.imageType = p[2];
    h.colorMapLength = Word(p + 5);
    h.colorMapEntryBits = p[7];
    h.width = Word(p + 12);
    h.height = Word(p + 14);
    h.bitsPerPixel = p[16];
    h.descriptor = p[17];
    return h;
}

// Expands run-length packets into `count` pixels of `bpp` bytes; false when
// the data ends early or a packet runs past the picture.
bool ExpandRle(const BYTE* data, size_t size, size_t count, int bpp, std::vector<BYTE>* pixels)
{
    size_t at = 0;
    size_t done = 0;
    BYTE* out = pixels->data();
    while (done < count) {
        if (at >= size)
            return false;
        BYTE packet = data[at++];
        size_t n = (packet & kRlePacketCount) + 1u;
        if (n > count - done)
            return false;
        if (packet & kRlePacketRun) {
            if (size - at < static_cast<size_t>(bpp))
                return false;
            for (size_t i = 0; i < n; ++i)
                std::memcpy(out + (done + i) * bpp, data + at, bpp);
            at += bpp;
        } else {
            size_t bytes = n * bpp;
            if (size - at < bytes)
                return false;
            std::memcpy(out + done * bpp, data + at, bytes);
            at += bytes;
        }
        done += n;
    }
    return true;
}

} // namespace

bool EncodeTga(const Bitmap& bitmap, std::string* bytes, bool* wroteAlpha)
{
    bool alpha = bitmap.HasAlpha() != FALSE;
    RowLayout layout = alpha ? RowLayout::kBgra8 : RowLayout::kBgr8;
    int width = bitmap.Width();
    int height = bitmap.Height();
    if (width > 0xFFFF || height > 0xFFFF)
        return false;
    BitmapRows rows(bitmap, layout);
    size_t rowBytes = static_cast<size_t>(rows.RowBytes());
    try {
        bytes->assign(kHeaderBytes + rowBytes * height, '\0');
    } catch (const std::bad_alloc&) {
        return false;
    }
    (*bytes)[2] = static_cast<char>(kTypeTrueColor);
    TgaCodecPutWord(bytes, 12, static_cast<WORD>(width));
    TgaCodecPutWord(bytes, 14, static_cast<WORD>(height));
    (*bytes)[16] = static_cast<char>(BytesPerPixel(layout) * 8);
    (*bytes)[17] = static_cast<char>((alpha ? 8 : 0) | kOriginTop);
    for (int y = 0; y < height; ++y) {
        size_t at = kHeaderBytes + rowBytes * static_cast<size_t>(y);
        std::memcpy(&(*bytes)[at], rows.Row(y), rowBytes);
    }
    *wroteAlpha = alpha;
    return true;
}

Bitmap* DecodeTga(const std::string& bytes, BitmapInfo& info, int* status)
{
    SetStatus(status, kBmmResBadFile);
    if (bytes.size() < kHeaderBytes)
        return nullptr;
    const BYTE* file = reinterpret_cast<const BYTE*>(bytes.data());
    TgaHeader h = ParseHeader(file);
    bool rle = h.imageType == kTypeTrueColorRle || h.imageType == kTypeGreyRle;
    bool grey = h.imageType == kTypeGrey || h.imageType == kTypeGreyRle;
    bool trueColor = h.imageType == kTypeTrueColor || h.imageType == kTypeTrueColorRle;
    bool depthOk = grey ? h.bitsPerPixel == 8 : (h.bitsPerPixel == 24 || h.bitsPerPixel == 32);
    if (!(grey || trueColor) || !depthOk || h.colorMapType > 1) {
        SetStatus(status, kBmmResUnsupported);
        return nullptr;
    }
    size_t mapBytes = h.colorMapType ? h.colorMapLength * ((h.colorMapEntryBits + 7u) / 8u) : 0;
    size_t dataStart = kHeaderBytes + h.idLength + mapBytes;
    if (dataStart > bytes.size())
        return nullptr;
    int bpp = h.bitsPerPixel / 8;
    size_t left = bytes.size() - dataStart;
    size_t count = static_cast<size_t>(h.width) * h.height;
    if (!PlausibleSize(h.width, h.height, left, kMostPixelsPerRleByte) || (!rle && count * bpp > left))
        return nullptr;

    std::vector<BYTE> pixels;
    const BYTE* data = file + dataStart;
    if (rle) {
        try {
            pixels.resize(count * bpp);
        } catch (const std::bad_alloc&) {
            SetStatus(status, kBmmResNoMemory);
            return nullptr;
        }
        if (!ExpandRle(data, left, count, bpp, &pixels))
            return nullptr;
        data = pixels.data();
    }

    bool alpha = bpp == 4 && (h.descriptor & kAlphaBitsMask) != 0;
    Bitmap* bitmap = CreateReadTarget(info, h.width, h.height, alpha, status);
    if (!bitmap)
        return nullptr;
    RowLayout layout = alpha ? RowLayout::kBgra8 : RowLayout::kBgr8;
    std::vector<BYTE> row(static_cast<size_t>(h.width) * BytesPerPixel(layout));
    std::vector<BMM_Color_64> scratch;
    for (int y = 0; y < h.height; ++y) {
        int fileRow = (h.descriptor & kOriginTop) ? y : h.height - 1 - y;
        const BYTE* src = data + static_cast<size_t>(fileRow) * h.width * bpp;
        for (int x = 0; x < h.width; ++x) {
            int fileX = (h.descriptor & kOriginRight) ? h.width - 1 - x : x;
            const BYTE* p = src + static_cast<size_t>(fileX) * bpp;
            BYTE* q = row.data() + static_cast<size_t>(x) * BytesPerPixel(layout);
            if (grey) {
                q[0] = q[1] = q[2] = p[0];
            } else {
                q[0] = p[0];
                q[1] = p[1];
                q[2] = p[2];
                if (alpha)
                    q[3] = p[3];
            }
        }
        PutRow(*bitmap, y, layout, row.data(), &scratch);
    }
    SetStatus(status, kBmmResSuccess);
    return bitmap;
}

} // namespace pixmor
