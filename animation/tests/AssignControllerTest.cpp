// Assign Controller on a view over a holder of position controllers: the
// enable rule, the dialog's list and default, the replacement that keeps
// each track's keys in one undo step bracketed by the Motion task, a
// refusing client, and the ways that end without a change.
#include <animation/intern/AssignController.h>
#include <animation/tests/TrackViewFixture.h>

#include <services/testing/RecordingCmdPanelServices.h>
#include <services/testing/RecordingModeServices.h>

#include <holdra/ParamBlock.h>
#include <lexari/ResourceManager.h>
#include <modal/ModalQuestion.h>
#include <orvane/ClassDirectory.h>
#include <orvane/CoreInterface.h>
#include <orvane/DllDir.h>
#include <orvane/Hold.h>
#include <orvane/Interface.h>
#include <orvane/builtin/DefaultControls.h>
#include <pravel/ConfigManager.h>
#include <quenta/MacroRecorder.h>
#include <quenta/Quenta.h>
#include <quenta/testing/NodeNamingHost.h>

#include <testsupport/LumoTest.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Runs the track view's Assign Controller command over a holder with three slots: two keyed
// positions and a float. A test selects rows, queues the scripted dialog answer and then calls the
// command; the answer must be queued first because the dialog is modal and the call returns after
// it has closed. The results are read from the holder's references, the creation counters of the
// class descriptors, the recorded panel calls and the undo steps caught by the hold sink. The
// fixture replaces process-wide state (core interface, class directory, panel services, step
// sink), and TearDown puts it back in an order that keeps borrowed pointers valid.
constexpr ULONG kLinearPositionA = 0x2002;

// A controller class of the test's class directory; its controllers are
// the core's linear ones (so a new one takes the old one's keys).
class AssignTestClass : public ClassDesc {
  public:
    // The name is kept as a pointer, so it must outlive the descriptor; the tests pass string
    // literals. A shown of 0 makes the class private, which keeps it out of the dialog's list.
    AssignTestClass(const char* name, SClass_ID superClass, Class_ID id, int shown)
        : m_name(name), m_superClass(superClass), m_id(id), m_public(shown)
    {
    }
    int IsPublic() override { return m_public; }
    // Counts before it creates, so made tells how many controllers the command asked for. A
    // superclass other than position gives a float controller. The cast to ReferenceTarget comes
    // before the loss of type in void*, so the pointer handed out is the address of that base.
    void* Create(BOOL) override
    {
        ++made;
        return static_cast<ReferenceTarget*>(m_superClass == CTRL_POSITION_CLASS_ID ? NewDefaultPositionController()
                                                                                    : NewDefaultFloatController());
    }
    const char* ClassName() override { return m_name; }
    SClass_ID SuperClassID() override { return m_superClass; }
    Class_ID ClassID() override { return m_id; }
    const char* Category() override { return ""; }
    int made = 0;

  private:
    const char* m_name;
    SClass_ID m_superClass;
    Class_ID m_id;
    int m_public;
};

// A position edited per track that counts the times its editor opens.
class EditedPosition : public Control {
  public:
    // The counter is borrowed from the class descriptor and shared by the controllers it makes, so
    // the descriptor must outlive them.
    explicit EditedPosition(Class_ID id, int* opened) : m_id(id), m_opened(opened) {}
    SClass_ID SuperClassID() override { return CTRL_POSITION_CLASS_ID; }
    Class_ID ClassID() override { return m_id; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
    // Reading and setting do nothing, so such a controller never holds a value or keys; it serves
    // to show whether the editor was asked for.
    void GetValue(TimeValue, void*, Interval&, int) override {}
    void SetValue(TimeValue, void*, int, int) override {}
    int TrackParamsType() override { return 2; }
    // Counts the call and opens no window, so the test has nothing to close afterwards.
    void EditTrackParams(TimeValue, ParamDimension*, const char*, HWND, Interface*, DWORD) override { ++*m_opened; }

  private:
    Class_ID m_id;
    int* m_opened;
};

// Descriptor that passes the address of its own opened counter to each controller it creates. The
// openings are therefore counted per class, not per controller, and a controller that outlived the
// descriptor would write through a dangling pointer.
class EditedPositionClass : public ClassDesc {
  public:
    EditedPositionClass(const char* name, Class_ID id) : m_name(name), m_id(id) {}
    int IsPublic() override { return 1; }
    void* Create(BOOL) override { return static_cast<ReferenceTarget*>(new EditedPosition(m_id, &opened)); }
    const char* ClassName() override { return m_name; }
    SClass_ID SuperClassID() override { return CTRL_POSITION_CLASS_ID; }
    Class_ID ClassID() override { return m_id; }
    const char* Category() override { return ""; }
    int opened = 0;

  private:
    const char* m_name;
    Class_ID m_id;
};

// Holds its controllers as references and sub-animatables; a refusing
// sub-number keeps its controller.
class ControllerHolder : public ReferenceTarget {
  public:
    // The slots start out null and their number stays fixed. The accessors below don't check the
    // index.
    explicit ControllerHolder(int count) : m_refs(static_cast<size_t>(count), nullptr) {}
    // The references must go here, while SetReference and m_refs of this class still exist; from a
    // base destructor the virtual calls would no longer reach them.
    ~ControllerHolder() override { DeleteAllRefsFromMe(); }
    SClass_ID SuperClassID() override { return REF_TARGET_CLASS_ID; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
    int NumRefs() override { return static_cast<int>(m_refs.size()); }
    RefTargetHandle GetReference(int i) override { return m_refs[static_cast<size_t>(i)]; }
    // Just stores the pointer. The tests change slots through ReplaceReference instead of calling
    // this directly.
    void SetReference(int i, RefTargetHandle target) override { m_refs[static_cast<size_t>(i)] = target; }
    int NumSubs() override { return NumRefs(); }
    Animatable* SubAnim(int i) override { return m_refs[static_cast<size_t>(i)]; }
    CStr SubAnimName(int i) override { return CStr(std::to_string(i).c_str()); }
    // Sub-numbers and reference numbers are the same here, which lets AssignController pass its
    // sub-number straight to ReplaceReference.
    int SubNumToRefNum(int subNum) override { return subNum; }
    // Says yes even for the refusing sub-number, so the command gets past its enable rule and
    // meets the refusal in AssignController itself.
    BOOL CanAssignController(int) override { return TRUE; }
    BOOL AssignController(Animatable* control, int subAnim) override
    {
        if (subAnim == refusing)
            return FALSE;
        return ReplaceReference(subAnim, static_cast<ReferenceTarget*>(control));
    }
    // The cast is unchecked: call it for slots that hold a controller or null. One test puts a
    // parameter block in slot 2 and must not read it through here.
    Control* At(int i) { return static_cast<Control*>(m_refs[static_cast<size_t>(i)]); }
    // No sub-number equals -1, so by default nothing is refused.
    int refusing = -1;

  private:
    std::vector<RefTargetHandle> m_refs;
};

// Sets values while animation is on so that they become keys, then switches it off so that later
// changes don't add any. The x value equals the time: {0, 1600} gives x = 0 at time 0 and x = 1600
// at time 1600.
Control* KeyedPosition(std::initializer_list<TimeValue> times)
{
    Control* c = NewDefaultPositionController();
    AnimateOn();
    for (TimeValue t : times) {
        Point3 p(static_cast<float>(t), 0.0f, 0.0f);
        c->SetValue(t, &p, 1, CTRL_ABSOLUTE);
    }
    AnimateOff();
    return c;
}

// Lists the times in key order, so two results can be compared directly. A null controller gives
// an empty list.
std::vector<TimeValue> KeyTimes(Control* c)
{
    std::vector<TimeValue> times;
    for (int i = 0; c && i < c->NumKeys(); ++i)
        times.push_back(c->GetKeyTime(i));
    return times;
}

// The two lists run in parallel: labels[i] belongs to steps[i]. The steps are owned here and
// deleted when the list is cleared.
struct RecordedSteps {
    std::vector<std::string> labels;
    std::vector<std::unique_ptr<HoldStep>> steps;
};

class AssignControllerTest : public TrackViewWindowTest {
  protected:
    void SetUp() override
    {
        TrackViewWindowTest::SetUp();
        previousCore = GetCOREInterface();
        SetCOREInterface(&core);
        // The descriptors are members and the directory gets their addresses, so TearDown has to
        // take each of them out again. The last argument runs from 0 to 3; a later test that adds
        // two more classes goes on with 4 and 5.
        core.dir.ClassDir().AddClass(&linear, BUILTIN_DLL_INDEX, 0);
        core.dir.ClassDir().AddClass(&alpha, BUILTIN_DLL_INDEX, 1);
        core.dir.ClassDir().AddClass(&hidden, BUILTIN_DLL_INDEX, 2);
        core.dir.ClassDir().AddClass(&floats, BUILTIN_DLL_INDEX, 3);
        InstallCmdPanelServices(&panel);
        // Slots 0 and 1 get different numbers of keys, two and three, so keys handed to the wrong
        // track would show. Slot 2 has another superclass for the mixed selection.
        holder.ReplaceReference(0, KeyedPosition({0, 1600}));
        holder.ReplaceReference(1, KeyedPosition({0, 3200, 4800}));
        holder.ReplaceReference(2, NewDefaultFloatController());
        OpenTreeEntry(&holder, 1, 0xFFFF);
        // Set after the slots are filled, so the setup itself leaves no recorded step. The lambda
        // captures nothing, as a plain callback requires, and reaches the fixture through the
        // context pointer. It takes ownership of each step, and a null label is stored as an empty
        // string.
        theHold.SetStepSink(
            [](HoldStep* step, const char* label, void* context) {
                auto* recorded = static_cast<RecordedSteps*>(context);
                recorded->labels.push_back(label ? label : "");
                recorded->steps.emplace_back(step);
            },
            &recorded);
    }
    // The sink goes first, so nothing is recorded into the list being cleared. The steps are
    // dropped while the classes are still registered. The position default is reset because a test
    // may have pointed it at alpha, which dies with the fixture. The old core comes back before
    // the base class tears down.
    void TearDown() override
    {
        theHold.SetStepSink(nullptr, nullptr);
        recorded.steps.clear();
        InstallCmdPanelServices(nullptr);
        SetDefaultController(CTRL_POSITION_CLASS_ID, nullptr);
        core.dir.ClassDir().DeleteClass(&linear);
        core.dir.ClassDir().DeleteClass(&alpha);
        core.dir.ClassDir().DeleteClass(&hidden);
        core.dir.ClassDir().DeleteClass(&floats);
        SetCOREInterface(previousCore);
        TrackViewWindowTest::TearDown();
    }
    TVWindow* View() { return ShowAllOf(&holder); }
    // The dialog's lines, then the line of `choose` picked and OK (none:
    // Cancel).
    static ModalAnswer Choose(const char* choose, std::vector<std::string>* lines = nullptr)
    {
        ModalAnswer answer;
        // The lambda runs later, inside the dialog, and holds bare pointers; the text and the
        // lines vector must still exist then.
        answer.drive = [choose, lines](HWND dialog) {
            HWND list = GetDlgItem(dialog, IDC_LIST);
            const int count = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
            for (int i = 0; i < count; ++i) {
                // LB_GETTEXT takes no buffer size, so a line with its mark must stay below 64
                // characters.
                char line[64] = {};
                SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(line));
                if (lines)
                    lines->push_back(line);
                // The first character is the mark, so both ">Linear Position" and " Linear
                // Position" match "Linear Position".
                if (choose && std::string(line).substr(1) == choose)
                    SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
            }
            // Sent, not posted, so the dialog handles it before the lambda returns. A name that
            // matches no line still sends OK, with the list's selection left as it was.
            SendMessageA(dialog, WM_COMMAND, choose ? IDOK : IDCANCEL, 0);
        };
        return answer;
    }
    static constexpr int IDC_LIST = 1032;

    // Declared before the holder and the steps, the core and the descriptors are destroyed after
    // them, since members go in reverse order.
    ScriptNodesCore core;
    Interface* previousCore = nullptr;
    AssignTestClass linear{"Linear Position", CTRL_POSITION_CLASS_ID, Class_ID(kLinearPositionA, 0), 1};
    AssignTestClass alpha{"Alpha Position", CTRL_POSITION_CLASS_ID, Class_ID(0x7E57A001, 0), 1};
    AssignTestClass hidden{"Hidden Position", CTRL_POSITION_CLASS_ID, Class_ID(0x7E57A002, 0), 0};
    AssignTestClass floats{"Test Float", CTRL_FLOAT_CLASS_ID, Class_ID(0x7E57A003, 0), 1};
    RecordingCmdPanelServices panel;
    // Outlives the holder, whose block may use it.
    ParamBlockDesc heightDesc{PARAMETER_BLOCK2_CLASS_ID, {{1, TYPE_FLOAT, "height"}}};
    ControllerHolder holder{3};
    RecordedSteps recorded;
};

TEST_F(AssignControllerTest, TheRuleWantsSelectedReplaceableControllersOfOneSuperclass)
{
    TVWindow* tv = View();
    ASSERT_NE(tv, nullptr);
    // A sub-number of -1 stands for the holder itself, which is no controller. {0, 1} passes
    // because both are positions; {0, 2} fails because position and float differ in superclass.
    struct Case {
        const char* name;
        std::vector<int> subs;
        bool enabled;
    };
    const Case cases[] = {
        {"nothing selected", {}, false},           {"one position", {0}, true},        {"two positions", {0, 1}, true},
        {"a position and a float", {0, 2}, false}, {"the holder itself", {-1}, false},
    };
    for (const Case& c : cases) {
        TrackList& list = tv->GetTrackList();
        list.DeselectAllTracks();
        for (int sub : c.subs) {
            Animatable* track = sub < 0 ? static_cast<Animatable*>(&holder) : holder.At(sub);
            // A track without a row gives a negative number; the assertion stops there, before
            // that number is used to select.
            const int row = list.FindTrackRow(track, 0);
            ASSERT_GE(row, 0) << c.name;
            list.SelectTrackRow(row);
        }
        EXPECT_EQ(tv->CanAssignControllerToSelection(), c.enabled) << c.name;
    }
}

// The present class is marked with ">", the others line up behind a
// blank; private classes are not offered and nothing is preselected.
TEST_F(AssignControllerTest, TheDialogMarksThePresentClassAndShowsTheDefault)
{
    TVWindow* tv = View();
    ASSERT_NE(tv, nullptr);
    SelectRows(tv, {holder.At(0)});
    SetDefaultController(CTRL_POSITION_CLASS_ID, &alpha);
    std::string defaultName, title;
    // This and selected start with the values the test does not expect, so a dialog that never
    // opened would fail the checks.
    bool makeDefaultEnabled = true;
    int selected = 0;
    std::vector<std::string> lines;
    ModalAnswer answer;
    answer.drive = [&](HWND dialog) {
        char text[128] = {};
        GetDlgItemTextA(dialog, 1533, text, sizeof text);
        defaultName = text;
        GetWindowTextA(dialog, text, sizeof text);
        title = text;
        makeDefaultEnabled = IsWindowEnabled(GetDlgItem(dialog, 1532)) != FALSE;
        selected = static_cast<int>(SendDlgItemMessageA(dialog, IDC_LIST, LB_GETCURSEL, 0, 0));
        HWND list = GetDlgItem(dialog, IDC_LIST);
        for (int i = 0; i < static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0)); ++i) {
            char line[64] = {};
            SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(line));
            lines.push_back(line);
        }
        SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    };
    Modal::QueueAnswer(answer);
    tv->AssignControllerToSelection(true);
    // The hidden class is missing because it is private, Test Float because of its superclass.
    // Alpha comes first although Linear was registered before it.
    EXPECT_EQ(lines, (std::vector<std::string>{" Alpha Position", ">Linear Position"}));
    EXPECT_EQ(selected, LB_ERR);
    // With no line selected there is no class to make the default, so the button is greyed.
    EXPECT_FALSE(makeDefaultEnabled);
    EXPECT_EQ(defaultName, "Alpha Position");
    EXPECT_NE(title.find(getResMgr()->getString(30690, 3)), std::string::npos) << title;
    // Cancel: no class, so no Motion bracket and no step.
    EXPECT_TRUE(panel.calls.empty());
    EXPECT_TRUE(recorded.labels.empty());
}

// Each replaced position starts with the keys of the one it replaces; one
// step takes both back, and the Motion task lets go before the controllers
// change and takes up after, in both directions.
TEST_F(AssignControllerTest, AssignReplacesEverySelectedControllerKeepingItsKeysInOneStep)
{
    TVWindow* tv = View();
    ASSERT_NE(tv, nullptr);
    Control* first = holder.At(0);
    Control* second = holder.At(1);
    // Read before the command runs, for comparison with the keys of the replacements. The two
    // lists differ in length, so a swap between the tracks can't pass.
    const std::vector<TimeValue> firstKeys = KeyTimes(first), secondKeys = KeyTimes(second);
    ASSERT_EQ(secondKeys.size(), 3u);
    SelectRows(tv, {first, second});
    Modal::QueueAnswer(Choose("Alpha Position"));
    tv->AssignControllerToSelection(true);
    // One new controller per track; a shared one would count 1.
    EXPECT_EQ(alpha.made, 2);
    ASSERT_NE(holder.At(0), first);
    ASSERT_NE(holder.At(1), second);
    EXPECT_EQ(KeyTimes(holder.At(0)), firstKeys);
    EXPECT_EQ(KeyTimes(holder.At(1)), secondKeys);
    // The command puts one bracket around both assignments, two calls in all. Undo and redo below
    // bracket each of the two assignments separately, which makes four.
    EXPECT_EQ(panel.calls, (std::vector<std::string>{"MotionTaskEndEditing", "MotionTaskBeginEditing"}));
    TrackList& list = tv->GetTrackList();
    EXPECT_TRUE(list.IsTrackRowSelected(list.FindTrackRow(holder.At(0), 0))) << "the new tracks are selected";
    EXPECT_TRUE(list.IsTrackRowSelected(list.FindTrackRow(holder.At(1), 0)));
    ASSERT_EQ(recorded.labels, (std::vector<std::string>{"Assign Controller"}));

    panel.calls.clear();
    recorded.steps[0]->Undo();
    // Undo brings back the very same controller objects, not copies, so the pointers are compared.
    EXPECT_EQ(holder.At(0), first);
    EXPECT_EQ(holder.At(1), second);
    const std::vector<std::string> bracket{"MotionTaskEndEditing", "MotionTaskBeginEditing", "MotionTaskEndEditing",
                                           "MotionTaskBeginEditing"};
    EXPECT_EQ(panel.calls, bracket) << "undo: each assignment between an end and a begin";
    panel.calls.clear();
    recorded.steps[0]->Redo();
    EXPECT_NE(holder.At(0), first);
    EXPECT_EQ(KeyTimes(holder.At(1)), secondKeys);
    EXPECT_EQ(panel.calls, bracket);
}

TEST_F(AssignControllerTest, ARefusingClientKeepsThatTrackAndTheOthersChange)
{
    TVWindow* tv = View();
    ASSERT_NE(tv, nullptr);
    Control* first = holder.At(0);
    Control* second = holder.At(1);
    // Slot 0 will refuse, slot 1 will accept. The chosen class is the one both tracks already
    // have, and slot 1 still gets a new controller.
    holder.refusing = 0;
    SelectRows(tv, {first, second});
    Modal::QueueAnswer(Choose("Linear Position"));
    tv->AssignControllerToSelection(false);
    EXPECT_EQ(holder.At(0), first);
    EXPECT_NE(holder.At(1), second);
    // The refusal doesn't cancel the step: the change on the other track is still recorded under
    // the usual label.
    EXPECT_EQ(recorded.labels, (std::vector<std::string>{"Assign Controller"}));
    EXPECT_TRUE(panel.calls.empty()) << "no Motion refresh asked";
}

// The assignment is recorded on the track as scripts name it, from its
// node; the line run again gives that same track another new controller
// of the class, which takes over its keys.
TEST_F(AssignControllerTest, TheRecordedAssignmentNamesTheNodesTrackAndRunsBack)
{
    Control* transform = a->GetTMController();
    ASSERT_NE(transform, nullptr);
    // Puts a keyed position in the transform's sub-number 0, which the recorded line names as [1]
    // because scripts count from one.
    ASSERT_TRUE(transform->AssignController(KeyedPosition({0, 1600}), 0));
    core.nodes = {a};
    OpenTreeEntry(transform, 1, 0xFFFF);
    TVWindow* tv = ShowAllOf(a);
    ASSERT_NE(tv, nullptr);
    SelectRows(tv, {transform->GetPositionController()});

    InstalledNodeNamingHost names;
    MacroRecorder recorder;
    recorder.SetEnabled(TRUE);
    MacroRecorder* previous = macroRecorder;
    // The global recorder is swapped just around the command and put back before the line is run,
    // so the replay isn't added to this recorder.
    macroRecorder = &recorder;
    Modal::QueueAnswer(Choose("Linear Position"));
    tv->AssignControllerToSelection(false);
    macroRecorder = previous;
    const std::string line = recorder.TakeLines();
    const std::string assigned = "$a[3][1].controller = ";
    ASSERT_EQ(line.substr(0, assigned.size()), assigned) << line;
    EXPECT_EQ(line.substr(line.size() - 3), "()\n") << "a new controller by its class word: " << line;

    Control* first = transform->GetPositionController();
    // The command has already made one controller of this class, so the replay is measured against
    // the count at this point.
    const int made = linear.made;
    char out[512] = {};
    // A result of 0 means the line ran; otherwise the text in out is shown with the failure.
    ASSERT_EQ(QuentaTestRun(line.c_str(), out, sizeof out), 0) << out;
    Control* again = transform->GetPositionController();
    EXPECT_NE(again, first);
    EXPECT_EQ(linear.made, made + 1) << "made by the class the line names";
    EXPECT_EQ(KeyTimes(again), (std::vector<TimeValue>{0, 1600})) << "the keys kept";
}

TEST_F(AssignControllerTest, NothingChangesWithoutAChosenClassOrASelectedRow)
{
    TVWindow* tv = View();
    ASSERT_NE(tv, nullptr);
    Control* first = holder.At(0);
    SelectRows(tv, {first});
    {
        // The block limits the mode recorder to the cancelled run, so the false and true it sees
        // come from that one call.
        RecordingModeServices modes;
        Modal::QueueAnswer(Choose(nullptr));
        tv->AssignControllerToSelection(true);
        EXPECT_EQ(modes.uiEnabled, (std::vector<bool>{false, true})) << "the interface greyed and given back";
    }
    // OK with no line selected.
    ModalAnswer ok;
    ok.drive = [](HWND dialog) { SendMessageA(dialog, WM_COMMAND, IDOK, 0); };
    Modal::QueueAnswer(ok);
    tv->AssignControllerToSelection(true);
    // An empty queue proves that both dialogs opened; an early return would also have changed
    // nothing.
    EXPECT_EQ(Modal::PendingAnswers(), 0u);
    // No selected row: no dialog at all.
    tv->GetTrackList().DeselectAllTracks();
    // Empties the transcript of the earlier dialogs, so the next take speaks for the last call
    // alone.
    Modal::TakeTranscript();
    tv->AssignControllerToSelection(true);
    EXPECT_TRUE(Modal::TakeTranscript().empty());
    EXPECT_FALSE(tv->CanAssignControllerToSelection());

    EXPECT_EQ(holder.At(0), first);
    EXPECT_EQ(alpha.made + linear.made, 0);
    EXPECT_TRUE(recorded.labels.empty());
    EXPECT_TRUE(panel.calls.empty());
}

// A parameter without a controller gets one, with nothing copied.
TEST_F(AssignControllerTest, AParameterWithoutControllerGetsANewOne)
{
    // Takes the float's place in slot 2 with a block of one float parameter that has no controller
    // yet.
    auto* block = new ParamBlock(&heightDesc);
    holder.ReplaceReference(2, block);
    OpenTreeEntry(block, 1, 0xFFFF);
    TVWindow* tv = View();
    ASSERT_NE(tv, nullptr);
    SelectRows(tv, {block->StandIn(0)});
    EXPECT_TRUE(tv->CanAssignControllerToSelection());
    Modal::QueueAnswer(Choose("Test Float"));
    tv->AssignControllerToSelection(false);
    EXPECT_EQ(floats.made, 1);
    ASSERT_NE(block->GetController(0), nullptr);
    EXPECT_EQ(block->GetController(0)->NumKeys(), 0);
}

// One new controller edited per track opens its editor, unless its class
// keeps its parameters as keys; two new ones open none.
TEST_F(AssignControllerTest, ALoneNewControllerEditedPerTrackOpensItsParameters)
{
    // These descriptors are locals and die before TearDown, so the test has to do its own cleanup
    // at the end.
    EditedPositionClass edited{"Edited Position", Class_ID(0x7E57A004, 0)};
    EditedPositionClass excluded{"Excluded Position", Class_ID(0x4B4B1002, 0)};
    core.dir.ClassDir().AddClass(&edited, BUILTIN_DLL_INDEX, 4);
    core.dir.ClassDir().AddClass(&excluded, BUILTIN_DLL_INDEX, 5);
    TVWindow* tv = View();
    ASSERT_NE(tv, nullptr);
    struct Case {
        const char* chosen;
        std::vector<int> subs;
        int editedOpened, excludedOpened;
    };
    // The expected counts add up over the cases. The first opens the editor once; the second picks
    // the excluded class and leaves 1 and 0; the third assigns two controllers at once and opens
    // none, so 1 stays.
    const Case cases[] = {
        {"Edited Position", {0}, 1, 0},
        {"Excluded Position", {0}, 1, 0},
        {"Edited Position", {0, 1}, 1, 0},
    };
    for (const Case& c : cases) {
        TrackList& list = tv->GetTrackList();
        // The previous case replaced controllers, so the rows must be rebuilt before a new
        // controller can be found among them.
        list.RefreshTrackListIfDirty();
        list.DeselectAllTracks();
        for (int sub : c.subs)
            list.SelectTrackRow(list.FindTrackRow(holder.At(sub), 0));
        Modal::QueueAnswer(Choose(c.chosen));
        tv->AssignControllerToSelection(false);
        EXPECT_EQ(edited.opened, c.editedOpened) << c.chosen << " " << c.subs.size();
        EXPECT_EQ(excluded.opened, c.excludedOpened) << c.chosen;
    }
    // Undo steps and slots can hold controllers that point at the local counters, so both are
    // emptied before the descriptors leave the directory and go out of scope.
    recorded.steps.clear();
    holder.ReplaceReference(0, nullptr);
    holder.ReplaceReference(1, nullptr);
    core.dir.ClassDir().DeleteClass(&edited);
    core.dir.ClassDir().DeleteClass(&excluded);
}

// Make Default asks first; Yes makes the class the core's default at once
// and writes its Class_ID under the section the start-up reads.
TEST_F(AssignControllerTest, MakeDefaultAsksAndWritesTheClassIdAtOnce)
{
    lumotest::TempDir dir;
    const std::string ini = lumotest::Narrow(dir.File(L"assign.ini"));
    const std::string previousIni = getCfgMgr()->getIniFile();
    // Sends the write to a temporary file, so the real settings stay untouched; the old path is
    // put back at the end.
    getCfgMgr()->setIniFile(ini.c_str());
    TVWindow* tv = View();
    ASSERT_NE(tv, nullptr);
    SelectRows(tv, {holder.At(0)});
    std::vector<std::string> shown;
    // No comes first, while there is no default yet; after a Yes, the check for null could not
    // tell whether No had any effect.
    for (int answerId : {IDNO, IDYES}) {
        ModalAnswer answer;
        answer.drive = [&shown](HWND dialog) {
            HWND list = GetDlgItem(dialog, IDC_LIST);
            SendMessageA(list, LB_SETCURSEL, 0, 0); // Alpha Position
            // LB_SETCURSEL does not notify the parent, so the change is reported by hand; it is
            // what enables the button.
            SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_LIST, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
            EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, 1532)));
            // The question opens inside this send and takes the second queued answer. That is why
            // the dialog's answer is queued before the question's.
            SendMessageA(dialog, WM_COMMAND, 1532, 0);
            char text[64] = {};
            GetDlgItemTextA(dialog, 1533, text, sizeof text);
            shown.push_back(text);
            // The dialog ends with Cancel, and the default must hold all the same: it was set by
            // the button, not by OK.
            SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        };
        Modal::QueueAnswer(answer);
        ModalAnswer question;
        question.result = answerId;
        Modal::QueueAnswer(question);
        tv->AssignControllerToSelection(false);
        if (answerId == IDNO) {
            EXPECT_EQ(GetDefaultController(CTRL_POSITION_CLASS_ID), nullptr);
            char value[64] = {};
            GetPrivateProfileStringA(getResMgr()->getString(30299), getResMgr()->getString(30303), "", value,
                                     sizeof value, ini.c_str());
            EXPECT_STREQ(value, "") << "No writes nothing";
        }
    }
    EXPECT_EQ(GetDefaultController(CTRL_POSITION_CLASS_ID), &alpha);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1], "Alpha Position");
    char value[64] = {};
    // The position superclass's key (the start-up loader's names).
    GetPrivateProfileStringA(getResMgr()->getString(30299), getResMgr()->getString(30303), "", value, sizeof value,
                             ini.c_str());
    char expected[32];
    // The first part is written as a signed decimal number, the second is 0: here "2119671809,0".
    std::snprintf(expected, sizeof expected, "%d,0", static_cast<int>(0x7E57A001));
    EXPECT_STREQ(value, expected);
    getCfgMgr()->setIniFile(previousIni.c_str());
}

} // namespace
