// The program's side of a scene save, as the saver library sees it: 24
// virtual operations in this fixed slot order, implemented by the program
// and handed to the library through SetSaveInterface.  The library never
// deletes the object, so the class has no virtual destructor (which would
// add slots).
//
// Results of the writer operations: 0 on success, anything else a failure
// (2 an error the writer has already logged).  The storage handed to
// CreateSceneSaver belongs to the library: it is released, and the file
// closed, right after the last writer, so the saver must not keep a
// reference to it beyond the writers.
#pragma once

#include <windows.h>

class ISave;
class ReferenceTarget;

class SaveCallbackInterface {
  public:
    virtual int WriteClassDirectory() = 0;                                                                        // 0
    virtual int WriteSceneStream(ReferenceTarget* root, const wchar_t* stream, USHORT topChunk, int version) = 0; // 1
    virtual int WriteFileProperties() = 0;                                                                        // 2
    virtual void Unused3() {}                                                                                     // 3
    virtual void* ReservedQuery() { return nullptr; }                                                             // 4
    virtual int WriteConfigStream() = 0;                                                                          // 5
    virtual int WriteClassData() = 0;                                                                             // 6
    virtual int WriteLibraryDirectory() = 0;                                                                      // 7
    virtual BYTE IsHoldSave() = 0;                                                                                // 8
    virtual ReferenceTarget* GetScene() = 0;                                                                      // 9
    virtual int FileExists(const char* path) = 0;                                                                 // 10
    virtual void Unused11() {}                                                                                    // 11
    virtual void SetSaveRequired(int flag) = 0;                                                                   // 12
    virtual void StopPlayback() = 0;                                                                              // 13
    virtual BOOL IsPlaying() = 0;                                                                                 // 14
    // The path of an application directory (13: auto backups), or null.
    virtual const char* GetDir(int id) = 0;         // 15
    virtual void SetAutoBackupEnabled(BOOL on) = 0; // 16
    virtual BOOL IsAutoBackupEnabled() = 0;         // 17
    // Makes the current scene saver over the storage; null on failure.
    virtual ISave* CreateSceneSaver(IStorage* storage) = 0; // 18
    // The saver option of the preferences (ini key "Backup").
    virtual int GetSaverFileOption() = 0; // 19
    // The one report of a failed save (a log entry and a message).
    virtual void ReportWriteError() = 0;               // 20
    virtual ISave* LabelSection(const char* text) = 0; // 21
    virtual void ResetUndoCount() = 0;                 // 22
    virtual BOOL IsScrambledProfile() = 0;             // 23

  protected:
    ~SaveCallbackInterface() = default;
};

// The library's two exports, taken by name.
using SetSaveInterfaceProc = void (*)(SaveCallbackInterface* callbacks);
// Writes the scene to `path`; non-zero when the file was written.
using SaveToFileDLLProc = int (*)(const char* path, int a, int b, int previous);

constexpr const char* kSetSaveInterfaceName = "SetSaveInterface";
constexpr const char* kSaveToFileDLLName = "SaveToFileDLL";
