// What the save tests share: an application interface whose scene is one
// small object, a shell double that records the save callbacks and the
// thumbnail preference, the save notifications and the macro recorder.
#pragma once

#include <files/FileOptions.h>
#include <files/SaveScene.h>

#include <services/neutral/NeutralAppShellServices.h>

#include <orvane/ClassDesc.h>
#include <orvane/CoreInterface.h>
#include <orvane/DllDir.h>
#include <orvane/Interface.h>
#include <orvane/Notify.h>
#include <orvane/Reference.h>
#include <orvane/testing/RecordingLog.h>
#include <quenta/MacroRecorder.h>
#include <testsupport/LumoTest.h>

#include <gtest/gtest.h>
#include <objbase.h>

#include <map>
#include <string>
#include <vector>

namespace savetest {

using Calls = std::vector<std::string>;

// Has no references, so a walk over the scene's objects ends at this one.
class SceneRoot : public ReferenceTarget {
  public:
    SClass_ID SuperClassID() override { return 0x10; }
    Class_ID ClassID() override { return Class_ID(0x7E570051, 0x1); }
    int NumRefs() override { return 0; }
    RefTargetHandle GetReference(int) override { return nullptr; }
    void SetReference(int, RefTargetHandle) override {}
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
    // Does nothing because TestCore holds the object as a plain member; a real delete would free
    // memory that was never allocated by itself.
    void DeleteThis() override {}
};

class SceneRootDesc : public ClassDesc {
  public:
    int IsPublic() override { return 1; }
    void* Create(BOOL) override { return nullptr; }
    const char* ClassName() override { return "SaveTestRoot"; }
    // Both ids are asked from a temporary SceneRoot, so the descriptor and the object cannot drift
    // apart.
    SClass_ID SuperClassID() override { return SceneRoot().SuperClassID(); }
    Class_ID ClassID() override { return SceneRoot().ClassID(); }
    const char* Category() override { return ""; }
};

// The class directory the writers look the scene's class up in.
class RootDirectory {
  public:
    RootDirectory()
    {
        // The directory gets the address of m_desc, which is declared before m_dir and so is built
        // earlier and destroyed later than the directory that points to it.
        m_dir.ClassDir().AddClass(&m_desc, BUILTIN_DLL_INDEX, 0);
        RegisterDllDirWithCore(&m_dir);
    }
    // Withdraws the directory before m_dir is destroyed, so the core does not keep a pointer to
    // it.
    ~RootDirectory() { RegisterDllDirWithCore(nullptr); }
    RootDirectory(const RootDirectory&) = delete;
    RootDirectory& operator=(const RootDirectory&) = delete;

  private:
    SceneRootDesc m_desc;
    DllDir m_dir;
};

class TestCore : public Interface {
  public:
    BitmapInfo& GetRendFileBI() override { return *reinterpret_cast<BitmapInfo*>(m_bitmapInfo); }
    BitmapInfo& GetRendDeviceBI() override { return *reinterpret_cast<BitmapInfo*>(m_bitmapInfo); }
    // Hands out the address of a member, so the scene lives as long as this object; withScene set
    // to false gives a program without a scene.
    ReferenceTarget* GetScene() override { return withScene ? &root : nullptr; }
    const char* GetDir(int id) override
    {
        // Id 18 is answered from programDir when that is set; when it is empty the id falls
        // through to dirs like the others. An id found in neither gives null. The returned pointer
        // holds until the string is changed.
        if (id == 18 && !programDir.empty())
            return programDir.c_str();
        auto found = dirs.find(id);
        return found != dirs.end() ? found->second.c_str() : nullptr;
    }

    SceneRoot root;
    bool withScene = true;
    std::string programDir;
    // Other directories of the directory table, by id.
    std::map<int, std::string> dirs;

  private:
    alignas(8) char m_bitmapInfo[8] = {};
};

// Writes into the same list as RecordNotification, so a test can check the order of callbacks and
// notifications in one comparison.
class RecordingShell : public NeutralAppShellServices {
  public:
    explicit RecordingShell(Calls& calls) : m_calls(calls) {}
    void CallPreSaveCallbacks() override { m_calls.push_back("pre-save callbacks"); }
    void CallPostSaveCallbacks() override { m_calls.push_back("post-save callbacks"); }
    int GetThumbnailsPref() override { return thumbnails; }
    void SetThumbnailsPrefNoSave(int on) override { thumbnails = on; }

    int thumbnails = 1;

  private:
    Calls& m_calls;
};

inline constexpr int kSaveNotifications[] = {13, 14, 16, 17};

// param is the Calls pointer given at registration; code 13 is recorded as "notify 13".
inline void RecordNotification(void* param, NotifyInfo* info)
{
    static_cast<Calls*>(param)->push_back("notify " + std::to_string(info->intcode));
}

// The program's interface, the shell double, the notifications and the
// macro recorder around one test; the core log keeps the save's reports.
class SaveFixture : public ::testing::Test {
  protected:
    void SetUp() override
    {
        CoInitialize(nullptr);
        // The core and the log are global to the process, so the earlier ones are kept here and
        // put back by TearDown.
        m_previousCore = GetCOREInterface();
        SetCOREInterface(&core);
        InstallAppShellServices(&shell);
        m_previousLog = GetCoreLog();
        SetCoreLog(&log);
        for (int code : kSaveNotifications)
            RegisterNotification(RecordNotification, &calls, code);
        InitMacroRecorder();
        macroRecorder->SetEnabled(TRUE);
        // Lines already recorded are taken and dropped, so the test starts with its own.
        macroRecorder->TakeLines();
    }
    // The globals and registrations point at members of this fixture, so they are withdrawn here,
    // before the fixture is destroyed.
    void TearDown() override
    {
        macroRecorder->SetEnabled(FALSE);
        UnRegisterNotification(RecordNotification, &calls);
        SetCoreLog(m_previousLog);
        InstallAppShellServices(nullptr);
        SetCOREInterface(m_previousCore);
        CoUninitialize();
    }

    std::string Target(const wchar_t* name) { return lumotest::Narrow(dir.File(name)); }

    // Declared before shell, which keeps a reference to it, so the list outlives the shell.
    Calls calls;
    RootDirectory directory;
    TestCore core;
    RecordingShell shell{calls};
    RecordingLog log;
    lumotest::TempDir dir;

  private:
    Interface* m_previousCore = nullptr;
    LogSys* m_previousLog = nullptr;
};

inline bool IsCompoundFileWithScene(const std::string& path)
{
    IStorage* storage = nullptr;
    // Exclusive sharing makes the open fail while a writer still holds the file, so a true result
    // also means that the save has let go of it.
    if (FAILED(StgOpenStorage(lumotest::Widen(path).c_str(), nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, nullptr, 0,
                              &storage)))
        return false;
    IStream* stream = nullptr;
    const bool found = SUCCEEDED(storage->OpenStream(L"Scene", nullptr, STGM_READ | STGM_SHARE_EXCLUSIVE, 0, &stream));
    // The stream stays null when there is none named Scene; the storage is released in both cases.
    if (stream)
        stream->Release();
    storage->Release();
    return found;
}

} // namespace savetest
