// The rows of one track view: the scene's animatable tree flattened in tree
// order through the view's filter words, with per-view open entries and the
// row selection.  Scene messages only mark the rows stale; the next access
// rebuilds them.
#pragma once

#include <orvane/Reference.h>

#include <baskel/CStr.h>

#include <functional>
#include <vector>

#include <windows.h>

class Animatable;
class NodeSelection;
class TimeMap;
class TrackViewFilter;
struct TrackViewLayout;

// The list never grows past this many rows.
constexpr int kMaxTrackRows = 32767;
// An append at the end reserves room for this many more rows.
constexpr int kTrackRowGrowth = 100;
// Marks animatables an expand walk has reached.
constexpr DWORD kTrackWalkFlag = 0x10000000;

// TrackItem flags.
constexpr DWORD kTrackItemChildrenOpen = 0x1;
constexpr DWORD kTrackItemSubsOpen = 0x2;
constexpr DWORD kTrackItemNode = 0x4;
constexpr DWORD kTrackItemSelected = 0x8;

// Filter word 0.
constexpr DWORD TVF_SELECTED_OBJECTS = 0x1;
constexpr DWORD TVF_SELECTED_TRACKS = 0x2;
constexpr DWORD TVF_ANIMATED_TRACKS = 0x4;
constexpr DWORD TVF_SPACEWARP_BINDINGS = 0x8;
constexpr DWORD TVF_MODIFIED_OBJECTS = 0x10;
constexpr DWORD TVF_TRANSFORMS = 0x20;
constexpr DWORD TVF_BASE_OBJECTS = 0x40;
constexpr DWORD TVF_POSITION_X = 0x80;
constexpr DWORD TVF_POSITION_Y = 0x100;
constexpr DWORD TVF_POSITION_Z = 0x200;
constexpr DWORD TVF_ROTATION_X = 0x400;
constexpr DWORD TVF_ROTATION_Y = 0x800;
constexpr DWORD TVF_ROTATION_Z = 0x1000;
constexpr DWORD TVF_SCALE_X = 0x2000;
constexpr DWORD TVF_SCALE_Y = 0x4000;
constexpr DWORD TVF_SCALE_Z = 0x8000;
constexpr DWORD TVF_RED = 0x10000;
constexpr DWORD TVF_GREEN = 0x20000;
constexpr DWORD TVF_BLUE = 0x40000;
constexpr DWORD TVF_CONTROLLER_TYPES = 0x80000;
constexpr DWORD TVF_NOTE_TRACKS = 0x100000;
constexpr DWORD TVF_SOUND = 0x200000;
constexpr DWORD TVF_MATERIALS_MAPS = 0x400000;
constexpr DWORD TVF_MATERIAL_PARAMETERS = 0x800000;
constexpr DWORD TVF_VISIBILITY_TRACKS = 0x1000000;
// Filter word 1.
constexpr DWORD TVF_HIDE_GEOMETRY = 0x1;
constexpr DWORD TVF_HIDE_SHAPES = 0x2;
constexpr DWORD TVF_HIDE_LIGHTS = 0x4;
constexpr DWORD TVF_HIDE_CAMERAS = 0x8;
constexpr DWORD TVF_HIDE_HELPERS = 0x10;
constexpr DWORD TVF_HIDE_SPACEWARPS = 0x20;
constexpr DWORD TVF_HIDE_ANY = 0x3f;
constexpr DWORD TVF_VISIBLE_OBJECTS = 0x40;
constexpr DWORD TVF_POSITION = 0x80;
constexpr DWORD TVF_ROTATION = 0x100;
constexpr DWORD TVF_SCALE = 0x200;
constexpr DWORD TVF_CURVE_X = 0x400;
constexpr DWORD TVF_CURVE_Y = 0x800;
constexpr DWORD TVF_CURVE_Z = 0x1000;
constexpr DWORD TVF_STATIC_VALUES = 0x2000;
constexpr DWORD TVF_HIERARCHY = 0x4000;
constexpr DWORD TVF_OBJECTS = 0x8000;

// Curve component bits of GetCurveComponentMask.
constexpr DWORD kCurveComponentX = 0x20000000;
constexpr DWORD kCurveComponentY = 0x40000000;
constexpr DWORD kCurveComponentZ = 0x80000000;

// The resource module of the track view's texts.
constexpr int kTrackViewResourceModule = 3;
constexpr int kTrackNegativeSubString = 30186;
constexpr int kTrackNoClientString = 30171;

struct TrackTriple {
    Animatable* anim = nullptr;
    Animatable* client = nullptr;
    int subNum = 0;
    bool operator==(const TrackTriple& o) const { return anim == o.anim && client == o.client && subNum == o.subNum; }
};

struct HiddenControllerType {
    SClass_ID superClass = 0;
    ULONG classA = 0;
    ULONG classB = 0;
};

using TripleList = std::vector<TrackTriple>;

void ClearTripleTab(TripleList& list);
// The triple with that client and sub-number takes anim; appended when none.
void SetTripleAnim(TripleList& list, Animatable* anim, Animatable* client, int subNum);
bool FindTrackTriple(const TripleList& list, Animatable* anim, Animatable* client, int subNum);

struct TrackItem {
    Animatable* anim = nullptr;
    Animatable* client = nullptr;
    int subNum = 0;
    DWORD flags = 0;
    int depth = 0;

    bool IsSelected() const { return (flags & kTrackItemSelected) != 0; }
    bool IsNode() const;
    bool IsNoteTrack() const;
    bool IsVisibilityTrack() const;
    bool IsObject() const;
    bool IsModifier() const;
    bool IsUnassignedParam() const;
    bool HasSubTracks() const;
    bool IsNodeSelected() const;
    bool IsEditedMaterial() const;
    int Lines() const;
    CStr Name(bool withType) const;
};

// What a list reads of its view and tells it.  The view owns the settings;
// the list keeps its triples in the view's layout record.
class TrackListView {
  public:
    Animatable* root = nullptr;
    Animatable* rootClient = nullptr;
    int rootSubNum = 0;
    DWORD treeEntryId = 0;
    DWORD filter[2] = {0, 0};
    std::vector<HiddenControllerType> hiddenControllerTypes;
    bool refreshSuspended = false;
    bool multiSelect = true;
    TrackViewFilter* selectFilter = nullptr;
    int editMode = 0;
    TrackViewLayout* layout = nullptr;

    virtual bool InSubtreeMode() { return false; }
    virtual void InvalidateKeyPanes() {}
    virtual void InvalidateLabelPanes() {}
    virtual void InvalidateTrackRow(int /*row*/) {}
    virtual void RepaintTrackView() {}
    virtual void RepaintAfterKeyEdit() {}
    // Whether the view takes a track change's repaint into a later one.
    virtual bool DeferKeyRepaint() { return false; }
    virtual void NotifyNodeSelectionChanged() {}
    // The rows were built again after a refresh dropped them.
    virtual void TrackRowsRebuilt() {}
    // The window that owns the list's questions.
    virtual HWND QuestionOwner() { return nullptr; }

    // 1 show the row, 0 show neither the row nor anything under it, -1 no
    // row but look under it.
    int PassesTrackFilter(Animatable* anim, Animatable* client, int subNum);
    bool IsHiddenControllerType(SClass_ID superClass, const Class_ID& cid) const;
    void SetTrackFilterFlag(DWORD bits, int word);
    void ClearTrackFilterFlag(DWORD bits, int word);
    bool TestTrackFilterFlag(DWORD bits, int word) const;
    DWORD GetCurveComponentMask(const TrackItem& row) const;

    TripleList& RememberedSelection();
    TripleList& SelectedTracks();

  protected:
    ~TrackListView() = default;

  private:
    // Stands in for a layout record while the view has none.
    TripleList m_remembered;
    TripleList m_selectedTracks;
};

struct MacroTrack;

class TrackList : public GlobalReferenceMaker {
  public:
    explicit TrackList(TrackListView& view);
    ~TrackList();
    TrackList(const TrackList&) = delete;
    TrackList& operator=(const TrackList&) = delete;

    // Rows are built on first access.
    int Count();
    TrackItem& GetTrackItem(int i);
    bool IsValidRow(int i) { return i >= 0 && i < Count(); }
    bool IsBuilt() const { return m_built; }

    void EnsureTrackListBuilt();
    void RebuildTrackList();
    // Drops the rows unless the view holds refreshes back; the next access
    // builds them again.
    void RefreshTrackListIfDirty();
    void ClearTrackRows();
    void BuildTrackRows(int start, DWORD expand);
    void DeleteTrackSubtreeRows(int i);
    void ToggleTrackTreeEntry(int i, int kind);
    int FindTrackRow(Animatable* anim, int from);
    // The row as scripts name its track: its node and the sub-animatable
    // numbers from the node down to it; no node when the way up runs
    // through a row that is not the client of the one below (a custom
    // attribute, a level the filter leaves out) or reaches no node.
    void ScriptTrackOf(int row, MacroTrack& track);
    int GetTrackListLineCount();
    int GetTrackListLargestDepth();

    // Selection.
    void SetTrackItemSelected(int i, bool on);
    bool SelectTrackRow(int i);
    void DeselectAllTracks();
    void ClickSelectTrack(int i, bool select, bool range, bool sameLevel);
    void SelectAllTracks();
    // The rows of controllers join the selection.
    void SelectControllerTracks();
    void InvertTrackSelection();
    int FirstSelectedTrack();
    int CountSelectedTracks();
    bool IsTrackRowSelected(int i);
    // The n-th selected row, or -1.
    int SelectedRow(int n);
    void SelectTracksByName(const char* text);
    void PushTrackSelection(int i);
    int PullTrackSelection(int i);
    void CollectSelectedTriples(TripleList& list);
    // Node rows select nodes in the scene.
    void ClickSelectNode(int i, bool select, bool range);
    void ClearTrackNodeSelection();
    int FirstSelectedNodeRow();
    // Curve selection (the curve mode): a controller's own curve, else the
    // client's sub-curve of the row.
    bool IsCurveItemSelected(int i);
    void ClickSelectCurve(int i, bool select, bool range);
    void DeselectAllCurves();
    int FirstSelectedCurveRow();

    // Key and time edits (TrackKeyOps.cpp): each animatable behind the
    // rows taken once; in subtree mode the whole tree under each selected
    // row.  The callers hold the undo steps.
    void NotifyTracksMouseCycle(int mode);
    void MapTrackKeys(TimeMap* map, DWORD flags, bool curvesOnly);
    // True when the question about selected objects' animation was asked
    // (whatever the answer); nothing else is deleted then.
    bool DeleteSelectedKeys(DWORD flags);
    bool DeleteSelectedObjectAnimation();
    void CloneSelectedTrackKeys();
    // The curve mode's value edits: the selected keys of each selected row's
    // controller whose curve is selected, in the units its client shows.
    void MoveTrackKeyValues(float delta, DWORD flags);
    void ScaleTrackKeyValues(float origin, float scale, DWORD flags);
    void DeleteTrackTime(TimeValue start, TimeValue end, DWORD flags);
    void ReverseTrackTime(TimeValue start, TimeValue end, DWORD flags);
    void ScaleTrackTime(TimeValue start, TimeValue end, float scale);
    void InsertTrackTime(TimeValue at, TimeValue amount);
    // KEYCOORDS_ bits; the outputs mean something only with _TIME or _VALUE.
    int GetTracksSelKeyCoords(TimeValue& time, float& value);
    void SetTracksSelKeyCoords(TimeValue time, float value, DWORD flags);
    // False for a text that does not read whole or a refused expression.
    bool SetTracksSelKeyCoordsFromText(const char* timeText, const char* valueText, DWORD flags);
    // One undo step.
    void DeleteSelectedNoteTracks();
    // Every animatable of the trees under the rows (only the selected ones
    // with selectedOnly), closed entries included, once however many trees
    // hold it, with the client and sub-number it has there.  The walk ends
    // when visit answers false.
    using TreeVisit = std::function<bool(Animatable* anim, Animatable* client, int subNum)>;
    void ForEachInRowTrees(bool selectedOnly, const TreeVisit& visit);

    int Anchor() const { return m_anchor; }
    int NodeAnchor() const { return m_nodeAnchor; }
    int CurveAnchor() const { return m_curveAnchor; }

    RefResult NotifyRefChanged(Interval changeInt, RefTargetHandle target, PartID& partID, RefMessage message) override;

  private:
    void EnumTrackRows(Animatable* anim, Animatable* client, int subNum, int insertAt, int baseDepth);
    void KeepSelectedObjectRows();
    void KeepVisibleObjectRows();
    void ReselectRemembered();
    // The range of rows under row i (all rows when i is negative).
    void SubtreeRange(int i, int& first, int& end);
    bool SelectableNodeRow(int i, bool wantSelected);
    void ClearWorkFlags();
    bool RowTaken(const TrackItem& row, bool selectedOnly) const;
    template <class Op> void ForEachTaken(bool selectedOnly, bool subtree, Op op);
    template <class Op> void ForEachCurveTaken(Op op);

    TrackListView& m_view;
    std::vector<TrackItem> m_rows;
    NodeSelection* m_selectionSet = nullptr;
    int m_anchor = -1;
    int m_nodeAnchor = -1;
    int m_curveAnchor = -1;
    bool m_built = false;
    // Rows were dropped: their next build may have a different count.
    bool m_rowsDropped = false;
};
