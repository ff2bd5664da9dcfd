// The trackbar's right-click menu over real nodes: what it lists under the
// click and how each choice acts.  The menu is answered through the
// controls' popup chooser, which also reads the menu as it was offered.
#include "TrackBarFixture.h"

#include <scene/Scene.h>

#include <orvane/controls/UIServices.h>
#include <orvane/builtin/SoundObj.h>

#include <functional>
#include <memory>

namespace slidertest {
namespace {

const TimeValue kMenuFrame = kTrackBarFrame;
const UINT kGoToTime = 11;
const UINT kDeleteSelected = 10;
const UINT kShowFrames = 6;
const UINT kFirstController = 200;
const UINT kFirstKey = 1000;
const UINT kFirstKeyDelete = 4000;
const UINT kDeleteAll = 5999;

// One item of a menu as offered: its text, state and id, or its submenu.
struct Item {
    std::string text;
    bool grey;
    bool checked;
    UINT id;
    std::vector<Item> sub;
};

std::vector<Item> ReadMenu(HMENU menu)
{
    std::vector<Item> items;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        char text[128] = {};
        MENUITEMINFOA info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_STRING | MIIM_FTYPE;
        info.dwTypeData = text;
        info.cch = sizeof text;
        GetMenuItemInfoA(menu, static_cast<UINT>(i), TRUE, &info);
        Item item{text, (info.fState & MFS_GRAYED) != 0, (info.fState & MFS_CHECKED) != 0, info.wID, {}};
        if (info.hSubMenu)
            item.sub = ReadMenu(info.hSubMenu);
        items.push_back(item);
    }
    return items;
}

const Item* Find(const std::vector<Item>& items, const std::string& text)
{
    for (const Item& item : items) {
        if (item.text == text)
            return &item;
    }
    return nullptr;
}

// The chooser's script: what the menu offered and what to answer.
std::vector<Item> s_offered;
std::function<UINT()> s_answer;

UINT ChooseFromScript(HMENU menu, HWND, POINT)
{
    s_offered = ReadMenu(menu);
    return s_answer ? s_answer() : 0;
}

// A position controller with an editor of its own and no keys: it records
// the editor's calls.
class EditorControl : public Control {
  public:
    SClass_ID SuperClassID() override { return CTRL_POSITION_CLASS_ID; }
    Class_ID ClassID() override { return Class_ID(0x7e570001, 0x2); }
    void GetValue(TimeValue, void*, Interval&, int) override {}
    void SetValue(TimeValue, void*, int, int) override {}
    int TrackParamsType() override { return TRACKPARAMS_WHOLE; }
    void EditTrackParams(TimeValue t, ParamDimension*, const char* title, HWND parent, Interface*, DWORD flags) override
    {
        edits.push_back(std::string(title) + " " + std::to_string(t) + " " + std::to_string(flags));
        owner = parent;
    }
    std::vector<std::string> edits;
    HWND owner = nullptr;
};

class TrackBarMenuTest : public TrackBarTest {
  protected:
    void SetUp() override
    {
        TrackBarTest::SetUp();
        m_previousChooser = SetPopupMenuChooser(ChooseFromScript);
    }
    void TearDown() override
    {
        SetPopupMenuChooser(m_previousChooser);
        s_offered.clear();
        s_answer = nullptr;
        SetDefaultSoundWaveform(FALSE);
        if (m_scene) {
            m_scene->Destroy();
            SetCurrentScene(nullptr);
        }
        TrackBarTest::TearDown();
    }

    // A selected node named `name` with position keys at the ticks.
    Control* KeyedNode(const char* name, std::initializer_list<TimeValue> ticks)
    {
        INode* node = NewNode();
        node->SetNodeNameRaw(name);
        Control* pos = node->GetTMController()->GetPositionController();
        AnimateOn();
        for (TimeValue t : ticks)
            pos->CreateKeys(t, KEY_CHANNEL_ALL);
        AnimateOff();
        m_selection.nodes.push_back(node);
        return pos;
    }

    // Right-clicks at the time's column and answers `id`.
    void ClickAt(TimeValue t, UINT id)
    {
        s_answer = [id] { return id; };
        const POINT point = {m_bar->Scale().TimeToX(t), 8};
        m_bar->TrackBarContextMenu(point);
    }

    static std::vector<TimeValue> Times(Control* c)
    {
        std::vector<TimeValue> out;
        for (int i = 0; i < c->NumKeys(); ++i)
            out.push_back(c->GetKeyTime(i));
        return out;
    }

    TrackBar* m_bar = nullptr;
    std::unique_ptr<Scene> m_scene;
    PopupMenuChooser m_previousChooser = nullptr;
};

// Up to ten keys under the click stand at the top of the menu, more go into
// "Key Properties"; a linear controller's keys have no editor (greyed).
TEST_F(TrackBarMenuTest, KeysUnderTheClickStandInlineUpToTenThenInASubmenu)
{
    struct Case {
        int nodes;
        bool inlineKeys;
    };
    for (const Case& c : {Case{3, true}, Case{10, true}, Case{11, false}}) {
        m_selection.nodes.clear();
        for (int i = 0; i < c.nodes; ++i)
            KeyedNode(("Box" + std::to_string(i)).c_str(), {20 * kMenuFrame, 60 * kMenuFrame});
        m_bar = MakeBar();
        ClickAt(20 * kMenuFrame, 0);
        const std::vector<Item>& menu = s_offered;
        ASSERT_FALSE(menu.empty());
        const std::vector<Item>& keys = c.inlineKeys ? menu : menu[0].sub;
        if (!c.inlineKeys) {
            EXPECT_EQ(menu[0].text, "Key Properties");
        }
        Control* tm = m_selection.nodes[0]->GetTMController();
        EXPECT_EQ(keys[0].text, std::string("Box0: ") + tm->SubAnimName(0).data()) << c.nodes;
        EXPECT_EQ(keys[0].id, kFirstKey);
        EXPECT_TRUE(keys[0].grey);
        EXPECT_EQ(keys[static_cast<size_t>(c.nodes) - 1].id, kFirstKey + c.nodes - 1);
        const size_t controllersAt = c.inlineKeys ? static_cast<size_t>(c.nodes) : 1;
        EXPECT_EQ(menu[controllersAt].text, "Controller Properties") << c.nodes;
        EXPECT_TRUE(menu[controllersAt].grey) << "no controller has an editor";
        const Item* remove = Find(menu, "Delete Key");
        ASSERT_TRUE(remove);
        EXPECT_EQ(remove->sub.size(), static_cast<size_t>(c.nodes) + 2); // the keys, a separator, "All"
        EXPECT_EQ(remove->sub.back().id, kDeleteAll);
        EXPECT_TRUE(Find(menu, "Delete Selected Keys")->grey);
    }
}

// With nothing under the click the key submenus are greyed and every
// choice of theirs does nothing.
TEST_F(TrackBarMenuTest, AnEmptySpotGreysTheKeyMenusAndGoToTimeSetsTheClickedFrame)
{
    Control* pos = KeyedNode("Box", {0});
    m_bar = MakeBar();
    ClickAt(40 * kMenuFrame, kFirstKeyDelete);
    EXPECT_TRUE(Find(s_offered, "Key Properties")->grey);
    EXPECT_TRUE(Find(s_offered, "Delete Key")->grey);
    EXPECT_EQ(Times(pos), std::vector<TimeValue>{0});
    m_log.clear();
    ClickAt(40 * kMenuFrame + 20, kGoToTime);
    EXPECT_EQ(m_log, std::vector<std::string>{"CmdSetTime " + std::to_string(40 * kMenuFrame)});
}

// "All" deletes each listed key once, two of one controller too, and
// passes over the entries of a controller listed before (an instance).
TEST_F(TrackBarMenuTest, DeleteAllTakesEachListedKeyOnceInOneUndoStep)
{
    Control* pos = KeyedNode("A", {10 * kMenuFrame, 10 * kMenuFrame + 40, 50 * kMenuFrame});
    INode* b = NewNode();
    b->GetTMController()->ReplaceReference(0, pos);
    m_selection.nodes.push_back(b);
    m_bar = MakeBar();
    ClickAt(10 * kMenuFrame, kDeleteAll);
    const std::vector<Item>& remove = Find(s_offered, "Delete Key")->sub;
    ASSERT_EQ(remove.size(), 6u);
    EXPECT_FALSE(remove[0].checked);
    EXPECT_FALSE(remove[1].checked);
    EXPECT_TRUE(remove[2].checked) << "the instance was listed before";
    EXPECT_TRUE(remove[3].checked);
    EXPECT_EQ(Times(pos), std::vector<TimeValue>{50 * kMenuFrame});
    EXPECT_EQ(m_steps.labels, std::vector<std::string>{"Delete Keys"});

    ClickAt(50 * kMenuFrame, kFirstKeyDelete);
    EXPECT_TRUE(Times(pos).empty());
    EXPECT_EQ(m_steps.labels.size(), 2u);
}

// An entry whose animatable went while the menu was open is passed over.
TEST_F(TrackBarMenuTest, AChoiceWhoseTrackWentMeanwhileDoesNothing)
{
    Control* pos = KeyedNode("A", {10 * kMenuFrame});
    m_bar = MakeBar();
    s_answer = [this] {
        m_selection.nodes.clear();
        return kFirstKeyDelete;
    };
    m_bar->TrackBarContextMenu(POINT{m_bar->Scale().TimeToX(10 * kMenuFrame), 8});
    EXPECT_EQ(Times(pos), std::vector<TimeValue>{10 * kMenuFrame});
    EXPECT_TRUE(m_steps.labels.empty());
}

// A controller with its own editor is listed under "Controller
// Properties"; choosing it opens the editor titled with the entry, owned by
// the trackbar.  A key entry selects its key alone first.
TEST_F(TrackBarMenuTest, PropertiesOpenTheEditorAndAKeyEntrySelectsItsKeyAlone)
{
    Control* pos = KeyedNode("A", {10 * kMenuFrame, 30 * kMenuFrame});
    pos->SelectKeyByIndex(1, TRUE);
    INode* node = NewNode();
    node->SetNodeNameRaw("Edited");
    auto* editor = new EditorControl;
    node->GetTMController()->ReplaceReference(0, editor);
    m_selection.nodes.push_back(node);
    m_bar = MakeBar();

    ClickAt(10 * kMenuFrame, kFirstController);
    const Item* controllers = Find(s_offered, "Controller Properties");
    ASSERT_TRUE(controllers && controllers->sub.size() == 1u);
    EXPECT_FALSE(controllers->grey);
    const std::string title = "Edited: " + std::string(node->GetTMController()->SubAnimName(0).data());
    EXPECT_EQ(controllers->sub[0].text, title);
    EXPECT_FALSE(Find(s_offered, "Delete Selected Keys")->grey);
    EXPECT_EQ(editor->edits, std::vector<std::string>{title + " 0 18"});
    EXPECT_EQ(editor->owner, m_bar->GetWindow());

    ClickAt(10 * kMenuFrame, kFirstKey);
    EXPECT_TRUE(pos->IsKeySelected(0));
    EXPECT_FALSE(pos->IsKeySelected(1));
    ClickAt(10 * kMenuFrame, kDeleteSelected);
    EXPECT_EQ(Times(pos), std::vector<TimeValue>{30 * kMenuFrame});
}

// A filter choice is checked the next time and rebuilds the keys; a display
// option changes the height and has the main window laid out again.
TEST_F(TrackBarMenuTest, FilterAndDisplayChoicesShowTheNextTime)
{
    KeyedNode("A", {10 * kMenuFrame});
    m_bar = MakeBar();
    ClickAt(10 * kMenuFrame, TRACKBAR_FILTER_MATERIAL);
    EXPECT_EQ(m_bar->TrackBarGetFilter(), TRACKBAR_FILTER_MATERIAL);
    EXPECT_EQ(m_bar->KeyCache().keys.Count(), 0);
    ClickAt(10 * kMenuFrame, 0);
    const std::vector<Item>& filter = Find(s_offered, "Filter")->sub;
    ASSERT_EQ(filter.size(), 5u);
    for (size_t i = 0; i < filter.size(); ++i)
        EXPECT_EQ(filter[i].checked, i == 4) << i;

    const int layouts = m_shell.layouts;
    ClickAt(10 * kMenuFrame, kShowFrames);
    EXPECT_FALSE(m_bar->TrackBarGetShowFrames());
    EXPECT_EQ(m_bar->TrackBarGetHeight(), 15);
    EXPECT_EQ(m_shell.layouts, layouts + 1);
    EXPECT_EQ(Ini("TrackBarShowFrames"), "0");
}

// "Show Sound Track" is offered only while the scene's sound object draws
// its waveform.
TEST_F(TrackBarMenuTest, ShowSoundTrackNeedsASoundObjectThatDrawsItsWaveform)
{
    m_scene = std::make_unique<Scene>();
    SetCurrentScene(m_scene.get());
    m_scene->Construct();
    m_bar = MakeBar();
    for (BOOL offered : {FALSE, TRUE}) {
        SetDefaultSoundWaveform(offered);
        ClickAt(0, 0);
        const Item* sound = Find(Find(s_offered, "Configure")->sub, "Show Sound Track");
        ASSERT_TRUE(sound);
        EXPECT_EQ(sound->grey, !offered);
    }
    ClickAt(0, 8);
    EXPECT_TRUE(m_bar->TrackBarGetShowSound());
    EXPECT_EQ(m_bar->TrackBarGetHeight(), 27 + 35);
    m_bar->TrackBarRedraw(TRUE); // the waveform draws into the band
}

} // namespace
} // namespace slidertest
