// Scene Info: the dialog, its report on the list and in a text file.
//
// The file report, line by line:
//   a header naming the scene, the time display and the current time;
//   the comments between two rows of dashes, when there are any;
//   per category with nodes: its name, the column titles, a tab-separated
//   line per node, two empty lines;
//   the summary of the five counts and their total; the mesh totals;
//   the materials by name, sub-materials indented, each with the files it
//   uses; the environment map, the atmospheric effects and the other files
//   the nodes use.
#include <status/SceneInfo.h>

#include <services/AppShellServices.h>
#include <services/FileServices.h>
#include <services/SelectServices.h>

#include <baskel/CStr.h>
#include <baskel/FileContents.h>
#include <lexari/ResourceManager.h>
#include <modal/ModalQuestion.h>
#include <orvane/CoreInterface.h>
#include <orvane/INode.h>
#include <orvane/Interface.h>
#include <orvane/Object.h>
#include <orvane/TimeUnits.h>
#include <orvane/builtin/Mtl.h>
#include <orvane/builtin/Shape.h>
#include <orvane/ClassDirectory.h>
#include <orvane/DllDir.h>
#include <orvane/services/Render.h>
#include <orvane/controls/UIServices.h>
#include <orvane/ids.h>
#include <orvane/services/SceneState.h>

#include <commdlg.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kYes = 20612;
constexpr int kNo = 20613;
constexpr int kNoMaterial = 20614;
constexpr int kNotApplicable = 40384;
constexpr int kTitleFormat = 20723;
// Indexed by the time display mode, which TimeModeName clamps to 0-3.
constexpr int kTimeModeNames[] = {20624, 20625, 20626, 20627};
constexpr int kFileHeaderFormat = 20727;
constexpr int kCommentsTitle = 20750;
constexpr int kSummaryTitle = 20724;
constexpr int kTotalTitle = 20726;
constexpr int kMeshTotalsTitle = 20725;
constexpr int kVerticesTitle = 20717;
constexpr int kFacesTitle = 20718;
constexpr int kMaterialsTitle = 10219;
constexpr int kSaveTitle = 20672;
constexpr int kOverwriteText = 10151;
constexpr int kOverwriteCaption = 10152;
constexpr int kCannotWriteText = 20749;
constexpr int kAppDirReports = 1;
// The program's own column titles of the illumination flags.
constexpr int kGenerateTitle = 20900;
constexpr int kReceiveTitle = 20901;
constexpr int kCausticsTitle = 20902;
constexpr int kGlobIllumTitle = 20903;
// Names and class names are cut to these lengths to keep the columns narrow.
constexpr size_t kNameBytes = 25;
constexpr size_t kTypeBytes = 8;
constexpr int kMaxComments = 4096;
constexpr double kMegabyte = 1048576.0;

// One row serves the dialog's count field, the report's section and the summary line, so a new
// category needs a row here, a control and a title text.
struct Category {
    SClass_ID superClass;
    int control;
    int summaryTitle;
};
// In report order.
constexpr Category kCategories[] = {
    {GEOMOBJECT_CLASS_ID, kInfoObjects, 20316}, {SHAPE_CLASS_ID, kInfoShapes, 20326},
    {CAMERA_CLASS_ID, kInfoCameras, 20570},     {LIGHT_CLASS_ID, kInfoLights, 20569},
    {HELPER_CLASS_ID, kInfoHelpers, 20630},
};

const char* InfoText(int id)
{
    return getResMgr()->getString(id);
}

// Every evaluation and the time shown in the titles go through this one clock; without a core it
// stands at 0.
TimeValue InfoTime()
{
    Interface* core = GetCOREInterface();
    return core ? core->GetTime() : 0;
}

// The format may use up to three %s and nothing else, since it often comes from the resources;
// arguments it does not use are ignored. Text beyond 1023 characters is cut.
std::string Format(const char* format, const char* a = "", const char* b = "", const char* c = "")
{
    char text[1024];
    std::snprintf(text, sizeof text, format, a, b, c);
    return text;
}

// Every node under the root, parents before children.
void CollectNodes(INode* node, std::vector<INode*>& nodes)
{
    for (int i = 0; node && i < node->CountChildren(); ++i) {
        INode* child = node->ChildAt(i);
        if (!child)
            continue;
        nodes.push_back(child);
        CollectNodes(child, nodes);
    }
}

std::vector<INode*> SceneNodes()
{
    std::vector<INode*> nodes;
    Interface* core = GetCOREInterface();
    // The root itself is not collected. Without a core the list is empty and the report has no
    // sections.
    CollectNodes(core ? core->GetRootNode() : nullptr, nodes);
    return nodes;
}

// What the node evaluates to at the current time, which may be null.
Object* ObjectOf(INode* node)
{
    return node->EvalWorldState(InfoTime()).obj;
}

// The category follows the evaluated object, so it can differ from that of the object the node was
// created with. A node that evaluates to nothing gives 0 and lands in no section.
ULONG InfoSuperClassOf(INode* node)
{
    Object* object = ObjectOf(node);
    return object ? object->SuperClassID() : 0;
}

int CountOfSuperClass(const std::vector<INode*>& nodes, ULONG superClass)
{
    return static_cast<int>(std::count_if(nodes.begin(), nodes.end(),
                                          [superClass](INode* n) { return InfoSuperClassOf(n) == superClass; }));
}

// strnlen stops at the end of a short text, so nothing beyond it is read. With 8 bytes "Cylinder"
// stays whole and "ChamferBox" becomes "ChamferB". The text must not be null.
std::string Cut(const char* text, size_t bytes)
{
    return std::string(text, strnlen(text, bytes));
}

const char* YesNo(BOOL on)
{
    return InfoText(on ? kYes : kNo);
}

// A null object gives an empty name, so callers need not test for one.
std::string ClassNameOf(Animatable* object)
{
    CStr name;
    if (object)
        object->GetClassName(name);
    return name.data();
}

std::string TimeModeName()
{
    const int mode = static_cast<int>(GetTimeDisplayMode());
    return InfoText(kTimeModeNames[std::clamp(mode, 0, 3)]);
}

std::string CurrentTimeText()
{
    CStr text;
    TimeToString(InfoTime(), text);
    return text.data();
}

// The program's own texts live in its module, not in the resource modules.
std::string ProgramText(int id)
{
    // Starts as zeros, so a missing string comes out empty.
    char text[64] = {};
    LoadStringA(GetModuleHandleA(nullptr), static_cast<UINT>(id), text, sizeof text);
    return text;
}

// The caustics and illumination columns show only where the renderer that
// uses them is installed.
bool GlobalIllumColumns()
{
    DllDir* dir = PluginDirectory();
    // Without a plug-in directory the renderer counts as not installed.
    return dir && dir->ClassDir().FindClass(RENDERER_CLASS_ID, globalIllumRendererClassID) != nullptr;
}

// A title row: two spaces, then the fields between tabs.
std::string TabJoined(const std::vector<std::string>& fields)
{
    std::string row = "  ";
    // Empty fields still get their tab, which keeps later columns in place: "a", "" and "b" become
    // a, two tabs, b.
    for (size_t i = 0; i < fields.size(); ++i)
        row += (i ? "\t" : "") + fields[i];
    return row;
}

// Writes three rows: group titles, column titles and dashes. The two lists grow in step, so a
// group title stands over the first column of its group. The columns must keep the order in which
// ReportNodeLine writes its fields.
void WriteTitles(SceneInfoSink& sink, ULONG superClass, bool illumination)
{
    std::vector<std::string> groups;
    std::vector<std::string> titles;
    if (superClass == GEOMOBJECT_CLASS_ID || superClass == SHAPE_CLASS_ID) {
        const bool shape = superClass == SHAPE_CLASS_ID;
        groups = {"", "", InfoText(20713), ""};
        titles = {InfoText(20716), InfoText(21075), InfoText(20717), InfoText(20718)};
        // Shapes have one column more, for whether they render, and the group title moves to stand
        // over it. That is why the next insert leaves that group blank for shapes.
        if (shape) {
            groups.push_back(InfoText(20714));
            titles.push_back(InfoText(20324));
        }
        groups.insert(groups.end(), {shape ? "" : InfoText(20714), "", "", InfoText(20715), ""});
        titles.insert(titles.end(),
                      {InfoText(20719), InfoText(40383), InfoText(40385), InfoText(20720), InfoText(20721)});
        // Two groups of two columns, each a generate and receive pair, in the order of
        // IllumFields.
        if (illumination) {
            groups.insert(groups.end(), {ProgramText(kCausticsTitle), "", ProgramText(kGlobIllumTitle), ""});
            for (int i = 0; i < 2; ++i)
                titles.insert(titles.end(), {ProgramText(kGenerateTitle), ProgramText(kReceiveTitle)});
        }
        // Only geometry lines end with a material.
        if (!shape) {
            groups.push_back("");
            titles.push_back(InfoText(20722));
        }
    } else {
        groups = {"", "", "", ""};
        titles = {InfoText(20716), InfoText(21075), InfoText(20720), InfoText(20721)};
    }
    sink.Line(TabJoined(groups).c_str());
    sink.Line(TabJoined(titles).c_str());
    // One run of 12 dashes per column, but 24 for the first and the last. A light's four columns
    // get 24, 12, 12 and 24.
    std::vector<std::string> dashes(titles.size(), std::string(12, '-'));
    dashes.front() = dashes.back() = std::string(24, '-');
    sink.Line(TabJoined(dashes).c_str());
}

// The four illumination flags of the node's render word, each a field of
// its own after the frozen one.
std::string IllumFields(INode* node)
{
    std::string fields;
    // Each value brings its own leading tab, so the result is glued to the frozen field with no
    // separator, and an empty string adds no column. The order of the flags is the order of the
    // titles.
    for (BOOL on : {node->GetRenderFlag23(), node->GetRenderFlag24(), node->GetRenderFlag26(), node->GetRenderFlag27()})
        fields += std::string("\t") + YesNo(on);
    return fields;
}

// The super class must be that of the node's evaluated object, as ReportCategory makes sure: the
// shape branch casts the object on the strength of it. Only convertible geometry adds to the
// totals.
void ReportNodeLine(SceneInfoSink& sink, INode* node, ULONG superClass, bool illumination, SceneInfoTotals& totals)
{
    const std::string name = Cut(node->GetNodeName(), kNameBytes);
    Object* object = ObjectOf(node);
    const std::string type = Cut(ClassNameOf(object).c_str(), kTypeBytes);
    Interface* core = GetCOREInterface();
    // With the mask, a node hidden through its category reports as hidden too, not just one hidden
    // by itself.
    const DWORD hideMask = core ? core->GetHideByCategoryMask() : 0;
    const char* hidden = YesNo(node->IsNodeHidden(hideMask, FALSE));
    const char* frozen = YesNo(node->IsNodeFrozen());
    const std::string illum = illumination ? IllumFields(node) : "";
    char line[1024];
    if (superClass == GEOMOBJECT_CLASS_ID) {
        Mtl* mtl = node->GetNodeMaterial();
        const std::string mtlName = mtl ? mtl->GetName().data() : InfoText(kNoMaterial);
        // Without a material the type is empty, so the line ends in the "no material" text and a
        // pair of empty brackets.
        const std::string mtlType = mtl ? ClassNameOf(mtl) : "";
        const char* cast = YesNo(node->GetRenderFlag9());
        const char* receive = YesNo(node->GetRenderFlag10());
        // Only an object that converts to a triangle mesh has counts to show. Other geometry gets
        // dashes in both columns and leaves the totals alone.
        if (object && object->CanConvertToType(triObjectClassID)) {
            int faces = 0;
            int vertices = 0;
            GetPolygonCount(InfoTime(), object, faces, vertices);
            totals.vertices += vertices;
            totals.faces += faces;
            std::snprintf(line, sizeof line, "  %s\t%s\t%d\t%d\t%s\t%s\t%s\t%s\t%s%s\t%s (%s)", name.c_str(),
                          type.c_str(), vertices, faces, cast, receive, YesNo(node->GetTriStateRenderMode() != 0),
                          hidden, frozen, illum.c_str(), mtlName.c_str(), mtlType.c_str());
        } else {
            std::snprintf(line, sizeof line, "  %s\t%s\t-\t-\t%s\t%s\t%s\t%s\t%s%s\t%s (%s)", name.c_str(),
                          type.c_str(), cast, receive, YesNo((node->GetTriStateRenderMode() & 1) != 0), hidden, frozen,
                          illum.c_str(), mtlName.c_str(), mtlType.c_str());
        }
    } else if (superClass == SHAPE_CLASS_ID) {
        // The render flags mean something only for a shape that renders.
        auto* shape = static_cast<ShapeObject*>(object);
        // A node without a shape object counts as not rendering, and its vertex and curve numbers
        // are 0.
        const bool renders = shape && shape->GetRenderable();
        const char* na = InfoText(kNotApplicable);
        // The three render columns show "not applicable" when the shape does not render. Its
        // vertices are not added to the mesh totals.
        std::snprintf(line, sizeof line, "  %s\t%s\t%d\t%d\t%s\t%s\t%s\t%s\t%s\t%s%s", name.c_str(), type.c_str(),
                      shape ? shape->NumberOfVertices(0, -1) : 0, shape ? shape->NumberOfCurves() : 0, YesNo(renders),
                      renders ? YesNo(node->GetRenderFlag9()) : na, renders ? YesNo(node->GetRenderFlag10()) : na,
                      renders ? YesNo((node->GetTriStateRenderMode() & 1) != 0) : na, hidden, frozen, illum.c_str());
    } else {
        std::snprintf(line, sizeof line, "  %s\t%s\t%s\t%s", name.c_str(), type.c_str(), hidden, frozen);
    }
    sink.Line(line);
}

// Meant for a category with at least one node; ReportSections skips the others, which would leave
// titles with nothing below them.
void ReportCategory(SceneInfoSink& sink, const std::vector<INode*>& nodes, ULONG superClass, SceneInfoTotals& totals)
{
    // Asked once, so the titles and all the lines agree on the number of columns.
    const bool illumination = GlobalIllumColumns();
    sink.Line(Format("%s:", GetSelectServices().GetSuperClassDisplayName(superClass, 1)).c_str());
    WriteTitles(sink, superClass, illumination);
    for (INode* node : nodes) {
        if (InfoSuperClassOf(node) == superClass)
            ReportNodeLine(sink, node, superClass, illumination, totals);
    }
    sink.Line("");
    sink.Line("");
}

// External file names, each once whatever its case, in the order met.
class InfoFileNames final : public AuxFileEnumCallback {
  public:
    void RecordName(const char* name) override
    {
        if (!name || !*name)
            return;
        for (const std::string& kept : names) {
            // The first spelling met is kept: after "Wood.tga", "WOOD.TGA" is dropped.
            if (lstrcmpiA(kept.c_str(), name) == 0)
                return;
        }
        names.emplace_back(name);
    }

    std::vector<std::string> names;
};

// Takes the base class, so the environment map goes through here as well as materials. Each level
// indents by four spaces: at level 1 the name follows 6 spaces and its files 13.
void ReportMaterial(SceneInfoSink& sink, MtlBase* mtl, int level, bool withFiles)
{
    const std::string indent(static_cast<size_t>(level) * 4, ' ');
    sink.Line(Format("%s  %s", indent.c_str(), mtl->GetName().data()).c_str());
    if (!withFiles)
        return;
    // A new collector for each material, so a file that two materials use is listed under both.
    InfoFileNames files;
    mtl->EnumAuxFiles(files, 0);
    for (const std::string& file : files.names)
        sink.Line(Format("%s         %s", indent.c_str(), file.c_str()).c_str());
}

void ReportMaterials(SceneInfoSink& sink, const std::vector<INode*>& nodes)
{
    std::vector<Mtl*> materials;
    for (INode* node : nodes) {
        Mtl* mtl = node->GetNodeMaterial();
        // Compared by address, so a material shared by several nodes is listed once, while two
        // materials of the same name both appear.
        if (mtl && std::find(materials.begin(), materials.end(), mtl) == materials.end())
            materials.push_back(mtl);
    }
    if (materials.empty())
        return;
    sink.Line(Format("%s:", InfoText(kMaterialsTitle)).c_str());
    sink.Line("");
    for (Mtl* mtl : materials) {
        // The parent is listed by name only and the files go under its sub-materials. The listing
        // goes one level deep: a sub-material's own subs get no lines of their own. Empty slots
        // are skipped.
        if (mtl->NumSubMtls() > 0) {
            ReportMaterial(sink, mtl, 0, false);
            for (int i = 0; i < mtl->NumSubMtls(); ++i) {
                if (Mtl* sub = mtl->GetSubMtl(i))
                    ReportMaterial(sink, sub, 1, true);
            }
        } else {
            ReportMaterial(sink, mtl, 0, true);
        }
        sink.Line("");
    }
    sink.Line("");
}

// Writes nothing for a missing map or when there are no atmospheric effects, headings included.
void ReportEnvironment(SceneInfoSink& sink)
{
    Interface* core = GetCOREInterface();
    if (!core)
        return;
    if (Texmap* map = core->GetEnvironmentMap()) {
        sink.Line("Environment Map:");
        ReportMaterial(sink, map, 0, true);
        sink.Line("");
    }
    const int count = core->NumAtmospheric();
    if (count <= 0)
        return;
    sink.Line("Atmospherics:");
    for (int i = 0; i < count; ++i) {
        Atmospheric* effect = core->GetAtmospheric(i);
        if (!effect)
            continue;
        sink.Line(Format("  %s", ClassNameOf(effect).c_str()).c_str());
        InfoFileNames files;
        effect->EnumAuxFiles(files, 0);
        for (const std::string& file : files.names)
            sink.Line(Format("         %s", file.c_str()).c_str());
    }
    sink.Line("");
}

// The files the nodes use other than through their materials.
void ReportOtherMaps(SceneInfoSink& sink, const std::vector<INode*>& nodes)
{
    // One collector for all nodes, so a file is listed once however many nodes use it.
    InfoFileNames files;
    for (INode* node : nodes) {
        Mtl* mtl = node->GetNodeMaterial();
        for (int i = 0; i < node->NumRefs(); ++i) {
            ReferenceTarget* target = node->GetReference(i);
            // The material is one of the node's references; it is left out because ReportMaterials
            // has already listed its files.
            if (target && target != mtl)
                target->EnumAuxFiles(files, 0);
        }
    }
    if (files.names.empty())
        return;
    sink.Line("Other Maps:");
    for (const std::string& file : files.names)
        sink.Line(file.c_str());
    sink.Line("");
}

void ReportMaterialsAndMaps(SceneInfoSink& sink, const std::vector<INode*>& nodes)
{
    ReportMaterials(sink, nodes);
    ReportEnvironment(sink);
    ReportOtherMaps(sink, nodes);
}

// Sections follow the table's order and empty categories are left out. The totals are complete
// only when this returns.
SceneInfoTotals ReportSections(SceneInfoSink& sink, const std::vector<INode*>& nodes)
{
    SceneInfoTotals totals;
    for (const Category& category : kCategories) {
        if (CountOfSuperClass(nodes, category.superClass) > 0)
            ReportCategory(sink, nodes, category.superClass, totals);
    }
    return totals;
}

// ---- sinks ----

class ListSink final : public SceneInfoSink {
  public:
    explicit ListSink(HWND list) : m_list(list) {}
    void Line(const char* text) override { SendMessageA(m_list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)); }

  private:
    HWND m_list;
};

// Gathers the whole report in memory, so the file is written in one go after the report is
// finished.
class TextSink final : public SceneInfoSink {
  public:
    void Line(const char* text) override
    {
        m_text += text;
        // Windows line ends, which the report file takes over unchanged.
        m_text += "\r\n";
    }
    const std::string& Text() const { return m_text; }

  private:
    std::string m_text;
};

// ---- the dialog ----

std::string s_reportFolder;

void ShowMemory(HWND dialog)
{
    // The extended call: the 32-bit one cannot report more than 4 GB.
    MEMORYSTATUSEX status = {};
    // The call fails unless the structure's size is set beforehand.
    status.dwLength = sizeof status;
    if (!GlobalMemoryStatusEx(&status))
        return;
    char text[64];
    // In use and total, in units of 1048576 bytes: with 8 GB fitted and 6 GB free this reads
    // "2048.0M / 8192.0M".
    std::snprintf(text, sizeof text, "%3.1fM / %3.1fM", (status.ullTotalPhys - status.ullAvailPhys) / kMegabyte,
                  status.ullTotalPhys / kMegabyte);
    SetDlgItemTextA(dialog, kInfoPhysicalMemory, text);
    std::snprintf(text, sizeof text, "%3.1fM / %3.1fM", (status.ullTotalPageFile - status.ullAvailPageFile) / kMegabyte,
                  status.ullTotalPageFile / kMegabyte);
    SetDlgItemTextA(dialog, kInfoPageFile, text);
}

void InitSceneInfo(HWND dialog)
{
    CenterWindow(dialog, GetWindow(dialog, GW_OWNER));
    const std::string title = Format(InfoText(kTitleFormat), TimeModeName().c_str(), CurrentTimeText().c_str());
    SetWindowTextA(dialog, title.c_str());
    SetDlgItemTextA(dialog, kInfoTitle, title.c_str());
    const std::vector<INode*> nodes = SceneNodes();
    int total = 0;
    for (const Category& category : kCategories) {
        // Nodes outside the five categories are in neither a count nor the total.
        const int count = CountOfSuperClass(nodes, category.superClass);
        SetDlgItemInt(dialog, category.control, static_cast<UINT>(count), FALSE);
        total += count;
    }
    SetDlgItemInt(dialog, kInfoTotal, static_cast<UINT>(total), FALSE);
    HWND list = GetDlgItem(dialog, kInfoList);
    // The wide first stop leaves room for the name; from 190 on the columns are 35 units apart.
    const int stops[] = {105, 150, 190, 225, 260, 295, 330, 365, 400, 435, 470, 505};
    SendMessageA(list, LB_SETTABSTOPS, std::size(stops), reinterpret_cast<LPARAM>(stops));
    // In pixels. A list box does not work out the width of its lines, so without this the long
    // ones could not be scrolled into view.
    SendMessageA(list, LB_SETHORIZONTALEXTENT, 1500, 0);
    ListSink sink(list);
    // Fills the list and yields the mesh totals on the way, so it has to run before the two fields
    // below are set.
    const SceneInfoTotals totals = FillSceneInfoReport(sink);
    SetDlgItemInt(dialog, kInfoVertices, static_cast<UINT>(totals.vertices), FALSE);
    SetDlgItemInt(dialog, kInfoFaces, static_cast<UINT>(totals.faces), FALSE);
    SetDlgItemTextA(dialog, kInfoComments, GetFileServices().GetSceneComments());
    ShowMemory(dialog);
    // An edit in the comments enables Cancel. It is disabled only after the field was filled, so
    // that filling it cannot leave the button enabled.
    EnableWindow(GetDlgItem(dialog, IDCANCEL), FALSE);
    SetFocus(GetDlgItem(dialog, IDOK));
}

// Called for OK and for closing the window, not for Cancel. Unchanged text is not stored, so
// merely looking at the dialog does not mark the scene as needing a save.
void StoreComments(HWND dialog)
{
    // Room for the longest comment and its terminating zero.
    char text[kMaxComments + 1] = {};
    GetDlgItemTextA(dialog, kInfoComments, text, sizeof text);
    if (std::strcmp(text, GetFileServices().GetSceneComments()) == 0)
        return;
    SetSaveRequiredFlag(1);
    GetFileServices().SetSceneComments(text);
}

// Asks for the report's file until the user picks one that may be written;
// false when cancelled.
bool AskSceneInfoFileName(HWND dialog, std::string& path)
{
    // The folder of the last choice is kept for the program's run; the reports folder is asked for
    // only while none is known.
    if (s_reportFolder.empty()) {
        const char* dir = GetAppShellServices().GetAppDir(kAppDirReports);
        s_reportFolder = dir ? dir : "";
    }
    // Declared outside the loop, so after a "no" to overwriting the file dialog opens again with
    // the name just typed.
    char file[MAX_PATH] = {};
    std::snprintf(file, sizeof file, "%s", DefaultSceneInfoFileName(GetFileServices().GetSceneFileName()).c_str());
    for (;;) {
        OPENFILENAMEA ofn = {};
        ofn.lStructSize = sizeof ofn;
        ofn.hwndOwner = dialog;
        // Pairs of label and pattern, each ended by a zero; the literal's own terminator supplies
        // the second zero that ends the list.
        ofn.lpstrFilter = "Text Files (*.txt)\0*.txt\0";
        ofn.lpstrFile = file;
        ofn.nMaxFile = sizeof file;
        ofn.lpstrInitialDir = s_reportFolder.c_str();
        ofn.lpstrTitle = InfoText(kSaveTitle);
        // The overwrite prompt is not requested from the file dialog, because the extension may
        // still be added below and it would ask about the wrong name.
        ofn.Flags = OFN_HIDEREADONLY;
        if (!ModalGetSaveFileNameA(&ofn))
            return false;
        path = file;
        const size_t slash = path.find_last_of("\\/");
        // Only the last part of the path is searched for a dot, so one in a folder name does not
        // count: C:\v1.2\report gets ".txt", while report.log keeps its own extension.
        const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
        if (name.find('.') == std::string::npos)
            path += ".txt";
        s_reportFolder = slash == std::string::npos ? "" : path.substr(0, slash);
        // No attributes are taken to mean no such file, and then there is nothing to ask.
        if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES)
            return true;
        const std::string question = Format(InfoText(kOverwriteText), path.c_str());
        if (ModalMessageBoxA(dialog, question.c_str(), InfoText(kOverwriteCaption), MB_YESNO | MB_ICONWARNING) == IDYES)
            return true;
    }
}

// Cancelling the file dialog ends it with nothing written. The comments in the report are those
// stored with the scene; text still being edited in the dialog is not among them until OK stores
// it.
void SaveToFile(HWND dialog)
{
    std::string path;
    if (!AskSceneInfoFileName(dialog, path))
        return;
    TextSink sink;
    WriteSceneInfoReport(sink);
    if (ReplaceFileContents(path.c_str(), sink.Text()).Ok())
        return;
    // The user would otherwise believe it saved.
    const std::string text = Format(InfoText(kCannotWriteText), path.c_str());
    ModalMessageBoxA(dialog, text.c_str(), InfoText(kSaveTitle), MB_OK | MB_ICONERROR);
}

INT_PTR CALLBACK SceneInfoDlgProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        InitSceneInfo(dialog);
        // FALSE tells Windows that the focus was set by InitSceneInfo; TRUE would move it to the
        // first control.
        return FALSE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK:
            StoreComments(dialog);
            EndDialog(dialog, IDOK);
            return TRUE;
        case IDCANCEL:
            EndDialog(dialog, 0);
            return TRUE;
        case kInfoSaveToFile:
            SaveToFile(dialog);
            return TRUE;
        case kInfoPluginInfo:
            RunPluginInfoDialog(dialog, reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(dialog, GWLP_HINSTANCE)));
            return TRUE;
        case kInfoComments:
            // While the comments have the focus the program's accelerators are off, so that typed
            // keys reach the text instead of starting commands. Any other notice from the field
            // enables Cancel.
            if (HIWORD(wParam) == EN_SETFOCUS)
                DisableAccelerators();
            else if (HIWORD(wParam) == EN_KILLFOCUS)
                EnableAccelerators();
            else
                EnableWindow(GetDlgItem(dialog, IDCANCEL), TRUE);
            return TRUE;
        default:
            return FALSE;
        }
    // Closing the window counts as OK: the comments are stored.
    case WM_CLOSE:
        StoreComments(dialog);
        EndDialog(dialog, IDOK);
        return TRUE;
    default:
        return FALSE;
    }
}

} // namespace

// The list's version of the report. It has no header, comments or summary, since the dialog shows
// those in fields of its own.
SceneInfoTotals FillSceneInfoReport(SceneInfoSink& sink)
{
    const std::vector<INode*> nodes = SceneNodes();
    const SceneInfoTotals totals = ReportSections(sink, nodes);
    ReportMaterialsAndMaps(sink, nodes);
    return totals;
}

SceneInfoTotals WriteSceneInfoReport(SceneInfoSink& sink)
{
    const std::vector<INode*> nodes = SceneNodes();
    // The header format takes the scene name, the time mode and the current time, in that order.
    sink.Line(Format(InfoText(kFileHeaderFormat), GetFileServices().GetSceneFileName(), TimeModeName().c_str(),
                     CurrentTimeText().c_str())
                  .c_str());
    const std::string comments = GetFileServices().GetSceneComments();
    if (!comments.empty()) {
        sink.Line(Format("%s:", InfoText(kCommentsTitle)).c_str());
        sink.Line("--------");
        // Passed on as one line, with whatever line breaks the comments contain.
        sink.Line(comments.c_str());
        sink.Line("--------");
    }
    // Ahead of the summary, because the mesh totals written there are gathered while the node
    // lines are made.
    const SceneInfoTotals totals = ReportSections(sink, nodes);
    sink.Line(Format("%s:", InfoText(kSummaryTitle)).c_str());
    int total = 0;
    char line[256];
    // Unlike the sections above, the summary names a category even when its count is 0.
    for (const Category& category : kCategories) {
        const int count = CountOfSuperClass(nodes, category.superClass);
        total += count;
        std::snprintf(line, sizeof line, "  %s: %d", InfoText(category.summaryTitle), count);
        sink.Line(line);
    }
    std::snprintf(line, sizeof line, "  %s: %d", InfoText(kTotalTitle), total);
    sink.Line(line);
    sink.Line("");
    sink.Line(Format("%s:", InfoText(kMeshTotalsTitle)).c_str());
    sink.Line("");
    std::snprintf(line, sizeof line, "  %s: %d", InfoText(kVerticesTitle), totals.vertices);
    sink.Line(line);
    std::snprintf(line, sizeof line, "  %s: %d", InfoText(kFacesTitle), totals.faces);
    sink.Line(line);
    ReportMaterialsAndMaps(sink, nodes);
    return totals;
}

// Swaps the last extension for ".txt": "house.v2.scn" gives "house.v2.txt". A name without a dot,
// or with its only dot in front, is kept whole and extended, so ".scene" gives ".scene.txt". A
// null or empty name gives "Untitled.txt".
std::string DefaultSceneInfoFileName(const char* sceneName)
{
    std::string name = sceneName && *sceneName ? sceneName : "Untitled";
    const size_t dot = name.find_last_of('.');
    if (dot == std::string::npos || dot == 0)
        return name + ".txt";
    return name.substr(0, dot) + ".txt";
}

void RunSceneInfoDialog(HWND owner, HINSTANCE instance)
{
    // The report reads the current time anew for each node, so playback is ended first; a moving
    // time would mix the states of several frames.
    if (Interface* core = GetCOREInterface())
        core->EndAnimPlayback();
    ModalDialogBoxA(instance, MAKEINTRESOURCEA(kSceneInfoDialog), owner, SceneInfoDlgProc, 0);
}
