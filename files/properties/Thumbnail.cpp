/*
 * Turns stored pictures into small bitmaps, and the viewport's image into a thumbnail property
 * value. Both directions rely on Describe, which checks a DIB's header and extent, and on
 * ConvertChecked, which rewrites it as 32-bit pixels. Reading opens a compound file, takes the
 * metafile from the summary set, checks its records, plays it into a DIB and scales that; if this
 * gives no bitmap, it tries a DIB held in a separate stream. For writing, MakeThumbnailDib shrinks
 * the active viewport's image to a 24-bit DIB, and MakeThumbnailClipValue records such a DIB in a
 * metafile and wraps it as VT_CF.
 */
#include <files/properties/Thumbnail.h>

#include <files/properties/CompoundFileCheck.h>
#include <files/properties/FilePropertyStore.h>
#include <files/properties/PropVariantOps.h>
#include <files/properties/intern/PropertyStream.h>

#include <services/Viewport.h>
#include <services/ViewportServices.h>

#include <pixmor/Bitmap.h>
#include <pixmor/BitmapManager.h>

#include <objbase.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr DWORD kClipFormatWindows = 0xFFFFFFFF; // a Windows clipboard format follows
constexpr DWORD kClipFormatMetafilePict = 3;     // CF_METAFILEPICT
constexpr SHORT kMappingModeText = 1;            // MM_TEXT
// u32 format, then the 16-bit picture header: mapping mode, width, height,
// handle.
constexpr size_t kPictureHeaderSize = 4 + 8;
constexpr size_t kDibHeaderSize = sizeof(BITMAPINFOHEADER);
constexpr LONG kPixelsPerMetre = 27306;
// The viewport's own image may be as large as a screen.
constexpr int kMaxViewportSide = 16384;
// A stream "ThumbnailImage" larger than this is damaged.
constexpr ULONG kMaxThumbnailStreamSize = 64 * 1024 * 1024;
const wchar_t* const kThumbnailStreamName = L"ThumbnailImage";

// Windows metafile records, checked before playback.
constexpr size_t kMetafileHeaderSize = 18;
constexpr WORD kMetafileHeaderWords = 9;
constexpr WORD kMetafileInMemory = 1;
constexpr WORD kMetafileOnDisk = 2;
constexpr WORD kMetafileVersion1 = 0x0100;
constexpr WORD kMetafileVersion3 = 0x0300;
constexpr WORD kMetaEof = 0x0000;
constexpr WORD kMetaStretchDib = 0x0F43;
constexpr size_t kRecordHeaderSize = 6;
constexpr DWORD kRecordHeaderWords = 3;
// META_STRETCHDIB's parameters, in the order they are stored: u32 raster
// operation, u16 colour usage, then i16 source height, width, y, x and
// destination height, width, y, x; the DIB follows.
constexpr size_t kStretchDibParamsSize = 22;

// The state records a picture may carry besides its DIB: they set a mode,
// a colour or the coordinate mapping, and point at nothing.  Each has
// `params` 16-bit parameters, or one more (writers pad 16-bit modes to 32
// bits).
struct StateRecord {
    WORD function;
    DWORD params;
};
constexpr StateRecord kStateRecords[] = {
    {0x001E, 0}, // META_SAVEDC
    {0x0102, 1}, // META_SETBKMODE
    {0x0103, 1}, // META_SETMAPMODE
    {0x0104, 1}, // META_SETROP2
    {0x0105, 1}, // META_SETRELABS
    {0x0106, 1}, // META_SETPOLYFILLMODE
    {0x0107, 1}, // META_SETSTRETCHBLTMODE
    {0x012E, 1}, // META_SETTEXTALIGN
    {0x0127, 1}, // META_RESTOREDC
    {0x0201, 2}, // META_SETBKCOLOR
    {0x0209, 2}, // META_SETTEXTCOLOR
    {0x020B, 2}, // META_SETWINDOWORG
    {0x020C, 2}, // META_SETWINDOWEXT
    {0x020D, 2}, // META_SETVIEWPORTORG
    {0x020E, 2}, // META_SETVIEWPORTEXT
};

// The bytes in one DIB row, which is padded to a multiple of four. A row of 5 pixels at 24 bits
// has 120 bits, (120 + 31) / 32 is 4, so it takes 16 bytes. The sum is done in 64 bits so that a
// large width cannot overflow it.
ULONGLONG RowStride(LONG width, WORD bits)
{
    return ((ULONGLONG(width) * bits + 31) / 32) * 4;
}

// Where the parts of a checked DIB lie, as byte offsets from the start of its header. Describe
// fills it only on success, so the table and all rows it points to are inside the block.
struct DibLayout {
    LONG width = 0;
    LONG height = 0; // negative: top-down
    WORD bits = 0;
    size_t tableAt = 0;
    size_t tableCount = 0;
    size_t bitsAt = 0;
    size_t stride = 0;
};

// Accepts an uncompressed DIB whose header, colour table and pixel rows all fit in `size` bytes. A
// 100 by 50 image at 8 bits with a full table has its pixels at 40 + 256 * 4 = 1064 and needs 1064
// + 100 * 50 = 6064 bytes. On failure `out` is left alone.
bool Describe(const BYTE* dib, size_t size, int maxSide, DibLayout* out)
{
    if (!dib || size < kDibHeaderSize)
        return false;
    BITMAPINFOHEADER h;
    memcpy(&h, dib, sizeof h);
    // The lower bound on the height comes before std::abs is used: the most negative LONG has no
    // positive counterpart.
    if (h.biSize < kDibHeaderSize || h.biSize > size || h.biCompression != BI_RGB || h.biWidth <= 0 ||
        h.biHeight == 0 || h.biWidth > maxSide || h.biHeight > maxSide || h.biHeight < -maxSide)
        return false;
    if (h.biBitCount != 1 && h.biBitCount != 4 && h.biBitCount != 8 && h.biBitCount != 24 && h.biBitCount != 32)
        return false;
    // For up to 8 bits a count of zero means a full table, 16 entries at 4 bits. At 24 or 32 bits
    // a table is optional, but one that is declared still pushes the pixels back.
    ULONGLONG table = h.biClrUsed;
    if (h.biBitCount <= 8 && table == 0)
        table = 1ull << h.biBitCount;
    ULONGLONG stride = RowStride(h.biWidth, h.biBitCount);
    ULONGLONG bitsAt = ULONGLONG(h.biSize) + table * sizeof(RGBQUAD);
    ULONGLONG rows = ULONGLONG(std::abs(h.biHeight));
    // The first test keeps size - bitsAt from wrapping round in the second.
    if (bitsAt > size || stride * rows > size - bitsAt)
        return false;
    out->width = h.biWidth;
    out->height = h.biHeight;
    out->bits = h.biBitCount;
    out->tableAt = h.biSize;
    out->tableCount = static_cast<size_t>(table);
    out->bitsAt = static_cast<size_t>(bitsAt);
    out->stride = static_cast<size_t>(stride);
    return true;
}

// Replaces the DIB with a 32-bit one that has a plain header and no colour table. The sign of the
// height is kept, so rows are copied in stored order without flipping. When the check fails the
// input is unchanged.
bool ConvertChecked(std::vector<BYTE>* dib, int maxSide)
{
    DibLayout d;
    if (!Describe(dib->data(), dib->size(), maxSide, &d))
        return false;
    size_t rows = static_cast<size_t>(std::abs(d.height));
    std::vector<BYTE> out(kDibHeaderSize + size_t(d.width) * rows * 4);
    BITMAPINFOHEADER h{};
    h.biSize = kDibHeaderSize;
    h.biWidth = d.width;
    h.biHeight = d.height;
    h.biPlanes = 1;
    h.biBitCount = 32;
    h.biCompression = BI_RGB;
    h.biXPelsPerMeter = kPixelsPerMetre;
    h.biYPelsPerMeter = kPixelsPerMetre;
    memcpy(out.data(), &h, sizeof h);

    const BYTE* table = dib->data() + d.tableAt;
    BYTE* to = out.data() + kDibHeaderSize;
    for (size_t y = 0; y < rows; ++y) {
        const BYTE* row = dib->data() + d.bitsAt + d.stride * y;
        for (LONG x = 0; x < d.width; ++x, to += 4) {
            // Both formats start a pixel with blue, green and red, so three bytes are copied and
            // the fourth is set to zero, whatever a 32-bit source held there.
            if (d.bits >= 24) {
                memcpy(to, row + size_t(x) * (d.bits / 8), 3);
                to[3] = 0;
                continue;
            }
            size_t bitPos = size_t(x) * d.bits;
            // Pixels are packed from the high bits down. At 4 bits, x = 3 starts at bit 12: byte
            // 1, shifted by 8 - 4 - 4 = 0 and masked with 15, which gives the low half of that
            // byte.
            size_t index = (row[bitPos / 8] >> (8 - d.bits - bitPos % 8)) & ((1u << d.bits) - 1);
            // An index past a short colour table stays black.
            if (index < d.tableCount)
                memcpy(to, table + index * sizeof(RGBQUAD), 3);
            to[3] = 0;
        }
    }
    dib->swap(out);
    return true;
}

Bitmap* NewBitmap(int width, int height)
{
    BitmapInfo info;
    info.SetType(kBitmapTypeRGBA32);
    info.SetWidth(width);
    info.SetHeight(height);
    return TheManager->Create(&info);
}

// A 32-bit DIB (ConvertChecked's result) as a bitmap of `size`.
Bitmap* ScaledBitmapOf32BitDib(const std::vector<BYTE>& dib, SIZE size)
{
    const BITMAPINFOHEADER* h = reinterpret_cast<const BITMAPINFOHEADER*>(dib.data());
    Bitmap* full = NewBitmap(h->biWidth, std::abs(h->biHeight));
    if (!full)
        return nullptr;
    Bitmap* scaled = nullptr;
    if (full->FromDib(h)) {
        scaled = NewBitmap(size.cx, size.cy);
        if (scaled && !scaled->CopyImage(full, kCopyResizeHighQuality)) {
            scaled->DeleteThis();
            scaled = nullptr;
        }
    }
    // The full-size bitmap is just a step on the way and is released whether or not scaling
    // worked. The scaled one belongs to the caller, who ends it with DeleteThis.
    full->DeleteThis();
    return scaled;
}

// `words` is the whole record's length in 16-bit words, its three header words included.
// META_SETBKCOLOR has two parameters, so 5 or 6 words pass.
bool IsStateRecord(WORD function, DWORD words)
{
    for (const StateRecord& record : kStateRecords) {
        if (record.function == function)
            return words == kRecordHeaderWords + record.params || words == kRecordHeaderWords + record.params + 1;
    }
    return false;
}

// A META_STRETCHDIB record as the thumbnail writer makes it: a copy of
// source pixels that lie inside a sound, uncompressed DIB with an RGB
// colour table no longer than its bits can index.
bool IsSoundStretchDib(const BYTE* record, size_t recordSize)
{
    const size_t dibAt = kRecordHeaderSize + kStretchDibParamsSize;
    // The DIB starts at byte 6 + 22 = 28, so a record shorter than 28 + 40 = 68 bytes cannot hold
    // its header.
    if (recordSize < dibAt + kDibHeaderSize)
        return false;
    DWORD rop = 0;
    WORD usage = 0;
    SHORT source[4]; // height, width, y, x
    memcpy(&rop, record + kRecordHeaderSize, 4);
    memcpy(&usage, record + kRecordHeaderSize + 4, 2);
    memcpy(source, record + kRecordHeaderSize + 6, sizeof source);
    const BYTE* dib = record + dibAt;
    BITMAPINFOHEADER h;
    memcpy(&h, dib, sizeof h);
    DibLayout d;
    if (rop != SRCCOPY || usage != DIB_RGB_COLORS || h.biSize != kDibHeaderSize || h.biPlanes != 1 ||
        !Describe(dib, recordSize - dibAt, kMaxViewportSide, &d))
        return false;
    // Above 8 bits no colour table may be declared; below that at most as many entries as the bits
    // can index, 16 at 4 bits. Describe alone would accept longer tables.
    if (d.bits > 8 ? h.biClrUsed != 0 : h.biClrUsed > (1u << d.bits))
        return false;
    const LONG rows = std::abs(d.height);
    // The order is height, width, y, x, so source[3] + source[1] is the right edge: a width of 64
    // from x = 10 needs a DIB at least 74 pixels wide. The SHORTs are added as int and cannot
    // overflow.
    return source[0] > 0 && source[1] > 0 && source[2] >= 0 && source[3] >= 0 && source[3] + source[1] <= d.width &&
           source[2] + source[0] <= rows;
}

// Whether the metafile holds only what the thumbnail writer makes: the
// header, META_STRETCHDIB records with sound DIBs, state records, then the
// end record, each inside the bytes.  The system's playback trusts every
// record it is handed, so anything else (other DIB and bitmap records,
// objects, drawing with point counts, escapes) is refused.
bool IsSoundMetafile(const BYTE* bytes, size_t size)
{
    if (size < kMetafileHeaderSize)
        return false;
    WORD header[3]; // type, header words, version
    DWORD totalWords = 0;
    memcpy(header, bytes, sizeof header);
    memcpy(&totalWords, bytes + 6, 4);
    // The header counts the size in 16-bit words; doubling it in 64 bits keeps a huge count from
    // wrapping to a small one.
    if ((header[0] != kMetafileInMemory && header[0] != kMetafileOnDisk) || header[1] != kMetafileHeaderWords ||
        (header[2] != kMetafileVersion1 && header[2] != kMetafileVersion3) || ULONGLONG(totalWords) * 2 > size)
        return false;
    // Playback walks the records the header counts.
    size = size_t(totalWords) * 2;
    size_t pos = kMetafileHeaderSize;
    while (size - pos >= kRecordHeaderSize) {
        DWORD words = 0;
        WORD function = 0;
        memcpy(&words, bytes + pos, 4);
        memcpy(&function, bytes + pos + 4, 2);
        if (words < kRecordHeaderWords || ULONGLONG(words) * 2 > size - pos)
            return false;
        size_t recordSize = size_t(words) * 2;
        // Reaching an end record of exactly three words is the one way to succeed; a metafile that
        // runs out of records without it is refused.
        if (function == kMetaEof)
            return words == kRecordHeaderWords;
        if (function == kMetaStretchDib ? !IsSoundStretchDib(bytes + pos, recordSize) : !IsStateRecord(function, words))
            return false;
        pos += recordSize;
    }
    return false;
}

// Draws the metafile on a memory bitmap and returns a packed DIB, the header followed directly by
// the pixels. The result is empty when a GDI object could not be made.
std::vector<BYTE> PlayIntoDib(const BYTE* metafile, size_t size, int width, int height)
{
    HMETAFILE picture = SetMetaFileBitsEx(static_cast<UINT>(size), metafile);
    if (!picture)
        return {};
    BITMAPINFO info{};
    info.bmiHeader.biSize = kDibHeaderSize;
    info.bmiHeader.biWidth = width;
    // A negative height makes the rows top-down. At 32 bits they need no padding, so width *
    // height * 4 below is the whole image.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* pixels = nullptr;
    HBITMAP section = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
    HDC dc = CreateCompatibleDC(nullptr);
    std::vector<BYTE> dib;
    if (section && dc && pixels) {
        HGDIOBJ old = SelectObject(dc, section);
        PlayMetaFile(dc, picture);
        // GDI may batch drawing calls; without the flush the pixels could be read before the
        // picture is in them.
        GdiFlush();
        size_t bytes = size_t(width) * height * 4;
        dib.resize(kDibHeaderSize + bytes);
        memcpy(dib.data(), &info.bmiHeader, kDibHeaderSize);
        memcpy(dib.data() + kDibHeaderSize, pixels, bytes);
        // A bitmap cannot be deleted while it is selected into a device context, so the old one
        // goes back first.
        SelectObject(dc, old);
    }
    if (dc)
        DeleteDC(dc);
    if (section)
        DeleteObject(section);
    DeleteMetaFile(picture);
    return dib;
}

} // namespace

bool IsConvertibleDib(const BYTE* dib, size_t size, int maxSide)
{
    DibLayout d;
    return Describe(dib, size, maxSide, &d);
}

bool ConvertDibTo32Bit(std::vector<BYTE>* dib)
{
    // Images read from files have their own size limit. The viewport's image goes straight to
    // ConvertChecked with a different one.
    return ConvertChecked(dib, kMaxThumbnailSourceSide);
}

// Converts the caller's buffer in place, so on success it holds the 32-bit form afterwards. The
// bitmap returned is the caller's to release.
Bitmap* DibToThumbnailBitmap(std::vector<BYTE>* dib)
{
    if (!ConvertDibTo32Bit(dib))
        return nullptr;
    const BITMAPINFOHEADER* h = reinterpret_cast<const BITMAPINFOHEADER*>(dib->data());
    LONG width = h->biWidth;
    LONG height = std::abs(h->biHeight);
    LONG longer = width > height ? width : height;
    // The longer side becomes kThumbnailSide and the other follows in proportion, rounded down: an
    // image four times as wide as high gets a quarter of it as height. A very thin image would
    // round to zero, hence the minimum of 1. The divisor is never zero, as the conversion refuses
    // empty images.
    SIZE size{kThumbnailSide * width / longer, kThumbnailSide * height / longer};
    size.cx = size.cx > 0 ? size.cx : 1;
    size.cy = size.cy > 0 ? size.cy : 1;
    return ScaledBitmapOf32BitDib(*dib, size);
}

Bitmap* ThumbnailFromClipValue(const PROPVARIANT& value)
{
    if (value.vt != VT_CF || !value.pclipdata || DWORD(value.pclipdata->ulClipFmt) != kClipFormatWindows)
        return nullptr;
    const CLIPDATA& clip = *value.pclipdata;
    // The metafile's size is the block's size less 16: nothing left is no
    // picture.
    if (clip.cbSize <= 4 + kPictureHeaderSize || !clip.pClipData)
        return nullptr;
    const BYTE* data = clip.pClipData;
    DWORD format = 0;
    SHORT header[4];
    memcpy(&format, data, 4);
    memcpy(header, data + 4, sizeof header);
    // The picture header's extents are used as the pixel size to draw at. They are signed 16-bit
    // numbers, so a stored side above 32767 reads as negative and is refused below.
    int width = header[1];
    int height = header[2];
    if (format != kClipFormatMetafilePict || width <= 0 || height <= 0 || width > kMaxThumbnailSourceSide ||
        height > kMaxThumbnailSourceSide)
        return nullptr;
    const BYTE* metafile = data + kPictureHeaderSize;
    // cbSize also counts the four bytes of ulClipFmt, which are not part of the data block: a
    // cbSize of 1016 leaves a metafile of 1000 bytes.
    size_t metafileSize = clip.cbSize - 4 - kPictureHeaderSize;
    if (!IsSoundMetafile(metafile, metafileSize))
        return nullptr;
    std::vector<BYTE> dib = PlayIntoDib(metafile, metafileSize, width, height);
    return dib.empty() ? nullptr : DibToThumbnailBitmap(&dib);
}

Bitmap* ReadThumbnail(const char* path)
{
    if (!path || !*path)
        return nullptr;
    // With a length of -1 the count includes the terminating null, so even one character gives 2
    // and zero means the conversion failed.
    int chars = MultiByteToWideChar(CP_ACP, 0, path, -1, nullptr, 0);
    if (chars <= 0)
        return nullptr;
    std::wstring widePath(chars, L'\0');
    MultiByteToWideChar(CP_ACP, 0, path, -1, &widePath[0], chars);
    IStorage* storage = nullptr;
    if (FAILED(compoundfile::OpenCheckedStorage(widePath.c_str(), STGM_READ | STGM_SHARE_DENY_WRITE, &storage)))
        return nullptr;

    Bitmap* bitmap = nullptr;
    std::vector<BYTE> bytes;
    std::vector<PropertySectionIn> sections;
    if (ReadStorageStream(storage, kSummaryStreamName, kMaxPropertyStreamSize, &bytes) &&
        ParsePropertyStream(bytes.data(), bytes.size(), &sections)) {
        for (const PropertySectionIn& section : sections) {
            // Damaged sections are passed over before their set is used. The search ends at the
            // first sound summary section, even if that has no thumbnail.
            if (!section.ok || !IsEqualGUID(section.fmtid, kFmtIdSummaryInformation))
                continue;
            int index = section.set->FindId(kPidThumbnail);
            if (index >= 0)
                bitmap = ThumbnailFromClipValue(*section.set->GetValue(index));
            break;
        }
    }
    // The second source is tried when the property is absent and also when its picture was
    // refused. Its bytes are taken as a bare DIB with no clipboard header.
    if (!bitmap && ReadStorageStream(storage, kThumbnailStreamName, kMaxThumbnailStreamSize, &bytes))
        bitmap = DibToThumbnailBitmap(&bytes);
    storage->Release();
    return bitmap;
}

// Like the size in DibToThumbnailBitmap, but rounded to the nearest pixel by adding half the
// divisor: 56.25 stays 56 and 56.5 becomes 57. A square takes the second branch and gets
// kThumbnailSide both ways. Both sides must be above zero, since the longer one divides.
SIZE ThumbnailSize(int width, int height)
{
    SIZE size;
    if (height < width) {
        size.cx = kThumbnailSide;
        size.cy = (width / 2 + height * kThumbnailSide) / width;
    } else {
        size.cy = kThumbnailSide;
        size.cx = (height / 2 + width * kThumbnailSide) / height;
    }
    size.cx = size.cx > 0 ? size.cx : 1;
    size.cy = size.cy > 0 ? size.cy : 1;
    return size;
}

std::vector<BYTE> MakeThumbnailDib()
{
    Viewport* viewport = GetActiveViewport();
    if (!viewport || !viewport->gw)
        return {};
    int size = 0;
    // Called without a buffer, this asks only for the size; the second call fills the block. A
    // size no larger than the header would leave no pixels.
    viewport->gw->getDIB(nullptr, &size);
    if (size <= static_cast<int>(kDibHeaderSize))
        return {};
    std::vector<BYTE> dib(size);
    if (!viewport->gw->getDIB(reinterpret_cast<BITMAPINFO*>(dib.data()), &size) ||
        !ConvertChecked(&dib, kMaxViewportSide))
        return {};
    const BITMAPINFOHEADER* h = reinterpret_cast<const BITMAPINFOHEADER*>(dib.data());
    Bitmap* scaled = ScaledBitmapOf32BitDib(dib, ThumbnailSize(h->biWidth, std::abs(h->biHeight)));
    if (!scaled)
        return {};
    std::vector<BYTE> result;
    BITMAPINFOHEADER* packed = scaled->ToDib(24);
    if (packed) {
        // The size is worked out from the header, taking the height as positive and no colour
        // table at 24 bits: 5 by 3 pixels give 40 + 16 * 3 = 88 bytes. The copy must come before
        // BMMFree releases the block.
        size_t bytes = kDibHeaderSize + static_cast<size_t>(RowStride(packed->biWidth, 24)) * packed->biHeight;
        const BYTE* p = reinterpret_cast<const BYTE*>(packed);
        result.assign(p, p + bytes);
        BMMFree(packed);
    }
    scaled->DeleteThis();
    return result;
}

// Lays the data out as ThumbnailFromClipValue reads it: format, picture header, metafile. On
// failure the value stays empty; on success it owns the CLIPDATA and its data block, and
// ClearPropValue frees both.
bool MakeThumbnailClipValue(const std::vector<BYTE>& dib, PROPVARIANT* value)
{
    PropVariantInit(value);
    DibLayout d;
    if (!Describe(dib.data(), dib.size(), kMaxViewportSide, &d) || d.bits != 24)
        return false;
    const BITMAPINFO* info = reinterpret_cast<const BITMAPINFO*>(dib.data());
    LONG height = std::abs(d.height);
    HDC dc = CreateMetaFileA(nullptr);
    if (!dc)
        return false;
    // On a metafile device context this records the DIB instead of painting it. Source and
    // destination have the same size, so nothing is scaled.
    StretchDIBits(dc, 0, 0, d.width, height, 0, 0, d.width, height, dib.data() + d.bitsAt, info, DIB_RGB_COLORS,
                  SRCCOPY);
    HMETAFILE picture = CloseMetaFile(dc);
    if (!picture)
        return false;
    UINT metafileSize = GetMetaFileBitsEx(picture, 0, nullptr);
    CLIPDATA* clip = static_cast<CLIPDATA*>(CoTaskMemAlloc(sizeof(CLIPDATA)));
    BYTE* data = static_cast<BYTE*>(CoTaskMemAlloc(kPictureHeaderSize + metafileSize));
    // Both blocks are requested before either is tested. CoTaskMemFree ignores null, so one
    // cleanup path serves every failure.
    bool ok = metafileSize > 0 && clip && data &&
              GetMetaFileBitsEx(picture, metafileSize, data + kPictureHeaderSize) == metafileSize;
    DeleteMetaFile(picture);
    if (!ok) {
        CoTaskMemFree(clip);
        CoTaskMemFree(data);
        return false;
    }
    DWORD format = kClipFormatMetafilePict;
    // The casts lose nothing, because Describe has limited both sides to 16384, well within a
    // SHORT.
    SHORT header[4] = {kMappingModeText, static_cast<SHORT>(d.width), static_cast<SHORT>(height), 0};
    memcpy(data, &format, 4);
    memcpy(data + 4, header, sizeof header);
    clip->cbSize = static_cast<ULONG>(4 + kPictureHeaderSize + metafileSize);
    clip->ulClipFmt = static_cast<long>(kClipFormatWindows);
    clip->pClipData = data;
    value->vt = VT_CF;
    value->pclipdata = clip;
    return true;
}
