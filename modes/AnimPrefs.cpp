/*
 * Carries animation and IK preferences between the configuration and one shared
 * AnimationPreferences object, and creates transform keys according to them. Load passes the
 * key-bracket and local-centre values through their setters, which write the key again, while the
 * IK values go straight into fields that reach the configuration through SaveIK. Playback switches
 * and default controllers are handed on to their own owners instead of being kept here. The
 * configuration manager works on one current section, so a read or write depends on the section
 * selected last. The remaining functions put lock keys on the selection, look for transform keys
 * and switch the UI off and on around modal work.
 */
#include <modes/AnimPrefs.h>

#include <modes/Playback.h>

#include <scene/SceneServices.h>
#include <services/AnimationServices.h>
#include <services/AppShellServices.h>
#include <services/ModeServices.h>
#include <services/SelectServices.h>
#include <services/StatusServices.h>

#include <lexari/ResourceManager.h>
#include <orvane/ClassDesc.h>
#include <orvane/ClassDirectory.h>
#include <orvane/Control.h>
#include <orvane/CoreInterface.h>
#include <orvane/DllDir.h>
#include <orvane/Hold.h>
#include <orvane/INode.h>
#include <orvane/Interface.h>
#include <orvane/TimeUnits.h>
#include <orvane/builtin/DefaultControls.h>
#include <orvane/controls/CUIFrame.h>
#include <orvane/ids.h>
#include <pravel/ConfigManager.h>
#include <quenta/MacroRecorder.h>

namespace {

constexpr const char* kAnimSection = "AnimationPreferences";
constexpr const char* kKeyBracketModeKey = "KeyBracketMode";
constexpr const char* kKeyBracketFlagsKey = "KeyBracketFlags";
constexpr const char* kKeyBracketsUseXformKey = "KeyBracketsUseXform";
constexpr const char* kLocalCenterAnimateKey = "LocalCenterAnimate";
constexpr const char* kSetKeyModeEnabledKey = "SetKeyModeEnabled";

constexpr const char* kIKSection = "IKPreferences";
constexpr const char* kIKSolverPosThreshKey = "IKSolverPosThresh";
constexpr const char* kIKSolverRotThreshKey = "IKSolverRotThresh";
constexpr const char* kIKSolverIterationsKey = "IKSolverIterations";
constexpr const char* kIKInteractivePosThreshKey = "IKInteractivePosThresh";
constexpr const char* kIKInteractiveRotThreshKey = "IKInteractiveRotThresh";
constexpr const char* kIKInteractiveIterationsKey = "IKInteractiveIterations";
constexpr const char* kIKUseSecondaryThreshKey = "IKUseSecondaryThresh";
constexpr const char* kIKDontConstrainKidsKey = "IKDontConstrainKids";
constexpr const char* kIKAutoTerminatorLevelsKey = "IKAutoTerminatorLevels";
constexpr const char* kIKAutoTerminatorEnabledKey = "IKAutoTerminatorEnabled";

// The default controllers' section and keys (ini names, resource strings),
// in the order of their controller super classes.
constexpr int kDefaultControllersSection = 30299;
// Ties the resource id of an ini key name to the controller super class whose default that key
// sets.
struct DefaultControllerRow {
    int key;
    SClass_ID superClass;
};
constexpr DefaultControllerRow kDefaultControllers[] = {
    {30300, CTRL_FLOAT_CLASS_ID},    {30301, CTRL_POINT3_CLASS_ID},   {30302, CTRL_MATRIX3_CLASS_ID},
    {30303, CTRL_POSITION_CLASS_ID}, {30304, CTRL_ROTATION_CLASS_ID}, {30305, CTRL_SCALE_CLASS_ID},
};

// The playback switches' section and keys (resource strings but the last).
constexpr int kPlaybackSection = 20167;
constexpr int kRealTimeKey = 20163;
constexpr int kActiveOnlyKey = 20164;
constexpr const char* kPlaybackSpeedKey = "PlaybackSpeed";

constexpr int kLockKeyUndoName = 30064;
constexpr int kLockKeyRedraw = 0;

// Mode ids whose channels the key brackets take when they follow the mode.
constexpr int kModeMove = 1;
constexpr int kModeRotate = 2;
// Modes 3 to 5 are tested as one closed range, and all of them key the scale channel.
constexpr int kModeScaleFirst = 3;
constexpr int kModeScaleLast = 5;

// The main toolbar's buttons that modal work greys.
constexpr int kModalGreyedButtons[] = {50035, 50034};

// Answers the manager with `section` already selected, or null when there is no manager. The
// selection outlasts the call, so use the result before other code can select another section.
ConfigManager* Config(const char* section)
{
    ConfigManager* config = getCfgMgr();
    if (config)
        config->setSection(section);
    return config;
}

// Selects the section anew for every write, so setters work whatever section was current. Without
// a manager the write is dropped and the setter's field still holds the new value.
void WriteAnimInt(const char* key, int value)
{
    if (ConfigManager* config = Config(kAnimSection))
        config->putInt(key, value);
}

// The playback switches that the time keeps, each only when its key is
// there; the play button then shows them.
void LoadPlaybackSwitches(ConfigManager* config)
{
    // One `value` serves all three reads; it is used only where getInt reports success, so a
    // leftover from an earlier key is not applied.
    TimeAndPlayback& time = GetTimeAndPlayback();
    int value = 0;
    config->setSection(getResMgr()->getString(kPlaybackSection));
    if (config->getInt(getResMgr()->getString(kRealTimeKey), &value))
        time.SetRealTime(value);
    config->setSection(getResMgr()->getString(kPlaybackSection));
    if (config->getInt(getResMgr()->getString(kActiveOnlyKey), &value))
        time.SetPlayActiveOnly(value);
    config->setSection(getResMgr()->getString(kPlaybackSection));
    if (config->getInt(kPlaybackSpeedKey, &value))
        time.SetSpeed(value);
    // Runs even when none of the keys was found, so the button matches the time's present state.
    UpdatePlayButtonImages();
}

// Each key holds two integers, the two parts of a Class_ID. A row that can't be read or resolved
// is skipped and the loop goes on, so one bad entry doesn't stop the others.
void LoadDefaultControllers(ConfigManager* config)
{
    const char* section = getResMgr()->getString(kDefaultControllersSection);
    if (!config->sectionExists(section))
        return;
    config->setSection(section);
    Interface* ip = GetCOREInterface();
    DllDir* dir = ip ? ip->GetDllDir() : nullptr;
    if (!dir)
        return;
    ClassDirectory& directory = dir->ClassDir();
    for (const DefaultControllerRow& row : kDefaultControllers) {
        // `count` goes in as the room in `ids` and is checked afterwards as the number read: an
        // entry with a single number leaves 1 and is skipped.
        int ids[2] = {};
        int count = 2;
        if (!config->getIntArray(getResMgr()->getString(row.key), ids, &count) || count != 2)
            continue;
        // The class is looked up among those registered under the row's super class, so an id
        // belonging to another kind of controller isn't accepted. A missing list counts as not
        // found, -1, and the default stays as it was.
        SubClassList* list = directory.GetClassList(row.superClass);
        const int at = list ? list->FindClass(Class_ID(static_cast<ULONG>(ids[0]), static_cast<ULONG>(ids[1]))) : -1;
        if (at >= 0)
            SetDefaultController(row.superClass, (*list)[at].CD());
    }
}

} // namespace

// The object is built at the first call and lives until the program ends. Reset assigns over it in
// place, so references callers hold stay valid.
AnimationPreferences& GetAnimationPreferences()
{
    static AnimationPreferences s_preferences;
    return s_preferences;
}

// Any value other than 0 and 1 acts in SetKeysForTransform like kKeyBracketAll.
void AnimationPreferences::SetKeyBracketMode(int mode)
{
    m_keyBracketMode = mode;
    WriteAnimInt(kKeyBracketModeKey, mode);
}

// The flags add up: 5 means position (1) and scale (4). They decide the channels only while
// KeyBracketsUseXform is 0.
void AnimationPreferences::SetKeyBracketFlags(int flags)
{
    m_keyBracketFlags = flags;
    WriteAnimInt(kKeyBracketFlagsKey, flags);
}

void AnimationPreferences::SetKeyBracketsUseXform(int on)
{
    m_keyBracketsUseXform = on;
    WriteAnimInt(kKeyBracketsUseXformKey, on);
}

void AnimationPreferences::SetLocalCenterAnimate(int on)
{
    // The field starts at 1, so loading a stored 1 into a fresh object skips this block and leaves
    // the animate mode alone.
    if (on != m_localCenterAnimate) {
        // Stored before the animate mode is switched, so code that asks for the preference during
        // the switch gets the new value.
        m_localCenterAnimate = on;
        if (on) {
            const int animate = GetAppAnimateMode();
            // Goes to the opposite state and back: with animate on the calls are 0 then 1, with it
            // off 1 then 0.
            SetAppAnimateMode(animate ? 0 : 1);
            SetAppAnimateMode(animate);
        } else {
            MainToolbarEnableCenterFlyout(TRUE);
        }
    }
    // Outside the comparison, so the key is written even when the value hasn't changed.
    WriteAnimInt(kLocalCenterAnimateKey, on);
}

// Mostly, a missing key leaves its field alone; the set-key switch and the two auto-terminator
// values are the exceptions. Without a manager nothing at all is touched.
void AnimationPreferences::Load()
{
    ConfigManager* config = getCfgMgr();
    if (!config)
        return;
    if (config->sectionExists(kAnimSection)) {
        config->setSection(kAnimSection);
        int value = 0;
        if (config->getInt(kKeyBracketModeKey, &value))
            SetKeyBracketMode(value);
        // The setter above ran other code that selects a section, so the section is selected again
        // before the next read. Keep this pairing when adding a key.
        config->setSection(kAnimSection);
        if (config->getInt(kKeyBracketsUseXformKey, &value))
            SetKeyBracketsUseXform(value);
        config->setSection(kAnimSection);
        if (config->getInt(kKeyBracketFlagsKey, &value))
            SetKeyBracketFlags(value);
        config->setSection(kAnimSection);
        if (config->getInt(kLocalCenterAnimateKey, &value))
            SetLocalCenterAnimate(value);
        config->setSection(kAnimSection);
        // An existing section without the switch turns the feature off; a
        // 0 leaves it as the scene core starts it.
        if (!config->getInt(kSetKeyModeEnabledKey, &value))
            EnableSetKeyModeFeature(FALSE);
        else if (value != 0)
            EnableSetKeyModeFeature(TRUE);
    }
    if (config->sectionExists(kIKSection)) {
        config->setSection(kIKSection);
        // The IK reads store into fields without calling setters, so one setSection covers the
        // whole block.
        float f = 0.0f;
        int i = 0;
        if (config->getFloat(kIKSolverPosThreshKey, &f))
            m_ik.solverPosThresh = f;
        if (config->getFloat(kIKSolverRotThreshKey, &f))
            m_ik.solverRotThresh = f;
        if (config->getInt(kIKSolverIterationsKey, &i))
            m_ik.solverIterations = i;
        if (config->getFloat(kIKInteractivePosThreshKey, &f))
            m_ik.interactivePosThresh = f;
        if (config->getFloat(kIKInteractiveRotThreshKey, &f))
            m_ik.interactiveRotThresh = f;
        if (config->getInt(kIKInteractiveIterationsKey, &i))
            m_ik.interactiveIterations = i;
        if (config->getInt(kIKUseSecondaryThreshKey, &i))
            m_ik.useSecondaryThresh = i;
        if (config->getInt(kIKDontConstrainKidsKey, &i))
            m_ik.dontConstrainKids = i;
        // Unlike the values above, these two go to 0 when their key is missing, even if the field
        // held something else. The conditional also keeps out whatever an earlier read left in
        // `i`.
        m_ik.autoTerminatorLevels = config->getInt(kIKAutoTerminatorLevelsKey, &i) ? i : 0;
        m_ik.autoTerminatorEnabled = config->getInt(kIKAutoTerminatorEnabledKey, &i) ? i : 0;
    }
    // Outside both section checks: playback switches and default controllers load even when the
    // animation and IK sections are absent.
    LoadPlaybackSwitches(config);
    LoadDefaultControllers(config);
}

// The IK setters change memory only, so their changes are lost at exit unless this is called.
void AnimationPreferences::SaveIK()
{
    ConfigManager* config = Config(kIKSection);
    if (!config)
        return;
    // The batch object lives to the end of the function and so spans all ten writes.
    ConfigBatch batch(*config);
    config->putFloat(kIKSolverPosThreshKey, m_ik.solverPosThresh);
    config->putFloat(kIKSolverRotThreshKey, m_ik.solverRotThresh);
    config->putInt(kIKSolverIterationsKey, m_ik.solverIterations);
    config->putFloat(kIKInteractivePosThreshKey, m_ik.interactivePosThresh);
    config->putFloat(kIKInteractiveRotThreshKey, m_ik.interactiveRotThresh);
    config->putInt(kIKInteractiveIterationsKey, m_ik.interactiveIterations);
    config->putInt(kIKUseSecondaryThreshKey, m_ik.useSecondaryThresh);
    config->putInt(kIKDontConstrainKidsKey, m_ik.dontConstrainKids);
    config->putInt(kIKAutoTerminatorLevelsKey, m_ik.autoTerminatorLevels);
    config->putInt(kIKAutoTerminatorEnabledKey, m_ik.autoTerminatorEnabled);
}

// Answers 0 without keying for a null node, for bracket mode 0, for an unselected node in mode 1
// and for a node without a transform controller.
int AnimationPreferences::SetKeysForTransform(INode* node)
{
    if (!node || m_keyBracketMode == kKeyBracketNone)
        return 0;
    if (m_keyBracketMode == kKeyBracketSelected && !node->Selected())
        return 0;
    DWORD channels = static_cast<DWORD>(m_keyBracketFlags);
    // Following the mode replaces the stored flags instead of combining with them. With flags 1
    // and rotate (2) on top, only rotation is keyed; mode 4 gives scale, and a mode outside 1 to
    // 5, such as a creation mode, gives all three channels.
    if (m_keyBracketsUseXform) {
        const int mode = ModeStackGetTopID();
        if (mode == kModeMove)
            channels = kKeyChannelPosition;
        else if (mode == kModeRotate)
            channels = kKeyChannelRotation;
        else if (mode >= kModeScaleFirst && mode <= kModeScaleLast)
            channels = kKeyChannelScale;
        else
            channels = kKeyChannelsAll;
    }
    Control* control = node->GetTMController();
    return control ? control->CreateKeys(GetTimeAndPlayback().GetTime(), channels) : 0;
}

void AnimationPreferences::CreateLockKey(int which)
{
    // Read once, so every key, every recorded call and the redraw use the same time.
    const TimeValue t = GetTimeAndPlayback().GetTime();
    // Begin and Accept enclose the whole loop, which makes the keys of all nodes one undo step.
    // The loop therefore skips nodes with `continue` and must not return early.
    theHold.Begin();
    NodeSelection* selection = GetSelectionSet();
    const int count = NodeSelGetCount(selection);
    for (int i = 0; i < count; ++i) {
        INode* node = NodeSelGetNode(selection, i);
        Control* control = node ? node->GetTMController() : nullptr;
        if (!control)
            continue;
        control->CreateLockKey(t, which);
        // The recorder writes reference targets by their node's name: the
        // controller is named through the node that owns it.
        if (macroRecorder) {
            // The 3 counts the type and value pairs that follow: node, time and `which`.
            macroRecorder->FunctionCall("CreateLockKey", 3, 0, mr_reftarg, node, mr_time, t, mr_int, which);
            macroRecorder->EmitPending();
        }
    }
    theHold.Accept(kLockKeyUndoName);
    RedrawViews(t, kLockKeyRedraw);
}

// Asks the transform controller itself first and its three channel controllers after that, since
// keys can sit at either level. One key exactly on `t` is enough.
BOOL NodeHasTransformKeyAt(INode* node, TimeValue t)
{
    Control* control = node ? node->GetTMController() : nullptr;
    if (!control)
        return FALSE;
    if (control->IsKeyAtTime(t, 0))
        return TRUE;
    // A transform controller need not have all three channel controllers, hence the null test
    // inside the loop.
    for (Control* channel :
         {control->GetPositionController(), control->GetRotationController(), control->GetScaleController()}) {
        if (channel && channel->IsKeyAtTime(t, 0))
            return TRUE;
    }
    return FALSE;
}

namespace {

// Shared by both public calls so that they cover the same set of controls. The earlier state isn't
// remembered here: EnableAllUI asks for both buttons to be enabled, however they stood before
// DisableAllUI.
void EnableModalUI(BOOL on)
{
    for (int button : kModalGreyedButtons)
        MainToolbarEnableButton(button, on);
    if (ICUIFrameMgr* frames = GetCUIFrameMgr())
        frames->EnableAllCUIWindows(on);
}

} // namespace

void DisableAllUI()
{
    EnableModalUI(FALSE);
}

void EnableAllUI()
{
    EnableModalUI(TRUE);
}
