// Time tags: the table, absolute times, the scene-file chunks, rescaling,
// the status field's text and its menu.
#include <modal/CallbackBoundary.h>
#include <status/StatusPanel.h>
#include <status/TimeTags.h>
#include <status/intern/StatusIntern.h>

#include <services/ModeServices.h>
#include <services/StatusServices.h>

#include <modal/ModalQuestion.h>

#include <baskel/CStr.h>
#include <lexari/ResourceManager.h>
#include <orvane/TimeUnits.h>
#include <orvane/controls/ControlIds.h>
#include <orvane/controls/CustCtrl.h>
#include <orvane/builtin/TimeMap.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <utility>

namespace {

constexpr int kAddTimeTagText = 63363;
constexpr int kTimeTagMenu = 215;
constexpr int kMenuModule = 3;
constexpr int kFixedMenuItems = 3;
// These chunk ids are written into scene files, so changing one makes the loader ignore that field
// in files saved before.
constexpr USHORT kCountChunk = 0x90;
constexpr USHORT kIdChunk = 0x100;
constexpr USHORT kTimeChunk = 0x110;
constexpr USHORT kRelativeChunk = 0x120;
constexpr USHORT kRescaleChunk = 0x130;
constexpr USHORT kNameChunk = 0x140;
constexpr int kAddDialog = 216;
constexpr int kNameEdit = 1597;
constexpr int kTimeText = 1598;
constexpr int kFollowsBox = 1599;
constexpr int kRelativeList = 1600;
constexpr int kNoRelationText = 30137;
// Longest tag name the dialogs take; their buffers add one byte for the terminator, and
// GetDlgItemTextA cuts longer input to fit.
constexpr int kNameMax = 511;
constexpr int kEditDialog = 217;
constexpr int kTagList = 1601;
constexpr int kNameLabel = 1605;
constexpr int kTimeLabel = 1602;
constexpr int kTimeSpinner = 1603;
constexpr int kRelativeLabel = 1606;
constexpr int kDeleteButton = 1604;
constexpr int kTimeSpinnerScale = 10;
const char kCircularText[] = "Cannot create circular dependencies";
const char kEditCaption[] = "Edit Time Tag";
// This window property holds the field's previous window procedure and also marks the field as
// already bound.
const char kFieldProcProp[] = "LumoTimeTagFieldProc";

// Table positions shift on every sort, insert and erase, so links between tags go by id and a
// position must not be kept across such a change.
std::vector<TimeTag> s_tags;
// Submenu taken from the loaded resource on first use and kept; its tag entries are rebuilt each
// time it opens.
HMENU s_menu = nullptr;

// The table's positions by id; a damaged file may repeat an id, and the
// first tag of an id answers for it.
class TagIndex {
  public:
    // The index is a snapshot of the table. Build a new one after tags are added, removed, sorted
    // or given other ids, or Find answers stale positions.
    TagIndex()
    {
        m_at.reserve(s_tags.size());
        for (size_t i = 0; i < s_tags.size(); ++i)
            m_at.emplace_back(s_tags[i].id, i);
        // Pairs sort by id and then by position, which puts the earliest tag of a repeated id
        // first among its equals. Ids 4, 2, 4 become (2,1), (4,0), (4,2).
        std::sort(m_at.begin(), m_at.end());
    }
    // The position of the tag of that id, or kNone.
    size_t Find(int id) const
    {
        // Searching for (id, 0) lands on the lowest position stored for that id, since no position
        // is below 0. With the ids above, Find(4) stops at (4,0) and answers 0. For an absent id
        // the search stops at the next larger id or the end, so both are checked.
        const auto found = std::lower_bound(m_at.begin(), m_at.end(), std::make_pair(id, size_t{0}));
        return found == m_at.end() || found->first != id ? kNone : found->second;
    }

    static constexpr size_t kNone = static_cast<size_t>(-1);

  private:
    std::vector<std::pair<int, size_t>> m_at; // by id, then position
};

// The absolute time of the tag at `at`, following at most as many links as
// there are tags.
long long WalkAbsoluteTime(const TagIndex& index, size_t at)
{
    // The sum is kept in 64 bits because a chain of int offsets can pass the int range on the way
    // even when the final time fits.
    long long time = s_tags[at].time;
    // The bound on links is what ends the walk in a circle. It has to match the one in
    // TimeTagAbsoluteTime, or the two would give different times for the same damaged table.
    for (size_t links = 0; s_tags[at].relativeTo && links < s_tags.size(); ++links) {
        at = index.Find(s_tags[at].relativeTo);
        // A link to an id that no tag has adds nothing, so the times gathered so far stand as the
        // absolute time.
        if (at == TagIndex::kNone)
            break;
        time += s_tags[at].time;
    }
    return time;
}

// Every tag's absolute time, in table order, in one pass: a tag's time is
// its own plus its base's, each base resolved once.  Chains that run into a
// circle (only a damaged file makes one) are walked link by link, as the
// bound on links decides where they end.
std::vector<int> AbsoluteTimes()
{
    const size_t count = s_tags.size();
    std::vector<int> times(count);
    // Most tables hang no tag on another: their times are absolute.
    bool related = false;
    for (size_t i = 0; i < count; ++i) {
        times[i] = s_tags[i].time;
        related = related || s_tags[i].relativeTo != 0;
    }
    // Without any relation the stored times are the answer, which spares building and sorting the
    // index on each time change.
    if (!related)
        return times;
    // kOpen is not visited yet, kOnPath is on the chain being followed now, kDone has a final sum,
    // and kInCircle was summed by the bounded walk because its chain ends in a circle.
    enum Mark : char { kOpen, kOnPath, kDone, kInCircle };
    const TagIndex index;
    std::vector<long long> sums(count, 0);
    std::vector<char> marks(count, kOpen);
    std::vector<size_t> path;
    for (size_t start = 0; start < count; ++start) {
        path.clear();
        size_t at = start;
        bool circle = false;
        // Follow the links from this tag until a chain ends or meets a tag that was visited
        // before. Each tag is put on a path once, so the whole table takes one pass however long
        // the chains are.
        while (at != TagIndex::kNone && marks[at] == kOpen) {
            marks[at] = kOnPath;
            path.push_back(at);
            at = s_tags[at].relativeTo ? index.Find(s_tags[at].relativeTo) : TagIndex::kNone;
        }
        // After each round the path's tags are marked kDone or kInCircle, so a kOnPath tag met
        // here belongs to this very path and closes a circle. Meeting a kInCircle tag means the
        // chain leads into a circle found earlier.
        if (at != TagIndex::kNone)
            circle = marks[at] == kOnPath || marks[at] == kInCircle;
        // Unwind from the far end so that each base has its sum before the tag hanging on it. For
        // a tag of offset 5 on one of offset 20 on one at 100, the sums come out as 100, 120 and
        // 125.
        for (size_t k = path.size(); k-- > 0;) {
            const size_t tag = path[k];
            if (circle) {
                sums[tag] = WalkAbsoluteTime(index, tag);
                marks[tag] = kInCircle;
                continue;
            }
            // On the first step `at` is where the chain stopped: kNone for an absolute tag or a
            // missing base, which counts 0, or a tag already summed. After that it is the tag
            // handled just before.
            sums[tag] = s_tags[tag].time + (at == TagIndex::kNone ? 0 : sums[at]);
            marks[tag] = kDone;
            at = tag;
        }
    }
    for (size_t i = 0; i < count; ++i)
        times[i] = static_cast<int>(sums[i]);
    return times;
}

// Answers the smallest positive id no tag uses. With n tags at least one of 1 to n+1 is free, so
// n+2 flags are enough and the search below cannot run off the end. Ids 1, 2 and 4 give five
// flags, and the first clear one from 1 on is 3.
int FreeId()
{
    std::vector<bool> used(s_tags.size() + 2, false);
    for (const TimeTag& tag : s_tags) {
        // Ids from a damaged file may be negative or huge; they cannot be the smallest free one,
        // so they are left out rather than used as an index.
        if (tag.id > 0 && static_cast<size_t>(tag.id) < used.size())
            used[static_cast<size_t>(tag.id)] = true;
    }
    int id = 1;
    while (used[static_cast<size_t>(id)])
        ++id;
    return id;
}

// Writes one int as a chunk of its own. The chunk is closed even when the write fails, and a short
// write counts as an error.
IOResult WriteInt(ISave* isave, USHORT id, int value)
{
    ULONG written = 0;
    isave->BeginChunk(id);
    const IOResult r = isave->Write(&value, sizeof value, &written);
    isave->EndChunk();
    return r == IO_OK && written == sizeof value ? IO_OK : IO_ERROR;
}

// Reads one int from the chunk that is open now; a chunk too short for it is an error. The caller
// closes the chunk.
IOResult ReadInt(ILoad* iload, int* value)
{
    ULONG read = 0;
    const IOResult r = iload->Read(value, sizeof *value, &read);
    return r == IO_OK && read == sizeof *value ? IO_OK : IO_ERROR;
}

// The caller passes the absolute time in, because working it out here would build an index for
// every entry of a list.
std::string MenuText(const TimeTag& tag, int absoluteTime)
{
    CStr time;
    TimeToString(absoluteTime, time);
    return std::string(time.data() ? time.data() : "") + " " + tag.name;
}

} // namespace

// Hands out the live table itself. Code that changes times through it has to call SortTimeTags to
// restore the order.
std::vector<TimeTag>& TimeTags()
{
    return s_tags;
}

// Takes the tag itself rather than a position, so it also works for a copy that is not in the
// table. Each call builds an index; loops over the whole table use AbsoluteTimes instead.
int TimeTagAbsoluteTime(const TimeTag& tag)
{
    const TagIndex index;
    long long time = tag.time;
    size_t at = tag.relativeTo ? index.Find(tag.relativeTo) : TagIndex::kNone;
    for (size_t links = 0; at != TagIndex::kNone && links < s_tags.size(); ++links) {
        time += s_tags[at].time;
        at = s_tags[at].relativeTo ? index.Find(s_tags[at].relativeTo) : TagIndex::kNone;
    }
    return static_cast<int>(time);
}

// Walks a's links by id and compares each link before looking it up. The direction matters: if tag
// 3 hangs on 2 and 2 on 1, then (3, 1) is true and (1, 3) is false. The bound on links ends the
// walk in a circle.
bool TimeTagIsRelated(int a, int b)
{
    if (a == b)
        return true;
    const TagIndex index;
    size_t at = index.Find(a);
    for (size_t links = 0; at != TagIndex::kNone && s_tags[at].relativeTo && links < s_tags.size(); ++links) {
        if (s_tags[at].relativeTo == b)
            return true;
        at = index.Find(s_tags[at].relativeTo);
    }
    return false;
}

// Each tag's absolute time is worked out once for the whole sort.
void SortTimeTags()
{
    // The times are taken before anything moves, and positions are sorted instead of tags, so the
    // table stays whole while the comparisons run.
    const std::vector<int> times = AbsoluteTimes();
    std::vector<size_t> order(s_tags.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // The stable sort keeps tags of equal time in their order, so the one TimeTagFieldText finds
    // first stays the same from sort to sort.
    std::stable_sort(order.begin(), order.end(), [&times](size_t x, size_t y) { return times[x] < times[y]; });
    std::vector<TimeTag> sorted;
    sorted.reserve(s_tags.size());
    for (size_t i : order)
        sorted.push_back(std::move(s_tags[i]));
    s_tags = std::move(sorted);
}

int AddTimeTag(const char* name, int time, int relativeTo, int followsRescale)
{
    // 0 can stand for failure because FreeId starts at 1.
    if (static_cast<int>(s_tags.size()) >= kMaxTimeTags)
        return 0;
    TimeTag tag;
    tag.id = FreeId();
    tag.relativeTo = relativeTo;
    tag.followsRescale = followsRescale;
    tag.name = name ? name : "";
    // The position is used at once, before the push_back below can move it. If the base id is
    // unknown the time is stored as given, which still reads back right because a missing base
    // counts 0.
    const size_t base = relativeTo ? TagIndex().Find(relativeTo) : TagIndex::kNone;
    // `time` comes in absolute and is stored as an offset from the base. A tag at 500 hanging on
    // one whose absolute time is 300 is stored as 200.
    tag.time = base != TagIndex::kNone ? time - TimeTagAbsoluteTime(s_tags[base]) : time;
    s_tags.push_back(tag);
    SortTimeTags();
    ShowTimeTagField();
    // The sort has moved the stored tag, so the id is taken from the local copy.
    return tag.id;
}

void ClearAllTimeTags()
{
    s_tags.clear();
}

IOResult SaveAllTimeTags(ISave* isave)
{
    if (WriteInt(isave, kCountChunk, static_cast<int>(s_tags.size())) != IO_OK)
        return IO_ERROR;
    // The id chunk must come first in each record, since the loader starts a new record whenever
    // it meets one. Times are written as stored, so a related tag saves its offset and not its
    // absolute time.
    for (const TimeTag& tag : s_tags) {
        if (WriteInt(isave, kIdChunk, tag.id) != IO_OK || WriteInt(isave, kTimeChunk, tag.time) != IO_OK ||
            WriteInt(isave, kRelativeChunk, tag.relativeTo) != IO_OK ||
            WriteInt(isave, kRescaleChunk, tag.followsRescale) != IO_OK)
            return IO_ERROR;
        isave->BeginChunk(kNameChunk);
        const IOResult r = isave->WriteNarrowString(tag.name.c_str());
        isave->EndChunk();
        if (r != IO_OK)
            return IO_ERROR;
    }
    return IO_OK;
}

// The stored count is capped at 2000 and never below 0; records beyond it
// are skipped and fields a record lacks stay 0 or empty.
IOResult LoadAllTimeTags(ILoad* iload)
{
    int count = 0;
    // Position of the record being filled; -1 until the first id chunk arrives.
    int filled = -1;
    std::vector<TimeTag> loaded;
    IOResult r;
    while ((r = iload->OpenChunk()) == IO_OK) {
        const USHORT id = iload->CurrentChunkId();
        // Null before the first id chunk and for records beyond the count; field chunks are then
        // passed over without being read. It is worked out again for each chunk because the count
        // chunk replaces the vector's contents.
        TimeTag* tag = filled >= 0 && filled < count ? &loaded[filled] : nullptr;
        int value = 0;
        if (id == kCountChunk) {
            r = ReadInt(iload, &value);
            count = std::clamp(value, 0, kMaxTimeTags);
            loaded.assign(static_cast<size_t>(count), TimeTag());
        } else if (id == kIdChunk) {
            // Counts the surplus records as well, so that their fields are not written into the
            // last tag that was kept.
            ++filled;
            r = ReadInt(iload, &value);
            if (filled < count)
                loaded[filled].id = value;
        } else if (tag && id == kTimeChunk) {
            r = ReadInt(iload, &tag->time);
        } else if (tag && id == kRelativeChunk) {
            r = ReadInt(iload, &tag->relativeTo);
        } else if (tag && id == kRescaleChunk) {
            r = ReadInt(iload, &tag->followsRescale);
        } else if (tag && id == kNameChunk) {
            char* name = nullptr;
            r = iload->ReadNarrowString(&name);
            if (r == IO_OK && name)
                tag->name = name;
        }
        // The chunk is closed before the result is tested, so an error does not leave it open.
        // Chunks with an unknown id pass through here unread.
        iload->CloseChunk();
        if (r != IO_OK)
            return r;
    }
    // The table is touched only once everything has been read, so a read that fails part way
    // leaves it as it was.
    s_tags.insert(s_tags.end(), loaded.begin(), loaded.end());
    ShowTimeTagField();
    return IO_OK;
}

void RemapAllTimeTags(TimeMap* map)
{
    if (!map)
        return;
    for (TimeTag& tag : s_tags) {
        // Tags that do not follow rescaling keep their number while others move past them, which
        // is why the table is sorted again below.
        if (tag.followsRescale)
            tag.time = map->map(tag.time);
    }
    SortTimeTags();
    ShowTimeTagField();
}

// Runs on every time change, playback included: one pass over the table.
std::string TimeTagFieldText(int time)
{
    // The match is exact to the tick, and with several tags at one time the first in the table
    // wins.
    const std::vector<int> times = AbsoluteTimes();
    for (size_t i = 0; i < times.size(); ++i) {
        if (times[i] == time)
            return s_tags[i].name;
    }
    return StatusText(kAddTimeTagText);
}

void TimeTagPopupMenu(HWND owner, HWND field)
{
    if (!s_menu) {
        ResourceManager* resources = getResMgr();
        HMENU loaded =
            resources ? LoadMenuA(resources->getHInst(kMenuModule), MAKEINTRESOURCEA(kTimeTagMenu)) : nullptr;
        // Only the submenu can be shown as a popup. If loading fails s_menu stays null and the
        // next click tries again.
        s_menu = loaded ? GetSubMenu(loaded, 0) : nullptr;
    }
    if (!s_menu)
        return;
    // Deleting always at the same position works because the later entries move up; the first
    // three items are the resource's own and stay.
    while (GetMenuItemCount(s_menu) > kFixedMenuItems)
        DeleteMenu(s_menu, kFixedMenuItems, MF_BYPOSITION);
    const std::vector<int> times = AbsoluteTimes();
    // The command id carries the table position: the tag at position 5 gets 7005, which
    // TimeTagMenuCommand turns back into 5. The ids hold only until the table next changes.
    for (size_t i = 0; i < s_tags.size(); ++i)
        AppendMenuA(s_menu, MF_STRING, kFirstTimeTagCommand + i, MenuText(s_tags[i], times[i]).c_str());
    RECT place{};
    GetWindowRect(field, &place);
    // No return-command flag is given, so the choice reaches `owner` as a WM_COMMAND message.
    TrackPopupMenu(s_menu, TPM_LEFTALIGN | TPM_RIGHTBUTTON, place.left, place.bottom, 0, owner, nullptr);
}

// A jump widens the animation range to take the tag's time.
void TimeTagMenuCommand(int id)
{
    if (id == kAddTimeTagCommand) {
        TimeTagAddDialog(GetActiveWindow());
        return;
    }
    if (id == kEditTimeTagCommand) {
        TimeTagEditDialog(GetActiveWindow());
        return;
    }
    const int index = id - kFirstTimeTagCommand;
    if (index < 0 || index >= static_cast<int>(s_tags.size()))
        return;
    const int t = TimeTagAbsoluteTime(s_tags[index]);
    // The range is widened before the time is set, so that the target already lies inside it. With
    // a range of 0 to 1000 a tag at 1200 moves the end to 1200, and one at -50 moves the start to
    // -50.
    if (t < CmdGetAnimStart())
        CmdSetAnimStart(t);
    if (t > CmdGetAnimEnd())
        CmdSetAnimEnd(t);
    CmdSetTime(t, TRUE, TRUE);
}

// ---- the Add Time Tag dialog ----

namespace {

INT_PTR CALLBACK AddTimeTagProc(HWND dialog, UINT message, WPARAM wParam, LPARAM)
{
    switch (message) {
    case WM_INITDIALOG: {
        CStr now;
        TimeToString(CmdGetTime(), now);
        SetDlgItemTextA(dialog, kTimeText, now.data() ? now.data() : "");
        HWND list = GetDlgItem(dialog, kRelativeList);
        // Entry 0 means no relation, so the tag at table position n is entry n + 1. The IDOK
        // branch undoes that shift.
        SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(StatusResText(kNoRelationText).c_str()));
        const std::vector<int> times = AbsoluteTimes();
        for (size_t i = 0; i < s_tags.size(); ++i)
            SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(MenuText(s_tags[i], times[i]).c_str()));
        SendMessageA(list, CB_SETCURSEL, 0, 0);
        return TRUE;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) {
            char name[kNameMax + 1] = {};
            GetDlgItemTextA(dialog, kNameEdit, name, sizeof name);
            const int entry = static_cast<int>(SendDlgItemMessageA(dialog, kRelativeList, CB_GETCURSEL, 0, 0));
            // Covers both entry 0 and CB_ERR, which is negative; either gives a tag with an
            // absolute time.
            const int relativeTo = entry > 0 && entry <= static_cast<int>(s_tags.size()) ? s_tags[entry - 1].id : 0;
            // The box is the reverse of the stored flag: checked means the tag does not follow
            // rescaling.
            const int follows = IsDlgButtonChecked(dialog, kFollowsBox) == BST_CHECKED ? 0 : 1;
            AddTimeTag(name, CmdGetTime(), relativeTo, follows);
            EndDialog(dialog, IDOK);
            return TRUE;
        }
        if (LOWORD(wParam) == IDCANCEL) {
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

// ---- the Edit Time Tag dialog: it edits the live table and keeps a copy
// for Cancel ----

struct EditTimeTags {
    // The table as it was when the dialog opened; Cancel puts it back.
    std::vector<TimeTag> saved;
    ISpinnerControl* spinner = nullptr;
    // Setting the name edit from code raises EN_CHANGE just as typing does. While this flag is set
    // the handlers ignore such changes, which would otherwise be written back as edits.
    bool filling = false; // the dialog's own text changes
};

// Reads the list row as a table position. This holds because FillEditLists adds the rows in table
// order and nothing sorts the table before OK.
int SelectedTag(HWND dialog)
{
    const LRESULT at = SendDlgItemMessageA(dialog, kTagList, LB_GETCURSEL, 0, 0);
    return at >= 0 && at < static_cast<LRESULT>(s_tags.size()) ? static_cast<int>(at) : -1;
}

// Both lists in table order, keeping their selections.
void FillEditLists(HWND dialog, EditTimeTags& state)
{
    state.filling = true;
    HWND list = GetDlgItem(dialog, kTagList);
    HWND combo = GetDlgItem(dialog, kRelativeList);
    // The selections are read before the reset drops them. They are kept by row, so after the last
    // tag is deleted the old row is gone and no tag is selected.
    const LRESULT listAt = SendMessageA(list, LB_GETCURSEL, 0, 0);
    const LRESULT comboAt = SendMessageA(combo, CB_GETCURSEL, 0, 0);
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    SendMessageA(combo, CB_RESETCONTENT, 0, 0);
    SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(StatusResText(kNoRelationText).c_str()));
    const std::vector<int> times = AbsoluteTimes();
    for (size_t i = 0; i < s_tags.size(); ++i) {
        const std::string text = MenuText(s_tags[i], times[i]);
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
        SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(listAt), 0);
    SendMessageA(combo, CB_SETCURSEL, static_cast<WPARAM>(comboAt), 0);
    state.filling = false;
}

void RefreshEditFields(HWND dialog, EditTimeTags& state)
{
    state.filling = true;
    const int at = SelectedTag(dialog);
    // With no tag selected every control that edits one is disabled and cleared, so there is
    // nothing to apply a change to.
    for (int id :
         {kNameLabel, kNameEdit, kTimeLabel, kTimeSpinner, kFollowsBox, kRelativeLabel, kRelativeList, kDeleteButton})
        EnableWindow(GetDlgItem(dialog, id), at >= 0);
    if (state.spinner)
        state.spinner->Enable(at >= 0);
    if (at < 0) {
        SetDlgItemTextA(dialog, kNameEdit, "");
        if (state.spinner)
            state.spinner->SetValue(0, FALSE);
        CheckDlgButton(dialog, kFollowsBox, BST_UNCHECKED);
        SendDlgItemMessageA(dialog, kRelativeList, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
        state.filling = false;
        return;
    }
    const TimeTag& tag = s_tags[static_cast<size_t>(at)];
    SetDlgItemTextA(dialog, kNameEdit, tag.name.c_str());
    // A related tag shows its stored offset here and not its absolute time.
    if (state.spinner)
        state.spinner->SetValue(tag.time, FALSE);
    CheckDlgButton(dialog, kFollowsBox, tag.followsRescale ? BST_UNCHECKED : BST_CHECKED);
    int entry = 0;
    for (size_t i = 0; i < s_tags.size() && tag.relativeTo; ++i) {
        if (s_tags[i].id == tag.relativeTo)
            entry = static_cast<int>(i) + 1;
    }
    SendDlgItemMessageA(dialog, kRelativeList, CB_SETCURSEL, static_cast<WPARAM>(entry), 0);
    state.filling = false;
}

// A new relation keeps the tag's absolute time; one that would close a
// circle is refused.
void ChooseRelation(HWND dialog, EditTimeTags& state, int at)
{
    const int entry = static_cast<int>(SendDlgItemMessageA(dialog, kRelativeList, CB_GETCURSEL, 0, 0));
    TimeTag& tag = s_tags[static_cast<size_t>(at)];
    // Taken before the link changes, since the old base is needed to work it out.
    const int absolute = TimeTagAbsoluteTime(tag);
    if (entry > 0 && entry <= static_cast<int>(s_tags.size())) {
        const TimeTag& chosen = s_tags[static_cast<size_t>(entry - 1)];
        // Asks whether the chosen base already hangs on this tag, directly or further along.
        // Choosing the tag itself is caught too, as equal ids count as related.
        if (TimeTagIsRelated(chosen.id, tag.id)) {
            ModalMessageBoxA(dialog, kCircularText, kEditCaption, MB_OK | MB_ICONERROR);
            // Puts the combo box back to the relation the tag still has.
            RefreshEditFields(dialog, state);
            return;
        }
        tag.relativeTo = chosen.id;
        // A tag at 480 moved onto one whose absolute time is 300 gets the offset 180 and so stays
        // at 480.
        tag.time = absolute - TimeTagAbsoluteTime(chosen);
    } else {
        tag.relativeTo = 0;
        tag.time = absolute;
    }
    FillEditLists(dialog, state);
}

// The tags hanging on the deleted one keep their absolute times.
void DeleteEditedTag(HWND dialog, EditTimeTags& state, int at)
{
    // A copy, because the erase below removes the original while its id and time are still needed
    // by the loop.
    const TimeTag gone = s_tags[static_cast<size_t>(at)];
    const int absolute = TimeTagAbsoluteTime(gone);
    for (TimeTag& tag : s_tags) {
        if (tag.relativeTo == gone.id) {
            tag.relativeTo = 0;
            // Only direct dependants need the change; tags further down the chain follow them.
            // With the deleted tag at 100, an offset of 20 becomes the absolute time 120.
            tag.time += absolute;
        }
    }
    s_tags.erase(s_tags.begin() + at);
    FillEditLists(dialog, state);
    RefreshEditFields(dialog, state);
}

INT_PTR CALLBACK EditTimeTagProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Null for messages that arrive before WM_INITDIALOG has stored the pointer; those are left to
    // the dialog manager.
    auto* state = reinterpret_cast<EditTimeTags*>(GetWindowLongPtrA(dialog, DWLP_USER));
    if (message == WM_INITDIALOG) {
        state = reinterpret_cast<EditTimeTags*>(lParam);
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        state->saved = s_tags;
        state->spinner = GetISpinner(GetDlgItem(dialog, kTimeSpinner));
        if (state->spinner) {
            // The full int range is allowed because an offset from another tag may well be
            // negative.
            state->spinner->SetLimits(INT_MIN, INT_MAX, FALSE);
            state->spinner->SetScale(kTimeSpinnerScale);
            state->spinner->LinkToEdit(GetDlgItem(dialog, kTimeText), EDITTYPE_TIME);
        }
        FillEditLists(dialog, *state);
        const int now = CmdGetTime();
        const std::vector<int> times = AbsoluteTimes();
        // Opens with the tag at the current time selected, or with none if no tag is there.
        for (size_t i = 0; i < s_tags.size(); ++i) {
            if (times[i] == now) {
                SendDlgItemMessageA(dialog, kTagList, LB_SETCURSEL, i, 0);
                break;
            }
        }
        RefreshEditFields(dialog, *state);
        return TRUE;
    }
    if (!state)
        return FALSE;
    const int at = SelectedTag(dialog);
    switch (message) {
    case CC_SPINNER_CHANGE:
        // The new time goes straight into the live table without sorting it. A sort here would
        // move the rows under the selection while the user is still turning the spinner.
        if (LOWORD(wParam) == kTimeSpinner && at >= 0 && state->spinner && !state->filling) {
            s_tags[static_cast<size_t>(at)].time = state->spinner->GetIVal();
            FillEditLists(dialog, *state);
        }
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case kNameEdit:
            if (HIWORD(wParam) == EN_CHANGE && at >= 0 && !state->filling) {
                char name[kNameMax + 1] = {};
                GetDlgItemTextA(dialog, kNameEdit, name, sizeof name);
                s_tags[static_cast<size_t>(at)].name = name;
                FillEditLists(dialog, *state);
            }
            return TRUE;
        case kFollowsBox:
            if (at >= 0)
                s_tags[static_cast<size_t>(at)].followsRescale =
                    IsDlgButtonChecked(dialog, kFollowsBox) == BST_CHECKED ? 0 : 1;
            return TRUE;
        case kRelativeList:
            if (HIWORD(wParam) == CBN_SELCHANGE && at >= 0 && !state->filling)
                ChooseRelation(dialog, *state, at);
            return TRUE;
        case kDeleteButton:
            if (at >= 0)
                DeleteEditedTag(dialog, *state, at);
            return TRUE;
        case kTagList:
            if (HIWORD(wParam) == LBN_SELCHANGE)
                RefreshEditFields(dialog, *state);
            return TRUE;
        case IDOK:
            // The order put off during editing is restored here, once row positions are no longer
            // needed.
            SortTimeTags();
            ShowTimeTagField();
            EndDialog(dialog, IDOK);
            return TRUE;
        case IDCANCEL:
            s_tags = state->saved;
            ShowTimeTagField();
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        default:
            return FALSE;
        }
    case WM_DESTROY:
        // The spinner is released while its window still exists, and the pointer is cleared so
        // that later messages do not use it.
        if (state->spinner) {
            ReleaseISpinner(state->spinner);
            state->spinner = nullptr;
        }
        return FALSE;
    default:
        return FALSE;
    }
}

LRESULT CALLBACK TimeTagFieldProc(HWND field, UINT message, WPARAM wParam, LPARAM lParam)
{
    // Read before the WM_NCDESTROY branch removes the property, so the last message can still be
    // passed on.
    auto previous = reinterpret_cast<WNDPROC>(GetPropA(field, kFieldProcProp));
    if (message == WM_LBUTTONUP && IsWindowEnabled(field))
        TimeTagPopupMenu(GetAncestor(field, GA_PARENT) ? GetParent(GetParent(field)) : nullptr, field);
    // WM_NCDESTROY is the last message a window gets, so the earlier procedure is put back here
    // and the property removed before the window is gone.
    if (message == WM_NCDESTROY) {
        RemovePropA(field, kFieldProcProp);
        SetWindowLongPtrA(field, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
    }
    return previous ? CallWindowProcA(previous, field, message, wParam, lParam)
                    : DefWindowProcA(field, message, wParam, lParam);
}

} // namespace

void TimeTagAddDialog(HWND owner)
{
    if (static_cast<int>(s_tags.size()) >= kMaxTimeTags)
        return;
    ResourceManager* resources = getResMgr();
    if (!resources)
        return;
    ModalDialogBoxA(resources->getHInst(kMenuModule), MAKEINTRESOURCEA(kAddDialog), owner, AddTimeTagProc, 0);
}

void TimeTagEditDialog(HWND owner)
{
    ResourceManager* resources = getResMgr();
    if (!resources)
        return;
    // The dialog keeps a pointer to this local, so the call below must not return before the
    // dialog has closed.
    EditTimeTags state;
    ModalDialogBoxA(resources->getHInst(kMenuModule), MAKEINTRESOURCEA(kEditDialog), owner, EditTimeTagProc,
                    reinterpret_cast<LPARAM>(&state));
}

void TimeTagBindField(HWND field)
{
    // Binding twice would store the field's own procedure as the previous one, and each message
    // would then call itself without end.
    if (!field || GetPropA(field, kFieldProcProp))
        return;
    const LONG_PTR previous =
        SetWindowLongPtrA(field, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(GuardedWindowProc<&TimeTagFieldProc>));
    SetPropA(field, kFieldProcProp, reinterpret_cast<HANDLE>(previous));
}

void ShowTimeTagField()
{
    if (StatusPanel* p = StatusPanel::Get())
        p->SetFieldText(statusids::kTimeTagField, TimeTagFieldText(CmdGetTime()).c_str());
}
