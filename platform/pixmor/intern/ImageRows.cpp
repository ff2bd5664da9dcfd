/*
 * Converts between a bitmap's 16-bit colour channels and the packed byte rows that image files
 * hold. For writing, BitmapRows fetches one row with GetPixels and packs it in the chosen layout;
 * for reading, PutRow unpacks the same layouts and stores the row with PutPixels. A decoder tests
 * the claimed size with PlausibleSize, then gets its bitmap from CreateReadTarget, then fills it
 * row by row. The pixel steps in both directions must agree with BytesPerPixel, from which the row
 * buffers are sized.
 */
#include "ImageRows.h"

#include <pixmor/BitmapManager.h>

#include <baskel/FileContents.h>

namespace pixmor {

int BytesPerPixel(RowLayout layout)
{
    switch (layout) {
    case RowLayout::kBgr8:
        return 3;
    case RowLayout::kBgra8:
        return 4;
    case RowLayout::kRgb16:
        return 6;
    case RowLayout::kRgba16:
        return 8;
    }
    return 0;
}

namespace {

void PutWord(BYTE* p, WORD v)
{
    p[0] = static_cast<BYTE>(v);
    p[1] = static_cast<BYTE>(v >> 8);
}

WORD GetWord(const BYTE* p)
{
    return static_cast<WORD>(p[0] | (p[1] << 8));
}

// Multiplying by 257 repeats the byte in both halves: 0x80 becomes 0x8080 and 255 becomes 65535.
// To8 gives back exactly the same byte.
WORD From8(BYTE v)
{
    return static_cast<WORD>(v * 257);
}

} // namespace

// Both buffers are sized once for the bitmap's width and reused for each row. The bitmap is held
// by reference and must outlive this object.
BitmapRows::BitmapRows(const Bitmap& bitmap, RowLayout layout)
    : m_bitmap(bitmap), m_layout(layout), m_pixels(bitmap.Width()),
      m_row(static_cast<size_t>(bitmap.Width()) * BytesPerPixel(layout))
{
}

const BYTE* BitmapRows::Row(int y)
{
    int width = m_bitmap.Width();
    m_bitmap.GetPixels(0, y, width, m_pixels.data());
    BYTE* out = m_row.data();
    for (const BMM_Color_64& c : m_pixels) {
        switch (m_layout) {
        case RowLayout::kBgr8:
            out[0] = To8(c.b);
            out[1] = To8(c.g);
            out[2] = To8(c.r);
            out += 3;
            break;
        case RowLayout::kBgra8:
            out[0] = To8(c.b);
            out[1] = To8(c.g);
            out[2] = To8(c.r);
            out[3] = To8(c.a);
            out += 4;
            break;
        case RowLayout::kRgb16:
            PutWord(out, c.r);
            PutWord(out + 2, c.g);
            PutWord(out + 4, c.b);
            out += 6;
            break;
        case RowLayout::kRgba16:
            PutWord(out, c.r);
            PutWord(out + 2, c.g);
            PutWord(out + 4, c.b);
            PutWord(out + 6, c.a);
            out += 8;
            break;
        }
    }
    return m_row.data();
}

bool PlausibleSize(long long width, long long height, size_t fileBytes, double pixelsPerByte)
{
    if (width < 1 || height < 1 || width > kMaxImageSide || height > kMaxImageSide)
        return false;
    // The product is taken in double, and the limit itself passes: at 64 pixels per byte, 100
    // bytes allow 80 x 80 = 6400 pixels but not 81 x 80 = 6480.
    return static_cast<double>(width) * static_cast<double>(height) <= pixelsPerByte * static_cast<double>(fileBytes);
}

Bitmap* CreateReadTarget(BitmapInfo& info, int width, int height, bool alpha, int* status)
{
    // Works on a copy, so the caller's info stays as it was when the bitmap cannot be created. The
    // alpha flag is set or cleared explicitly because the copy may bring one along.
    BitmapInfo target = info;
    target.SetWidth(width);
    target.SetHeight(height);
    target.SetType(kBitmapTypeRGBA64);
    if (alpha)
        target.SetFlag(kBitmapFlagAlpha);
    else
        target.ResetFlags(kBitmapFlagAlpha);
    Bitmap* bitmap = TheManager->Create(&target);
    if (!bitmap) {
        SetStatus(status, kBmmResNoMemory);
        return nullptr;
    }
    info = target;
    return bitmap;
}

void PutRow(Bitmap& bitmap, int y, RowLayout layout, const BYTE* row, std::vector<BMM_Color_64>* scratch)
{
    int width = bitmap.Width();
    // The caller keeps the scratch vector between rows, so after the first row of a picture this
    // allocates nothing. Layouts without alpha fill it with 0xFFFF, fully opaque.
    scratch->resize(width);
    for (BMM_Color_64& c : *scratch) {
        switch (layout) {
        case RowLayout::kBgr8:
            c = {From8(row[2]), From8(row[1]), From8(row[0]), 0xFFFF};
            row += 3;
            break;
        case RowLayout::kBgra8:
            c = {From8(row[2]), From8(row[1]), From8(row[0]), From8(row[3])};
            row += 4;
            break;
        case RowLayout::kRgb16:
            c = {GetWord(row), GetWord(row + 2), GetWord(row + 4), 0xFFFF};
            row += 6;
            break;
        case RowLayout::kRgba16:
            c = {GetWord(row), GetWord(row + 2), GetWord(row + 4), GetWord(row + 6)};
            row += 8;
            break;
        }
    }
    bitmap.PutPixels(0, y, width, scratch->data());
}

bool ReadImageFile(const char* name, std::string* bytes, int* status)
{
    DWORD error = ReadFileContents(name, bytes, kMaxImageFileBytes);
    if (error == ERROR_SUCCESS)
        return true;
    // A name that Windows rejects as invalid counts as not found; any other failure is reported as
    // a bad file.
    bool missing = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_INVALID_NAME;
    SetStatus(status, missing ? kBmmResNotFound : kBmmResBadFile);
    return false;
}

} // namespace pixmor
