// The compound file a save builds through the page cache is, byte for
// byte, the one the compound-file layer builds straight over a file, with
// the save's cache and with caches so small that pages leave and come
// back all the time.
#include <lumofsave/PagedLockBytes.h>

#include <testsupport/FullDisk.h>
#include <testsupport/LumoTest.h>

#include <gtest/gtest.h>

#include <objbase.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr DWORD kCreateMode = STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE;

std::vector<BYTE> Pattern(size_t count, unsigned seed)
{
    std::vector<BYTE> bytes(count);
    for (size_t i = 0; i < count; ++i)
        bytes[i] = static_cast<BYTE>((i * 31 + seed * 7 + i / 509) & 0xFF);
    return bytes;
}

bool WriteStream(IStorage* storage, const wchar_t* name, const std::vector<BYTE>& bytes, ULONG piece)
{
    IStream* stream = nullptr;
    if (FAILED(storage->CreateStream(name, kCreateMode, 0, 0, &stream)))
        return false;
    bool ok = true;
    for (size_t at = 0; ok && at < bytes.size(); at += piece) {
        const ULONG count = static_cast<ULONG>(std::min<size_t>(piece, bytes.size() - at));
        ULONG written = 0;
        ok = SUCCEEDED(stream->Write(bytes.data() + at, count, &written)) && written == count;
    }
    stream->Release();
    return ok;
}

// Streams small and large, written in uneven pieces so that they grow a
// sector at a time, one cut short and grown again, and a sub-storage.
bool FillStorage(IStorage* storage)
{
    bool ok = WriteStream(storage, L"Scene", Pattern(300000, 1), 777) &&
              WriteStream(storage, L"Config", Pattern(3000, 2), 100) &&
              WriteStream(storage, L"Large", Pattern(70000, 3), 65536);
    IStream* cut = nullptr;
    ok = ok && SUCCEEDED(storage->CreateStream(L"Cut", kCreateMode, 0, 0, &cut));
    if (cut) {
        const std::vector<BYTE> bytes = Pattern(9000, 4);
        ULARGE_INTEGER size;
        size.QuadPart = 1000;
        ok = ok && SUCCEEDED(cut->Write(bytes.data(), 9000, nullptr)) && SUCCEEDED(cut->SetSize(size));
        size.QuadPart = 12000;
        ok = ok && SUCCEEDED(cut->SetSize(size));
        cut->Release();
    }
    IStorage* inner = nullptr;
    ok = ok && SUCCEEDED(storage->CreateStorage(L"Inner", kCreateMode, 0, 0, &inner));
    if (inner) {
        ok = ok && WriteStream(inner, L"Data", Pattern(5000, 5), 512);
        inner->Release();
    }
    return ok && SUCCEEDED(storage->Commit(STGC_DEFAULT));
}

std::string FileMadeByTheLayer(const std::wstring& path)
{
    IStorage* storage = nullptr;
    if (FAILED(StgCreateDocfile(path.c_str(), kCreateMode, 0, &storage)))
        return "";
    const bool filled = FillStorage(storage);
    storage->Release();
    return filled ? lumotest::ReadFileBytes(path) : "";
}

std::string FileMadeThroughPages(const std::wstring& path, ULONG pageSize, int pageCount)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return "";
    PagedLockBytes* bytes = new PagedLockBytes(file, pageSize, pageCount);
    IStorage* storage = nullptr;
    bool ok = SUCCEEDED(StgCreateDocfileOnILockBytes(bytes, kCreateMode, 0, &storage));
    if (storage) {
        ok = FillStorage(storage) && ok;
        storage->Release();
    }
    ok = bytes->Finish() && ok;
    bytes->Release();
    CloseHandle(file);
    return ok ? lumotest::ReadFileBytes(path) : "";
}

TEST(PagedLockBytesTest, TheFileIsTheOneTheLayerWritesOverAFile)
{
    lumotest::TempDir dir;
    const std::string expected = FileMadeByTheLayer(dir.File(L"direct.lumo"));
    ASSERT_GT(expected.size(), 380000u);
    const struct {
        ULONG pageSize;
        int pageCount;
    } kRows[] = {
        {PagedLockBytes::kPageSize, PagedLockBytes::kPageCount},
        {4096, 3},
        {512, 1},
    };
    for (const auto& row : kRows) {
        SCOPED_TRACE(std::to_string(row.pageCount) + " pages of " + std::to_string(row.pageSize));
        const std::string made = FileMadeThroughPages(dir.File(L"paged.lumo"), row.pageSize, row.pageCount);
        EXPECT_EQ(made.size(), expected.size());
        EXPECT_TRUE(made == expected);
    }
}

// With pages far smaller than the writes, so that they leave the cache
// and come back: reads past the end come up short, evicted bytes read back
// from the file, and a size cut then grown reads zeros where the cut bytes
// were, in the cache and in the file.
TEST(PagedLockBytesTest, EvictedBytesComeBackAndCutBytesReadAsZeros)
{
    lumotest::TempDir dir;
    const std::wstring path = dir.File(L"bytes");
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    constexpr ULONG kPage = 16;
    PagedLockBytes* bytes = new PagedLockBytes(file, kPage, 2);
    const std::vector<BYTE> data = Pattern(100, 6);
    ULARGE_INTEGER at;
    at.QuadPart = 5;
    ULONG count = 0;
    EXPECT_EQ(bytes->WriteAt(at, data.data(), 100, &count), S_OK);
    EXPECT_EQ(count, 100u);

    std::vector<BYTE> read(64, 0xEE);
    at.QuadPart = 100;
    EXPECT_EQ(bytes->ReadAt(at, read.data(), 64, &count), S_OK);
    EXPECT_EQ(count, 5u);
    EXPECT_EQ(read[4], data.back());
    EXPECT_EQ(read[5], 0xEE);
    at.QuadPart = 0;
    EXPECT_EQ(bytes->ReadAt(at, read.data(), 40, &count), S_OK);
    EXPECT_EQ(count, 40u);
    EXPECT_EQ(std::vector<BYTE>(read.begin(), read.begin() + 5), std::vector<BYTE>(5, 0));
    EXPECT_EQ(std::vector<BYTE>(read.begin() + 5, read.begin() + 40),
              std::vector<BYTE>(data.begin(), data.begin() + 35));

    ULARGE_INTEGER size;
    size.QuadPart = 40;
    EXPECT_EQ(bytes->SetSize(size), S_OK);
    size.QuadPart = 120;
    EXPECT_EQ(bytes->SetSize(size), S_OK);
    at.QuadPart = 36;
    EXPECT_EQ(bytes->ReadAt(at, read.data(), 64, &count), S_OK);
    EXPECT_EQ(count, 64u);
    EXPECT_EQ(std::vector<BYTE>(read.begin(), read.begin() + 4),
              std::vector<BYTE>(data.begin() + 31, data.begin() + 35));
    EXPECT_EQ(std::vector<BYTE>(read.begin() + 4, read.end()), std::vector<BYTE>(60, 0));

    STATSTG stat;
    EXPECT_EQ(bytes->Stat(&stat, STATFLAG_NONAME), S_OK);
    EXPECT_EQ(stat.cbSize.QuadPart, 120u);
    EXPECT_TRUE(bytes->Finish());
    bytes->Release();
    CloseHandle(file);
    std::string expected(5, '\0');
    expected.append(data.begin(), data.begin() + 35);
    expected.append(80, '\0');
    EXPECT_TRUE(lumotest::ReadFileBytes(path) == expected);
}

// The pages' memory passes from one save to the next: what an earlier
// save left in it never shows in a later file, where the bytes past what
// was written read as zeros.
TEST(PagedLockBytesTest, ALaterSaveSeesNothingAnEarlierLeftInThePages)
{
    lumotest::TempDir dir;
    const std::vector<BYTE> earlier(3 * PagedLockBytes::kPageSize, 0xAB);
    const std::vector<BYTE> data = Pattern(10, 7);
    const std::wstring path = dir.File(L"bytes");
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    PagedLockBytes* bytes = new PagedLockBytes(file);
    ULARGE_INTEGER at;
    at.QuadPart = 0;
    ULONG count = 0;
    EXPECT_EQ(bytes->WriteAt(at, earlier.data(), static_cast<ULONG>(earlier.size()), &count), S_OK);
    bytes->Finish();
    bytes->Release();
    CloseHandle(file);

    file = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL,
                       nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    bytes = new PagedLockBytes(file);
    at.QuadPart = 5;
    EXPECT_EQ(bytes->WriteAt(at, data.data(), static_cast<ULONG>(data.size()), &count), S_OK);
    ULARGE_INTEGER size;
    size.QuadPart = 2 * PagedLockBytes::kPageSize + 100;
    EXPECT_EQ(bytes->SetSize(size), S_OK);
    std::vector<BYTE> read(static_cast<size_t>(size.QuadPart), 0xEE);
    at.QuadPart = 0;
    EXPECT_EQ(bytes->ReadAt(at, read.data(), static_cast<ULONG>(read.size()), &count), S_OK);
    std::vector<BYTE> expected(read.size(), 0);
    std::copy(data.begin(), data.end(), expected.begin() + 5);
    EXPECT_TRUE(read == expected);
    EXPECT_TRUE(bytes->Finish());
    bytes->Release();
    CloseHandle(file);
    EXPECT_TRUE(lumotest::ReadFileBytes(path) == std::string(expected.begin(), expected.end()));
}

// On a disk that fills while the compound file is built, with pages so
// few that they leave the cache in the middle of the layer's work: the
// layer never sees a failed write (it cannot take one while it grows its
// tables, and ends the process), finishes its commit, and Finish tells
// that the file is not whole.
TEST(PagedLockBytesTest, OnAFullDiskTheLayerFinishesAndFinishFails)
{
    const struct {
        const char* what;
        int diskKB; // the file needs about 390 KB
        bool fill;
        ULONG pageSize;
        int pageCount;
    } kRows[] = {
        {"room for half, small pages", 192, false, 4096, 3},
        {"room for half, large pages", 192, false, PagedLockBytes::kPageSize, 2},
        {"no room, small pages", 64, true, 512, 1},
        {"no room, the save's cache", 64, true, PagedLockBytes::kPageSize, PagedLockBytes::kPageCount},
    };
    for (const auto& row : kRows) {
        SCOPED_TRACE(row.what);
        FullDisk disk(row.diskKB);
        if (!disk.Mounted()) {
            GTEST_SKIP() << "no tmpfs could be mounted (a full disk needs root)";
        }
        if (row.fill) {
            ASSERT_TRUE(disk.Fill());
        }
        const std::wstring path = disk.File(L"scene.lumo");
        HANDLE file = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        PagedLockBytes* bytes = new PagedLockBytes(file, row.pageSize, row.pageCount);
        IStorage* storage = nullptr;
        EXPECT_TRUE(SUCCEEDED(StgCreateDocfileOnILockBytes(bytes, kCreateMode, 0, &storage)));
        if (storage) {
            EXPECT_TRUE(FillStorage(storage));
            storage->Release();
        }
        EXPECT_FALSE(bytes->Finish());
        EXPECT_TRUE(bytes->Failed());
        bytes->Release();
        CloseHandle(file);
    }
}

} // namespace
