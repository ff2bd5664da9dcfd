// A scene file taken as a material library: the materials and maps its
// nodes and scene object use, each tree once, loaded through the merge's
// directory without creating anything else.
#include <files/MaterialLibrary.h>

#include <files/FileFormats.h>
#include <files/MergeLoader.h>
#include <files/OpenScene.h>
#include <files/intern/FileStrings.h>
#include <files/intern/LibraryMaterials.h>
#include <files/properties/CompoundFileCheck.h>

#include <scene/RootNode.h>
#include <scene/Scene.h>
#include <services/AppShellServices.h>
#include <services/ModeServices.h>
#include <services/MtlEditorServices.h>

#include <baskel/WStr.h>
#include <modal/ModalQuestion.h>
#include <orvane/Notify.h>
#include <orvane/builtin/Mtl.h>
#include <orvane/builtin/MtlLib.h>
#include <orvane/ids.h>

#include <algorithm>
#include <string>

namespace SceneFiles {
namespace {

constexpr int kNotifyLibraryFromSceneLoading = 36;
constexpr int kNotifyLibraryFromSceneLoaded = 37;
constexpr int IDS_LIBRARY_SCENE_OPEN_FAILED = 10157;
constexpr const wchar_t kLibrarySceneStream[] = L"Scene";
constexpr USHORT kLibrarySceneChunk = 0x2000;
constexpr SClass_ID kLibrarySceneSuperClass = 0x100;
const Class_ID kLibrarySceneClass(0x2222, 0);
constexpr SClass_ID kLibraryNodeSuperClass = 1;
const Class_ID kLibraryNodeClass(1, 0);
const Class_ID kLibraryEditorClass(0xC80, 0);
constexpr SClass_ID kLibraryMaterialSuperClass = 0xC00;
constexpr SClass_ID kLibraryMapSuperClass = 0xC10;

// Null when the class index lies outside the table, as a damaged file may have it. IsClass and
// IsMaterialOrMap take null as "no match", so callers need no test of their own.
const LoaderClassRecord* ClassOfRecord(const ObjectRecord& record, const std::vector<LoaderClassRecord>& classes)
{
    return record.classIndex < classes.size() ? &classes[record.classIndex] : nullptr;
}

bool IsClass(const LoaderClassRecord* cls, SClass_ID superClass, const Class_ID& id)
{
    return cls && cls->superClassId == superClass && Class_ID(cls->classIdA, cls->classIdB) == id;
}

bool IsMaterialOrMap(const LoaderClassRecord* cls)
{
    return cls && (cls->superClassId == kLibraryMaterialSuperClass || cls->superClassId == kLibraryMapSuperClass);
}

// Holds the scene's redraw off and the loading library for one load.
class LibrarySceneLoad {
  public:
    // The library that was loading before is kept and put back by the destructor, so a load inside
    // another one does not lose the outer library.
    LibrarySceneLoad() : m_previous(GetLoadingMtlBaseLib()) { SetLoadingMtlBaseLib(&m_loaded); }
    ~LibrarySceneLoad()
    {
        // Put back first, so that the program no longer points at m_loaded when it is emptied and
        // destroyed.
        SetLoadingMtlBaseLib(m_previous);
        // What no top took is deleted here.
        m_loaded.DeleteAll();
        // Only when Load got as far as switching redraw off; an early failure must not switch it
        // on a second time.
        if (m_redrawOff)
            EnableSceneRedraw();
        if (m_storage)
            m_storage->Release();
    }
    LibrarySceneLoad(const LibrarySceneLoad&) = delete;
    LibrarySceneLoad& operator=(const LibrarySceneLoad&) = delete;

    // Must succeed before Load, which reads from the storage opened here. On failure it tells the
    // user itself.
    bool Open(const char* path);
    bool Load(MtlBaseLib* target);

  private:
    MtlBaseLib* m_previous;
    MtlBaseLib m_loaded;
    IStorage* m_storage = nullptr;
    bool m_redrawOff = false;
};

bool LibrarySceneLoad::Open(const char* path)
{
    const WStr widePath(path);
    if (SUCCEEDED(compoundfile::OpenCheckedStorage(widePath.data(), STGM_READ | STGM_SHARE_DENY_WRITE, &m_storage)))
        return true;
    m_storage = nullptr;
    const std::string text = std::string(FileString(IDS_LIBRARY_SCENE_OPEN_FAILED)) + "\n" + path;
    ModalMessageBoxA(FilesMainWindow(), text.c_str(), GetAppTitleText(), MB_OK | MB_ICONEXCLAMATION);
    return false;
}

// Reads the directories, marks the records wanted, loads those and adds the top ones to `target`.
// Every failure simply returns false, as the destructor undoes what was begun.
bool LibrarySceneLoad::Load(MtlBaseLib* target)
{
    Scene* scene = GetScene();
    // Local to this call, so the loader is gone before the destructor releases the storage it
    // reads from.
    merge::MergeLoader loader(m_storage, scene ? scene->GetRootNode() : nullptr, true);
    if (loader.ReadDirectories() != 0)
        return false;
    DisableSceneRedraw();
    m_redrawOff = true;
    if (FAILED(loader.OpenReadStream(kLibrarySceneStream)) ||
        loader.ReadObjectDirectory(kLibrarySceneChunk, kLibrarySceneChunk) != 0)
        return false;
    // Only the marking decides what is loaded, so this must come between reading the object
    // directory and LoadMarkedRecords.
    for (int index : SceneMaterialRecords(loader.Records(), loader.ClassRecords()))
        loader.MarkRecord(index);
    if (!loader.LoadMarkedRecords()) {
        ModalMessageBoxA(FilesMainWindow(), FileString(IDS_SCENE_LOAD_ERROR), FileString(IDS_CHUNK_ERROR_TITLE),
                         MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    for (int index : TopMaterialRecords(loader.Records(), loader.ClassRecords())) {
        // A record whose object is not a MtlBase gives null here and is skipped, as is an object
        // the target already holds.
        auto* top = dynamic_cast<MtlBase*>(loader.Records()[index].object);
        if (!top || target->FindMtl(top) >= 0)
            continue;
        // The cast to Mtl holds only for the material superclass; maps come through this loop too
        // and must not reach it.
        if (top->SuperClassID() == kLibraryMaterialSuperClass)
            NameUnnamedMtls(static_cast<Mtl*>(top));
        target->Add(top);
    }
    loader.ReadConfigScriptData();
    loader.RunPostLoadCallbacks();
    loader.CloseReadStream();
    if (loader.Obsolete())
        ShowObsoleteFileWarning();
    return true;
}

} // namespace

// Walks the references from the scene object and every node, depth first with its own stack. If
// node 0 refers to 2 and 3, and 2 (no material) refers to 4, with 3 and 4 materials, the stack
// runs [3,2], [3,4], [3] and the result is 4, 3.
std::vector<int> SceneMaterialRecords(const std::vector<ObjectRecord>& records,
                                      const std::vector<LoaderClassRecord>& classes)
{
    const int count = static_cast<int>(records.size());
    // Shared by all starting points, so a material used by ten nodes is found once and circular
    // references come to an end.
    std::vector<bool> walked(records.size(), false);
    std::vector<int> found;
    std::vector<int> pending;
    for (int start = 0; start < count; ++start) {
        const LoaderClassRecord* cls = ClassOfRecord(records[start], classes);
        if (!IsClass(cls, kLibrarySceneSuperClass, kLibrarySceneClass) &&
            !IsClass(cls, kLibraryNodeSuperClass, kLibraryNodeClass))
            continue;
        // A node already reached from another is still walked as a start; its references that were
        // seen before are dropped below.
        walked[start] = true;
        pending.assign(records[start].references.rbegin(), records[start].references.rend());
        while (!pending.empty()) {
            const int id = pending.back();
            pending.pop_back();
            if (id < 0 || id >= count || walked[id])
                continue;
            walked[id] = true;
            const LoaderClassRecord* reached = ClassOfRecord(records[id], classes);
            // The walk does not pass through this class, so a material that only it refers to is
            // left out, while one that a node uses as well is still found.
            if (IsClass(reached, kLibrarySceneSuperClass, kLibraryEditorClass))
                continue;
            if (IsMaterialOrMap(reached)) {
                // Not followed further: what lies below a material belongs to its tree and is not
                // listed for its own sake.
                found.push_back(id);
                continue;
            }
            pending.insert(pending.end(), records[id].references.rbegin(), records[id].references.rend());
        }
    }
    return found;
}

// A top is a loaded material or map that no other loaded record refers to. If material 5 refers to
// map 6 and both are loaded, only 5 is returned.
std::vector<int> TopMaterialRecords(const std::vector<ObjectRecord>& records,
                                    const std::vector<LoaderClassRecord>& classes)
{
    const int count = static_cast<int>(records.size());
    std::vector<bool> referenced(records.size(), false);
    for (const ObjectRecord& record : records) {
        // Records that were not loaded do not count. The nodes that use a material are such
        // records, and their references would otherwise keep it from being a top.
        if (!record.object)
            continue;
        // Ids outside the table are ignored, and a record that refers to itself can still be a
        // top.
        for (int id : record.references)
            if (id >= 0 && id < count && &records[id] != &record)
                referenced[id] = true;
    }
    std::vector<int> tops;
    for (int i = 0; i < count; ++i) {
        if (records[i].object && !referenced[i] && IsMaterialOrMap(ClassOfRecord(records[i], classes)))
            tops.push_back(i);
    }
    return tops;
}

bool LoadSceneMaterialsAsLibrary(const char* path, MtlBaseLib* library)
{
    GetFileFormatTable().SelectProfileForFile(false, path);
    BroadcastNotification(kNotifyLibraryFromSceneLoading);
    MtlBaseLib* target = library ? library : GetMaterialLibrary();
    // Emptied before the file is opened, so a failed read leaves an empty library and not the old
    // contents.
    if (target)
        target->DeleteAll();
    if (CmdIsAnimPlaying())
        CmdStopAnimPlayback();
    bool loaded = false;
    if (target && path && *path) {
        // The block ends the load before notification 37: by then redraw is on again and the
        // previous loading library is back.
        LibrarySceneLoad load;
        loaded = load.Open(path) && load.Load(target);
    }
    BroadcastNotification(kNotifyLibraryFromSceneLoaded, loaded ? target : nullptr);
    return loaded;
}

} // namespace SceneFiles
