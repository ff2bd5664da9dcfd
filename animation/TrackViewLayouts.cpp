// The saved track view table: entry 0 is the reserved default record, the
// entries after it the saved track views the user sees by name.
#include <animation/intern/TrackViewLayout.h>
#include <animation/intern/TrackViewWindow.h>

#include <lexari/ResourceManager.h>
#include <orvane/AnimatableGone.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// Default names are tried up to this number.
constexpr int kMaxDefaultNameNumber = 1001;

// No window is wider or higher than this.
constexpr int kMaxPaneExtent = 32767;
// A split at or above this line ends, as a drag of the splitter there does.
constexpr int kEndSplitAbove = 36;

void ForgetAnimatable(Animatable* gone);

// Made with its reserved entry; a load empties it before refilling it.
// While it lives, the records' track lists hear of every animatable that
// goes.
struct SavedTable {
    SavedTable()
    {
        records.push_back(std::make_unique<TrackViewLayout>());
        AddAnimatableGoneHook(ForgetAnimatable);
    }
    ~SavedTable() { RemoveAnimatableGoneHook(ForgetAnimatable); }
    SavedTable(const SavedTable&) = delete;
    SavedTable& operator=(const SavedTable&) = delete;
    std::vector<std::unique_ptr<TrackViewLayout>> records;
};

std::vector<std::unique_ptr<TrackViewLayout>>& Table()
{
    static SavedTable table;
    return table.records;
}

// The lists keep their length (a caller may be walking one): the gone
// animatable's pointers become null.  A triple that kept its client still
// finds its track by sub-number, which a replaced controller leaves behind;
// one without either is dropped when a view next opens the record.
void ForgetInTriples(TripleList& triples, Animatable* gone)
{
    for (TrackTriple& t : triples) {
        if (t.anim == gone)
            t.anim = nullptr;
        if (t.client == gone)
            t.client = nullptr;
    }
}

void ForgetInRecord(TrackViewLayout& r, Animatable* gone)
{
    ForgetInTriples(r.rememberedSelection, gone);
    ForgetInTriples(r.selectedTracks, gone);
    std::replace(r.openEntryAnims.begin(), r.openEntryAnims.end(), gone, static_cast<Animatable*>(nullptr));
}

void ForgetAnimatable(Animatable* gone)
{
    for (const auto& record : Table())
        ForgetInRecord(*record, gone);
    // Views on records of their own, or on none since a load.
    for (TVWindow* view : OpenTrackViews()) {
        if (view->layout)
            ForgetInRecord(*view->layout, gone);
        ForgetInTriples(view->RememberedSelection(), gone);
        ForgetInTriples(view->SelectedTracks(), gone);
    }
}

// The record of the track view last activated; cleared when the record goes.
const TrackViewLayout* s_currentLayout = nullptr;

// A record is freed: neither the current name nor an open view may keep it.
void ForgetRecord(const TrackViewLayout* layout)
{
    if (s_currentLayout == layout)
        s_currentLayout = nullptr;
    for (TVWindow* view : OpenTrackViews()) {
        if (view->layout == layout)
            view->DetachRecord();
    }
}

void Stamp(TrackViewLayout& layout)
{
    auto& table = Table();
    int highest = -1;
    for (size_t i = 1; i < table.size(); ++i)
        highest = std::max(highest, table[i]->useStamp);
    layout.useStamp = highest + 1;
}

} // namespace

void RepairTrackViewLayout(TrackViewLayout& r)
{
    const TrackViewLayout defaults;
    if (r.editMode < kEditKeysMode || r.editMode > kEditCurvesMode)
        r.editMode = defaults.editMode;
    if (!std::isfinite(r.timeScale) || r.timeScale <= 0.0f)
        r.timeScale = defaults.timeScale;
    r.timeScale = std::max(r.timeScale, kMinTimeScale);
    if (!std::isfinite(r.valueScale) || r.valueScale <= 0.0f)
        r.valueScale = defaults.valueScale;
    if (r.labelWidth < 0 || r.labelWidth > kMaxPaneExtent)
        r.labelWidth = defaults.labelWidth;
    if (r.splitPos < 0 || r.splitPos > kMaxPaneExtent)
        r.splitPos = defaults.splitPos;
    if (r.splitOn && r.splitPos <= kEndSplitAbove)
        r.splitOn = 0;
}

CStr MakeUniqueTrackViewName()
{
    const char* format = getResMgr()->getString(kTrackViewNameFormatString);
    auto& table = Table();
    for (int i = 1; i <= kMaxDefaultNameNumber; ++i) {
        char name[256];
        std::snprintf(name, sizeof name, format, i);
        bool taken = std::any_of(table.begin(), table.end(), [&name](const std::unique_ptr<TrackViewLayout>& l) {
            return std::strcmp(l->name.data(), name) == 0;
        });
        if (!taken)
            return CStr(name);
    }
    return CStr();
}

TrackViewLayout* GetTrackViewLayoutRecord(int index)
{
    auto& table = Table();
    if (index == -1) {
        TrackViewLayout* best = nullptr;
        for (size_t i = 1; i < table.size(); ++i) {
            if (!table[i]->isOpen && (!best || table[i]->useStamp > best->useStamp))
                best = table[i].get();
        }
        if (best)
            return best;
        index = 0;
    }
    if (index == -2) {
        if (table.empty())
            table.push_back(nullptr);
        ForgetRecord(table[0].get());
        table[0] = std::make_unique<TrackViewLayout>();
        return table[0].get();
    }
    if (index == 0) {
        if (static_cast<int>(table.size()) >= kMaxTrackViewLayouts)
            return nullptr;
        auto layout = std::make_unique<TrackViewLayout>();
        layout->name = MakeUniqueTrackViewName();
        table.push_back(std::move(layout));
        Stamp(*table.back());
        return table.back().get();
    }
    if (index < 0 || index >= static_cast<int>(table.size()))
        return nullptr;
    Stamp(*table[static_cast<size_t>(index)]);
    return table[static_cast<size_t>(index)].get();
}

int GetTrackViewLayoutCount()
{
    return static_cast<int>(Table().size());
}

TrackViewLayout* GetTrackViewLayoutAt(int tableIndex)
{
    auto& table = Table();
    return tableIndex >= 0 && tableIndex < static_cast<int>(table.size()) ? table[static_cast<size_t>(tableIndex)].get()
                                                                          : nullptr;
}

int FindSavedTrackViewByName(const char* name)
{
    if (!name)
        return -1;
    auto& table = Table();
    for (size_t i = table.size(); i-- > 1;) {
        if (lstrcmpiA(table[i]->name.data(), name) == 0)
            return static_cast<int>(i) - 1;
    }
    return -1;
}

void DeleteSavedTrackView(int publicIndex)
{
    auto& table = Table();
    const int i = publicIndex + 1;
    if (publicIndex < 0 || i >= static_cast<int>(table.size()))
        return;
    ForgetRecord(table[static_cast<size_t>(i)].get());
    table.erase(table.begin() + i);
}

void DeleteAllSavedTrackViews()
{
    auto& table = Table();
    while (table.size() > 1) {
        ForgetRecord(table.back().get());
        table.pop_back();
    }
}

void ClearTrackViewLayoutTable()
{
    auto& table = Table();
    for (auto& layout : table)
        ForgetRecord(layout.get());
    table.clear();
}

TrackViewLayout* AppendTrackViewLayout()
{
    Table().push_back(std::make_unique<TrackViewLayout>());
    return Table().back().get();
}

void ResetTrackViewLayoutTable()
{
    ClearTrackViewLayoutTable();
    AppendTrackViewLayout();
}

const char* GetCurrentTrackViewName()
{
    return s_currentLayout ? s_currentLayout->name.data() : "";
}

void SetCurrentTrackViewName(const TrackViewLayout* layout)
{
    s_currentLayout = layout;
}

void ForgetTrackViewLayout(const TrackViewLayout* layout)
{
    if (s_currentLayout == layout)
        s_currentLayout = nullptr;
}
