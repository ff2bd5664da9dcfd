// Calls a dozen positions of the application interface the way a plug-in
// compiled against the core's declaration does, once the program has
// started its global utilities, and writes one "position answer" line per
// call to the file LUMO_INTERFACE_REPORT names.  With LUMO_INTERFACE_RENDER
// it renders the active view's current frame through the current renderer
// at the render settings' output size into that picture file instead, and
// writes what the render and the write answered beside it (".txt").  With
// LUMO_INTERFACE_SELECT it opens the select-by-name dialog with a filter of
// its own twice and writes what each answered.
#include <ombra/Ombra.h>
#include <orvane/ClassDesc.h>
#include <orvane/CoreInterface.h>
#include <orvane/HitByNameDlg.h>
#include <orvane/ExclList.h>
#include <orvane/IAppInternal.h>
#include <drawsy/GraphicsWindow.h>
#include <drawsy/HitRegion.h>
#include <orvane/INode.h>
#include <orvane/INodeTab.h>
#include <orvane/ModContextList.h>
#include <orvane/Interface.h>
#include <orvane/plugin.h>
#include <orvane/services/DefaultLight.h>
#include <orvane/services/NameMaker.h>
#include <orvane/services/ViewportDisplay.h>
#include <orvane/services/Render.h>
#include <pixmor/Bitmap.h>
#include <pixmor/BitmapInfo.h>
#include <pixmor/BitmapManager.h>

#include <windows.h>
#include <propidl.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

namespace {

const Class_ID kInterfaceProbeClass(0x7E57C0A1, 0x1F0E);
constexpr ULONG kUnknownHandle = 0x7FFFFFF0;
constexpr int kAutoBackupDir = 13;
constexpr int kMapPaths = 0;
constexpr DWORD kHideLights = 0x4;
constexpr ULONG kUnknownShortId = 0x7FF0;
const char kProbeMapPath[] = "C:\\ProbeMaps";
const char kProbeMapDir[] = "C:\\ProbeMapDir";
const char kProbeSceneName[] = "probe-saved.lumo";

// Codes of the interface's command position for the save callbacks.
constexpr int kAddPostSaveCallback = 1001;
constexpr int kRemovePostSaveCallback = 1002;
constexpr int kAddPreSaveCallback = 1003;
constexpr int kRemovePreSaveCallback = 1004;

// A save callback: the program calls its first operation.
class ProbeSaveCallback {
  public:
    virtual void Run() { ++runs; }
    int runs = 0;
};

// A class a plug-in adds at run time: a global utility, which the Create
// task does not list.
class RunTimeClassDesc : public ClassDesc {
  public:
    int IsPublic() override { return 0; }
    void* Create(BOOL) override { return nullptr; }
    const char* ClassName() override { return "Run-time Probe Class"; }
    SClass_ID SuperClassID() override { return kGUPSuperClassId; }
    Class_ID ClassID() override { return Class_ID(0x7E57C0A2, 0x1F0E); }
    const char* Category() override { return ""; }
};

RunTimeClassDesc g_runTimeClass;

// Draws nothing in the viewports; registered and removed again.
class ProbeViewportDisplay : public ViewportDisplayCallback {};

ProbeViewportDisplay g_probeDisplay;

std::string Flag(bool on)
{
    return on ? "1" : "0";
}

const Class_ID kTestBoxClass(0x7E570001, 0);

// Counts the file names the program hands it.
class ProbeNameCounter : public NameEnumCallback {
  public:
    void RecordName(const char*) override { ++names; }
    int names = 0;
};

// A node of the test plug-ins' box in a named selection set: found by
// index, replaced (it moves to the end) and removed by name.
void ReportNamedSets(Interface* ip, const std::function<void(int, const std::string&)>& line)
{
    Object* box = static_cast<Object*>(ip->CreateInstance(GEOMOBJECT_CLASS_ID, kTestBoxClass));
    INode* node = box ? ip->CreateObjectNode(box) : nullptr;
    line(196, Flag(node != nullptr));
    if (!node)
        return;
    ip->RecomputeNode(node, 0, TRUE);
    INodeTab nodes;
    nodes.Append(1, &node);
    const int before = ip->GetNumNamedSelSets();
    ip->AddNewNamedSelSet(nodes, "ProbeSet");
    ip->AddNewNamedSelSet(nodes, "ProbeOther");
    const int added = ip->GetNumNamedSelSets() - before;
    const std::string name = ip->GetNamedSelSetName(before);
    line(457, std::to_string(added) + "," + name);
    ip->ReplaceNamedSelSet(nodes, before);
    const std::string last = ip->GetNamedSelSetName(before + 1);
    INodeTab found;
    ip->GetNamedSelSetNodes(found, before + 1);
    line(459, last + "," + Flag(found.Count() == 1 && found[0] == node));
    const int removed = ip->RemoveNamedSelSet("ProbeSet");
    const int removedAgain = ip->RemoveNamedSelSet("ProbeSet");
    ip->RemoveNamedSelSet("ProbeOther");
    line(458, std::to_string(removed) + "," + std::to_string(removedAgain) + "," +
                  std::to_string(ip->GetNumNamedSelSets() - before));
    ip->ViewportZoomExtents(TRUE, FALSE);
    ProbeNameCounter backgrounds;
    ip->EnumSceneAuxFiles(backgrounds, 0x1);
    line(451, std::to_string(backgrounds.names));
    // An exclusion list from the box's name and one no node has.
    NameTab names;
    names.AddName(node->GetNodeName());
    names.AddName("NoSuchProbeNode");
    names.SetFlags(0x3);
    ExclList list;
    ip->ConvertNameTabToExclList(names, list);
    line(227, std::to_string(list.Count()) + "," + Flag(list[0] == node) + "," + std::to_string(list.Flags()));
}

std::string Report(Interface* ip)
{
    std::string out;
    auto line = [&out](int position, const std::string& answer) {
        out += std::to_string(position) + " " + answer + "\n";
    };
    line(1, Flag(ip->GetInterface(FPINTERFACEDESC_ID) == ip));
    line(33, Flag(ip->GetThisInterface() == ip));
    line(35, Flag(IsWindow(ip->GetMainWindow()) != FALSE));
    ip->DisableSceneRedraw();
    line(41, std::to_string(ip->GetSceneRedrawDisableCount()));
    ip->EnableSceneRedraw();
    ip->RedrawViewsAt(0, 0x1, nullptr);
    line(30, std::to_string(ip->GetSceneRedrawDisableCount()));
    line(48, std::to_string(ip->setSelectionType(TRUE, 1)));
    const char* dir = ip->GetDir(kAutoBackupDir);
    line(218, Flag(dir && *dir));
    line(397, Flag(ip->getNodeByHandle(kUnknownHandle) == nullptr));
    line(441, Flag(ip->IsBatchMode() != FALSE));
    line(447, Flag(ip->GetScene() != nullptr));
    line(506, std::to_string(ip->Reserved506()));
    line(515, std::to_string(ip->Reserved515()));
    line(536, std::to_string(ip->Reserved536(7)));
    INodeTab nodes, actual, made;
    line(538, std::to_string(ip->CloneNodes(nodes, Point3(0.0f, 0.0f, 0.0f), FALSE, 0, actual, made)));
    line(541, std::to_string(ip->ConvertNode(nullptr, 0)));
    // The command panel switches to the Modify task and back.
    line(133, std::to_string(ip->GetCommandPanelTaskMode()));
    ip->SetCommandPanelTaskMode(2);
    line(134, std::to_string(ip->GetCommandPanelTaskMode()));
    ModContextList contexts;
    INodeTab contextNodes;
    const int reached = ip->GetModContexts(contexts, contextNodes);
    line(117, std::to_string(reached) + "," + std::to_string(contexts.Count()));
    ip->SetCommandPanelTaskMode(1);
    HitRegion region;
    region.type = kHitRegionPoint;
    ViewExp* view = ip->GetActiveViewExp();
    line(119, std::to_string(ip->SubObHitTest(0, kHitRegionPoint, 0, 0, &region, view)));
    ip->ReleaseViewExp(view);
    line(155, Flag(ip->GetNumberSelectFilters() >= 6));
    line(156, ip->GetSelectFilterName(1));
    line(105, std::to_string(ip->AddNamedSelSetToToolbar("ProbeSet")));
    ip->ClearNamedSelSetList();
    line(159, std::to_string(ip->GetNumberDisplayFilters()));
    BOOL locked = FALSE;
    ip->GetTransformAxis(nullptr, 0, &locked);
    line(162, std::to_string(locked));
    line(170, Flag(ip->GetActionManagerInterface() != nullptr));
    line(171, Flag(ip->GetMenuInterface() != nullptr));
    line(179, std::to_string(ip->GetTime()));
    const Interval range = ip->GetAnimRange();
    line(181, Flag(range.End() > range.Start()));
    line(204, Flag(ip->GetRootNode() != nullptr));
    line(219, Flag(ip->GetPlugInEntryCount() >= 1));
    // A map directory added is written and is the last of the list.
    const int mapDirs = ip->GetMapDirCount();
    line(224, std::to_string(ip->AddMapDir(kProbeMapDir)));
    line(222, std::to_string(ip->GetMapDirCount() - mapDirs));
    const char* mapDir = ip->GetMapDir(mapDirs);
    line(223, Flag(mapDir && std::string(mapDir) == kProbeMapDir));
    // The current render settings.
    line(341, std::to_string(ip->GetRendWidth()));
    line(343, std::to_string(ip->GetRendHeight()));
    line(347, std::to_string(static_cast<int>(ip->GetRendImageAspect() * 1000.0f)));
    line(366, ip->GetRendPickFramesString());
    // The renderers of the render modes.
    line(317, std::to_string(ip->GetRenderMode()));
    line(306, Flag(ip->GetCurrentRenderer() == ip->GetProductionRenderer()));
    line(322, std::to_string(ip->CheckForRenderAbort()));
    // Scene-wide state.
    ip->SetHideByCategoryMask(kHideLights);
    line(388, std::to_string(ip->GetHideByCategoryMask()));
    ip->SetHideByCategoryMask(0);
    line(389, Flag(ip->GetViewLayoutCode() != 0));
    line(398, Flag(ip->GetINodeByShortID(kUnknownShortId) == nullptr));
    line(437, Flag(ip->GetOsnapManager() != nullptr));
    line(438, Flag(ip->GetMouseManager() != nullptr));
    // The scene saved by a relative name becomes the current file, by its
    // full path; the save calls the callbacks registered around it.
    ProbeSaveCallback beforeSave, afterSave;
    ip->ExecuteInterfaceCommand(kAddPreSaveCallback, &beforeSave, nullptr, nullptr, 0, 0, 0);
    ip->ExecuteInterfaceCommand(kAddPostSaveCallback, &afterSave, nullptr, nullptr, 0, 0, 0);
    line(252, std::to_string(ip->SaveToFile(kProbeSceneName)));
    ip->ExecuteInterfaceCommand(kRemovePreSaveCallback, &beforeSave, nullptr, nullptr, 0, 0, 0);
    ip->ExecuteInterfaceCommand(kRemovePostSaveCallback, &afterSave, nullptr, nullptr, 0, 0, 0);
    line(445, std::to_string(beforeSave.runs) + "," + std::to_string(afterSave.runs));
    line(233, Flag(std::string(ip->GetCurFileName()) == kProbeSceneName));
    const std::string saved = ip->GetCurFilePath();
    line(234,
         Flag(saved.size() > 2 && saved[1] == ':' && GetFileAttributesA(saved.c_str()) != INVALID_FILE_ATTRIBUTES));
    line(259, std::to_string(ip->GetBatchModeWord()));
    line(290, std::to_string(ip->IsAnimPlaying()));
    const int changes = ip->GetChangeCounter();
    ip->BumpChangeCounter();
    line(296, std::to_string(ip->GetChangeCounter() - changes));
    line(508, Flag(ip->getTrackBar() != nullptr));
    // The render environment's background colour, in thousandths.
    line(408, std::to_string(ip->SetBackGround(0, Point3(0.25f, 0.5f, 0.75f))));
    Interval valid = FOREVER;
    const Point3 background = ip->GetBackGround(0, valid);
    line(407, std::to_string(static_cast<int>(background.x * 1000.0f + 0.5f)) + "," +
                  std::to_string(static_cast<int>(background.y * 1000.0f + 0.5f)) + "," +
                  std::to_string(static_cast<int>(background.z * 1000.0f + 0.5f)));
    line(419, std::to_string(ip->NumAtmospheric()));
    // Preferences, the command stack and the call lock.
    ip->SetKeyStepsSwitch6(FALSE);
    line(475, std::to_string(ip->GetKeyStepsSwitch6()) + "," + std::to_string(ip->GetKeyStepsSwitch1()));
    ip->SetKeyStepsSwitch6(TRUE);
    line(489, Flag(ip->GetCommandStackSize() >= 1));
    line(490, Flag(ip->GetCommandStackEntry(0) != nullptr));
    line(491, Flag(ip->GetModifiedNode(0) == nullptr));
    line(492, Flag(ip->TakeEffectListWindow() == nullptr));
    line(513, Flag(ip->GetMacroRecorder() != nullptr));
    const BOOL lockTaken = ip->SetCallLock(TRUE, 5, 6);
    const BOOL otherKeys = ip->SetCallLock(FALSE, 5, 7);
    const BOOL ownKeys = ip->SetCallLock(FALSE, 5, 6);
    line(529, std::to_string(lockTaken) + "," + std::to_string(otherKeys) + "," + std::to_string(ownKeys));
    ip->SetCallLock(TRUE, 5, 6);
    line(104, std::to_string(ip->CheckObsoleteCall("", 0, 0)));
    ip->SetCallLock(FALSE, 5, 6);
    line(114, std::to_string(ip->GetTaskOption()));
    // A class added at run time, then removed.
    line(487, std::to_string(ip->AddClass(&g_runTimeClass)));
    const int removed = ip->DeleteClass(&g_runTimeClass);
    const int removedAgain = ip->DeleteClass(&g_runTimeClass);
    line(488, std::to_string(removed) + "," + std::to_string(removedAgain));
    // A user-defined file property, by name in other capitals.
    PROPVARIANT value;
    PropVariantInit(&value);
    value.vt = VT_I4;
    value.lVal = 42;
    wchar_t name[] = L"ProbeCount";
    wchar_t otherCase[] = L"PROBECOUNT";
    PROPSPEC spec{}, asked{};
    spec.ulKind = asked.ulKind = PRSPEC_LPWSTR;
    spec.lpwstr = name;
    asked.lpwstr = otherCase;
    line(498, std::to_string(ip->AddProperty(4, &spec, &value)));
    const int found = ip->FindProperty(4, &asked);
    const PROPVARIANT* stored = found >= 0 ? ip->GetPropertyVariant(4, found) : nullptr;
    line(496, std::to_string(stored ? stored->lVal : -1));
    const int deleted = ip->DeleteProperty(4, &asked);
    line(499, std::to_string(deleted) + "," + std::to_string(ip->GetNumProperties(3)));
    // A name maker over the scene's names.
    if (NameMaker* names = ip->CreateNameMaker(TRUE)) {
        names->AddName("ProbeBox07");
        CStr unique("ProbeBox");
        names->MakeUniqueName(unique);
        line(400, unique.data());
        delete names;
    }
    ReportNamedSets(ip, line);
    line(187, std::to_string(ip->RegisterViewportDisplayCallback(FALSE, &g_probeDisplay)));
    ip->NotifyViewportDisplayCallbackChanged(FALSE, &g_probeDisplay);
    ip->UnRegisterViewportDisplayCallback(FALSE, &g_probeDisplay);
    line(192, Flag(ip->GetRightClickMenuHandler() != nullptr));
    line(527, std::to_string(ip->IsInInternetCache(nullptr)));
    line(530, std::to_string(ip->DownloadUrl(nullptr, "http://example.invalid/x", "x", 0)));
    ip->InvalidateOsnapdraw();
    line(439, "1");
    line(531, Flag(ip->GetImportContextNode() == nullptr));
    // Without a scene material a node draws grey and opaque.
    Material material;
    material.opacity = 0.0f;
    const float opaque = 1.0f;
    DWORD opaqueBits = 0;
    std::memcpy(&opaqueBits, &opaque, sizeof opaqueBits);
    ip->GetNodeViewMaterial(0, reinterpret_cast<INT_PTR>(&material), 0, 0, 0, static_cast<INT_PTR>(opaqueBits), 0, 0, 0,
                            0);
    line(533, std::to_string(static_cast<int>(material.opacity * 1000.0f)));
    return out;
}

// The same for the second interface; its lines start with "i".
std::string InternalsReport(IAppInternal* internals)
{
    std::string out;
    auto line = [&out](int position, const std::string& answer) {
        out += "i" + std::to_string(position) + " " + answer + "\n";
    };
    line(22, std::to_string(internals->ModifyTaskRebuild()));
    line(27, std::to_string(internals->GetExpertMode()));
    line(35, std::to_string(internals->GetSceneRedrawEnabled()));
    line(37, std::to_string(internals->IsAppExiting()));
    line(48, Flag(internals->GetActiveViewportIndex() >= 0));
    line(50, std::to_string(internals->GetNumViewports()));
    const int snapType = internals->GetSnapType();
    line(84, Flag(snapType >= 1 && snapType <= 3));
    line(90, Flag(internals->GetHomeGridSpacing() > 0.0f));
    // The command panel's frame hides and shows again.
    line(32, std::to_string(internals->IsCommandPanelVisible()));
    internals->ShowCommandPanel(FALSE);
    line(31, std::to_string(internals->IsCommandPanelVisible()));
    internals->ShowCommandPanel(TRUE);
    line(32, std::to_string(internals->IsCommandPanelVisible()));
    // A map path added without writing is the last of its list.
    const int paths = internals->GetPathCount(kMapPaths);
    line(43, std::to_string(internals->AddSearchPath(kProbeMapPath, kMapPaths, FALSE)));
    line(44, std::to_string(internals->GetPathCount(kMapPaths) - paths));
    const char* added = internals->GetPathAt(paths, kMapPaths);
    line(45, Flag(added && std::string(added) == kProbeMapPath));
    line(67, std::to_string(internals->SetScaleMode(6)));
    line(98, std::to_string(internals->GetSnapMarkerSize()));
    // The material editor held and released.
    line(41, Flag(internals->HoldMtlEditorSlot() != nullptr));
    internals->ReleaseMtlEditorSlot();
    DefaultLight lights[2];
    line(74, std::to_string(internals->GetDefaultLights(lights, 2, 0, nullptr, FALSE)));
    return out;
}

// "opened,rendered,written" for a frame of the active view rendered into
// the picture file `path`.
std::string RenderFrameToFile(Interface* ip, const char* path)
{
    const int width = ip->GetRendWidth();
    const int height = ip->GetRendHeight();
    ViewExp* view = ip->GetActiveViewExp();
    const int opened = ip->OpenCurRenderer(nullptr, view, RENDTYPE_NORMAL, width, height);
    int rendered = 0;
    BOOL written = FALSE;
    if (opened) {
        BitmapInfo info;
        info.SetWidth(width);
        info.SetHeight(height);
        info.SetType(kBitmapTypeRGBA64);
        info.SetFlags(kBitmapFlagAlpha);
        Bitmap* bitmap = TheManager ? TheManager->Create(&info) : nullptr;
        if (bitmap) {
            FrameRendParams frame;
            rendered = ip->CurRendererRenderFrame(ip->GetTime(), bitmap, frame, ip->GetMainWindow(), nullptr, nullptr);
            BitmapInfo output;
            output.SetName(path);
            if (bitmap->OpenOutput(&output)) {
                written = bitmap->Write(&output);
                bitmap->Close(&output);
            }
            bitmap->DeleteThis();
        }
        ip->CloseCurRenderer();
    }
    ip->ReleaseViewExp(view);
    return std::to_string(opened) + "," + std::to_string(rendered) + "," + std::to_string(written) + "\n";
}

void WriteText(const std::string& path, const std::string& text)
{
    if (FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(text.data(), 1, text.size(), file);
        std::fclose(file);
    }
}

// A plug-in's own filter for the select-by-name dialog: it counts the
// nodes the dialog offers it and takes the chosen ones itself.
class ProbeSelectFilter final : public SelectByNameFilter {
  public:
    const char* Title() override { return "Probe Pick"; }
    BOOL UseFilter() override { return TRUE; }
    BOOL Filter(INode*) override
    {
        ++offered;
        return TRUE;
    }
    BOOL UseProcedure() override { return TRUE; }
    void Procedure(Tab<INode*>& nodes) override { chosen += nodes.Count(); }

    int offered = 0;
    int chosen = 0;
};

// "64 first second offered chosen": what two select-by-name dialogs with
// the plug-in's filter answered over a scene of one selected box, how many
// nodes they offered the filter and how many it was handed.
std::string SelectByNameReport(Interface* ip)
{
    Object* box = static_cast<Object*>(ip->CreateInstance(GEOMOBJECT_CLASS_ID, kTestBoxClass));
    INode* node = box ? ip->CreateObjectNode(box) : nullptr;
    if (!node)
        return "no box\n";
    ip->SelectSceneNode(node, TRUE);
    ProbeSelectFilter filter;
    const int first = ip->DoSelectByNameDialog(&filter);
    const int second = ip->DoSelectByNameDialog(&filter);
    return "64 " + std::to_string(first) + " " + std::to_string(second) + " " + std::to_string(filter.offered) + " " +
           std::to_string(filter.chosen) + "\n";
}

class InterfaceProbe final : public GUP {
  public:
    DWORD Start() override
    {
        char path[MAX_PATH] = "";
        if (GetEnvironmentVariableA("LUMO_INTERFACE_RENDER", path, MAX_PATH)) {
            Interface* ip = GetCOREInterface();
            WriteText(std::string(path) + ".txt", ip ? RenderFrameToFile(ip, path) : std::string("no interface\n"));
            return kGUPNoKeep;
        }
        if (GetEnvironmentVariableA("LUMO_INTERFACE_SELECT", path, MAX_PATH)) {
            Interface* ip = GetCOREInterface();
            WriteText(path, ip ? SelectByNameReport(ip) : std::string("no interface\n"));
            return kGUPNoKeep;
        }
        if (!GetEnvironmentVariableA("LUMO_INTERFACE_REPORT", path, MAX_PATH))
            return kGUPNoKeep;
        Interface* ip = GetCOREInterface();
        std::string text = ip ? Report(ip) : std::string("no interface\n");
        if (IAppInternal* internals = GetIAppInternal())
            text += InternalsReport(internals);
        WriteText(path, text);
        return kGUPNoKeep;
    }
    void Stop() override {}
    DWORD_PTR Control(DWORD) override { return 0; }
    void DeleteThis() override { delete this; }
    bool SaveData(std::vector<BYTE>& out) override
    {
        out.clear();
        return true;
    }
    bool LoadData(const BYTE*, size_t) override { return true; }
};

class InterfaceProbeDesc : public ClassDesc {
  public:
    int IsPublic() override { return 0; }
    void* Create(BOOL) override { return static_cast<GUP*>(new InterfaceProbe); }
    const char* ClassName() override { return "Interface Probe"; }
    SClass_ID SuperClassID() override { return kGUPSuperClassId; }
    Class_ID ClassID() override { return kInterfaceProbeClass; }
    const char* Category() override { return ""; }
};

InterfaceProbeDesc g_interfaceProbe;

} // namespace

extern "C" {

__declspec(dllexport) const char* __cdecl orv_plugin_description()
{
    return "Calls positions of the application interface";
}

__declspec(dllexport) int __cdecl orv_plugin_class_count()
{
    return 1;
}

__declspec(dllexport) ClassDesc* __cdecl orv_plugin_class(int i)
{
    return i == 0 ? &g_interfaceProbe : nullptr;
}

__declspec(dllexport) unsigned long __cdecl orv_plugin_api_version()
{
    return ORVANE_PLUGIN_API_VERSION;
}
}
