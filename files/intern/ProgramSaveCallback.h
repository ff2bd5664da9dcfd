// The program's side of the saver library: the writers of a SceneSaver over
// the storage the library creates, and the answers the library asks for.
#pragma once

#include <lumofsave/SaveCallbackInterface.h>

#include <memory>

class SceneSaver;

namespace SceneFiles {

class ProgramSaveCallback final : public SaveCallbackInterface {
  public:
    ProgramSaveCallback();
    ~ProgramSaveCallback();
    ProgramSaveCallback(const ProgramSaveCallback&) = delete;
    ProgramSaveCallback& operator=(const ProgramSaveCallback&) = delete;

    int WriteClassDirectory() override;
    int WriteSceneStream(ReferenceTarget* root, const wchar_t* stream, USHORT topChunk, int version) override;
    int WriteFileProperties() override;
    int WriteConfigStream() override;
    int WriteClassData() override;
    int WriteLibraryDirectory() override;
    BYTE IsHoldSave() override;
    ReferenceTarget* GetScene() override;
    int FileExists(const char* path) override;
    void SetSaveRequired(int flag) override;
    void StopPlayback() override;
    BOOL IsPlaying() override;
    const char* GetDir(int id) override;
    void SetAutoBackupEnabled(BOOL on) override;
    BOOL IsAutoBackupEnabled() override;
    ISave* CreateSceneSaver(IStorage* storage) override;
    int GetSaverFileOption() override;
    void ReportWriteError() override;
    ISave* LabelSection(const char* text) override;
    void ResetUndoCount() override;
    BOOL IsScrambledProfile() override;

  private:
    // A writer without a saver has written nothing: it answers an error so
    // that the library never reports such a file as saved.
    static constexpr int kNoSaver = 2;

    // Not owned: the library releases it after the last writer.
    IStorage* m_storage = nullptr;
    std::unique_ptr<SceneSaver> m_saver;
};

} // namespace SceneFiles
