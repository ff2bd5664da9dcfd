/*
 * Checks that cloning a PBBitmap copies its description but not its rendered bitmap, exercises how
 * it releases a held bitmap, and compares the class count that registration reports with the
 * callbacks it makes.
 */
#include <holdra/Holdra.h>
#include <holdra/PBBitmap.h>

#include <pixmor/BitmapManager.h>

#include <gtest/gtest.h>

#include <cstring>

namespace {

Bitmap* SmallBitmap()
{
    BitmapInfo info;
    info.SetWidth(4);
    info.SetHeight(2);
    return TheManager->Create(&info);
}

TEST(HoldraPBBitmap, CloneCopiesTheDescriptionButNotTheRenderedBitmap)
{
    BitmapInfo info;
    info.SetName("C:\\out\\beauty_diffuse.tga");
    PBBitmap* original = new PBBitmap(info);
    Bitmap* rendered = SmallBitmap();
    ASSERT_NE(nullptr, rendered);
    original->SetBitmap(rendered);

    PBBitmap* copy = original->Clone();
    EXPECT_STREQ("C:\\out\\beauty_diffuse.tga", copy->bi.Name());
    EXPECT_EQ(nullptr, copy->bm);
    copy->bi.SetName("other.tga");
    EXPECT_STREQ("C:\\out\\beauty_diffuse.tga", original->bi.Name());
    copy->DeleteThis();

    // Replacing, forgetting and destroying each free the held bitmap once.
    original->SetBitmap(SmallBitmap());
    // Setting the bitmap already held must not free it, or the block would keep a dangling
    // pointer.
    original->SetBitmap(original->bm);
    original->DeleteBitmap();
    EXPECT_EQ(nullptr, original->bm);
    // Nothing is held now, so a repeated delete must do nothing.
    original->DeleteBitmap();
    original->SetBitmap(SmallBitmap());
    original->DeleteThis();
}

int s_blockClasses = 0;

void CountBlockClass(ClassDesc*)
{
    ++s_blockClasses;
}

TEST(HoldraRegistration, HandsOverAsManyClassesAsItReports)
{
    // EXPECT_EQ binds the counter by reference, so the comparison sees its value after
    // registration has run.
    EXPECT_EQ(s_blockClasses, RegisterParamBlock2Classes(CountBlockClass));
}

} // namespace
