// The modifier button sets over small class lists and a private ini file:
// loading (saved sets, defaults, damaged values), saving over a longer
// earlier save, the button queries and the sets menu.
#include <cmdpanel/ModifierSets.h>

#include <cmdpanel/intern/ButtonSetsDialog.h>
#include <modal/ModalQuestion.h>

#include <aidra/HelpSys.h>
#include <lexari/ResourceManager.h>
#include <orvane/ClassDesc.h>
#include <orvane/ClassDirectory.h>
#include <orvane/controls/CustCtrl.h>
#include <orvane/ids.h>
#include <pravel/ConfigManager.h>

#include <testsupport/LumoTest.h>

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr char kSection[] = "Modifier Sets";

class SetsTestDesc : public ClassDesc {
  public:
    SetsTestDesc(SClass_ID sclass, Class_ID id, const char* name) : m_sclass(sclass), m_id(id), m_name(name) {}
    int IsPublic() override { return 1; }
    void* Create(BOOL) override { return nullptr; }
    const char* ClassName() override { return m_name; }
    SClass_ID SuperClassID() override { return m_sclass; }
    Class_ID ClassID() override { return m_id; }
    const char* Category() override { return ""; }

  private:
    SClass_ID m_sclass;
    Class_ID m_id;
    const char* m_name;
};

SetsTestDesc g_bendDesc(OSM_CLASS_ID, Class_ID(0x11, 0), "Bend");
SetsTestDesc g_twistDesc(OSM_CLASS_ID, Class_ID(0x12, 0x34), "Twist");
SetsTestDesc g_hiddenDesc(OSM_CLASS_ID, Class_ID(0x13, 0), "Hidden");
SetsTestDesc g_rippleDesc(WSM_CLASS_ID, Class_ID(0x21, 0), "Ripple");

const Class_ID kFirstDefault[] = {{0x11, 0}, {0x99, 0}, {0x21, 0}};
const Class_ID kSecondDefault[] = {{0x12, 0x34}};
const ModifierSetDefault kDefaults[] = {{"First", 3, kFirstDefault}, {"Second", 1, kSecondDefault}};

class ModifierSetsTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        m_objectSpace.Add(ClassEntry(&g_bendDesc, 0, 0, true));
        m_objectSpace.Add(ClassEntry(&g_twistDesc, 0, 1, true));
        // Listed, but the directory marks it unusable.
        m_objectSpace.Add(ClassEntry(&g_hiddenDesc, 0, 2, false));
        m_worldSpace.Add(ClassEntry(&g_rippleDesc, 0, 3, true));
        m_ini = lumotest::Narrow(m_folder.File(L"sets.ini"));
        getCfgMgr()->setIniFile(m_ini.c_str());
    }
    void TearDown() override { getCfgMgr()->setIniFile(nullptr); }

    void WriteIni(const std::string& text) { lumotest::WriteFileBytes(m_folder.File(L"sets.ini"), text); }
    std::string ReadIni() { return lumotest::ReadFileBytes(m_folder.File(L"sets.ini")); }

    void Load(ModifierSets& sets)
    {
        sets.LoadSets(&m_objectSpace, &m_worldSpace, kSection, kDefaults, static_cast<int>(std::size(kDefaults)));
    }

    // "name:button|button|..." per set, then "current=N".
    static std::string Describe(ModifierSets& sets)
    {
        std::string text;
        const int current = sets.GetCurrentSet();
        for (int i = 0; i < sets.NumSets(); ++i) {
            sets.SetCurrentSet(i);
            text += std::string(sets.GetSetName(i)) + ":";
            for (int b = 0; b < sets.GetButtonCount(); ++b)
                text += (b ? "|" : "") + sets.GetButtonText(b);
            text += " ";
        }
        sets.SetCurrentSet(current);
        return text + "current=" + std::to_string(sets.GetCurrentSet());
    }

    SubClassList m_objectSpace{OSM_CLASS_ID};
    SubClassList m_worldSpace{WSM_CLASS_ID};
    lumotest::TempDir m_folder;
    std::string m_ini;
};

TEST_F(ModifierSetsTest, LoadingReadsTheSavedSetsOrFallsBackToTheDefaults)
{
    const std::string longName(140, 'n');
    struct Case {
        int line;
        std::string ini;
        std::string expected;
    };
    const Case cases[] = {
        // No section, or a section without sets: an unnamed copy of the
        // first default, then each default named; current 1.
        {__LINE__, "", ":Bend||* Ripple First:Bend||* Ripple Second:Twist current=1"},
        {__LINE__, "[Modifier Sets]\nCurrentSet=0\n", ":Bend||* Ripple First:Bend||* Ripple Second:Twist current=1"},
        // Ids in neither list (0x99) and an unusable entry give empty
        // buttons; the stored count stands.
        {__LINE__,
         "[Modifier Sets]\nSetName0=\nSetButtons0=17,0,153,0,19,0,33,0\nSetName1=Mine\nSetButtons1=18,52\n"
         "CurrentSet=1\n",
         ":Bend|||* Ripple Mine:Twist current=1"},
        // A set without its buttons key has no buttons; the current index
        // is 0 when missing.
        {__LINE__, "[Modifier Sets]\nSetName0=Only\n", "Only: current=0"},
        // A damaged current index counts as missing.
        {__LINE__, "[Modifier Sets]\nSetName0=\nSetName1=A\nCurrentSet=7\n", ": A: current=0"},
        {__LINE__, "[Modifier Sets]\nSetName0=\nSetName1=A\nCurrentSet=-3\n", ": A: current=0"},
        // A gap ends the sets; a name is cut to 127 characters.
        {__LINE__, "[Modifier Sets]\nSetName0=" + longName + "\nSetName2=Lost\n",
         std::string(127, 'n') + ": current=0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        WriteIni(c.ini);
        ModifierSets sets;
        Load(sets);
        EXPECT_EQ(c.expected, Describe(sets));
    }
}

TEST_F(ModifierSetsTest, AShorterSaveRemovesTheLongerOnesSetsAndKeepsMissingClassesAsZeros)
{
    std::string ini = "[Modifier Sets]\n";
    for (int i = 0; i < 8; ++i)
        ini +=
            "SetName" + std::to_string(i) + "=Old" + std::to_string(i) + "\nSetButtons" + std::to_string(i) + "=17,0\n";
    ini += "CurrentSet=6\n[Other]\nKeep=1\n";
    WriteIni(ini);
    // Three sets from the defaults, one button of a class no plug-in has.
    ModifierSets sets;
    sets.LoadSets(&m_objectSpace, &m_worldSpace, "Not There", kDefaults, static_cast<int>(std::size(kDefaults)));
    sets.SaveSets(kSection);

    const std::string saved = ReadIni();
    EXPECT_EQ(std::string::npos, saved.find("SetName3")) << saved;
    EXPECT_EQ(std::string::npos, saved.find("SetButtons7")) << saved;
    EXPECT_NE(std::string::npos, saved.find("Keep=1")) << saved;
    EXPECT_NE(std::string::npos, saved.find("SetButtons0=17,0,0,0,33,0")) << saved;
    EXPECT_NE(std::string::npos, saved.find("SetButtons2=18,52")) << saved;

    ModifierSets again;
    Load(again);
    EXPECT_EQ(Describe(sets), Describe(again));
    again.SetCurrentSet(2);
    again.SaveCurrentSet(kSection);
    ModifierSets third;
    Load(third);
    EXPECT_EQ(2, third.GetCurrentSet());
}

TEST_F(ModifierSetsTest, TheButtonsOfTheCurrentSetAnswerTheirClass)
{
    ModifierSets sets;
    EXPECT_EQ(-1, sets.GetCurrentSet());
    EXPECT_EQ(0, sets.GetButtonCount());
    EXPECT_TRUE(sets.IsButtonEmpty(0));

    Load(sets);
    EXPECT_EQ(&g_bendDesc, sets.GetButtonClassDesc(0));
    EXPECT_EQ(&g_bendDesc, sets.GetButtonFullClassDesc(0));
    EXPECT_FALSE(sets.IsButtonSpaceWarp(0));
    EXPECT_TRUE(sets.IsButtonEmpty(1));
    EXPECT_EQ(nullptr, sets.GetButtonClassDesc(1));
    EXPECT_TRUE(sets.IsButtonSpaceWarp(2));
    EXPECT_EQ("* Ripple", sets.GetButtonText(2));
    EXPECT_TRUE(sets.IsButtonEmpty(kMaxSetButtons));

    EXPECT_EQ(2, sets.FindSet("Second"));
    EXPECT_EQ(-1, sets.FindSet("second"));
    // Within each set's count only.
    EXPECT_TRUE(sets.IsEntryInAnySet(&m_worldSpace[0]));
    sets.SetCurrentSet(0);
    sets.SetButtonCount(2);
    sets.SetCurrentSet(1);
    sets.SetButtonCount(1);
    EXPECT_FALSE(sets.IsEntryInAnySet(&m_worldSpace[0]));
    EXPECT_TRUE(sets.IsEntryInAnySet(&m_objectSpace[1]));
}

// A count from a script or a caller lies within the buttons a set has.
TEST_F(ModifierSetsTest, AButtonCountIsClampedToTheButtonsASetHas)
{
    ModifierSets sets;
    Load(sets);
    const struct {
        int asked;
        int kept;
    } cases[] = {{-1, 0},
                 {INT_MIN, 0},
                 {0, 0},
                 {5, 5},
                 {kMaxSetButtons, kMaxSetButtons},
                 {kMaxSetButtons + 1, kMaxSetButtons},
                 {INT_MAX, kMaxSetButtons}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        sets.SetButtonCount(c.asked);
        EXPECT_EQ(c.kept, sets.GetButtonCount());
    }
}

TEST_F(ModifierSetsTest, TheMenuOffersTheNamedSetsAndMarksTheCurrentOne)
{
    ModifierSets sets;
    Load(sets);
    sets.SetCurrentSet(2);
    HMENU menu = CreatePopupMenu();
    ASSERT_TRUE(menu != nullptr);
    sets.AppendSetsMenu(menu);
    std::vector<std::string> items;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        char text[64] = {};
        GetMenuStringA(menu, i, text, sizeof text, MF_BYPOSITION);
        items.push_back(std::to_string(GetMenuItemID(menu, i)) + " " + text);
    }
    DestroyMenu(menu);
    EXPECT_EQ((std::vector<std::string>{"25105 First", "25106 >Second"}), items);
}

// ---- the configuration dialog ----

SetsTestDesc g_letterDescs[] = {
    {OSM_CLASS_ID, Class_ID(0x41, 0), "A"}, {OSM_CLASS_ID, Class_ID(0x42, 0), "B"},
    {OSM_CLASS_ID, Class_ID(0x43, 0), "C"}, {OSM_CLASS_ID, Class_ID(0x44, 0), "D"},
    {OSM_CLASS_ID, Class_ID(0x45, 0), "E"}, {OSM_CLASS_ID, Class_ID(0x46, 0), "F"},
};

constexpr int kSetsClassList = 1255;
constexpr int kSetsFirstSlot = 1256;
constexpr int kSetsNames = 1275;
constexpr int kSetsDelete = 1276;
constexpr int kSetsSave = 1285;

// Six more classes, A to F, and the dialog run over a loaded store with a
// driver; the working set [A B C D E F] unless the ini says otherwise.
class ButtonSetsDialogTest : public ModifierSetsTest {
  protected:
    void SetUp() override
    {
        ModifierSetsTest::SetUp();
        Modal::SetScripted(true);
        Modal::ClearAnswers();
        InitCustomControls(GetModuleHandleA(nullptr));
        for (int i = 0; i < 6; ++i)
            m_objectSpace.Add(ClassEntry(&g_letterDescs[i], 0, 10 + i, true));
    }
    static constexpr char kLetters[] =
        "[Modifier Sets]\nSetName0=\nSetButtons0=65,0,66,0,67,0,68,0,69,0,70,0\nCurrentSet=0\n";

    // Runs the dialog; `drive` acts on it and ends it.
    BOOL Run(ModifierSets& sets, const std::function<void(HWND)>& drive)
    {
        ModalAnswer answer;
        answer.drive = drive;
        Modal::QueueAnswer(answer);
        Modal::TakeTranscript();
        const BOOL saved = ConfigureButtonSets(&m_objectSpace, &m_worldSpace, sets, kSection);
        const std::vector<ModalQuestion> asked = Modal::TakeTranscript();
        EXPECT_EQ(1u, asked.size());
        if (!asked.empty()) {
            EXPECT_EQ(L"#167", asked[0].text);
        }
        return saved;
    }
    static void Command(HWND dialog, int id, int code = BN_CLICKED)
    {
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, code), 0);
    }
    static void SetName(HWND dialog, const char* name) { SetDlgItemTextA(dialog, kSetsNames, name); }
};

// Drops (message 2662) and double-clicks edit the working set: a slot
// moved onto another shifts those between, a slot dropped on the class list
// empties it, a class dropped on a slot fills it; a double-click fills the
// selected slot and selects the next, slot 0 after the last.
TEST_F(ButtonSetsDialogTest, DropsAndDoubleClicksFillAndReorderTheWorkingSet)
{
    const WORD list = kSetsDropClassList;
    struct Case {
        int line;
        std::function<void(HWND)> act;
        std::string buttons;
    };
    auto drop = [](WORD from, WORD to) {
        return [=](HWND dialog) { SendMessageA(dialog, kSetsDropMessage, MAKEWPARAM(from, to), 0); };
    };
    auto chooseClass = [](HWND dialog, const char* row) {
        HWND classes = GetDlgItem(dialog, kSetsClassList);
        SendMessageA(classes, LB_SETSEL, FALSE, -1);
        const LRESULT at = SendMessageA(classes, LB_FINDSTRINGEXACT, -1, reinterpret_cast<LPARAM>(row));
        SendMessageA(classes, LB_SETSEL, TRUE, at);
        SendMessageA(classes, LB_SETCARETINDEX, at, FALSE);
    };
    const Case cases[] = {
        {__LINE__, drop(2, 5), ":A|B|D|E|F|C"},
        {__LINE__, drop(5, 2), ":A|B|F|C|D|E"},
        {__LINE__, drop(2, list), ":A|B||D|E|F"},
        {__LINE__,
         [&](HWND dialog) {
             chooseClass(dialog, "    Twist");
             SendMessageA(dialog, kSetsDropMessage, MAKEWPARAM(list, 1), 0);
         },
         ":A|Twist|C|D|E|F"},
        {__LINE__,
         [&](HWND dialog) {
             Command(dialog, kSetsFirstSlot + 5);
             chooseClass(dialog, "    Bend");
             Command(dialog, kSetsClassList, LBN_DBLCLK);
             chooseClass(dialog, "    * Ripple");
             Command(dialog, kSetsClassList, LBN_DBLCLK);
         },
         ":* Ripple|B|C|D|E|Bend"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        WriteIni(kLetters);
        ModifierSets sets;
        Load(sets);
        EXPECT_TRUE(Run(sets, [&](HWND dialog) {
            c.act(dialog);
            Command(dialog, IDOK);
        }));
        EXPECT_EQ(c.buttons + " current=0", Describe(sets));
    }
}

// The class list: each category's name, then its classes sorted and
// indented, a space warp's marked; the shorter name stands for the
// object-space modifiers' own.
TEST_F(ButtonSetsDialogTest, TheClassListShowsTheCategoriesAndTheirSortedClasses)
{
    WriteIni(kLetters);
    ModifierSets sets;
    Load(sets);
    std::string rows;
    Run(sets, [&](HWND dialog) {
        HWND classes = GetDlgItem(dialog, kSetsClassList);
        for (int row = 0; row < SendMessageA(classes, LB_GETCOUNT, 0, 0); ++row) {
            char text[64] = {};
            SendMessageA(classes, LB_GETTEXT, row, reinterpret_cast<LPARAM>(text));
            rows += std::string(text) + (SendMessageA(classes, LB_GETITEMDATA, row, 0) ? "" : " (heading)") + "\n";
        }
        Command(dialog, IDCANCEL);
    });
    EXPECT_EQ("Object Modifiers (heading)\n    A\n    B\n    Bend\n    C\n    D\n    E\n    F\n    Twist\n"
              "World-Space Modifiers (heading)\n    * Ripple\n",
              rows);
}

// Save and OK: a new name goes first, an existing one keeps its place; a
// named set chosen and saved unedited keeps its own buttons, not the older
// ones of the working set; Cancel after edits, a save and a delete gives
// every set back and writes nothing.
TEST_F(ButtonSetsDialogTest, SavesKeepOrAddNamedSetsAndCancelGivesEverySetBack)
{
    const std::string ini = "[Modifier Sets]\nSetName0=\nSetButtons0=17,0\nSetName1=Mine\nSetButtons1=18,52\n"
                            "SetName2=Other\nSetButtons2=33,0,65,0\nCurrentSet=1\n";
    struct Case {
        int line;
        std::function<void(HWND)> act;
        BOOL saved;
        std::string sets;
    };
    const Case cases[] = {
        {__LINE__, [](HWND dialog) { Command(dialog, IDOK); }, TRUE, ":Twist Mine:Twist Other:* Ripple|A current=1"},
        {__LINE__,
         [](HWND dialog) {
             SendMessageA(dialog, kSetsDropMessage, MAKEWPARAM(0, kSetsDropClassList), 0);
             SetName(dialog, "New");
             Command(dialog, kSetsSave);
             Command(dialog, IDOK);
         },
         TRUE, ": New: Mine:Twist Other:* Ripple|A current=1"},
        {__LINE__,
         [](HWND dialog) {
             SetName(dialog, "Other");
             Command(dialog, IDOK);
         },
         TRUE, ":Twist Mine:Twist Other:Twist current=2"},
        {__LINE__,
         [](HWND dialog) {
             SendMessageA(dialog, kSetsDropMessage, MAKEWPARAM(0, kSetsDropClassList), 0);
             SetName(dialog, "New");
             Command(dialog, kSetsSave);
             Command(dialog, kSetsDelete);
             Command(dialog, kSetsDelete);
             Command(dialog, IDCANCEL);
         },
         FALSE, ":Bend Mine:Twist Other:* Ripple|A current=1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        WriteIni(ini);
        ModifierSets sets;
        Load(sets);
        EXPECT_EQ(c.saved, Run(sets, c.act));
        EXPECT_EQ(c.sets, Describe(sets));
        if (!c.saved) {
            EXPECT_EQ(ini, ReadIni()) << "nothing written";
            continue;
        }
        ModifierSets reread;
        Load(reread);
        EXPECT_EQ(c.sets, Describe(reread)) << "as saved";
    }
}

// The mouse inside the dialog: a press on a slot or a class row takes the
// mouse with cursor 225; over another shown slot (or, from a slot, the
// class list) the cursor is 226 and the release drops there; released
// anywhere else nothing changes.  A heading row starts no drag.
TEST_F(ButtonSetsDialogTest, AMouseDragDropsWhereItIsReleasedAndNowhereElse)
{
    HINSTANCE module = getResMgr()->getHInst(3);
    const HCURSOR noDrop = LoadCursorA(module, MAKEINTRESOURCEA(225));
    const HCURSOR drop = LoadCursorA(module, MAKEINTRESOURCEA(226));
    ASSERT_TRUE(noDrop && drop && noDrop != drop);
    struct Case {
        int line;
        // A slot index, or the list row of that text.
        int fromSlot;
        const char* fromRow;
        // A control id to release over.
        int over;
        HCURSOR pressCursor;
        HCURSOR overCursor;
        std::string buttons;
    };
    const Case cases[] = {
        {__LINE__, 2, nullptr, kSetsFirstSlot + 5, noDrop, drop, ":A|B|D|E|F|C"},
        {__LINE__, 5, nullptr, kSetsFirstSlot + 2, noDrop, drop, ":A|B|F|C|D|E"},
        {__LINE__, 2, nullptr, kSetsClassList, noDrop, drop, ":A|B||D|E|F"},
        {__LINE__, -1, "    Twist", kSetsFirstSlot + 1, noDrop, drop, ":A|Twist|C|D|E|F"},
        // Released elsewhere: over a button that is no slot, over the
        // source itself, over a slot hidden past the count, and from the
        // list over the list.
        {__LINE__, 2, nullptr, kSetsSave, noDrop, noDrop, ":A|B|C|D|E|F"},
        {__LINE__, 2, nullptr, kSetsFirstSlot + 2, noDrop, noDrop, ":A|B|C|D|E|F"},
        {__LINE__, 2, nullptr, kSetsFirstSlot + 7, noDrop, noDrop, ":A|B|C|D|E|F"},
        {__LINE__, -1, "    Twist", kSetsClassList, noDrop, noDrop, ":A|B|C|D|E|F"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        WriteIni(kLetters);
        ModifierSets sets;
        Load(sets);
        HCURSOR pressed = nullptr;
        HCURSOR over = nullptr;
        HWND captured = nullptr;
        EXPECT_TRUE(Run(sets, [&](HWND dialog) {
            HWND list = GetDlgItem(dialog, kSetsClassList);
            HWND source = c.fromRow ? list : GetDlgItem(dialog, kSetsFirstSlot + c.fromSlot);
            RECT press = {};
            if (c.fromRow) {
                const LRESULT row = SendMessageA(list, LB_FINDSTRINGEXACT, -1, reinterpret_cast<LPARAM>(c.fromRow));
                SendMessageA(list, LB_GETITEMRECT, row, reinterpret_cast<LPARAM>(&press));
            } else {
                GetClientRect(source, &press);
            }
            SendMessageA(source, WM_LBUTTONDOWN, MK_LBUTTON,
                         MAKELPARAM((press.left + press.right) / 2, (press.top + press.bottom) / 2));
            pressed = GetCursor();
            captured = GetCapture();
            RECT target = {};
            GetWindowRect(GetDlgItem(dialog, c.over), &target);
            POINT at = {target.left + 4, (target.top + target.bottom) / 2};
            ScreenToClient(source, &at);
            SendMessageA(source, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(at.x, at.y));
            over = GetCursor();
            SendMessageA(source, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
            EXPECT_EQ(nullptr, GetCapture()) << "the release lets the mouse go";
            Command(dialog, IDOK);
        }));
        EXPECT_EQ(c.pressCursor, pressed);
        EXPECT_NE(nullptr, captured);
        EXPECT_EQ(c.overCursor, over);
        EXPECT_EQ(c.buttons + " current=0", Describe(sets));
    }

    // A press on a heading row takes nothing and drags nothing.
    WriteIni(kLetters);
    ModifierSets sets;
    Load(sets);
    Run(sets, [&](HWND dialog) {
        HWND list = GetDlgItem(dialog, kSetsClassList);
        RECT heading = {};
        SendMessageA(list, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&heading));
        SetCursor(LoadCursor(nullptr, IDC_ARROW));
        SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(heading.left + 4, heading.top + 2));
        EXPECT_NE(noDrop, GetCursor());
        SendMessageA(list, WM_LBUTTONUP, 0, MAKELPARAM(heading.left + 4, heading.top + 2));
        EXPECT_EQ(0, SendMessageA(list, LB_GETSELCOUNT, 0, 0)) << "a heading is never selected";
        Command(dialog, IDOK);
    });
    EXPECT_EQ(":A|B|C|D|E|F current=0", Describe(sets));
}

// Typing a letter in the class list selects the next class whose name
// starts with it (blanks and "*" skipped, headings never), wrapping round;
// F1 asks for the dialog's help topic.
TEST_F(ButtonSetsDialogTest, TypedLettersSelectTheNextClassAndF1AsksForTheTopic)
{
    WriteIni(kLetters);
    ModifierSets sets;
    Load(sets);
    std::vector<std::string> chosen;
    getHelpSys()->clearRecordedCalls();
    Run(sets, [&](HWND dialog) {
        HWND list = GetDlgItem(dialog, kSetsClassList);
        for (char typed : std::string("bBbrwoT")) {
            SendMessageA(list, WM_CHAR, static_cast<WPARAM>(typed), 0);
            std::string selected;
            const int count = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
            for (int row = 0; row < count; ++row) {
                if (SendMessageA(list, LB_GETSEL, row, 0) <= 0)
                    continue;
                char text[64] = {};
                SendMessageA(list, LB_GETTEXT, row, reinterpret_cast<LPARAM>(text));
                selected += (selected.empty() ? "" : "+") + std::string(text);
            }
            chosen.push_back(selected);
        }
        HELPINFO info = {};
        info.cbSize = sizeof info;
        SendMessageA(dialog, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
        Command(dialog, IDCANCEL);
    });
    EXPECT_EQ((std::vector<std::string>{"    B", "    Bend", "    B", "    * Ripple", "    * Ripple", "    * Ripple",
                                        "    Twist"}),
              chosen);
    const std::vector<HelpCall> helped = getHelpSys()->getRecordedCalls();
    ASSERT_EQ(1u, helped.size());
    EXPECT_EQ(HELP_TYPE_CONTEXT, helped[0].type);
    EXPECT_EQ(11210u, helped[0].data);
}

} // namespace
