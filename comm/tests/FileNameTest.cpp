// File-name parts and the adapter-address helpers.
#include <comm/Corvix.h>

#include <testsupport/LumoTest.h>

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <new>

namespace {

// Each case sets a path, checks the parts, then replaces the extension and compares the whole
// name. The rows fix the edges: only the last dot counts, so "archive.tar.gz" becomes
// "archive.tar.zip"; a closing dot alone is no extension, so "name." stays as it is; a path ending
// in a backslash keeps its last folder as file name; and a null extension changes nothing.
TEST(CorvixFileName, PartsAndExtensionReplacement)
{
    struct Case {
        const char* path;
        const char* fileName;
        const char* extension; // null: none
        const char* newExtension;
        const char* afterSet;
    };
    const Case cases[] = {
        {"C:\\dir\\file.txt", "file.txt", ".txt", ".bak", "C:\\dir\\file.bak"},
        {"file.txt", "file.txt", ".txt", ".c", "file.c"},
        {"C:\\dir\\sub\\", "sub\\", nullptr, ".bak", "C:\\dir\\sub\\"},
        {"archive.tar.gz", "archive.tar.gz", ".gz", ".zip", "archive.tar.zip"},
        {"name.", "name.", nullptr, ".bak", "name."},
        {"a\\b.txt", "b.txt", ".txt", ".bak", "a\\b.bak"},
        {"dir/file.x", "file.x", ".x", nullptr, "dir/file.x"},
        {"", "", nullptr, ".bak", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        CFileName name(c.path);
        EXPECT_STREQ(c.path, name.FullName());
        EXPECT_STREQ(c.fileName, name.FileName());
        if (c.extension)
            EXPECT_STREQ(c.extension, name.Extension());
        else
            EXPECT_EQ(nullptr, name.Extension());
        name.SetExtension(c.newExtension);
        EXPECT_STREQ(c.afterSet, name.FullName());
    }
}

TEST(CorvixFileName, TextsLongerThanTheBufferAreCut)
{
    // The object sits inside a guarded block so an overrun shows.
    constexpr size_t kGuard = 32;
    alignas(CFileName) unsigned char block[sizeof(CFileName) + kGuard];
    // The fill makes a stray write visible in the last 32 bytes, which lie behind the object.
    memset(block, '#', sizeof(block));
    CFileName* name = new (block) CFileName;
    std::string longPath = "C:\\" + std::string(400, 'p') + ".txt";
    name->SetName(longPath.c_str());
    EXPECT_EQ(static_cast<size_t>(CFileName::kSize - 1), strlen(name->FullName()));
    // The path has 5 + (kSize - 10) + 2 = kSize - 3 characters, so it still fits whole. Without
    // ".x" it has kSize - 5, which leaves room for just ".ext" of the long extension before the
    // cut at kSize - 1.
    std::string path = "C:\\d\\" + std::string(CFileName::kSize - 10, 'f') + ".x";
    name->SetName(path.c_str());
    name->SetExtension((".extension" + std::string(400, 'e')).c_str());
    EXPECT_EQ(static_cast<size_t>(CFileName::kSize - 1), strlen(name->FullName()));
    for (size_t i = sizeof(CFileName); i < sizeof(block); ++i)
        ASSERT_EQ('#', block[i]) << "overrun at " << i;
}

TEST(CorvixFileName, SizeOfFilesOnly)
{
    lumotest::TempDir dir;
    std::wstring file = dir.File(L"data.bin");
    ASSERT_TRUE(lumotest::WriteFileBytes(file, std::string(1234, 'x')));
    std::string narrowDir(dir.Path().begin(), dir.Path().end());
    struct Case {
        std::string path;
        unsigned long size;
    };
    // A folder and a missing file both answer 0, so a caller cannot tell either from an empty
    // file.
    const Case cases[] = {{narrowDir + "\\data.bin", 1234}, {narrowDir, 0}, {narrowDir + "\\missing.bin", 0}};
    for (const Case& c : cases) {
        CFileName name(c.path.c_str());
        EXPECT_EQ(c.size, name.FileSize()) << c.path;
    }
}

TEST(CorvixMacAddress, TextFormsAndComparison)
{
    tag_MAC_ADDRESS address = {{0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}};
    char text[19];
    memset(text, '#', sizeof(text));
    cxMac2String(&address, text);
    EXPECT_STREQ("00:1A:2B:3C:4D:5E", text);
    // The condensed text goes over the longer one on purpose: without its own terminator it would
    // read "001A2B3C4D5E4D:5E".
    cxMac2StringCondensed(&address, text);
    EXPECT_STREQ("001A2B3C4D5E", text);

    tag_MAC_ADDRESS same = address;
    EXPECT_TRUE(cxMatchMacAddress(&address, &same));
    // Only the lowest bit of the last byte changes, 0x5E to 0x5F, so a comparison that stops
    // before the sixth byte fails here.
    same.b[5] ^= 1;
    EXPECT_FALSE(cxMatchMacAddress(&address, &same));
}

TEST(CorvixMacAddress, ReadsTheAdapterAddress)
{
    tag_MAC_ADDRESS address;
    memset(&address, 0xEE, sizeof(address));
    EXPECT_TRUE(cxGetMacAddress(&address));
    char text[19] = "";
    cxMac2String(&address, text);
    ASSERT_EQ(17u, strlen(text));
    // The address differs per machine, so only the form is checked: colons at 2, 5, 8, 11 and 14,
    // upper-case hex digits elsewhere.
    for (int i = 0; i < 17; ++i) {
        if (i % 3 == 2)
            EXPECT_EQ(':', text[i]);
        else
            EXPECT_TRUE(isxdigit(static_cast<unsigned char>(text[i])) && !islower(text[i])) << text;
    }
}

} // namespace
