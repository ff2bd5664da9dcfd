// The default drop handler: what a dropped file does.  Outside the
// viewports a scene file is merged and another format imported; on a
// viewport the "Drag And Drop" settings (or a menu) choose merge, xref or
// open, and the new objects then follow the mouse (unless Ctrl is held).
// A bitmap on a node becomes the node's material, on empty viewport space
// the view's background; a script file from a local folder runs, and a
// drop script takes the drop itself.  A script that came in a package runs
// only after the user agreed.
#include <select/DragAndDrop.h>

#include <select/GroupCommands.h>
#include <select/Groups.h>
#include <select/NodeSelection.h>

#include <scene/Scene.h>
#include <scene/SceneServices.h>

#include <services/AppShellServices.h>
#include <services/FileServices.h>
#include <services/MtlEditorServices.h>
#include <services/ModeServices.h>
#include <services/ViewportServices.h>

#include <modal/ModalQuestion.h>

#include <ombra/Ombra.h>

#include <lexari/ResourceManager.h>
#include <orvane/CoreInterface.h>
#include <orvane/FunctionPublishing.h>
#include <orvane/Hold.h>
#include <orvane/INode.h>
#include <orvane/Interface.h>
#include <orvane/builtin/Mtl.h>
#include <orvane/controls/UIServices.h>
#include <orvane/interact/CommandMode.h>
#include <pravel/ConfigManager.h>
#include <quenta/Quenta.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

namespace DragDrop {

namespace {

constexpr int kSceneMenu = 448;
constexpr int kDrawingMenu = 169;
constexpr int kBackgroundQuestion = 459;
constexpr int kMenuMerge = 40209;
constexpr int kMenuXRef = 40210;
constexpr int kMenuOpen = 40717;
constexpr int kMergeWithoutAsking = 1;
constexpr int kMergeAsking = 0;
constexpr int kDefaultOnDropFile = 3;
constexpr int kRedrawAfterDrop = 8;
constexpr int kRedrawBackground = 2;
constexpr int kRedrawMaterial = 4;
constexpr int kBitmapDropUndoId = 10332;
const char kSection[] = "Drag And Drop";
const char kOnDropFileKey[] = "OnDropFile";
const char kShowImportKey[] = "ShowImportSettings";
const char kSelectImportedUndo[] = "Select Imported File";
const char kSelectNodeUndo[] = "Select Node";
const char kRunPackageScriptTitle[] = "Drag and Drop";
const char kRunPackageScriptText[] = "The dropped package holds a script:\n%s\n\nRun it?";

int ReadSetting(const char* key, int fallback)
{
    ConfigManager* config = getCfgMgr();
    if (!config)
        return fallback;
    const std::string saved = config->getSection();
    config->setSection(kSection);
    int value = fallback;
    if (!config->getInt(key, &value))
        value = fallback;
    config->setSection(saved.c_str());
    return value;
}

bool IsDrawing(const char* name)
{
    const size_t length = std::strlen(name);
    if (length < 4)
        return false;
    const char* tail = name + length - 3;
    return std::tolower(static_cast<unsigned char>(tail[0])) == 'd' &&
           std::tolower(static_cast<unsigned char>(tail[1])) == 'r' &&
           std::tolower(static_cast<unsigned char>(tail[2])) == 'w';
}

void CollectNodes(INode* node, std::unordered_set<INode*>& nodes)
{
    for (int i = 0; i < node->NumberOfChildren(); ++i) {
        INode* child = node->GetChildNode(i);
        nodes.insert(child);
        CollectNodes(child, nodes);
    }
}

INode* SceneRootNode()
{
    Interface* ip = GetCOREInterface();
    return ip ? ip->GetRootNode() : nullptr;
}

// The material editor refreshes after a dropped bitmap's step in both
// directions: the step's first record when it is undone, its last when it
// is redone.  (The replaced material itself is kept by the node's own
// reference record.)
class MtlDropRestore : public RestoreObj {
  public:
    explicit MtlDropRestore(bool first) : m_first(first) {}
    void Restore(int) override
    {
        if (m_first)
            MtlEditorUpdateBrackets();
    }
    void Redo() override
    {
        if (!m_first)
            MtlEditorUpdateBrackets();
    }
    void Description(CStr& text) override { text = m_first ? "MtlRestore1" : "MtlRestore2"; }

  private:
    bool m_first;
};

class DefaultDropHandlerImpl : public DragAndDropHandler {
  public:
    HRESULT DragEnter(HWND, DropType* type, DWORD, POINT point, DWORD* effect) override
    {
        if (effect)
            *effect = DROPEFFECT_NONE;
        const int code = type ? type->TypeCode() : 0;
        m_type = type;
        m_dropScript = nullptr;
        if (IsDropScriptType(code))
            return DropScriptCheck(type, point, effect, true);
        if (code == SCENEFILE_DROPTYPE || code == IMAGEFILE_DROPTYPE) {
            if (effect)
                *effect = DROPEFFECT_COPY;
            return S_OK;
        }
        return E_FAIL;
    }
    using DragAndDropHandler::DragEnter;

    HRESULT DragOver(HWND, DWORD, POINT point, DWORD* effect) override
    {
        const int code = m_type && DropType::IsLive(m_type) ? m_type->TypeCode() : 0;
        if (IsDropScriptType(code))
            return DropScriptCheck(m_type, point, effect, false);
        const bool accepted = code == SCENEFILE_DROPTYPE || code == IMAGEFILE_DROPTYPE;
        if (effect)
            *effect = accepted ? DROPEFFECT_COPY : DROPEFFECT_NONE;
        return accepted ? S_OK : E_FAIL;
    }

    HRESULT DragLeave(HWND) override
    {
        m_type = nullptr;
        m_dropScript = nullptr;
        return E_FAIL;
    }

    HRESULT Drop(HWND window, DropType* type, DWORD, POINT point, DWORD* effect) override
    {
        if (effect)
            *effect = DROPEFFECT_NONE;
        if (!type)
            return E_FAIL;
        HCURSOR cursor = SetCursor(LoadCursor(nullptr, IDC_WAIT));
        const bool loaded = type->Load(true);
        const int code = type->TypeCode();
        auto* script = static_cast<const DropScriptMacro*>(DropScriptDropType::current_dropscript);
        bool done = false;
        if (loaded && IsDropScriptType(code) && script) {
            FindContext(point);
            // A package's script came from elsewhere: it runs only when the
            // user agrees (declining takes the drop and runs nothing).
            done = code != PACKAGEFILE_DROPTYPE || AgreeToRunScript(script->name)
                       ? RunDropScript(script, DropParams(point))
                       : true;
        } else if (loaded && FileDropType::current_package.Count() > 0) {
            m_placement = (GetKeyState(VK_CONTROL) & 0x8000) == 0;
            FindContext(point);
            const char* file = FileDropType::current_package[0];
            switch (code) {
            case SCENEFILE_DROPTYPE:
            case IMPORTFILE_DROPTYPE:
                done = FileDrop(window, point, file);
                break;
            case IMAGEFILE_DROPTYPE:
                done = BitmapDrop(file);
                break;
            case SCRIPTFILE_DROPTYPE:
                done = ScriptFile(file, false);
                break;
            case PACKAGEFILE_DROPTYPE:
                done = PackageDrop(window, point, file);
                break;
            default:
                break;
            }
        }
        m_contextNode = nullptr;
        m_viewport = nullptr;
        SetCursor(cursor ? cursor : LoadCursor(nullptr, IDC_ARROW));
        return done ? S_OK : E_FAIL;
    }
    using DragAndDropHandler::Drop;

    INode* ContextNode() const { return m_contextNode; }

  private:
    static bool IsDropScriptType(int code)
    {
        return code == DROPSCRIPT_DROPTYPE || code == DROPSCRIPTFILE_DROPTYPE || code == PACKAGEFILE_DROPTYPE;
    }

    // The parameters of a drop script at a screen point (FindContext first).
    FPParams* DropParams(POINT screen)
    {
        DropScriptParams(m_params, m_viewport != nullptr, m_contextNode, m_viewport ? m_client : screen);
        return &m_params;
    }

    // Drag enter and drag over of a drop script: the drop is taken (S_OK)
    // and the script says whether it may go where the mouse is (move
    // effect).  Drag over asks only when drag enter found a script.  A
    // package's script runs nothing before the drop's question: it is
    // let through as it is.
    HRESULT DropScriptCheck(DropType* type, POINT point, DWORD* effect, bool enter)
    {
        if (effect)
            *effect = DROPEFFECT_NONE;
        if (enter && type->Load(false))
            m_dropScript = DropScriptDropType::current_dropscript;
        if (!m_dropScript)
            return S_OK;
        if (type->TypeCode() == PACKAGEFILE_DROPTYPE) {
            if (effect)
                *effect = DROPEFFECT_MOVE;
            return S_OK;
        }
        FindContext(point);
        FPParams* params = DropParams(point);
        const bool accepted =
            enter ? m_question.RunDropScriptDragEnter(params) : m_question.RunDropScriptDragOver(params);
        if (accepted && effect)
            *effect = DROPEFFECT_MOVE;
        return S_OK;
    }

    // The viewport under the screen point, and the node under it there.
    void FindContext(POINT screen)
    {
        m_viewport = nullptr;
        m_contextNode = nullptr;
        HWND under = WindowFromPoint(screen);
        if (!under || FindViewportIndex(under) < 0)
            return;
        m_viewport = under;
        m_client = screen;
        ScreenToClient(under, &m_client);
        if (Interface* ip = GetCOREInterface())
            m_contextNode = ip->PickNode(under, IPoint2(m_client.x, m_client.y), nullptr);
    }

    // Merge (a scene file, every node, duplicates merged unless the
    // settings ask) or import, with drops and the windows switched off.
    static bool MergeOrImport(HWND window, const char* file, bool scene, int showImport)
    {
        Manager().globalEnableDragAndDrop(FALSE);
        int answer = 0;
        if (scene) {
            theHold.Suspend();
            answer = SceneIOMergeFromFile(file, TRUE, 0, TRUE, FALSE,
                                          showImport == 1 ? kMergeAsking : kMergeWithoutAsking, nullptr);
            theHold.Resume();
        } else {
            answer = ImpExpImportFile(file, showImport == 1 ? FALSE : TRUE, 0);
        }
        Manager().globalEnableDragAndDrop(TRUE);
        if (window)
            EnableWindow(window, TRUE);
        return answer == 1;
    }

    bool FileDrop(HWND window, POINT screen, const char* file)
    {
        const bool scene = IsKnownSceneExtension(file) != FALSE;
        const bool drawing = IsDrawing(file);
        const int showImport = ReadSetting(kShowImportKey, 0);
        if (!m_viewport)
            return MergeOrImport(window, file, scene, showImport);
        if (m_placement)
            TakeSnapshot();
        bool done = false;
        if (!scene && !drawing) {
            done = MergeOrImport(window, file, false, showImport);
        } else {
            const int onDrop = ReadSetting(kOnDropFileKey, kDefaultOnDropFile);
            int choice = onDrop == kOnDropFileXRef ? kMenuXRef : onDrop == kOnDropFileMerge ? kMenuMerge : 0;
            if (!choice)
                choice = AskByMenu(screen, scene);
            if (choice == kMenuMerge) {
                done = MergeOrImport(window, file, scene, showImport);
            } else if (choice == kMenuXRef && !scene) {
                // The nodes the linker makes follow the mouse as a merge's do.
                done = LinkDrawing(file, showImport == 1);
            } else if (choice == kMenuXRef) {
                // Xref scenes belong to the file subsystem; a drop adds the
                // scene as an xref scene there.
                done = AddXRefScene(file, showImport == 1 ? TRUE : FALSE);
                m_placement = false;
            } else if (choice == kMenuOpen && scene) {
                done = OpenDropped(window, file);
            }
        }
        if (Interface* ip = GetCOREInterface())
            ip->RedrawViewsAt(CmdGetTime(), kRedrawAfterDrop, nullptr);
        if (done && m_placement)
            StartPlacement();
        return done;
    }

    int AskByMenu(POINT screen, bool scene)
    {
        HMENU loaded = LoadMenuA(getResMgr()->getHInst(0), MAKEINTRESOURCEA(scene ? kSceneMenu : kDrawingMenu));
        if (!loaded)
            return 0;
        HMENU popup = GetSubMenu(loaded, 0);
        if (!scene)
            RemoveMenu(popup, kMenuXRef, MF_BYCOMMAND);
        EnableMenuItem(popup, kMenuOpen, MF_BYCOMMAND | (scene ? MF_ENABLED : MF_GRAYED));
        HWND owner = GetCOREInterface() ? GetCOREInterface()->GetMainWindow() : nullptr;
        const UINT chosen = TrackControlMenu(popup, owner, screen);
        DestroyMenu(loaded);
        return static_cast<int>(chosen);
    }

    bool OpenDropped(HWND window, const char* file)
    {
        Interface* ip = GetCOREInterface();
        if (!ip || !ip->CheckForSave())
            return false;
        Manager().globalEnableDragAndDrop(FALSE);
        const int opened = SceneIOLoadFromFile(file, TRUE, TRUE, TRUE);
        Manager().globalEnableDragAndDrop(TRUE);
        if (window)
            EnableWindow(window, TRUE);
        m_placement = false;
        return opened == 1;
    }

    void TakeSnapshot()
    {
        m_snapshot.clear();
        if (INode* root = SceneRootNode())
            CollectNodes(root, m_snapshot);
    }

    // The drop's new nodes become the selection (one undo step), then
    // follow the mouse from the drop point.
    void StartPlacement()
    {
        theHold.SuperBegin();
        bool first = true;
        SelectNew(SceneRootNode(), first);
        theHold.SuperAccept(kSelectImportedUndo);
        m_snapshot.clear();
        if (!m_viewport)
            return;
        ModeStackPushStd(MODE_ID_DROP_PLACE);
        Selection::NodeSelLock();
        SendMessageA(m_viewport, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(m_client.x, m_client.y));
        Selection::NodeSelUnlock();
    }

    void SelectNew(INode* node, bool& first)
    {
        if (!node)
            return;
        for (int i = 0; i < node->NumberOfChildren(); ++i) {
            INode* child = node->GetChildNode(i);
            if (!m_snapshot.count(child)) {
                theHold.Begin();
                if (first)
                    Selection::ClearSelection(0, 1, 1);
                Selection::SelectNode(child, 0, 1, 1);
                theHold.Accept(kSelectNodeUndo);
                first = false;
            }
            if (!Selection::IsGroupHead(child))
                SelectNew(child, first);
        }
    }

    // A bitmap on a node becomes its material; over empty viewport space it
    // may become the view's background.
    bool BitmapDrop(const char* file)
    {
        if (m_contextNode)
            return AssignDroppedBitmap(m_contextNode, file);
        if (!m_viewport)
            return false;
        const INT_PTR answer = ModalDialogBoxA(getResMgr()->getHInst(0), MAKEINTRESOURCEA(kBackgroundQuestion),
                                               GetCOREInterface() ? GetCOREInterface()->GetMainWindow() : nullptr,
                                               BackgroundQuestionProc, 0);
        if (answer != IDOK)
            return true;
        Viewport* view = GetLayoutViewport(FindViewportIndex(m_viewport));
        if (view && ViewportSetBkgFileName(view, file) == 1) {
            ViewportSetBkgDisplay(view, TRUE);
            InvalidateRect(m_viewport, nullptr, FALSE);
            RedrawViews(CmdGetTime(), kRedrawBackground);
        }
        return true;
    }

    static INT_PTR CALLBACK BackgroundQuestionProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
    {
        if (message == WM_INITDIALOG)
            return TRUE;
        if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
            EndDialog(dialog, LOWORD(wParam));
            return TRUE;
        }
        return FALSE;
    }

    static bool ScriptFile(const char* file, bool fromPackage)
    {
        if (fromPackage && !AgreeToRunScript(file))
            return true;
        filein_script(file);
        return true;
    }

    // A package's main file by its own type; its script asks first.
    bool PackageDrop(HWND window, POINT screen, const char* file)
    {
        FileDropType* inner = FileDropType::FindDropType(file, nullptr);
        const int code = inner ? inner->TypeCode() : 0;
        if (code == SCENEFILE_DROPTYPE)
            return FileDrop(window, screen, file);
        if (code == IMAGEFILE_DROPTYPE)
            return BitmapDrop(file);
        if (code == SCRIPTFILE_DROPTYPE)
            return ScriptFile(file, true);
        return false;
    }

    DropType* m_type = nullptr;
    void* m_dropScript = nullptr;
    DropScriptDropType m_question;
    FPParams m_params;
    std::unordered_set<INode*> m_snapshot;
    INode* m_contextNode = nullptr;
    HWND m_viewport = nullptr;
    POINT m_client{0, 0};
    bool m_placement = false;
};

DefaultDropHandlerImpl& TheHandler()
{
    static DefaultDropHandlerImpl handler;
    return handler;
}

} // namespace

DragAndDropHandler& DefaultHandler()
{
    return TheHandler();
}

bool AgreeToRunScript(const char* path)
{
    char text[MAX_PATH + 128] = {};
    std::snprintf(text, sizeof(text), kRunPackageScriptText, path ? path : "");
    HWND owner = GetCOREInterface() ? GetCOREInterface()->GetMainWindow() : nullptr;
    return ModalMessageBoxA(owner, text, kRunPackageScriptTitle, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

bool LinkDrawing(const char* file, bool showSettings)
{
    if (!gupManager || !file)
        return false;
    GUP* plugin = gupManager->Get(gupManager->IndexOf(DRAWING_LINKER_CLASS_ID));
    auto* linker = plugin ? reinterpret_cast<DrawingLinker*>(plugin->Control(DRAWING_LINKER_INTERFACE_ID)) : nullptr;
    return linker && linker->LinkFile(file, -1, showSettings ? FALSE : TRUE, 1) == 1;
}

bool AssignDroppedBitmap(INode* node, const char* file)
{
    if (!node || !file)
        return false;
    Texmap* map = NewDefaultBitmapTex();
    if (auto* bitmap = dynamic_cast<BitmapTexBase*>(map))
        bitmap->SetMapName(file);
    map->ActivateTexDisplay(TRUE);
    Mtl* mtl = NewDefaultStdMat();
    GetMtlEditorServices().ZirodNameDefaultMtl(mtl);
    mtl->SetSubTexmap(STD_MAP_DIFFUSE, map);
    mtl->SetActiveTexmap(map);
    mtl->SetMtlFlag(MTL_TEX_DISPLAY_ENABLED);
    theHold.Begin();
    theHold.Put(new MtlDropRestore(true));
    node->SetNodeMaterial(mtl);
    Interface* ip = GetCOREInterface();
    if (ip) {
        ip->InvalidateNodeRectOnly(node);
        ip->RedrawViewsAt(CmdGetTime(), kRedrawMaterial, nullptr);
    }
    theHold.Put(new MtlDropRestore(false));
    theHold.Accept(kBitmapDropUndoId);
    return true;
}

INode* ImportContextNodeOfDrop()
{
    return TheHandler().ContextNode();
}

} // namespace DragDrop
