// The animation and IK preferences: what the ini file's sections load,
// the IK keys written back, the channels the key brackets key on real
// nodes, the lock keys as one step, the local-centre switch and the
// default controller named in the ini file.
#include <modes/AnimPrefs.h>

#include <scene/Node.h>
#include <scene/NodeDescriptors.h>
#include <scene/RootNode.h>
#include <scene/Scene.h>
#include <services/neutral/NeutralAppShellServices.h>
#include <services/testing/FixedTimeModeServices.h>
#include <services/testing/ListSelectServices.h>
#include <services/neutral/NeutralStatusServices.h>

#include <orvane/ClassDesc.h>
#include <orvane/Control.h>
#include <orvane/CoreInterface.h>
#include <orvane/DllDir.h>
#include <orvane/Hold.h>
#include <orvane/Interface.h>
#include <orvane/TimeUnits.h>
#include <orvane/builtin/DefaultControls.h>
#include <orvane/ids.h>
#include <pravel/ConfigManager.h>
#include <quenta/MacroRecorder.h>
#include <testsupport/LumoTest.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace animprefstest {

// Drives the process-wide animation preferences against a private prefs.ini in a temporary
// directory, with small service doubles in place of the application. The doubles either supply
// what the preferences ask for (transform mode, animate state, class directory) or record what
// they are told. SetUp redirects the ini path and installs the core, shell, status services and
// scene before resetting the preferences, and TearDown detaches them again because these settings
// outlive a single test. A test changes the preferences or writes ini text and loads it, then
// reads the outcome from the getters, the file, the node keys or the recorded calls. Finished undo
// steps arrive through the hold's step sink and collect in the fixture.
class PrefsCore : public Interface {
  public:
    DllDir* GetDllDir() override { return &dir; }
    BitmapInfo& GetRendFileBI() override { return *reinterpret_cast<BitmapInfo*>(m_bitmapInfo); }
    BitmapInfo& GetRendDeviceBI() override { return *reinterpret_cast<BitmapInfo*>(m_bitmapInfo); }
    DllDir dir;

  private:
    alignas(8) char m_bitmapInfo[64] = {};
};

class PrefsModes : public FixedTimeModeServices {
  public:
    // The key bracket rows set modeId to choose the transform mode; for example 2 makes the
    // brackets key rotation, while 4 and 5 both key scale.
    int ModeStackGetTopID() override { return modeId; }
    int modeId = 1;
};

class PrefsShell : public NeutralAppShellServices {
  public:
    int GetAppAnimateMode() override { return animate; }
    // Stores the state as well as logging it, so a later GetAppAnimateMode sees the change. The
    // log is needed because switching 1 to 0 and back to 1 leaves animate with its starting value.
    void SetAppAnimateMode(int on) override
    {
        animate = on;
        log.push_back("animate " + std::to_string(on));
    }
    int animate = 0;
    std::vector<std::string> log;
};

class PrefsStatus : public NeutralStatusServices {
  public:
    void MainToolbarEnableCenterFlyout(BOOL on) override { flyout.push_back(on); }
    std::vector<BOOL> flyout;
};

// Only its identity matters: the super class says which default it can fill, and the class ID has
// to equal the pair written in the ini text. Create returns null because the test compares
// descriptor pointers and needs no controller from it.
class FloatCandidateDesc : public ClassDesc {
  public:
    int IsPublic() override { return 1; }
    void* Create(BOOL) override { return nullptr; }
    const char* ClassName() override { return "Candidate Float"; }
    SClass_ID SuperClassID() override { return CTRL_FLOAT_CLASS_ID; }
    Class_ID ClassID() override { return Class_ID(4660, 22136); }
    const char* Category() override { return ""; }
};

// The two vectors run in parallel: names[i] belongs to steps[i].
struct Steps {
    std::vector<std::unique_ptr<HoldStep>> steps;
    std::vector<std::string> names;
};

// Takes ownership of the step, which is freed with the fixture's Steps. A null name is stored as
// an empty string, so both vectors still grow by one per call.
void CollectPrefsStep(HoldStep* step, const char* name, void* context)
{
    auto* s = static_cast<Steps*>(context);
    s->steps.emplace_back(step);
    s->names.push_back(name ? name : "");
}

class AnimPrefsTest : public ::testing::Test {
  protected:
    void SetUp() override
    {
        // Read before the path is redirected, so that TearDown can put the former ini file back.
        m_savedIni = getCfgMgr()->getIniFile();
        getCfgMgr()->setIniFile(Ini().c_str());
        m_previousCore = GetCOREInterface();
        SetCOREInterface(&m_core);
        InstallAppShellServices(&m_shell);
        InstallStatusServices(&m_status);
        SetCurrentScene(&m_scene);
        m_root = new RootNode;
        m_scene.rootNode = m_root;
        theHold.SetStepSink(CollectPrefsStep, &m_steps);
        // The feature switch is held outside the preferences and loading an ini can flip it, so
        // its value is kept here for TearDown.
        m_featureBefore = IsSetKeyModeFeatureEnabled();
        GetAnimationPreferences().Reset();
    }
    void TearDown() override
    {
        GetAnimationPreferences().Reset();
        EnableSetKeyModeFeature(m_featureBefore);
        // The default may still point at a descriptor that was a local of the test body and is
        // already destroyed, so it is cleared before another test can look it up.
        SetDefaultController(CTRL_FLOAT_CLASS_ID, nullptr);
        // The sink holds the address of m_steps, which dies with the fixture, so it must be
        // detached here.
        theHold.SetStepSink(nullptr, nullptr);
        SetCurrentScene(nullptr);
        InstallStatusServices(nullptr);
        InstallAppShellServices(nullptr);
        SetCOREInterface(m_previousCore);
        getCfgMgr()->setIniFile(m_savedIni.c_str());
    }
    std::string Ini() const { return lumotest::Narrow(m_dir.File(L"prefs.ini")); }
    void WriteIni(const std::string& text) const { lumotest::WriteFileBytes(m_dir.File(L"prefs.ini"), text); }
    // Returns "-" when the file, section or key is missing, which tells an absent key from one
    // holding 0. The buffer cuts values longer than 63 characters.
    std::string IniValue(const char* section, const char* key) const
    {
        char text[64] = {};
        GetPrivateProfileStringA(section, key, "-", text, sizeof text, Ini().c_str());
        return text;
    }
    Node* NewNode(const char* name)
    {
        Node* node = static_cast<Node*>(GetNodeClassDesc()->Create(FALSE));
        // Ensures a matrix controller is there, since both keying and KeyedChannels work through
        // the node's transform controller.
        if (!node->GetTransformController())
            node->ReplaceReference(NODE_REF_TM, NewDefaultMatrix3Controller());
        node->SetNodeNameRaw(name);
        m_root->AddChild(node, -1);
        return node;
    }
    // Which channels of the node's transform controller hold a key.
    static int KeyedChannels(INode* node)
    {
        // Builds a mask from the key counts of the three sub-controllers, whatever the keys'
        // times. The transform controller and its position, rotation and scale parts must exist,
        // as NewNode arranges.
        Control* c = node->GetTMController();
        int channels = 0;
        if (c->GetPositionController()->NumKeys() > 0)
            channels |= kKeyChannelPosition;
        if (c->GetRotationController()->NumKeys() > 0)
            channels |= kKeyChannelRotation;
        if (c->GetScaleController()->NumKeys() > 0)
            channels |= kKeyChannelScale;
        return channels;
    }

    lumotest::TempDir m_dir;
    std::string m_savedIni;
    PrefsCore m_core;
    Interface* m_previousCore = nullptr;
    ListSelectServices m_selection;
    PrefsModes m_modes;
    PrefsShell m_shell;
    PrefsStatus m_status;
    Scene m_scene;
    RootNode* m_root = nullptr;
    Steps m_steps;
    BOOL m_featureBefore = FALSE;
};

// One table over ini contents: what each section leaves in the
// preferences and in the set-key feature switch.
TEST_F(AnimPrefsTest, LoadTakesWhatEachSectionHolds)
{
    struct Case {
        const char* name;
        const char* ini;
        int mode, flags, useXform, localCenter;
        BOOL featureBefore, featureAfter;
        int autoLevels, autoEnabled;
        float interactivePos;
    };
    // The set-key switch has three outcomes: 1 turns the feature on (FALSE to TRUE in the second
    // row), a section without the key turns it off (TRUE to FALSE in the third), and 0 changes
    // nothing.
    const Case cases[] = {
        {"no file: the defaults", "", 2, 7, 1, 1, TRUE, TRUE, 0, 0, 1.0f},
        {"only the local centre: brackets keep their defaults",
         "[AnimationPreferences]\nLocalCenterAnimate=0\nSetKeyModeEnabled=1\n", 2, 7, 1, 0, FALSE, TRUE, 0, 0, 1.0f},
        {"brackets read, the switch absent turns the feature off",
         "[AnimationPreferences]\nKeyBracketMode=1\nKeyBracketFlags=3\nKeyBracketsUseXform=0\n", 1, 3, 0, 1, TRUE,
         FALSE, 0, 0, 1.0f},
        {"the switch at 0 leaves the feature as it was", "[AnimationPreferences]\nSetKeyModeEnabled=0\n", 2, 7, 1, 1,
         TRUE, TRUE, 0, 0, 1.0f},
        {"IK keys read, the last two absent become 0",
         "[IKPreferences]\nIKInteractivePosThresh=2.5\nIKAutoTerminatorLevels=0\n", 2, 7, 1, 1, TRUE, TRUE, 0, 0, 2.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GetAnimationPreferences().Reset();
        // Starts at 1 so that the IK row, whose section lacks IKAutoTerminatorEnabled, shows Load
        // setting it to 0 rather than keeping the earlier value.
        GetAnimationPreferences().SetIKAutoTerminatorEnabled(1);
        EnableSetKeyModeFeature(c.featureBefore);
        WriteIni(c.ini);
        GetAnimationPreferences().Load();
        const AnimationPreferences& p = GetAnimationPreferences();
        EXPECT_EQ(p.GetKeyBracketMode(), c.mode);
        EXPECT_EQ(p.GetKeyBracketFlags(), c.flags);
        EXPECT_EQ(p.GetKeyBracketsUseXform(), c.useXform);
        EXPECT_EQ(p.GetLocalCenterAnimate(), c.localCenter);
        EXPECT_EQ(IsSetKeyModeFeatureEnabled(), c.featureAfter);
        EXPECT_FLOAT_EQ(p.GetIKInteractivePosThresh(), c.interactivePos);
        // The terminator values are compared just for rows with an IK section; elsewhere the 1 set
        // above would not match the table's 0.
        if (std::string(c.ini).find("IKPreferences") != std::string::npos) {
            EXPECT_EQ(p.GetIKAutoTerminatorLevels(), c.autoLevels);
            EXPECT_EQ(p.GetIKAutoTerminatorEnabled(), c.autoEnabled);
        }
    }
}

// The ten IK keys, written together; the setters alone write nothing.
TEST_F(AnimPrefsTest, SaveIKWritesTheTenKeys)
{
    AnimationPreferences& p = GetAnimationPreferences();
    p.SetIKSolverIterations(42);
    p.SetIKInteractivePosThresh(0.25f);
    // Still absent after two setter calls, so the value found later must come from SaveIK.
    EXPECT_EQ(IniValue("IKPreferences", "IKSolverIterations"), "-");
    p.SaveIK();
    for (const char* key : {"IKSolverPosThresh", "IKSolverRotThresh", "IKSolverIterations", "IKInteractivePosThresh",
                            "IKInteractiveRotThresh", "IKInteractiveIterations", "IKUseSecondaryThresh",
                            "IKDontConstrainKids", "IKAutoTerminatorLevels", "IKAutoTerminatorEnabled"})
        EXPECT_NE(IniValue("IKPreferences", key), "-") << key;
    EXPECT_EQ(IniValue("IKPreferences", "IKSolverIterations"), "42");
    // Drops the values in memory first, so the 42 and 0.25 checked below can only have come back
    // through the file.
    p.Reset();
    p.Load();
    EXPECT_EQ(p.GetIKSolverIterations(), 42);
    EXPECT_FLOAT_EQ(p.GetIKInteractivePosThresh(), 0.25f);
}

// The key brackets on real nodes: which channels get a key for each
// bracket mode, selection state and transform mode.
TEST_F(AnimPrefsTest, KeyBracketsKeyTheChannelsOfTheModeOrTheFlags)
{
    struct Case {
        const char* name;
        int mode;
        bool selected;
        int useXform;
        int modeId;
        int want;
    };
    const Case cases[] = {
        {"no brackets", 0, true, 1, 1, 0},
        {"selected only, node not selected", 1, false, 1, 1, 0},
        {"selected only, node selected, move", 1, true, 1, 1, kKeyChannelPosition},
        {"all nodes, rotate", 2, false, 1, 2, kKeyChannelRotation},
        {"uniform scale", 2, false, 1, 4, kKeyChannelScale},
        {"squash", 2, false, 1, 5, kKeyChannelScale},
        {"link keys all three", 2, false, 1, 100, kKeyChannelsAll},
        {"the flags when not following the mode", 2, false, 0, 2, kKeyChannelPosition | kKeyChannelScale},
    };
    m_modes.time = 160 * 5;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets a fresh node; keys left by an earlier row would otherwise show up in the
        // mask.
        Node* node = NewNode(c.name);
        if (c.selected)
            node->SetNodeSelectedBit();
        AnimationPreferences& p = GetAnimationPreferences();
        p.SetKeyBracketMode(c.mode);
        p.SetKeyBracketsUseXform(c.useXform);
        // The flags are the same in each row and leave rotation out. The rotate row with useXform
        // 1 still expects rotation, so there the mode decides; the last row, with useXform 0 in
        // the same mode, expects position and scale from the flags.
        p.SetKeyBracketFlags(kKeyChannelPosition | kKeyChannelScale);
        m_modes.modeId = c.modeId;
        p.SetKeysForTransform(node);
        EXPECT_EQ(KeyedChannels(node), c.want);
    }
    // No save call is made here: unlike the IK setters, this setter writes its key itself, as the
    // decimal value of the mask.
    EXPECT_EQ(IniValue("AnimationPreferences", "KeyBracketFlags"), "5");
}

// Lock keys: one step for the selection, a key on each node's chosen
// channel and a script call per node.
TEST_F(AnimPrefsTest, LockKeysAreOneStepWithACallPerNode)
{
    InitMacroRecorder();
    macroRecorder->SetEnabled(TRUE);
    // Discards what was recorded earlier, so the line count below covers the lock keys.
    macroRecorder->TakeLines();
    Node* a = NewNode("a");
    Node* b = NewNode("b");
    m_selection.nodes = {a, b};
    // Argument 1 selects the rotation channel, as the masks below confirm.
    GetAnimationPreferences().CreateLockKey(1);
    EXPECT_EQ(KeyedChannels(a), kKeyChannelRotation);
    EXPECT_EQ(KeyedChannels(b), kKeyChannelRotation);
    // A single name for two nodes shows that both keys share one undo step.
    EXPECT_EQ(m_steps.names, std::vector<std::string>{"ResID:30064"});
    const std::string lines = macroRecorder->TakeLines();
    // Each recorded call ends in a newline, so two nodes give a count of 2.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 2) << lines;
    EXPECT_NE(lines.find("CreateLockKey"), std::string::npos) << lines;
    macroRecorder->SetEnabled(FALSE);
}

// The local-centre switch re-applies the animate mode when it comes on and
// gives the centre flyout back when it goes off; the key is always written.
TEST_F(AnimPrefsTest, TheLocalCentreSwitchReappliesTheAnimateMode)
{
    AnimationPreferences& p = GetAnimationPreferences();
    m_shell.animate = 1;
    // The switch is on after a reset, so this is a real change: the flyout is enabled once and the
    // animate mode is left alone.
    p.SetLocalCenterAnimate(0);
    EXPECT_EQ(m_status.flyout, std::vector<BOOL>{TRUE});
    EXPECT_TRUE(m_shell.log.empty());
    p.SetLocalCenterAnimate(1);
    EXPECT_EQ(m_shell.log, (std::vector<std::string>{"animate 0", "animate 1"}));
    // Setting the value it already has must not toggle the animate mode again, so the log stays at
    // two entries.
    p.SetLocalCenterAnimate(1);
    EXPECT_EQ(m_shell.log.size(), 2u);
    EXPECT_EQ(IniValue("AnimationPreferences", "LocalCenterAnimate"), "1");
}

// A default controller named in the ini file is found in the class
// directory and set for its super class; an unknown one is passed over.
TEST_F(AnimPrefsTest, ADefaultControllerNamedInTheIniIsSet)
{
    FloatCandidateDesc candidate;
    // Must come before Load, which looks up the ini's class IDs in this directory.
    m_core.dir.ClassDir().AddClass(&candidate, -1, 0);
    // Each value is a decimal class ID pair. 4660,22136 matches the candidate, while 1,2 matches
    // nothing registered, so the scale default stays null.
    WriteIni("[DefaultControllers]\nFloatController=4660,22136\nScaleController=1,2\n");
    GetAnimationPreferences().Load();
    EXPECT_EQ(GetDefaultController(CTRL_FLOAT_CLASS_ID), &candidate);
    EXPECT_EQ(GetDefaultController(CTRL_SCALE_CLASS_ID), nullptr);
    // The directory belongs to the fixture and outlives the local candidate, so the entry is
    // removed before the test returns.
    m_core.dir.ClassDir().DeleteClass(&candidate);
}

} // namespace animprefstest
