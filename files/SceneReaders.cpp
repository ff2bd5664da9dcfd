// The readers of the streams SceneStreams.cpp writes: the library and
// class directories (each class matched against the loaded plug-ins), the
// class data and the Scene stream with its objects and references.
//
// A damaged file never takes the reader outside its bytes: chunk headers
// are checked by SceneLoader, counts are taken from the bytes actually
// left, and an object of a class the file does not describe is skipped
// with an empty record, so that the reference ids of the objects after it
// stay right.
#include <files/SceneLoader.h>

#include <files/FileFormats.h>
#include <files/UnknownClasses.h>
#include <files/intern/FileStrings.h>
#include <files/intern/SceneChunkIds.h>
#include <files/properties/CompoundFileCheck.h>
#include <files/properties/FileProperties.h>

#include <scene/Node.h>
#include <services/AnimationServices.h>
#include <services/AppShellServices.h>
#include <services/CmdPanelServices.h>
#include <services/FileServices.h>
#include <services/ModeServices.h>
#include <services/RenderServices.h>
#include <services/ViewportServices.h>

#include <baskel/CStr.h>
#include <baskel/WStr.h>
#include <orvane/AnimChunks.h>
#include <orvane/AnimProperty.h>
#include <orvane/ClassDesc.h>
#include <orvane/CoreInterface.h>
#include <orvane/DllDir.h>
#include <orvane/Log.h>
#include <orvane/NoteTrack.h>
#include <orvane/Object.h>
#include <orvane/builtin/StandIn.h>
#include <orvane/ids.h>
#include <ombra/Ombra.h>
#include <quenta/SceneData.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

using namespace scenechunks;

namespace {

// Older top chunks that also hold a scene.
constexpr USHORT kOlderSceneChunks[] = {0x2000, 0x2001, 0x2003, 0x2004, 0x2006};
// The library of a class that was not found.
constexpr int kLibraryMissing = 0;
// More slots than a stand-in may keep is damage.
constexpr DWORD kMaxReferenceSlots = static_cast<DWORD>(kMaxStandInRefs);
// The program's own folder (Interface::GetDir).
constexpr int kProgramDir = 18;

const wchar_t* const kClassDirectoryStreams[] = {kClassDirectoryStream, kPreviousClassDirectoryStream,
                                                 kFirstClassDirectoryStream};

constexpr const char* kNoStandIn = " Unknown class, no stand-in: SuperID =0x%X, ClassID =(0x%X,0x%X) ";
constexpr const char* kSkippedObject = "Object of class index 0x%X skipped: the file has no class for it";
constexpr const char* kRefusedReference = "Reference %d of a %s left empty: it cannot hold the %s the file names";

// Keeps the opaque-block flag set for a scope.
class OpaqueRead {
  public:
    OpaqueRead() : m_was(GetFileFormatTable().OpaqueBlock()) { GetFileFormatTable().SetOpaqueBlock(true); }
    ~OpaqueRead() { GetFileFormatTable().SetOpaqueBlock(m_was); }
    OpaqueRead(const OpaqueRead&) = delete;
    OpaqueRead& operator=(const OpaqueRead&) = delete;

  private:
    bool m_was;
};

// Opens the next chunk of the list: false at its end.  A damaged header
// also ends the list, but as a read error in `result`, so that a directory
// cut short is never taken for a whole one.
bool OpenNextChunk(ILoad* iload, IOResult* result)
{
    const IOResult opened = iload->OpenChunk();
    if (opened == IO_ERROR)
        *result = IO_ERROR;
    return opened == IO_OK;
}

bool ReadDword(ILoad* iload, DWORD* value)
{
    ULONG got = 0;
    return iload->Read(value, sizeof *value, &got) == IO_OK && got == sizeof *value;
}

void LogError(const char* text)
{
    LogChunkError(text, IDS_CHUNK_ERROR_TITLE);
}

void LogNoClassDirectory()
{
    const char* text = FileString(IDS_NO_CLASS_DIRECTORY);
    if (LogSys* log = GetCoreLog())
        log->LogEntry(SYSLOG_ERROR, FALSE, FileString(IDS_CHUNK_ERROR_TITLE), "%s", text);
    else
        CoreLogEntry(SYSLOG_ERROR, FileString(IDS_CHUNK_ERROR_TITLE), text);
}

} // namespace

// ---- the unknown-class tables ----

std::vector<UnknownClass>& UnknownClassTable()
{
    static std::vector<UnknownClass> s_classes;
    return s_classes;
}

std::vector<UnknownLibrary>& UnknownLibraryTable()
{
    static std::vector<UnknownLibrary> s_libraries;
    return s_libraries;
}

void ClearUnknownClassTables()
{
    UnknownClassTable().clear();
    UnknownLibraryTable().clear();
}

const UnknownClass* FindUnknownClass(DWORD superClassId, DWORD classIdA, DWORD classIdB)
{
    for (const UnknownClass& known : UnknownClassTable()) {
        if (known.superClassId == superClassId && known.classIdA == classIdA && known.classIdB == classIdB)
            return &known;
    }
    return nullptr;
}

int SceneLoader::RegisterUnknownClass(const LoaderClassRecord& record)
{
    if (const UnknownClass* known = FindUnknownClass(record.superClassId, record.classIdA, record.classIdB))
        return known->libraryIndex;
    UnknownClass added;
    added.classIdA = record.classIdA;
    added.classIdB = record.classIdB;
    added.superClassId = record.superClassId;
    added.name = record.name;
    if (record.libraryIndex >= 0 && record.libraryIndex < static_cast<int>(m_libraryRecords.size())) {
        const LoaderLibraryRecord& library = m_libraryRecords[record.libraryIndex];
        std::vector<UnknownLibrary>& libraries = UnknownLibraryTable();
        for (size_t i = 0; i < libraries.size() && added.libraryIndex < 0; ++i) {
            if (libraries[i].fileName == library.fileName)
                added.libraryIndex = static_cast<int>(i);
        }
        if (added.libraryIndex < 0) {
            libraries.push_back({library.fileName, library.description});
            added.libraryIndex = static_cast<int>(libraries.size()) - 1;
        }
    }
    UnknownClassTable().push_back(added);
    return added.libraryIndex;
}

// ---- the directories ----

int SceneLoader::ReadDirectories()
{
    if (ReadLibraryDirectory() != IO_OK || ReadClassDirectory() != IO_OK)
        return 2;
    if (m_unknownClasses && !SceneFiles::ShowUnsupportedObjectsDialog(this))
        return 1;
    return 0;
}

IOResult SceneLoader::ReadLibraryDirectory()
{
    if (SUCCEEDED(OpenReadStream(kScriptedDefsStream))) {
        const IOResult loaded = LoadScriptedCustAttribDefs(this);
        CloseReadStream();
        if (loaded != IO_OK)
            return IO_ERROR;
    }
    if (FAILED(OpenReadStream(kLibraryDirectoryStream)))
        return IO_ERROR;
    IOResult result = IO_OK;
    while (result == IO_OK && OpenNextChunk(this, &result)) {
        switch (CurrentChunkId()) {
        case kLibraryChunk:
            result = ReadLibraryChunk();
            break;
        case kVersionChunk: {
            DWORD version = 0;
            if (ReadDword(this, &version))
                m_fileVersion = version;
            else
                result = IO_ERROR;
            break;
        }
        case kPerFileValueChunk:
            result = ReadPerFileValue();
            break;
        default:
            break;
        }
        if (CloseChunk() != IO_OK)
            result = IO_ERROR;
    }
    CloseReadStream();
    return result;
}

IOResult SceneLoader::ReadLibraryChunk()
{
    LoaderLibraryRecord record;
    IOResult result = IO_OK;
    while (result == IO_OK && OpenNextChunk(this, &result)) {
        wchar_t* text = nullptr;
        const USHORT id = CurrentChunkId();
        if (id == kLibraryFileChunk || id == kLibraryDescriptionChunk) {
            result = ReadWideString(&text);
            if (result == IO_OK)
                (id == kLibraryFileChunk ? record.fileName : record.description) = text;
        }
        if (CloseChunk() != IO_OK)
            result = IO_ERROR;
    }
    m_libraryRecords.push_back(record);
    return result;
}

IOResult SceneLoader::ReadClassDirectory()
{
    bool opened = false;
    for (size_t i = 0; i < sizeof kClassDirectoryStreams / sizeof kClassDirectoryStreams[0] && !opened; ++i) {
        opened = SUCCEEDED(OpenReadStream(kClassDirectoryStreams[i]));
        if (opened && i > 0)
            MarkObsoleteFile();
    }
    const auto fail = [this]() {
        CloseReadStream();
        m_obsolete = false;
        LogNoClassDirectory();
        return IO_ERROR;
    };
    if (!opened)
        return fail();
    DllDir* dir = GetCoreDllDir();
    IOResult next = IO_OK;
    while ((next = OpenChunk()) == IO_OK) {
        LoaderClassRecord record;
        if (CurrentChunkId() == kClassChunk && ReadClassChunk(&record) != IO_OK)
            return fail();
        const Class_ID classId(record.classIdA, record.classIdB);
        ClassEntry* entry = dir ? dir->ClassDir().FindClassEntry(record.superClassId, classId) : nullptr;
        if (entry && !entry->IsLoaded()) {
            // The library was deferred: load it now, from the program's folder
            // when its own path fails.
            const std::string path = (*dir)[entry->DllNumber()].Path();
            BOOL loaded = dir->LoadADll(path.c_str());
            if (!loaded) {
                char current[MAX_PATH] = {};
                GetCurrentDirectoryA(MAX_PATH, current);
                if (SetCurrentDirectoryA(GetDir(kProgramDir)))
                    loaded = dir->LoadADll(path.c_str());
                SetCurrentDirectoryA(current);
            }
            entry = dir->ClassDir().FindClassEntry(record.superClassId, classId);
            if (!loaded || !entry || !entry->IsLoaded())
                return fail();
        }
        record.cd = entry ? entry->CD() : nullptr;
        if (!record.cd) {
            if (record.libraryIndex >= 0 && record.libraryIndex < static_cast<int>(m_libraryRecords.size()))
                m_libraryRecords[record.libraryIndex].found = kLibraryMissing;
            if (!m_unsupportedClasses.IsClassUnsupported(record.superClassId, classId))
                m_unknownClasses = true;
            record.cd = dir ? dir->ClassDir().FindClass(record.superClassId, standinClassID) : nullptr;
            record.standIn = true;
            if (!record.cd) {
                char text[128];
                snprintf(text, sizeof text, kNoStandIn, static_cast<unsigned>(record.superClassId),
                         static_cast<unsigned>(record.classIdA), static_cast<unsigned>(record.classIdB));
                CoreLogEntry(SYSLOG_WARN, FileString(IDS_CHUNK_WARNING_CAPTION), text);
            }
        }
        m_classRecords.push_back(record);
        if (CloseChunk() != IO_OK)
            return fail();
    }
    if (next == IO_ERROR)
        return fail();
    CloseReadStream();
    m_classes.clear();
    for (const LoaderClassRecord& record : m_classRecords)
        m_classes.push_back(record.cd);
    return IO_OK;
}

IOResult SceneLoader::ReadClassChunk(LoaderClassRecord* record)
{
    ForceScramble force;
    IOResult result = IO_OK;
    while (result == IO_OK && OpenNextChunk(this, &result)) {
        if (CurrentChunkId() == kClassHeaderChunk) {
            DWORD words[4] = {};
            ULONG got = 0;
            if (Read(words, sizeof words, &got) != IO_OK || got != sizeof words)
                result = IO_ERROR;
            record->libraryIndex = static_cast<int>(words[0]);
            record->classIdA = words[1];
            record->classIdB = words[2];
            record->superClassId = words[3];
        } else if (CurrentChunkId() == kClassNameChunk) {
            wchar_t* name = nullptr;
            result = ReadWideString(&name);
            if (result == IO_OK)
                record->name = name;
        }
        if (CloseChunk() != IO_OK)
            result = IO_ERROR;
    }
    return result;
}

IOResult SceneLoader::ReadClassData()
{
    OpaqueRead opaque;
    if (FAILED(OpenReadStream(kClassDataStream)))
        return IO_OK;
    DllDir* dir = GetCoreDllDir();
    while (OpenChunk() == IO_OK) {
        if (CurrentChunkId() == kClassDataChunk) {
            bool haveHeader = false;
            DWORD words[3] = {};
            while (OpenChunk() == IO_OK) {
                IOResult result = IO_OK;
                if (CurrentChunkId() == kClassDataHeaderChunk) {
                    ForceScramble force;
                    ULONG got = 0;
                    haveHeader = Read(words, sizeof words, &got) == IO_OK && got == sizeof words;
                } else if (CurrentChunkId() == kClassDataBodyChunk && haveHeader && dir) {
                    if (ClassDesc* cd = dir->ClassDir().FindClass(words[2], Class_ID(words[0], words[1])))
                        result = static_cast<IOResult>(cd->Load(this));
                }
                CloseChunk();
                if (result != IO_OK)
                    break;
            }
        }
        CloseChunk();
    }
    CloseReadStream();
    return IO_OK;
}

// ---- the Scene stream ----

bool SceneLoader::OpenSceneTopChunk(USHORT topId, USHORT alternativeId)
{
    if (OpenChunk() != IO_OK)
        return false;
    USHORT id = CurrentChunkId();
    if (topId == kSceneChunk) {
        for (USHORT older : kOlderSceneChunks)
            id = id == older ? kSceneChunk : id;
    }
    FileFormatTable& table = GetFileFormatTable();
    bool accepted = m_fileKind == kMaterialLibraryKind;
    if (!accepted && NextChunkId() == kFormatIdChunk) {
        DWORD formatId = 0;
        bool older = false;
        if (OpenChunk() == IO_OK) {
            accepted = ReadDword(this, &formatId) && table.SelectProfileById(false, formatId, &older);
            accepted = CloseChunk() == IO_OK && accepted;
        }
        if (accepted && older)
            MarkObsoleteFile();
    } else if (!accepted) {
        accepted = !table.ProfileScrambles(FileFormatTable::kScrambleFormatChunk);
    }
    return accepted && (id == topId || id == alternativeId);
}

IOResult SceneLoader::ReadSceneStream(const wchar_t* name, USHORT topId, USHORT alternativeId)
{
    if (FAILED(OpenReadStream(name)))
        return IO_ERROR;
    m_records.clear();
    m_records.reserve(kInitialRecords);
    m_deferred.clear();
    m_backpatches.clear();
    DropPendingStacks();
    if (!OpenSceneTopChunk(topId, alternativeId)) {
        CloseReadStream();
        return IO_ERROR;
    }
    const int depth = ChunkDepth();
    IOResult next = IO_OK;
    while ((next = OpenChunk()) == IO_OK) {
        const IOResult result = ReadObjectChunk();
        if (ChunkDepth() != depth + 1) {
            CStr className;
            if (!m_records.empty() && m_records.back().object)
                m_records.back().object->GetClassName(className);
            char text[256];
            snprintf(text, sizeof text, kUnbalancedBeginChunk, className.data());
            LogError(text);
            break;
        }
        CloseChunk();
        if (result != IO_OK)
            break;
    }
    // A damaged object header ends the objects as a bad object does: what
    // was read stays, and the user is told, not left with a silently
    // shorter scene.
    if (next == IO_ERROR)
        LogError(FileString(IDS_SCENE_LOAD_ERROR));
    CloseReadStream();
    ResolveBackpatches();
    return IO_OK;
}

IOResult SceneLoader::ReadObjectChunk()
{
    ObjectRecord record;
    return LoadObjectChunk(record, true);
}

IOResult SceneLoader::ReadReferenceList(std::vector<int>& references)
{
    const USHORT referencesId = NextChunkId();
    // A list whose header does not open is left out, as a missing one is.
    if ((referencesId != kDenseReferencesChunk && referencesId != kSparseReferencesChunk) || OpenChunk() != IO_OK)
        return IO_OK;
    IOResult result = IO_OK;
    // Counts come from the bytes the chunk holds, never from a stored
    // count alone.
    const ULONG bytes = CurrentChunkLength();
    if (referencesId == kDenseReferencesChunk) {
        references.assign(bytes / sizeof(DWORD), -1);
        for (int& slot : references) {
            DWORD refId = 0;
            if (!ReadDword(this, &refId))
                result = IO_ERROR;
            slot = static_cast<int>(refId);
        }
    } else {
        DWORD slots = 0;
        if (!ReadDword(this, &slots) || slots > kMaxReferenceSlots)
            result = IO_ERROR;
        else
            references.assign(slots, -1);
        const ULONG pairs = bytes >= sizeof(DWORD) ? (bytes - sizeof(DWORD)) / (2 * sizeof(DWORD)) : 0;
        for (ULONG i = 0; i < pairs && result == IO_OK; ++i) {
            DWORD slot = 0, refId = 0;
            if (!ReadDword(this, &slot) || !ReadDword(this, &refId))
                result = IO_ERROR;
            else if (slot < slots)
                references[slot] = static_cast<int>(refId);
        }
    }
    if (CloseChunk() != IO_OK)
        result = IO_ERROR;
    return result;
}

IOResult SceneLoader::LoadObjectChunk(ObjectRecord& record, bool add)
{
    std::vector<std::unique_ptr<NoteTrack>> tracks;
    std::unique_ptr<AnimAppData> appData;
    IOResult result = IO_OK;
    while (result == IO_OK && NextChunkId() == NOTETRACK_CHUNK && OpenChunk() == IO_OK) {
        tracks.emplace_back(NewDefaultNoteTrack());
        result = static_cast<IOResult>(tracks.back()->Load(this));
        if (CloseChunk() != IO_OK)
            result = IO_ERROR;
    }
    if (result == IO_OK && NextChunkId() == APPDATA_CHUNK && OpenChunk() == IO_OK) {
        OpaqueRead opaque;
        appData.reset(new AnimAppData);
        result = appData->Load(this);
        if (CloseChunk() != IO_OK)
            result = IO_ERROR;
    }
    if (result == IO_OK && NextChunkId() == kSkippedObjectChunk && OpenChunk() == IO_OK)
        result = CloseChunk();
    if (result == IO_OK)
        result = ReadReferenceList(record.references);
    if (result != IO_OK) {
        LogError(FileString(IDS_SCENE_LOAD_ERROR));
        return result;
    }
    record.classIndex = CurrentChunkId();
    result = CreateAndLoadObject(record, add);
    if (result != IO_OK) {
        LogError(FileString(IDS_SCENE_LOAD_ERROR));
        return result;
    }
    if (!record.object)
        return IO_OK;
    ReferenceTarget* object = record.object;
    // Objects of classes this load cannot support are read, so that the
    // stream stays in step, and deleted once the read is over.
    if (m_unsupportedClasses.IsUnsupportedObject(object))
        AddToDeletionList(object);
    for (std::unique_ptr<NoteTrack>& track : tracks)
        object->AddNoteTrack(track.release());
    if (appData)
        object->GetPropertyList().Append(appData.release());
    return IO_OK;
}

ReferenceTarget* SceneLoader::CreateObject(USHORT classIndex)
{
    if (classIndex == kOldNodeChunk) {
        MarkObsoleteFile();
        return new Node;
    }
    DllDir* dir = GetCoreDllDir();
    if (classIndex == kDerivedObjectChunk || classIndex == kSpaceWarpDerivedObjectChunk) {
        const Class_ID classId = classIndex == kDerivedObjectChunk ? derivObjClassID : WSMDerivObjClassID;
        ClassDesc* cd = dir ? dir->ClassDir().FindClass(GEN_DERIVOB_CLASS_ID, classId) : nullptr;
        return cd ? static_cast<ReferenceTarget*>(cd->Create(TRUE)) : nullptr;
    }
    ClassDesc* cd = ClassOfIndex(classIndex);
    return cd ? static_cast<ReferenceTarget*>(cd->Create(TRUE)) : nullptr;
}

IOResult SceneLoader::CreateAndLoadObject(ObjectRecord& record, bool add)
{
    record.object = CreateObject(record.classIndex);
    if (!record.object) {
        // An object of a class the file does not describe (a stand-in the
        // save could not name, or damage): skipped, with an empty record so
        // that the reference ids of later objects stay right.
        char text[128];
        snprintf(text, sizeof text, kSkippedObject, static_cast<unsigned>(record.classIndex));
        LogError(text);
        if (add)
            m_records.push_back(record);
        return IO_OK;
    }
    ReferenceTarget* object = record.object;
    if (add)
        m_records.push_back(record);
    IOResult result = IO_OK;
    if (object->SuperClassID() == GEN_DERIVOB_CLASS_ID) {
        if (DerivedObject* derived = dynamic_cast<DerivedObject*>(object))
            result = LoadDerivedObject(derived, record.references);
    } else if (IStandIn* standIn = GetStandInInterface(object)) {
        const LoaderClassRecord& classRecord = m_classRecords[record.classIndex];
        const ULONGLONG left = Limit() - m_position;
        result = standIn->ReadKept(this, static_cast<ULONG>(left), classRecord.superClassId,
                                   Class_ID(classRecord.classIdA, classRecord.classIdB),
                                   static_cast<int>(record.references.size()), RegisterUnknownClass(classRecord));
        SetReferences(object, record.references);
    } else {
        if (NextChunkId() == kCustomAttributesChunk && OpenChunk() == IO_OK) {
            object->ClearAFlag(A_WORK3);
            result = static_cast<IOResult>(object->ReferenceMaker::Load(this));
            if (CloseChunk() != IO_OK)
                result = IO_ERROR;
        }
        object->SetAFlag(A_WORK3);
        if (result == IO_OK)
            result = static_cast<IOResult>(object->Load(this));
        object->ClearAFlag(A_WORK3);
        SetReferences(object, record.references);
    }
    if (result != IO_OK) {
        CStr className;
        object->GetClassName(className);
        char text[256];
        snprintf(text, sizeof text, "%s %s", FileString(IDS_OBJECT_LOAD_ERROR), className.data());
        LogError(text);
        Discard(object, add);
        record.object = nullptr;
    }
    return result;
}

// The walk that writes a scene meets a derived object before the object and
// modifiers it refers to, so these are usually not read yet: the contexts
// are read now, in step with the stream, and the stack is set once every
// object of the stream has been read.
IOResult SceneLoader::LoadDerivedObject(DerivedObject* derived, const std::vector<int>& references)
{
    PendingStack pending{derived, references, {}};
    const IOResult result = static_cast<IOResult>(DerivedObject::LoadModContexts(this, pending.contexts));
    if (result != IO_OK)
        return result;
    const bool ready =
        std::all_of(references.begin(), references.end(), [this](int refId) { return refId < 0 || ObjectById(refId); });
    if (ready)
        SetStack(pending);
    else
        m_pendingStacks.push_back(std::move(pending));
    return IO_OK;
}

// A target the file does not hold leaves its modifier (and its context)
// out, as it leaves out any other reference.
void SceneLoader::SetStack(PendingStack& pending)
{
    std::vector<RefTargetHandle> refs;
    for (int refId : pending.references)
        refs.push_back(ObjectById(refId));
    DerivedObject* derived = pending.derived;
    derived->SetLoadedRefs(refs, pending.contexts);
    // What the stack left out, though the file holds it, was of the wrong
    // kind for its slot.
    if (!refs.empty() && refs[0] && derived->GetObjRef() != refs[0])
        LogRefusedReference(derived, 0, refs[0]);
    for (size_t i = 1; i < refs.size(); ++i) {
        bool kept = false;
        for (int m = 0; m < derived->NumModifiers() && !kept; ++m)
            kept = derived->GetModifier(m) == refs[i];
        if (refs[i] && !kept)
            LogRefusedReference(derived, static_cast<int>(i), refs[i]);
    }
}

void SceneLoader::DropPendingStacks()
{
    for (PendingStack& pending : m_pendingStacks)
        for (ModContext* mc : pending.contexts)
            delete mc;
    m_pendingStacks.clear();
}

void SceneLoader::Discard(ReferenceTarget* object, bool added)
{
    if (added && !m_records.empty() && m_records.back().object == object)
        m_records.pop_back();
    std::vector<DeferredReference> kept;
    for (const DeferredReference& entry : m_deferred) {
        if (entry.maker != object)
            kept.push_back(entry);
    }
    m_deferred.swap(kept);
    object->DeleteAllRefsFromMe();
    // Its own Load may have asked for back-patches into it or registered
    // post-load callbacks that use it: it goes with the deletion list, once
    // the callbacks have run.
    AddToDeletionList(object);
}

void SceneLoader::SetReferences(ReferenceTarget* object, const std::vector<int>& references)
{
    for (size_t i = 0; i < references.size(); ++i) {
        const int refId = references[i];
        if (refId < 0)
            continue;
        // A class whose references moved since the file was written says
        // where slot i goes now.
        const int index = object->RemapRefOnLoad(static_cast<int>(i));
        if (index < 0 || index >= object->NumRefs())
            continue;
        if (ReferenceTarget* target = ObjectById(refId))
            PlaceReference(object, index, target);
        else
            AddDeferredReference(object, index, refId);
    }
}

// A damaged file may name, in a slot, an object of a kind the slot cannot
// hold (or one that would close a cycle): the maker refuses it, the slot
// stays empty and the load goes on.
void SceneLoader::PlaceReference(ReferenceMaker* maker, int index, ReferenceTarget* target)
{
    if (maker->ReplaceReference(index, target, TRUE))
        return;
    LogRefusedReference(maker, index, target);
}

void SceneLoader::LogRefusedReference(ReferenceMaker* maker, int index, ReferenceTarget* target)
{
    CStr makerClass, targetClass;
    maker->GetClassName(makerClass);
    target->GetClassName(targetClass);
    char text[384];
    snprintf(text, sizeof text, kRefusedReference, index, makerClass.data(), targetClass.data());
    LogError(text);
}

// ---- material libraries and other single-stream files ----

bool LoadStreamFromFile(const char* path, const wchar_t* streamName, USHORT topId, int fileKind, ReferenceTarget** root)
{
    if (root)
        *root = nullptr;
    if (!path)
        return false;
    IStorage* storage = nullptr;
    const WStr widePath(path);
    if (FAILED(compoundfile::OpenCheckedStorage(widePath.data(), STGM_READ | STGM_SHARE_DENY_WRITE, &storage)))
        return false;
    bool loaded = false;
    bool obsolete = false;
    {
        SceneLoader loader(storage, fileKind, nullptr);
        if (loader.ReadDirectories() == 0) {
            // The stream's own result does not decide: what was read stays.
            loader.ReadSceneStream(streamName, topId, topId);
            loaded = true;
            if (root)
                *root = loader.ObjectById(0);
        }
        if (loaded) {
            loader.ReadConfigScriptData();
            loader.RunPostLoadCallbacks();
        }
        obsolete = loader.Obsolete();
    }
    storage->Release();
    if (obsolete)
        ShowObsoleteFileWarning();
    return loaded;
}

// ---- the Config stream ----

namespace {

// Hide by category: refresh the Display task, no hold of its own, keep
// the selection.
constexpr int kRefreshDisplayTask = 1;
constexpr int kNoOwnHold = 0;
constexpr int kKeepSelection = 0;
// LoadKIVScriptData's modes: the whole block, or only the scripts a
// material library carries.
constexpr int kAllScriptData = 0;
constexpr int kLibraryScriptData = 1;

using BlockReader = IOResult (*)(ILoad*);

// The start-up scene leaves the unit display the user chose as it is; any
// other file brings its own.
IOResult LoadViewportBlock(ILoad* iload)
{
    const BOOL keepUnits = IsAppLoadingStartupScene();
    if (keepUnits)
        SetViewportRestoreUnits(FALSE);
    const IOResult result = LoadViewportConfig(iload);
    SetViewportRestoreUnits(TRUE);
    return result;
}

const struct {
    USHORT id;
    BlockReader read;
} kSceneReadersServiceBlocks[] = {
    {kViewportChunk, LoadViewportBlock},
    {kTrackViewLayoutsChunk, LoadTrackViewLayouts},
    {kTimeConfigurationChunk, LoadTimeConfiguration},
    {kSnapChunk, LoadSnapSettings},
    {kHierarchyTaskChunk, LoadHierarchyTask},
    {kRenderSettingsChunk, LoadRenderGlobals},
};

} // namespace

IOResult SceneLoader::ReadPerFileValue()
{
    USHORT value = 0;
    ULONG got = 0;
    if (Read(&value, sizeof value, &got) != IO_OK || got != sizeof value)
        return IO_ERROR;
    GetFileFormatTable().SetPerFileValue(value);
    return IO_OK;
}

IOResult SceneLoader::ReadConfigStream()
{
    if (FAILED(OpenReadStream(kConfigStream)))
        return IO_ERROR;
    IOResult result = IO_OK;
    while (result != IO_ERROR && OpenNextChunk(this, &result)) {
        const USHORT id = CurrentChunkId();
        for (const auto& block : kSceneReadersServiceBlocks) {
            if (block.id == id)
                result = block.read(this);
        }
        switch (id) {
        case kHideByCategoryChunk: {
            DWORD bits = 0;
            if (ReadDword(this, &bits))
                SetHideByCategory(static_cast<int>(bits), kRefreshDisplayTask, kNoOwnHold, kKeepSelection);
            break;
        }
        case kCommentsChunk: {
            // Older files kept the file comments here; the summary
            // properties hold them now.
            char* text = nullptr;
            if (ReadNarrowString(&text) == IO_OK && text)
                SetSceneComments(text);
            break;
        }
        case kScriptDataChunk: {
            OpaqueRead opaque;
            result = LoadKIVScriptData(this, kAllScriptData);
            break;
        }
        case kGUPChunk:
            // The manager's save writes this chunk itself; its data is the
            // manager's block.
            if (gupManager) {
                std::vector<BYTE> data(CurrentChunkLength());
                ULONG got = 0;
                if (data.empty() ||
                    (Read(data.data(), static_cast<ULONG>(data.size()), &got) == IO_OK && got == data.size()))
                    gupManager->LoadBlock(data.data(), data.size());
            }
            break;
        case kPerFileValueChunk:
            result = ReadPerFileValue();
            break;
        default:
            break;
        }
        if (CloseChunk() != IO_OK)
            result = IO_ERROR;
    }
    CloseReadStream();
    return result == IO_ERROR ? IO_ERROR : IO_OK;
}

IOResult SceneLoader::ReadConfigScriptData()
{
    CloseReadStream();
    if (FAILED(OpenReadStream(kConfigStream)))
        return IO_ERROR;
    IOResult result = IO_OK;
    while (result != IO_ERROR && OpenNextChunk(this, &result)) {
        if (CurrentChunkId() == kScriptDataChunk) {
            OpaqueRead opaque;
            result = LoadKIVScriptData(this, kLibraryScriptData);
        } else if (CurrentChunkId() == kPerFileValueChunk) {
            result = ReadPerFileValue();
        }
        if (CloseChunk() != IO_OK)
            result = IO_ERROR;
    }
    CloseReadStream();
    return result == IO_ERROR ? IO_ERROR : IO_OK;
}
