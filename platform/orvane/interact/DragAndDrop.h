// OLE-level drag and drop.  The program's manager (IDragAndDropMgr) makes
// windows drop targets and walks each window's chain of handlers; the core
// supplies the handler base, the drop types that recognise what is dropped
// (files by name, this program's own clip formats by registered format) and
// the current package of dropped files.  Main thread only.
#pragma once

#include <orvane/BaseTypes.h>
#include <orvane/Export.h>
#include <orvane/FunctionPublishing.h>

#include <baskel/Tab.h>

#include <windows.h>
#include <ole2.h>

class DropType;
class INode;

// ---- drop type codes (DropType::TypeCode) ----
const int DROPSCRIPT_DROPTYPE = 2;            // a drop script carried by a data object
const int SCENEFILE_DROPTYPE = 3;             // a scene file
const int IMAGEFILE_DROPTYPE = 4;             // a bitmap file
const int IMPORTFILE_DROPTYPE = 5;            // a file an importer reads
const int SCRIPTFILE_DROPTYPE = 6;            // a script file
const int DROPSCRIPTFILE_DROPTYPE = 7;        // a file holding a drop script
const int UNKNOWNFILE_DROPTYPE = 8;           // recognised as a file, nothing takes it
const int PACKAGEFILE_DROPTYPE = 9;           // a zip package of files
const int MODSTACKCLIP_DROPTYPE = 0x36ED3B1D; // the modifier-stack clipboard's drag

// Effects a handler answers (the OLE DROPEFFECT values).
const DWORD DROP_EFFECT_NONE = DROPEFFECT_NONE;
const DWORD DROP_EFFECT_MOVE = DROPEFFECT_MOVE;

// A list of dropped files or URLs.  The texts are the list's own copies.
class ORVANE_API URLTab : public Tab<char*> {
  public:
    URLTab() = default;
    URLTab(const URLTab& other) : Tab<char*>() { *this = other; }
    URLTab& operator=(const URLTab& other);
    ~URLTab() { Clear(); }

    void Add(const char* text);
    void Clear();

    // Set when the list is the content of a package (a dropped zip).
    bool package = false;
};

// What a drop carries, once recognised.  It is also the drag source of a
// drag the program starts (the modifier clipboard): the IDropSource part
// keeps the drag going while the left button is down and cancels on Escape.
class ORVANE_API DropType : public IDropSource {
  public:
    DropType();
    virtual ~DropType();
    DropType(const DropType&) = delete;
    DropType& operator=(const DropType&) = delete;

    // ---- IDropSource (drop types are static or owned objects: the counts
    // do nothing) ----
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escapePressed, DWORD keyState) override;
    HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD effect) override;

    virtual int TypeCode() = 0;
    virtual bool IsDropType(int code) { return code == TypeCode(); }
    // Makes the dropped data available (drag enter passes false, the drop
    // true).  The base has nothing to load.
    virtual bool Load(bool forDrop);

    // Whether `type` is a drop type alive in this process; addresses read
    // from clip data are checked against it before any use.
    static bool IsLive(const DropType* type);

    // The data object of the drag in progress (null for shell drops), and
    // whether the current drop's data is loaded.
    static IDataObject* current_dataobject;
    static bool loaded;
};

// Dropped files, recognised by their names.  One static object per file
// type code; the current package holds the dropped names.
class ORVANE_API FileDropType : public DropType {
  public:
    // The drop type of a file name or URL, or of a data object carrying
    // file names (its names become the current package).  Null when
    // nothing is recognised.
    static FileDropType* FindDropType(const char* text, IDataObject* data = nullptr);
    // Fetches every URL of the list into `directory`, replacing each by its
    // local file.  This build has no downloader: a list with a URL fails
    // and stays as it was; a list of local files succeeds.
    static bool DownloadPackage(URLTab& files, const char* directory, HWND hwnd, bool showProgress);
    static const char* GetDownloadDirectory();
    // This build has no downloader: always false.
    static bool DownloadUrlToDisk(HWND hwnd, const char* url, const char* fileName, DWORD flags);
    static bool IsURL(const char* text);

    // The first file of the current package must be a local file (a URL is
    // never fetched here, so a script named by a URL never runs).
    bool Load(bool forDrop) override;

    static URLTab current_package;
};

// A drop script of this program: a macro script of the program's
// macro-script directory, named by its category and name.  Its "droppable"
// handler says whether it may be dropped at a point, its "drop" handler
// takes the drop.  DropScriptDropType::current_dropscript points at one.
struct DropScriptMacro {
    const char* category;
    const char* name;
};

// The drawing linker: the global utility plug-in of class
// DRAWING_LINKER_CLASS_ID, which answers its Control entry with
// DRAWING_LINKER_INTERFACE_ID by this interface.  A drawing file dropped
// to be linked goes to it; what linking does is the plug-in's business.
#define DRAWING_LINKER_CLASS_ID Class_ID(0xA20BBE82, 0x070C763D)
const ULONG DRAWING_LINKER_INTERFACE_ID = 0x11738;

class DrawingLinker {
  public:
    // Links `file`: the program passes part -1 (the whole drawing), quiet
    // TRUE unless the import settings are to be shown, and flags 1.
    // Answers 1 when linked.
    virtual int LinkFile(const char* file, int part, BOOL quiet, int flags) = 0;

  protected:
    ~DrawingLinker() = default;
};

// A drop script: a script that receives the drop point and decides itself
// whether it may be dropped there.  The scripting engine answers the two
// questions through the hook the program installs at start-up; without it
// they answer false.
class ORVANE_API DropScriptDropType : public DropType {
  public:
    int TypeCode() override { return DROPSCRIPT_DROPTYPE; }
    bool RunDropScriptDragEnter(FPParams* params);
    bool RunDropScriptDragOver(FPParams* params);
    // The script of the drag in progress (a DropScriptMacro), or null.
    static void* current_dropscript;
    // Asks `script` whether it may be dropped with `params` (drag over when
    // `over`).
    using DragQuestion = bool (*)(void* script, FPParams* params, bool over);
    static DragQuestion dragQuestion;
};

// A clip format of this program: recognises its own data objects.  The
// constructor appends the format to clipFmts; the base answers FALSE and
// null, and a derived format answers for its own data.
class ORVANE_API DropClipFormat {
  public:
    DropClipFormat();
    virtual ~DropClipFormat();
    DropClipFormat(const DropClipFormat&) = delete;
    DropClipFormat& operator=(const DropClipFormat&) = delete;

    virtual BOOL CheckClipFormat(IDataObject*) { return FALSE; }
    virtual DropType* ParseDataObject(IDataObject*) { return nullptr; }

    // The drop type of the first format that claims the data.  A parsed
    // address is taken only when it is a live drop type of this process
    // whose data object (its QueryInterface for IDataObject) is the object
    // dropped; clip data of another process or damaged data is refused.
    static DropType* FindDropType(IDataObject* data);

    static Tab<DropClipFormat*> clipFmts;
};

// The drop type of a data object: this program's clip formats first, then
// dropped file names.  Sets DropType::current_dataobject and clears
// DropType::loaded.
ORVANE_API DropType* FindDataObjectDropType(IDataObject* data);

// A window's drop handler.  Raw slots, in order:
//   0-4   InterfaceServer (the three base slots, the number of extension
//         interfaces, the interface at an index)
//   5     DragEnter (window, drop type, key state, point, effect out)
//   6     DragEnter (window, data object, ...): finds the drop type, calls 5
//   7, 8  reserved (answer 1 and 0)
//   9     Drop (window, drop type, key state, point, effect out)
//   10    Drop (window, data object, ...): finds the drop type, calls 9
//   11    DragOver (window, key state, point, effect out)
//   12    WindowDragOver (the same arguments): calls 11
//   13    DragLeave (window)
//   14    AddRef   15 Release
//   16, 17 reserved (answer 0 and 1)
// No virtual destructor: handlers live as long as their owner decides
// (Release is the manager's way to let go).  The answers are S_OK when the
// handler took the call and E_FAIL when it refused it; points are in
// screen coordinates.
class ORVANE_API DragAndDropHandler : public InterfaceServer {
  public:
    virtual HRESULT DragEnter(HWND hwnd, DropType* type, DWORD keyState, POINT pt, DWORD* effect);
    virtual HRESULT DragEnter(HWND hwnd, IDataObject* data, DWORD keyState, POINT pt, DWORD* effect);
    virtual int ReservedOne() { return 1; }
    virtual int ReservedZero() { return 0; }
    virtual HRESULT Drop(HWND hwnd, DropType* type, DWORD keyState, POINT pt, DWORD* effect);
    virtual HRESULT Drop(HWND hwnd, IDataObject* data, DWORD keyState, POINT pt, DWORD* effect);
    virtual HRESULT DragOver(HWND hwnd, DWORD keyState, POINT pt, DWORD* effect);
    virtual HRESULT WindowDragOver(HWND hwnd, DWORD keyState, POINT pt, DWORD* effect);
    virtual HRESULT DragLeave(HWND hwnd);
    virtual ULONG AddRef() { return 1; }
    virtual ULONG Release() { return 1; }
    virtual int ReservedZeroTwo() { return 0; }
    virtual int ReservedOneTwo() { return 1; }

  protected:
    DragAndDropHandler() = default;
    ~DragAndDropHandler() = default;
};

// The program's drag-and-drop manager, the core interface `dragAndDrop`
// (DRAG_AND_DROP_INTERFACE_ID).  After the function-publishing base, in
// order.
class IDragAndDropMgr : public FPInterfaceDesc {
  public:
    // Shell drops on or off for the window; on also registers it as a drop
    // target with the handler (the default handler when null).
    virtual BOOL enableDragAndDrop(HWND hwnd, BOOL on, DragAndDropHandler* handler = nullptr) = 0;
    virtual void globalEnableDragAndDrop(BOOL on) = 0;
    virtual BOOL isEnabled() = 0;
    virtual BOOL DropPackageFiles(HWND hwnd, POINT& point, URLTab& files) = 0;
    virtual BOOL DownloadPackage(URLTab& files, const char* directory, HWND hwnd, bool showProgress) = 0;
    virtual const char* GetDownloadDirectory() = 0;
    virtual int NumHandlers(HWND hwnd) = 0;
    virtual DragAndDropHandler* GetHandler(HWND hwnd, int index) = 0;
    virtual BOOL DownloadUrlToDisk(HWND hwnd, const char* url, const char* fileName, DWORD flags) = 0;
    virtual INode* ImportContextNode() = 0;

  protected:
    ~IDragAndDropMgr() = default;
};
