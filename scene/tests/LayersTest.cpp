// Layers: the manager's table and current layer, a layer's settings and
// nodes, the undo of a change of layer, the pick mode, the chunks and the
// layers a merge brings.
#include "SceneFixture.h"

#include <scene/Layers.h>
#include <services/neutral/NeutralSelectServices.h>

#include <modal/ModalQuestion.h>
#include <orvane/Hold.h>
#include <orvane/testing/MemoryChunks.h>

#include <memory>
#include <string>
#include <vector>

namespace scenetest {
namespace {

// Receives the steps the hold hands over and keeps each with its name. The vector owns the steps,
// so a test can call Undo and Redo on them by hand for as long as this object lives.
struct TakenSteps {
    std::vector<std::unique_ptr<HoldStep>> steps;
    std::vector<std::string> names;
    // Static because the sink is a plain function pointer; the object travels through the context
    // argument. A null name is stored as an empty string, so steps and names keep the same length
    // and share an index.
    static void Take(HoldStep* step, const char* name, void* context)
    {
        auto* self = static_cast<TakenSteps*>(context);
        self->steps.emplace_back(step);
        self->names.push_back(name ? name : "");
    }
};

// Stands in for the scene's selection and for picking under the mouse: tests fill `nodes` and
// `hit`, then read back what the layer code selected.
class LayerSelection : public NeutralSelectServices {
  public:
    // The returned pointer is only a non-null token. The two methods below ignore it and read
    // `nodes`, so nothing may dereference it as a real NodeSelection.
    NodeSelection* GetSelectionSet() override { return reinterpret_cast<NodeSelection*>(this); }
    int NodeSelGetCount(NodeSelection*) override { return static_cast<int>(nodes.size()); }
    INode* NodeSelGetNode(NodeSelection*, int i) override { return nodes[i]; }
    int SelectNode(INode* node, int, int, int wholeGroups) override
    {
        selected.push_back(node);
        groups = wholeGroups;
        return 1;
    }
    // Only x decides a hit; y and the filter are ignored. With the default hitX of -1, a point
    // inside a window finds nothing.
    INode* HitNodeAtPoint(HWND, TimeValue, int x, int, int, HitNodeFilter*) override
    {
        return x == hitX ? hit : nullptr;
    }
    std::vector<INode*> nodes;
    std::vector<INode*> selected;
    int groups = -1;
    INode* hit = nullptr;
    int hitX = -1;
};

class LayersTest : public SceneFixture {
  protected:
    // The selection services go in before the layers are reset, and the reset leaves one layer,
    // named "0", which is also the current one. The tests' layer counts include it.
    void SetUp() override
    {
        SceneFixture::SetUp();
        InstallSelectServices(&m_selection);
        m_manager = static_cast<LayerManager*>(GetLayerManager());
        m_manager->ResetLayers(0);
    }
    // A sink's context is a local of the test body, already destroyed when this runs, so the sink
    // is taken out before anything else is torn down.
    void TearDown() override
    {
        theHold.SetStepSink(nullptr, nullptr);
        InstallSelectServices(nullptr);
        SceneFixture::TearDown();
    }
    // The node has no layer before this, so the attachment leaves no undo step behind.
    Node* NodeOn(const char* name, LayerInterface* layer)
    {
        Node* node = NewTestNode(name);
        layer->AttachNode(node);
        return node;
    }

    LayerManager* m_manager = nullptr;
    LayerSelection m_selection;
};

TEST_F(LayersTest, NewLayersAreNumberedByTheTableAndNamesMatchInAnyCase)
{
    EXPECT_EQ(m_manager->CountLayers(), 1);
    EXPECT_STREQ(m_manager->FirstLayer()->LayerName(), "0");
    EXPECT_EQ(m_manager->CurrentLayer(), m_manager->FirstLayer());

    EXPECT_STREQ(m_manager->NewLayer()->LayerName(), "Layer1");
    EXPECT_STREQ(m_manager->NewLayer()->LayerName(), "Layer2");
    // The name differs in case from "Layer1", and the result is the number of layers removed.
    EXPECT_EQ(m_manager->RemoveLayerByName("LAYER1"), 1);
    EXPECT_EQ(m_manager->LayerByName("Layer1"), nullptr);
    // The emptied entry still counts towards the next name.
    EXPECT_STREQ(m_manager->NewLayer()->LayerName(), "Layer3");
    // The count skips the emptied entry: "0", Layer2 and Layer3 remain.
    EXPECT_EQ(m_manager->CountLayers(), 3);

    // "layer2" clashes with Layer2 because case is ignored. A refused layer stays the caller's,
    // which is why the test deletes it.
    auto* clash = new BaseLayer("layer2");
    EXPECT_FALSE(m_manager->InsertLayer(clash));
    clash->DeleteThis();
    EXPECT_EQ(m_manager->LayerByName("nothing"), nullptr);
    m_manager->MakeLayerCurrent("nothing");
    EXPECT_EQ(m_manager->CurrentLayer(), m_manager->FirstLayer());
    m_manager->MakeLayerCurrent("layer3");
    EXPECT_STREQ(m_manager->CurrentLayer()->LayerName(), "Layer3");

    int layers = 0;
    // The caller owns the iterator. Its walk must agree with CountLayers and so pass over the
    // emptied entry too.
    std::unique_ptr<LayerIterator> it(m_manager->NewLayerIterator());
    for (it->Start(); !it->AtEnd(); it->Next())
        ++layers;
    EXPECT_EQ(layers, 3);
}

TEST_F(LayersTest, TheFirstTheCurrentAndAnOccupiedLayerAreKeptWithAWarning)
{
    LayerInterface* busy = m_manager->NewLayer();
    NodeOn("Box01", busy);
    LayerInterface* current = m_manager->NewLayer();
    m_manager->MakeLayerCurrent(current->LayerName());
    const std::string busyName = busy->LayerName().data();
    const std::string currentName = current->LayerName().data();
    // One name for each reason to refuse: "0" is the first layer, busyName holds Box01, and
    // currentName is the current layer.
    for (const std::string& name : {std::string("0"), busyName, currentName}) {
        SCOPED_TRACE(name);
        // The answer must be queued before the removal, which asks its question during the call.
        // Taking the transcript empties it, so each round sees exactly one question.
        Modal::QueueAnswer(IDOK);
        EXPECT_EQ(m_manager->RemoveLayerByName(name.c_str()), 0);
        const std::vector<ModalQuestion> asked = Modal::TakeTranscript();
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].style & MB_ICONWARNING, UINT(MB_ICONWARNING));
    }
    EXPECT_EQ(m_manager->CountLayers(), 3);
    // An unknown name deletes nothing and asks nothing.
    EXPECT_EQ(m_manager->RemoveLayerByName("nothing"), 0);
    EXPECT_TRUE(Modal::TakeTranscript().empty());
}

TEST_F(LayersTest, TheColourGoesToTheNodesAndTheOtherSettingsStayInTheLayer)
{
    LayerInterface* layer = m_manager->NewLayer();
    Node* a = NodeOn("a", layer);
    Node* b = NodeOn("b", layer);
    Node* other = NewTestNode("other");
    other->SetWireColour(0x00010203);
    layer->SetLayerColor(0x00123456);
    EXPECT_EQ(a->GetWireColour(), 0x00123456u);
    EXPECT_EQ(b->GetWireColour(), 0x00123456u);
    EXPECT_EQ(other->GetWireColour(), 0x00010203u);
    // Hiding or freezing the layer is not copied to its nodes, unlike the colour; their own flags
    // stay clear.
    layer->SetHiddenFlag(1);
    layer->SetFrozenFlag(1);
    EXPECT_FALSE(a->IsNodeHidden());
    EXPECT_FALSE(a->IsNodeFrozen());
    EXPECT_TRUE(layer->HasNodes());

    // `render` picks the word that holds the bit, render or display. `inverted` marks a setting
    // whose bit is set while the setting is off.
    struct Case {
        const char* what;
        void (*set)(LayerInterface*, int);
        int (*get)(LayerInterface*);
        bool render;
        DWORD bit;
        bool inverted;
    };
    const Case cases[] = {
        {"primary visibility", [](LayerInterface* l, int v) { l->SetPrimaryVisible(v); },
         [](LayerInterface* l) { return l->PrimaryVisible(); }, true, 0x10000000, true},
        {"secondary visibility", [](LayerInterface* l, int v) { l->SetSecondaryVisible(v); },
         [](LayerInterface* l) { return l->SecondaryVisible(); }, true, 0x20000000, true},
        {"box", [](LayerInterface* l, int v) { l->SetBoxFlag(v); }, [](LayerInterface* l) { return l->BoxFlag(); },
         false, 0x00400000, false},
        {"inherit visibility", [](LayerInterface* l, int v) { l->SetInheritVisibilityFlag(v); },
         [](LayerInterface* l) { return l->InheritVisibilityFlag(); }, true, 0x00004000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int on : {0, 1}) {
            c.set(layer, on);
            EXPECT_EQ(c.get(layer), on);
            const BOOL bitSet = c.render ? layer->TestRenderBits(c.bit) : layer->TestDisplayBits(c.bit);
            // Primary visibility set to 0 must set 0x10000000, and 1 must clear it; the box flag
            // set to 1 must set 0x00400000.
            EXPECT_EQ(bitSet != FALSE, c.inverted ? on == 0 : on == 1);
        }
    }
    layer->SetThreeWayValue(2);
    EXPECT_EQ(layer->ThreeWayValue(), 2);
    // A value out of range becomes 0; it does not leave the earlier 2 in place.
    layer->SetThreeWayValue(7);
    EXPECT_EQ(layer->ThreeWayValue(), 0);
    EXPECT_FALSE(layer->TestRenderBits(0x00040800));
}

TEST_F(LayersTest, DisplayModesMapTheDisplayLevelWord)
{
    BaseLayer* layer = static_cast<BaseLayer*>(m_manager->FirstLayer());
    // `applied` is what the mode makes of the given limits; `built` is what it yields without
    // them.
    struct Case {
        DWORD mode;
        DWORD limits;
        DWORD applied;
        DWORD built;
    };
    // Mode 0 passes 0x0F through and builds 0. Mode 4 depends on the incoming limits: 0x00 gives
    // 0x3A but 0x01 gives 0x1E, while the built value stays 0x3A. Modes 3 and 7 build the applied
    // value of their row plus 0x2000.
    const Case cases[] = {
        {0, 0x0F, 0x0F, 0},    {1, 0x0A, 0x2001, 0x2001}, {2, 0x200B, 0x11, 0x11}, {4, 0x00, 0x3A, 0x3A},
        {4, 0x01, 0x1E, 0x3A}, {3, 0x0A, 0x11, 0x2011},   {7, 0x0A, 0x3A, 0x203A},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " limits " << c.limits);
        layer->SetDisplayMode(c.mode);
        EXPECT_EQ(layer->ApplyDisplayMode(c.limits), c.applied);
        EXPECT_EQ(layer->DisplayModeLimits(), c.built);
    }
    // The layer belongs to the manager, not to this test, so its mode is put back.
    layer->SetDisplayMode(0);
}

TEST_F(LayersTest, AChangeOfLayerIsOneUndoStepUnlessTheCallerHolds)
{
    TakenSteps taken;
    theHold.SetStepSink(&TakenSteps::Take, &taken);
    LayerInterface* first = m_manager->FirstLayer();
    LayerInterface* second = m_manager->NewLayer();
    Node* node = NodeOn("Box01", first);
    EXPECT_TRUE(taken.steps.empty()) << "joining a first layer is no step";

    second->AttachNode(node);
    ASSERT_EQ(taken.steps.size(), 1u);
    EXPECT_EQ(taken.names[0], "Change Layers");
    EXPECT_EQ(GetNodeLayer(node), second);
    // The step must restore the layer in both directions, as GetNodeLayer shows after each call.
    taken.steps[0]->Undo();
    EXPECT_EQ(GetNodeLayer(node), first);
    taken.steps[0]->Redo();
    EXPECT_EQ(GetNodeLayer(node), second);

    // Inside a caller's hold the change joins the caller's step.
    theHold.Begin();
    first->AttachNode(node);
    // AttachNode must neither accept nor close a hold it did not open; the step reaches the sink
    // only at the caller's Accept, under the caller's name.
    EXPECT_TRUE(theHold.Holding());
    theHold.Accept("Move To Layer");
    ASSERT_EQ(taken.steps.size(), 2u);
    EXPECT_EQ(taken.names[1], "Move To Layer");
    taken.steps[1]->Undo();
    EXPECT_EQ(GetNodeLayer(node), second);
}

TEST_F(LayersTest, TheSelectionAndThePickMakeALayerCurrent)
{
    LayerInterface* one = m_manager->NewLayer();
    LayerInterface* two = m_manager->NewLayer();
    Node* a = NodeOn("a", one);
    Node* b = NodeOn("b", one);
    Node* c = NodeOn("c", two);

    // Nodes a and c lie on different layers, so no single layer can be chosen; a and b below share
    // one.
    m_selection.nodes = {a, c};
    m_manager->CurrentLayerFromSelection();
    EXPECT_EQ(m_manager->CurrentLayer(), m_manager->FirstLayer()) << "layers differ: no change";
    m_selection.nodes = {a, b};
    m_manager->CurrentLayerFromSelection();
    EXPECT_EQ(m_manager->CurrentLayer(), one);

    one->SelectLayerNodes();
    EXPECT_EQ(m_selection.selected.size(), 2u);
    // The layer's nodes are selected with whole groups.
    EXPECT_EQ(m_selection.groups, TRUE);

    PickModeCallback* pick = m_manager->PickMode();
    m_selection.hit = c;
    m_selection.hitX = 10;
    // x = 10 equals hitX and finds c; x = 11 finds no node, so the pick misses.
    EXPECT_TRUE(pick->HitTest(nullptr, nullptr, nullptr, IPoint2(10, 0), 0));
    EXPECT_FALSE(pick->HitTest(nullptr, nullptr, nullptr, IPoint2(11, 0), 0));
    EXPECT_TRUE(pick->GetFilter()->Filter(a));
}

TEST_F(LayersTest, ALayerRoundTripsItsChunksAndAMergedNameDissolvesIntoTheLayerThere)
{
    // This layer is never inserted into the manager, so its name is still free when the loaded
    // copy arrives, and the test deletes it at the end.
    auto* saved = new BaseLayer("Walls");
    saved->SetLayerColor(0x00ABCDEF);
    saved->SetDisplayMode(4);
    saved->SetBoxFlag(1);
    saved->SetPrimaryVisible(0);
    saved->SetFloatValue1(0, 2.5f);
    saved->SetFloatValue2(0, 0.5f);
    saved->SetFlagValue(0, 0);
    MemorySave out;
    ASSERT_EQ(saved->Save(&out), IO_OK);
    std::vector<USHORT> ids;
    for (const Chunk& c : out.TopChunks())
        ids.push_back(c.id);
    // The order of the chunks is checked as well as their ids: 0x1030 comes before 0x1020.
    EXPECT_EQ(ids, (std::vector<USHORT>{0x1000, 0x1010, 0x1030, 0x1020, 0x1040, 0x1050, 0x1060}));

    // A layer read from a merge whose name is new joins the manager.
    auto* loaded = new BaseLayer;
    MemoryLoad in(out.bytes);
    ASSERT_EQ(loaded->Load(&in), IO_OK);
    // The merge is settled in the post-load step, so the manager is asked for the layer only after
    // it.
    in.RunPostLoad();
    EXPECT_STREQ(loaded->LayerName(), "Walls");
    EXPECT_EQ(loaded->LayerColor(), 0x00ABCDEFu);
    EXPECT_EQ(loaded->DisplayMode(), 4u);
    EXPECT_EQ(loaded->BoxFlag(), 1);
    EXPECT_EQ(loaded->PrimaryVisible(), 0);
    EXPECT_EQ(loaded->FloatValue1(0, 0), 2.5f);
    EXPECT_EQ(loaded->FloatValue2(0), 0.5f);
    EXPECT_EQ(loaded->FlagValue(0), 0);
    EXPECT_EQ(m_manager->LayerByName("walls"), loaded);

    // A second one of that name dissolves: its node joins the first.
    auto* again = new BaseLayer;
    MemoryLoad second(out.bytes);
    ASSERT_EQ(again->Load(&second), IO_OK);
    // The node joins between Load and the post-load step, so the dissolving layer has a node to
    // hand over.
    Node* merged = NodeOn("merged", again);
    second.RunPostLoad();
    EXPECT_EQ(GetNodeLayer(merged), loaded);
    // Layer "0" and the first "Walls"; the second one added nothing.
    EXPECT_EQ(m_manager->CountLayers(), 2);
    saved->DeleteThis();
}

} // namespace
} // namespace scenetest
