// The track views as scripts see them: the core interface `trackviews`
// over the saved track views, and the mixin interface `TrackView` every
// ITrackView handle answers.  Errors reach the script as KivException; no
// function changes anything before it raises.
#include <animation/intern/TrackPick.h>
#include <animation/intern/TrackViewScript.h>
#include <animation/intern/TrackViewWindow.h>

#include <scene/Scene.h>
#include <services/AnimationServices.h>
#include <services/AppShellServices.h>

#include <orvane/Control.h>
#include <orvane/services/TrackView.h>

#include <baskel/Tab.h>

#include <cctype>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {

const Interface_ID kTrackViewsInterfaceId(0x531c5f2c, 0x6fdf29cf);
// The id shared by the mode parameter, the `editMode` property and the enum list of the mixin
// descriptor. TrackViewFunction has no function with this number: its ids go from 26 straight to
// 28.
constexpr int kEditModeEnum = 27;
// The default filter words ("default").
constexpr DWORD kDefaultFilter0 = 0x1F7FFF8;
constexpr DWORD kDefaultFilter1 = 0xFFC0;

// These texts are matched by scripts: keep them as they are.
const char kNoIndexError[] = "No trackview was found with that index";
const char kNoNameError[] = "No trackview was found by that name";
// Used for an unknown name by `isOpen` as well as by `delete`; the current-view calls use
// kNoNameError instead.
const char kNoNameToDeleteError[] = "No trackview was found with by that name";
const char kOpenDeleteError[] = "Open trackviews cannot be deleted";
const char kFirstArgumentError[] = "the first argument must be the trackview name";
const char kBadFilterError[] = "Invalid TrackView filter name";
const char kUnknownArgumentError[] = "unknown argument";

// Each id ties an entry of the TrackViewsInterface descriptor to its case in DispatchFunction, so
// a new function needs all three. The values are written out because the descriptor lists its
// entries in another order: tvsDelete is 15 but stands between `close` and `getTrackViewName`.
enum TrackViewsFunction {
    tvsGetTrackView = 0,
    tvsGetAllOpen = 1,
    tvsNumTrackViews = 2,
    tvsOpen = 3,
    tvsClose = 4,
    tvsGetName = 5,
    tvsZoomSelected = 6,
    tvsZoomOn = 7,
    tvsSetFilter = 8,
    tvsClearFilter = 9,
    tvsPickTrackDlg = 10,
    tvsIsOpen = 11,
    tvsOpenLastUsed = 12,
    tvsGetCurrent = 13,
    tvsGetLastUsedName = 14,
    tvsDelete = 15,
    tvsIsCurrent = 16,
    tvsSetCurrent = 17,
};

// Ids shared by the TrackViewMixinDesc descriptor and the switch in TrackViewMixinDispatch. The
// numbers 5 and 27 belong to no function here, so inserting a name without a value would shift
// nothing but could collide with the next one.
enum TrackViewFunction {
    tvGetName = 0,
    tvSetName = 1,
    tvClose = 2, // answered, not published
    tvNumSelTracks = 3,
    tvGetNumTracks = 4,
    tvCanAssignController = 6,
    tvAssignControllerDialog = 7,
    tvAssignController = 8,
    tvShowControllerTypes = 9,
    tvExpandTracks = 10,
    tvZoomSelected = 11,
    tvZoomOnTrack = 12,
    tvGetTrack = 13,
    tvGetParent = 14,
    tvGetSelected = 15,
    tvGetParentOfSelected = 16,
    tvGetSelectedSubNum = 17,
    tvGetIndex = 18,
    tvSelectTrackByIndex = 19,
    tvSelectTrack = 20,
    tvSetFilter = 21,
    tvClearFilter = 22,
    tvSetEditMode = 23,
    tvGetEditMode = 24,
    tvSetEditModeProp = 25,
    tvGetEditModeProp = 26,
    tvSetCurrent = 28,
    tvIsCurrent = 29,
};

// One script name and the filter bit it stands for. `word` says which of the view's two filter
// words holds the bit and is used directly as an index into FilterRequest::mask, so it must be 0
// or 1.
struct FilterName {
    const char* name;
    DWORD bit;
    int word;
};

// AddFilterName compares these names without regard to case, so two entries must not differ by
// case alone. The words "all", "noRedraw" and "default" are handled before the table is searched;
// an entry spelled like one of them would never be reached.
const FilterName kFilterNames[] = {
    {"selectedObjects", TVF_SELECTED_OBJECTS, 0},
    {"selectedTracks", TVF_SELECTED_TRACKS, 0},
    {"animatedTracks", TVF_ANIMATED_TRACKS, 0},
    {"spacewarpBindings", TVF_SPACEWARP_BINDINGS, 0},
    {"modifiedObjects", TVF_MODIFIED_OBJECTS, 0},
    {"transforms", TVF_TRANSFORMS, 0},
    {"baseObjects", TVF_BASE_OBJECTS, 0},
    {"positionX", TVF_POSITION_X, 0},
    {"positionY", TVF_POSITION_Y, 0},
    {"positionZ", TVF_POSITION_Z, 0},
    {"rotationX", TVF_ROTATION_X, 0},
    {"rotationY", TVF_ROTATION_Y, 0},
    {"rotationZ", TVF_ROTATION_Z, 0},
    {"scaleX", TVF_SCALE_X, 0},
    {"scaleY", TVF_SCALE_Y, 0},
    {"scaleZ", TVF_SCALE_Z, 0},
    {"red", TVF_RED, 0},
    {"green", TVF_GREEN, 0},
    {"blue", TVF_BLUE, 0},
    {"controllerTypes", TVF_CONTROLLER_TYPES, 0},
    {"noteTracks", TVF_NOTE_TRACKS, 0},
    {"sound", TVF_SOUND, 0},
    {"materialsMaps", TVF_MATERIALS_MAPS, 0},
    {"materialParameters", TVF_MATERIAL_PARAMETERS, 0},
    {"visibilityTracks", TVF_VISIBILITY_TRACKS, 0},
    {"hideGeometry", TVF_HIDE_GEOMETRY, 1},
    {"hideShapes", TVF_HIDE_SHAPES, 1},
    {"hideLights", TVF_HIDE_LIGHTS, 1},
    {"hideCameras", TVF_HIDE_CAMERAS, 1},
    {"hideHelpers", TVF_HIDE_HELPERS, 1},
    {"hideSpacewarps", TVF_HIDE_SPACEWARPS, 1},
    {"visibleObjects", TVF_VISIBLE_OBJECTS, 1},
    {"position", TVF_POSITION, 1},
    {"rotation", TVF_ROTATION, 1},
    {"scale", TVF_SCALE, 1},
    {"curveX", TVF_CURVE_X, 1},
    {"curveY", TVF_CURVE_Y, 1},
    {"curveZ", TVF_CURVE_Z, 1},
    {"staticValues", TVF_STATIC_VALUES, 1},
    {"hierarchy", TVF_HIERARCHY, 1},
    {"objects", TVF_OBJECTS, 1},
};

// Compares two names without regard to case. A null on either side matches nothing, not even
// another null.
bool SameName(const char* a, const char* b)
{
    if (!a || !b)
        return false;
    for (; *a && *b; ++a, ++b) {
        // The casts matter: tolower is undefined for a negative char, which a byte above 127
        // becomes where char is signed.
        if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b)))
            return false;
    }
    // The loop stops as soon as one string ends, so this is true only when both have ended. "Red"
    // and "red" meet at their terminators and match; "red" and "redX" compare the terminator with
    // 'X' and do not.
    return *a == *b;
}

// Marked noreturn so that callers can go on to use an index or a pointer after the check without a
// dead return path.
[[noreturn]] void Raise(const char* text)
{
    throw ConstructKivException(text, 0);
}

// The filter names of an argument list, from `first` on.
struct FilterRequest {
    // Bits to set or clear, one mask for each filter word. A mask left at 0 means that word is not
    // touched.
    DWORD mask[2] = {0, 0};
    // Holds for the whole list: "noRedraw" has the same effect wherever it stands.
    bool redraw = true;
    // Overrides both masks, since ApplyFilterRequest looks at this flag first and returns.
    bool useDefault = false;
};

// False for a name that is no filter's.
bool AddFilterName(FilterRequest& request, const char* name)
{
    // The names only add up, so order and repeats do not matter: "all" followed by "red" still
    // leaves both masks full.
    if (SameName(name, "all")) {
        request.mask[0] = request.mask[1] = 0xFFFFFFFF;
    } else if (SameName(name, "noRedraw")) {
        request.redraw = false;
    } else if (SameName(name, "default")) {
        request.useDefault = true;
    } else {
        const FilterName* found = nullptr;
        for (const FilterName& entry : kFilterNames) {
            if (SameName(name, entry.name))
                found = &entry;
        }
        if (!found)
            return false;
        // The bit goes into the mask of its own word. "red" and "hideLights" together put TVF_RED
        // in mask[0] and TVF_HIDE_LIGHTS in mask[1].
        request.mask[found->word] |= found->bit;
    }
    return true;
}

// Reads the whole list before anything is applied. A bad name raises while the request is still a
// local, so the names before it have no effect on a view. `first` is 1 where a view name leads the
// arguments and 0 where the list stands alone.
FilterRequest ParseFilterNames(FPParams* params, int first)
{
    FilterRequest request;
    for (int i = first; params && i < params->Count(); ++i) {
        const FPValue& v = FPParamsGetValue(params, i);
        // Values that are not names are passed over without an error; only an unknown name raises.
        if (BaseParamType(v.type) != TYPE_NAME)
            continue;
        if (!AddFilterName(request, v.AsString()))
            Raise(kBadFilterError);
    }
    // With null params or no names the masks are still 0, and applying such a request changes
    // nothing.
    return request;
}

// The view's words set (or cleared) as the request says; "default" puts
// the default words back either way.
void ApplyFilterRequest(ITrackView& view, const FilterRequest& request, bool set)
{
    if (request.useDefault) {
        // Both words are emptied before the default bits go in, so that no bit outside the
        // defaults stays on. The first three calls pass FALSE for the redraw and only the last
        // passes the request's choice, which spares the view from being redrawn in the
        // half-changed states between.
        view.ClearFilterBits(0xFFFFFFFF, 0, FALSE);
        view.ClearFilterBits(0xFFFFFFFF, 1, FALSE);
        view.SetFilterBits(kDefaultFilter0, 0, FALSE);
        view.SetFilterBits(kDefaultFilter1, 1, request.redraw ? TRUE : FALSE);
        return;
    }
    for (int word = 0; word < 2; ++word) {
        // A word with no requested bits gets no call at all. For "hideLights" alone, word 0 is
        // skipped and only word 1 is changed; for "noRedraw" alone, neither is.
        if (!request.mask[word])
            continue;
        if (set)
            view.SetFilterBits(request.mask[word], word, request.redraw ? TRUE : FALSE);
        else
            view.ClearFilterBits(request.mask[word], word, request.redraw ? TRUE : FALSE);
    }
}

// ---- the saved track views ----

int SavedCount()
{
    // The first entry of the layout list is not counted as a saved view. With four layouts there
    // are three saved views.
    return GetTrackViewLayoutCount() - 1;
}

// Translates an index from 0 into the layout list, where the saved views start at entry 1. With
// three saved views, indexes 0 to 2 give entries 1 to 3, while -1 and 3 give null. The other
// functions lean on that null to detect a bad index or a failed name search.
TrackViewLayout* SavedAt(int index)
{
    return index >= 0 && index < SavedCount() ? GetTrackViewLayoutAt(index + 1) : nullptr;
}

// From the first saved view (isOpen and delete search so).
int FindSavedFromFirst(const char* name)
{
    for (int i = 0; i < SavedCount(); ++i) {
        // Views that share a name, ignoring case, are resolved to the lowest index.
        if (SameName(SavedAt(i)->name.data(), name))
            return i;
    }
    return -1;
}

// The window showing a saved view. A caller that must tell a closed view from an index that names
// nothing has to check the index first, as DeleteByTarget and IsOpenByTarget do.
TVWindow* OpenView(int index)
{
    return FindOpenTrackView(SavedAt(index));
}

// Passes a null window through as a null handle, so the result of TrackViewFromWindow can be
// handed over without a test in between.
ITrackView* HandleOf(TVWindow* view)
{
    return view ? view->CachedHandle() : nullptr;
}

// A "name or index" argument: a non-empty string names a saved view, an
// integer counts them from 1; anything else is neither.
struct NameOrIndex {
    // Neither is the starting value, so an argument that ReadNameOrIndex does not recognise keeps
    // it. The functions taking a target answer it with FALSE, null or no action instead of
    // raising.
    enum Kind { Neither, Name, Index } kind = Neither;
    std::string name;
    // Filled in only for the Index kind and not yet checked against the saved views. For a name it
    // stays at -1 until the caller searches for the name.
    int index = -1; // from 0
};

NameOrIndex ReadNameOrIndex(FPParams* params)
{
    NameOrIndex target;
    const FPValue& v = FPParamsGetValue(params, 0);
    const ParamType2 type = BaseParamType(v.type);
    // The argument arrives as a generic value, so its own type decides. An empty string fails
    // here, is no integer either, and ends up as Neither.
    if ((type == TYPE_STRING || type == TYPE_TSTR_BV) && v.AsString()[0]) {
        target.kind = NameOrIndex::Name;
        target.name = v.AsString();
    } else if (type == TYPE_INT) {
        target.kind = NameOrIndex::Index;
        // Scripts count from 1 and the helpers from 0: 1 becomes 0, the first saved view, and 0
        // becomes -1, which SavedAt refuses.
        target.index = v.AsInt() - 1;
    }
    return target;
}

// An index argument must name a saved view.
int CheckedIndex(int index)
{
    if (!SavedAt(index))
        Raise(kNoIndexError);
    // Handed back unchanged so that the check can sit inside another expression, as in NameAt.
    return index;
}

ITrackView* OpenNewNamedView(const std::string& name)
{
    // The last argument is 0 for a view that comes from no saved one; OpenSavedView passes the
    // layout entry, which starts at 1, in the same place.
    HWND frame = OpenTrackViewFrame(GetScene(), GetAppMainWindow(), 0, 0, 0);
    ITrackView* handle = HandleOf(TrackViewFromWindow(frame));
    // The name can be given only after the window exists. If no handle comes back nothing is
    // renamed, and the caller gets null.
    if (handle)
        handle->SetName(name.c_str());
    return handle;
}

// The saved view's handle, opening it when closed.
ITrackView* OpenSavedView(int index)
{
    // An open view is returned as it is, so asking for the same saved view again does not open a
    // second window.
    if (TVWindow* view = OpenView(index))
        return HandleOf(view);
    // The layout list is counted with its first entry, hence index + 1: saved view 0 is opened as
    // entry 1.
    HWND frame = OpenTrackViewFrame(GetScene(), GetAppMainWindow(), 0, 0, index + 1);
    return HandleOf(TrackViewFromWindow(frame));
}

// The one lookup here that creates: a name that no saved view has opens a new view under that
// name. A bad index does not raise as it does in the other index functions but gives null, and the
// script then gets no result.
ITrackView* GetTrackView(const NameOrIndex& target)
{
    if (target.kind == NameOrIndex::Name) {
        const int index = FindSavedTrackViewByName(target.name.c_str());
        return index < 0 ? OpenNewNamedView(target.name) : OpenSavedView(index);
    }
    if (target.kind == NameOrIndex::Index && SavedAt(target.index))
        return OpenSavedView(target.index);
    return nullptr;
}

// The saved view's name a by-index call acts on.
std::string NameAt(int index)
{
    // Raises for a bad index before the layout is touched. The name is returned as a copy, so
    // callers hold no pointer into the layout list.
    return SavedAt(CheckedIndex(index))->name.data();
}

BOOL OpenByTarget(const NameOrIndex& target)
{
    if (target.kind == NameOrIndex::Neither)
        return FALSE;
    // The service takes names only, so an index is first turned into the name of its saved view. A
    // bad index therefore raises here, while an unknown name goes on to the service and its answer
    // is what the script sees.
    const std::string name = target.kind == NameOrIndex::Name ? target.name : NameAt(target.index);
    return GetAnimationServices().OpenTrackViewByName(name.c_str());
}

BOOL CloseByTarget(const NameOrIndex& target)
{
    if (target.kind == NameOrIndex::Neither)
        return FALSE;
    // As in OpenByTarget, an index must name a saved view before the service is called, and a name
    // is passed on unchecked.
    const std::string name = target.kind == NameOrIndex::Name ? target.name : NameAt(target.index);
    return GetAnimationServices().CloseTrackViewByName(name.c_str());
}

// Works in a fixed order: find the view, refuse it if it is open, then delete it. Both checks have
// to come before the deletion because a raise promises the script that nothing was changed.
void DeleteByTarget(const NameOrIndex& target)
{
    if (target.kind == NameOrIndex::Neither)
        return;
    int index = target.index;
    if (target.kind == NameOrIndex::Name) {
        index = FindSavedFromFirst(target.name.c_str());
        if (index < 0)
            Raise(kNoNameToDeleteError);
    } else {
        CheckedIndex(index);
    }
    // The index is known to be good at this point, so a null window can only mean that the saved
    // view is closed.
    if (OpenView(index))
        Raise(kOpenDeleteError);
    // Takes the index from 0, the same count as SavedAt, not the layout entry that OpenSavedView
    // passes on.
    DeleteSavedTrackView(index);
}

// A saved view that is closed answers FALSE, while a name or an index that matches no saved view
// raises. Only an argument that is neither kind gives FALSE without a search.
BOOL IsOpenByTarget(const NameOrIndex& target)
{
    if (target.kind == NameOrIndex::Neither)
        return FALSE;
    int index = target.index;
    if (target.kind == NameOrIndex::Name) {
        index = FindSavedFromFirst(target.name.c_str());
        if (index < 0)
            Raise(kNoNameToDeleteError);
    } else {
        // An index that names no saved view raises as every other index
        // function does.
        CheckedIndex(index);
    }
    return OpenView(index) != nullptr;
}

// The open saved view a current test or change acts on; raises otherwise.
TVWindow* OpenTarget(const NameOrIndex& target)
{
    // A name that is not found gives a negative index here and is not reported separately; the
    // window test below covers it together with views that exist but are closed.
    const int index = target.kind == NameOrIndex::Name ? FindSavedTrackViewByName(target.name.c_str()) : target.index;
    TVWindow* view = OpenView(index);
    // The text depends on how the script named the view, so a closed view raises the same message
    // as one that does not exist.
    if (!view)
        Raise(target.kind == NameOrIndex::Name ? kNoNameError : kNoIndexError);
    return view;
}

BOOL IsCurrentByTarget(const NameOrIndex& target)
{
    if (target.kind == NameOrIndex::Neither)
        return FALSE;
    TVWindow* view = OpenTarget(target);
    if (GetLastActiveTrackView() != view->Window())
        Raise(target.kind == NameOrIndex::Name ? kNoNameError : kNoIndexError);
    return TRUE;
}

BOOL SetCurrentByTarget(const NameOrIndex& target)
{
    if (target.kind == NameOrIndex::Neither)
        return FALSE;
    // OpenTarget raises for a closed view, so this call never opens one; it only brings forward a
    // view that is already open.
    HandleOf(OpenTarget(target))->SetActive(TRUE);
    return TRUE;
}

BOOL OpenLastUsed()
{
    const char* name = GetCurrentTrackViewName();
    // A null or empty remembered name is not searched for. It gives -1, as a name without a saved
    // view gives a negative index, and the function then answers FALSE without opening anything.
    const int index = name && *name ? FindSavedTrackViewByName(name) : -1;
    if (index < 0)
        return FALSE;
    // A view that is already open is left alone; this function does not activate it.
    if (!OpenView(index))
        OpenSavedView(index);
    return TRUE;
}

// setFilter and clearFilter of `trackviews`: the view's name first.
BOOL ChangeNamedFilter(FPParams* params, bool set)
{
    if (!params || params->Count() == 0)
        return FALSE;
    const FPValue& first = FPParamsGetValue(params, 0);
    // The name must be a real string: the filter names that follow are TYPE_NAME values, and a
    // list that starts with one of those raises here.
    if (BaseParamType(first.type) != TYPE_STRING)
        Raise(kFirstArgumentError);
    // Parsed before any service is called, so that one bad name late in the list raises with both
    // filter words unchanged. Counting starts at 1 to leave out the view's name.
    const FilterRequest request = ParseFilterNames(params, 1);
    const char* name = first.AsString();
    TVWindow* view = FindOpenTrackView(SavedAt(FindSavedTrackViewByName(name)));
    // The defaults replace the words outright, which needs the view itself, while plain bits are
    // sent to the services by view name below.
    if (request.useDefault) {
        if (view)
            ApplyFilterRequest(*HandleOf(view), request, set);
        return TRUE;
    }
    // Starts as true and can only be lowered by a word that has bits to change. A list with
    // nothing but "noRedraw" therefore returns TRUE even if the view is not open.
    bool allOnOpenView = true;
    for (int word = 0; word < 2; ++word) {
        if (!request.mask[word])
            continue;
        // The service is called whether or not an open view was found; the lookup above only
        // decides the return value. The cast keeps the bit pattern, so the full mask of "all" is
        // passed as -1.
        if (set)
            GetAnimationServices().SetTrackViewFilter(name, static_cast<int>(request.mask[word]), word,
                                                      request.redraw ? TRUE : FALSE);
        else
            GetAnimationServices().ClearTrackViewFilter(name, static_cast<int>(request.mask[word]), word,
                                                        request.redraw ? TRUE : FALSE);
        allOnOpenView = allOnOpenView && view;
    }
    return allOnOpenView ? TRUE : FALSE;
}

// pickTrackDlg's only option is the name `multiple`.
bool ReadPickOptions(FPParams* params)
{
    bool multiple = false;
    for (int i = 0; params && i < params->Count(); ++i) {
        const FPValue& v = FPParamsGetValue(params, i);
        if (BaseParamType(v.type) != TYPE_NAME || !SameName(v.AsString(), "multiple"))
            Raise(kUnknownArgumentError);
        multiple = true;
    }
    return multiple;
}

// Describes the `trackviews` functions and runs them. The descriptor gives names and types to the
// script side, and DispatchFunction gets the id back and hands the work to the helpers above. The
// functions marked FP_VAR_ARGS declare no parameters, so ChangeNamedFilter and ReadPickOptions
// check the types themselves. The two properties have FP_NO_FUNCTION as their setter and are
// read-only.
class TrackViewsInterface final : public FPInterfaceDesc {
  public:
    // clang-format off
    TrackViewsInterface()
        : FPInterfaceDesc(kTrackViewsInterfaceId, "trackviews", 0, nullptr, FP_CORE,
                          tvsGetTrackView, "getTrackView", 0, TYPE_INTERFACE, 0, 1,
                              "nameOrIndex", 0, TYPE_FPVALUE,
                          tvsGetAllOpen, "getAllOpenTrackViews", 0, TYPE_INTERFACE | TYPE_TAB | TYPE_BY_VAL, 0, 0,
                          tvsNumTrackViews, "numTrackViews", 0, TYPE_INT, 0, 0,
                          tvsOpen, "open", 0, TYPE_BOOL, 0, 1,
                              "nameOrIndex", 0, TYPE_FPVALUE,
                          tvsClose, "close", 0, TYPE_BOOL, 0, 1,
                              "nameOrIndex", 0, TYPE_FPVALUE,
                          tvsDelete, "delete", 0, TYPE_VOID, 0, 1,
                              "nameOrIndex", 0, TYPE_FPVALUE,
                          tvsGetName, "getTrackViewName", 0, TYPE_STRING, 0, 1,
                              "index", 0, TYPE_INDEX,
                          tvsZoomSelected, "zoomSelected", 0, TYPE_BOOL, 0, 1,
                              "name", 0, TYPE_TSTR_BV,
                          tvsZoomOn, "zoomOn", 0, TYPE_BOOL, 0, 3,
                              "name", 0, TYPE_TSTR_BV,
                              "object", 0, TYPE_REFTARG,
                              "subNum", 0, TYPE_INDEX,
                          tvsSetFilter, "setFilter", 0, TYPE_BOOL, FP_VAR_ARGS,
                          tvsClearFilter, "clearFilter", 0, TYPE_BOOL, FP_VAR_ARGS,
                          tvsPickTrackDlg, "pickTrackDlg", 0, TYPE_FPVALUE | TYPE_BY_VAL, FP_VAR_ARGS,
                          tvsIsOpen, "isOpen", 0, TYPE_BOOL, 0, 1,
                              "nameOrIndex", 0, TYPE_FPVALUE,
                          tvsOpenLastUsed, "openLastUsedTrackView", 0, TYPE_BOOL, 0, 0,
                          tvsIsCurrent, "isCurrent", 0, TYPE_BOOL, 0, 1,
                              "nameOrIndex", 0, TYPE_FPVALUE,
                          tvsSetCurrent, "setCurrent", 0, TYPE_BOOL, 0, 1,
                              "nameOrIndex", 0, TYPE_FPVALUE,
                          properties,
                              tvsGetCurrent, FP_NO_FUNCTION, "currentTrackView", 0, TYPE_INTERFACE,
                              tvsGetLastUsedName, FP_NO_FUNCTION, "lastUsedTrackViewName", 0, TYPE_STRING,
                          p_end)
    {
    }
    // clang-format on

    int DispatchFunction(FunctionID fid, TimeValue, FPValue& result, FPParams* params) override
    {
        switch (fid) {
        case tvsGetTrackView:
            // When no view is found the result is left unloaded and the call still counts as done,
            // so the script gets no value instead of an error.
            if (ITrackView* handle = GetTrackView(ReadNameOrIndex(params)))
                result.Load(TYPE_INTERFACE, static_cast<BaseInterface*>(handle));
            return FPS_OK;
        case tvsGetAllOpen:
            // The member array is used again on each call and must be emptied first, or handles
            // from the previous call would stay in it.
            m_views.SetCount(0);
            for (int i = 0; i < SavedCount(); ++i) {
                // Closed views are left out, so a position in the array is not a saved index: with
                // views 1 and 3 open and 2 closed, the second element is view 3. The variable has
                // the base type because Append needs the address of a BaseInterface pointer.
                BaseInterface* handle = HandleOf(OpenView(i));
                if (handle)
                    m_views.Append(1, &handle);
            }
            result.Load(TYPE_INTERFACE | TYPE_TAB | TYPE_BY_VAL, &m_views);
            return FPS_OK;
        case tvsNumTrackViews:
            result.Load(TYPE_INT, SavedCount());
            return FPS_OK;
        case tvsOpen:
            result.Load(TYPE_BOOL, OpenByTarget(ReadNameOrIndex(params)));
            return FPS_OK;
        case tvsClose:
            result.Load(TYPE_BOOL, CloseByTarget(ReadNameOrIndex(params)));
            return FPS_OK;
        case tvsDelete:
            DeleteByTarget(ReadNameOrIndex(params));
            return FPS_OK;
        case tvsGetName:
            // The parameter is declared TYPE_INDEX and its value is used as an index from 0 as it
            // comes. Only the generic `nameOrIndex` arguments need the subtraction in
            // ReadNameOrIndex. The name is kept in m_text because the result is loaded with a
            // pointer to the characters, and a temporary would be gone by then.
            m_text = NameAt(FPParamsGetValue(params, 0).AsInt());
            result.Load(TYPE_STRING, m_text.c_str());
            return FPS_OK;
        case tvsZoomSelected:
            result.Load(TYPE_BOOL,
                        GetAnimationServices().ZoomSelectedTrackView(FPParamsGetValue(params, 0).AsString()));
            return FPS_OK;
        case tvsZoomOn: {
            // The view is only looked up, not opened: a name without an open view gives FALSE and
            // raises nothing.
            TVWindow* view =
                FindOpenTrackView(SavedAt(FindSavedTrackViewByName(FPParamsGetValue(params, 0).AsString())));
            if (view)
                HandleOf(view)->ZoomOnTrack(FPParamsGetValue(params, 1).r, FPParamsGetValue(params, 2).AsInt());
            result.Load(TYPE_BOOL, view ? TRUE : FALSE);
            return FPS_OK;
        }
        case tvsSetFilter:
        case tvsClearFilter:
            // Both ids share the argument handling; the id itself tells whether the bits are set
            // or cleared.
            result.Load(TYPE_BOOL, ChangeNamedFilter(params, fid == tvsSetFilter));
            return FPS_OK;
        case tvsPickTrackDlg:
            PickTracks(result, ReadPickOptions(params));
            return FPS_OK;
        case tvsIsOpen:
            result.Load(TYPE_BOOL, IsOpenByTarget(ReadNameOrIndex(params)));
            return FPS_OK;
        case tvsOpenLastUsed:
            result.Load(TYPE_BOOL, OpenLastUsed());
            return FPS_OK;
        case tvsIsCurrent:
            result.Load(TYPE_BOOL, IsCurrentByTarget(ReadNameOrIndex(params)));
            return FPS_OK;
        case tvsSetCurrent:
            result.Load(TYPE_BOOL, SetCurrentByTarget(ReadNameOrIndex(params)));
            return FPS_OK;
        case tvsGetCurrent:
            // Goes from the window last active to its view and then to its handle. If there is
            // none at the end, the result stays unloaded, as in `getTrackView`.
            if (ITrackView* handle = HandleOf(TrackViewFromWindow(GetLastActiveTrackView())))
                result.Load(TYPE_INTERFACE, static_cast<BaseInterface*>(handle));
            return FPS_OK;
        case tvsGetLastUsedName: {
            const char* name = GetCurrentTrackViewName();
            // A null must become an empty text first, since assigning a null pointer to a
            // std::string is undefined.
            m_text = name ? name : "";
            result.Load(TYPE_STRING, m_text.c_str());
            return FPS_OK;
        }
        default:
            return FPS_NO_SUCH_FUNCTION;
        }
    }

  private:
    // A cancelled dialog leaves the result unset: the script sees nothing.
    void PickTracks(FPValue& result, bool multiple)
    {
        // The values form a chain: `result` is loaded with the address of m_pickValue, and that
        // with the address of m_pick or m_picks. All three are members because locals would be
        // gone when this function returns, before the script side reads them.
        HWND main = GetAppMainWindow();
        if (multiple) {
            std::vector<FPTrackPick> picked;
            if (!RunTrackPickMultiDialog(main, nullptr, "", 0, &picked))
                return;
            // Emptied only after the dialog was accepted, so that picks of an earlier call do not
            // come first in the new array. The picks are copied because `picked` is a local
            // vector.
            m_picks.SetCount(0);
            for (const FPTrackPick& pick : picked)
                m_picks.Append(1, &pick);
            m_pickValue.Load(TYPE_VALUE | TYPE_TAB, &m_picks);
        } else {
            if (!RunTrackPickDialog(main, nullptr, "", &m_pick))
                return;
            m_pickValue.Load(TYPE_VALUE, &m_pick);
        }
        result.Load(TYPE_FPVALUE | TYPE_BY_VAL, &m_pickValue);
    }

    // Results the engine converts at once, kept until the next call.
    Tab<BaseInterface*> m_views;
    // Shared by `getTrackViewName` and `lastUsedTrackViewName`; each call to either one replaces
    // the text of the last.
    std::string m_text;
    FPTrackPick m_pick;
    Tab<FPTrackPick> m_picks;
    FPValue m_pickValue;
};

// Holds only the description of the `TrackView` functions. The calls are run by
// TrackViewMixinDispatch, which is given the view they act on, so the ids here and the cases there
// must agree. The `editMode` property has its own two ids, which share cases with `getEditMode`
// and `setEditMode`. The number after the enum's id is the count of its name and value pairs, so a
// new mode has to raise it.
class TrackViewMixinDesc final : public FPInterfaceDesc {
  public:
    // clang-format off
    TrackViewMixinDesc()
        : FPInterfaceDesc(TRACKVIEW_INTERFACE_ID, "TrackView", 0, nullptr, FP_MIXIN,
                          tvGetName, "getName", 0, TYPE_STRING, 0, 0,
                          tvSetName, "setName", 0, TYPE_VOID, 0, 1,
                              "name", 0, TYPE_STRING,
                          tvGetNumTracks, "getNumTracks", 0, TYPE_INT, 0, 0,
                          tvNumSelTracks, "numSelTracks", 0, TYPE_INT, 0, 0,
                          tvCanAssignController, "canAssignController", 0, TYPE_BOOL, 0, 0,
                          tvAssignControllerDialog, "assignControllerDialog", 0, TYPE_VOID, 0, 0,
                          tvAssignController, "assignController", 0, TYPE_BOOL, 0, 1,
                              "controller", 0, TYPE_REFTARG,
                          tvShowControllerTypes, "showControllerTypes", 0, TYPE_VOID, 0, 1,
                              "state", 0, TYPE_BOOL,
                          tvExpandTracks, "expandTracks", 0, TYPE_VOID, 0, 0,
                          tvZoomSelected, "zoomSelected", 0, TYPE_VOID, 0, 0,
                          tvZoomOnTrack, "zoomOnTrack", 0, TYPE_VOID, 0, 2,
                              "parent", 0, TYPE_REFTARG,
                              "subNum", 0, TYPE_INDEX,
                          tvGetTrack, "getTrack", 0, TYPE_REFTARG, 0, 1,
                              "index", 0, TYPE_INDEX,
                          tvGetParent, "getParent", 0, TYPE_REFTARG, 0, 1,
                              "index", 0, TYPE_INDEX,
                          tvGetSelected, "getSelected", 0, TYPE_REFTARG, 0, 1,
                              "index", 0, TYPE_INDEX,
                          tvGetParentOfSelected, "getParentOfSelected", 0, TYPE_REFTARG, 0, 1,
                              "index", 0, TYPE_INDEX,
                          tvGetSelectedSubNum, "getSelectedSubNum", 0, TYPE_INDEX, 0, 1,
                              "index", 0, TYPE_INDEX,
                          tvGetIndex, "getIndex", 0, TYPE_INDEX, 0, 1,
                              "object", 0, TYPE_REFTARG,
                          tvSelectTrackByIndex, "selectTrackByIndex", 0, TYPE_BOOL, 0, 2,
                              "index", 0, TYPE_INDEX,
                              "clearSelection", 0, TYPE_BOOL,
                          tvSelectTrack, "selectTrack", 0, TYPE_BOOL, 0, 2,
                              "object", 0, TYPE_REFTARG,
                              "clearSelection", 0, TYPE_BOOL,
                          tvSetFilter, "setFilter", 0, TYPE_BOOL, FP_VAR_ARGS,
                          tvClearFilter, "clearFilter", 0, TYPE_BOOL, FP_VAR_ARGS,
                          tvSetEditMode, "setEditMode", 0, TYPE_VOID, 0, 1,
                              "mode", 0, TYPE_ENUM, kEditModeEnum,
                          tvGetEditMode, "getEditMode", 0, TYPE_ENUM, kEditModeEnum, 0, 0,
                          tvIsCurrent, "isCurrent", 0, TYPE_BOOL, 0, 0,
                          tvSetCurrent, "setCurrent", 0, TYPE_VOID, 0, 0,
                          properties,
                              tvGetEditModeProp, tvSetEditModeProp, "editMode", 0, TYPE_ENUM, kEditModeEnum,
                          enums,
                              kEditModeEnum, 5,
                                  "editKeys", kEditKeysMode,
                                  "editTime", kEditTimeMode,
                                  "editRanges", kEditRangesMode,
                                  "positionRanges", kPositionRangesMode,
                                  "editFCurves", kEditCurvesMode,
                          p_end)
    {
    }
    // clang-format on
};

// Only reference targets can go back to a script.
ReferenceTarget* AsTarget(Animatable* anim)
{
    return anim ? dynamic_cast<ReferenceTarget*>(anim) : nullptr;
}

void LoadTarget(FPValue& result, Animatable* anim)
{
    // A null object, or one that is no ReferenceTarget, is loaded as a null target, so the result
    // has its declared type in either case.
    result.Load(TYPE_REFTARG, AsTarget(anim));
}

// The counterpart of ChangeNamedFilter for a view already in hand: there is no name in front, so
// filter names are read from argument 0. No arguments at all give FALSE.
BOOL ChangeViewFilter(ITrackView& view, FPParams* params, bool set)
{
    if (!params || params->Count() == 0)
        return FALSE;
    // The list is parsed completely before ApplyFilterRequest is entered, so an unknown name
    // raises with the view's filter unchanged.
    ApplyFilterRequest(view, ParseFilterNames(params, 0), set);
    return TRUE;
}

} // namespace

FPInterfaceDesc* TrackViewMixinDescriptor()
{
    // Built on the first call and kept until the program ends; later calls return the same object.
    static TrackViewMixinDesc desc;
    return &desc;
}

void PublishTrackViewInterfaces()
{
    // Constructed on the first call only, so calling this function again creates no second
    // interface.
    static TrackViewsInterface trackviews;
    // Called just to have the mixin descriptor built now; the pointer it returns is not needed
    // here.
    TrackViewMixinDescriptor();
}

// Runs one `TrackView` function on the given view. The result is loaded only by functions that
// return something, and an id without a case is reported as FPS_NO_SUCH_FUNCTION with the view
// untouched.
int TrackViewMixinDispatch(ITrackView& view, FunctionID fid, FPValue& result, FPParams* params)
{
    // Reads an argument only when a case asks for it, so functions without parameters never look
    // at `params`. It returns a reference to the stored value, not a copy.
    auto arg = [params](int i) -> const FPValue& { return FPParamsGetValue(params, i); };
    switch (fid) {
    case tvGetName:
        result.Load(TYPE_STRING, view.GetName() ? view.GetName() : "");
        return FPS_OK;
    case tvSetName:
        view.SetName(arg(0).AsString());
        return FPS_OK;
    case tvClose:
        view.Close();
        return FPS_OK;
    case tvNumSelTracks:
        result.Load(TYPE_INT, view.NumSelTracks());
        return FPS_OK;
    case tvGetNumTracks:
        result.Load(TYPE_INT, view.GetNumTracks());
        return FPS_OK;
    case tvCanAssignController:
        result.Load(TYPE_BOOL, view.CanAssignController());
        return FPS_OK;
    case tvAssignControllerDialog:
        view.AssignControllerDialog(TRUE);
        return FPS_OK;
    case tvAssignController: {
        // The parameter accepts any reference target, so the type is checked here. A null or an
        // object that is no Control gives FALSE without calling the view.
        auto* controller = arg(0).r ? dynamic_cast<Control*>(arg(0).r) : nullptr;
        result.Load(TYPE_BOOL, controller ? view.AssignController(controller) : FALSE);
        return FPS_OK;
    }
    case tvShowControllerTypes:
        view.ShowControllerTypes(arg(0).AsInt() != 0);
        return FPS_OK;
    case tvExpandTracks:
        view.ExpandTracks();
        return FPS_OK;
    case tvZoomSelected:
        view.ZoomSelected();
        return FPS_OK;
    case tvZoomOnTrack:
        view.ZoomOnTrack(arg(0).r, arg(1).AsInt());
        return FPS_OK;
    case tvGetTrack:
        LoadTarget(result, view.GetTrack(arg(0).AsInt()));
        return FPS_OK;
    case tvGetParent:
        LoadTarget(result, view.GetParent(arg(0).AsInt()));
        return FPS_OK;
    case tvGetSelected:
        LoadTarget(result, view.GetSelected(arg(0).AsInt()));
        return FPS_OK;
    case tvGetParentOfSelected:
        LoadTarget(result, view.GetParentOfSelected(arg(0).AsInt()));
        return FPS_OK;
    case tvGetSelectedSubNum:
        result.Load(TYPE_INDEX, view.GetSelectedSubNum(arg(0).AsInt()));
        return FPS_OK;
    case tvGetIndex:
        result.Load(TYPE_INDEX, view.GetIndex(arg(0).r));
        return FPS_OK;
    case tvSelectTrackByIndex:
        result.Load(TYPE_BOOL, view.SelectTrackByIndex(arg(0).AsInt(), arg(1).AsInt() != 0));
        return FPS_OK;
    case tvSelectTrack:
        // The view answers with a number, not a BOOL: anything above 0 becomes TRUE, while 0 and
        // negative values become FALSE.
        result.Load(TYPE_BOOL, view.SelectTrack(arg(0).r, arg(1).AsInt() != 0) > 0 ? TRUE : FALSE);
        return FPS_OK;
    case tvSetFilter:
    case tvClearFilter:
        result.Load(TYPE_BOOL, ChangeViewFilter(view, params, fid == tvSetFilter));
        return FPS_OK;
    case tvSetEditMode:
    case tvSetEditModeProp:
        view.SetEditMode(arg(0).AsInt());
        return FPS_OK;
    case tvGetEditMode:
    case tvGetEditModeProp:
        result.Load(TYPE_ENUM, view.GetEditMode());
        return FPS_OK;
    case tvIsCurrent:
        result.Load(TYPE_BOOL, view.IsCurrent());
        return FPS_OK;
    case tvSetCurrent:
        view.SetCurrent();
        return FPS_OK;
    default:
        return FPS_NO_SUCH_FUNCTION;
    }
}

// Applies filter names given as one text instead of script arguments. It reports a bad list by
// returning false where the script functions raise, and it does so before the view is changed.
bool ApplyTrackViewFilterNames(ITrackView& view, const char* names, bool set)
{
    FilterRequest request;
    std::string text = names ? names : "";
    for (char& c : text) {
        // Commas and '#' count as separators, so names can be written as in a script. "#red,
        // #hideLights" is read as the two words "red" and "hideLights", which fill mask[0] and
        // mask[1].
        if (c == ',' || c == '#' || c == '\t')
            c = ' ';
    }
    std::istringstream words(text);
    std::string word;
    bool any = false;
    while (words >> word) {
        // The bits gathered from earlier words are dropped with the local request, so a list is
        // applied as a whole or not at all.
        if (!AddFilterName(request, word.c_str()))
            return false;
        any = true;
    }
    // Null, empty text and text made of separators alone all end here. "noRedraw" on its own
    // counts as a word, so it returns true although it changes no bits.
    if (!any)
        return false;
    ApplyFilterRequest(view, request, set);
    return true;
}
