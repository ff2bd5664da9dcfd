/*
 * Answers the saver library's calls: the stream writers forward to one SceneSaver, the rest to the
 * core interface, the file options and the program's commands. CreateSceneSaver has to come first,
 * since it sets the storage and the saver that the writers share. Until then the writers return
 * kNoSaver and LabelSection returns null.
 */
#include <files/intern/ProgramSaveCallback.h>

#include <files/FileFormats.h>
#include <files/FileOptions.h>
#include <files/SceneSaver.h>
#include <files/properties/FileProperties.h>

#include <services/ModeServices.h>

#include <baskel/CStr.h>
#include <orvane/CoreInterface.h>
#include <orvane/Interface.h>
#include <orvane/services/SceneState.h>
#include <revoka/UndoManager.h>

namespace SceneFiles {

// Both are defined here because the header only declares SceneSaver, and unique_ptr needs the
// complete type to delete it.
ProgramSaveCallback::ProgramSaveCallback() = default;
ProgramSaveCallback::~ProgramSaveCallback() = default;

int ProgramSaveCallback::WriteClassDirectory()
{
    return m_saver ? m_saver->WriteClassDirectory() : kNoSaver;
}

int ProgramSaveCallback::WriteSceneStream(ReferenceTarget* root, const wchar_t* stream, USHORT topChunk, int version)
{
    return m_saver ? m_saver->WriteSceneStream(root, stream, topChunk, version) : kNoSaver;
}

int ProgramSaveCallback::WriteFileProperties()
{
    if (!m_saver)
        return kNoSaver;
    FilePropertiesSaveInfo info;
    // Read from the option again, not from the saver, so it matches the saver's own setting only
    // while the option stays unchanged during the save.
    info.compressed = GetCompressOnSave() != 0;
    for (const SceneSaver::DllRecord& dll : m_saver->DllRecords())
        info.usedPlugins.push_back(CStr(dll.fileName.c_str()).data());
    // The :: picks the global function; the plain name would find this method.
    return ::WriteFileProperties(m_storage, info);
}

int ProgramSaveCallback::WriteConfigStream()
{
    return m_saver ? m_saver->WriteConfigStream() : kNoSaver;
}

int ProgramSaveCallback::WriteClassData()
{
    return m_saver ? m_saver->WriteClassData() : kNoSaver;
}

int ProgramSaveCallback::WriteLibraryDirectory()
{
    return m_saver ? m_saver->WriteLibraryDirectory() : kNoSaver;
}

BYTE ProgramSaveCallback::IsHoldSave()
{
    // Without the qualifier this would call itself without end.
    return SceneFiles::IsHoldSave();
}

ReferenceTarget* ProgramSaveCallback::GetScene()
{
    Interface* ip = GetCOREInterface();
    return ip ? ip->GetScene() : nullptr;
}

int ProgramSaveCallback::FileExists(const char* path)
{
    return DoesFileExist(path);
}

void ProgramSaveCallback::SetSaveRequired(int flag)
{
    SetSaveRequiredFlag(flag);
}

void ProgramSaveCallback::StopPlayback()
{
    CmdStopAnimPlayback();
}

BOOL ProgramSaveCallback::IsPlaying()
{
    return CmdIsAnimPlaying();
}

const char* ProgramSaveCallback::GetDir(int id)
{
    Interface* ip = GetCOREInterface();
    return ip ? ip->GetDir(id) : nullptr;
}

void ProgramSaveCallback::SetAutoBackupEnabled(BOOL on)
{
    if (Interface* ip = GetCOREInterface())
        ip->EnableAutoBackup(on);
}

BOOL ProgramSaveCallback::IsAutoBackupEnabled()
{
    Interface* ip = GetCOREInterface();
    return ip ? ip->IsAutoBackupEnabled() : FALSE;
}

ISave* ProgramSaveCallback::CreateSceneSaver(IStorage* storage)
{
    m_storage = storage;
    // A second call replaces the saver, so pointers returned earlier by this method or
    // LabelSection die with the old one. The caller gets a borrowed pointer; m_saver keeps
    // ownership.
    m_saver = std::make_unique<SceneSaver>(storage, kSceneFileKind, GetCompressOnSave() != 0);
    return m_saver.get();
}

int ProgramSaveCallback::GetSaverFileOption()
{
    return SceneFiles::GetSaverFileOption();
}

void ProgramSaveCallback::ReportWriteError()
{
    ReportFileWriteFailure();
}

ISave* ProgramSaveCallback::LabelSection(const char*)
{
    // The label is ignored, and the section goes to the same saver as everything else.
    return m_saver.get();
}

void ProgramSaveCallback::ResetUndoCount()
{
    // Without a saver the undo manager's count is left as it is.
    if (m_saver)
        getUndoMgr()->resetOpCount();
}

BOOL ProgramSaveCallback::IsScrambledProfile()
{
    return GetFileFormatTable().ProfileScrambles(FileFormatTable::kScrambleForSaver);
}

} // namespace SceneFiles
