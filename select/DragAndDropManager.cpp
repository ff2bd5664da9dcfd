// The drag-and-drop manager: one drop target per registered window, each
// with its chain of handlers; drops a window's handlers refuse go to its
// nearest registered ancestor.  Published to scripts as `dragAndDrop`.
#include <select/DragAndDrop.h>

#include <modal/CallbackBoundary.h>
#include <orvane/CoreInterface.h>
#include <orvane/FunctionPublishing.h>
#include <orvane/Interface.h>
#include <orvane/ids.h>

#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>
#include <string>
#include <vector>

namespace DragDrop {

namespace {

// Routes drags and drops to chains of reference-counted handlers, one chain per registered window.
// enableDragAndDrop creates a window's target at its first registration, hands it to OLE and
// subclasses the window, so that the target goes when the window does. OLE's calls arrive at that
// target, which asks its handlers in order and turns to a registered ancestor when none returns
// S_OK. Shell drops and script calls come through DropPackageFiles instead, which picks a drop
// type for the files and offers it to the window's handlers as the data object. Both paths look
// windows up in one shared list of targets.
constexpr int kDescriptionId = 60063;
constexpr UINT_PTR kTargetSubclassId = 0x44414E44; // revokes the target when its window goes

class WindowDropTarget;

// A function-local static, so the list exists whenever it is first asked for, even during
// start-up. The pointers are plain: a target takes itself out of the list in its last Release.
std::vector<WindowDropTarget*>& Registry()
{
    static std::vector<WindowDropTarget*> targets;
    return targets;
}

WindowDropTarget* FindTarget(HWND window);

// One registered window: its handlers in registration order.
class WindowDropTarget final : public IDropTarget {
  public:
    explicit WindowDropTarget(HWND window) : m_window(window) {}

    HWND Window() const { return m_window; }
    // Handed out by reference because enableDragAndDrop edits the chain in place. Whoever adds an
    // entry must AddRef the handler, and whoever erases one must Release it.
    std::vector<DragAndDropHandler*>& Handlers() { return m_handlers; }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        if (!out)
            return E_POINTER;
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDropTarget)) {
            *out = static_cast<IDropTarget*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_refs; }
    // The last Release gives back the chain's handler references and takes the target out of the
    // registry before deleting it, so FindTarget cannot return a dead pointer. The count is
    // returned from a local, since the member is gone by then.
    ULONG STDMETHODCALLTYPE Release() override
    {
        const ULONG left = --m_refs;
        if (left == 0) {
            for (DragAndDropHandler* handler : m_handlers)
                handler->Release();
            m_handlers.clear();
            std::vector<WindowDropTarget*>& targets = Registry();
            targets.erase(std::remove(targets.begin(), targets.end(), this), targets.end());
            delete this;
        }
        return left;
    }

    // The first handler to return S_OK ends the search. Any other result, failure or not, moves on
    // to the next handler and then to the ancestor, which runs its own chain with its own window
    // handle. With no ancestor left the answer is E_FAIL.
    HRESULT STDMETHODCALLTYPE DragEnter(IDataObject* data, DWORD keyState, POINTL pt, DWORD* effect) override
    {
        if (!Manager().isEnabled() || !data)
            return E_FAIL;
        const POINT at{pt.x, pt.y};
        for (DragAndDropHandler* handler : Snapshot()) {
            if (handler->DragEnter(m_window, data, keyState, at, effect) == S_OK)
                return S_OK;
        }
        WindowDropTarget* up = Ancestor();
        return up ? up->DragEnter(data, keyState, pt, effect) : E_FAIL;
    }
    // OLE passes no data object here, so a handler that needs one must have kept it from
    // DragEnter. The target does not remember who took DragEnter: each move asks the chain from
    // its start again.
    HRESULT STDMETHODCALLTYPE DragOver(DWORD keyState, POINTL pt, DWORD* effect) override
    {
        const POINT at{pt.x, pt.y};
        for (DragAndDropHandler* handler : Snapshot()) {
            if (handler->WindowDragOver(m_window, keyState, at, effect) == S_OK)
                return S_OK;
        }
        WindowDropTarget* up = Ancestor();
        return up ? up->DragOver(keyState, pt, effect) : E_FAIL;
    }
    HRESULT STDMETHODCALLTYPE DragLeave() override
    {
        for (DragAndDropHandler* handler : Snapshot()) {
            if (handler->DragLeave(m_window) == S_OK)
                return S_OK;
        }
        WindowDropTarget* up = Ancestor();
        return up ? up->DragLeave() : E_FAIL;
    }
    // Tests the switch and the data again, because drags may have been disabled since DragEnter.
    // The point stays in screen coordinates on the way up, so an ancestor can use it without
    // mapping.
    HRESULT STDMETHODCALLTYPE Drop(IDataObject* data, DWORD keyState, POINTL pt, DWORD* effect) override
    {
        if (!Manager().isEnabled() || !data)
            return E_FAIL;
        const POINT at{pt.x, pt.y};
        for (DragAndDropHandler* handler : Snapshot()) {
            if (handler->Drop(m_window, data, keyState, at, effect) == S_OK)
                return S_OK;
        }
        WindowDropTarget* up = Ancestor();
        return up ? up->Drop(data, keyState, pt, effect) : E_FAIL;
    }

  private:
    // Private, so a target can only live on the heap and end through Release.
    ~WindowDropTarget() = default;

    // A handler may change the chain while it runs.
    std::vector<DragAndDropHandler*> Snapshot() const { return m_handlers; }

    // The search starts above the window itself, so the climb ends at the top of the parent chain.
    // GetParent gives the owner of an owned popup, which lets a drop refused by a popup reach the
    // window that owns it.
    WindowDropTarget* Ancestor() const
    {
        for (HWND up = GetParent(m_window); up; up = GetParent(up)) {
            if (WindowDropTarget* target = FindTarget(up))
                return target;
        }
        return nullptr;
    }

    // The creation reference, held by the registry until the window goes.
    ULONG m_refs = 1;
    HWND m_window;
    // One reference is held per entry. A handler passed explicitly twice stands here twice and
    // holds two.
    std::vector<DragAndDropHandler*> m_handlers;
};

// A linear search, null for a window that was never registered.
WindowDropTarget* FindTarget(HWND window)
{
    for (WindowDropTarget* target : Registry()) {
        if (target->Window() == window)
            return target;
    }
    return nullptr;
}

// A registered window that goes takes its registration and target along.
LRESULT CALLBACK RevokeOnDestroy(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR)
{
    // WM_NCDESTROY is the last message a window gets, so the subclass must remove itself here.
    // RevokeDragDrop drops OLE's reference while the handle still exists, then Release drops the
    // creation reference: the count goes from 2 to 1 to 0 and the target deletes itself.
    if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(window, RevokeOnDestroy, kTargetSubclassId);
        CallbackBoundary<int>([&] {
            if (WindowDropTarget* target = FindTarget(window)) {
                RevokeDragDrop(window);
                target->Release();
            }
            return 0;
        });
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

// These ids tie the descriptor's rows to the cases of DispatchFunction; a new function needs an
// entry in all three places.
enum {
    kFnEnable = 0,
    kFnGlobalEnable = 1,
    kFnIsEnabled = 2,
    kFnDropPackage = 3,
    kFnDownloadDirectory = 4,
    kFnDownloadPackage = 5,
    kFnDownloadUrl = 6,
    kFnImportContextNode = 7,
};

// Window handles travel through scripts as integers.
HWND WindowOf(const FPValue& value)
{
    // Going through INT_PTR sign-extends the 32-bit integer to pointer width, which is how Windows
    // widens a handle that was cut to 32 bits.
    return reinterpret_cast<HWND>(static_cast<INT_PTR>(value.AsInt()));
}

// Takes either a table of strings or a single string, so a script may pass one file without
// wrapping it. A null table or a null string adds nothing.
void TextsOf(const FPValue& value, URLTab& out)
{
    if (BaseParamType(value.type) == TYPE_STRING && (value.type & TYPE_TAB)) {
        if (auto* texts = static_cast<Tab<const char*>*>(value.ptr)) {
            for (int i = 0; i < texts->Count(); ++i)
                out.Add((*texts)[i]);
        }
    } else if (value.AsString()) {
        out.Add(value.AsString());
    }
}

class DragAndDropManager : public IDragAndDropMgr {
  public:
    // clang-format off
    DragAndDropManager()
    {
        // The last number in a function's row is its parameter count, 2 for enableDragAndDrop with
        // "window" and "onOff", and must match the parameter rows below it. DispatchFunction reads
        // the values by position, so reordering rows here means changing the indices there. The
        // list is variadic and ends at p_end.
        load_descriptor(DRAG_AND_DROP_INTERFACE_ID, "dragAndDrop", kDescriptionId, nullptr, FP_CORE,
            kFnEnable, "enableDragAndDrop", 0, TYPE_BOOL, 0, 2,
                "window", 0, TYPE_INT,
                "onOff", 0, TYPE_BOOL,
            kFnGlobalEnable, "globalEnableDragAndDrop", 0, TYPE_VOID, 0, 1,
                "onOff", 0, TYPE_BOOL,
            kFnIsEnabled, "isEnabled", 0, TYPE_BOOL, 0, 0,
            kFnDropPackage, "dropPackage", 0, TYPE_BOOL, 0, 3,
                "window", 0, TYPE_INT,
                "mousePoint", 0, TYPE_POINT3,
                "files", 0, TYPE_STRING | TYPE_TAB | TYPE_BY_REF,
            kFnDownloadDirectory, "getDownloadDirectory", 0, TYPE_STRING, 0, 0,
            kFnDownloadPackage, "downloadPackage", 0, TYPE_BOOL, 0, 3,
                "files", 0, TYPE_STRING | TYPE_TAB | TYPE_BY_REF,
                "directory", 0, TYPE_STRING,
                "showProgress", 0, TYPE_BOOL,
            kFnDownloadUrl, "DownloadUrlToDisk", 0, TYPE_BOOL, 0, 3,
                "url", 0, TYPE_STRING,
                "fileName", 0, TYPE_STRING,
                "flags", 0, TYPE_INT,
            kFnImportContextNode, "ImportContextNode", 0, TYPE_INODE, 0, 0,
            p_end);
    }
    // clang-format on

    BOOL enableDragAndDrop(HWND window, BOOL on, DragAndDropHandler* handler) override
    {
        // Switches shell drops (WM_DROPFILES) for the window at once; the rest of the method deals
        // with the OLE side.
        DragAcceptFiles(window, on);
        if (!on) {
            WindowDropTarget* target = FindTarget(window);
            // Switching off takes out one entry of the given handler and its reference. Without a
            // handler the chain stays as it is, and in both cases the target remains registered
            // with OLE.
            if (target && handler) {
                std::vector<DragAndDropHandler*>& chain = target->Handlers();
                auto found = std::find(chain.begin(), chain.end(), handler);
                if (found != chain.end()) {
                    chain.erase(found);
                    handler->Release();
                }
            }
            return TRUE;
        }
        // Remembered before the null handler is replaced, because only a registration by default
        // is checked for duplicates below.
        const bool byDefault = handler == nullptr;
        if (!handler)
            handler = &DefaultHandler();
        WindowDropTarget* target = FindTarget(window);
        if (!target) {
            target = new WindowDropTarget(window);
            // OLE takes its own reference on success. On failure the target is not yet in the
            // registry and its chain is empty, so the one Release deletes it and nothing else
            // needs undoing.
            if (RegisterDragDrop(window, target) != S_OK) {
                target->Release(); // the creation reference: it goes
                return FALSE;
            }
            Registry().push_back(target);
            SetWindowSubclass(window, RevokeOnDestroy, kTargetSubclassId, 0);
        }
        std::vector<DragAndDropHandler*>& chain = target->Handlers();
        // The program switches a window's drops off and on around every
        // command: the default handler stands in its chain once.
        if (byDefault && std::find(chain.begin(), chain.end(), handler) != chain.end())
            return TRUE;
        // The chain's own reference, given back when the handler is switched off or the target
        // ends.
        handler->AddRef();
        chain.push_back(handler);
        return TRUE;
    }

    void globalEnableDragAndDrop(BOOL on) override { m_enabled = on ? 1 : 0; }
    BOOL isEnabled() override { return m_enabled ? TRUE : FALSE; }

    BOOL DropPackageFiles(HWND window, POINT& point, URLTab& files) override
    {
        // The drop types keep the drop in progress in static members, so these are set before
        // anything is looked up. The data object is cleared because this drop has none from OLE,
        // and the loaded mark so that an earlier drop's does not count for this one.
        FileDropType::current_package = files;
        DropType::current_dataobject = nullptr;
        DropType::loaded = false;
        if (files.Count() == 0)
            return FALSE;
        // The first file alone chooses the drop type. An empty list has already returned, so index
        // 0 exists.
        FileDropType* type = FileDropType::FindDropType(files[0], nullptr);
        if (!type || !type->Load(true))
            return FALSE;
        WindowDropTarget* target = FindTarget(window);
        if (!target)
            return FALSE;
        // Works on a copy, since a handler may change the chain. The drop type itself stands in as
        // the data object, with no key state and a null effect: a handler must cope with both.
        for (DragAndDropHandler* handler : std::vector<DragAndDropHandler*>(target->Handlers())) {
            if (handler->Drop(window, type, 0, point, nullptr) == S_OK)
                return TRUE;
        }
        return FALSE;
    }

    BOOL DownloadPackage(URLTab& files, const char* directory, HWND window, bool showProgress) override
    {
        return FileDropType::DownloadPackage(files, directory, window, showProgress) ? TRUE : FALSE;
    }
    const char* GetDownloadDirectory() override { return FileDropType::GetDownloadDirectory(); }

    int NumHandlers(HWND window) override
    {
        WindowDropTarget* target = FindTarget(window);
        return target ? static_cast<int>(target->Handlers().size()) : 0;
    }
    // The pointer is borrowed: no reference is added for the caller. An unknown window or an index
    // outside 0 to NumHandlers - 1 gives null.
    DragAndDropHandler* GetHandler(HWND window, int index) override
    {
        WindowDropTarget* target = FindTarget(window);
        if (!target || index < 0 || index >= static_cast<int>(target->Handlers().size()))
            return nullptr;
        return target->Handlers()[index];
    }

    BOOL DownloadUrlToDisk(HWND window, const char* url, const char* fileName, DWORD flags) override
    {
        return FileDropType::DownloadUrlToDisk(window, url, fileName, flags) ? TRUE : FALSE;
    }

    INode* ImportContextNode() override { return ImportContextNodeOfDrop(); }

    // Unpacks a script's parameters by position and calls the matching method. Scripts cannot name
    // a handler, so enableDragAndDrop gets null and works with the default one.
    int DispatchFunction(FunctionID fid, TimeValue, FPValue& result, FPParams* params) override
    {
        switch (fid) {
        case kFnEnable:
            result.Load(TYPE_BOOL, enableDragAndDrop(WindowOf(FPParamsGetValue(params, 0)),
                                                     FPParamsGetValue(params, 1).AsInt(), nullptr));
            return FPS_OK;
        case kFnGlobalEnable:
            globalEnableDragAndDrop(FPParamsGetValue(params, 0).AsInt());
            return FPS_OK;
        case kFnIsEnabled:
            result.Load(TYPE_BOOL, isEnabled());
            return FPS_OK;
        case kFnDropPackage: {
            URLTab files;
            TextsOf(FPParamsGetValue(params, 2), files);
            const FPValue& at = FPParamsGetValue(params, 1);
            // A missing point leaves the drop at 0, 0. The fractions are cut off and z is ignored:
            // [120.7, 45.2, 0] becomes 120, 45.
            POINT point{0, 0};
            if (BaseParamType(at.type) == TYPE_POINT3 && at.p3)
                point = {static_cast<LONG>(at.p3[0]), static_cast<LONG>(at.p3[1])};
            result.Load(TYPE_BOOL, DropPackageFiles(WindowOf(FPParamsGetValue(params, 0)), point, files));
            return FPS_OK;
        }
        case kFnDownloadDirectory:
            result.Load(TYPE_STRING, GetDownloadDirectory());
            return FPS_OK;
        case kFnDownloadPackage: {
            URLTab files;
            TextsOf(FPParamsGetValue(params, 0), files);
            result.Load(TYPE_BOOL, DownloadPackage(files, FPParamsGetValue(params, 1).AsString(), nullptr,
                                                   FPParamsGetValue(params, 2).AsInt() != 0));
            return FPS_OK;
        }
        case kFnDownloadUrl:
            result.Load(TYPE_BOOL,
                        DownloadUrlToDisk(GetCOREInterface() ? GetCOREInterface()->GetMainWindow() : nullptr,
                                          FPParamsGetValue(params, 0).AsString(),
                                          FPParamsGetValue(params, 1).AsString(), FPParamsGetValue(params, 2).AsInt()));
            return FPS_OK;
        case kFnImportContextNode:
            result.Load(TYPE_INODE, ImportContextNode());
            return FPS_OK;
        default:
            // An id the descriptor does not list.
            return -1;
        }
    }

  private:
    // Starts at 0, so OLE's DragEnter and Drop fail until globalEnableDragAndDrop(TRUE).
    int m_enabled = 0;
};

// Built on first use, so callers that run during start-up do not depend on the order in which
// files are initialised.
DragAndDropManager& TheManager()
{
    static DragAndDropManager manager;
    return manager;
}

// Built at start-up, so scripts find it by name.
const bool s_published = (TheManager(), true);

} // namespace

IDragAndDropMgr& Manager()
{
    return TheManager();
}

IDropTarget* TargetOf(HWND window)
{
    return FindTarget(window);
}

BOOL HandleDroppedFiles(HWND window, HDROP drop)
{
    URLTab files;
    // The index 0xFFFFFFFF asks for the number of files instead of a name. In the loop a null
    // buffer asks for a name's length, which leaves out the terminator, hence the + 1.
    const UINT count = DragQueryFileA(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        // Paths may pass the classic length limit: each name gets room for
        // all of it, so none is cut to a name that does not exist.
        std::vector<char> name(DragQueryFileA(drop, i, nullptr, 0) + 1, '\0');
        DragQueryFileA(drop, i, name.data(), static_cast<UINT>(name.size()));
        files.Add(name.data());
    }
    POINT point{0, 0};
    // The point must be read before DragFinish, which frees the drop's memory.
    DragQueryPoint(drop, &point);
    DragFinish(drop);
    // DragQueryPoint gives client coordinates, while OLE's drops come in screen ones; mapping here
    // lets the handlers treat both alike.
    MapWindowPoints(window, nullptr, &point, 1);
    return Manager().DropPackageFiles(window, point, files);
}

} // namespace DragDrop
