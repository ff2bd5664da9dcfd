// A save callback object for tests of the saver library: it records every
// call in order, answers what the test chose, and writes the scene stream
// (a few known bytes) into the storage the library made.
#pragma once

#include <lumofsave/SaveCallbackInterface.h>

#include <objbase.h>

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace lumofsavetest {

// The bytes WriteSceneStream puts in its stream.
constexpr char kSceneStreamBytes[] = "scene bytes";

class RecordingSaveCallback : public SaveCallbackInterface {
  public:
    std::vector<std::string> calls;
    // Results of the operations by name ("WriteConfigStream", ...); 0 when
    // absent.
    std::map<std::string, int> results;
    bool saverMade = true;  // CreateSceneSaver answers a saver
    BOOL playing = FALSE;   // IsPlaying
    BOOL autoBackup = TRUE; // the auto-backup switch
    int saverOption = 0;    // GetSaverFileOption
    std::string backupDir;  // GetDir(13)
    int errorReports = 0;
    // The writer that throws instead of answering (a failing plug-in).
    std::string throwingWriter;
    // When non-zero, the scene stream holds this many bytes of a pattern
    // instead, written in pieces as a scene's chunks are.
    size_t largeSceneBytes = 0;

    int WriteClassDirectory() override { return Writer("WriteClassDirectory"); }
    int WriteSceneStream(ReferenceTarget*, const wchar_t* stream, USHORT topChunk, int version) override
    {
        calls.push_back("WriteSceneStream " + std::string(stream, stream + wcslen(stream)) + " " +
                        std::to_string(topChunk) + " " + std::to_string(version));
        IStream* out = nullptr;
        if (m_storage && SUCCEEDED(m_storage->CreateStream(stream, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE,
                                                           0, 0, &out))) {
            if (largeSceneBytes)
                WritePattern(out);
            else
                out->Write(kSceneStreamBytes, sizeof kSceneStreamBytes, nullptr);
            out->Release();
        }
        return Result("WriteSceneStream");
    }
    int WriteFileProperties() override { return Writer("WriteFileProperties"); }
    int WriteConfigStream() override { return Writer("WriteConfigStream"); }
    int WriteClassData() override { return Writer("WriteClassData"); }
    int WriteLibraryDirectory() override { return Writer("WriteLibraryDirectory"); }
    BYTE IsHoldSave() override
    {
        Call("IsHoldSave");
        return 0;
    }
    ReferenceTarget* GetScene() override
    {
        Call("GetScene");
        return nullptr;
    }
    int FileExists(const char*) override
    {
        Call("FileExists");
        return 0;
    }
    void SetSaveRequired(int flag) override { Call("SetSaveRequired " + std::to_string(flag)); }
    void StopPlayback() override { Call("StopPlayback"); }
    BOOL IsPlaying() override
    {
        Call("IsPlaying");
        return playing;
    }
    const char* GetDir(int id) override
    {
        Call("GetDir " + std::to_string(id));
        return id == 13 && !backupDir.empty() ? backupDir.c_str() : nullptr;
    }
    void SetAutoBackupEnabled(BOOL on) override
    {
        Call("SetAutoBackupEnabled " + std::to_string(on));
        autoBackup = on;
    }
    BOOL IsAutoBackupEnabled() override
    {
        Call("IsAutoBackupEnabled");
        return autoBackup;
    }
    ISave* CreateSceneSaver(IStorage* storage) override
    {
        Call("CreateSceneSaver");
        m_storage = storage;
        // The library only tests the saver for null.
        return saverMade ? reinterpret_cast<ISave*>(&m_saverStandIn) : nullptr;
    }
    int GetSaverFileOption() override
    {
        Call("GetSaverFileOption");
        return saverOption;
    }
    void ReportWriteError() override
    {
        Call("ReportWriteError");
        ++errorReports;
    }
    ISave* LabelSection(const char*) override
    {
        Call("LabelSection");
        return nullptr;
    }
    void ResetUndoCount() override { Call("ResetUndoCount"); }
    BOOL IsScrambledProfile() override
    {
        Call("IsScrambledProfile");
        return FALSE;
    }

    // The calls whose names start with `prefix`, in order.
    std::vector<std::string> CallsStartingWith(const std::string& prefix) const
    {
        std::vector<std::string> found;
        for (const std::string& call : calls) {
            if (call.compare(0, prefix.size(), prefix) == 0)
                found.push_back(call);
        }
        return found;
    }

  private:
    void Call(const std::string& name) { calls.push_back(name); }
    void WritePattern(IStream* out) const
    {
        constexpr size_t kPiece = 1000;
        BYTE piece[kPiece];
        for (size_t at = 0; at < largeSceneBytes; at += kPiece) {
            for (size_t i = 0; i < kPiece; ++i)
                piece[i] = static_cast<BYTE>((at + i) * 7 + (at + i) / 251);
            const size_t count = std::min(kPiece, largeSceneBytes - at);
            if (FAILED(out->Write(piece, static_cast<ULONG>(count), nullptr)))
                return;
        }
    }
    int Result(const std::string& name) const
    {
        if (name == throwingWriter)
            throw std::runtime_error(name + " threw");
        auto found = results.find(name);
        return found == results.end() ? 0 : found->second;
    }
    int Writer(const std::string& name)
    {
        Call(name);
        return Result(name);
    }

    IStorage* m_storage = nullptr;
    int m_saverStandIn = 0;
};

} // namespace lumofsavetest
