// The sample file read back through the system's own property-set reader,
// the one other Windows programs use.
//
// Under Wine 8 that reader manages the summary set only: it takes nothing
// of a document summary stream that carries the user-defined section after
// its own (as Windows writes it), and it crashes on the contents list's
// vector of texts, which every saved file has.  The document summary is
// checked with olefile and our own decoder instead (check_properties.py).
#include <files/properties/tests/SamplePropertiesFile.h>

#include <testsupport/LumoTest.h>

#include <gtest/gtest.h>

#include <objbase.h>
#include <propidl.h>

#include <string>

namespace {

// {F29F85E0-4FF9-1068-AB91-08002B27B3D9}
const FMTID kSummary = {0xF29F85E0, 0x4FF9, 0x1068, {0xAB, 0x91, 0x08, 0x00, 0x2B, 0x27, 0xB3, 0xD9}};

class SystemReader {
  public:
    explicit SystemReader(const std::wstring& path)
    {
        if (SUCCEEDED(StgOpenStorage(path.c_str(), nullptr, STGM_READ | STGM_SHARE_DENY_WRITE, nullptr, 0, &m_storage)))
            m_storage->QueryInterface(IID_IPropertySetStorage, reinterpret_cast<void**>(&m_sets));
    }
    ~SystemReader()
    {
        if (m_sets)
            m_sets->Release();
        if (m_storage)
            m_storage->Release();
    }
    bool Ok() const { return m_sets != nullptr; }

    // The property of a set as the system reads it; VT_EMPTY when absent.
    PROPVARIANT Read(const FMTID& fmtid, PROPID id)
    {
        PROPVARIANT value;
        PropVariantInit(&value);
        IPropertyStorage* set = nullptr;
        if (FAILED(m_sets->Open(fmtid, STGM_READ | STGM_SHARE_EXCLUSIVE, &set)))
            return value;
        PROPSPEC spec{};
        spec.ulKind = PRSPEC_PROPID;
        spec.propid = id;
        set->ReadMultiple(1, &spec, &value);
        set->Release();
        return value;
    }
    std::string Text(const FMTID& fmtid, PROPID id)
    {
        PROPVARIANT value = Read(fmtid, id);
        std::string text =
            value.vt == VT_LPSTR && value.pszVal ? value.pszVal : "<type " + std::to_string(value.vt) + ">";
        PropVariantClear(&value);
        return text;
    }

  private:
    IStorage* m_storage = nullptr;
    IPropertySetStorage* m_sets = nullptr;
};

TEST(SystemPropertyReader, ReadsTheSummaryWeWriteWithItsThumbnail)
{
    lumotest::TempDir dir;
    std::wstring path = dir.File(L"sample.lumo");
    ASSERT_TRUE(WriteSamplePropertiesFile(path.c_str()));
    SystemReader reader(path);
    ASSERT_TRUE(reader.Ok());

    const struct {
        PROPID id;
        const char* text;
    } kTexts[] = {
        {2, "Harbour scene"},
        {3, "Lighthouse"},
        {4, "A. Modeller"},
        {5, "coast, night"},
        {6, "Second pass on the rocks"},
    };
    for (const auto& row : kTexts)
        EXPECT_EQ(reader.Text(kSummary, row.id), row.text) << row.id;

    PROPVARIANT thumbnail = reader.Read(kSummary, 17);
    ASSERT_EQ(thumbnail.vt, VT_CF);
    EXPECT_EQ(thumbnail.pclipdata->ulClipFmt, -1);
    EXPECT_GT(thumbnail.pclipdata->cbSize, 16u);
    PropVariantClear(&thumbnail);
}

} // namespace
