// The compound file a save builds over pages in memory is, byte for byte,
// the one the compound-file layer builds straight over a file: in memory
// throughout, spilling into the file at once, and spilling midway.
#include <lumofsave/PagedLockBytes.h>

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

// The file over pages; `spilled` tells whether the bytes went to the file
// before the end.
std::string FileMadeOverPages(const std::wstring& path, ULONGLONG limit, bool* spilled)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return "";
    PagedLockBytes* bytes = new PagedLockBytes(file, limit);
    IStorage* storage = nullptr;
    bool ok = SUCCEEDED(StgCreateDocfileOnILockBytes(bytes, kCreateMode, 0, &storage));
    if (storage) {
        ok = FillStorage(storage) && ok;
        storage->Release();
    }
    *spilled = bytes->Spilled();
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
        const char* what;
        ULONGLONG limit;
        bool spills;
    } kRows[] = {
        {"in memory", ~0ull, false},
        {"spilled at once", 0, true},
        {"spilled midway", 100000, true},
    };
    for (const auto& row : kRows) {
        SCOPED_TRACE(row.what);
        bool spilled = false;
        const std::string made = FileMadeOverPages(dir.File(L"paged.lumo"), row.limit, &spilled);
        EXPECT_EQ(spilled, row.spills);
        EXPECT_EQ(made.size(), expected.size());
        EXPECT_TRUE(made == expected);
    }
}

// Reads past the end come up short, and a size cut then grown reads zeros
// where the cut bytes were, as a file's would.
TEST(PagedLockBytesTest, ReadsStopAtTheEndAndRegrownBytesAreZero)
{
    lumotest::TempDir dir;
    HANDLE file = CreateFileW(dir.File(L"bytes").c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    PagedLockBytes* bytes = new PagedLockBytes(file, ~0ull);
    const std::vector<BYTE> data = Pattern(PagedLockBytes::kPageSize + 10, 6);
    ULARGE_INTEGER at;
    at.QuadPart = 5;
    ULONG count = 0;
    EXPECT_EQ(bytes->WriteAt(at, data.data(), static_cast<ULONG>(data.size()), &count), S_OK);
    EXPECT_EQ(count, data.size());

    std::vector<BYTE> read(64, 0xEE);
    at.QuadPart = data.size();
    EXPECT_EQ(bytes->ReadAt(at, read.data(), 64, &count), S_OK);
    EXPECT_EQ(count, 5u);
    EXPECT_EQ(read[4], data.back());
    EXPECT_EQ(read[5], 0xEE);

    ULARGE_INTEGER size;
    size.QuadPart = PagedLockBytes::kPageSize - 2;
    EXPECT_EQ(bytes->SetSize(size), S_OK);
    size.QuadPart = PagedLockBytes::kPageSize + 20;
    EXPECT_EQ(bytes->SetSize(size), S_OK);
    at.QuadPart = PagedLockBytes::kPageSize - 4;
    EXPECT_EQ(bytes->ReadAt(at, read.data(), 64, &count), S_OK);
    EXPECT_EQ(count, 24u);
    EXPECT_EQ(read[0], data[PagedLockBytes::kPageSize - 9]);
    EXPECT_EQ(read[1], data[PagedLockBytes::kPageSize - 8]);
    EXPECT_EQ(std::vector<BYTE>(read.begin() + 2, read.begin() + 24), std::vector<BYTE>(22, 0));

    STATSTG stat;
    EXPECT_EQ(bytes->Stat(&stat, STATFLAG_NONAME), S_OK);
    EXPECT_EQ(stat.cbSize.QuadPart, PagedLockBytes::kPageSize + 20);
    EXPECT_TRUE(bytes->Finish());
    bytes->Release();
    LARGE_INTEGER fileSize;
    EXPECT_TRUE(GetFileSizeEx(file, &fileSize));
    EXPECT_EQ(static_cast<ULONGLONG>(fileSize.QuadPart), PagedLockBytes::kPageSize + 20);
    CloseHandle(file);
}

} // namespace
