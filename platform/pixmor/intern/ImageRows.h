// What the file formats share: a bitmap's rows as 8- or 16-bit channel
// bytes, the checks a reader makes before it allocates, and the bitmap a
// reader fills.
#pragma once

#include <pixmor/Bitmap.h>
#include <pixmor/BitmapInfo.h>

#include <windows.h>

#include <string>
#include <vector>

namespace pixmor {

// Largest side of an image the manager makes or reads.
constexpr int kMaxImageSide = 16384;
// Largest image file read whole into memory.
constexpr size_t kMaxImageFileBytes = 256u * 1024 * 1024;

// A 16-bit channel rounded to the nearest 8-bit value.
inline BYTE To8(WORD v)
{
    return static_cast<BYTE>((v * 255u + 32767u) / 65535u);
}

// Channel orders of BitmapRows.
enum class RowLayout {
    kBgr8,   // B, G, R bytes
    kBgra8,  // B, G, R, A bytes
    kRgb16,  // R, G, B little-endian words
    kRgba16, // R, G, B, A little-endian words
};

int BytesPerPixel(RowLayout layout);

// Reads a bitmap one row at a time in one of the layouts.
class BitmapRows {
  public:
    BitmapRows(const Bitmap& bitmap, RowLayout layout);
    int RowBytes() const { return static_cast<int>(m_row.size()); }
    // Row y, counted from the top; valid until the next call.
    const BYTE* Row(int y);

  private:
    const Bitmap& m_bitmap;
    RowLayout m_layout;
    std::vector<BMM_Color_64> m_pixels;
    std::vector<BYTE> m_row;
};

// Whether a file of `fileBytes` can hold a picture of the claimed size: both
// sides in 1..kMaxImageSide and no more pixels than `pixelsPerByte` times
// the file's size (the best a format's compression can do).  Checked before
// anything of that size is allocated.
bool PlausibleSize(long long width, long long height, size_t fileBytes, double pixelsPerByte);

// The type-7 bitmap a reader fills; the info takes size, type 7 and the
// alpha flag.  Null with kBmmResNoMemory in *status.
Bitmap* CreateReadTarget(BitmapInfo& info, int width, int height, bool alpha, int* status);

// Fills row y (from the top) of a bitmap from bytes in a layout.
void PutRow(Bitmap& bitmap, int y, RowLayout layout, const BYTE* row, std::vector<BMM_Color_64>* scratch);

// Reads a whole image file.  False with a BMMRes in *status.
bool ReadImageFile(const char* name, std::string* bytes, int* status);

inline void SetStatus(int* status, int value)
{
    if (status)
        *status = value;
}

} // namespace pixmor
