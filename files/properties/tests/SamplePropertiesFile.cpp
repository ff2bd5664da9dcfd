/*
 * Builds a compound file with known property values for tests to read. It empties the program's
 * property store, fills it with texts and, on request, user properties of five types, and then has
 * WriteFileProperties put the store into a new file. A stub scene and a fake viewport image stand
 * in for the program during the write and are taken out again before returning. The store is
 * shared by the whole program, so earlier values are lost and nothing here clears the sample
 * values afterwards.
 */
#include <files/properties/tests/SamplePropertiesFile.h>

#include <files/properties/FileProperties.h>
#include <files/properties/PropVariantOps.h>

#include <files/properties/tests/ThumbnailTestSupport.h>

#include <scene/SceneServices.h>

namespace {

// Passes no nodes to the callback, so the scene adds nothing of its own to the file.
class EmptyScene : public SceneServices {
  public:
    BOOL EnumSceneNodes(SceneNodeCallback*, int, int) override { return FALSE; }
};

void SetText(bool summary, PROPID id, const char* text)
{
    PROPVARIANT value;
    MakeStringValue(text, &value);
    if (summary)
        GetFileProperties()->SetSummaryProp(MakeIdSpec(id), value);
    else
        GetFileProperties()->SetDocSummaryProp(MakeIdSpec(id), value);
    ClearPropValue(&value);
}

void SetUser(const wchar_t* name, const PROPVARIANT& value)
{
    GetFileProperties()->SetUserProp(MakeNameSpec(name), value);
}

void SetUserProperties()
{
    PROPVARIANT value;
    MakeStringValue("Harbour Board", &value);
    SetUser(L"Client", value);
    // The text must be freed before the variable is used again, or the number would overwrite its
    // pointer. The later types own no memory and need no clearing.
    ClearPropValue(&value);
    value.vt = VT_I4;
    value.lVal = 1200;
    SetUser(L"Budget", value);
    value.vt = VT_R8;
    value.dblVal = 0.25;
    SetUser(L"Scale", value);
    value.vt = VT_BOOL;
    value.boolVal = VARIANT_TRUE;
    SetUser(L"Approved", value);
    value.vt = VT_FILETIME;
    value.filetime.dwHighDateTime = 0x01DB0000;
    value.filetime.dwLowDateTime = 0x12345678;
    SetUser(L"Due", value);
}

} // namespace

bool WriteSamplePropertiesFile(const wchar_t* path, bool withUserProperties)
{
    ClearFileProperties();
    SetText(true, kPidTitle, "Harbour scene");
    SetText(true, kPidSubject, "Lighthouse");
    SetText(true, kPidAuthor, "A. Modeller");
    SetText(true, kPidKeywords, "coast, night");
    SetSceneComments("Second pass on the rocks");
    SetText(false, kPidCategory, "Scenes");
    SetText(false, kPidManager, "B. Lead");
    SetText(false, kPidCompany, "Lumo Studio");

    if (withUserProperties)
        SetUserProperties();

    EmptyScene scene;
    proptest::FakeViewportImage viewport;
    viewport.SetImage(400, 300, RGB(40, 90, 160));
    InstallSceneServices(&scene);
    viewport.Install();
    IStorage* storage = nullptr;
    bool written = false;
    // STGM_CREATE replaces a file that is already at `path`.
    if (SUCCEEDED(StgCreateDocfile(path, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE, 0, &storage))) {
        FilePropertiesSaveInfo info;
        info.usedPlugins = {"prim.dlo"};
        // WriteFileProperties returns 0 on success; only then is the file committed.
        written = WriteFileProperties(storage, info) == 0 && SUCCEEDED(storage->Commit(STGC_DEFAULT));
        storage->Release();
    }
    // Runs on failure too: both stubs are locals, and the program must not keep pointers to them.
    viewport.Uninstall();
    InstallSceneServices(nullptr);
    return written;
}
