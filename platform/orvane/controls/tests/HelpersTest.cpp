// Icon files, the drawing helpers, dialog-item helpers and colour scheme
// files.
#include "TestWindows.h"

#include <orvane/controls/ColorMan.h>
#include <orvane/controls/ControlHelpers.h>
#include <orvane/controls/CustCtrl.h>
#include <orvane/controls/Drawing.h>
#include <orvane/controls/GPort.h>
#include <orvane/controls/IconLoad.h>

#include <testsupport/LumoTest.h>

#include <gtest/gtest.h>

#include <string>

using controltest::RecordingParent;

namespace {

// The strip is filled with this colour, and a transparent draw must leave such pixels unpainted.
// kInk has to differ from it, or the green test pixel would vanish as well.
const COLORREF kKey = RGB(255, 0, 255);
const COLORREF kInk = RGB(0, 128, 0);

// Narrows character by character with no code page conversion, so the result names the same file
// only while the path is plain ASCII.
std::string NarrowPath(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

// Writes the low byte first, as bitmap headers need: 0x1234 becomes the bytes 34 12. Higher bits
// of v are dropped.
void PutU16(std::string& out, unsigned v)
{
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

// Sends the low word first through PutU16, so the four bytes end up little-endian too.
void PutU32(std::string& out, unsigned long v)
{
    PutU16(out, v & 0xFFFF);
    PutU16(out, (v >> 16) & 0xFFFF);
}

// A 24-bit bitmap file of `count` 16 x 15 icons: the key colour everywhere
// but a green pixel at (1, 1) of each icon.
std::string IconStrip(int count)
{
    const int w = 16 * count, h = 15;
    // Bitmap rows are padded to a multiple of four bytes. Three icons give w = 48 and 144 bytes,
    // which already fits, so the resize further down adds nothing at that width.
    const int row = ((w * 3 + 3) / 4) * 4;
    std::string out = "BM";
    // File size: 54 bytes of headers (14 + 40) plus the pixels. For three icons that is 54 + 144 *
    // 15 = 2214.
    PutU32(out, 54 + row * h);
    PutU32(out, 0);
    PutU32(out, 54);
    PutU32(out, 40);
    PutU32(out, w);
    PutU32(out, h);
    PutU16(out, 1);
    PutU16(out, 24);
    PutU32(out, 0);
    PutU32(out, row * h);
    PutU32(out, 2835);
    PutU32(out, 2835);
    PutU32(out, 0);
    PutU32(out, 0);
    for (int y = h - 1; y >= 0; --y) { // bottom-up rows
        std::string line;
        for (int x = 0; x < w; ++x) {
            // y counts from the top of the picture while the rows are written from the bottom, so
            // y == 1 ends up in the last row but one of the file.
            COLORREF c = (x % 16 == 1 && y == 1) ? kInk : kKey;
            // A 24-bit bitmap stores blue, green, red, the reverse of the order in RGB().
            line += static_cast<char>(GetBValue(c));
            line += static_cast<char>(GetGValue(c));
            line += static_cast<char>(GetRValue(c));
        }
        line.resize(row, '\0');
        out += line;
    }
    return out;
}

TEST(IconFiles, StripsFillImageListsTransparentlyAndMissingFilesAddNothing)
{
    lumotest::TempDir dir;
    ASSERT_TRUE(lumotest::WriteFileBytes(dir.File(L"Panel16.bmp"), IconStrip(3)));
    // The directory is set apart from any loader, and both the LoadKIVFileIcon calls and the
    // KivBmpFileIcon objects below look there.
    SetIconDirectory(NarrowPath(dir.Path()).c_str());
    // The mask is what lets an image be drawn with see-through pixels. The list starts with room
    // for four images, so the fifth one below also makes it grow.
    HIMAGELIST list = ImageList_Create(16, 15, ILC_COLOR24 | ILC_MASK, 4, 4);
    EXPECT_EQ(LoadKIVFileIcon("Panel", list, 0), 3);
    EXPECT_EQ(LoadKIVFileIcon("Panel", list, 2), 3); // replaces one, appends two
    // Three images loaded from index 2 take slots 2, 3 and 4, so the count is 5 and not 6.
    EXPECT_EQ(ImageList_GetImageCount(list), 5);
    EXPECT_EQ(LoadKIVFileIcon("Nothing", list, 0), 0);
    EXPECT_EQ(ImageList_GetImageCount(list), 5);

    // Key-coloured pixels let the background through.
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    // Made from the screen DC because a fresh memory DC is monochrome, and a bitmap compatible
    // with it could not hold the green pixel.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 16, 15);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    RECT all = {0, 0, 16, 15};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    // Image 4 is the last one appended, so this also checks that appended images get their mask.
    ImageList_Draw(list, 4, dc, 0, 0, ILD_TRANSPARENT);
    EXPECT_EQ(GetPixel(dc, 1, 1), kInk);
    EXPECT_EQ(GetPixel(dc, 5, 5), RGB(255, 255, 255));
    // GDI does not delete a bitmap that is still selected into a DC, so the old one goes back
    // first.
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ImageList_Destroy(list);

    // Icon indices start at zero: 2 is the last of the three in the strip, and 3 already gives no
    // list.
    KivBmpFileIcon icon("Panel", 2);
    EXPECT_NE(icon.GetImageList(16), nullptr);
    EXPECT_EQ(KivBmpFileIcon("Panel", 3).GetImageList(16), nullptr);
    EXPECT_EQ(icon.GetImageList(24), nullptr);                                 // no 24-pixel file
    EXPECT_EQ(KivBmpFileIcon(0x10, Class_ID(1, 2)).GetImageList(16), nullptr); // no class icon table
    SetIconDirectory("");
}

TEST(Drawing, OffScreenBufferErasesAndBevelsShowTheirSide)
{
    RecordingParent parent(120, 80, WS_POPUP);
    IOffScreenBuf* buffer = CreateIOffScreenBuf(parent.Hwnd());
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(CreateIOffScreenBuf(nullptr), nullptr);
    buffer->SetBkColor(RGB(1, 2, 3));
    buffer->Erase();
    HDC dc = buffer->GetDC();
    EXPECT_EQ(GetPixel(dc, 60, 40), RGB(1, 2, 3));

    // The tests in this program share this manager, so the colours set here must be reset before
    // the test ends.
    IColorManager* colours = GetColorManager();
    colours->SetSysColor(COLOR_BTNHIGHLIGHT, RGB(250, 0, 0));
    colours->SetSysColor(COLOR_BTNSHADOW, RGB(0, 0, 250));
    // Right and bottom lie outside the rectangle, so its last pixel is (29, 29).
    RECT rc = {10, 10, 30, 30};
    // RECT3D_OUT puts the highlight at the top left and the shadow at the bottom right; RECT3D_IN
    // swaps them.
    Rect3D(dc, rc, RECT3D_OUT);
    EXPECT_EQ(GetPixel(dc, 10, 10), RGB(250, 0, 0));
    EXPECT_EQ(GetPixel(dc, 29, 29), RGB(0, 0, 250));
    Rect3D(dc, rc, RECT3D_IN);
    EXPECT_EQ(GetPixel(dc, 10, 10), RGB(0, 0, 250));
    EXPECT_EQ(GetPixel(dc, 29, 29), RGB(250, 0, 0));
    // The top left must now be plain white, not the (250, 0, 0) highlight set above.
    WhiteRect3D(dc, rc, RECT3D_OUT);
    EXPECT_EQ(GetPixel(dc, 10, 10), RGB(255, 255, 255));
    buffer->Blit();
    SetWindowPos(parent.Hwnd(), nullptr, 0, 0, 10, 10, SWP_NOMOVE | SWP_NOZORDER);
    buffer->Resize();
    EXPECT_NE(buffer->GetDC(), nullptr);
    buffer->DeleteThis();
    colours->ResetDefaultColors();
}

// A 2 x 2 bottom-up picture: top row red, green; bottom row blue, white.
TEST(PalettePort, PicturesShowTheirPartAndBadArgumentsDrawNothing)
{
    // Each row is 8 bytes: two blue-green-red pixels and two bytes of padding. The first row is
    // the bottom one, so the array starts with blue and white.
    const BYTE bits[2 * 8] = {255, 0, 0, 255, 255, 255, 0, 0, 0, 0, 255, 0, 255, 0, 0, 0};
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 8, 8);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    GPort* port = GetGPort();
    RECT all = {0, 0, 8, 8};
    port->FillRectColor(dc, all, RGB(9, 9, 9));
    RECT whole = {0, 0, 2, 2};
    port->DisplayMap(dc, whole, 0, 0, bits, 2, 2, 8);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 1, 0), RGB(0, 255, 0));
    EXPECT_EQ(GetPixel(dc, 0, 1), RGB(0, 0, 255));
    // The source point counts from the top although the rows are stored bottom-up, so (1, 1) is
    // the bottom right pixel.
    RECT one = {4, 4, 5, 5};
    port->DisplayMap(dc, one, 1, 1, bits, 2, 2, 8); // the white pixel
    EXPECT_EQ(GetPixel(dc, 4, 4), RGB(255, 255, 255));
    // The 2 x 1 top row is stretched over 4 x 4 pixels, so each source pixel covers two columns:
    // red in 4 and 5, green in 6 and 7.
    RECT big = {4, 0, 8, 4};
    RECT topRow = {0, 0, 2, 1};
    port->StretchMap(dc, big, topRow, bits, 2, 2, 8);
    EXPECT_EQ(GetPixel(dc, 4, 3), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 7, 0), RGB(0, 255, 0));

    // From (1, 1) this 2 x 2 target would need source column 2, but the picture ends at 1. Two
    // pixels also need 6 bytes, so a 4-byte row cannot hold them. The (9, 9, 9) fill must survive
    // at (7, 7).
    RECT corner = {6, 6, 8, 8};
    port->DisplayMap(dc, corner, 1, 1, bits, 2, 2, 8); // reaches past the picture
    port->DisplayMap(dc, corner, 0, 0, bits, 2, 2, 4); // rows too short
    port->DisplayMap(dc, corner, 0, 0, nullptr, 2, 2, 8);
    EXPECT_EQ(GetPixel(dc, 7, 7), RGB(9, 9, 9));
    port->RestoreState(GPORT_DITHER);
    EXPECT_EQ(port->GetState(), GPORT_DITHER);
    port->RestoreState(0);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

TEST(DialogHelpers, FloatItemsAndCheckStates)
{
    RecordingParent parent;
    parent.AddChild("edit", 10, 0, 0, 80, 20);
    // Precision is an upper limit: trailing zeros go, so 2.0 shows as "2". -0.0001 rounds to zero
    // at three places and must lose its minus sign too.
    struct Case {
        float value;
        int precision;
        const char* shown;
    } cases[] = {{1.5f, 3, "1.5"}, {2.0f, 3, "2"}, {-0.0001f, 3, "0"}, {3.14159f, 2, "3.14"}, {12.0f, 0, "12"}};
    for (const Case& c : cases) {
        SetDlgItemFloat(parent.Hwnd(), 10, c.value, c.precision);
        char text[32] = {};
        GetDlgItemTextA(parent.Hwnd(), 10, text, sizeof(text));
        EXPECT_STREQ(text, c.shown);
    }
    // Blanks around the number are accepted, but the rest of the text must be used up: "3x" gives
    // 0 and FALSE, not 3. 1e99 is beyond the range of a float and fails the same way.
    struct Typed {
        const char* text;
        float value;
        BOOL valid;
    } typed[] = {{"2.25", 2.25f, TRUE}, {" -4 ", -4.0f, TRUE}, {"1e3", 1000.0f, TRUE}, {"abc", 0.0f, FALSE},
                 {"", 0.0f, FALSE},     {"1e99", 0.0f, FALSE}, {"3x", 0.0f, FALSE}};
    for (const Typed& t : typed) {
        SetDlgItemTextA(parent.Hwnd(), 10, t.text);
        // -1 is neither TRUE nor FALSE, so a call that left the flag untouched would fail the
        // check.
        BOOL valid = -1;
        EXPECT_FLOAT_EQ(GetDlgItemFloat(parent.Hwnd(), 10, &valid), t.value) << t.text;
        EXPECT_EQ(valid, t.valid) << t.text;
    }

    HWND box = parent.AddChild("button", 11, 0, 30, 80, 20, BS_AUTOCHECKBOX);
    // Windows documents the indeterminate mark for three-state buttons, while this box is created
    // with two states, so the helper has to cope with that.
    SetCheckState(parent.Hwnd(), 11, CHECKSTATE_INDETERMINATE);
    EXPECT_EQ(IsDlgButtonChecked(parent.Hwnd(), 11), static_cast<UINT>(BST_INDETERMINATE));
    // Going back to two states must also clear the third one: the box ends up unchecked, not stuck
    // at indeterminate.
    MakeButton2State(box);
    EXPECT_EQ(GetWindowLongA(box, GWL_STYLE) & BS_TYPEMASK, BS_AUTOCHECKBOX);
    EXPECT_EQ(IsDlgButtonChecked(parent.Hwnd(), 11), static_cast<UINT>(BST_UNCHECKED));
    SetCheckState(parent.Hwnd(), 11, CHECKSTATE_ON);
    EXPECT_EQ(IsDlgButtonChecked(parent.Hwnd(), 11), static_cast<UINT>(BST_CHECKED));
}

TEST(ColorFiles, SchemeRoundTripsAndDamagedValuesKeepDefaults)
{
    lumotest::TempDir dir;
    std::string path = NarrowPath(dir.File(L"scheme.ini"));
    IColorManager* colours = GetColorManager();
    // Kept from before any change, as the default that the damaged file must lead back to.
    COLORREF face = colours->GetSysColor(COLOR_BTNFACE);
    EXPECT_FALSE(colours->LoadColorFile(path.c_str()));
    colours->SetSysColor(COLOR_BTNFACE, RGB(40, 50, 60));
    colours->SetColor(ColorId(kColorHighlightB), RGB(7, 8, 9));
    ASSERT_TRUE(colours->SaveColorFile(path.c_str()));
    // Without this reset the load could succeed without reading anything, since the saved colours
    // would still be set.
    colours->ResetDefaultColors();
    ASSERT_TRUE(colours->LoadColorFile(path.c_str()));
    EXPECT_EQ(colours->GetSysColor(COLOR_BTNFACE), RGB(40, 50, 60));
    EXPECT_EQ(colours->GetColor(ColorId(kColorHighlightB)), RGB(7, 8, 9));
    EXPECT_FALSE(colours->UsingStandardColors());

    // 15 is COLOR_BTNFACE with a part above 255, 5 is COLOR_WINDOW with a part missing, and 13 is
    // COLOR_HIGHLIGHT, well formed. Bad lines do not make the load fail.
    ASSERT_TRUE(lumotest::WriteFileBytes(dir.File(L"scheme.ini"),
                                         "[SystemColors]\r\n15=300 0 0\r\n5=1 2\r\n8=1 2 3 4\r\n13=9 9 9\r\n"));
    ASSERT_TRUE(colours->LoadColorFile(path.c_str()));
    // The earlier load had set this to (40, 50, 60). Getting the default back shows that a load
    // does not keep colours from the scheme before it.
    EXPECT_EQ(colours->GetSysColor(COLOR_BTNFACE), face);
    EXPECT_EQ(colours->GetSysColor(COLOR_WINDOW), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(colours->GetSysColor(COLOR_HIGHLIGHT), RGB(9, 9, 9));
    colours->ResetDefaultColors();
}

} // namespace
