// Icon files are read into 32-bit pixel buffers, masked and (on request)
// greyed there, and handed to image lists as a colour bitmap with black
// transparent pixels plus a monochrome mask, the pair image lists draw
// transparently.
#include <orvane/controls/CUIFrame.h>
#include <orvane/controls/IconLoad.h>

#include <orvane/CoreInterface.h>
#include <orvane/IAppInternal.h>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace {

// Icon files larger than this are refused as damaged.
const int kMaxStripPixels = 4096 * 1024;
// GetImageList caps 16-pixel lists at this height, so a 16 by 16 strip gives images 16 wide and 15
// high, without its bottom row.
const int kSmallIconHeight = 15;

std::string s_iconDirectory;

// One icon file in memory. The clear flags run parallel to pixels: the pixel at x, y is entry y *
// w + x in both, so code that crops one must crop the other.
struct Strip {
    int w = 0;
    int h = 0;
    std::vector<DWORD> pixels; // top-down, 0x00RRGGBB
    std::vector<bool> clear;   // transparent pixels
};

// Lists built by GetImageList, by file name and pixel size. A null list means the file could not
// be used, which differs from a key that has not been tried yet.
std::map<std::pair<std::string, int>, HIMAGELIST>& SharedLists()
{
    static std::map<std::pair<std::string, int>, HIMAGELIST> lists;
    return lists;
}

bool ReadPixels(HBITMAP bitmap, int& w, int& h, std::vector<DWORD>& pixels)
{
    BITMAP info = {};
    if (!bitmap || !GetObjectA(bitmap, sizeof(info), &info) || info.bmWidth <= 0 || info.bmHeight <= 0)
        return false;
    // Widened before multiplying, since the product of two large int sides could overflow and slip
    // under the limit.
    if (static_cast<long long>(info.bmWidth) * info.bmHeight > kMaxStripPixels)
        return false;
    w = info.bmWidth;
    h = info.bmHeight;
    pixels.assign(static_cast<size_t>(w) * h, 0);
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = w;
    // A negative height asks for rows from the top down, the order that Strip and the cropping in
    // PutStrip count on.
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    HDC dc = GetDC(nullptr);
    int lines = GetDIBits(dc, bitmap, 0, h, pixels.data(), &bi, DIB_RGB_COLORS);
    ReleaseDC(nullptr, dc);
    // The fourth byte of a 32-bit pixel may hold anything. Once it is cleared, pixels compare by
    // colour alone against the key colour, and against 0 in a mask.
    for (DWORD& p : pixels)
        p &= 0x00FFFFFF;
    return lines == h;
}

bool ReadFilePixels(const std::string& path, int& w, int& h, std::vector<DWORD>& pixels)
{
    // A DIB section keeps the colours of the file instead of converting them to the display's
    // format. A file that cannot be loaded gives null, which ReadPixels refuses.
    HBITMAP bitmap = static_cast<HBITMAP>(
        LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
    bool ok = ReadPixels(bitmap, w, h, pixels);
    if (bitmap)
        DeleteObject(bitmap);
    return ok;
}

// Name Tools, size 24 and suffix Mask give Tools24Mask.bmp in the icon directory; a separator is
// added where the directory does not end in one.
std::string IconPath(const char* name, int size, const char* suffix)
{
    std::string dir = GetIconDirectory();
    if (!dir.empty() && dir.back() != '\\' && dir.back() != '/')
        dir += '\\';
    return dir + name + std::to_string(size) + suffix + ".bmp";
}

// A mask of another size than the strip is ignored.
bool LoadStrip(const char* name, int size, Strip& strip)
{
    if (!name || !*name || size <= 0)
        return false;
    if (!ReadFilePixels(IconPath(name, size, ""), strip.w, strip.h, strip.pixels))
        return false;
    strip.clear.assign(strip.pixels.size(), false);
    int mw = 0, mh = 0;
    std::vector<DWORD> mask;
    if (ReadFilePixels(IconPath(name, size, "Mask"), mw, mh, mask) && mw == strip.w && mh == strip.h) {
        for (size_t i = 0; i < mask.size(); ++i)
            strip.clear[i] = mask[i] != 0;
    } else {
        // ReadPixels refuses empty bitmaps, so there is a first pixel. Every pixel of the same
        // colour turns transparent, also those inside an image.
        DWORD key = strip.pixels[0];
        for (size_t i = 0; i < strip.pixels.size(); ++i)
            strip.clear[i] = strip.pixels[i] == key;
    }
    return true;
}

// Squeezes luminance into the range 96 to 223, which takes out contrast as well as colour: black
// gives 96, pure red has luminance 76 and gives 134, white gives 96 + 127 = 223. It has to run
// after LoadStrip, which compares the original colours with the key colour.
void Grey(Strip& strip)
{
    for (DWORD& p : strip.pixels) {
        int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
        int lum = (r * 30 + g * 59 + b * 11) / 100;
        int grey = 96 + lum / 2;
        p = static_cast<DWORD>((grey << 16) | (grey << 8) | grey);
    }
}

// Colour bitmap (transparent pixels black) and its mask, for an image list.
void MakeBitmaps(const Strip& strip, HBITMAP& colour, HBITMAP& mask)
{
    std::vector<DWORD> pixels = strip.pixels;
    // CreateBitmap wants monochrome rows padded to 16 bits: 16 pixels take 2 bytes, 24 pixels take
    // 4.
    int rowBytes = ((strip.w + 15) / 16) * 2;
    std::vector<BYTE> bits(static_cast<size_t>(rowBytes) * strip.h, 0);
    for (int y = 0; y < strip.h; ++y) {
        for (int x = 0; x < strip.w; ++x) {
            size_t i = static_cast<size_t>(y) * strip.w + x;
            if (!strip.clear[i])
                continue;
            pixels[i] = 0;
            // The leftmost pixel is the highest bit, so x = 10 sets 0x20 in the row's second byte.
            // A set bit means transparent.
            bits[static_cast<size_t>(y) * rowBytes + x / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
        }
    }
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = strip.w;
    bi.bmiHeader.biHeight = -strip.h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    HDC dc = GetDC(nullptr);
    colour = CreateCompatibleBitmap(dc, strip.w, strip.h);
    if (colour)
        SetDIBits(dc, colour, 0, strip.h, pixels.data(), &bi, DIB_RGB_COLORS);
    ReleaseDC(nullptr, dc);
    mask = CreateBitmap(strip.w, strip.h, 1, 1, bits.data());
}

// Moves the strip's images (cx wide, the list's height from the top) into
// `images` from `startIndex`.
int PutStrip(const Strip& full, HIMAGELIST images, int startIndex)
{
    int cx = 0, cy = 0;
    ImageList_GetIconSize(images, &cx, &cy);
    if (cx <= 0 || cy <= 0 || full.h < cy || full.w < cx)
        return 0;
    // Works on a copy cropped to the list's height. Rows run from the top, so cutting the vectors
    // short drops the bottom rows.
    Strip strip = full;
    strip.h = cy;
    strip.pixels.resize(static_cast<size_t>(strip.w) * cy);
    strip.clear.resize(strip.pixels.size());
    int count = strip.w / cx;
    // The strip goes through a list of its own because ImageList_Add can only append; taken out
    // again as icons, its images can replace entries of the target list.
    HIMAGELIST temp = ImageList_Create(cx, cy, ILC_COLOR24 | ILC_MASK, count, 0);
    if (!temp)
        return 0;
    HBITMAP colour = nullptr, mask = nullptr;
    MakeBitmaps(strip, colour, mask);
    int added = (colour && mask) ? ImageList_Add(temp, colour, mask) : -1;
    if (colour)
        DeleteObject(colour);
    if (mask)
        DeleteObject(mask);
    int taken = 0;
    for (int i = 0; added >= 0 && i < ImageList_GetImageCount(temp); ++i) {
        HICON icon = ImageList_GetIcon(temp, i, ILD_NORMAL);
        if (!icon)
            continue;
        int at = startIndex + i;
        // With startIndex 2, a list of 4 images and a strip of 3, the first two replace entries 2
        // and 3 and the last is appended. A negative startIndex appends all; its sign is tested
        // because -1 + 1 would otherwise hit entry 0.
        int replace = (startIndex >= 0 && at < ImageList_GetImageCount(images)) ? at : -1;
        if (ImageList_ReplaceIcon(images, replace, icon) >= 0)
            ++taken;
        DestroyIcon(icon);
    }
    ImageList_Destroy(temp);
    return taken;
}

} // namespace

void SetIconDirectory(const char* dir)
{
    s_iconDirectory = dir ? dir : "";
    // The kept lists are keyed by name and size without the directory, so those read from the old
    // directory must go.
    ReloadIconFiles();
}

// When a directory is set, the pointer leads into s_iconDirectory and holds only until the next
// SetIconDirectory.
const char* GetIconDirectory()
{
    if (!s_iconDirectory.empty())
        return s_iconDirectory.c_str();
    return GetCUIFrameMgr()->GetCUIDirectory();
}

// Destroys lists that GetImageList has handed out, so callers must ask for theirs again
// afterwards, as DrawIcon does at each draw.
void ReloadIconFiles()
{
    for (auto& entry : SharedLists())
        ImageList_Destroy(entry.second);
    SharedLists().clear();
}

int LoadKIVFileIcon(const char* name, HIMAGELIST images, int startIndex, DWORD flags)
{
    if (!images)
        return 0;
    int cx = 0, cy = 0;
    ImageList_GetIconSize(images, &cx, &cy);
    Strip strip;
    if (!LoadStrip(name, cx, strip))
        return 0;
    if (flags & KIVICON_GRAYED)
        Grey(strip);
    return PutStrip(strip, images, startIndex);
}

HIMAGELIST LoadKIVIcon(HINSTANCE hInst, int imagesId, int masksId, COLORREF background, int size)
{
    HBITMAP imageBitmap = LoadBitmapA(hInst, MAKEINTRESOURCEA(imagesId));
    HBITMAP maskBitmap = LoadBitmapA(hInst, MAKEINTRESOURCEA(masksId));
    Strip strip;
    int mw = 0, mh = 0;
    std::vector<DWORD> mask;
    bool ok = ReadPixels(imageBitmap, strip.w, strip.h, strip.pixels) && ReadPixels(maskBitmap, mw, mh, mask) &&
              mw == strip.w && mh == strip.h && size > 0;
    if (imageBitmap)
        DeleteObject(imageBitmap);
    if (maskBitmap)
        DeleteObject(maskBitmap);
    if (!ok)
        return nullptr;
    // COLORREF keeps red in the low byte, the pixels keep it in the third: RGB(192, 128, 64)
    // becomes 0x00C08040.
    DWORD fill = (GetRValue(background) << 16) | (GetGValue(background) << 8) | GetBValue(background);
    for (size_t i = 0; i < mask.size(); ++i) {
        if (mask[i] != 0)
            strip.pixels[i] = fill;
    }
    // The background is already painted in, so the images are added opaque.
    strip.clear.assign(strip.pixels.size(), false);
    HIMAGELIST list = ImageList_Create(size, std::min(size, strip.h), ILC_COLOR24 | ILC_MASK, strip.w / size, 8);
    if (list)
        PutStrip(strip, list, -1);
    return list;
}

KivBmpFileIcon::KivBmpFileIcon(const char* file, int index) : m_file(file ? file : ""), m_index(index) {}

// Without the application interface the file stays empty and the index -1, and GetImageList
// answers null for such an icon.
KivBmpFileIcon::KivBmpFileIcon(SClass_ID superClassId, Class_ID classId) : m_index(-1)
{
    IAppInternal* app = GetIAppInternal();
    if (!app)
        return;
    const char* file = app->GetClassIconFile(superClassId, classId);
    m_file = file ? file : "";
    m_index = app->GetClassIconIndex(superClassId, classId);
}

HIMAGELIST KivBmpFileIcon::GetImageList(int size)
{
    if (m_file.empty() || m_index < 0 || size <= 0)
        return nullptr;
    auto key = std::make_pair(m_file, size);
    auto found = SharedLists().find(key);
    HIMAGELIST list = found == SharedLists().end() ? nullptr : found->second;
    if (!list && found == SharedLists().end()) {
        Strip strip;
        if (LoadStrip(m_file.c_str(), size, strip)) {
            int height = size == 16 ? std::min(kSmallIconHeight, strip.h) : std::min(size, strip.h);
            list = ImageList_Create(size, height, ILC_COLOR24 | ILC_MASK, strip.w / size, 0);
            if (list)
                PutStrip(strip, list, -1);
        }
        // A missing file is remembered too, so it is not read on every draw.
        SharedLists()[key] = list;
    }
    // The index is checked at each call, since icons with different indexes share one list.
    return list && m_index < ImageList_GetImageCount(list) ? list : nullptr;
}

BOOL KivBmpFileIcon::DrawIcon(HDC dc, int x, int y, int size, BOOL enabled)
{
    HIMAGELIST list = GetImageList(size);
    if (!list || !dc)
        return FALSE;
    UINT style = ILD_TRANSPARENT | (enabled ? 0 : ILD_BLEND50);
    return ImageList_Draw(list, m_index, dc, x, y, style);
}

void AddDrawnIcons(HIMAGELIST images, int width, int height, int count, COLORREF transparent,
                   const std::function<void(HDC dc, int index, int x)>& paint)
{
    if (!images || count <= 0)
        return;
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    // Made from the screen DC: a fresh memory DC holds a monochrome bitmap, and a bitmap
    // compatible with that would lose the colours.
    HBITMAP strip = CreateCompatibleBitmap(screen, width * count, height);
    ReleaseDC(nullptr, screen);
    if (!dc || !strip) {
        if (strip)
            DeleteObject(strip);
        if (dc)
            DeleteDC(dc);
        return;
    }
    HGDIOBJ oldBitmap = SelectObject(dc, strip);
    RECT all = {0, 0, width * count, height};
    HBRUSH clear = CreateSolidBrush(transparent);
    FillRect(dc, &all, clear);
    DeleteObject(clear);
    HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
    HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    for (int index = 0; index < count; ++index)
        paint(dc, index, index * width);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    // A bitmap must be out of its DC before the image list can use it.
    SelectObject(dc, oldBitmap);
    DeleteDC(dc);
    ImageList_AddMasked(images, strip, transparent);
    DeleteObject(strip);
}
