// The neutral key and track operations of Animatable (an animatable
// without keys of its own) and the walk over the animatable tree.
#include <orvane/Animatable.h>
#include <orvane/CustAttrib.h>
#include <orvane/INode.h>
#include <orvane/TreeEntries.h>

#include <baskel/Tab.h>
#include <tessal/BitArray.h>

#include <algorithm>

TimeValue Animatable::GetKeyTime(int)
{
    return 0;
}

// Keys are kept in time order, so those within a range are one run.
BOOL Animatable::GetKeyTimes(Tab<TimeValue>& times, Interval range, DWORD)
{
    times.SetCount(0);
    const int count = NumKeys();
    // A negative count is the sign of an animatable that keeps no keys and answers FALSE. A count
    // of zero goes on and answers TRUE. The list has been emptied in both cases, so no old times
    // are left in it.
    if (count < 0)
        return FALSE;
    for (int i = 0; i < count; ++i) {
        TimeValue t = GetKeyTime(i);
        if (range.InInterval(t))
            times.Append(1, &t);
    }
    return TRUE;
}

// Counts the run of keys inside the range, then asks for the selection of each by its index among
// all the keys. With keys at 0, 10, 20 and 30 and a range from 5 to 25, first is 1 and inRange is
// 2: bit 0 stands for key 1, bit 1 for key 2, and the answer is 1.
int Animatable::GetKeySelState(BitArray& sel, Interval range, DWORD)
{
    int first = -1;
    int inRange = 0;
    const int count = NumKeys();
    for (int i = 0; i < count; ++i)
        if (range.InInterval(GetKeyTime(i))) {
            if (first < 0)
                first = i;
            ++inRange;
        }
    sel.SetSize(inRange);
    // Stepping on from first is right only because the keys in a range lie next to each other; a
    // class that overrides GetKeyTime has to keep its times in order.
    for (int j = 0; j < inRange; ++j)
        if (IsKeySelected(first + j))
            sel.Set(j);
    // Zero is also the answer when no key lies in the range; the size of sel, then 0, tells the
    // two cases apart.
    return first < 0 ? 0 : first;
}
void Animatable::SelectKeys(TrackHitTab&, DWORD) {}
void Animatable::SelectSubKeys(int, TrackHitTab&, DWORD) {}
void Animatable::SelectKeyByIndex(int, BOOL) {}
BOOL Animatable::IsKeySelected(int)
{
    return FALSE;
}
int Animatable::NumSelKeys()
{
    return 0;
}
void Animatable::SelectKeysInInterval(Interval, BOOL) {}
void Animatable::DeleteKeys(DWORD) {}
void Animatable::DeleteKeyByIndex(int) {}
void Animatable::CloneSelectedKeys(BOOL) {}
void Animatable::AddNewKey(TimeValue, DWORD) {}
// The time and the value are left untouched, so only the answer says whether they may be read.
int Animatable::GetSelKeyCoords(TimeValue&, float&, DWORD)
{
    return KEYCOORDS_NOKEYS;
}
void Animatable::SetSelKeyCoords(TimeValue, float, DWORD) {}
int Animatable::SetSelKeyCoordsExpr(ParamDimension*, const char*, const char*, DWORD)
{
    return KEYCOORDS_EXPR_UNSUPPORTED;
}
void Animatable::SetCurrentKey(DWORD, DWORD) {}
void Animatable::KeyOperation(int) {}
int Animatable::PrepareKeyInfo(int, ParamDimension*, DWORD)
{
    return 0;
}
void Animatable::ShowKeyInfo(int, HWND, Interface*, DWORD) {}

void Animatable::DeleteTime(Interval, DWORD) {}
void Animatable::ReverseTime(Interval, DWORD) {}
void Animatable::ScaleTime(Interval, float) {}
void Animatable::InsertTime(TimeValue, TimeValue) {}
BOOL Animatable::SupportTimeOperations()
{
    return FALSE;
}
void Animatable::EditTimeRange(Interval, DWORD) {}

BOOL Animatable::CanCopyTrack(Interval, DWORD)
{
    return FALSE;
}
TrackClipObject* Animatable::CopyTrack(Interval, DWORD)
{
    return nullptr;
}
BOOL Animatable::CanPasteTrack(TrackClipObject*, Interval, DWORD)
{
    return FALSE;
}
void Animatable::PasteTrack(TrackClipObject*, Interval, DWORD) {}
BOOL Animatable::CanCopySubTrack(int, Interval, DWORD)
{
    return FALSE;
}
TrackClipObject* Animatable::CopySubTrack(int, Interval, DWORD)
{
    return nullptr;
}
BOOL Animatable::CanPasteSubTrack(int, TrackClipObject*, Interval, DWORD)
{
    return FALSE;
}
void Animatable::PasteSubTrack(int, TrackClipObject*, Interval, DWORD) {}

int Animatable::TrackParamsType()
{
    return TRACKPARAMS_NONE;
}
void Animatable::EditTrackParams(TimeValue, ParamDimension*, const char*, HWND, Interface*, DWORD) {}

BOOL Animatable::CanCopyAnim()
{
    return TRUE;
}
BOOL Animatable::CanMakeUnique()
{
    return TRUE;
}
BOOL Animatable::BypassTreeView()
{
    return FALSE;
}
// Follows the virtual BypassTreeView, so a class that overrides only that one is passed over in
// both places.
BOOL Animatable::BypassTrackBar()
{
    return BypassTreeView();
}
BOOL Animatable::HasOwnCurve()
{
    return FALSE;
}
void Animatable::SubAnimIconAction(int) {}

int Animatable::PaintTrack(ParamDimension*, HDC, RECT&, RECT&, float, int, DWORD)
{
    return TRACK_DONE;
}
int Animatable::PaintSubTrack(int, ParamDimension*, HDC, RECT&, RECT&, float, int, DWORD)
{
    return TRACK_DONE;
}
int Animatable::PaintFCurves(ParamDimension*, HDC, RECT&, RECT&, float, int, float, int, DWORD)
{
    return TRACK_DONE;
}
int Animatable::PaintSubFCurves(int, ParamDimension*, HDC, RECT&, RECT&, float, int, float, int, DWORD)
{
    return TRACK_DONE;
}
// Neither low nor high is written here.
int Animatable::GetFCurveExtents(ParamDimension*, float&, float&, DWORD)
{
    return TRACK_DONE;
}
int Animatable::GetSubFCurveExtents(int, ParamDimension*, float&, float&, DWORD)
{
    return TRACK_DONE;
}
int Animatable::HitTestTrack(TrackHitTab&, RECT&, RECT&, float, int, DWORD)
{
    return TRACK_DONE;
}
int Animatable::HitTestFCurves(ParamDimension*, TrackHitTab&, RECT&, RECT&, float, int, float, int, DWORD)
{
    return TRACK_DONE;
}
int Animatable::HitTestSubFCurves(int, ParamDimension*, TrackHitTab&, RECT&, RECT&, float, int, float, int, DWORD)
{
    return TRACK_DONE;
}
void Animatable::DragTangent(DWORD, DWORD, ParamDimension*, RECT&, float, int, float, int, int, int, DWORD) {}

namespace {

// The cast is unchecked: nothing but a TrackViewEntries may be stored in the property list under
// this id.
TrackViewEntries* FindEntries(Animatable* anim)
{
    return static_cast<TrackViewEntries*>(anim->GetPropertyList().FindProperty(PROPID_TRACKVIEW));
}

// Used only where something is switched on. Clearing and asking go through FindEntries, so they
// never add a record to an animatable that has none. The property list owns the new record.
TrackViewEntries& MakeEntries(Animatable* anim)
{
    TrackViewEntries* entries = FindEntries(anim);
    if (!entries) {
        entries = new TrackViewEntries;
        anim->GetPropertyList().Append(entries);
    }
    return *entries;
}

// Folds every kind other than 0 into 1, which keeps the index to two slots. The tree walk asks
// slot 0 before entering node children and slot 1 before entering sub-animatables.
int EntryKind(int kind)
{
    return kind == 0 ? 0 : 1;
}

} // namespace

// The views are bits, so several can hold the same entry open independently: a word of 1 opened
// for views 4 becomes 5, and closing 1 then leaves 4.
void OpenTreeEntry(Animatable* anim, int kind, DWORD views)
{
    MakeEntries(anim).open[EntryKind(kind)] |= views;
}

void CloseTreeEntry(Animatable* anim, int kind, DWORD views)
{
    if (TrackViewEntries* entries = FindEntries(anim))
        entries->open[EntryKind(kind)] &= ~views;
}

// One open view among those given is enough for TRUE.
BOOL IsTreeEntryOpen(Animatable* anim, int kind, DWORD views)
{
    TrackViewEntries* entries = FindEntries(anim);
    return entries && (entries->open[EntryKind(kind)] & views) != 0;
}

void SetSelInTrackView(Animatable* anim, DWORD views, BOOL on)
{
    if (on)
        MakeEntries(anim).selected |= views;
    else if (TrackViewEntries* entries = FindEntries(anim))
        entries->selected &= ~views;
}

BOOL GetSelInTrackView(Animatable* anim, DWORD views)
{
    TrackViewEntries* entries = FindEntries(anim);
    return entries && (entries->selected & views) != 0;
}

void SelectCurve(Animatable* anim, BOOL on)
{
    if (!anim)
        return;
    if (on)
        MakeEntries(anim).curveSelected = true;
    else if (TrackViewEntries* entries = FindEntries(anim))
        entries->curveSelected = false;
}

BOOL IsCurveSelected(Animatable* anim)
{
    TrackViewEntries* entries = anim ? FindEntries(anim) : nullptr;
    return entries && entries->curveSelected;
}

// The selection of a sub-curve is kept on the client under its number, not on the sub-animatable
// itself. A number is added only when absent, so the single erase is enough to deselect it.
// Deselecting on a client without a record does nothing.
void SelectSubCurve(Animatable* client, int subNum, BOOL on)
{
    if (!client)
        return;
    TrackViewEntries* entries = on ? &MakeEntries(client) : FindEntries(client);
    if (!entries)
        return;
    std::vector<int>& subs = entries->selectedSubCurves;
    const auto at = std::find(subs.begin(), subs.end(), subNum);
    if (on && at == subs.end())
        subs.push_back(subNum);
    else if (!on && at != subs.end())
        subs.erase(at);
}

BOOL IsSubCurveSelected(Animatable* client, int subNum)
{
    TrackViewEntries* entries = client ? FindEntries(client) : nullptr;
    return entries && std::find(entries->selectedSubCurves.begin(), entries->selectedSubCurves.end(), subNum) !=
                          entries->selectedSubCurves.end();
}

// Without ANIMENUM_SCOPE_CLOSED the walk enters an entry only where one of
// the walker's views has it open.
int Animatable::EnumAnimTree(AnimEnum* walker, Animatable* client, int subNum)
{
    if (!walker)
        return ANIM_ENUM_PROCEED;
    // The walker sees an entry before its open state is looked at, so a closed entry is still
    // reported and only what lies below it is left out.
    int answer = walker->proc(this, client, subNum);
    if (answer == ANIM_ENUM_STOP)
        return ANIM_ENUM_STOP;
    // A skip ends this branch only. It is turned into proceed so that the caller's loop carries on
    // with the next sibling.
    if (answer == ANIM_ENUM_SKIP)
        return ANIM_ENUM_PROCEED;
    // Raised after the call for this entry, so the entries below see a depth one greater. Both
    // early returns come before this line, and from here on there must be no return that misses
    // the decrement at the end.
    ++walker->m_depth;
    int result = ANIM_ENUM_PROCEED;
    const bool closedToo = (walker->m_scope & ANIMENUM_SCOPE_CLOSED) != 0;
    if ((walker->m_scope & ANIMENUM_SCOPE_SUBANIMS) && (closedToo || IsTreeEntryOpen(this, 1, walker->m_treeEntries))) {
        // Empty slots are passed over but still counted, so the walker gets the real
        // sub-animatable number. A stop from any level ends each loop on the way up.
        for (int i = 0; i < NumSubs() && result != ANIM_ENUM_STOP; ++i) {
            if (Animatable* sub = SubAnim(i))
                result = sub->EnumAnimTree(walker, this, i);
        }
        // The container itself is not reported. Its sub-animatables appear at the same depth as
        // the ordinary ones, with the container as client and their index in it as number.
        CustAttribContainer* attribs = GetCustAttribContainer();
        for (int i = 0; attribs && i < attribs->NumSubs() && result != ANIM_ENUM_STOP; ++i) {
            if (Animatable* sub = attribs->SubAnim(i))
                result = sub->EnumAnimTree(walker, attribs, i);
        }
    }
    // The superclass test must come before the cast to INode below. After a stop among the
    // sub-animatables, the child loop ends before its first turn, as result is still set.
    if ((walker->m_scope & ANIMENUM_SCOPE_CHILDREN) && SuperClassID() == NODE_CLASS_ID &&
        (closedToo || IsTreeEntryOpen(this, 0, walker->m_treeEntries))) {
        INode* node = static_cast<INode*>(this);
        for (int i = 0; i < node->NumberOfChildren() && result != ANIM_ENUM_STOP; ++i) {
            if (INode* child = node->GetChildNode(i))
                result = child->EnumAnimTree(walker, this, i);
        }
    }
    --walker->m_depth;
    return result;
}

BOOL Animatable::SetKeyBufferPresent()
{
    return FALSE;
}

// Asks only the sub-animatable's own buffer; a controller whose buffers lie deeper has to override
// SetKeyBufferPresent to report them.
BOOL Animatable::SubAnimSetKeyBufferPresent(int subNum)
{
    Animatable* sub = SubAnim(subNum);
    return sub ? sub->SetKeyBufferPresent() : FALSE;
}

void Animatable::CommitSetKeyBuffer(TimeValue) {}

void Animatable::SubAnimCommitSetKeyBuffer(TimeValue t, int subNum)
{
    if (Animatable* sub = SubAnim(subNum))
        sub->CommitSetKeyBuffer(t);
}

void Animatable::RevertSetKeyBuffer() {}

void Animatable::SubAnimRevertSetKeyBuffer(int subNum)
{
    if (Animatable* sub = SubAnim(subNum))
        sub->RevertSetKeyBuffer();
}
