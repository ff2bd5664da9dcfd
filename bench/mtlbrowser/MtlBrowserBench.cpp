// Costs of the material/map browser.  The list: the scene source with
// sub-materials and sub-maps built over 10,000 boxes sharing 2,000
// materials, against the baseline of a walk reading every box's material.
// Stamps: 200 missing stamps painted through the list (rendered by the
// editor's quick sphere, copied to the picture), against the baseline of
// the same 200 stamps rendered alone.  A map's viewport texture: a 512 x 512
// bitmap made a DIB, against the baseline of reading its pixel lines.
// Prints milliseconds; asserts nothing.
//   mtlbrowser_bench [boxes] [materials]       (default 10000 and 2000)
#include <bench/EditorBenchScene.h>

#include <zirod/MtlBrowser.h>
#include <zirod/MtlEditor.h>
#include <zirod/SceneMaterials.h>
#include <zirod/SlotRender.h>
#include <zirod/ViewportTextures.h>

#include <orvane/builtin/Mtl.h>
#include <pixmor/Bitmap.h>
#include <pixmor/BitmapManager.h>

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kDefaultBoxes = 10000;
constexpr int kDefaultMaterials = 2000;
constexpr int kListRounds = 5;
// Also the fewest materials main makes, because TimeStamps indexes its materials from 0 to kStamps
// - 1 without a check.
constexpr int kStamps = 200;
constexpr int kStampRounds = 3;
constexpr int kQuickRenderer = 0;
constexpr int kTextureSide = 512;
constexpr int kTextureRounds = 10;

void TimeList(int boxes, int materials)
{
    const double walk = editorbench::MaterialWalkMilliseconds(kListRounds);
    MtlBrowser browser(kBrowseModeless);
    browser.SetStoredSource(kBrowseScene);
    browser.SetHierarchy(1);
    const double build = TimeSteps(kListRounds, [&](int) { browser.Build(); });
    std::printf("material browser: scene list of %d boxes with %d materials, %d entries (milliseconds)\n", boxes,
                materials, browser.Count());
    std::printf("  baseline: a walk reading every material %10.3f\n", walk);
    // A baseline too short to register prints a ratio of 0.0 instead of dividing by zero.
    std::printf("  the list built                          %10.3f  (%.1f x)\n", build, walk > 0.0 ? build / walk : 0.0);
}

// Needs at least kStamps materials in `mtls`, and the scene's boxes already carrying them, since
// the browser lists what the scene uses.
void TimeStamps(std::vector<Mtl*>& mtls)
{
    // Set before either timing, so the stamps rendered alone and those painted through the list
    // use the same renderer.
    MtlEditor* editor = GetTheMtlEditor();
    editor->Options().sampleRenderer = kQuickRenderer;
    std::vector<BYTE> image(static_cast<size_t>(ZirodDibRowBytes(32)) * 32);
    const double alone = TimeSteps(kStampRounds, [&](int) {
        for (int i = 0; i < kStamps; ++i)
            editor->MtlEditorRenderSample(mtls[i], mtls[i], 0, image.data(), 32, 32, 0, nullptr, 0);
    });
    MtlBrowser browser(kBrowseModeless);
    browser.SetStoredSource(kBrowseScene);
    // Sub-materials and sub-maps stay out of this list, so its rows compare with the top-level
    // materials the baseline renders.
    browser.SetHierarchy(0);
    browser.Build();
    const int shown = std::min(kStamps, browser.Count());
    // Reaches from the list's top to one pixel past the last counted row: with 200 or more
    // entries, that is the bottom of entry 199.
    const RECT rows = {0, 0, 400, browser.EntryRect(shown - 1).bottom + 1};
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    // Made from the screen's DC: a new memory DC holds a 1 x 1 monochrome bitmap, and a picture
    // compatible with it would be monochrome too.
    HBITMAP picture = CreateCompatibleBitmap(screen, rows.right, rows.bottom);
    HGDIOBJ old = SelectObject(dc, picture);
    const double painted = TimeSteps(kStampRounds, [&](int) {
        // Without this, only the first round would find stamps missing. The discarding is inside
        // the timed step and covers every entry, not just the rows painted.
        for (int i = 0; i < browser.Count(); ++i)
            browser.Entry(i)->DiscardPStamp(PSTAMP_SMALL);
        browser.PaintList(dc, rows, nullptr);
    });
    // The picture has to be out of the DC before it is deleted.
    SelectObject(dc, old);
    DeleteObject(picture);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    std::printf("material browser: %d missing 32 x 32 stamps (milliseconds)\n", shown);
    std::printf("  baseline: the stamps rendered alone     %10.3f\n", alone);
    std::printf("  the stamps painted through the list     %10.3f  (%.1f x)\n", painted,
                alone > 0.0 ? painted / alone : 0.0);
}

void TimeTextureDib()
{
    BitmapInfo info;
    info.SetWidth(kTextureSide);
    info.SetHeight(kTextureSide);
    info.SetType(kBitmapTypeRGBA64);
    info.SetFlags(kBitmapFlagAlpha);
    // With no bitmap manager, or a failed create, the texture part is skipped and prints nothing.
    Bitmap* bitmap = TheManager ? TheManager->Create(&info) : nullptr;
    if (!bitmap)
        return;
    std::vector<BMM_Color_64> row(kTextureSide);
    for (int y = 0; y < kTextureSide; ++y) {
        // Red grows with x and green with y; the largest value, 511 * 128 = 65408, still fits a
        // WORD. Alpha is about three quarters of full, so premultiplying has colours to change.
        for (int x = 0; x < kTextureSide; ++x)
            row[static_cast<size_t>(x)] = {static_cast<WORD>(x * 128), static_cast<WORD>(y * 128), 0x8000, 0xC000};
        bitmap->PutPixels(0, y, kTextureSide, row.data());
    }
    // Gathers something from both timed loops and is tested at the end, which keeps their results
    // in use.
    unsigned sum = 0;
    const double read = TimeSteps(kTextureRounds, [&](int) {
        for (int y = 0; y < kTextureSide; ++y) {
            bitmap->GetPixels(0, y, kTextureSide, row.data());
            // Takes the pixel on the diagonal, whose red was written as y * 128. One round adds
            // 128 * (0 + ... + 511) = 16,744,448, so ten rounds stay well inside an unsigned.
            sum += row[static_cast<size_t>(y)].r;
        }
    });
    const double made = TimeSteps(kTextureRounds, [&](int) {
        BITMAPINFO* dib = DibFromBitmap(bitmap, kTexAlphaPremultiply);
        sum += dib ? dib->bmiHeader.biWidth : 0;
        // The DIB belongs to the caller and is freed each round; a null one adds nothing to the
        // sum and is harmless to free.
        std::free(dib);
    });
    bitmap->DeleteThis();
    std::printf("map texture: a %d x %d bitmap made a DIB (milliseconds)\n", kTextureSide, kTextureSide);
    std::printf("  baseline: its pixel lines read          %10.3f\n", read);
    std::printf("  DibFromBitmap                           %10.3f  (%.1f x)\n", made, read > 0.0 ? made / read : 0.0);
    if (sum == 0)
        std::printf("?");
}

} // namespace

int main(int argc, char** argv)
{
    const int boxes = argc > 1 ? std::max(1, std::atoi(argv[1])) : kDefaultBoxes;
    // An argument of 50 still gives 200 materials, and text that is no number reads as 0 and is
    // raised the same way.
    const int count = argc > 2 ? std::max(kStamps, std::atoi(argv[2])) : kDefaultMaterials;
    editorbench::BenchScene scene;
    GetTheMtlEditor()->MtlEditorReset(1);

    std::vector<Mtl*> mtls;
    for (int i = 0; i < count; ++i) {
        Mtl* mtl = NewDefaultStdMat();
        // Four digits is a minimum width: 7 gives "Mtl 0007", and even a ten-digit index takes 15
        // bytes with its terminator.
        char name[16];
        wsprintfA(name, "Mtl %04d", i);
        mtl->SetName(name);
        mtls.push_back(mtl);
    }
    scene.AddBoxes(boxes, mtls);
    TimeList(boxes, count);
    TimeStamps(mtls);
    TimeTextureDib();
    // Done by hand, before the process is ended without returning from main; `scene` is therefore
    // never destroyed.
    std::fflush(stdout);
    ExitProcess(0);
}
