/*
 * Feeds the macro recorder the calls an editor action would make, takes the text it recorded and
 * compares it with the expected script. The table test goes further: one fake scene gets the
 * recording and, by hand, the action's effect, then the text runs through the script engine on a
 * second scene built the same way, and both must end in the same state. Recorder, preference
 * override and script host are shared by the tests, so the fixture sets them up before each test
 * and lets go of host and override after it.
 */
#include "FakeScene.h"
#include "QuentaTestSupport.h"

#include <quenta/MacroRecorder.h>
#include <quenta/QuentaPrefs.h>

#include <orvane/ClassDesc.h>
#include <tessal/Matrix3.h>

#include <gtest/gtest.h>

namespace {

using quenta::Value;
using quenta::ValueType;

class RecorderTest : public testing::Test {
  protected:
    void SetUp() override
    {
        // Dropped before the recorder is set up, because the user switch takes its first value
        // from the preferences.
        QuentaTestSetPrefsOverride(nullptr);
        InitMacroRecorder();
        // Fetched after the init call; the test that runs InitMacroRecorder again reads the global
        // instead of this copy.
        rec = macroRecorder;
        // Makes recording independent of what the preference says on this machine.
        rec->SetEnabled(TRUE);
        // Discards text left by the setup or an earlier test, so the first check starts from
        // nothing.
        TakeRecorded();
    }
    void TearDown() override
    {
        // The table test installs scenes that are locals of its loop, so the host must not keep
        // pointing at one.
        quenta::QuentaSetHost(nullptr);
        QuentaTestSetPrefsOverride(nullptr);
    }

    MacroRecorder* rec = nullptr;
};

TEST_F(RecorderTest, TemporarySwitchesNestAndNeverTurnOnTheUsersSwitch)
{
    rec->SetEnabled(FALSE);
    rec->Disable();
    rec->Enable();
    rec->Enable(); // one too many: must not go below zero or enable
    EXPECT_FALSE(rec->Enabled());
    EXPECT_FALSE(rec->Recording());

    rec->SetEnabled(TRUE);
    EXPECT_TRUE(rec->Recording());
    rec->Disable();
    rec->Disable();
    rec->Suspend();
    // Two Disable calls less one Enable leave one outstanding, and the Suspend is in force as
    // well.
    rec->Enable();
    EXPECT_FALSE(rec->Recording());
    // The Disable calls are now balanced, so from here only the Suspend holds recording back.
    rec->Enable();
    EXPECT_TRUE(rec->IsSuspended());
    EXPECT_FALSE(rec->Recording());
    rec->Resume();
    EXPECT_TRUE(rec->Recording());

    rec->Suspend();
    // A line given while suspended is dropped, not kept back until Resume.
    rec->LiteralLine("clearSelection()");
    rec->Resume();
    EXPECT_EQ("", TakeRecorded());
}

TEST_F(RecorderTest, UserSwitchStartsFromThePreference)
{
    QuentaPrefsFields prefs = QuentaCurrentPrefs();
    prefs.enableMacroRecorder = 1;
    // Each preference value is installed before InitMacroRecorder runs, since the test is about
    // the value the switch takes at that point.
    QuentaTestSetPrefsOverride(&prefs);
    InitMacroRecorder();
    EXPECT_TRUE(macroRecorder->Enabled());
    prefs.enableMacroRecorder = 0;
    QuentaTestSetPrefsOverride(&prefs);
    InitMacroRecorder();
    EXPECT_FALSE(macroRecorder->Enabled());
}

TEST_F(RecorderTest, PendingRecordIsReplacedForItsTargetEmittedOrCancelled)
{
    float a[3] = {1, 0, 0};
    float b[3] = {2, 0, 0};
    // The argument count of 2 includes the selection, although mr_sel is followed by no value of
    // its own; only mr_point3 brings a pointer.
    int h1 = rec->FunctionCall("move", 2, 0, mr_sel, mr_point3, a);
    int h2 = rec->FunctionCall("move", 2, 0, mr_sel, mr_point3, b);
    EXPECT_NE(0, h1);
    // The same function on the same target keeps the handle, and the second vector replaces the
    // first: only [2.0,0.0,0.0] is written below.
    EXPECT_EQ(h1, h2);
    EXPECT_EQ("", TakeRecorded());
    rec->EmitPending();
    EXPECT_EQ("move($, [2.0,0.0,0.0])\n", TakeRecorded());

    rec->Assign("sliderTime", mr_time, 10);
    // Cancel drops the pending record, so the EmitPending after it has nothing to write.
    rec->Cancel();
    rec->EmitPending();
    EXPECT_EQ("", TakeRecorded());

    // Another record writes the pending one out first, keeping the order.
    rec->Assign("sliderTime", mr_time, 10);
    // Replaces the pending 10, which is why only 20t appears in the text.
    rec->Assign("sliderTime", mr_time, 20);
    rec->LiteralLine("set animate on");
    EXPECT_EQ("sliderTime = 20t\nset animate on\n", TakeRecorded());

    rec->SetEnabled(FALSE);
    // A handle of 0 means that no record was made.
    EXPECT_EQ(0, rec->FunctionCall("move", 2, 0, mr_sel, mr_point3, a));
}

TEST_F(RecorderTest, AGroupsLinesAreWrittenTogetherWhenTheOutermostGroupEnds)
{
    float a[3] = {1, 0, 0};
    rec->LiteralLine("before");
    // Outside a group a literal line is there at once, in contrast to the lines below.
    EXPECT_EQ("before\n", TakeRecorded());
    rec->BeginGroup();
    rec->LiteralLine("first");
    rec->BeginGroup();
    rec->LiteralLine("second");
    // Closes only the inner group; the outer one is still open, so both lines stay held back.
    rec->EndGroup();
    rec->FunctionCall("move", 2, 0, mr_sel, mr_point3, a); // still pending at the end
    EXPECT_EQ("", TakeRecorded());
    rec->EndGroup();
    EXPECT_EQ("first\nsecond\nmove($, [1.0,0.0,0.0])\n", TakeRecorded());

    // An unbalanced end changes nothing.
    rec->EndGroup();
    // Shows that the stray EndGroup left the group state as it was: a line outside a group still
    // comes out at once.
    rec->LiteralLine("after");
    EXPECT_EQ("after\n", TakeRecorded());
}

TEST_F(RecorderTest, MainCommandsAreRecordedOnlyWithMenuOrToolSelections)
{
    EXPECT_FALSE(rec->MainCommands());
    QuentaPrefsFields prefs = QuentaCurrentPrefs();
    prefs.showToolSelections = 1;
    QuentaTestSetPrefsOverride(&prefs);
    // The changed preference takes effect without another InitMacroRecorder call.
    EXPECT_TRUE(rec->MainCommands());
    rec->Disable();
    // The preference alone is not enough: a temporary Disable also turns main commands off.
    EXPECT_FALSE(rec->MainCommands());
    rec->Enable();
}

struct ShapeCase {
    const char* name;
    // Builds the starting scene; it runs once for the live scene and once for the replay, so it
    // must give the same result both times.
    void (*setup)(FakeScene&);
    // Records the action and applies its effect to the live scene.
    void (*act)(FakeScene&, MacroRecorder&);
    // Expected text without its last newline, which the test adds; a case that records several
    // lines separates them with newlines.
    const char* line;
};

void SelectBox(FakeScene& s)
{
    s.selection = {"Box01"};
}

void NoSetup(FakeScene&) {}

// The editor's first two slots hold default materials; Box01 is selected.
void TwoSlots(FakeScene& s)
{
    s.selection = {"Box01"};
    s.slots[0] = s.AddMaterial("Standard", "1 - Default");
    s.slots[1] = s.AddMaterial("Standard", "2 - Default");
}

// Slots count from 0 here but from 1 in the recorded script: slot 0 reads as zirodMaterials[1].
INode* SlotMtl(FakeScene& s, int slot)
{
    return s.MaterialHandle(s.slots[size_t(slot)]);
}

// Runs a function on the scene directly, with the selection as first argument. Result and error
// are dropped, because the later state comparison checks the effect.
void Apply(FakeScene& s, const char* fn, const Value& arg)
{
    Value result;
    std::string error;
    s.Call("", fn, {Value::SelectionValue(), arg}, {}, result, error);
}

// FunctionCall, PropertyAssignment and Assign leave a pending record, so these cases call
// EmitPending before the text is taken. The other recorder calls used here show their text without
// it.
const ShapeCase kShapes[] = {
    {"delete", SelectBox,
     [](FakeScene& s, MacroRecorder& r) {
         r.FunctionCall("delete", 1, 0, mr_sel);
         r.EmitPending();
         Value result;
         std::string error;
         s.Call("", "delete", {Value::SelectionValue()}, {}, result, error);
     },
     "delete($)"},
    {"rename", NoSetup,
     [](FakeScene& s, MacroRecorder& r) {
         // A node name with a space is written in single quotes after the $, and the double quotes
         // inside the new name are escaped.
         r.PropertyAssignment(mr_target_node, s.Handle("Tea Pot"), "name", mr_string, "Pot \"2\"");
         r.EmitPending();
         // The record has to carry the old name, the only one the replay scene knows.
         s.Node("Tea Pot").name = "Pot \"2\"";
     },
     "$'Tea Pot'.name = \"Pot \\\"2\\\"\""},
    {"coordsys local", NoSetup,
     [](FakeScene& s, MacroRecorder& r) {
         r.FunctionCall("set", 2, 0, mr_name, "coordsys", mr_name, "local");
         r.EmitPending();
         s.coordsys = "local";
     },
     "set(#coordsys, #local)"},
    {"coordsys picked node", NoSetup,
     [](FakeScene& s, MacroRecorder& r) {
         // A name value that starts with $ is written as it stands, while "local" above becomes
         // #local.
         r.FunctionCall("set", 2, 0, mr_name, "coordsys", mr_name, "$Sphere01");
         r.EmitPending();
         s.coordsys = "$Sphere01";
     },
     "set(#coordsys, $Sphere01)"},
    {"move", SelectBox,
     [](FakeScene& s, MacroRecorder& r) {
         // Numbers are written as short decimals that read back to the same float: 0.1f gives 0.1,
         // and 1e-3f gives 0.001 with no exponent.
         float p[3] = {0.1f, -2.75f, 1e-3f};
         r.FunctionCall("move", 2, 0, mr_sel, mr_point3, p);
         r.EmitPending();
         Apply(s, "move", Value::Vector(ValueType::Point3, p[0], p[1], p[2]));
     },
     "move($, [0.1,-2.75,0.001])"},
    {"rotate", SelectBox,
     [](FakeScene& s, MacroRecorder& r) {
         float aa[4] = {0.0f, 0.6f, 0.8f, 0.3f}; // axis, then angle
         r.FunctionCall("rotate", 2, 0, mr_sel, mr_angaxis, aa);
         r.EmitPending();
         // The recorder takes the axis first but the Value takes the angle first, so {0.0, 0.6,
         // 0.8, 0.3} is passed on as 0.3, 0.0, 0.6, 0.8.
         Apply(s, "rotate", Value::Vector(ValueType::AngAxis, aa[3], aa[0], aa[1], aa[2]));
     },
     "rotate($, angleaxis(0.3,[0.0,0.6,0.8]))"},
    {"scale", SelectBox,
     [](FakeScene& s, MacroRecorder& r) {
         // One third has no exact float, so it needs eight digits, 0.33333334, to read back
         // unchanged.
         float p[3] = {1.5f, 1.5f, 1.0f / 3.0f};
         r.FunctionCall("scale", 2, 0, mr_sel, mr_point3, p);
         r.EmitPending();
         Apply(s, "scale", Value::Vector(ValueType::Point3, p[0], p[1], p[2]));
     },
     "scale($, [1.5,1.5,0.33333334])"},
    {"absolute pos", SelectBox,
     [](FakeScene& s, MacroRecorder& r) {
         float p[3] = {10, 20, 30.5f};
         // A selection target needs no node, hence the null; the text then starts with a bare $.
         r.PropertyAssignment(mr_target_selection, nullptr, "pos", mr_point3, p);
         r.EmitPending();
         std::copy(p, p + 3, s.Node("Box01").pos);
     },
     "$.pos = [10.0,20.0,30.5]"},
    {"absolute rotation", SelectBox,
     [](FakeScene& s, MacroRecorder& r) {
         float q[4] = {0, 0, 0.70710677f, 0.70710677f};
         r.PropertyAssignment(mr_target_selection, nullptr, "rotation", mr_quat, q);
         r.EmitPending();
         std::copy(q, q + 4, s.Node("Box01").rot);
     },
     "$.rotation = quat(0.0,0.0,0.70710677,0.70710677)"},
    {"slider time", NoSetup,
     [](FakeScene& s, MacroRecorder& r) {
         // A time value gets the suffix t, so 4800 is written as 4800t.
         r.Assign("sliderTime", mr_time, 4800);
         r.EmitPending();
         s.sliderTime = 4800;
     },
     "sliderTime = 4800t"},
    {"frame step", NoSetup,
     [](FakeScene& s, MacroRecorder& r) {
         // Equal literal lines are all kept, whereas a repeated Assign would replace the pending
         // one.
         r.LiteralLine("sliderTime += 1");
         r.LiteralLine("sliderTime += 1");
         r.LiteralLine("sliderTime -= 1");
         // The three steps add up to 1 + 1 - 1 = 1.
         s.sliderTime = 1;
     },
     "sliderTime += 1\nsliderTime += 1\nsliderTime -= 1"},
    {"sub-object level", NoSetup,
     [](FakeScene& s, MacroRecorder& r) {
         r.Assign("subobjectLevel", mr_int, 1);
         r.EmitPending();
         s.subobjectLevel = 1;
     },
     "subobjectLevel = 1"},
    {"animate", NoSetup,
     [](FakeScene& s, MacroRecorder& r) {
         r.LiteralLine("set animate on");
         s.animate = true;
     },
     "set animate on"},
    {"select, deselect, clear", NoSetup,
     [](FakeScene& s, MacroRecorder& r) {
         // Select is written as selectMore, which adds to the selection. Box01 is added and taken
         // out again, so only Tea Pot remains.
         r.Select(s.Handle("Box01"));
         r.Select(s.Handle("Tea Pot"));
         r.Deselect(s.Handle("Box01"));
         s.selection = {"Tea Pot"};
     },
     "selectMore($Box01)\nselectMore($'Tea Pot')\ndeselect($Box01)"},
    {"clear selection", SelectBox,
     [](FakeScene& s, MacroRecorder& r) {
         r.LiteralLine("clearSelection()");
         s.selection.clear();
     },
     "clearSelection()"},
    {"unhide", NoSetup, [](FakeScene&, MacroRecorder& r) { r.LiteralLine("unhide objects"); }, "unhide objects"},
    {"main command", NoSetup,
     [](FakeScene& s, MacroRecorder& r) {
         r.RecordMainCommand(21);
         s.mainCommands.push_back(21);
     },
     "executeMainCommand(21)"},
    {"a new material into a slot", TwoSlots,
     [](FakeScene& s, MacroRecorder& r) {
         const int glass = s.AddMaterial("TestMaterial", "Glass \"1\"");
         // Recorded before the slot is filled: a material in no slot is written as a constructor
         // with its name, while the cases below show one held by a slot written as that slot.
         r.ElementAssign("zirodMaterials", 3, mr_reftarg, s.MaterialHandle(glass));
         s.slots[2] = glass;
     },
     "zirodMaterials[3] = TestMaterial(name:\"Glass \\\"1\\\"\")"},
    {"a slot dragged onto another", TwoSlots,
     [](FakeScene& s, MacroRecorder& r) {
         r.ElementAssign("zirodMaterials", 2, mr_copy, SlotMtl(s, 0));
         // The copy is a material of its own with the same name, so slot index 1 gets a new entry
         // and does not share the one in slot 0.
         s.slots[1] = s.AddMaterial("Standard", "1 - Default");
     },
     "zirodMaterials[2] = copy(zirodMaterials[1])"},
    {"a slot's material renamed", TwoSlots,
     [](FakeScene& s, MacroRecorder& r) {
         // A text target is put in front of the property name as given.
         r.PropertyAssignment(mr_target_text, "zirodMaterials[2]", "name", mr_string, "Red");
         r.EmitPending();
         s.materials[size_t(s.slots[1])].name = "Red";
     },
     "zirodMaterials[2].name = \"Red\""},
    {"a slot's material assigned to the selection", TwoSlots,
     [](FakeScene& s, MacroRecorder& r) {
         r.PropertyAssignment(mr_target_selection, nullptr, "material", mr_reftarg, SlotMtl(s, 1));
         r.EmitPending();
         s.Node("Box01").material = s.slots[1];
     },
     "$.material = zirodMaterials[2]"},
    {"a slot's material put to the library", TwoSlots,
     [](FakeScene& s, MacroRecorder& r) {
         r.KeyedStore("currentMaterialLibrary", "Run Glass", mr_reftarg, SlotMtl(s, 0));
         // The live effect has two parts: the slot's material takes the key as its name, and the
         // library gets a separate material of that name.
         s.materials[size_t(s.slots[0])].name = "Run Glass";
         s.library["Run Glass"] = s.AddMaterial("Standard", "Run Glass");
     },
     "currentMaterialLibrary[\"Run Glass\"] = zirodMaterials[1]"},
    {"save", NoSetup,
     [](FakeScene& s, MacroRecorder& r) {
         // The path itself has single backslashes; each is doubled in the recorded string so that
         // it reads back the same.
         r.FunctionCall("saveKivFile", 1, 0, mr_string, "C:\\scenes\\a b.kiv");
         r.EmitPending();
         s.savedFiles.push_back("C:\\scenes\\a b.kiv");
     },
     "saveKivFile(\"C:\\\\scenes\\\\a b.kiv\")"},
};

TEST_F(RecorderTest, EveryRecordShapeRunsBackToTheSameEffect)
{
    for (const ShapeCase& c : kShapes) {
        FakeScene live;
        c.setup(live);
        quenta::QuentaSetHost(&live);
        c.act(live, *rec);
        // Taken before the replay, so the last check of the loop sees only what the replay itself
        // recorded.
        std::string lines = TakeRecorded();
        EXPECT_EQ(std::string(c.line) + "\n", lines) << c.name;

        // A fresh scene with the same setup, so it can match the live one only through the
        // recorded text.
        FakeScene replay;
        c.setup(replay);
        quenta::QuentaSetHost(&replay);
        RunResult r = RunQuenta(lines);
        EXPECT_EQ(0, r.status) << c.name << ": " << r.text;
        std::string why;
        EXPECT_TRUE(replay.SameState(live, why)) << c.name << ": " << why;
        EXPECT_EQ("", TakeRecorded()) << c.name << ": replaying must not record";
    }
}

// One created box: the drag's transforms replace each other, the end of
// the creation writes the last; a dropped creation writes nothing.
TEST_F(RecorderTest, ACreatedObjectIsOneLineWithItsLastPlace)
{
    // Just enough of a class description for the recorder; ClassName supplies the "Box" in the
    // recorded line.
    class BoxClass : public ClassDesc {
      public:
        int IsPublic() override { return 1; }
        void* Create(BOOL) override { return nullptr; }
        const char* ClassName() override { return "Box"; }
        SClass_ID SuperClassID() override { return GEOMOBJECT_CLASS_ID; }
        Class_ID ClassID() override { return Class_ID(1, 0); }
        const char* Category() override { return ""; }
    } box;
    Matrix3 tm;
    rec->CreationStart(&box, 0);
    for (float x : {1.0f, 2.0f, 3.0f}) {
        tm.SetTrans(Point3(x, 0.0f, 5.0f));
        // No node is passed; the transform belongs to the creation in progress and replaces the
        // one before, leaving x = 3 in the last matrix row.
        rec->NodeTransform(nullptr, tm);
    }
    EXPECT_EQ("", TakeRecorded()) << "pending while the drag goes on";
    rec->CreationEnd();
    EXPECT_EQ("createObject \"Box\" transform:(matrix3 [1.0,0.0,0.0] [0.0,1.0,0.0] [0.0,0.0,1.0] [3.0,0.0,5.0])\n",
              TakeRecorded());
    rec->CreationStart(&box, 0);
    rec->NodeTransform(nullptr, tm);
    rec->CreationCancel();
    // After the cancel, the end of the creation finds nothing left to write.
    rec->CreationEnd();
    EXPECT_EQ("", TakeRecorded());
}

} // namespace
