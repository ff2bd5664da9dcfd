// Compound files in memory for the chunk tests, and the bytes of a stream.
#pragma once

#include <files/FileFormats.h>

#include <gtest/gtest.h>

#include <objidl.h>
#include <ole2.h>

#include <string>
#include <vector>

using Bytes = std::vector<BYTE>;

// A compound file on an HGLOBAL, made and released with the test.
class MemoryStorage {
  public:
    MemoryStorage()
    {
        CoInitialize(nullptr);
        EXPECT_EQ(S_OK, CreateILockBytesOnHGlobal(nullptr, TRUE, &m_bytes));
        EXPECT_EQ(S_OK, StgCreateDocfileOnILockBytes(m_bytes, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0,
                                                     &m_storage));
    }
    ~MemoryStorage()
    {
        if (m_storage)
            m_storage->Release();
        if (m_bytes)
            m_bytes->Release();
        CoUninitialize();
    }
    MemoryStorage(const MemoryStorage&) = delete;
    MemoryStorage& operator=(const MemoryStorage&) = delete;

    IStorage* Get() const { return m_storage; }

    Bytes StreamBytes(const wchar_t* name) const
    {
        Bytes bytes;
        IStream* stream = nullptr;
        if (FAILED(m_storage->OpenStream(name, nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &stream)))
            return bytes;
        BYTE block[4096];
        ULONG got = 0;
        while (SUCCEEDED(stream->Read(block, sizeof block, &got)) && got > 0)
            bytes.insert(bytes.end(), block, block + got);
        stream->Release();
        return bytes;
    }

    void PutStream(const wchar_t* name, const Bytes& bytes) const
    {
        IStream* stream = nullptr;
        ASSERT_EQ(S_OK,
                  m_storage->CreateStream(name, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, 0, &stream));
        ULONG written = 0;
        if (!bytes.empty())
            stream->Write(bytes.data(), static_cast<ULONG>(bytes.size()), &written);
        stream->Release();
    }

  private:
    ILockBytes* m_bytes = nullptr;
    IStorage* m_storage = nullptr;
};

// Chooses the profile of a test for its scope and restores the plain switch.
class ProfileScope {
  public:
    // Plain: profile 0; else the scene profile of a ".lumo" file.
    explicit ProfileScope(bool plain, bool saving = true)
    {
        FileFormatTable& table = GetFileFormatTable();
        table.SetPlainProfileSwitch(plain);
        table.SelectProfileForFile(saving, "C:\\scenes\\test.lumo");
    }
    ~ProfileScope() { GetFileFormatTable().SetPlainProfileSwitch(false); }
    ProfileScope(const ProfileScope&) = delete;
    ProfileScope& operator=(const ProfileScope&) = delete;
};

// Sets the TEMP variable of the process for a scope.
class TempVariable {
  public:
    explicit TempVariable(const std::string& value)
    {
        char old[MAX_PATH] = {};
        m_had = GetEnvironmentVariableA("TEMP", old, sizeof old) > 0;
        m_old = old;
        SetEnvironmentVariableA("TEMP", value.c_str());
    }
    ~TempVariable() { SetEnvironmentVariableA("TEMP", m_had ? m_old.c_str() : nullptr); }
    TempVariable(const TempVariable&) = delete;
    TempVariable& operator=(const TempVariable&) = delete;

  private:
    bool m_had = false;
    std::string m_old;
};

// A folder that does not exist, so nothing can be created in it.
inline std::string MissingFolder()
{
    return "C:\\no-such-folder-for-lumo-tests\\really-not";
}
