/*
 * Carries the settings stored in the ini file to the parts of the program that own them.
 * ReadStartupPreferences opens one batch for the writes, then runs ReadPerformance and
 * ReadOtherSections. Simple keys are rows of PreferenceKey tables that ReadKeys walks, while
 * settings that need several keys or a fallback have functions of their own, called between the
 * tables. The sequence of calls is the reading order, and some keys depend on it. For a key in a
 * table, a missing entry calls no setter, so the owner keeps the value it already has.
 */
#include <app/StartupPreferences.h>

#include <app/Application.h>
#include <app/AutoBackup.h>
#include <app/KeyRouting.h>
#include <app/Preferences.h>
#include <services/AppShellServices.h>
#include <services/FileServices.h>
#include <services/ModeServices.h>
#include <services/SelectServices.h>
#include <services/StatusServices.h>
#include <services/ViewportServices.h>

#include <scene/LinkDisplay.h>

#include <drawsy/AutoCross.h>
#include <lexari/ResourceManager.h>
#include <orvane/ClassDesc.h>
#include <orvane/ClassDirectory.h>
#include <orvane/TimeUnits.h>
#include <orvane/builtin/Shape.h>
#include <orvane/controls/CUIFrame.h>
#include <orvane/controls/ColorPick.h>
#include <orvane/services/UnitChoices.h>
#include <pravel/ConfigManager.h>
#include <revoka/UndoManager.h>
#include <vertane/MeshDisplay.h>

#include <algorithm>

// Named: the app library compiles in batches with other files' private names.
namespace startupread {
namespace {

constexpr char kStartupWindowStateSection[] = "WindowState";
constexpr char kStartupPerformanceSection[] = "Performance";
constexpr char kStartupPluginKeysSection[] = "PlugInKeys";
constexpr char kStartupRightClickSection[] = "RightClickMenu";
constexpr char kStartupColorPickerSection[] = "ColorPicker";
constexpr int kImportSettingsSectionString = 40391;
constexpr int kZoomExtentsOnImportKeyString = 40392;
constexpr int kLargeButtonSize = 24;
constexpr int kSmallButtonSize = 16;
constexpr int kTextMax = 1024;
constexpr int kUnitNameMax = 32;
constexpr int kMaxFilterCombinations = 32;
// Each class filter takes six words: superclass, 0, class id A, 0, class id B, 0.
constexpr int kClassFilterWords = 6;
constexpr int kMaxClassFilters = 64;
constexpr float kRadiansPerDegree = 0.017453292f;
constexpr SClass_ID kColorPickerSuperClass = 0x10C0;

struct DefaultClassFilter {
    SClass_ID superClassId;
    ULONG classA;
    ULONG classB;
};
// These are used only when the file has no filter count at all; a stored count of 0 means that
// there are none.
constexpr DefaultClassFilter kDefaultClassFilters[] = {
    {0x10, 0x28bf6e8d, 0x2ecca840}, {0x50, 0x1c706482, 0x03e82994}, {0x50, 0x2013, 0}};

// The setters below store a value and often write it back, choosing their
// own section, so each read names its section again.
class IniReader {
  public:
    explicit IniReader(const char* section) : m_section(section) {}
    bool Int(const char* key, int* value) const { return Config()->getInt(key, value) != FALSE; }
    bool Float(const char* key, float* value) const { return Config()->getFloat(key, value) != FALSE; }
    bool Text(const char* key, char* text, int size) const { return Config()->getString(key, text, size) != FALSE; }
    // count is the room in the array on the way in and the number of values held on the way out.
    bool IntArray(const char* key, int* values, int* count) const
    {
        return Config()->getIntArray(key, values, count) != FALSE;
    }
    bool Exists(const char* key) const { return Config()->keyExists(key) != FALSE; }

  private:
    // Choosing the section and returning the manager in one step means that no read here can go to
    // a section left behind by a setter.
    ConfigManager* Config() const
    {
        ConfigManager* config = getCfgMgr();
        config->setSection(m_section);
        return config;
    }
    // Borrowed, not copied: the string must live as long as the reader.
    const char* m_section;
};

// One key of "Performance": an integer or a float handed to its owner.
struct PreferenceKey {
    const char* key;
    // Exactly one of the two functions is set in each row. ReadKeys reads a float when onFloat is
    // present and otherwise calls onInt without testing it, so a new row must not leave both null.
    void (*onInt)(int);
    void (*onFloat)(float);
};

// The value travels as an argument because the lambdas in the tables must capture nothing to
// convert to plain function pointers. Without a frame manager the setting is dropped.
void ApplyFrames(void (*apply)(ICUIFrameMgr*, int), int value)
{
    if (ICUIFrameMgr* frames = GetCUIFrameMgr())
        apply(frames, value);
}

// The keys before the archive program, in reading order.
const PreferenceKey kLeadingKeys[] = {
    {"AutoCross", [](int v) { setAutoCross(v); }, nullptr},
    {"AutoCrossDir", [](int v) { setAutoCrossDir(v); }, nullptr},
    {"PerspZoomRegion", [](int v) { SetPerspZoomRegion(v); }, nullptr},
    {"LargeButtons",
     [](int v) {
         ApplyFrames([](ICUIFrameMgr* f, int on) { f->SetImageSize(on ? kLargeButtonSize : kSmallButtonSize); }, v);
     },
     nullptr},
    {"HorizTextButtons", [](int v) { ApplyFrames([](ICUIFrameMgr* f, int on) { f->HorizTextButtons(on); }, v); },
     nullptr},
    {"FixedWidthTextButtons",
     [](int v) { ApplyFrames([](ICUIFrameMgr* f, int on) { f->FixedWidthTextButtons(on); }, v); }, nullptr},
    {"TextButtonWidth", [](int v) { ApplyFrames([](ICUIFrameMgr* f, int w) { f->SetTextButtonWidth(w); }, v); },
     nullptr},
    {"CrossHairCursor", [](int v) { SetCrossHairCursor(v); }, nullptr},
    {"VptSnapAngle", nullptr, [](float v) { SetVptSnapAngle(v); }},
    {"UndoLevels",
     [](int v) {
         if (UndoManager* undo = getUndoMgr())
             undo->setMaxLevels(v);
     },
     nullptr},
    {"AutoIncrement", [](int v) { SetIncrementOnSave(v); }, nullptr},
    {"BkgUpdateOnPlay", [](int v) { SetBkgUpdateOnPlay(v); }, nullptr},
    {"BkgEnvFilter", [](int v) { SetBkgEnvFilter(v); }, nullptr},
    {"BkgEnvLowRes", [](int v) { SetBkgEnvLowRes(v); }, nullptr},
    // The link display switch of the scene's nodes.
    {"LinkLines", [](int v) { SetDisplayLinksAll(v); }, nullptr},
    {"VisEdgeMethod", [](int v) { setUseVisEdge(v); }, nullptr},
    // Read from the file it is stored in: no need to write it back.
    {"Backup", [](int v) { GetFileServices().SetSaverFileOptionQuiet(v); }, nullptr},
    {"WriteCompressed", [](int v) { GetFileServices().SetCompressOnSaveOption(v); }, nullptr},
    {"Thumbnails", [](int v) { SetPreference(Preference::Thumbnails, v); }, nullptr},
    {"FlyOffTime", [](int v) { SetFlyOffTime(v); }, nullptr},
};

// The keys from the cone constraint to the unit type, in reading order.
const PreferenceKey kMiddleKeys[] = {
    {"ConeConstraint", nullptr, [](float v) { SetConeConstraintPreference(v); }},
    {"ABInterval", nullptr, [](float v) { GetAutoBackup().SetMinutes(v); }},
    {"ABNFiles", [](int v) { GetAutoBackup().SetFileCount(v); }, nullptr},
    {"AutoPlayPreview", [](int v) { SetPreference(Preference::AutoPlayPreview, v); }, nullptr},
    {"MoveModeType", [](int v) { SetMoveModeType(v); }, nullptr},
    {"GridNudge", nullptr, [](float v) { SetGridNudgeDistance(v); }},
    {"PerspMouseSens", nullptr, [](float v) { SetPerspMouseSpeed(v); }},
    {"ZoomAboutMouse", [](int v) { SetZoomAboutMouse(0, v); }, nullptr},
    {"ZoomAboutMousePersp", [](int v) { SetZoomAboutMouse(1, v); }, nullptr},
    {"RotUseSelSet", [](int v) { SetRotUseSelSet(v); }, nullptr},
    {"ExtUseSelSet", [](int v) { SetExtUseSelSet(v); }, nullptr},
    {"ExtAllUseSelSet", [](int v) { SetExtAllUseSelSet(v); }, nullptr},
    {"UseOrbit", [](int v) { SetUseOrbit(v); }, nullptr},
    {"DollyMode", [](int v) { SetDollyMode(v); }, nullptr},
    {"Crossing", [](int v) { SetCrossing(v); }, nullptr},
};

// The keys from random object colours to the sub-material assignment.
// The palette comes first: the active colour's entry is read in it.
const PreferenceKey kColourKeys[] = {
    {"XCIPalette", [](int v) { SetUseXCIPalette(v); }, nullptr},
    {"RandomObjColors", [](int v) { SetRandomObjectColors(v); }, nullptr},
    {"ActiveColorIndex", [](int v) { SetActiveColorIndex(v); }, nullptr},
};
// RenderableShapeCCSThreshold stands in the file in degrees and reaches its owner in radians: 30
// becomes about 0.5236. The other rows pass their value on unchanged.
const PreferenceKey kDisplayKeys[] = {
    {"NonScaleObjSize", nullptr, [](float v) { SetNonScaleObjSize(v); }},
    {"ViewportTips", [](int v) { SetPreference(Preference::ViewportTips, v); }, nullptr},
    {"VertexDots", [](int v) { setUseVertexDots(v); }, nullptr},
    {"VertexDotType", [](int v) { setVertexDotType(v); }, nullptr},
    {"GhostFrameNumbers", [](int v) { SetPreference(Preference::GhostFrameNumbers, v); }, nullptr},
    {"BackcullOnCreate", [](int v) { SetPreference(Preference::BackcullOnCreate, v); }, nullptr},
    {"NUMessage", [](int v) { SetPreference(Preference::NUMessage, v); }, nullptr},
    {"TopoMessage", [](int v) { SetPreference(Preference::TopoMessage, v); }, nullptr},
    {"CollapseMessage", [](int v) { SetPreference(Preference::CollapseMessage, v); }, nullptr},
    {"RenderableShapeCCSThreshold", nullptr, [](float v) { SetShapeObjectCCSThreshold(v * kRadiansPerDegree); }},
    {"LockUILayout", [](int v) { SetLockUILayoutPreference(v); }, nullptr},
    {"TransformGizmo", [](int v) { SetPreference(Preference::TransformGizmo, v); }, nullptr},
    {"ConstantAxisRestriction", [](int v) { SetPreference(Preference::ConstantAxisRestriction, v); }, nullptr},
    {"ShowWorldAxis", [](int v) { SetPreference(Preference::ShowWorldAxis, v); }, nullptr},
    {"AutoSubMtlAssignment", [](int v) { SetPreference(Preference::AutoSubMtlAssignment, v); }, nullptr},
};
const PreferenceKey kGizmoKeys[] = {
    {"AutoUnitConvert", [](int v) { SetPreference(Preference::AutoUnitConvert, v); }, nullptr},
};
// Read after the unit display has been handed over and before ReadGizmoEnd.
const PreferenceKey kTrailingKeys[] = {
    {"USDefaultUnit", [](int v) { SetUSDefaultUnit(v); }, nullptr},
    {"TransformGizmoSize", [](int v) { SetTransformGizmoSize(v); }, nullptr},
    {"TransformGizmoCenter", [](int v) { SetTransformGizmoCenter(v); }, nullptr},
    {"TransformGizmoLabels", [](int v) { SetTransformGizmoLabels(v); }, nullptr},
    {"TransformGizmoPlanes", [](int v) { SetTransformGizmoPlanes(v); }, nullptr},
};

template <size_t N> void ReadKeys(const IniReader& ini, const PreferenceKey (&keys)[N])
{
    for (const PreferenceKey& row : keys) {
        // The setter runs only when the key was read, so the zero that each value starts with does
        // not reach an owner in place of a missing setting.
        if (row.onFloat) {
            float value = 0.0f;
            if (ini.Float(row.key, &value))
                row.onFloat(value);
        } else {
            int value = 0;
            if (ini.Int(row.key, &value))
                row.onInt(value);
        }
    }
}

void ReadArchiveKeys(const IniReader& ini)
{
    char text[kTextMax + 1] = "";
    if (ini.Text("ArchiveProg", text, sizeof text))
        SetArchiveProgram(text);
    if (ini.Text("ArchiveArgs", text, sizeof text)) {
        SetArchiveArgs(text);
        // The flag records that the arguments came from the file; it is left alone when the key is
        // missing or no Application exists.
        if (Application* app = GetApplication())
            app->m_archiveArgsAtStartup = true;
    }
}

// The master unit: each key replaces its half, the other half as read so far.
void ReadMasterUnit(const IniReader& ini)
{
    // With UnitType 2 and UnitScale 2.5 the owner is called twice, first with (2, 1.0) and then
    // with (2, 2.5). When neither key exists it is not called and keeps its unit.
    int type = 0;
    float scale = 1.0f;
    if (ini.Int("UnitType", &type))
        SetMasterUnitInfo(type, scale);
    if (ini.Float("UnitScale", &scale))
        SetMasterUnitInfo(type, scale);
}

void ReadFilterCombinations(const IniReader& ini)
{
    int values[kMaxFilterCombinations] = {};
    int count = kMaxFilterCombinations;
    if (!ini.IntArray("CustomFilters", values, &count))
        return;
    // Clearing waits until the read has succeeded, so a file without the key leaves the existing
    // combinations alone.
    ClearFilterCombinations();
    // The second bound keeps the index inside values even if count comes back larger than the
    // array.
    for (int i = 0; i < count && i < kMaxFilterCombinations; ++i)
        AddFilterCombination(values[i]);
}

// A count beyond the array the file holds, or below 0, takes only the
// filters the array holds.
void ReadClassFilters(const IniReader& ini)
{
    int count = 0;
    if (!ini.Int("CustomClassIDFiltersCount", &count)) {
        for (const DefaultClassFilter& filter : kDefaultClassFilters)
            AddClassIdFilter(filter.superClassId, filter.classA, filter.classB);
        return;
    }
    int words[kMaxClassFilters * kClassFilterWords] = {};
    int held = kMaxClassFilters * kClassFilterWords;
    if (count <= 0 || !ini.IntArray("CustomClassIDFilters", words, &held))
        return;
    // Only whole filters count: 14 numbers give 14 / 6 = 2 filters, and the last two numbers are
    // ignored. With a count of 5 in the file the loop then still stops after 2.
    const int stored = std::min(held, kMaxClassFilters * kClassFilterWords) / kClassFilterWords;
    for (int k = 0; k < count && k < stored; ++k) {
        const int* filter = words + k * kClassFilterWords;
        // The numbers were read as signed ints and the casts keep their bits, so a negative number
        // stands for an id above 0x7fffffff; -1 becomes 0xffffffff.
        AddClassIdFilter(static_cast<SClass_ID>(filter[0]), static_cast<ULONG>(filter[2]),
                         static_cast<ULONG>(filter[4]));
    }
}

// The record goes back in one call even when no key exists.
void ReadUnitDisplay(const IniReader& ini)
{
    DispInfo info;
    // The record starts from the current settings, so that a file holding only some of these keys
    // changes only those fields.
    GetUnitDisplayInfo(&info);
    ini.Int("UnitDispType", &info.dispType);
    ini.Int("UnitDispMetricType", &info.metricDisp);
    ini.Int("UnitDispUSType", &info.usDisp);
    ini.Int("UnitDispUSFraction", &info.usFrac);
    char name[kUnitNameMax + 1] = "";
    // The name goes through a buffer and is assigned only on success; otherwise the empty buffer
    // would wipe the current name.
    if (ini.Text("UnitDispCustomName", name, sizeof name))
        info.customName = name;
    ini.Float("UnitDispCustomValue", &info.customValue);
    ini.Int("UnitDispCustomUnit", &info.customUnit);
    SetUnitDisplayInfo(&info);
}

void ReadGizmoEnd(const IniReader& ini)
{
    int restoreAxis = 0;
    // Unlike the key below, this one does not decide whether its setter runs: the axis setting is
    // handed on even when the key is missing, with 0 as the default.
    ini.Int("TransformGizmoRestoreAxis", &restoreAxis);
    GizmoSetRestoreAxis(restoreAxis);
    int isolate = 0;
    // Any nonzero value counts as on, so 5 in the file arrives as TRUE.
    if (ini.Int("IsolatePatchSmoothing", &isolate))
        SetIsolatePatchSmoothing(isolate ? TRUE : FALSE);
}

void ReadPerformance()
{
    // One reader serves the whole run, although the calls in between may choose another section,
    // since it selects "Performance" again on each read.
    const IniReader ini(kStartupPerformanceSection);
    ReadKeys(ini, kLeadingKeys);
    ReadArchiveKeys(ini);
    ReadKeys(ini, kMiddleKeys);
    ReadMasterUnit(ini);
    ReadKeys(ini, kColourKeys);
    LoadCustomColors();
    ReadKeys(ini, kDisplayKeys);
    ReadZBufferWireframe();
    ReadFilterCombinations(ini);
    ReadClassFilters(ini);
    ReadKeys(ini, kGizmoKeys);
    ReadUnitDisplay(ini);
    ReadKeys(ini, kTrailingKeys);
    ReadGizmoEnd(ini);
}

// The picker of the class the file names, when both keys exist and such a
// class is loaded; the picker current before is released.
void ReadColorPicker()
{
    if (!getCfgMgr()->sectionExists(kStartupColorPickerSection))
        return;
    const IniReader ini(kStartupColorPickerSection);
    int classA = 0;
    int classB = 0;
    // Both halves are needed, because the class is looked up by its complete id; with one missing
    // the current picker stays.
    if (!ini.Int("ClassID_A", &classA) || !ini.Int("ClassID_B", &classB))
        return;
    // The class must already be in the directory, so this has to run after the classes that bring
    // pickers are loaded; otherwise the stored choice is passed over without a message.
    ClassDirectory* classes = GetSecondWord();
    ClassDesc* desc = classes ? classes->FindClass(kColorPickerSuperClass,
                                                   Class_ID(static_cast<ULONG>(classA), static_cast<ULONG>(classB)))
                              : nullptr;
    if (!desc)
        return;
    // A class that yields no object also leaves the current picker in place, since SetCurColPick
    // is reached only with a real one.
    if (ColPick* picker = static_cast<ColPick*>(desc->Create()))
        SetCurColPick(picker);
}

void ReadOtherSections()
{
    // The plug-in key setter is called in every case, with 1 as the fallback, while the
    // right-click setting below is set only when its key was read.
    int plugInKeys = 1;
    IniReader(kStartupPluginKeysSection).Int("Enabled", &plugInKeys);
    SetPluginKeysEnabled(plugInKeys);
    int selectedOnly = 0;
    if (IniReader(kStartupRightClickSection).Int("SelectedOnly", &selectedOnly))
        SetRightClickSelectedOnly(selectedOnly);
    ReadColorPicker();
    // Here both the section and the key are named by resource strings, and without the section the
    // import option is not touched.
    const char* importSection = getResMgr()->getString(kImportSettingsSectionString);
    if (getCfgMgr()->sectionExists(importSection)) {
        int zoom = 0;
        if (IniReader(importSection).Int(getResMgr()->getString(kZoomExtentsOnImportKeyString), &zoom))
            GetFileServices().SetZoomExtentsOnImportOption(zoom);
    }
}

} // namespace
} // namespace startupread

void ReadStartupPreferences()
{
    ConfigManager* config = getCfgMgr();
    // Many setters write their key back: one write of the file for all.
    ConfigBatch batch(*config);
    // batch has to stay a named local declared before the first read: a temporary would end at its
    // own semicolon and no longer cover the setters called from here on.
    int saveUI = 0;
    if (startupread::IniReader(startupread::kStartupWindowStateSection).Int("SaveUIonExit", &saveUI)) {
        if (Application* app = GetApplication())
            app->m_saveUIOnExit = saveUI;
    }
    startupread::ReadPerformance();
    startupread::ReadOtherSections();
}
