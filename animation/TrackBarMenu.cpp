// The trackbar's right-click menu: the controllers and the keys under the
// click, key deletion, the filter, the display options and a jump to the
// clicked time.  Built, tracked and carried out within one right click.
#include <animation/TrackBar.h>

#include <animation/intern/TrackBarIntern.h>

#include <scene/SceneServices.h>
#include <services/AppShellServices.h>

#include <orvane/CoreInterface.h>
#include <orvane/Hold.h>
#include <orvane/INode.h>
#include <orvane/ParamDimension.h>
#include <orvane/builtin/SoundObj.h>
#include <orvane/controls/UIServices.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// Strings of the default module.
const int kControllerPropertiesText = 63318;
const int kKeyPropertiesText = 60110;
const int kAllText = 60111;
const int kDeleteKeyText = 60112;
const int kDeleteSelectedText = 60113;
// In the order of the TrackBarFilter values 1 to 5: text i gets menu id 1 + i, which Act passes
// unchanged to TrackBarSetFilter.
const int kFilterTexts[] = {60114, 60115, 60116, 60117, 60118};
const int kFilterText = 60119;
const int kGoToTimeText = 60120;
const int kConfigureText = 60209;
const int kShowFramesText = 60210;
const int kShowRangeText = 60206;
const int kShowSoundText = 60207;
const int kSnapText = 60208;
const int kDeleteKeysLabel = 30057;

// Menu ids.
const UINT kFilterFirstId = 1;
const UINT kShowFramesId = 6;
const UINT kShowRangeId = 7;
const UINT kShowSoundId = 8;
const UINT kSnapId = 9;
const UINT kDeleteSelectedId = 10;
const UINT kGoToTimeId = 11;
const UINT kControllerFirstId = 200;
const UINT kKeyFirstId = 1000;
const UINT kDeleteKeyFirstId = 4000;
const UINT kDeleteAllId = 5999;
// At most this many key entries stand in the menu itself.
const size_t kInlineKeyEntries = 10;
const DWORD kEditorFlags = 18;
const int kRedrawNormal = 2;

// The pointers are not owned, and an animatable can go while the menu is open, so Act uses an
// entry only after StillThere has confirmed it. `key` is -1 for a controller entry, and
// `listedBefore` marks a track that the same walk had already met.
struct MenuEntry {
    Animatable* parent;
    Animatable* anim;
    int subNum;
    int key;
    std::string text;
    bool listedBefore;
    bool enabled;
};

// A node Box01 with a sub-animatable named Position gives "Box01: Position". The parent is null
// when the entry is the node itself, and then only the node's part stands.
std::string EntryText(Animatable* parent, int subNum, INode* node)
{
    std::string text;
    if (node) {
        const char* name = node->GetNodeName();
        text = std::string(name ? name : "") + ": ";
    }
    if (parent)
        text += parent->SubAnimName(subNum).data();
    return text;
}

// The controllers with an editor of their own, or the keys in an interval.
class CollectEntries : public TrackBarKeyCallback {
  public:
    CollectEntries(std::vector<MenuEntry>& entries, bool keys, Interval range)
        : m_entries(entries), m_keys(keys), m_range(range)
    {
    }
    bool Handle(Animatable* anim, Animatable* parent, int subNum, INode* node) override
    {
        // VisitTrack sets the mark only after Handle, so it is clear at the first meeting and set
        // when a shared track comes up again in the same walk. The walk must run without
        // `skipVisited`, or the repeat would not arrive here.
        const bool before = anim->TestAFlag(kTrackBarWalkedFlag) != 0;
        const int kind = anim->TrackParamsType();
        if (!m_keys) {
            if (kind == TRACKPARAMS_WHOLE)
                m_entries.push_back({parent, anim, subNum, -1, EntryText(parent, subNum, node), before, true});
            return true;
        }
        // A key on a TRACKPARAMS_NONE track is listed too, since it can still be deleted;
        // `enabled` only greys it among the key properties.
        for (int i = 0; i < anim->NumKeys(); ++i) {
            if (m_range.InInterval(anim->GetKeyTime(i)))
                m_entries.push_back(
                    {parent, anim, subNum, i, EntryText(parent, subNum, node), before, kind != TRACKPARAMS_NONE});
        }
        return true;
    }

  private:
    std::vector<MenuEntry>& m_entries;
    bool m_keys;
    Interval m_range;
};

class CountSelectedKeys : public TrackBarKeyCallback {
  public:
    bool Handle(Animatable* anim, Animatable*, int, INode*) override
    {
        for (int i = 0; i < anim->NumKeys(); ++i)
            count += anim->IsKeySelected(i) ? 1 : 0;
        return true;
    }
    int count = 0;
};

// Every animatable the walk reaches now: an entry's animatable that is not
// among them has gone while the menu was open.
class ReachedAnimatables : public TrackBarKeyCallback {
  public:
    bool Handle(Animatable* anim, Animatable*, int, INode*) override
    {
        // Handle is called just for tracks with keys or of kind TRACKPARAMS_WHOLE, so a track of
        // another kind that has lost its last key counts as gone.
        reached.insert(anim);
        return true;
    }
    std::set<Animatable*> reached;
};

class DeselectEveryKey : public TrackBarKeyCallback {
  public:
    bool Handle(Animatable* anim, Animatable*, int, INode*) override
    {
        for (int i = 0; i < anim->NumKeys(); ++i) {
            if (anim->IsKeySelected(i))
                anim->SelectKeyByIndex(i, FALSE);
        }
        return true;
    }
};

UINT Flags(bool enabled, bool checked)
{
    return MF_STRING | (enabled ? MF_ENABLED : MF_GRAYED) | (checked ? MF_CHECKED : MF_UNCHECKED);
}

// A check mark shows a repeat of a track listed earlier. The delete submenu passes `useEnabled` as
// false, so its keys can be chosen whatever their track's kind.
void AppendEntries(HMENU menu, const std::vector<MenuEntry>& entries, UINT firstId, bool useEnabled)
{
    for (size_t i = 0; i < entries.size(); ++i) {
        const MenuEntry& e = entries[i];
        AppendMenuA(menu, Flags(!useEnabled || e.enabled, e.listedBefore), firstId + static_cast<UINT>(i),
                    e.text.c_str());
    }
}

// MF_POPUP makes AppendMenuA take the submenu's handle in place of an id. Once attached, the
// submenu belongs to `menu` and is destroyed with it.
void AppendSubmenu(HMENU menu, HMENU sub, int textId, bool enabled)
{
    AppendMenuA(menu, MF_POPUP | (enabled ? MF_ENABLED : MF_GRAYED), reinterpret_cast<UINT_PTR>(sub),
                TrackBarString(textId));
}

} // namespace

// The menu's state for one right click.
class TrackBarMenu {
  public:
    TrackBarMenu(TrackBar& bar, POINT point) : m_bar(bar), m_point(point) {}

    void Run()
    {
        Collect();
        HMENU menu = Build();
        POINT screen = m_point;
        ClientToScreen(m_bar.GetWindow(), &screen);
        const UINT id = TrackControlMenu(menu, m_bar.GetWindow(), screen, TPM_LEFTALIGN | TPM_BOTTOMALIGN);
        // Act needs nothing but the id, so the menu can go first. An id of 0 matches no branch of
        // Act and changes nothing.
        DestroyMenu(menu);
        const bool keysChanged = Act(id);
        m_bar.TrackBarRedraw(FALSE);
        if (keysChanged)
            RedrawViews(CmdGetTime(), kRedrawNormal);
    }

  private:
    void Collect()
    {
        const TrackBarScale scale = m_bar.Scale();
        const int h = scale.halfWidth;
        // The click time is snapped to a frame whatever the snap option says, while the interval's
        // ends stay unsnapped so that keys between frames are found. With a half width of 7, a
        // click at x = 100 covers the times of pixels 93 to 107.
        m_clickTime = scale.XToTime(m_point.x, true);
        const Interval range(scale.XToTime(m_point.x - h, false), scale.XToTime(m_point.x + h, false));
        CollectEntries controllers(m_controllers, false, range);
        // Both lists are collected without `skipVisited`, so a shared track appears under each
        // selected node that reaches it. Each walk clears the marks first, so `listedBefore`
        // starts afresh for the second list.
        m_bar.EnumTrackBarKeys(controllers, false);
        CollectEntries keys(m_keys, true, range);
        m_bar.EnumTrackBarKeys(keys, false);
        CountSelectedKeys selected;
        m_bar.EnumTrackBarKeys(selected, true);
        m_selectedKeys = selected.count;
    }

    HMENU Build()
    {
        HMENU menu = CreatePopupMenu();
        // One to ten keys stand directly in the menu. With none the submenu is shown greyed, and
        // with eleven or more it holds them all.
        const bool inlineKeys = !m_keys.empty() && m_keys.size() <= kInlineKeyEntries;
        if (inlineKeys) {
            AppendEntries(menu, m_keys, kKeyFirstId, true);
        } else {
            HMENU keys = CreatePopupMenu();
            AppendEntries(keys, m_keys, kKeyFirstId, true);
            AppendSubmenu(menu, keys, kKeyPropertiesText, !m_keys.empty());
        }
        HMENU controllers = CreatePopupMenu();
        AppendEntries(controllers, m_controllers, kControllerFirstId, true);
        AppendSubmenu(menu, controllers, kControllerPropertiesText, !m_controllers.empty());

        AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
        HMENU remove = CreatePopupMenu();
        AppendEntries(remove, m_keys, kDeleteKeyFirstId, false);
        AppendMenuA(remove, MF_SEPARATOR, 0, nullptr);
        AppendMenuA(remove, MF_STRING, kDeleteAllId, TrackBarString(kAllText));
        AppendSubmenu(menu, remove, kDeleteKeyText, !m_keys.empty());
        AppendMenuA(menu, Flags(m_selectedKeys > 0, false), kDeleteSelectedId, TrackBarString(kDeleteSelectedText));

        AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
        HMENU filter = CreatePopupMenu();
        for (UINT i = 0; i < std::size(kFilterTexts); ++i) {
            const UINT id = kFilterFirstId + i;
            AppendMenuA(filter, Flags(true, static_cast<int>(id) == m_bar.TrackBarGetFilter()), id,
                        TrackBarString(kFilterTexts[i]));
        }
        AppendSubmenu(menu, filter, kFilterText, true);

        AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
        HMENU configure = CreatePopupMenu();
        AppendMenuA(configure, Flags(true, m_bar.TrackBarGetShowFrames()), kShowFramesId,
                    TrackBarString(kShowFramesText));
        AppendMenuA(configure, Flags(true, m_bar.TrackBarGetShowSelectionRange()), kShowRangeId,
                    TrackBarString(kShowRangeText));
        AppendMenuA(configure, Flags(SceneSoundWaveform() != nullptr, m_bar.TrackBarGetShowSound()), kShowSoundId,
                    TrackBarString(kShowSoundText));
        AppendMenuA(configure, Flags(true, m_bar.TrackBarGetSnapToFrames()), kSnapId, TrackBarString(kSnapText));
        AppendSubmenu(menu, configure, kConfigureText, true);

        AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
        AppendMenuA(menu, MF_STRING, kGoToTimeId, TrackBarString(kGoToTimeText));
        return menu;
    }

    // Carries out the choice; true when keys changed.
    bool Act(UINT id)
    {
        if (id >= kFilterFirstId && id < kFilterFirstId + std::size(kFilterTexts)) {
            m_bar.TrackBarSetFilter(static_cast<int>(id));
        } else if (id == kShowFramesId || id == kShowRangeId || id == kShowSoundId) {
            // These three options alter the strip's height, so they go through ToggleDisplay and
            // its relayout; the snap option below does not.
            ToggleDisplay(id);
        } else if (id == kSnapId) {
            m_bar.TrackBarSetSnapToFrames(!m_bar.TrackBarGetSnapToFrames());
        } else if (id == kDeleteSelectedId) {
            m_bar.TrackBarDeleteSelectedKeys();
            return true;
        } else if (id == kGoToTimeId) {
            CmdSetTime(m_clickTime, 1, 1);
        } else if (id == kDeleteAllId) {
            DeleteAll();
            return true;
        } else if (const MenuEntry* e = Chosen(m_keys, id, kDeleteKeyFirstId)) {
            theHold.Begin();
            e->anim->DeleteKeyByIndex(e->key);
            theHold.Accept(TrackBarString(kDeleteKeysLabel));
            return true;
        } else if (const MenuEntry* e = Chosen(m_keys, id, kKeyFirstId)) {
            // The keys of the filtered tracks are deselected first, so that the clicked key is the
            // only one selected among them when its editor opens.
            DeselectEveryKey none;
            m_bar.EnumTrackBarKeys(none, true);
            e->anim->SelectKeyByIndex(e->key, TRUE);
            Edit(*e);
            return true;
        } else if (const MenuEntry* e = Chosen(m_controllers, id, kControllerFirstId)) {
            Edit(*e);
        }
        return false;
    }

    // The entry of a menu id; null when the id is not one of the table's or
    // its animatable (or key) has gone.
    const MenuEntry* Chosen(const std::vector<MenuEntry>& entries, UINT id, UINT firstId)
    {
        // `id` is unsigned, so the lower bound is tested before the subtraction, which would
        // otherwise wrap. Id 1003 with base 1000 gives entry 3. The pointer returned stays valid
        // because the tables do not change after Collect.
        if (id < firstId || id - firstId >= entries.size())
            return nullptr;
        const MenuEntry& e = entries[id - firstId];
        return StillThere(e) ? &e : nullptr;
    }

    bool StillThere(const MenuEntry& e)
    {
        // One walk serves the whole run: it is made at the first question, after the menu has
        // closed, and reused for each entry DeleteAll asks about.
        if (!m_reachedKnown) {
            ReachedAnimatables reached;
            m_bar.EnumTrackBarKeys(reached, false);
            m_reached = std::move(reached.reached);
            m_reachedKnown = true;
        }
        // The address is looked up first, and only when the walk has met it is the animatable
        // itself asked for its key count. Controller entries, with key -1, need no such check.
        return m_reached.count(e.anim) && (e.key < 0 || e.key < e.anim->NumKeys());
    }

    void Edit(const MenuEntry& e)
    {
        // An entry for the node itself has no parent, and a parent may give no dimension; both
        // cases fall back on defaultDim.
        ParamDimension* dim = e.parent ? e.parent->GetParamDimension(e.subNum) : nullptr;
        e.anim->EditTrackParams(CmdGetTime(), dim ? dim : defaultDim, e.text.c_str(), m_bar.GetWindow(),
                                GetCOREInterface(), kEditorFlags);
    }

    // Every key entry not listed before, each key once: within one
    // animatable from the highest index down, so that no deletion moves a
    // key still to go.
    void DeleteAll()
    {
        std::vector<std::pair<Animatable*, int>> doomed;
        for (const MenuEntry& e : m_keys) {
            if (!e.listedBefore && StillThere(e))
                doomed.emplace_back(e.anim, e.key);
        }
        // Sorting groups the pairs by animatable and puts equal ones side by side for std::unique.
        // Keys 2, 5 and 3 of one track go in the order 5, 3, 2. std::less orders unrelated
        // pointers consistently, which a plain < does not guarantee.
        std::sort(doomed.begin(), doomed.end(), [](const auto& a, const auto& b) {
            return a.first != b.first ? std::less<Animatable*>()(a.first, b.first) : a.second > b.second;
        });
        doomed.erase(std::unique(doomed.begin(), doomed.end()), doomed.end());
        // All the deletions share one hold, so a single undo brings them back.
        theHold.Begin();
        Animatable* evaluated = nullptr;
        for (const auto& [anim, key] : doomed) {
            // Thanks to the grouping, each animatable is evaluated once, before its first key
            // goes.
            if (anim != evaluated) {
                EvaluateBeforeKeyDelete(anim);
                evaluated = anim;
            }
            anim->DeleteKeyByIndex(key);
        }
        theHold.Accept(TrackBarString(kDeleteKeysLabel));
    }

    void ToggleDisplay(UINT id)
    {
        if (id == kShowFramesId)
            m_bar.TrackBarSetShowFrames(!m_bar.TrackBarGetShowFrames());
        else if (id == kShowRangeId)
            m_bar.TrackBarSetShowSelectionRange(!m_bar.TrackBarGetShowSelectionRange());
        else
            m_bar.TrackBarSetShowSound(!m_bar.TrackBarGetShowSound());
        // Switching a band changes the height the options ask for: adding the sound to the default
        // 27 gives 62.
        m_bar.RelayoutForOptions();
    }

    TrackBar& m_bar;
    POINT m_point;
    // Fixed in Collect, before the menu opens, so the jump goes to the time that was under the
    // click even if the range changes meanwhile.
    TimeValue m_clickTime = 0;
    std::vector<MenuEntry> m_controllers;
    std::vector<MenuEntry> m_keys;
    int m_selectedKeys = 0;
    std::set<Animatable*> m_reached;
    bool m_reachedKnown = false;
};

void TrackBar::TrackBarContextMenu(POINT point)
{
    TrackBarMenu menu(*this, point);
    menu.Run();
    m_cache.Clear();
}
