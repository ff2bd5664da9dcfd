// Cost of writing one rendered frame to an image file through the bitmap
// library: a 640 x 480 frame buffer (16 bits per channel with alpha, as the
// renderer fills it) written frame after frame as numbered BMP, PNG and TGA
// files.  The baseline, measured in the same run, copies the same pixels
// once in memory (every plane of the frame buffer into another buffer).
// Prints milliseconds per frame; asserts nothing.
//   pixmor_write_bench [frames]    (default 50)
#include <bench/BenchTiming.h>
#include <bench/BenchFolder.h>
#include <pixmor/BitmapManager.h>

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kDefaultFrames = 50;
constexpr int kWidth = 640;
constexpr int kHeight = 480;

void Paint(Bitmap& bitmap, int frame)
{
    std::vector<BMM_Color_64> row(kWidth);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x)
            row[x] =
                BMM_Color_64{static_cast<WORD>(x * 65535 / (kWidth - 1)), static_cast<WORD>(y * 65535 / (kHeight - 1)),
                             static_cast<WORD>((frame % 16) * 4096), 0xFFFF};
        bitmap.PutPixels(0, y, kWidth, row.data());
    }
}

// Milliseconds per frame of copying the frame buffer's planes.
double CopyPerFrame(Bitmap& bitmap, int frames)
{
    BitmapStorage* storage = bitmap.Storage();
    std::vector<BYTE> color(storage->ColorPlaneSize());
    std::vector<BYTE> alpha(storage->AlphaPlaneSize());
    LARGE_INTEGER start, end;
    QueryPerformanceCounter(&start);
    for (int i = 0; i < frames; ++i) {
        std::memcpy(color.data(), storage->ColorPlane(), color.size());
        std::memcpy(alpha.data(), storage->AlphaPlane(), alpha.size());
    }
    QueryPerformanceCounter(&end);
    return Milliseconds(start, end) / frames;
}

// Milliseconds per frame of writing numbered files; negative on failure.
double WritePerFrame(Bitmap& bitmap, const std::string& name, int frames)
{
    BitmapInfo out;
    out.SetName(name.c_str());
    if (!bitmap.OpenOutput(&out))
        return -1.0;
    LARGE_INTEGER start, end;
    QueryPerformanceCounter(&start);
    for (int i = 0; i < frames; ++i) {
        if (!bitmap.Write(&out, i)) {
            bitmap.Close(&out);
            return -1.0;
        }
    }
    QueryPerformanceCounter(&end);
    bitmap.Close(&out);
    return Milliseconds(start, end) / frames;
}

} // namespace

int main(int argc, char** argv)
{
    int frames = argc > 1 ? std::atoi(argv[1]) : kDefaultFrames;
    if (frames < 1)
        frames = kDefaultFrames;
    BitmapInfo info;
    info.SetWidth(kWidth);
    info.SetHeight(kHeight);
    info.SetType(kBitmapTypeRGBA64);
    info.SetFlags(kBitmapFlagAlpha);
    Bitmap* bitmap = TheManager->Create(&info);
    if (!bitmap) {
        std::puts("no frame buffer");
        return 1;
    }
    Paint(*bitmap, 0);
    std::string folder = MakeBenchFolder("pixmor-bench");

    std::printf("%d frames of %d x %d, 16 bits per channel with alpha\n", frames, kWidth, kHeight);
    std::printf("  baseline: copy of the frame buffer   %8.3f ms/frame\n", CopyPerFrame(*bitmap, frames));
    const char* formats[][2] = {
        {"BMP (24 bits)", "shot.bmp"}, {"PNG (32 bits)", "shot.png"}, {"TGA (32 bits)", "shot.tga"}};
    int result = 0;
    for (const auto& f : formats) {
        double ms = WritePerFrame(*bitmap, folder + "\\" + f[1], frames);
        if (ms < 0) {
            std::printf("  %s: the write failed\n", f[0]);
            result = 1;
            continue;
        }
        std::printf("  write %-28s %8.3f ms/frame\n", f[0], ms);
    }
    bitmap->DeleteThis();
    RemoveBenchFolder(folder);
    return result;
}
