// Pictures drawn by a graphics window compared with stored ones.  The stored
// picture of `name` is `folder`/`name`.bmp; it is rewritten only when the
// environment has LUMO_UPDATE_BASELINE=1 (look at every rewritten one before
// committing it).  A picture may differ from its stored one in at most half
// a percent of its pixels, each channel by more than 4; a differing one is
// written beside the test program as `name`_actual.bmp.  Keep text out of
// stored pictures: its pixels depend on the fonts installed.
#pragma once

#include <drawsy/GraphicsWindow.h>
#include <testsupport/BmpImage.h>
#include <testsupport/LumoTest.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace drawsytest {

constexpr int kGoldenChannelTolerance = 4;
constexpr double kGoldenMaxDifferentShare = 0.005;

// The window's colour buffer as a bottom-up 24-bit picture.
inline lumotest::BmpImage PictureOf(GraphicsWindow& gw)
{
    int size = 0;
    std::vector<DWORD> pixels;
    if (gw.getBufferSize(kGWColorBuffer, &size)) {
        pixels.resize(static_cast<size_t>(size) / 4);
        gw.getBuffer(kGWColorBuffer, size, pixels.data());
    }
    lumotest::BmpImage image;
    image.width = gw.getWinSizeX();
    image.height = gw.getWinSizeY();
    image.rows.assign(static_cast<size_t>(image.Stride()) * image.height, '\0');
    if (pixels.size() < static_cast<size_t>(image.width) * image.height)
        return image;
    for (int y = 0; y < image.height; ++y) {
        char* row = &image.rows[static_cast<size_t>(image.height - 1 - y) * image.Stride()];
        for (int x = 0; x < image.width; ++x) {
            const DWORD p = pixels[static_cast<size_t>(y) * image.width + x];
            row[x * 3 + 0] = static_cast<char>(p & 0xFF);
            row[x * 3 + 1] = static_cast<char>((p >> 8) & 0xFF);
            row[x * 3 + 2] = static_cast<char>((p >> 16) & 0xFF);
        }
    }
    return image;
}

// Compares `actual` with the stored picture of `name` in `folder` (or
// rewrites that, see the head).
inline void ExpectStoredPicture(const lumotest::BmpImage& actual, const std::string& folder, const std::string& name)
{
    const std::string path = folder + "/" + name + ".bmp";
    const char* update = std::getenv("LUMO_UPDATE_BASELINE");
    if (update && std::strcmp(update, "1") == 0) {
        EXPECT_TRUE(lumotest::WriteFileBytes(lumotest::Widen(path), lumotest::EncodeBmp(actual))) << path;
        return;
    }
    lumotest::BmpImage golden;
    ASSERT_TRUE(lumotest::DecodeBmp(lumotest::ReadFileBytes(lumotest::Widen(path)), golden))
        << "no readable picture at " << path << "; run with LUMO_UPDATE_BASELINE=1 to make it";
    ASSERT_EQ(golden.width, actual.width);
    ASSERT_EQ(golden.height, actual.height);
    const int different = lumotest::CountDifferentPixels(golden, actual, kGoldenChannelTolerance);
    const std::wstring actualPath = lumotest::BinDir() + L"\\" + lumotest::Widen(name) + L"_actual.bmp";
    const double allowed = actual.width * actual.height * kGoldenMaxDifferentShare;
    if (different > allowed)
        lumotest::WriteFileBytes(actualPath, lumotest::EncodeBmp(actual));
    EXPECT_LE(different, allowed) << name << " differs from its stored picture; the drawing is in "
                                  << lumotest::Narrow(actualPath);
}

// The same for what the graphics window shows.
inline void ExpectGoldenPicture(GraphicsWindow& gw, const std::string& folder, const std::string& name)
{
    ExpectStoredPicture(PictureOf(gw), folder, name);
}

} // namespace drawsytest
