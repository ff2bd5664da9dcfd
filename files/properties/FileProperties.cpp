/*
 * Keeps one property store for the whole program and refreshes it whenever a scene is saved.
 * WriteFileProperties drops the old contents list, appends headings and items in reading order,
 * adds a thumbnail and has the store write itself to the storage. The scene part of the list comes
 * from one walk over the nodes, plus the external files and materials that the core interface
 * supplies. If the write fails, a dialog decides whether the save goes on, and its answer can
 * silence later warnings until ResetPropertyWriteWarning runs. The scene comments live in the same
 * store.
 */
#include <files/properties/FileProperties.h>

#include <files/properties/PropVariantOps.h>
#include <files/properties/Thumbnail.h>

#include <scene/SceneServices.h>
#include <services/AppShellServices.h>

#include <modal/ModalQuestion.h>

#include <lexari/ResourceManager.h>
#include <orvane/CoreInterface.h>
#include <orvane/INode.h>
#include <orvane/Interface.h>
#include <orvane/Object.h>
#include <orvane/builtin/MtlLib.h>
#include <orvane/controls/UIServices.h>
#include <orvane/ids.h>
#include <pixmor/BitmapInfo.h>
#include <pravel/ConfigManager.h>

#include <cstdio>
#include <string>

namespace {

// The version the contents list names.
constexpr double kPropertiesVersion = 4.2;
// The external files of every kind (the file enumeration's type mask).
constexpr DWORD kAllExternalFileTypes = 7;
constexpr int kReportModule = 5;

// Contents list texts (default module, and module 5 for the user and the
// computer).
constexpr int kIdsCompressed = 60046;
constexpr int kIdsUncompressed = 60047;
constexpr int kIdsGeneral = 60049;
constexpr int kIdsMeshTotals = 60050;
constexpr int kIdsVertices = 60051;
constexpr int kIdsFaces = 60052;
constexpr int kIdsSceneTotals = 60053;
constexpr int kIdsObjects = 60054;
constexpr int kIdsShapes = 60055;
constexpr int kIdsLights = 60056;
constexpr int kIdsCameras = 60057;
constexpr int kIdsHelpers = 60058;
constexpr int kIdsTotal = 60060;
constexpr int kIdsExternalDependencies = 60061;
constexpr int kIdsObjectsHeading = 60062;
constexpr int kIdsMaterials = 60063;
constexpr int kIdsUsedPlugins = 60064;
constexpr int kIdsVersion = 60224;
constexpr int kIdsSystemHeading = 50201;
constexpr int kIdsUserName = 50190;
constexpr int kIdsComputerName = 50188;

FilePropertyStore* s_store = nullptr;
// Backs the pointer that GetSceneComments hands out, so it has to outlive the call.
std::string s_comments;
// Set by the dialog's check box; cleared by each scene open.
bool s_warningSuppressed = false;

// Turns a missing resource into empty text, because the results go straight into "%s" arguments,
// where a null pointer is not allowed.
const char* Text(int id, int module = 0)
{
    const char* text = getResMgr()->getString(id, module);
    return text ? text : "";
}

struct SceneCounts {
    int objects = 0;
    int shapes = 0;
    int lights = 0;
    int cameras = 0;
    int helpers = 0;
    int spaceWarps = 0;
    int faces = 0;
    int vertices = 0;
    // The nodes' own names, read while the scene stands still: a save
    // lists every node, and a copy of each name cost more than the rest.
    std::vector<const char*> nodeNames;
};

// Counts the nodes by the superclass of their evaluated objects and keeps
// their names, parents before children.
class CountSceneObjects : public SceneNodeCallback {
  public:
    CountSceneObjects(SceneCounts* counts, TimeValue time) : m_counts(counts), m_time(time) {}
    // Returns 0 on both paths, so a node without an object is handled like the others apart from
    // the counting.
    int Proc(INode* node) override
    {
        const char* name = node->GetNodeName();
        // The name is stored before the object is evaluated, so nodes that yield no object or an
        // uncounted class still appear in the list of objects. A null name becomes "", which lets
        // ItemText pass the pointer on unchecked.
        m_counts->nodeNames.push_back(name ? name : "");
        Object* object = node->EvalWorldState(m_time).obj;
        if (!object)
            return 0;
        switch (object->SuperClassID()) {
        case GEOMOBJECT_CLASS_ID: {
            int faces = 0;
            int vertices = 0;
            GetPolygonCount(m_time, object, faces, vertices);
            ++m_counts->objects;
            // Totals grow per node: two nodes whose objects have 12 faces each add 24.
            m_counts->faces += faces;
            m_counts->vertices += vertices;
            break;
        }
        case CAMERA_CLASS_ID:
            ++m_counts->cameras;
            break;
        case LIGHT_CLASS_ID:
            ++m_counts->lights;
            break;
        case SHAPE_CLASS_ID:
            ++m_counts->shapes;
            break;
        case HELPER_CLASS_ID:
            ++m_counts->helpers;
            break;
        case WSM_OBJECT_CLASS_ID:
            ++m_counts->spaceWarps;
            break;
        default:
            break;
        }
        return 0;
    }

  private:
    SceneCounts* m_counts;
    TimeValue m_time;
};

class ExternalFileNames : public NameEnumCallback {
  public:
    // Keeps only what follows the last slash, backslash or colon: "C:\maps\wood.tga" is stored as
    // "wood.tga". A path that ends in a separator leaves nothing and is skipped. Equal names from
    // different folders are both kept.
    void RecordName(const char* name) override
    {
        if (!name)
            return;
        std::string path = name;
        size_t slash = path.find_last_of("\\/:");
        std::string file = slash == std::string::npos ? path : path.substr(slash + 1);
        if (!file.empty())
            names.push_back(file);
    }
    std::vector<std::string> names;
};

void AddCount(FilePropertyStore* store, int labelId, int value)
{
    char line[256];
    snprintf(line, sizeof line, "%s %d", Text(labelId), value);
    store->AddContentsItem(line);
}

// The two overloads let AddItems take lists of owned strings as well as the borrowed node names
// without copying the latter.
const char* ItemText(const std::string& item)
{
    return item.c_str();
}

const char* ItemText(const char* item)
{
    return item;
}

// The heading is written even when the list is empty, so a reader sees the section with nothing
// below it.
template <typename Item> void AddItems(FilePropertyStore* store, int headingId, const std::vector<Item>& items)
{
    store->AddContentsHeading(Text(headingId));
    for (const Item& item : items)
        store->AddContentsItem(ItemText(item));
}

// Items carry no reference to their heading, so the order of the calls alone decides where a line
// belongs. Without a core interface the time falls back to 0, and the file and material lists stay
// empty.
void AddSceneContents(FilePropertyStore* store, const FilePropertiesSaveInfo& info)
{
    Interface* core = GetCOREInterface();
    SceneCounts counts;
    CountSceneObjects counter(&counts, core ? core->GetTime() : 0);
    EnumSceneNodes(&counter, 1, 0);

    store->AddContentsHeading(Text(kIdsMeshTotals));
    AddCount(store, kIdsVertices, counts.vertices);
    AddCount(store, kIdsFaces, counts.faces);
    store->AddContentsHeading(Text(kIdsSceneTotals));
    AddCount(store, kIdsObjects, counts.objects);
    AddCount(store, kIdsShapes, counts.shapes);
    AddCount(store, kIdsLights, counts.lights);
    AddCount(store, kIdsCameras, counts.cameras);
    AddCount(store, kIdsHelpers, counts.helpers);
    // Sums the five counts listed just above: 3 objects, 1 shape, 2 lights, 1 camera and no
    // helpers give 7.
    AddCount(store, kIdsTotal, counts.objects + counts.shapes + counts.lights + counts.cameras + counts.helpers);

    ExternalFileNames files;
    if (core)
        core->EnumSceneAuxFiles(files, kAllExternalFileTypes);
    AddItems(store, kIdsExternalDependencies, files.names);
    AddItems(store, kIdsObjectsHeading, counts.nodeNames);

    std::vector<std::string> materials;
    MtlBaseLib* library = core ? core->GetSceneMtls() : nullptr;
    // The null test on the library sits in the loop condition, so a missing library simply ends
    // the loop at once. Empty slots in the library are passed over.
    for (int i = 0; library && i < library->Count(); ++i) {
        if ((*library)[i])
            materials.push_back((*library)[i]->GetName().data());
    }
    AddItems(store, kIdsMaterials, materials);
    AddItems(store, kIdsUsedPlugins, info.usedPlugins);

    store->AddContentsHeading(Text(kIdsSystemHeading, kReportModule));
    char name[MAX_COMPUTERNAME_LENGTH + 257];
    char line[600];
    DWORD size = sizeof name;
    if (GetUserNameA(name, &size)) {
        snprintf(line, sizeof line, "%s=%s", Text(kIdsUserName, kReportModule), name);
        store->AddContentsItem(line);
    }
    // GetUserNameA has overwritten size with the length of the user name, so the full buffer size
    // must be set again before the next call. If either call fails, its line is left out.
    size = sizeof name;
    if (GetComputerNameA(name, &size)) {
        snprintf(line, sizeof line, "%s=%s", Text(kIdsComputerName, kReportModule), name);
        store->AddContentsItem(line);
    }
}

// The preference counts as on when there is no config manager or the key was never stored; only a
// stored 0 turns it off. The section must be chosen before the key is looked up.
bool SaveFilePropertiesPref()
{
    int value = 1;
    ConfigManager* config = getCfgMgr();
    if (config) {
        config->setSection(kPerformanceSection);
        if (config->keyExists(kSaveFilePropertiesKey))
            config->getInt(kSaveFilePropertiesKey, &value);
    }
    return value != 0;
}

void AddThumbnail(FilePropertyStore* store)
{
    std::vector<BYTE> dib = MakeThumbnailDib();
    PROPVARIANT clip;
    // The test for an empty bitmap comes first, so no clip value is made from nothing. On either
    // failure the save goes on without a thumbnail.
    if (dib.empty() || !MakeThumbnailClipValue(dib, &clip))
        return;
    store->SetSummaryProp(MakeIdSpec(kPidThumbnail), clip);
    ClearPropValue(&clip);
}

// Whether the user lets the save go on without the properties.
bool AskToSaveTheRest()
{
    // In batch mode, or once the user has ticked the check box, the save goes on without a
    // question.
    if (IsAppBatchMode() || s_warningSuppressed)
        return true;
    BOOL dontShowAgain = FALSE;
    Interface* core = GetCOREInterface();
    HWND owner = core ? core->GetMainWindow() : nullptr;
    INT_PTR answer = ModalDialogBoxA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(kCannotSavePropsDialog), owner,
                                     CannotSavePropsDlgProc, reinterpret_cast<LPARAM>(&dontShowAgain));
    // Any result other than IDOK stops the save, and the check box then has no effect.
    if (answer != IDOK)
        return false;
    if (dontShowAgain)
        s_warningSuppressed = true;
    return true;
}

} // namespace

FilePropertyStore* GetFileProperties()
{
    if (!s_store)
        s_store = new FilePropertyStore;
    return s_store;
}

const char* GetSceneComments()
{
    s_comments.clear();
    FilePropertyStore* store = GetFileProperties();
    const PROPVARIANT* value = store->GetSummaryPropValue(store->FindSummaryProp(kPidComments));
    if (value && value->vt == VT_LPSTR && value->pszVal) {
        s_comments = value->pszVal;
    } else if (value && value->vt == VT_LPWSTR && value->pwszVal) {
        int bytes = WideCharToMultiByte(CP_ACP, 0, value->pwszVal, -1, nullptr, 0, nullptr, nullptr);
        // The byte count includes the terminator: "abc" gives 4, so the string is sized to 4 for
        // the conversion and cut back to 3. A count of 1 (empty text) or 0 (failure) leaves the
        // comments empty.
        if (bytes > 1) {
            s_comments.resize(bytes);
            WideCharToMultiByte(CP_ACP, 0, value->pwszVal, -1, &s_comments[0], bytes, nullptr, nullptr);
            s_comments.resize(bytes - 1);
        }
    }
    return s_comments.c_str();
}

void SetSceneComments(const char* text)
{
    PROPVARIANT value;
    // If no value can be made from the text, the comments already in the store stay as they are.
    if (!MakeStringValue(text, &value))
        return;
    GetFileProperties()->SetSummaryProp(MakeIdSpec(kPidComments), value);
    ClearPropValue(&value);
}

void ClearFileProperties()
{
    GetFileProperties()->ClearPropertySets(kAllSetsMask, true);
}

void ResetPropertyWriteWarning()
{
    s_warningSuppressed = false;
}

int WriteFileProperties(IStorage* storage, const FilePropertiesSaveInfo& info)
{
    FilePropertyStore* store = GetFileProperties();
    // Headings with their counts and the items are held in two separate properties, so both must
    // go before the new list is built; otherwise old and new entries could mix.
    store->DeleteDocSummaryProp(MakeIdSpec(kPidHeadingPairs));
    store->DeleteDocSummaryProp(MakeIdSpec(kPidDocParts));

    char line[256];
    store->AddContentsHeading(Text(kIdsGeneral));
    snprintf(line, sizeof line, "%s %.1f", Text(kIdsVersion), kPropertiesVersion);
    store->AddContentsItem(line);
    store->AddContentsItem(Text(info.compressed ? kIdsCompressed : kIdsUncompressed));
    // This preference governs the scene part alone. The general section above is written
    // regardless, and the thumbnail has its own preference.
    if (SaveFilePropertiesPref())
        AddSceneContents(store, info);
    if (GetThumbnailsPref())
        AddThumbnail(store);

    int result = 0;
    // The question is reached only after a failed write. If the user accepts the loss, the result
    // stays 0 and the caller sees a normal save.
    if (!store->WritePropertySets(storage) && !AskToSaveTheRest())
        result = 2;
    store->DeleteSummaryProp(MakeIdSpec(kPidThumbnail));
    return result;
}

INT_PTR CALLBACK CannotSavePropsDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        // The address of the caller's BOOL is kept with the window so that the later WM_COMMAND
        // can reach it.
        SetWindowLongPtrA(dialog, GWLP_USERDATA, lParam);
        CenterWindow(dialog, GetParent(dialog));
        SetCursor(LoadCursor(nullptr, IDC_ARROW));
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
            BOOL* dontShowAgain = reinterpret_cast<BOOL*>(GetWindowLongPtrA(dialog, GWLP_USERDATA));
            // Cancel leaves the caller's BOOL untouched. The button's id becomes the dialog's
            // result, which AskToSaveTheRest compares with IDOK.
            if (dontShowAgain && LOWORD(wParam) == IDOK)
                *dontShowAgain = IsDlgButtonChecked(dialog, kDontShowAgainCheck) == BST_CHECKED;
            EndDialog(dialog, LOWORD(wParam));
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}
