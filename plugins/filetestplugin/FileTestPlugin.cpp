// The scene file tests' plug-in library: one class, "Test Crate", whose
// objects the tests save, then load with the library hidden.  Its class
// list resource (FileTestPlugin.rc) lists the same class.
#include "FileTestClasses.h"

#include <orvane/ClassDesc.h>
#include <orvane/Reference.h>
#include <orvane/SceneFile.h>
#include <orvane/plugin.h>

#include <string>
#include <vector>

namespace {

// Upper bound Load accepts for the stored word count, checked before memory is sized from it. Save
// applies no limit, so data that grows past 4096 words would be written but not taken back.
constexpr DWORD kMaxDataWords = 4096;

class TestCrate : public ReferenceTarget {
  public:
    TestCrate() : m_label("crate"), m_data{0x11111111, 0x22222222, 0x33333333} {}
    // The references are dropped here, while m_refs and this class's overrides of the reference
    // methods still exist; in a base destructor, virtual calls would no longer reach them.
    ~TestCrate() override { DeleteAllRefsFromMe(); }

    SClass_ID SuperClassID() override { return TEST_CRATE_SUPER_CLASS; }
    Class_ID ClassID() override { return TEST_CRATE_CLASS; }
    int NumRefs() override { return kTestCrateSlots; }
    RefTargetHandle GetReference(int i) override { return m_refs[i]; }
    void SetReference(int i, RefTargetHandle target) override { m_refs[i] = target; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
    void DeleteThis() override { delete this; }

    int Save(ISave* isave) override
    {
        isave->BeginChunk(kTestCrateLabelChunk);
        isave->WriteNarrowString(m_label.c_str());
        isave->EndChunk();
        isave->BeginChunk(kTestCrateDataChunk);
        ULONG written = 0;
        const DWORD count = static_cast<DWORD>(m_data.size());
        // The word count goes first so that Load can size its buffer. The three default words make
        // a payload of 4 + 12 = 16 bytes.
        isave->Write(&count, sizeof count, &written);
        isave->Write(m_data.data(), count * sizeof(DWORD), &written);
        isave->EndChunk();
        return IO_OK;
    }
    int Load(ILoad* iload) override
    {
        // Chunks are told apart by id, so their order doesn't matter, and one with an unknown id
        // is closed unread.
        while (iload->OpenChunk() == IO_OK) {
            if (iload->CurrentChunkId() == kTestCrateLabelChunk) {
                char* text = nullptr;
                if (iload->ReadNarrowString(&text) == IO_OK && text)
                    m_label = text;
            } else if (iload->CurrentChunkId() == kTestCrateDataChunk) {
                DWORD count = 0;
                ULONG got = 0;
                // A count of 5000, say, fails this test and leaves m_data as it was, while Load
                // still returns IO_OK.
                if (iload->Read(&count, sizeof count, &got) == IO_OK && count <= kMaxDataWords) {
                    // Reading into a local vector keeps the old words if the read fails. A count
                    // of 0 skips the read and empties m_data.
                    std::vector<DWORD> data(count);
                    if (count == 0 || iload->Read(data.data(), count * sizeof(DWORD), &got) == IO_OK)
                        m_data.swap(data);
                }
            }
            iload->CloseChunk();
        }
        return IO_OK;
    }

  private:
    std::string m_label;
    std::vector<DWORD> m_data;
    RefTargetHandle m_refs[kTestCrateSlots] = {};
};

class TestCrateDesc : public ClassDesc {
  public:
    int IsPublic() override { return 1; }
    // The cast fixes which base the void pointer addresses, since a caller has to cast it back to
    // that same type.
    void* Create(BOOL) override { return static_cast<ReferenceTarget*>(new TestCrate); }
    const char* ClassName() override { return "Test Crate"; }
    SClass_ID SuperClassID() override { return TEST_CRATE_SUPER_CLASS; }
    Class_ID ClassID() override { return TEST_CRATE_CLASS; }
    const char* Category() override { return "Test Objects"; }
};

TestCrateDesc g_crate;

} // namespace

extern "C" {

__declspec(dllexport) const char* __cdecl orv_plugin_description()
{
    return "Lumo scene file test classes";
}

__declspec(dllexport) int __cdecl orv_plugin_class_count()
{
    return 1;
}

__declspec(dllexport) ClassDesc* __cdecl orv_plugin_class(int i)
{
    // The valid indices must agree with orv_plugin_class_count. The descriptor is a static object,
    // so callers must not delete it.
    return i == 0 ? &g_crate : nullptr;
}

__declspec(dllexport) unsigned long __cdecl orv_plugin_api_version()
{
    return ORVANE_PLUGIN_API_VERSION;
}
}
