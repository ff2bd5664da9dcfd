// The streams of a scene file and their writers.
//
// "Scene": container topId (0x2000; 0x2005 in a material library) with,
// under a scrambling profile, 0x21E0 (u32 format id) first, then one
// container per object of the object table, its id the object's class
// index (0x2032/0x2033 for derived objects), holding 0x2140 per note
// track, 0x2150 the app data, 0x2034 (one i32 reference id per slot, -1 for
// none) or 0x2035 (u32 slot count, then i32 slot and i32 id per set slot,
// when fewer than half the slots are set), 0x21B0 the custom attributes,
// then the object's own chunks (a stand-in's kept bytes).
// "DllDirectory": 0x21C0 (u32 version word), 0x21D0 (per-file value),
// per library a container 0x2038 of 0x2039 (W description) and 0x2037 (W
// file name), 0x21D0 (0).  Material libraries write no 0x21D0.
// "ClassDirectory3" ("ClassDirectory2" for the previous format): per class
// a container 0x2040 of 0x2060 (i32 library index, Class_ID as two u32,
// u32 SuperClassID) and 0x2042 (W class name), scrambled with the force
// flag.
// "ClassData": per class with data a container 0x2100 of 0x2110 (Class_ID
// as two u32, u32 SuperClassID; force flag) and 0x2120 (the class's own
// save); the whole stream is an opaque block.
#include <files/SceneSaver.h>

#include <files/FileFormats.h>
#include <files/UnknownClasses.h>
#include <files/intern/FileStrings.h>
#include <files/intern/SceneChunkIds.h>
#include <files/intern/TempFile.h>

#include <scene/Scene.h>
#include <services/AnimationServices.h>
#include <services/AppShellServices.h>
#include <services/CmdPanelServices.h>
#include <services/ModeServices.h>
#include <services/RenderServices.h>
#include <services/ViewportServices.h>

#include <baskel/Assert.h>
#include <baskel/CStr.h>
#include <baskel/WStr.h>
#include <modal/ModalQuestion.h>
#include <orvane/AnimChunks.h>
#include <orvane/AnimProperty.h>
#include <orvane/ClassDesc.h>
#include <orvane/CoreInterface.h>
#include <orvane/DllDir.h>
#include <orvane/Interface.h>
#include <orvane/Log.h>
#include <orvane/NoteTrack.h>
#include <orvane/Object.h>
#include <orvane/builtin/StandIn.h>
#include <orvane/ids.h>
#include <ombra/Ombra.h>
#include <quenta/SceneData.h>

#include <algorithm>
#include <cstdio>
#include <string>

using namespace scenechunks;

namespace {

// 4200 in the high word.
constexpr DWORD kLibraryDirectoryVersion = 0x10680069;
// Every class of the class directory, public or not.
constexpr int kAllClasses = 3;
// The class whose references are never saved (one empty slot is written).
const Class_ID kUnsavedReferencesClass(0x92AAB38C, 0);

constexpr const char* kUnknownClass = " Unknown class: SuperID =0x%X, ClassID =(0x%X,0x%X) ";
constexpr const char* kUnknownSuperClass = " Unknown Super Class: SuperID =0x%X, ClassID =(0x%X,0x%X) ";
// The prefix of the temporary file a single-stream file is made under.
constexpr const char* kSaveTempPrefix = "sv";

// Lists the objects of the scene in the table, each once, in the order of
// the walk, and marks every maker met with A_WORK1.  The table (and, for a
// maker that is not a target, a short list) is the walk's record of what
// it met, so a flag left set by earlier work hides nothing: one walk gives
// the order and the flags of clearing A_WORK1 in the hierarchy and then
// walking with the flag as the mark, without allocating per object.
class TableWalk : public RefEnumProc {
  public:
    TableWalk(ObjectTable* table, SceneSaver* saver) : m_table(table), m_saver(saver) {}
    int proc(ReferenceMaker* maker) override
    {
        if (maker->IsRefTarget())
            m_saver->AddObjectClass(static_cast<ReferenceTarget*>(maker));
        return REF_ENUM_CONTINUE;
    }
    bool CheckIfAndSetVisited(ReferenceMaker* maker) override
    {
        bool met = false;
        if (maker->IsRefTarget()) {
            met = !m_table->AddOnce(static_cast<ReferenceTarget*>(maker));
        } else {
            met = std::find(m_makers.begin(), m_makers.end(), maker) != m_makers.end();
            if (!met)
                m_makers.push_back(maker);
        }
        maker->SetAFlag(A_WORK1);
        return met;
    }

  private:
    ObjectTable* m_table;
    SceneSaver* m_saver;
    std::vector<ReferenceMaker*> m_makers;
};

// Keeps the opaque-block flag set for a scope.
class OpaqueBlock {
  public:
    OpaqueBlock() : m_was(GetFileFormatTable().OpaqueBlock()) { GetFileFormatTable().SetOpaqueBlock(true); }
    ~OpaqueBlock() { GetFileFormatTable().SetOpaqueBlock(m_was); }
    OpaqueBlock(const OpaqueBlock&) = delete;
    OpaqueBlock& operator=(const OpaqueBlock&) = delete;

  private:
    bool m_was;
};

void WriteDword(ISave* isave, DWORD value)
{
    ULONG written = 0;
    isave->Write(&value, sizeof value, &written);
}

} // namespace

// ---- the object table ----

IOResult SceneSaver::WriteSceneStream(ReferenceTarget* root, const wchar_t* name, USHORT topId, int targetVersion)
{
    m_targetVersion = targetVersion;
    m_objects.Clear();
    // A save without a scene would replace the user's file with an empty
    // one and report success: it fails before any stream is made.
    if (!root)
        return IO_ERROR;
    TableWalk walk(&m_objects, this);
    root->EnumRefHierarchy(walk);
    if (FAILED(OpenWriteStream(name)))
        return IO_ERROR;
    IOResult result = WriteObjects(topId);
    if (CloseWriteStream() != 0)
        result = IO_ERROR;
    return result;
}

void SceneSaver::AddObjectClass(ReferenceTarget* object)
{
    // A stand-in gets the record of the class it stands for when its chunk
    // is written (ClassIndexOf); a record of the stand-in class itself would
    // name a class no file should ask for.
    if (!GetStandInInterface(object))
        AddClassRecord(object->SuperClassID(), object->ClassID());
}

int SceneSaver::AddClassRecord(SClass_ID superClassId, Class_ID classId)
{
    if (superClassId == GEN_DERIVOB_CLASS_ID)
        return -1;
    for (size_t i = 0; i < m_classes.size(); ++i) {
        const ClassRecord& r = m_classes[i];
        if (r.superClassId == superClassId && r.classIdA == classId.PartA() && r.classIdB == classId.PartB())
            return static_cast<int>(i);
    }
    DllDir* dir = GetCoreDllDir();
    SubClassList* list = dir ? dir->ClassDir().GetClassList(superClassId) : nullptr;
    const int at = list ? list->FindClass(classId) : -1;
    if (at < 0) {
        char text[128];
        snprintf(text, sizeof text, list ? kUnknownClass : kUnknownSuperClass, static_cast<unsigned>(superClassId),
                 static_cast<unsigned>(classId.PartA()), static_cast<unsigned>(classId.PartB()));
        ModalMessageBoxA(FilesMainWindow(), text, FileString(IDS_CHUNK_WARNING_CAPTION), MB_OK | MB_ICONWARNING);
        return -1;
    }
    ClassEntry& entry = (*list)[at];
    ClassRecord record;
    record.dllIndex = AddDllRecord(entry.DllNumber());
    record.name = WStr(entry.ClassName()).data();
    record.classIdA = classId.PartA();
    record.classIdB = classId.PartB();
    record.superClassId = superClassId;
    m_classes.push_back(record);
    return static_cast<int>(m_classes.size()) - 1;
}

int SceneSaver::AddDllRecord(int libraryIndex)
{
    if (libraryIndex < 0)
        return -1;
    for (size_t i = 0; i < m_dlls.size(); ++i) {
        if (m_dlls[i].directoryIndex == libraryIndex)
            return static_cast<int>(i);
    }
    DllDir* dir = GetCoreDllDir();
    if (!dir || libraryIndex >= dir->Count())
        return -1;
    const DllDesc& library = (*dir)[libraryIndex];
    DllRecord record;
    record.fileName = WStr(library.fileName.c_str()).data();
    record.description = WStr(library.description.c_str()).data();
    record.directoryIndex = libraryIndex;
    m_dlls.push_back(record);
    return static_cast<int>(m_dlls.size()) - 1;
}

// A stand-in is written under the class it stands for, with the name and
// library the load that made it registered, so that the file still names
// the plug-in it needs.
int SceneSaver::StandInClassIndex(SClass_ID superClassId, Class_ID classId)
{
    for (size_t i = 0; i < m_classes.size(); ++i) {
        const ClassRecord& r = m_classes[i];
        if (r.superClassId == superClassId && r.classIdA == classId.PartA() && r.classIdB == classId.PartB())
            return static_cast<int>(i);
    }
    ClassRecord record;
    record.classIdA = classId.PartA();
    record.classIdB = classId.PartB();
    record.superClassId = superClassId;
    if (const UnknownClass* known = FindUnknownClass(superClassId, classId.PartA(), classId.PartB())) {
        record.name = known->name;
        const std::vector<UnknownLibrary>& libraries = UnknownLibraryTable();
        if (known->libraryIndex >= 0 && known->libraryIndex < static_cast<int>(libraries.size()))
            record.dllIndex = AddUnknownDllRecord(libraries[known->libraryIndex]);
    }
    m_classes.push_back(record);
    return static_cast<int>(m_classes.size()) - 1;
}

int SceneSaver::AddUnknownDllRecord(const UnknownLibrary& library)
{
    for (size_t i = 0; i < m_dlls.size(); ++i) {
        if (m_dlls[i].directoryIndex < 0 && m_dlls[i].fileName == library.fileName)
            return static_cast<int>(i);
    }
    DllRecord record;
    record.fileName = library.fileName;
    record.description = library.description;
    m_dlls.push_back(record);
    return static_cast<int>(m_dlls.size()) - 1;
}

USHORT SceneSaver::ClassIndexOf(ReferenceTarget* target)
{
    if (!target)
        return 0xFFFF;
    if (IStandIn* standIn = GetStandInInterface(target))
        return static_cast<USHORT>(StandInClassIndex(standIn->StandInSuperClassID(), standIn->StandInClassID()));
    const SClass_ID superClassId = target->SuperClassID();
    const Class_ID classId = target->ClassID();
    if (superClassId == GEN_DERIVOB_CLASS_ID) {
        if (classId == derivObjClassID)
            return kDerivedObjectChunk;
        if (classId == WSMDerivObjClassID)
            return kSpaceWarpDerivedObjectChunk;
        DbgAssert(!"a derived object of an unknown class");
    }
    for (size_t i = 0; i < m_classes.size(); ++i) {
        const ClassRecord& r = m_classes[i];
        if (r.superClassId == superClassId && r.classIdA == classId.PartA() && r.classIdB == classId.PartB())
            return static_cast<USHORT>(i);
    }
    return 0xFFFF;
}

// ---- the Scene stream ----

IOResult SceneSaver::WriteObjects(USHORT topId)
{
    BeginChunk(topId);
    FileFormatTable& table = GetFileFormatTable();
    if (m_fileKind == kSceneFileKind && table.ProfileScrambles(FileFormatTable::kScrambleFormatChunk)) {
        BeginChunk(kFormatIdChunk);
        WriteDword(this, table.CurrentFormatId());
        EndChunk();
    }
    for (int i = 0; i < m_objects.Count() && m_error == kWriteOk; ++i) {
        m_writing = i;
        WriteObject(m_objects.At(i));
    }
    m_writing = -1;
    EndChunk();
    return m_error == kWriteOk ? IO_OK : IO_ERROR;
}

void SceneSaver::WriteObject(ReferenceTarget* object)
{
    BeginChunk(ClassIndexOf(object));
    for (int t = 0; t < object->NumNoteTracks() && m_error == kWriteOk; ++t) {
        BeginChunk(NOTETRACK_CHUNK);
        object->GetNoteTrack(t)->Save(this);
        EndChunk();
    }
    if (AnimAppData* appData = object->GetAppData()) {
        OpaqueBlock opaque;
        BeginChunk(APPDATA_CHUNK);
        appData->Save(this);
        EndChunk();
    }
    WriteReferences(object);
    const int depth = ChunkDepth();
    if (IStandIn* standIn = GetStandInInterface(object)) {
        if (standIn->KeptLength() > 0 && standIn->WriteKept(this) != IO_OK)
            m_error = kStreamError;
        // The kept bytes are the chunks of the object it stands for.
        if (!m_open.empty())
            m_open.back().kind = ChunkKind::Container;
    } else {
        if (object->GetCustAttribContainer()) {
            object->ClearAFlag(A_WORK3);
            BeginChunk(kCustomAttributesChunk);
            object->ReferenceMaker::Save(this);
            EndChunk();
        }
        object->SetAFlag(A_WORK3);
        object->Save(this);
        object->ClearAFlag(A_WORK3);
    }
    if (ChunkDepth() != depth) {
        CStr className;
        object->GetClassName(className);
        char text[256];
        snprintf(text, sizeof text, kUnbalancedBeginChunk, className.data());
        LogChunkError(text, IDS_CHUNK_WARNING_CAPTION);
        while (ChunkDepth() > depth)
            EndChunk();
    }
    EndChunk();
}

void SceneSaver::WriteReferences(ReferenceTarget* object)
{
    std::vector<RefTargetHandle>& slots = m_references;
    slots.clear();
    if (object->SuperClassID() == GEN_DERIVOB_CLASS_ID) {
        if (DerivedObject* derived = dynamic_cast<DerivedObject*>(object))
            derived->SaveGetRefs(slots);
    } else if (object->SuperClassID() == SYSTEM_CLASS_ID && object->ClassID() == kUnsavedReferencesClass) {
        slots.push_back(nullptr);
    } else {
        for (int i = 0; i < object->NumRefs(); ++i)
            slots.push_back(object->GetReference(i));
    }
    if (slots.empty())
        return;
    DWORD set = 0;
    for (RefTargetHandle target : slots)
        set += target ? 1 : 0;
    if (set < slots.size() / 2) {
        BeginChunk(kSparseReferencesChunk);
        WriteDword(this, static_cast<DWORD>(slots.size()));
        for (size_t i = 0; i < slots.size(); ++i) {
            if (!slots[i])
                continue;
            WriteDword(this, static_cast<DWORD>(i));
            WriteDword(this, static_cast<DWORD>(RefIdOf(slots[i])));
        }
    } else {
        BeginChunk(kDenseReferencesChunk);
        for (RefTargetHandle target : slots)
            WriteDword(this, static_cast<DWORD>(RefIdOf(target)));
    }
    EndChunk();
}

// ---- the directories and class data ----

IOResult SceneSaver::WriteLibraryDirectory()
{
    if (HaveScriptedCustAttribDefs()) {
        if (FAILED(OpenWriteStream(kScriptedDefsStream)))
            return IO_ERROR;
        const IOResult saved = SaveScriptedCustAttribDefs(this);
        if (saved != IO_OK) {
            CloseWriteStream();
            return saved;
        }
        if (CloseWriteStream() != 0)
            return IO_ERROR;
    }
    // A directory that cannot be made fails the save, so that it is
    // reported, rather than leaving a file without it.
    if (FAILED(OpenWriteStream(kLibraryDirectoryStream)))
        return IO_ERROR;
    BeginChunk(kVersionChunk);
    WriteDword(this, kLibraryDirectoryVersion);
    EndChunk();
    WritePerFileValue(false);
    for (const DllRecord& record : m_dlls) {
        BeginChunk(kLibraryChunk);
        BeginChunk(kLibraryDescriptionChunk);
        WriteWideString(record.description.c_str());
        EndChunk();
        BeginChunk(kLibraryFileChunk);
        WriteWideString(record.fileName.c_str());
        EndChunk();
        EndChunk();
        if (m_error != kWriteOk) {
            CloseWriteStream();
            return IO_ERROR;
        }
    }
    WritePerFileValue(true);
    return CloseWriteStream() != 0 || m_error != kWriteOk ? IO_ERROR : IO_OK;
}

IOResult SceneSaver::WriteClassDirectory()
{
    const wchar_t* name =
        m_targetVersion == SAVE_VERSION_PREVIOUS ? kPreviousClassDirectoryStream : kClassDirectoryStream;
    if (FAILED(OpenWriteStream(name)))
        return IO_ERROR;
    for (const ClassRecord& record : m_classes) {
        ForceScramble force;
        BeginChunk(kClassChunk);
        BeginChunk(kClassHeaderChunk);
        WriteDword(this, static_cast<DWORD>(record.dllIndex));
        WriteDword(this, record.classIdA);
        WriteDword(this, record.classIdB);
        WriteDword(this, record.superClassId);
        EndChunk();
        BeginChunk(kClassNameChunk);
        WriteWideString(record.name.c_str());
        EndChunk();
        EndChunk();
        if (m_error != kWriteOk) {
            CloseWriteStream();
            return IO_ERROR;
        }
    }
    return CloseWriteStream() != 0 ? IO_ERROR : IO_OK;
}

IOResult SceneSaver::WriteClassData()
{
    OpaqueBlock opaque;
    if (FAILED(OpenWriteStream(kClassDataStream)))
        return IO_ERROR;
    DllDir* dir = GetCoreDllDir();
    bool stopped = false;
    for (int l = 0; dir && l < dir->ClassDir().Count() && !stopped; ++l) {
        SubClassList& list = dir->ClassDir()[l];
        for (int i = list.GetFirst(kAllClasses); i >= 0 && !stopped; i = list.GetNext(kAllClasses)) {
            ClassDesc* cd = list[i].CD();
            if (!cd || !cd->NeedsToSave())
                continue;
            BeginChunk(kClassDataChunk);
            {
                ForceScramble force;
                BeginChunk(kClassDataHeaderChunk);
                const Class_ID classId = cd->ClassID();
                WriteDword(this, classId.PartA());
                WriteDword(this, classId.PartB());
                WriteDword(this, cd->SuperClassID());
                EndChunk();
            }
            BeginChunk(kClassDataBodyChunk);
            cd->Save(this);
            EndChunk();
            EndChunk();
            stopped = m_error != kWriteOk;
        }
    }
    return CloseWriteStream() != 0 || stopped ? IO_ERROR : IO_OK;
}

// ---- the Config stream ----
//
// Top-level blocks in this order: 0x21D0 (new per-file value), 0x2090 (u32
// hide-by-category bits), 0x20E0 snaps and grids, 0x20A0 track view
// layouts, 0x20B0 time configuration, 0x2130 the Hierarchy task, 0x2080
// viewports, 0x21D0 (new value), 0x2160 render settings, 0x21A0 global
// utility plug-ins (when their manager exists), 0x2180 scripting data (an
// opaque block), 0x21D0 (0).

namespace {

constexpr const char* kConfigBlockOwner = "ViewPanel";

using BlockWriter = IOResult (*)(ISave*);

const struct {
    USHORT id;
    BlockWriter write;
} kServiceBlocks[] = {
    {kSnapChunk, SaveSnapSettings},
    {kTrackViewLayoutsChunk, SaveTrackViewLayouts},
    {kTimeConfigurationChunk, SaveTimeConfiguration},
    {kHierarchyTaskChunk, SaveHierarchyTask},
    {kViewportChunk, SaveViewportConfig},
};

} // namespace

IOResult SceneSaver::WriteConfigStream()
{
    // A stream that cannot be made fails the save, so that it is reported.
    if (FAILED(OpenWriteStream(kConfigStream)))
        return IO_ERROR;
    m_open.clear();
    const auto stop = [this]() {
        CloseWriteStream();
        return IO_ERROR;
    };
    WritePerFileValue(false);
    Scene* scene = GetScene();
    BeginChunk(kHideByCategoryChunk);
    WriteDword(this, static_cast<DWORD>(scene ? scene->GetHideByCategoryFlags() : 0));
    EndChunk();
    if (m_error != kWriteOk)
        return stop();
    for (const auto& block : kServiceBlocks) {
        BeginChunk(block.id);
        block.write(this);
        EndChunk();
        if (m_error != kWriteOk)
            return stop();
    }
    WritePerFileValue(false);
    BeginChunk(kRenderSettingsChunk);
    SaveRenderGlobals(this);
    EndChunk();
    if (m_error != kWriteOk)
        return stop();
    if (gupManager) {
        // The manager writes its own chunk.
        gupManager->Save(this);
        if (m_error != kWriteOk)
            return stop();
    }
    {
        OpaqueBlock opaque;
        BeginChunk(kScriptDataChunk);
        SaveKIVScriptData(this);
        EndChunk();
    }
    if (m_error != kWriteOk)
        return stop();
    WritePerFileValue(true);
    if (CloseWriteStream() != 0)
        return IO_ERROR;
    if (ChunkDepth() != 0) {
        char text[128];
        snprintf(text, sizeof text, kUnbalancedBeginChunk, kConfigBlockOwner);
        LogChunkError(text, IDS_CHUNK_WARNING_CAPTION);
        return IO_ERROR;
    }
    return m_error == kWriteOk ? IO_OK : IO_ERROR;
}

// ---- material libraries and other single-stream files ----

void ReportFileWriteFailure()
{
    const char* title = GetAppTitleText();
    const char* text = FileString(IDS_FILE_WRITE_FAILED);
    if (LogSys* log = GetCoreLog())
        log->LogEntry(SYSLOG_ERROR, TRUE, title, "%s", text);
    else
        CoreLogEntry(SYSLOG_ERROR, title, text);
}

IOResult SaveStreamToFile(ReferenceTarget* root, const char* path, const wchar_t* streamName, USHORT topId,
                          int fileKind)
{
    TempFile temp;
    const std::string target = path ? path : "";
    const size_t slash = target.find_last_of("\\/");
    const std::string folder = slash == std::string::npos ? std::string(".") : target.substr(0, slash);
    // The compound file is made beside the target so that the final move is
    // a rename on one volume.
    if (target.empty() || !temp.CreateIn(folder, kSaveTempPrefix)) {
        ReportFileWriteFailure();
        return IO_ERROR;
    }
    const std::string tempPath = temp.Path();
    temp.Close();
    IStorage* storage = nullptr;
    const WStr widePath(tempPath.c_str());
    bool ok =
        SUCCEEDED(StgCreateDocfile(widePath.data(), STGM_CREATE | STGM_SHARE_EXCLUSIVE | STGM_READWRITE, 0, &storage));
    if (ok) {
        SceneSaver saver(storage, fileKind, false);
        ok = saver.WriteSceneStream(root, streamName, topId, 0) == IO_OK && saver.WriteLibraryDirectory() == IO_OK &&
             saver.WriteClassDirectory() == IO_OK;
    }
    if (storage)
        storage->Release();
    if (ok)
        ok = MoveFileExA(tempPath.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    if (!ok) {
        DeleteFileA(tempPath.c_str());
        ReportFileWriteFailure();
        return IO_ERROR;
    }
    temp.Forget();
    return IO_OK;
}
