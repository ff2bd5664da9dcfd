// The scene file's thumbnail: made from the active viewport for a save,
// read back from a file for the preview of the file dialogs.
//
// In a file the thumbnail is summary property 17, clipboard data of format
// -1 whose data are u32 3 (a metafile picture), the 16-bit picture header
// (mapping mode 1, width, height, handle 0) and a Windows metafile that
// draws the image 1:1; the data's size field is the metafile's size + 16.
// Older files hold a packed DIB in the stream "ThumbnailImage" instead.
//
// Everything read from a file is checked before use: a damaged thumbnail
// gives null, never a read outside its bytes or a huge allocation.
#pragma once

#include <windows.h>
#include <propidl.h>

#include <vector>

class Bitmap;

// The longer side of a thumbnail.
constexpr int kThumbnailSide = 128;
// Images read from files are at most this wide and high.
constexpr int kMaxThumbnailSourceSide = 4096;

// Whether `size` bytes hold a packed DIB this module can convert: a header
// of at least 40 bytes, no compression, 1, 4, 8, 24 or 32 bits per pixel,
// a width from 1 and a height other than 0 (negative: top-down), both at
// most `maxSide`, and the colour table and every row inside the bytes.
bool IsConvertibleDib(const BYTE* dib, size_t size, int maxSide);

// Replaces the packed DIB with a 32-bit one without colour table (the
// colour-table entry, or the blue, green, red bytes, and 0 for each
// pixel); false, the DIB unchanged, for one IsConvertibleDib refuses.
bool ConvertDibTo32Bit(std::vector<BYTE>* dib);

// A bitmap (type 6) of the DIB scaled so that its longer side is 128, or
// null.
Bitmap* DibToThumbnailBitmap(std::vector<BYTE>* dib);

// The file's thumbnail as a bitmap of at most 128 x 128 pixels, or null.
Bitmap* ReadThumbnail(const char* path);
// The thumbnail of a summary property 17 value, or null.
Bitmap* ThumbnailFromClipValue(const PROPVARIANT& value);

// A 24-bit packed DIB of the active viewport scaled to 128 pixels on its
// longer side; empty when the viewport has no image.  The viewport's
// graphics window answers the DIB's size for a null BITMAPINFO, then fills
// a block of that size (non-zero on success).
std::vector<BYTE> MakeThumbnailDib();
// The size of the thumbnail of a width x height image, rounded.
SIZE ThumbnailSize(int width, int height);
// Summary property 17 for a packed 24-bit DIB; false when the metafile
// could not be made.
bool MakeThumbnailClipValue(const std::vector<BYTE>& dib, PROPVARIANT* value);
