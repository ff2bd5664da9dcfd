// The global utility plug-in manager.  Global utility plug-ins are classes
// of superclass kGUPSuperClassId; the manager makes one instance of each
// after the start-up scene, starts it, and stops and deletes them all when
// it closes.  It also keeps their data in scene files, including the data
// of plug-ins that are missing on load, so that the data survives a save.
// Main thread only.
#pragma once

#include <orvane/BaseTypes.h>

#include <windows.h>

#include <vector>

#ifdef OMBRA_BUILD
#define OMBRA_API __declspec(dllexport)
#else
#define OMBRA_API __declspec(dllimport)
#endif

class DllDir;
class FPInterface;
class ISave;
class ILoad;
class INode;

// Superclass of global utility plug-ins.
constexpr SClass_ID kGUPSuperClassId = 0x10E0;

// Chunk of the Config stream that holds the plug-ins' data.
constexpr unsigned short kGUPChunk = 0x21A0;

// Answers of GUP::Start.
enum GUPResult : DWORD {
    kGUPNoKeep = 0, // done: the manager deletes the plug-in at once
    kGUPKeep = 1,   // keep it running until the manager closes
    kGUPAbort = 3,  // refuse: the program cannot go on
};

// Called for each scene node by GUPInterface::EnumSceneNodes; answers 0 to
// stop the walk.
class GUPNodeCallback {
  public:
    virtual int Proc(INode* node) = 0;

  protected:
    ~GUPNodeCallback() = default;
};

// The program's side, kept from OpenGUP until CloseGUP.  The virtual order
// is an interface: do not reorder, and add no destructor.
class GUPInterface {
  public:
    virtual HINSTANCE AppInst() = 0;
    virtual HWND AppWnd() = 0;
    virtual DllDir* AppDllDir() = 0;
    virtual FPInterface* GetFPInterface() = 0;
    virtual BOOL EnumSceneNodes(GUPNodeCallback* callback, int flags, int reserved) = 0;
};

// What a global utility plug-in implements (its ClassDesc::Create answers
// one).
class GUP {
  public:
    virtual DWORD Start() = 0;
    virtual void Stop() = 0;
    // A plug-in that offers an interface answers its id with the
    // interface (0 when it offers none of that id).
    virtual DWORD_PTR Control(DWORD parameter) = 0;
    virtual void DeleteThis() = 0;
    // The plug-in's own data in scene files; a plug-in without data
    // answers true and leaves `out` empty.
    virtual bool SaveData(std::vector<BYTE>& out) = 0;
    virtual bool LoadData(const BYTE* data, size_t size) = 0;

  protected:
    ~GUP() = default;
};

class GUPManager {
  public:
    // Creates and starts one instance of every global utility plug-in
    // class.  False when one refuses (kGUPAbort) or none can be made for a
    // class; the program then closes.  Runs once: later calls answer the
    // first result.
    OMBRA_API bool Init();

    // The contents of chunk kGUPChunk (layout in GUPManager.cpp): for each
    // running plug-in and each kept block of a missing one, its class id
    // and its data.
    OMBRA_API std::vector<BYTE> SaveBlock();
    // Hands each block to the running plug-in of its class and keeps the
    // blocks of missing plug-ins for the next save.  False, nothing
    // changed, for a damaged block.
    OMBRA_API bool LoadBlock(const BYTE* data, size_t size);

    // Scene-file forms: one chunk kGUPChunk holding SaveBlock(); Load
    // reads the chunks of the enclosing chunk and skips others.  IOResult.
    OMBRA_API int Save(ISave* isave);
    OMBRA_API int Load(ILoad* iload);

    OMBRA_API int Count() const;
    OMBRA_API GUP* Get(int i) const;
    // The index of the running plug-in of class `id` (for Get), -1 when
    // none runs.
    OMBRA_API int IndexOf(Class_ID id) const;
    GUPInterface* Interface() const { return m_interface; }

  private:
    friend OMBRA_API void OpenGUP(GUPInterface*);
    friend OMBRA_API void CloseGUP();

    struct Running {
        Class_ID id;
        GUP* plugin;
    };
    struct Kept {
        Class_ID id;
        std::vector<BYTE> data;
    };

    explicit GUPManager(GUPInterface* gi) : m_interface(gi) {}
    ~GUPManager();
    bool StartClass(Class_ID id, void* instance);
    GUP* Find(Class_ID id) const;

    GUPInterface* m_interface;
    bool m_initDone = false;
    bool m_initResult = false;
    std::vector<Running> m_running;
    std::vector<Kept> m_kept;
};

// Non-null between OpenGUP and CloseGUP: "the manager exists".
OMBRA_API extern GUPManager* gupManager;

OMBRA_API void OpenGUP(GUPInterface* gupInterface);
OMBRA_API void CloseGUP();
