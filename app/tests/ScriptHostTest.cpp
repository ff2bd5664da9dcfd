// The program's side of the scripting engine's scene adapter: scripts
// reach the published panel interfaces, delete the selection, and cannot
// run a main command while no command has a script index.
#include <app/Application.h>
#include <app/PanelsIntern.h>
#include <app/ScriptHost.h>

#include <services/neutral/NeutralCmdPanelServices.h>
#include <services/neutral/NeutralFileServices.h>
#include <services/neutral/NeutralModeServices.h>
#include <services/neutral/NeutralMtlEditorServices.h>
#include <services/neutral/NeutralSelectServices.h>
#include <services/neutral/NeutralStatusServices.h>

#include <orvane/INode.h>
#include <orvane/builtin/Mtl.h>

#include <gtest/gtest.h>

#include <quenta/MacroRecorder.h>
#include <quenta/Quenta.h>
#include <quenta/ScriptHost.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// One object stands in for both the select and the status services, so calls from either land in
// one list and a test can compare their order as well as their content.
class ScriptNeighbours : public NeutralSelectServices, public NeutralStatusServices {
  public:
    std::vector<std::string> calls;
    void DeleteSelection(int a, int b) override
    {
        calls.push_back("delete " + std::to_string(a) + " " + std::to_string(b));
    }
    // BOOL is an int, so setVisible(false) is recorded as "status 0".
    void StatusSetVisible(BOOL visible) override { calls.push_back("status " + std::to_string(visible)); }
    int NodeSelGetCount(NodeSelection*) override { return static_cast<int>(selected.size()); }
    // There is no range check: i must be below NodeSelGetCount. The nodes belong to the test that
    // filled the list.
    INode* NodeSelGetNode(NodeSelection*, int i) override { return selected[static_cast<size_t>(i)]; }
    std::vector<INode*> selected;
};

// A node that keeps its wire colour and material in plain fields, so a test can read directly what
// a script line set. The material is a bare pointer that the node neither owns nor deletes.
class ColouredNode : public INode {
  public:
    DWORD GetWireColour() override { return colour; }
    void SetWireColour(DWORD rgb) override { colour = rgb; }
    Mtl* GetNodeMaterial() override { return material; }
    void SetNodeMaterial(Mtl* mtl) override { material = mtl; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
    DWORD colour = 0;
    Mtl* material = nullptr;
};

// The editor's slots: 1 a material, 2 a map, the rest empty; puts are
// recorded.
class SampleSlots : public NeutralMtlEditorServices {
  public:
    // Slots count from 0 here and from 1 in scripts: zirodMaterials[1] asks for slot 0, the
    // material, and zirodMaterials[2] for slot 1, the map.
    MtlBase* MtlEditorGetSlotMtl(int slot) override { return slot == 0 ? mtl : (slot == 1 ? map : nullptr); }
    // A put is recorded but does not change what the slots answer, so later lines still read the
    // same material and map. Whatever was put stays the test's to delete.
    void MtlEditorPutMtlToSlot(int slot, MtlBase* put) override { puts.emplace_back(slot, put); }
    MtlBase* mtl = nullptr;
    MtlBase* map = nullptr;
    std::vector<std::pair<int, MtlBase*>> puts;
};

// Puts the recording neighbours in place before the script host for each test. The services hold
// pointers to a member of the fixture, so TearDown must take them back before the fixture is
// destroyed.
class ScriptHost : public ::testing::Test {
  protected:
    void SetUp() override
    {
        InstallSelectServices(&m_neighbours);
        InstallStatusServices(&m_neighbours);
        InstallScriptHost();
    }
    void TearDown() override
    {
        quenta::QuentaSetHost(nullptr);
        InstallSelectServices(nullptr);
        InstallStatusServices(nullptr);
    }
    bool Run(const std::string& text)
    {
        // Clearing first keeps the message of an earlier failed line from satisfying the check of
        // a later one.
        m_error.clear();
        return quenta::RunScript(text, "test", m_error);
    }

    ScriptNeighbours m_neighbours;
    std::string m_error;
};

TEST_F(ScriptHost, ScriptsReachThePanelInterfacesAndDeleteTheSelection)
{
    ConstructStatusPanelInterface();
    EXPECT_TRUE(Run("statusPanel.setVisible(false)")) << m_error;
    EXPECT_TRUE(Run("delete $")) << m_error;

    const std::vector<std::string> expected = {"status 0", "delete 1 1"};
    EXPECT_EQ(m_neighbours.calls, expected);
    // The interface was named "statusPanel" in the script above; finding it in capitals shows that
    // the lookup ignores case.
    EXPECT_TRUE(GetAppScriptHost()->HasInterface("STATUSPANEL"));
    EXPECT_FALSE(GetAppScriptHost()->HasInterface("noSuchPanel"));
}

TEST_F(ScriptHost, BadCallsFailWithAMessageAndDoNothing)
{
    struct {
        const char* line;
        const char* message;
    } cases[] = {
        {"delete 3", "only the selection"},
        {"executeMainCommand(49)", "no main command has index 49"},
        {"executeMainCommand \"x\"", "one command index expected"},
        {"noSuchCommand(1)", "no such function"},
        {"saveKivFile()", "one file name expected"},
        {"saveNodes \"a.lumo\"", "the selection ($) and a file name expected"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_FALSE(Run(c.line));
        // Only a part of the message is looked for, so the engine may put other text around it.
        EXPECT_NE(m_error.find(c.message), std::string::npos) << m_error;
    }
    // The neighbours record deletions as well as status calls, so an empty list shows that "delete
    // 3" was refused before it reached the selection.
    EXPECT_TRUE(m_neighbours.calls.empty());
}

// The line the Object Color dialog records runs back on the selection.
TEST_F(ScriptHost, WireColorOfTheSelectionRunsBack)
{
    ColouredNode a, b;
    m_neighbours.selected = {&a, &b};
    // The components are written as decimals and must arrive as the whole bytes 134, 6 and 6, on
    // both selected nodes.
    EXPECT_TRUE(Run("$.wireColor = color(134.0,6.0,6.0)")) << m_error;
    EXPECT_EQ(RGB(134, 6, 6), a.colour);
    EXPECT_EQ(RGB(134, 6, 6), b.colour);
    EXPECT_FALSE(Run("$.wireColor = 3"));
    EXPECT_NE(m_error.find("a color expected"), std::string::npos) << m_error;
    EXPECT_EQ(RGB(134, 6, 6), a.colour);
}

// A recorded material is no node: it is never asked for a node's name.
TEST_F(ScriptHost, ARecordedMaterialIsNoNode)
{
    Mtl* mtl = NewDefaultStdMat();
    // The INode pointer is deliberately false: it holds the address of the material's
    // ReferenceTarget part. NodeName has to find that out before it calls anything on it as a
    // node, and answers an empty name.
    EXPECT_EQ("", GetAppScriptHost()->NodeName(reinterpret_cast<INode*>(static_cast<ReferenceTarget*>(mtl))));
    mtl->DeleteThis();
}

// The lines the material editor records run back: its slots by index,
// their materials' names, the selection's material; what does not fit
// fails and changes nothing, and a value whose material was deleted names
// nothing.
TEST_F(ScriptHost, TheMaterialEditorsSlotsAndTheSelectionsMaterialRunBack)
{
    SampleSlots slots;
    slots.mtl = NewDefaultStdMat();
    slots.mtl->SetName("1 - Default");
    slots.map = NewDefaultBitmapTex();
    InstallMtlEditorServices(&slots);
    ColouredNode a, b;
    m_neighbours.selected = {&a, &b};

    EXPECT_TRUE(Run("zirodMaterials[1].name = \"Red\"")) << m_error;
    EXPECT_STREQ("Red", slots.mtl->GetName().data());
    EXPECT_TRUE(Run("$.material = zirodMaterials[1]")) << m_error;
    EXPECT_EQ(slots.mtl, a.material);
    EXPECT_EQ(slots.mtl, b.material);
    EXPECT_TRUE(Run("zirodMaterials[5] = zirodMaterials[2]")) << m_error;
    // An ASSERT, because the next lines index puts[0]. Script slot 5 arrives as slot 4.
    ASSERT_EQ(1u, slots.puts.size());
    EXPECT_EQ(4, slots.puts[0].first);
    EXPECT_EQ(slots.map, slots.puts[0].second);
    // A slot dragged onto another puts a copy there.
    EXPECT_TRUE(Run("zirodMaterials[6] = copy(zirodMaterials[1])")) << m_error;
    ASSERT_EQ(2u, slots.puts.size());
    MtlBase* copy = slots.puts[1].second;
    ASSERT_TRUE(copy != nullptr && copy != slots.mtl);
    EXPECT_EQ(5, slots.puts[1].first);
    EXPECT_STREQ("Red", copy->GetName().data());
    // The put was only recorded, so nothing else here deletes the copy.
    copy->DeleteMe();

    // Slot 2 holds a map, which another slot accepts but a node's material does not. Index 25 is
    // one past the last slot.
    const struct {
        const char* line;
        const char* message;
    } bad[] = {
        {"$.material = zirodMaterials[2]", "a material expected"},
        {"$.material = 3", "a material expected"},
        {"print zirodMaterials[25]", "an index from 1 to 24"},
        {"zirodMaterials[3] = \"Red\"", "a material or map expected"},
        {"zirodMaterials[1].name = 3", "a string expected"},
    };
    for (const auto& c : bad) {
        SCOPED_TRACE(c.line);
        EXPECT_FALSE(Run(c.line));
        EXPECT_NE(m_error.find(c.message), std::string::npos) << m_error;
    }
    // After the five failed lines the node still has the material set earlier, and the puts are
    // still the two from the lines that worked.
    EXPECT_EQ(slots.mtl, a.material);
    EXPECT_EQ(2u, slots.puts.size());

    // The variable outlives this run: the next Run reads it again after its map is gone.
    EXPECT_TRUE(Run("slotMap = zirodMaterials[2]")) << m_error;
    slots.map->DeleteMe();
    // The slot must not hand out the deleted map; only the script's variable still refers to it.
    slots.map = nullptr;
    EXPECT_FALSE(Run("print slotMap.name"));
    EXPECT_NE(m_error.find("no longer exists"), std::string::npos) << m_error;

    InstallMtlEditorServices(nullptr);
    // The nodes let go of the material before it is deleted, so neither is left with a dangling
    // pointer.
    a.material = b.material = nullptr;
    slots.mtl->DeleteMe();
}

} // namespace

// The lines the macro recorder writes for drags and frame steps run back
// through the current time.
TEST_F(ScriptHost, SliderTimeReadsAndMovesTheCurrentTime)
{
    struct Clock : NeutralModeServices {
        TimeValue CmdGetTime() override { return time; }
        void CmdSetTime(TimeValue t, int, int redraw) override
        {
            time = t;
            // Adds up the redraw arguments: three assignments that each ask for one redraw give 3.
            redraws += redraw;
        }
        TimeValue time = 0;
        int redraws = 0;
    } clock;
    InstallModeServices(&clock);
    // With the suffix t the number is taken as the time value itself, so 320t is stored as 320.
    EXPECT_TRUE(Run("sliderTime = 320t")) << m_error;
    EXPECT_EQ(320, clock.time);
    EXPECT_TRUE(Run("sliderTime += 1")) << m_error;
    const TimeValue stepped = clock.time;
    // A plain 1 is a larger step than nothing, but its size in time units is not fixed here. The
    // test asks only that the time grew and that taking 1 away again returns exactly to 320.
    EXPECT_GT(stepped, 320);
    EXPECT_TRUE(Run("sliderTime -= 1")) << m_error;
    EXPECT_EQ(320, clock.time);
    EXPECT_EQ(3, clock.redraws);
    EXPECT_FALSE(Run("sliderTime = \"noon\""));
    EXPECT_EQ(320, clock.time);
    InstallModeServices(nullptr);
}

// "subobjectLevel" reads the Modify task's level and sets the current
// task's, as the macro recorder's lines of a level change do.
TEST_F(ScriptHost, SubObjectLevelReachesTheModifyTask)
{
    struct Panel : NeutralCmdPanelServices {
        int GetModifyPanelSubObjectLevel() override { return level; }
        void TaskSetSubObjectLevel(int newLevel, BOOL force) override
        {
            level = newLevel;
            forced += force;
            ++sets;
        }
        int level = 2;
        int sets = 0;
        int forced = 0;
    } panel;
    InstallCmdPanelServices(&panel);
    // The name is read in any case: += reads the level 2 first.
    EXPECT_TRUE(Run("subObjectLevel += 1")) << m_error;
    EXPECT_EQ(3, panel.level);
    EXPECT_TRUE(Run("subobjectLevel = 1")) << m_error;
    EXPECT_EQ(1, panel.level);
    EXPECT_FALSE(Run("subobjectLevel = \"vertex\""));
    EXPECT_EQ(1, panel.level);
    // Only the two good assignments reached the task; the string was refused before any set. The
    // forced sum of 0 shows that neither set was forced.
    EXPECT_EQ(2, panel.sets);
    EXPECT_EQ(0, panel.forced);
    InstallCmdPanelServices(nullptr);
}

// The lines the macro recorder writes for a save of the scene and of the
// selection run back through the same saves.
TEST_F(ScriptHost, RecordedSavesRunBack)
{
    struct Saves : NeutralFileServices {
        BOOL SaveSceneThroughSaver(const char* path, int a, int b, int previous) override
        {
            // The three numbers are written without spaces, so 1, 0 and 0 read "100" in the
            // expected call.
            calls.push_back("scene " + std::string(path) + " " + std::to_string(a) + std::to_string(b) +
                            std::to_string(previous));
            return TRUE;
        }
        int SaveSelectedToFile(const char* path) override
        {
            calls.push_back("selected " + std::string(path));
            return 0;
        }
        std::vector<std::string> calls;
    } saves;
    InstallFileServices(&saves);
    InitMacroRecorder();
    macroRecorder->SetEnabled(TRUE);
    // The result is dropped: this empties the recorder, so that the lines taken below are those of
    // the two saves alone.
    macroRecorder->TakeLines();
    // Backslashes, a space and quotation marks all have to survive being written as a script
    // string and read back.
    const char* path = "C:\\scenes\\Harbour \"night\".lumo";
    macroRecorder->FunctionCall("saveKivFile", 1, 0, mr_string, path);
    macroRecorder->EmitPending();
    // The 2 counts the arguments, the selection and the path. mr_sel stands alone, while mr_string
    // is followed by its value.
    macroRecorder->FunctionCall("saveNodes", 2, 0, mr_sel, mr_string, path);
    macroRecorder->EmitPending();
    const std::string lines = macroRecorder->TakeLines();
    // Recording stops before the lines are run, so running them records nothing new.
    macroRecorder->SetEnabled(FALSE);

    EXPECT_TRUE(Run(lines)) << m_error << "\n" << lines;
    const std::vector<std::string> expected = {"scene " + std::string(path) + " 100", "selected " + std::string(path)};
    EXPECT_EQ(expected, saves.calls);
    InstallFileServices(nullptr);
}
