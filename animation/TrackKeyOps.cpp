// Key and time edits over the rows of a track list: each reaches every
// animatable behind the chosen rows once, however many rows show it, and in
// subtree mode the whole tree under each selected row.  The callers open
// and accept the undo steps; only the note-track deletion holds its own.
#include <animation/intern/TrackList.h>

#include <services/ModeServices.h>

#include <lexari/ResourceManager.h>
#include <modal/ModalQuestion.h>
#include <orvane/Control.h>
#include <orvane/Hold.h>
#include <orvane/NoteTrack.h>
#include <orvane/ParamDimension.h>
#include <orvane/TimeUnits.h>
#include <orvane/ToolInterfaces.h>
#include <orvane/TreeEntries.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <utility>
#include <vector>

namespace {

// Applies key and time edits to the animatables behind the rows of a track list. Most edits go
// through ForEachTaken or ForEachCurveTaken, which choose the rows, mark what they have handled
// with kTrackWalkFlag and hand each taken animatable to a small operation. The marks sit on the
// animatables themselves, so a walk clears them before it starts and again when it ends. In the
// curve edit mode a row counts only if it and its controller's curve are both selected. The loops
// that change tracks mostly run over a copy of the rows, since an edit may cause the list to be
// rebuilt.
constexpr int kDeleteAnimationQuestion = 30351;
constexpr int kDeleteAnimationCaption = 30352;
constexpr int kDeleteNoteTracksLabel = 30638;
// The edit mode of the function curves.
constexpr int kCurveMode = 4;
constexpr RefMessage kMsgKeysMoved = 0x150;
constexpr SClass_ID kAllSuperClasses = 0xfffffff0;

// Classes whose keys a subtree remap passes by.
const Class_ID kUnmappedClasses[] = {Class_ID(0x2af81b7c, 0x5fbb7a86), Class_ID(0x29964a18, 0x3c3e77dc),
                                     Class_ID(0x4eef4cc2, 0x5d975fac), Class_ID(0x4e436d4b, 0x2f437701),
                                     Class_ID(0x38926eba, 0x45c13f80)};

// A walk over everything under an animatable, closed entries included.
class Walk : public AnimEnum {
  public:
    explicit Walk(std::function<int(Animatable*)> visit) : AnimEnum(ANIMENUM_SCOPE_ALL), m_visit(std::move(visit)) {}
    int proc(Animatable* anim, Animatable*, int) override { return m_visit(anim); }

  private:
    std::function<int(Animatable*)> m_visit;
};

// Marks an animatable as handled; false when it already was.
bool HasSelectedCurve(Animatable* anim)
{
    // An animatable without a controller has no curve and counts as not selected.
    auto* control = static_cast<Control*>(anim->GetInterface(I_CONTROL));
    return control && IsCurveSelected(control);
}

// Marks anim as handled and returns true the first time; a null or already marked one gives false.
// Call it after the other tests: marking a row that is then turned down would hide the same
// animatable on a later row.
bool Take(Animatable* anim)
{
    if (!anim || anim->TestAFlag(kTrackWalkFlag))
        return false;
    anim->SetAFlag(kTrackWalkFlag);
    return true;
}

ParamDimension* DimensionOf(const TrackItem& row)
{
    ParamDimension* dim = row.client ? row.client->GetParamDimension(row.subNum) : nullptr;
    // A row without a dimension of its own uses the default one, so callers can convert without a
    // null test.
    return dim ? dim : defaultDim;
}

} // namespace

void TrackList::ClearWorkFlags()
{
    for (const TrackItem& row : m_rows) {
        if (row.anim)
            row.anim->ClearAFlag(kTrackWalkFlag);
    }
    // Subtree edits also mark animatables that have no row, so in that mode the whole tree under
    // the root is cleared too.
    if (m_view.InSubtreeMode() && m_view.root) {
        Walk clear([](Animatable* anim) {
            anim->ClearAFlag(kTrackWalkFlag);
            return ANIM_ENUM_PROCEED;
        });
        m_view.root->EnumAnimTree(&clear, m_view.rootClient, m_view.rootSubNum);
    }
}

// The rows an operation on selected tracks takes: selected ones, and in the
// curve mode only selected ones whose controller's curve is selected too.
bool TrackList::RowTaken(const TrackItem& row, bool selectedOnly) const
{
    const bool curves = m_view.editMode == kCurveMode;
    // In the curve mode the row must be selected even when selectedOnly is false. In other modes,
    // false takes every row that has an animatable.
    if ((selectedOnly || curves) && !row.IsSelected())
        return false;
    return row.anim != nullptr && (!curves || HasSelectedCurve(row.anim));
}

template <class Op> void TrackList::ForEachTaken(bool selectedOnly, bool subtree, Op op)
{
    EnsureTrackListBuilt();
    ClearWorkFlags();
    // Works on a copy, so op may change the list without breaking the loop.
    for (const TrackItem& row : std::vector<TrackItem>(m_rows)) {
        if (!RowTaken(row, selectedOnly))
            continue;
        if (subtree) {
            const bool curves = m_view.editMode == kCurveMode;
            Walk walk([&op, curves](Animatable* anim) {
                // The curve test is repeated for each animatable in the tree, since the row's own
                // test says nothing about those below it.
                if ((!curves || HasSelectedCurve(anim)) && Take(anim))
                    op(anim);
                // The walk goes on below an animatable that was not taken, because its children
                // may still need the edit.
                return ANIM_ENUM_PROCEED;
            });
            row.anim->EnumAnimTree(&walk, row.client, row.subNum);
        } else if (Take(row.anim)) {
            op(row.anim);
        }
    }
    ClearWorkFlags();
}

void TrackList::ForEachInRowTrees(bool selectedOnly, const TreeVisit& visit)
{
    // A walker of its own: the plain walk does not pass on the client.
    class TreeWalk : public AnimEnum {
      public:
        explicit TreeWalk(const TreeVisit& visit) : AnimEnum(ANIMENUM_SCOPE_ALL), m_visit(visit) {}
        int proc(Animatable* anim, Animatable* client, int subNum) override
        {
            // One that was already visited through another row is not visited again, but the walk
            // still goes on beneath it.
            if (!Take(anim))
                return ANIM_ENUM_PROCEED;
            // A visit that returns false ends this tree, and the loop below then leaves out the
            // remaining rows as well.
            return m_visit(anim, client, subNum) ? ANIM_ENUM_PROCEED : ANIM_ENUM_STOP;
        }

      private:
        const TreeVisit& m_visit;
    };
    EnsureTrackListBuilt();
    std::vector<TrackItem> rows;
    for (const TrackItem& row : m_rows) {
        if (row.anim && (!selectedOnly || row.IsSelected()))
            rows.push_back(row);
    }
    // The marks are cleared over exactly the trees walked, whatever the
    // mode, so that none is left behind.
    auto clearMarks = [&rows] {
        Walk clear([](Animatable* anim) {
            anim->ClearAFlag(kTrackWalkFlag);
            return ANIM_ENUM_PROCEED;
        });
        for (const TrackItem& row : rows)
            row.anim->EnumAnimTree(&clear, row.client, row.subNum);
    };
    // Cleared before the walk too, since a mark left by another operation would make Take pass the
    // animatable by.
    clearMarks();
    TreeWalk walk(visit);
    for (const TrackItem& row : rows) {
        if (row.anim->EnumAnimTree(&walk, row.client, row.subNum) == ANIM_ENUM_STOP)
            break;
    }
    clearMarks();
}

void TrackList::NotifyTracksMouseCycle(int mode)
{
    EnsureTrackListBuilt();
    ClearWorkFlags();
    const TimeValue now = CmdGetTime();
    for (const TrackItem& row : std::vector<TrackItem>(m_rows)) {
        // Mode 1 takes rows with selected keys, mode 2 takes selected rows, and any other value
        // takes every row. The test comes before Take, so a row turned down here does not block
        // another row that shows the same animatable.
        if (!row.anim || (mode == 1 && row.anim->NumSelKeys() == 0) || (mode == 2 && !row.IsSelected()))
            continue;
        if (!Take(row.anim))
            continue;
        row.anim->MouseCycleCompleted(now);
        if (auto* control = static_cast<Control*>(row.anim->GetInterface(I_CONTROL)))
            control->NotifyDependents(FOREVER, 0, kMsgKeysMoved, kAllSuperClasses, TRUE);
    }
    ClearWorkFlags();
}

// In subtree mode every row's tree is remapped, whatever is selected, and curvesOnly is not used.
// Otherwise curvesOnly is passed on as the selected-rows-only choice.
void TrackList::MapTrackKeys(TimeMap* map, DWORD flags, bool curvesOnly)
{
    if (m_view.InSubtreeMode()) {
        EnsureTrackListBuilt();
        ClearWorkFlags();
        for (const TrackItem& row : std::vector<TrackItem>(m_rows)) {
            // A row whose animatable was already reached through a row above needs no walk of its
            // own; mapping its keys twice would shift them twice.
            if (!row.anim || row.anim->TestAFlag(kTrackWalkFlag))
                continue;
            Walk walk([map, flags](Animatable* anim) {
                if (anim->TestAFlag(kTrackWalkFlag) || anim->SuperClassID() == SOUNDOBJ_CLASS_ID)
                    return ANIM_ENUM_SKIP;
                for (const Class_ID& unmapped : kUnmappedClasses) {
                    if (anim->ClassID() == unmapped)
                        return ANIM_ENUM_SKIP;
                }
                anim->SetAFlag(kTrackWalkFlag);
                // Bits 0x10 and 0x20 are taken out for subtree remaps: flags of 0x31 arrive as
                // 0x01.
                anim->MapKeys(map, flags & ~0x30u);
                return ANIM_ENUM_PROCEED;
            });
            row.anim->EnumAnimTree(&walk, row.client, row.subNum);
        }
        ClearWorkFlags();
        return;
    }
    ForEachTaken(curvesOnly, false, [map, flags](Animatable* anim) {
        // With bit 0x1 set, animatables without selected keys are left out; without it the call
        // goes to all that were taken.
        if (!(flags & 0x1) || anim->NumSelKeys() > 0)
            anim->MapKeys(map, flags);
    });
}

// Returns true when the request was dealt with as object animation, including when the user said
// no, and false after the ordinary key deletion.
bool TrackList::DeleteSelectedKeys(DWORD flags)
{
    if (m_view.editMode == 0 && DeleteSelectedObjectAnimation())
        return true;
    ForEachTaken(false, m_view.InSubtreeMode(), [flags](Animatable* anim) {
        if (!(flags & 0x1) || anim->NumSelKeys() > 0)
            anim->DeleteKeys(flags);
    });
    return false;
}

bool TrackList::DeleteSelectedObjectAnimation()
{
    EnsureTrackListBuilt();
    std::vector<TrackItem> nodes;
    for (const TrackItem& row : m_rows) {
        if (row.IsSelected() && row.IsNode())
            nodes.push_back(row);
    }
    if (nodes.empty())
        return false;
    ResourceManager* resources = getResMgr();
    const int answer = ModalMessageBoxA(
        m_view.QuestionOwner(), resources->getString(kDeleteAnimationQuestion, kTrackViewResourceModule),
        resources->getString(kDeleteAnimationCaption, kTrackViewResourceModule), MB_YESNO | MB_ICONQUESTION);
    // Answering no still returns true, so that DeleteSelectedKeys does not go on to delete keys
    // instead.
    if (answer == IDNO)
        return true;
    for (const TrackItem& row : nodes) {
        Walk walk([](Animatable* anim) {
            // The whole time line of each animatable under the node is deleted, not only its
            // selected keys.
            anim->DeleteTime(FOREVER, 0);
            return ANIM_ENUM_PROCEED;
        });
        row.anim->EnumAnimTree(&walk, row.client, row.subNum);
    }
    return true;
}

void TrackList::CloneSelectedTrackKeys()
{
    ForEachTaken(false, false, [](Animatable* anim) {
        if (anim->NumSelKeys() > 0)
            anim->CloneSelectedKeys(FALSE);
    });
}

// Like the other time edits below, this takes selected rows only, in every edit mode, and covers
// whole trees in subtree mode.
void TrackList::DeleteTrackTime(TimeValue start, TimeValue end, DWORD flags)
{
    ForEachTaken(true, m_view.InSubtreeMode(),
                 [start, end, flags](Animatable* anim) { anim->DeleteTime(Interval(start, end), flags); });
}

void TrackList::ReverseTrackTime(TimeValue start, TimeValue end, DWORD flags)
{
    ForEachTaken(true, m_view.InSubtreeMode(),
                 [start, end, flags](Animatable* anim) { anim->ReverseTime(Interval(start, end), flags); });
}

void TrackList::ScaleTrackTime(TimeValue start, TimeValue end, float scale)
{
    ForEachTaken(true, m_view.InSubtreeMode(),
                 [start, end, scale](Animatable* anim) { anim->ScaleTime(Interval(start, end), scale); });
}

void TrackList::InsertTrackTime(TimeValue at, TimeValue amount)
{
    ForEachTaken(true, m_view.InSubtreeMode(), [at, amount](Animatable* anim) { anim->InsertTime(at, amount); });
}

// Gathers the time and value that the selected keys have in common. The flags returned say which
// of the two is shared. If keys agree on time 160 but have values 10 and 20, the answer is
// KEYCOORDS_TIME alone.
int TrackList::GetTracksSelKeyCoords(TimeValue& time, float& value)
{
    EnsureTrackListBuilt();
    bool haveTime = false, timesDiffer = false, haveValue = false, valuesDiffer = false;
    TimeValue keptTime = 0;
    float keptValue = 0.0f;
    const DWORD flags = m_view.editMode == kCurveMode ? 0 : 1;
    for (const TrackItem& row : m_rows) {
        if (!RowTaken(row, false))
            continue;
        TimeValue t = 0;
        float v = 0.0f;
        const int answer = row.anim->GetSelKeyCoords(t, v, flags);
        // One track whose own keys already differ settles the answer, so the remaining rows are
        // not asked.
        if (answer & KEYCOORDS_VARIES)
            return KEYCOORDS_VARIES;
        if (answer & KEYCOORDS_TIME) {
            timesDiffer = timesDiffer || (haveTime && t != keptTime);
            if (!haveTime)
                keptTime = t;
            haveTime = true;
        }
        if ((answer & KEYCOORDS_VALUE) && row.client) {
            // Values are compared in display units, so rows with different dimensions are judged
            // by what the user sees.
            const float shown = DimensionOf(row)->Convert(v);
            valuesDiffer = valuesDiffer || (haveValue && shown != keptValue);
            if (!haveValue)
                keptValue = shown;
            haveValue = true;
        }
        if (timesDiffer && valuesDiffer)
            return KEYCOORDS_VARIES;
    }
    // With no keys found, time and value keep what the caller put in them.
    if (!haveTime && !haveValue)
        return KEYCOORDS_NOKEYS;
    // Both are written even when only one is shared; the first one found is stored, so callers
    // must look at the returned flags.
    time = keptTime;
    value = keptValue;
    return (haveTime && !timesDiffer ? KEYCOORDS_TIME : 0) | (haveValue && !valuesDiffer ? KEYCOORDS_VALUE : 0);
}

void TrackList::SetTracksSelKeyCoords(TimeValue time, float value, DWORD flags)
{
    EnsureTrackListBuilt();
    const TimeValue now = CmdGetTime();
    for (const TrackItem& row : std::vector<TrackItem>(m_rows)) {
        if (!row.client || !RowTaken(row, false))
            continue;
        // The value comes in display units and is turned back through each row's own dimension, so
        // one number may be stored differently from row to row.
        row.anim->SetSelKeyCoords(time, DimensionOf(row)->UnConvert(value), flags);
        row.anim->MouseCycleCompleted(now);
    }
}

bool TrackList::SetTracksSelKeyCoordsFromText(const char* timeText, const char* valueText, DWORD flags)
{
    EnsureTrackListBuilt();
    TimeValue time = 0;
    float value = 0.0f;
    bool valid = true;
    // A null text means that this coordinate was not given and does not count as invalid.
    if (timeText && !StringToTime(timeText, time))
        valid = false;
    if (valueText) {
        char* end = nullptr;
        value = static_cast<float>(std::strtod(valueText, &end));
        // Trailing characters make the number invalid: "12abc" stops at the a. The text is still
        // offered to the tracks below, which may read it as an expression.
        if (end == valueText || *end != '\0')
            valid = false;
        // "nan", "inf" or a number past the float range would be stored as
        // it reads, and no key value may be one: nothing is set.
        else if (!std::isfinite(value))
            return false;
    }
    const TimeValue now = CmdGetTime();
    ClearWorkFlags();
    bool answer = true;
    for (const TrackItem& row : std::vector<TrackItem>(m_rows)) {
        if (!row.client || !RowTaken(row, false))
            continue;
        // The text is applied once to each animatable, even when several rows show it; the
        // completion call after it runs for each row.
        if (Take(row.anim)) {
            ParamDimension* dim = DimensionOf(row);
            const int expr = row.anim->SetSelKeyCoordsExpr(dim, timeText, valueText, flags);
            // The loop ends at the first error. Tracks changed before it keep their new values,
            // and undoing them is up to the caller's undo step.
            if (expr == KEYCOORDS_EXPR_ERROR) {
                answer = false;
                break;
            }
            // A track that takes no expressions gets the parsed numbers instead, but only if both
            // texts could be read.
            if (expr == KEYCOORDS_EXPR_UNSUPPORTED && valid)
                row.anim->SetSelKeyCoords(time, dim->UnConvert(value), flags);
        }
        row.anim->MouseCycleCompleted(now);
    }
    ClearWorkFlags();
    return answer && valid;
}

void TrackList::DeleteSelectedNoteTracks()
{
    EnsureTrackListBuilt();
    // Collected before anything is deleted, because a deletion can rebuild the rows while they are
    // being read.
    std::vector<std::pair<Animatable*, NoteTrack*>> notes;
    for (const TrackItem& row : m_rows) {
        if (row.IsSelected() && row.IsNoteTrack() && row.client)
            notes.push_back({row.client, static_cast<NoteTrack*>(row.anim)});
    }
    if (notes.empty())
        return;
    // Begun only once there is something to delete, so an empty selection leaves no undo step.
    theHold.Begin();
    for (const auto& note : notes)
        note.first->DeleteNoteTrack(note.second, TRUE);
    theHold.Accept(getResMgr()->getString(kDeleteNoteTracksLabel, kTrackViewResourceModule));
    // The old anchor may have been one of the deleted rows, so it is found again.
    m_anchor = FirstSelectedTrack();
}

// Takes only selected rows that have a client, a controller with a selected curve, and key value
// editing. Subtree mode makes no difference here beyond the clearing of marks.
template <class Op> void TrackList::ForEachCurveTaken(Op op)
{
    EnsureTrackListBuilt();
    ClearWorkFlags();
    for (const TrackItem& row : std::vector<TrackItem>(m_rows)) {
        auto* control = row.anim ? static_cast<Control*>(row.anim->GetInterface(I_CONTROL)) : nullptr;
        auto* edit = row.anim ? static_cast<IKeyValueEdit*>(row.anim->GetInterface(I_KEY_VALUE_EDIT)) : nullptr;
        // Take stands last so that only a row passing every other test sets the mark. If two such
        // rows show one animatable, the first supplies the dimension and component mask.
        if (!row.IsSelected() || !row.client || !control || !edit || !IsCurveSelected(control) || !Take(row.anim))
            continue;
        op(*edit, row.client->GetParamDimension(row.subNum), m_view.GetCurveComponentMask(row));
    }
    ClearWorkFlags();
}

void TrackList::MoveTrackKeyValues(float delta, DWORD flags)
{
    ForEachCurveTaken([delta, flags](IKeyValueEdit& edit, ParamDimension* dim, DWORD components) {
        // The row's curve components and the caller's flags travel in one word, so their bits must
        // not overlap.
        edit.MoveSelectedKeyValues(delta, dim, components | flags);
    });
}

void TrackList::ScaleTrackKeyValues(float origin, float scale, DWORD flags)
{
    ForEachCurveTaken([origin, scale, flags](IKeyValueEdit& edit, ParamDimension* dim, DWORD components) {
        edit.ScaleSelectedKeyValues(origin, scale, dim, components | flags);
    });
}
