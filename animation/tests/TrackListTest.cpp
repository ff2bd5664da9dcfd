// The track list over a small scene of real nodes: the walk through open
// entries, the filter words, the selection passes, names, staleness and the
// row selection.
#include <animation/intern/TrackList.h>
#include <animation/intern/TrackViewLayout.h>
#include <animation/tests/TestPluginTracks.h>

#include <scene/Node.h>
#include <services/neutral/NeutralSelectServices.h>

#include <holdra/ParamBlock.h>
#include <orvane/Control.h>
#include <orvane/TreeEntries.h>
#include <orvane/builtin/TrackViewNode.h>
#include <orvane/CustAttrib.h>
#include <orvane/services/TrackView.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A view without windows that counts what the list asks of it.
class CountingView : public TrackListView {
  public:
    void InvalidateKeyPanes() override { ++keyRepaints; }
    void InvalidateLabelPanes() override { ++labelRepaints; }
    int keyRepaints = 0;
    int labelRepaints = 0;
};

// A plain animatable with a chosen superclass and leaf sub-animatables.
class Leafy : public ReferenceTarget {
  public:
    // The slots start as null pointers. They hold plain pointers, not references: whoever calls
    // SetSub keeps the animatable alive.
    Leafy(SClass_ID super, int subs) : m_super(super), m_subs(subs) {}
    SClass_ID SuperClassID() override { return m_super; }
    int NumSubs() override { return static_cast<int>(m_subs.size()); }
    Animatable* SubAnim(int i) override { return m_subs[static_cast<size_t>(i)]; }
    CStr SubAnimName(int i) override { return CStr(("sub" + std::to_string(i)).c_str()); }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
    void SetSub(int i, Animatable* a) { m_subs[static_cast<size_t>(i)] = a; }

  private:
    SClass_ID m_super;
    std::vector<Animatable*> m_subs;
};

// Selecting a node sets its selected bit, as the scene's selection does.
class SelectingNodes : public NeutralSelectServices {
  public:
    // Installs itself for the life of the fixture and takes itself out again, so that no later
    // test calls a destroyed service.
    SelectingNodes() { InstallSelectServices(this); }
    ~SelectingNodes() override { InstallSelectServices(nullptr); }
    // This refuses no node, so a hidden or frozen node that stays unselected was turned down by
    // the list before it got here.
    int SelectNode(INode* node, int, int, int) override
    {
        static_cast<Node*>(node)->SetNodeSelectedBit();
        return 1;
    }
    int ClearSelection(int, int, int) override { return 1; }
};

// world ─┬─ a ── a1
//        ├─ b (hidden) ── b1
//        └─ c (frozen)
class TrackListTest : public testing::Test {
  protected:
    void SetUp() override
    {
        world = NewNode("world");
        a = NewNode("a");
        a1 = NewNode("a1");
        b = NewNode("b");
        b1 = NewNode("b1");
        c = NewNode("c");
        world->LinkChild(a);
        world->LinkChild(b);
        world->LinkChild(c);
        a->LinkChild(a1);
        b->LinkChild(b1);
        b->SetNodeHidden(TRUE);
        c->SetNodeFrozen(TRUE);
        view.root = world;
        view.treeEntryId = 0x2;
        view.filter[0] = 0x01F7FFF8;
        // The flag for visible objects is off at the start, so hidden b has a row unless a test
        // turns the flag on.
        view.filter[1] = 0x0000FFC0 & ~TVF_VISIBLE_OBJECTS;
    }
    void TearDown() override
    {
        // Children go before their parents, so no node is deleted with a child still linked to it.
        for (Node* n : {a1, b1, a, b, c, world})
            n->DeleteThis();
    }
    Node* NewNode(const char* name)
    {
        Node* node = new Node;
        node->NodeInitTransform(FALSE);
        node->SetNodeNameRaw(name);
        return node;
    }
    // In OpenTreeEntry 0 opens the child nodes of an entry, and 1, used further down, its
    // sub-tracks.
    void OpenAllNodes()
    {
        for (Node* n : {world, a, b, c, a1, b1})
            OpenTreeEntry(n, 0, view.treeEntryId);
    }
    std::vector<std::string> Names(TrackList& list)
    {
        // A name is indented by one blank per level, so a single comparison checks order and depth
        // together.
        std::vector<std::string> names;
        for (int i = 0; i < list.Count(); ++i)
            names.push_back(std::string(list.GetTrackItem(i).depth, ' ') + list.GetTrackItem(i).Name(false).data());
        return names;
    }

    SelectingNodes selecting;
    CountingView view;
    Node *world, *a, *a1, *b, *b1, *c;
};

TEST_F(TrackListTest, RowsFollowTheOpenEntriesOfTheirOwnViewOnly)
{
    TrackList list(view);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"world"}));

    OpenTreeEntry(world, 0, view.treeEntryId);
    list.RebuildTrackList();
    EXPECT_EQ(Names(list), (std::vector<std::string>{"world", " a", " b", " c"}));
    EXPECT_TRUE(list.GetTrackItem(0).flags & kTrackItemChildrenOpen);
    EXPECT_TRUE(list.GetTrackItem(1).flags & kTrackItemNode);

    // Another view's entries change nothing here.
    OpenTreeEntry(a, 0, 0x4);
    list.RebuildTrackList();
    EXPECT_EQ(list.Count(), 4);

    // No call to RebuildTrackList follows: after a toggle the list comes up to date by itself.
    list.ToggleTrackTreeEntry(1, 0);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"world", " a", "  a1", " b", " c"}));
    list.ToggleTrackTreeEntry(1, 0);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"world", " a", " b", " c"}));
}

TEST_F(TrackListTest, FilterRulesAnswerShowSkipOrLookUnder)
{
    // The filter goes by the slot as well as the type: this one float controller is asked about as
    // slot 0 and as slot 1 of the node, and it answers to the visibility flag in slot 0 alone.
    Control* vis = NewDefaultFloatController();
    a->AssignController(vis, 0);
    Control* tm = a->GetTMController();
    Control* pos = tm->GetPositionController();
    Control* rot = tm->GetRotationController();
    Control* scl = tm->GetScaleController();
    Leafy sound(SOUNDOBJ_CLASS_ID, 0), note(NOTETRACK_CLASS_ID, 0), map(TEXMAP_CLASS_ID, 0), mtl(MATERIAL_CLASS_ID, 0),
        other(REF_TARGET_CLASS_ID, 0);
    // The axis flags need a position controller with X, Y and Z sub-tracks, which this one has.
    // The last row of the table shows that a position without them is left alone by those flags.
    Control* axes = NewTestPluginControl(CTRL_POSITION_CLASS_ID, kAxisPositionClassA);
    ASSERT_NE(axes, nullptr);
    Animatable* x = axes->SubAnim(0);
    Animatable* y = axes->SubAnim(1);
    Animatable* z = axes->SubAnim(2);
    // The answers are 1 for show, 0 for skip, and -1 for a track that is not listed itself while
    // the walk goes on below it. word picks which of the two filter words the bit lies in.
    const struct {
        const char* what;
        Animatable* anim;
        Animatable* client;
        int subNum;
        int word;
        DWORD bit;
        int withBit;
        int withoutBit;
    } cases[] = {
        {"objects", a, world, 0, 1, TVF_OBJECTS, 1, 0},
        {"transforms", tm, a, 2, 0, TVF_TRANSFORMS, 1, 0},
        {"position", pos, tm, 0, 1, TVF_POSITION, 1, 0},
        {"rotation", rot, tm, 1, 1, TVF_ROTATION, 1, 0},
        {"scale", scl, tm, 2, 1, TVF_SCALE, 1, 0},
        {"visibility at 0", vis, a, 0, 0, TVF_VISIBILITY_TRACKS, 1, 0},
        {"float at 1 is no visibility", vis, a, 1, 0, TVF_VISIBILITY_TRACKS, 1, 1},
        {"note tracks", &note, &other, 0, 0, TVF_NOTE_TRACKS, 1, 0},
        {"sound", &sound, &other, 0, 0, TVF_SOUND, 1, 0},
        {"maps", &map, &other, 0, 0, TVF_MATERIALS_MAPS, 1, 0},
        {"materials", &mtl, &other, 0, 0, TVF_MATERIALS_MAPS | TVF_MATERIAL_PARAMETERS, 1, 0},
        {"animated only", pos, tm, 0, 0, TVF_ANIMATED_TRACKS, 0, 1},
        {"selected tracks look under", pos, tm, 0, 0, TVF_SELECTED_TRACKS, -1, 1},
        {"hide geometry without an object", a, world, 0, 1, TVF_HIDE_GEOMETRY, 1, 1},
        {"X of a position", x, axes, 0, 1, TVF_CURVE_X, 1, 0},
        {"Y of a position", y, axes, 1, 1, TVF_CURVE_Y, 1, 0},
        {"Z of a position", z, axes, 2, 1, TVF_CURVE_Z, 1, 0},
        {"X is not Y", x, axes, 0, 1, TVF_CURVE_Y, 1, 1},
        {"a position without axis tracks", pos, tm, 0, 1, TVF_CURVE_X, 1, 1},
    };
    // Both words are put back for each row, so a flag changed by one cannot affect the next. A row
    // is asked with its flag set and then cleared, so 1 and 1 means that the flag has no say over
    // that track.
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        view.filter[0] = 0x01F7FFF8;
        view.filter[1] = 0x0000FFC0;
        view.SetTrackFilterFlag(k.bit, k.word);
        EXPECT_EQ(view.PassesTrackFilter(k.anim, k.client, k.subNum), k.withBit);
        view.ClearTrackFilterFlag(k.bit, k.word);
        EXPECT_EQ(view.PassesTrackFilter(k.anim, k.client, k.subNum), k.withoutBit);
    }
    EXPECT_EQ(view.PassesTrackFilter(world, nullptr, 0), 1) << "the origin always shows";

    // The scene's hidden folder shows once it holds a track; a folder of
    // the user's shows empty.
    ITrackViewNode* hidden = CreateITrackViewNode(TRUE);
    ITrackViewNode* shown = CreateITrackViewNode(FALSE);
    EXPECT_EQ(view.PassesTrackFilter(hidden, &other, 1), 0);
    EXPECT_EQ(view.PassesTrackFilter(shown, &other, 1), 1);
    hidden->AddController(NewDefaultFloatController(), "Track", Class_ID(0x7E57, 1));
    EXPECT_EQ(view.PassesTrackFilter(hidden, &other, 1), 1);
    hidden->DeleteThis();
    shown->DeleteThis();

    Class_ID cid = pos->ClassID();
    // A hidden type is the superclass together with both halves of the class id. The superclass
    // alone does not hide a track, as the 0x7E57 entry below shows.
    view.hiddenControllerTypes.push_back({pos->SuperClassID(), cid.PartA(), cid.PartB()});
    EXPECT_EQ(view.PassesTrackFilter(pos, tm, 0), 0);

    // A parameter without a controller hides with its default controller's
    // type; one with a controller of another type still shows.
    const ParamBlockDesc desc(PARAMETER_BLOCK_CLASS_ID, {{0, TYPE_FLOAT}, {1, TYPE_FLOAT}});
    auto* block = new ParamBlock(&desc);
    Control* own = NewDefaultFloatController();
    block->SetController(1, own, FALSE);
    // Parameter 0 has no controller, so the block and the parameter number settle the answer:
    // &other stays the same through the three calls while the result changes with the hidden
    // types.
    EXPECT_EQ(view.PassesTrackFilter(&other, block, 0), 1);
    Control* probe = NewDefaultFloatController();
    const Class_ID floatClass = probe->ClassID();
    probe->DeleteThis();
    view.hiddenControllerTypes.push_back({CTRL_FLOAT_CLASS_ID, floatClass.PartA(), floatClass.PartB()});
    EXPECT_EQ(view.PassesTrackFilter(&other, block, 0), 0);
    // The real float type has to come off the list again: own is of that type and must show at the
    // end.
    view.hiddenControllerTypes.pop_back();
    view.hiddenControllerTypes.push_back({CTRL_FLOAT_CLASS_ID, 0x7E57, 0});
    EXPECT_EQ(view.PassesTrackFilter(&other, block, 0), 1);
    EXPECT_EQ(view.PassesTrackFilter(own, block, 1), 1);
    block->DeleteThis();
    axes->DeleteThis();
}

TEST_F(TrackListTest, SelectedTracksListDescendantsOfUnlistedTracks)
{
    OpenAllNodes();
    view.SetTrackFilterFlag(TVF_SELECTED_TRACKS, 0);
    // An entry holds the track, its owner and the slot, the same three values the filter is asked
    // with.
    view.SelectedTracks().push_back({a1, a, 0});
    TrackList list(view);
    // world passes as the origin; a is not listed but what is under it is.
    EXPECT_EQ(Names(list), (std::vector<std::string>{"world", "  a1"}));
}

TEST_F(TrackListTest, SelectedObjectsFlattenTheSelectedNodes)
{
    view.SetTrackFilterFlag(TVF_SELECTED_OBJECTS, 0);
    TrackList list(view);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"world"}));

    // The rows are rebuilt by hand after the bit is set. No entry is open in this test, yet a1
    // appears right under the root, at depth 1 and without its parent a.
    a1->SetNodeSelectedBit();
    list.RebuildTrackList();
    EXPECT_EQ(Names(list), (std::vector<std::string>{"world", " a1"}));
}

TEST_F(TrackListTest, VisibleObjectsDropHiddenNodesButKeepTheirVisibleChildren)
{
    OpenAllNodes();
    view.SetTrackFilterFlag(TVF_VISIBLE_OBJECTS, 1);
    TrackList list(view);
    // b1 stays at depth 2 although b has no row. c is listed, because freezing a node does not
    // hide it.
    EXPECT_EQ(Names(list), (std::vector<std::string>{"world", " a", "  a1", " b1", " c"}));
}

TEST_F(TrackListTest, DisplayNames)
{
    auto* host = new Leafy(REF_TARGET_CLASS_ID, 1);
    class Attribute : public CustAttrib {
      public:
        const char* GetName() override { return "Extra"; }
    };
    auto* attrib = new Attribute;
    host->AllocCustAttribContainer()->AppendCustAttrib(attrib);
    // This control is never put into host: the rows below take the track name from the client and
    // the slot, and just the type from the control itself.
    class NamedControl : public Control {
      public:
        SClass_ID SuperClassID() override { return CTRL_FLOAT_CLASS_ID; }
        void GetClassName(CStr& name) override { name = "Smooth Float"; }
        void GetValue(TimeValue, void*, Interval&, int) override {}
        void SetValue(TimeValue, void*, int, int) override {}
        RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
    } named;
    Animatable* pos = &named;
    Control* transform = a->GetTMController();
    // An attribute and a node give their own name; otherwise the client names the slot, and slot
    // -1 has no name to give. The type is added for controllers alone. A row without a client is
    // the root and reads "World", unless it is a node with a name of its own.
    const struct {
        TrackItem row;
        bool withType;
        std::string name;
    } cases[] = {
        {{attrib, host, 0, 0, 1}, false, "Extra"},
        {{a, world, 0, kTrackItemNode, 1}, false, "a"},
        {{pos, host, -1, 0, 1}, false, "Unnamed Track"},
        {{pos, host, 0, 0, 1}, false, "sub0"},
        {{pos, host, 0, 0, 1}, true, "sub0 : Smooth Float"},
        {{transform->SubAnim(1), transform, 1, 0, 1}, false, "Rotation"},
        {{host, host, 0, 0, 1}, true, "sub0"}, // no controller, no type
        {{host, nullptr, 0, 0, 0}, false, "World"},
        {{world, nullptr, 0, 0, 0}, false, "world"},
    };
    for (const auto& k : cases)
        EXPECT_EQ(k.row.Name(k.withType).data(), k.name);
    host->DeleteThis();
}

// A parameter block lists every parameter under its name, the one without
// a controller too, as an unassigned parameter row.
TEST_F(TrackListTest, ABlocksParametersAreListedByNameWithOrWithoutAController)
{
    const ParamBlockDesc desc(PARAMETER_BLOCK2_CLASS_ID,
                              {{1, TYPE_FLOAT, "Spin"}, {2, TYPE_RGBA, "Tint"}, {3, TYPE_BOOL, "Solid"}});
    auto* block = new ParamBlock(&desc);
    // SetController takes the parameter's index, not its id: 0 is "Spin", whose id is 1.
    block->SetController(0, NewDefaultFloatController(), FALSE);
    Leafy host(REF_TARGET_CLASS_ID, 1);
    host.SetSub(0, block);
    // Both levels have to be open, the host to show the block and the block to show its
    // parameters.
    OpenTreeEntry(&host, 1, view.treeEntryId);
    OpenTreeEntry(block, 1, view.treeEntryId);
    view.root = &host;
    TrackList list(view);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"World", " sub0", "  Spin", "  Tint", "  Solid"}));
    ASSERT_EQ(list.Count(), 5);
    // Rows 0 and 1 are the host and the block, so parameter p sits at row 2 + p. Spin alone was
    // given a controller.
    const bool unassigned[] = {false, true, true};
    for (int p = 0; p < 3; ++p)
        EXPECT_EQ(list.GetTrackItem(2 + p).IsUnassignedParam(), unassigned[p]) << p;
    block->DeleteThis();
}

TEST_F(TrackListTest, AnOversizedTreeStopsAtTheRowLimit)
{
    Leafy leaf(CTRL_FLOAT_CLASS_ID, 0);
    // The 40000 slots share one leaf, which makes a tree beyond the limit without creating 40000
    // objects.
    Leafy wide(REF_TARGET_CLASS_ID, 40000);
    for (int i = 0; i < 40000; ++i)
        wide.SetSub(i, &leaf);
    OpenTreeEntry(&wide, 1, view.treeEntryId);
    view.root = &wide;
    TrackList list(view);
    EXPECT_EQ(list.Count(), kMaxTrackRows);
}

TEST_F(TrackListTest, MessagesOnlyMarkTheRowsStaleAndSuspensionKeepsThem)
{
    OpenTreeEntry(world, 0, view.treeEntryId);
    TrackList list(view);
    ASSERT_EQ(list.Count(), 4);
    PartID part = PART_ALL;

    // While refreshing is suspended a message must leave the rows standing. It asks for no label
    // repaint either, as the total of 1 further down covers this call too.
    view.refreshSuspended = true;
    list.NotifyRefChanged(FOREVER, a, part, 0x20);
    EXPECT_TRUE(list.IsBuilt());
    view.refreshSuspended = false;

    list.NotifyRefChanged(FOREVER, a, part, 0x20);
    list.NotifyRefChanged(FOREVER, a, part, 0xf8);
    EXPECT_FALSE(list.IsBuilt());
    EXPECT_EQ(view.labelRepaints, 1) << "only the first message finds rows to drop";
    // Count() builds the rows anew when they are stale, so a burst of messages costs one rebuild,
    // at the next question.
    EXPECT_EQ(list.Count(), 4);
    EXPECT_TRUE(list.IsBuilt());
}

TEST_F(TrackListTest, AReplacedControllerIsSelectedAgainAfterTheRebuild)
{
    OpenTreeEntry(a, 1, view.treeEntryId);
    view.root = a;
    TrackList list(view);
    Control* tm = a->GetTMController();
    int row = list.FindTrackRow(tm, 0);
    ASSERT_GT(row, 0);
    list.ClickSelectTrack(row, true, false, false);
    ASSERT_EQ(view.RememberedSelection().size(), 1u);

    // The new controller has another address, so the selection cannot be found again by the
    // pointer; the owner and the slot, here 2, are what stays the same.
    Control* replacement = NewDefaultMatrix3Controller();
    a->AssignController(replacement, 2);
    list.RebuildTrackList();
    row = list.FindTrackRow(replacement, 0);
    ASSERT_GT(row, 0);
    EXPECT_TRUE(list.IsTrackRowSelected(row));
    // The remembered entry has to move on to the new controller too, or it would go on naming the
    // replaced one.
    EXPECT_EQ(view.RememberedSelection()[0].anim, replacement);
}

class Refusing : public TrackViewFilter {
  public:
    BOOL SelectTrack(Animatable* anim, Animatable*, int) override { return anim != refused; }
    Animatable* refused = nullptr;
};

TEST_F(TrackListTest, ClickRangeAndSameLevelSelection)
{
    OpenAllNodes();
    TrackList list(view);
    // world, a, a1, b, b1, c
    ASSERT_EQ(list.Count(), 6);
    // The deselecting row shows that a plain click adds to the selection: after clicks on 1 and 4,
    // taking away 4 leaves 1. The anchor then goes to the row still selected, while a range click
    // leaves it where the range began.
    const struct {
        const char* what;
        std::vector<int> before; // rows clicked plainly first
        int row;
        bool select, range, sameLevel;
        std::vector<int> selected;
        int anchor;
    } cases[] = {
        {"plain", {}, 2, true, false, false, {2}, 2},
        {"range without anchor is plain", {}, 3, true, true, false, {3}, 3},
        {"range from the anchor", {1}, 3, true, true, false, {1, 2, 3}, 1},
        {"range upwards", {4}, 2, true, true, false, {2, 3, 4}, 4},
        {"same level", {}, 1, true, false, true, {1, 3, 5}, 1},
        {"deselecting the anchor moves it", {1, 4}, 4, false, false, false, {1}, 1},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        // This has to drop the anchor as well: the first row leaves it at 2, and the second, a
        // range click on 3, would otherwise select 2 and 3.
        list.DeselectAllTracks();
        for (int r : k.before)
            list.ClickSelectTrack(r, true, false, false);
        list.ClickSelectTrack(k.row, k.select, k.range, k.sameLevel);
        std::vector<int> selected;
        for (int i = 0; i < list.Count(); ++i) {
            if (list.IsTrackRowSelected(i))
                selected.push_back(i);
        }
        EXPECT_EQ(selected, k.selected);
        EXPECT_EQ(list.Anchor(), k.anchor);
    }

    Refusing refusing;
    refusing.refused = a1;
    view.selectFilter = &refusing;
    list.DeselectAllTracks();
    list.ClickSelectTrack(2, true, false, false);
    EXPECT_FALSE(list.IsTrackRowSelected(2));
    EXPECT_EQ(list.Anchor(), 2) << "a refused row still anchors";
    // refusing ends with this test body while the view belongs to the fixture, so the pointer is
    // taken back; the click on row 4 also needs no filter in its way.
    view.selectFilter = nullptr;

    list.ClickSelectTrack(4, true, false, false);
    list.RebuildTrackList();
    EXPECT_TRUE(list.IsTrackRowSelected(4)) << "the selection survives a rebuild";
}

TEST_F(TrackListTest, NodeRowsNeverSelectTheRootFrozenOrHiddenNodes)
{
    OpenAllNodes();
    TrackList list(view);
    // world, a, a1, b (hidden), b1, c (frozen)
    list.ClickSelectNode(3, true, false);
    list.ClickSelectNode(5, true, false);
    EXPECT_FALSE(b->IsSelectedNode());
    EXPECT_FALSE(c->IsSelectedNode());
    // A node that is neither hidden nor frozen is clicked in the same way, which shows that the
    // two clicks above were refused and not simply without effect.
    list.ClickSelectNode(1, true, false);
    EXPECT_TRUE(a->IsSelectedNode());
    EXPECT_EQ(list.NodeAnchor(), 1);
}

TEST_F(TrackListTest, NamePatternsSelectTracksUnderMatchingNodes)
{
    OpenAllNodes();
    TrackList list(view);
    // The pattern becomes "A*" and case does not matter, so a and a1 match and world does not.
    list.SelectTracksByName("A");
    std::vector<int> rows;
    for (int i = 0; i < list.Count(); ++i) {
        if (list.IsTrackRowSelected(i))
            rows.push_back(i);
    }
    EXPECT_EQ(rows, (std::vector<int>{1, 2})) << "a and a1, the pattern gaining a star";

    // The part in brackets picks the nodes, the rest the tracks below them: b matches "b*", and b1
    // under it ends in 1. a1 ends in 1 too but lies below a. The call also replaces the earlier
    // selection, since rows 1 and 2 are no longer in it.
    list.SelectTracksByName("(b*)*1");
    rows.clear();
    for (int i = 0; i < list.Count(); ++i) {
        if (list.IsTrackRowSelected(i))
            rows.push_back(i);
    }
    EXPECT_EQ(rows, (std::vector<int>{4}));
}

} // namespace
