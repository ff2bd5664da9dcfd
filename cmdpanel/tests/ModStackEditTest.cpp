// The current level of the stack table and what changes with it: the
// parameter edit of its object, the per-class rollup memory, Show End
// Result and the topology warning.
#include "StackFixture.h"

#include <cmdpanel/TopologyWarning.h>
#include <cmdpanel/testing/RecordingStackHost.h>
#include <services/neutral/NeutralAppShellServices.h>

#include <modal/ModalQuestion.h>
#include <orvane/ClassDesc.h>
#include <orvane/ClassDirectory.h>
#include <orvane/DllDir.h>
#include <orvane/Notify.h>
#include <orvane/builtin/ModApp.h>
#include <orvane/controls/testing/PageStateRollup.h>
#include <orvane/testing/RecordingRefMaker.h>

#include <string>

namespace {

using Log = std::vector<std::string>;

// The begin of an edit as the host sees it, between the two broadcasts.
const Log kBegin = {"86", "ref+ held", "redraw+", "states+", "page+", "states-", "update window", "87"};
// The end works in the opposite direction: redraw is held first, then the pages go and the
// reference is dropped between the same two broadcasts, whose codes are 86 and 87. The reference
// has to outlast the pages of the object it keeps.
const Log kEnd = {"hold redraw", "redraw-", "object level", "86", "page-", "ref- held", "87", "redraw"};

// Takes the first log by value, so the constants joined here stay as they are. It is used where
// one call ends an edit and begins the next.
Log Then(Log first, const Log& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// The shell's topology preference, and its page-state callback, whose
// installing and removing it logs.
class ShellDouble : public NeutralAppShellServices {
  public:
    // The log belongs to the host double, so calls to the shell, calls to the host and broadcasts
    // fall into one sequence whose order can be compared.
    explicit ShellDouble(Log& log) : m_log(log) {}
    BOOL GetTopoMessagePref() override { return warn; }
    void SetTopoMessagePref(BOOL on) override { warn = on; }
    // The callback is questioned while it is being installed, since the table removes it again
    // before the edit has begun in full. Removal with null logs "states-" and leaves the last
    // answers in place for the test to read.
    RollupStateCallback* SetRollupStateCallback(RollupStateCallback* callback, int base) override
    {
        m_log.push_back(callback ? "states+" : "states-");
        if (callback) {
            pageBase = base;
            hasStates = callback->HasPageStates();
            closed.clear();
            for (int page = 0; page < 4; ++page)
                closed.push_back(callback->IsPageClosed(page));
        }
        return callback;
    }

    BOOL warn = TRUE;
    // What the last callback installed answered, for its first four pages.
    int pageBase = -1;
    BOOL hasStates = FALSE;
    std::vector<BOOL> closed;

  private:
    Log& m_log;
};

class StackEditTest : public StackFixture {
  protected:
    void SetUp() override
    {
        m_table.SetHost(&m_host);
        RegisterNotification(&LogBroadcast, &m_host.log, NOTIFY_PRE_EDIT_OBJ_CHANGE);
        RegisterNotification(&LogBroadcast, &m_host.log, NOTIFY_POST_EDIT_OBJ_CHANGE);
        InstallAppShellServices(&m_prefs);
    }
    void TearDown() override
    {
        // Ends any edit a test left open while the host, the broadcasts and the shell double are
        // still in place, since ending an edit calls on them.
        m_table.EndStackEditing();
        UnRegisterNotification(&LogBroadcast, &m_host.log);
        InstallAppShellServices(nullptr);
        StackFixture::TearDown();
    }

    // The notification system takes a plain function, so the log comes in as the registered
    // parameter. The broadcast is logged by its number, which is how "86" and "87" get into the
    // expected logs.
    static void LogBroadcast(void* log, NotifyInfo* info)
    {
        static_cast<Log*>(log)->push_back(std::to_string(info->intcode));
    }

    // One node: the bends top first over a test box.
    DerivedObject* ShowStack(std::initializer_list<Modifier*> mods)
    {
        // With n modifiers, levels 1 to n are the modifiers from the top, n + 1 is the end of the
        // derived object and n + 2 is the box. With one bend the box is therefore level 3.
        DerivedObject* stack = Derived(new TestBox, mods);
        Show({Node(stack)});
        return stack;
    }

    // Hands over the log and leaves it empty, so the next expectation sees only what happened
    // since.
    Log TakeLog()
    {
        Log log;
        log.swap(m_host.log);
        return log;
    }

    // Declared before the shell double, which keeps a reference to this host's log.
    RecordingStackHost m_host;
    ShellDouble m_prefs{m_host.log};
};

TEST_F(StackEditTest, LevelsClampAndStepOverDerivedObjectBoundaries)
{
    // Levels: 1 a modifier, 2 the clone's own end (a boundary), 3 the
    // original's modifier, 4 its end, 5 the box.
    Show({Node(Derived(Derived(new TestBox, {new TestBend}), {new TestBend}))});
    ASSERT_EQ(m_table.ShownLevels(), 6);
    // While the task is not the current one, a level can be made current without an edit
    // beginning, so only the level numbers are at work here.
    m_host.taskIsCurrent = FALSE;
    // Numbers out of range are clamped first: 0 and -3 give 1, 99 gives 5. A boundary is then left
    // in the direction asked: 2 goes down to 3 or up to 1, and 4 goes down to 5 or up to 3.
    const struct {
        int asked;
        bool downward;
        int current;
    } cases[] = {
        {0, true, 1}, {-3, false, 1}, {99, true, 5}, {2, true, 3}, {2, false, 1}, {4, true, 5}, {4, false, 3},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(m_table.SetCurrentStackLevel(c.asked, false, c.downward));
        EXPECT_EQ(m_table.CurrentLevel(), c.current) << c.asked << (c.downward ? " down" : " up");
    }
}

TEST_F(StackEditTest, ABoundaryWithNoRealLevelBelowFallsBackToTheTop)
{
    // The two boxes differ, so the stack ends at the derived objects' ends.
    TestBend* shared = new TestBend;
    Show({Node(Derived(new TestBox, {shared})), Node(Derived(new TestBox, {shared}))});
    ASSERT_EQ(m_table.ShownLevels(), 3);
    m_host.taskIsCurrent = FALSE;
    // Level 2 is the boundary and also the last level. The step down finds nothing real there, so
    // the top modifier, level 1, becomes current instead of the boundary.
    EXPECT_TRUE(m_table.SetCurrentStackLevel(2, false, true));
    EXPECT_EQ(m_table.CurrentLevel(), 1);
}

TEST_F(StackEditTest, AnEditBeginsAndEndsInsideTheTwoBroadcasts)
{
    TestBend* bend = new TestBend;
    DerivedObject* stack = ShowStack({bend});
    TestBox* box = static_cast<TestBox*>(stack->GetObjRef());
    // The watchers record the messages each object sends to its dependents, which the host's log
    // does not show.
    RecordingRefMaker bendWatch(bend);
    RecordingRefMaker boxWatch(box);
    m_host.editNotify = TRUE;

    ASSERT_TRUE(m_table.SetCurrentStackLevel(1, false, true));
    EXPECT_EQ(TakeLog(), Then(kBegin, {"level changed"}));
    EXPECT_TRUE(m_table.EditingActive());
    EXPECT_EQ(m_table.EditedObject(), bend);
    EXPECT_EQ(m_host.referenced, bend);
    EXPECT_EQ(bend->record.begins, 1);
    EXPECT_EQ(bend->record.beginFlags, 0u);
    EXPECT_EQ(bend->record.ip, m_host.StackEditInterface());
    // The mark sits on the modifier's application in this stack and not on the modifier itself; it
    // must be gone again once the edit ends.
    EXPECT_EQ(stack->GetModApp(0)->GetFlags() & MODAPP_BEING_EDITED, MODAPP_BEING_EDITED);
    // Leaving the level it stood on, the edit notice, entering the level.
    EXPECT_EQ(bendWatch.messages,
              (std::vector<RefMessage>{REFMSG_SUBOBJECT_LEVEL, REFMSG_FLAGDEPENDENTS, REFMSG_SUBOBJECT_LEVEL}));
    EXPECT_EQ(bendWatch.parts, (std::vector<PartID>{0, 6, 1}));
    bendWatch.Clear();

    // The box's edit begins only once the bend's has ended.
    ASSERT_TRUE(m_table.SetCurrentStackLevel(3, false, true));
    // The whole end sequence comes before the first step of the begin, and "level changed" is
    // logged once for the move, after both.
    EXPECT_EQ(TakeLog(), Then(Then(kEnd, kBegin), {"level changed"}));
    EXPECT_EQ(bend->record.ends, 1);
    EXPECT_EQ(bend->record.endFlags, END_EDIT_REMOVEUI);
    EXPECT_EQ(box->record.begins, 1);
    EXPECT_EQ(stack->GetModApp(0)->GetFlags() & MODAPP_BEING_EDITED, 0u);
    EXPECT_EQ(bendWatch.messages, (std::vector<RefMessage>{REFMSG_FLAGDEPENDENTS, REFMSG_SUBOBJECT_LEVEL}));
    EXPECT_EQ(bendWatch.parts, (std::vector<PartID>{2, 0}));
    EXPECT_EQ(boxWatch.parts.back(), 1u);

    // Without the edit-notify switch the edit sends no notice.
    m_host.editNotify = FALSE;
    bendWatch.Clear();
    // Going back up ends the box's edit and begins the bend's second one. The switch silences the
    // notice alone; the begin and end calls still come.
    ASSERT_TRUE(m_table.SetCurrentStackLevel(1, false, false));
    EXPECT_FALSE(bendWatch.Got(REFMSG_FLAGDEPENDENTS));
    EXPECT_EQ(box->record.ends, 1);
    EXPECT_EQ(bend->record.begins, 2);
}

TEST_F(StackEditTest, ReenteringTheEditedLevelAnswersFalseAndChangesNothing)
{
    TestBend* bend = new TestBend;
    ShowStack({bend});
    ASSERT_TRUE(m_table.SetCurrentStackLevel(1, false, true));
    TakeLog();
    // Attached after the level was entered, so a single message recorded here would mean that
    // re-entering did something.
    RecordingRefMaker watch(bend);

    EXPECT_FALSE(m_table.SetCurrentStackLevel(1, true, true));
    EXPECT_FALSE(m_table.SetCurrentStackLevel(0, false, true)) << "clamped to the same level";
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_TRUE(watch.messages.empty());
    EXPECT_EQ(bend->record.begins, 1);
    EXPECT_EQ(bend->record.ends, 0);

    // A level that is current but not edited (another task showing) may be
    // entered again.
    m_table.EndStackEditing();
    m_host.taskIsCurrent = FALSE;
    // The level number is the same as before, but with no edit running the call answers TRUE. The
    // task is not current, so no edit begins and the count stays at 1.
    EXPECT_TRUE(m_table.SetCurrentStackLevel(1, false, true));
    EXPECT_FALSE(m_table.EditingActive());
    EXPECT_EQ(bend->record.begins, 1);
}

TEST_F(StackEditTest, OneObjectIsEditedAtATimeAcrossTables)
{
    TestBend* first = new TestBend;
    ShowStack({first});
    ASSERT_TRUE(m_table.SetCurrentStackLevel(1, false, true));

    TestBend* second = new TestBend;
    // The second table has a host of its own, so a reference taken by mistake would show there and
    // not be mixed up with the first table's.
    RecordingStackHost otherHost;
    ModStackTable other(&otherHost);
    INodeTab nodes = Tab({Node(Derived(new TestBox, {second}))});
    other.BuildStackTable(nodes);
    other.ExpandStackTable();
    // The edit begun through the first table is still running, so this table may move to the level
    // but must not begin an edit or take a reference.
    other.SetCurrentStackLevel(1, false, true);
    EXPECT_EQ(second->record.begins, 0);
    EXPECT_EQ(otherHost.referenced, nullptr);
    other.EndStackEditing();
    EXPECT_EQ(first->record.ends, 0) << "the other table ends nothing it did not begin";
}

// A class descriptor that only names the class, for the class directory.
class NamedDesc : public ClassDesc {
  public:
    NamedDesc(SClass_ID sclass, Class_ID cid) : m_sclass(sclass), m_cid(cid) {}
    int IsPublic() override { return 1; }
    // Looking a class up needs only its ids, so nothing has to be created through this descriptor.
    void* Create(BOOL) override { return nullptr; }
    const char* ClassName() override { return "named"; }
    SClass_ID SuperClassID() override { return m_sclass; }
    Class_ID ClassID() override { return m_cid; }
    const char* Category() override { return ""; }

  private:
    SClass_ID m_sclass;
    Class_ID m_cid;
};

class RollupMemoryTest : public StackEditTest {
  protected:
    void SetUp() override
    {
        StackEditTest::SetUp();
        // The directory used until now is remembered and put back at the end, because the one
        // registered here is a member of the test and goes away with it.
        m_previousDir = GetCoreDllDir();
        m_dir.ClassDir().AddClass(&m_bendDesc, BUILTIN_DLL_INDEX, 0);
        RegisterDllDirWithCore(&m_dir);
        m_host.rollups = &m_rollups;
    }
    void TearDown() override
    {
        // The base class goes first: it ends the last edit, and leaving an edited object stores
        // its page states in a class entry that lives in this directory.
        StackEditTest::TearDown();
        RegisterDllDirWithCore(m_previousDir);
    }
    ClassEntry* BendEntry() { return m_dir.ClassDir().FindClassEntry(OSM_CLASS_ID, TestBend().ClassID()); }

    // The id has to equal the one TestBend answers, since BendEntry finds the class by it. With
    // another id the lookup gives null.
    NamedDesc m_bendDesc{OSM_CLASS_ID, Class_ID(0x7E570002, 0)};
    DllDir m_dir;
    DllDir* m_previousDir = nullptr;
    // The task's own two pages, then the edited object's two.
    PageStateRollup m_rollups{4};
};

TEST_F(RollupMemoryTest, TheEditedClassKeepsItsClosedPagesAndScrollPosition)
{
    TestBend* bend = new TestBend;
    ShowStack({bend});
    ClassEntry* entry = BendEntry();
    ASSERT_NE(entry, nullptr);
    ASSERT_EQ(FindObjectClassEntry(bend), entry);
    EXPECT_EQ(FindObjectClassEntry(nullptr), nullptr);

    ASSERT_TRUE(m_table.SetCurrentStackLevel(1, false, true));
    EXPECT_EQ(m_prefs.pageBase, ModStackTable::kFirstObjectPage);
    EXPECT_FALSE(m_prefs.hasStates);
    // Only the last two values belong to the bend. Page 1 is closed too, to show that the task's
    // own pages do not get into the stored state.
    m_rollups.open = {TRUE, FALSE, TRUE, FALSE};
    m_rollups.scroll = 40;
    ASSERT_TRUE(m_table.SetCurrentStackLevel(3, false, true)); // the box: no class entry
    // A set bit means closed, and the object's first page, page 2, is bit 0. Page 2 is open and
    // clears bit 0, page 3 is closed and sets bit 1, so the low end reads binary 10, hence the
    // final E.
    EXPECT_EQ(entry->GetPageState(), 0x7FFFFFFEu) << "page 2 open, page 3 closed, the rest as stored";
    EXPECT_EQ(entry->GetScrollPos(), 40);
    EXPECT_EQ(m_rollups.scroll, 40) << "nothing stored for the box";

    // Everything is opened and scrolled to the top, so whatever differs after the next entry must
    // have come from the class entry.
    m_rollups.open = {TRUE, TRUE, TRUE, TRUE};
    m_rollups.scroll = 0;
    ASSERT_TRUE(m_table.SetCurrentStackLevel(1, false, false));
    EXPECT_TRUE(m_prefs.hasStates);
    // The callback counts pages from the object's first one, so these are bits 0 to 3 of
    // 0x7FFFFFFE: the first clear, the other three set.
    EXPECT_EQ(m_prefs.closed, (std::vector<BOOL>{FALSE, TRUE, TRUE, TRUE})) << "the pages the bend adds";
    EXPECT_EQ(m_rollups.open, (std::vector<BOOL>{TRUE, TRUE, TRUE, FALSE})) << "the task's pages stay";
    EXPECT_EQ(m_rollups.scroll, 40);
}

TEST_F(RollupMemoryTest, PageBitsWrapAtThirtyTwo)
{
    TestBend bend;
    ClassEntry* entry = BendEntry();
    // From page 2 on there are 34 pages for 32 bits, so the last two share bits with the first
    // two.
    PageStateRollup rollups(36);
    rollups.open[35] = FALSE; // bit 33 modulo 32
    entry->SetPageState(0);
    // Page 35 is number 33 from the base, and 33 modulo 32 is 1, the bit of page 3. Page 3 is open
    // and page 35 closed, and the shared bit ends up set, giving 0x2.
    StoreClassRollupState(&bend, &rollups, 2);
    EXPECT_EQ(entry->GetPageState(), 0x2u);

    PageStateRollup fresh(36);
    // The wrapped bit cannot tell its two pages apart, so restoring closes page 3 along with page
    // 35, though only the latter was closed before.
    RestoreClassRollupState(&bend, &fresh, 2);
    for (int page = 0; page < 36; ++page)
        EXPECT_EQ(fresh.open[page], page == 3 || page == 35 ? FALSE : TRUE) << page;
}

TEST_F(StackEditTest, ShowEndResultOffStopsTheModifiersAboveTheCurrentLevel)
{
    TestBend* third = new TestBend;
    DerivedObject* stack = ShowStack({new TestBend, new TestBend, third});
    ASSERT_TRUE(m_table.SetCurrentStackLevel(3, false, true));
    // Writes one digit for each modifier, topmost first, so "001" means that only the lowest bend
    // is working.
    auto enabled = [stack]() {
        std::string on;
        for (int i = 0; i < stack->NumModifiers(); ++i)
            on += stack->GetModApp(i)->IsEnabled() ? '1' : '0';
        return on;
    };
    TakeLog();

    // The current level is the third bend, so the two above it are switched off and it stays on.
    // It is told that the end result is off, and the views are redrawn.
    m_table.SetShowEndResult(FALSE);
    EXPECT_EQ(enabled(), "001");
    EXPECT_EQ(third->endResultNotices, std::vector<BOOL>{FALSE});
    EXPECT_EQ(TakeLog(), (Log{"button 0 check", "views"}));
    m_table.SetShowEndResult(FALSE);
    EXPECT_TRUE(TakeLog().empty()) << "no change, nothing done";
    m_table.SetShowEndResult(TRUE);
    EXPECT_EQ(enabled(), "111");
    EXPECT_EQ(TakeLog(), (Log{"button 1 check", "views"}));

    // Unavailable: off, and only a held push button shows the end result.
    third->endResultNotices.clear();
    // The end result was showing, so this both turns it off and remembers that it was on. The
    // button changes from a check button to a push button.
    m_table.EnableShowEndResult(FALSE);
    EXPECT_FALSE(m_table.GetShowEndResult());
    EXPECT_EQ(enabled(), "001");
    EXPECT_EQ(TakeLog(), Log{"button 0 push"});
    m_table.SetShowEndResult(TRUE);
    EXPECT_FALSE(m_table.GetShowEndResult()) << "ignored while unavailable";
    m_table.EnableShowEndResult(TRUE);
    EXPECT_TRUE(m_table.GetShowEndResult()) << "the state from before comes back";
    EXPECT_EQ(enabled(), "111");
    EXPECT_EQ(TakeLog(), Log{"button 1 check"});
    // One notice for the loss and one for the return: the call ignored in between sent none.
    EXPECT_EQ(third->endResultNotices, (std::vector<BOOL>{FALSE, TRUE}));

    // Every application on again when the stack is left.
    m_table.SetShowEndResult(FALSE);
    // The end result is off at this point, so without the last argument the modifiers above the
    // current level would stay off.
    m_table.UpdateModifierEnables(0, 0, true);
    EXPECT_EQ(enabled(), "111");
}

TEST_F(StackEditTest, TopologyWarningAsksOnlyWhenSomethingDependsAndThePreferenceIsOn)
{
    TestBend* below = new TestBend;
    ShowStack({new TestBend, below});
    // The question is expected only when the modifier depends on topology, cannot cope with a
    // change and the preference is on. The first three rows each break one of these; in the last
    // three the question comes, and only the No answer stops the change.
    const struct {
        BOOL depends;
        BOOL copes;
        BOOL warn;
        INT_PTR answer; // 0: no question expected
        bool goesOn;
    } cases[] = {
        {FALSE, FALSE, TRUE, 0, true},           {TRUE, TRUE, TRUE, 0, true},
        {TRUE, FALSE, FALSE, 0, true},           {TRUE, FALSE, TRUE, kTopologyYes, true},
        {TRUE, FALSE, TRUE, kTopologyNo, false}, {TRUE, FALSE, TRUE, kTopologyHoldYes, true},
    };
    for (const auto& c : cases) {
        below->dependsOnTopology = c.depends;
        below->copesWithTopologyChange = c.copes;
        m_prefs.warn = c.warn;
        // An answer is queued only for rows that expect a question, so zero can mark the others.
        if (c.answer)
            Modal::QueueAnswer(c.answer);
        EXPECT_EQ(m_table.ConfirmTopologyChange(2), c.goesOn) << c.depends << c.copes << c.warn << c.answer;
        // Taking the transcript also empties it, so each row counts its own questions only.
        EXPECT_EQ(Modal::TakeTranscript().size(), c.answer ? 1u : 0u);
    }
    // This stack has levels 0 to 4, so level 9 has no modifier to ask about and the change is
    // allowed.
    EXPECT_TRUE(m_table.ConfirmTopologyChange(9)) << "past the shown levels";
}

TEST_F(StackEditTest, ARefusedWarningKeepsTheLevelAndItsEdit)
{
    TestBend* top = new TestBend;
    TestBend* below = new TestBend;
    ShowStack({top, below});
    ASSERT_TRUE(m_table.SetCurrentStackLevel(1, false, true));
    below->dependsOnTopology = TRUE;
    below->copesWithTopologyChange = FALSE;

    std::string shownName;
    ModalAnswer refuse;
    // Runs while the dialog is open, so the name has to be read before the No command closes it.
    // The string is captured by reference and outlives the call.
    refuse.drive = [&shownName](HWND dialog) {
        char text[64] = {};
        GetDlgItemTextA(dialog, kTopologyDependentName, text, sizeof(text));
        shownName = text;
        SendMessageA(dialog, WM_COMMAND, kTopologyNo, 0);
    };
    Modal::QueueAnswer(refuse);
    // The question comes before anything is changed, so after a No the top bend is still current
    // and its edit has not been ended and begun again.
    EXPECT_FALSE(m_table.SetCurrentStackLevel(2, true, true));
    EXPECT_EQ(shownName, "Test Bend");
    EXPECT_EQ(m_table.CurrentLevel(), 1);
    EXPECT_EQ(top->record.ends, 0);
    EXPECT_TRUE(m_table.EditingActive());

    // Yes with "do not show again" goes on and switches the warning off.
    ModalAnswer accept;
    // The box has to be ticked before Yes is sent, because the dialog is gone after that.
    accept.drive = [](HWND dialog) {
        CheckDlgButton(dialog, kTopologyDontShow, BST_CHECKED);
        SendMessageA(dialog, WM_COMMAND, kTopologyYes, 0);
    };
    Modal::QueueAnswer(accept);
    EXPECT_TRUE(m_table.SetCurrentStackLevel(2, true, true));
    EXPECT_EQ(m_table.CurrentLevel(), 2);
    EXPECT_FALSE(m_prefs.warn);
    // Drops the record of the two questions so that it does not carry over into another test.
    Modal::TakeTranscript();
}

} // namespace
