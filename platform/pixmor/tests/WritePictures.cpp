// Writes the known test picture through the library for the host-side
// readback check (check_images.py): picture.bmp, picture.png, picture.tga
// and four frames into movie.avi, all in the folder given.  The picture:
// red ramps from 0 to 65535 with x, green with y, blue 0x2000 + frame x
// 4096, full alpha, 16 bits per channel.  Prints "ok" or the first failure.
#include <pixmor/BitmapManager.h>

#include <cstdio>
#include <string>

namespace {

constexpr int kWidth = 64;
constexpr int kHeight = 48;
constexpr int kMovieFrames = 4;

void Paint(Bitmap& bitmap, int frame)
{
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            BMM_Color_64 c{static_cast<WORD>(x * 65535 / (kWidth - 1)), static_cast<WORD>(y * 65535 / (kHeight - 1)),
                           static_cast<WORD>(0x2000 + frame * 4096), 0xFFFF};
            bitmap.PutPixels(x, y, 1, &c);
        }
    }
}

bool WriteOne(Bitmap& bitmap, const std::string& name, int frames)
{
    BitmapInfo out;
    out.SetName(name.c_str());
    if (!bitmap.OpenOutput(&out))
        return false;
    bool ok = true;
    for (int frame = 0; frame < frames && ok; ++frame) {
        Paint(bitmap, frame);
        ok = bitmap.Write(&out) != FALSE;
    }
    return bitmap.Close(&out) && ok;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::puts("usage: pixmor_picture_writer FOLDER");
        return 2;
    }
    std::string folder = argv[1];
    BitmapInfo info;
    info.SetWidth(kWidth);
    info.SetHeight(kHeight);
    info.SetType(kBitmapTypeRGBA64);
    info.SetFlags(kBitmapFlagAlpha);
    Bitmap* bitmap = TheManager->Create(&info);
    if (!bitmap) {
        std::puts("no bitmap");
        return 1;
    }
    const struct {
        const char* file;
        int frames;
    } outputs[] = {{"picture.bmp", 1}, {"picture.png", 1}, {"picture.tga", 1}, {"movie.avi", kMovieFrames}};
    int result = 0;
    for (const auto& o : outputs) {
        if (!WriteOne(*bitmap, folder + "\\" + o.file, o.frames)) {
            std::printf("failed to write %s\n", o.file);
            result = 1;
            break;
        }
    }
    bitmap->DeleteThis();
    if (result == 0)
        std::puts("ok");
    std::fflush(stdout);
    return result;
}
