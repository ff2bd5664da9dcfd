/*
 * Holds preferences in process-wide variables and writes changes to one section of the config
 * store. Table-driven preferences take their key, default and write rule from kPreferenceRows,
 * with the enumeration value as index; the values array fills itself with the defaults at its
 * first use. The cone constraint and the material preview mode have variables of their own, while
 * the layout lock is read from the UI frame manager.
 */
#include <app/Preferences.h>

#include <app/Application.h>
#include <services/SelectServices.h>

#include <lexari/ResourceManager.h>
#include <orvane/controls/CUIFrame.h>
#include <pravel/ConfigManager.h>

#include <cstring>
#include <string>

namespace {

constexpr int kStorePerformanceSectionString = 20167;
constexpr int kConeConstraintKeyString = 20470;
// The preview file names: with the flag set, and without it.
constexpr int kPreviewNameFlagString = 20421;
constexpr int kPreviewNameString = 20422;
constexpr int kPreviewDir = 6;
constexpr int kProgramDir = 18;
constexpr int kPreviewFolderString = 20552;
constexpr float kConeConstraintDefault = 2.0f;

enum class WriteRule { WhenChanged, Always, Never };

struct PreferenceRow {
    const char* key;
    int defaultValue;
    WriteRule write;
};

// In the order of the Preference enumeration.
constexpr PreferenceRow kPreferenceRows[] = {
    {"Thumbnails", 1, WriteRule::WhenChanged},       {"ViewportTips", 1, WriteRule::WhenChanged},
    {"NUMessage", 1, WriteRule::WhenChanged},        {"TopoMessage", 1, WriteRule::WhenChanged},
    {"CollapseMessage", 1, WriteRule::WhenChanged},  {"AutoSubMtlAssignment", 1, WriteRule::WhenChanged},
    {"TransformGizmo", 1, WriteRule::WhenChanged},   {"ConstantAxisRestriction", 0, WriteRule::WhenChanged},
    {"ShowWorldAxis", 1, WriteRule::WhenChanged},    {"GhostFrameNumbers", 0, WriteRule::WhenChanged},
    {"BackcullOnCreate", 1, WriteRule::WhenChanged}, {"AutoUnitConvert", 0, WriteRule::Always},
    {"AutoPlayPreview", 1, WriteRule::Never},
};
// This checks the number of rows, not their order: RowOf indexes by enumeration value, so swapping
// two rows would silently exchange their keys, defaults and rules.
static_assert(sizeof kPreferenceRows / sizeof kPreferenceRows[0] == static_cast<size_t>(Preference::Count),
              "one row per preference");

constexpr size_t kPreferenceCount = static_cast<size_t>(Preference::Count);

int s_values[kPreferenceCount];
bool s_valuesSet = false;
float s_coneConstraint = kConeConstraintDefault;
int s_mtlPreviewMode = 0;
// Backs the pointer that PreviewFileName returns, so it has to outlive the call.
std::string s_previewFileName;

int* Values()
{
    // Readers and writers both come through here, so a value stored before the first read is not
    // overwritten by the defaults later.
    if (!s_valuesSet) {
        for (size_t i = 0; i < kPreferenceCount; ++i)
            s_values[i] = kPreferenceRows[i].defaultValue;
        s_valuesSet = true;
    }
    return s_values;
}

const PreferenceRow& RowOf(Preference which)
{
    return kPreferenceRows[static_cast<size_t>(which)];
}

const char* StoreResString(int id)
{
    return getResMgr()->getString(id);
}

ConfigManager* PerformanceSection()
{
    ConfigManager* config = getCfgMgr();
    // The section is a setting of the config manager, so it is selected again before each write.
    config->setSection(StoreResString(kStorePerformanceSectionString));
    return config;
}

} // namespace

const char* PreferenceKey(Preference which)
{
    return RowOf(which).key;
}

int GetPreference(Preference which)
{
    return Values()[static_cast<size_t>(which)];
}

void StorePreference(Preference which, int value)
{
    Values()[static_cast<size_t>(which)] = value;
}

void SetPreference(Preference which, int value)
{
    const PreferenceRow& row = RowOf(which);
    // The comparison has to come before the store, which replaces the old value. With Thumbnails
    // at its default 1, setting 1 writes nothing and setting 0 writes the key; AutoUnitConvert is
    // written even when its value stays the same.
    const bool changed = GetPreference(which) != value;
    StorePreference(which, value);
    if (row.write == WriteRule::Always || (row.write == WriteRule::WhenChanged && changed))
        PerformanceSection()->putInt(row.key, value);
    // The gizmo's highlight belongs to the look it had.
    if (which == Preference::TransformGizmo && changed)
        ClearGizmoHighlight();
}

BOOL GetLockUILayoutPreference()
{
    ICUIFrameMgr* frames = GetCUIFrameMgr();
    return frames && frames->GetLockLayout() ? TRUE : FALSE;
}

void SetLockUILayoutPreference(BOOL locked)
{
    // Without a frame manager the live layout is left alone, but the key is still written.
    if (ICUIFrameMgr* frames = GetCUIFrameMgr())
        frames->SetLockLayout(locked ? 1 : 0);
    PerformanceSection()->putInt("LockUILayout", locked ? 1 : 0);
}

float GetConeConstraintPreference()
{
    return s_coneConstraint;
}

void SetConeConstraintPreference(float degrees)
{
    s_coneConstraint = degrees;
    PerformanceSection()->putFloat(StoreResString(kConeConstraintKeyString), degrees);
}

int SetMtlPreviewModePreference(int on)
{
    s_mtlPreviewMode = on;
    // Hands back the new value, not the previous one.
    return on;
}

int GetMtlPreviewModePreference()
{
    return s_mtlPreviewMode;
}

const char* PreviewFileName(int mtlPreview)
{
    const char* dir = GetAppDir(kPreviewDir);
    s_previewFileName = dir ? dir : "";
    // The previews folder is not read from the ini at start-up: without
    // one the name would be a drive's root, which a user may not write.
    if (s_previewFileName.empty()) {
        const char* program = GetAppDir(kProgramDir);
        // The two parts are joined as they stand, so any separator between them must come from one
        // of them.
        s_previewFileName = std::string(program ? program : "") + StoreResString(kPreviewFolderString);
    }
    s_previewFileName += "\\";
    s_previewFileName += StoreResString(mtlPreview ? kPreviewNameFlagString : kPreviewNameString);
    return s_previewFileName.c_str();
}

void ResetPreferences()
{
    // The array itself is refilled only at the next access; the ini file is not touched.
    s_valuesSet = false;
    s_coneConstraint = kConeConstraintDefault;
    s_mtlPreviewMode = 0;
}
