// A test box of the test plug-in library, with its parameter block, written
// to a file and read back: the block's own values, its controllers and an
// animated parameter's keys come back under the box.
#include "SampleScene.h"

#include <files/FileFormats.h>
#include <files/SceneLoader.h>
#include <files/SceneSaver.h>

#include <plugins/testplugins/TestClasses.h>

#include <holdra/ParamBlock.h>

#include <orvane/ClassDirectory.h>
#include <orvane/Control.h>
#include <testsupport/LumoTest.h>

#include <gtest/gtest.h>

namespace {

// Time of the second key. The checks also read the value at half of it, 2400, where no key was
// set.
constexpr TimeValue kKeyTime = 4800;
// The box's parameters, as the test plug-in library lists them.
constexpr int kSpin = 0, kTint = 1, kSolid = 2;

// Null comes back both for a null box and for one whose reference 0 is not a ParamBlock, so one
// null check by the caller covers either case.
ParamBlock* BlockOf(ReferenceTarget* box)
{
    return box ? dynamic_cast<ParamBlock*>(box->GetReference(0)) : nullptr;
}

TEST(ParamBlockFile, ATestBoxComesBackWithItsParameterValuesAndKeys)
{
    filesample::SampleDirectory directory(filesample::ProgramFolder() + "TestPlugins.dlo");
    ClassDesc* boxClass = directory.Dir().ClassDir().FindClass(GEOMOBJECT_CLASS_ID, TEST_BOX_CLASS);
    ASSERT_NE(boxClass, nullptr) << "the test plug-in library";
    auto* box = static_cast<ReferenceTarget*>(boxClass->Create(FALSE));
    ParamBlock* block = BlockOf(box);
    ASSERT_NE(block, nullptr);
    ASSERT_NE(block->GetController(kSpin), nullptr);
    EXPECT_EQ(block->GetController(kSolid), nullptr) << "the parameter without a controller";
    // With animation on, the values at times 0 and 4800 are kept as keys, the two counted after
    // loading. It goes off again before the tint and solid values are set.
    AnimateOn();
    block->SetValue(kSpin, 0, Point3(2.0f, 0.0f, 0.0f));
    block->SetValue(kSpin, kKeyTime, Point3(6.0f, 0.0f, 0.0f));
    AnimateOff();
    block->SetValue(kTint, 0, Point3(0.25f, 0.5f, 1.0f));
    block->SetValue(kSolid, 0, Point3(0.0f, 0.0f, 0.0f));

    lumotest::TempDir dir;
    const std::string path = lumotest::Narrow(dir.File(L"box.lumo"));
    // The plain profile applies to the save alone. It is switched off before the result is
    // asserted, since a failed ASSERT leaves the test at once.
    GetFileFormatTable().SetPlainProfileSwitch(true);
    const IOResult saved = SaveStreamToFile(box, path.c_str(), L"Box", 0x2000, 0);
    GetFileFormatTable().SetPlainProfileSwitch(false);
    ASSERT_EQ(saved, IO_OK);

    ReferenceTarget* read = nullptr;
    ASSERT_TRUE(LoadStreamFromFile(path.c_str(), L"Box", 0x2000, 0, &read));
    ASSERT_NE(read, nullptr);
    // The loader has to build a second box; getting the original back would let the value checks
    // pass without reading the file.
    ASSERT_NE(read, box);
    EXPECT_EQ(read->ClassID(), TEST_BOX_CLASS);
    ParamBlock* readBlock = BlockOf(read);
    ASSERT_NE(readBlock, nullptr);
    ASSERT_NE(readBlock, block);
    EXPECT_EQ(readBlock->Desc(), block->Desc()) << "the box's own descriptor again";
    Control* spin = readBlock->GetController(kSpin);
    ASSERT_NE(spin, nullptr);
    EXPECT_EQ(spin->NumKeys(), 2);
    EXPECT_FLOAT_EQ(readBlock->GetValue(kSpin, 0).x, 2.0f);
    EXPECT_FLOAT_EQ(readBlock->GetValue(kSpin, kKeyTime).x, 6.0f);
    // No key sits at 2400, so this value is interpolated: halfway between 2 and 6 is 4.
    EXPECT_FLOAT_EQ(readBlock->GetValue(kSpin, kKeyTime / 2).x, 4.0f);
    const Point3 tint = readBlock->GetValue(kTint, 0);
    EXPECT_EQ(tint, Point3(0.25f, 0.5f, 1.0f));
    EXPECT_EQ(readBlock->GetController(kSolid), nullptr);
    EXPECT_FLOAT_EQ(readBlock->GetValue(kSolid, 0).x, 0.0f);
}

} // namespace
