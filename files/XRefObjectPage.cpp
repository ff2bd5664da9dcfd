// The Modify panel's page of an xref object (dialog 1053 of resource
// module 3): its two file and object names with their short forms, and
// its options; and the pick and browse operations behind its buttons.
#include <files/XRefDialogs.h>

#include <files/XRefObject.h>
#include <files/XRefOperations.h>
#include <files/intern/FileStrings.h>
#include <files/intern/XRefDialogIntern.h>
#include <files/intern/XRefIntern.h>

#include <baskel/DebugPrint.h>
#include <lexari/ResourceManager.h>
#include <modal/ModalQuestion.h>
#include <orvane/INode.h>
#include <orvane/Interface.h>
#include <orvane/controls/ControlIds.h>
#include <orvane/controls/CustCtrl.h>

namespace xref {

namespace object_page {

constexpr int kPageDialog = 1053;
constexpr int IDS_PAGE_TITLE = 31123;
constexpr int IDS_OFFSET_WARNING = 31152;
constexpr int IDS_OFFSET_CAPTION = 31151;
constexpr int kPageCategory = 4000;
constexpr int kPageEditLimit = 256;

// The four edit ids run on in the order file, object, proxy file, proxy object. FillPage counts up
// from the first one and PageProc loops from the first to the last, so they must stay consecutive
// and in this order.
constexpr int kPageFile = 1696;
constexpr int kPageObject = 1697;
constexpr int kPageProxyFile = 1698;
constexpr int kPageProxyObject = 1699;
constexpr int kPageBrowse = 1710;
constexpr int kPagePick = 1711;
constexpr int kPageBrowseProxy = 1712;
constexpr int kPagePickProxy = 1713;
// These four ids are also counted through: FillPage adds the index of a flag bit to this one, so
// their order must match its list of bits.
constexpr int kPageUseProxy = 1714;
constexpr int kPageRenderProxy = 1715;
constexpr int kPageUpdateMaterials = 1716;
constexpr int kPageIgnoreAnimation = 1717;
// First of four ids, 1718 to 1721, which show the short forms of the texts in 1696 to 1699.
constexpr int kPageFileShort = 1718;

// While a page is open: the object it shows, the panel's interface and
// the page.
XRefObject* s_editing = nullptr;
Interface* s_panel = nullptr;
HWND s_page = nullptr;

// The last component of a path or a name.
const char* ShortForm(const std::string& text)
{
    return FileNamePart(text.c_str());
}

// Stores the window even without an object, so s_page is known as soon as the page handles
// WM_INITDIALOG, without waiting for AddRollupPage to return.
void FillPage(HWND page, XRefObject* object)
{
    s_page = page;
    if (!object)
        return;
    const std::string texts[] = {object->GetFileName(0), object->GetObjectNameOf(0), object->GetFileName(1),
                                 object->GetObjectNameOf(1)};
    // One index serves text, edit and short form: i = 2 puts the proxy file's full path in 1698
    // and its last component in 1720.
    for (int i = 0; i < 4; ++i) {
        SetXRefEditText(page, kPageFile + i, texts[i].c_str());
        SetDlgItemTextA(page, kPageFileShort + i, ShortForm(texts[i]));
    }
    const DWORD flags = object->Flags();
    const DWORD bits[] = {kUseProxy, kRenderProxy, kUpdateMaterials, kIgnoreAnimation};
    // Index 2, for example, ticks 1716 when kUpdateMaterials is set.
    for (int i = 0; i < 4; ++i)
        CheckDlgButton(page, kPageUseProxy + i, (flags & bits[i]) ? BST_CHECKED : BST_UNCHECKED);
}

// Passes the entered text to the setter of the edit's own pair. File names go in with update TRUE;
// an id that is not one of the four edits changes nothing.
void OnEnter(HWND page, XRefObject* object, int id)
{
    const std::string text = XRefEditText(page, id, kPageEditLimit);
    switch (id) {
    case kPageFile:
        object->SetFileName(text.c_str(), 0, TRUE);
        return;
    case kPageObject:
        object->SetObjectName(text.c_str(), 0);
        return;
    case kPageProxyFile:
        object->SetFileName(text.c_str(), 1, TRUE);
        return;
    case kPageProxyObject:
        object->SetObjectName(text.c_str(), 1);
        return;
    default:
        return;
    }
}

void OnCommand(HWND page, XRefObject* object, int id)
{
    const bool checked = IsDlgButtonChecked(page, id) == BST_CHECKED;
    switch (id) {
    case kPageBrowse:
    case kPageBrowseProxy:
        object->BrowseFile(id == kPageBrowseProxy ? 1 : 0);
        return;
    case kPagePick:
    case kPagePickProxy:
        object->PickObject(id == kPagePickProxy ? 1 : 0);
        return;
    case kPageUseProxy:
        // The object redraws by itself here because one click changes one object; the XRef Objects
        // dialog passes FALSE instead and redraws once for its whole selection.
        object->SetUseProxy(checked, TRUE);
        return;
    case kPageRenderProxy:
        object->SetRenderProxy(checked);
        return;
    case kPageUpdateMaterials:
        object->SetUpdateMaterials(checked);
        return;
    case kPageIgnoreAnimation:
        object->SetIgnoreAnimation(checked, TRUE);
        return;
    default:
        return;
    }
}

// The object travels in DWLP_USER, which stays null until WM_INITDIALOG stores it, hence the null
// tests on the other messages. Exceptions are caught here because they must not pass through the
// window system's call.
INT_PTR CALLBACK PageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam)
{
    try {
        auto* object = reinterpret_cast<XRefObject*>(GetWindowLongPtrA(page, DWLP_USER));
        switch (message) {
        case WM_INITDIALOG:
            SetWindowLongPtrA(page, DWLP_USER, lParam);
            for (int id = kPageFile; id <= kPageProxyObject; ++id)
                XRefEditWantsEnter(page, id);
            // Uses lParam, since the local pointer was read before DWLP_USER was set and is still
            // null at this point.
            FillPage(page, reinterpret_cast<XRefObject*>(lParam));
            ShowWindow(GetDlgItem(page, kPageRenderProxy), SW_HIDE);
            return TRUE;
        case CC_EDIT_ENTER:
            if (object)
                OnEnter(page, object, static_cast<int>(wParam));
            return TRUE;
        case WM_COMMAND:
            if (object && HIWORD(wParam) == BN_CLICKED)
                OnCommand(page, object, LOWORD(wParam));
            return TRUE;
        default:
            return FALSE;
        }
    } catch (const std::exception& error) {
        DebugPrint("XRef object page: %s\n", error.what());
        return FALSE;
    }
}

} // namespace object_page

// Only one page can be open: a second call leaves the first page and its object as they are.
void BeginEditXRefObject(XRefObject* object, Interface* ip)
{
    using namespace object_page;
    if (!ip || s_page)
        return;
    s_editing = object;
    s_panel = ip;
    s_page = ip->AddRollupPage(getResMgr()->getHInst(kXRefDialogModule), MAKEINTRESOURCEA(kPageDialog), PageProc,
                               FileString(IDS_PAGE_TITLE), reinterpret_cast<LPARAM>(object), 0, kPageCategory);
    if (s_page)
        ip->RegisterDlgWnd(s_page);
}

// Ignores an object other than the one shown, so a late end for another object cannot close this
// page.
void EndEditXRefObject(XRefObject* object)
{
    using namespace object_page;
    if (object != s_editing || !s_panel)
        return;
    if (s_page) {
        // The window is unregistered while its handle is still valid, then deleted.
        s_panel->UnRegisterDlgWnd(s_page);
        s_panel->DeleteRollupPage(s_page);
    }
    s_page = nullptr;
    s_panel = nullptr;
    s_editing = nullptr;
}

HWND GetXRefObjectPage()
{
    return object_page::s_page;
}

void RefreshXRefObjectPage(XRefObject* object)
{
    using namespace object_page;
    if (s_page && object && object == s_editing)
        FillPage(s_page, object);
}

// ---- the object's pick and browse ----

void XRefObject::PickObject(int proxy)
{
    const std::string& file = GetFileName(proxy);
    if (file.empty())
        return;
    std::string name;
    bool offsetDiffers = false;
    {
        // The tree lives only inside this block; the name is copied out and the offsets are
        // compared before it goes, so neither the message box nor the rename needs its nodes.
        XRefSourceTree tree(file);
        INode* first = tree.FirstNode();
        if (!first)
            return;
        name = first->GetNodeName();
        offsetDiffers = XRefOffsetDiffers(this, first);
    }
    // The warning only informs: OK is its one button, and the pick goes on afterwards.
    if (offsetDiffers)
        ModalMessageBoxA(FilesMainWindow(), FileString(object_page::IDS_OFFSET_WARNING),
                         FileString(object_page::IDS_OFFSET_CAPTION), MB_OK | MB_ICONWARNING);
    if (proxy)
        SetUseProxy(TRUE, FALSE);
    SetObjectName(name.c_str(), proxy);
    RefreshXRefObjectPage(this);
}

void XRefObject::BrowseFile(int proxy)
{
    // Starts from this flavour's file, or from the other's when that is empty; 1 - proxy needs
    // proxy to be exactly 0 or 1.
    std::string start = GetFileName(proxy);
    if (start.empty())
        start = GetFileName(1 - proxy);
    const std::string path = ChooseXRefSourceFile(start);
    if (path.empty())
        return;
    SetFileName(path.c_str(), proxy, TRUE);
    RefreshXRefObjectPage(this);
    if (proxy && GetObjectNameOf(1).empty())
        PickObject(1);
}

void XRefObject::BeginEditParams(Interface* ip, ULONG, Animatable*)
{
    BeginEditXRefObject(this, ip);
}

void XRefObject::EndEditParams(Interface*, ULONG, Animatable*)
{
    EndEditXRefObject(this);
}

} // namespace xref
