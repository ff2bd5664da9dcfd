// The `cmdPanel` interface: a core interface built at start-up by a static
// object, so scripts find it by name before any panel exists.
#include <cmdpanel/CmdPanelScript.h>
#include <cmdpanel/intern/CmdPanelScriptIntern.h>

#include <lexari/ResourceManager.h>
#include <orvane/FunctionPublishing.h>
#include <pravel/ConfigManager.h>

#include <string>

namespace {

const int kIdsSection = 63307;   // "CommandPanel"
const int kIdsThreshold = 63309; // "RollupBreakThreshold"
const int kIdsDescription = 60063;
enum { kFnGetRollupThreshold = 0, kFnSetRollupThreshold = 1 };

// Publishes the two script functions and also holds the threshold itself, so scripts and the free
// functions below work on the same value.
class CmdPanelInterface : public FPInterfaceDesc {
  public:
    // clang-format off
    CmdPanelInterface()
        : FPInterfaceDesc(CMDPANEL_INTERFACE, "cmdPanel", kIdsDescription, nullptr, FP_CORE,
                          kFnGetRollupThreshold, "GetRollupThreshold", 0, TYPE_INT, 0, 0,
                          kFnSetRollupThreshold, "SetRollupThreshold", 0, TYPE_VOID, 0, 1,
                              "threshold", 0, TYPE_INT,
                          p_end)
    {
    }
    // clang-format on

    int DispatchFunction(FunctionID fid, TimeValue, FPValue& result, FPParams* params) override
    {
        // The ids must match those given to the descriptor above. Reading takes the member
        // directly, while setting goes through the free function so that a script's change also
        // reaches the ini file.
        switch (fid) {
        case kFnGetRollupThreshold:
            result.Load(TYPE_INT, threshold);
            return FPS_OK;
        case kFnSetRollupThreshold:
            SetRollupThreshold(FPParamsGetValue(params, 0).AsInt());
            return FPS_OK;
        }
        return FPS_NO_SUCH_FUNCTION;
    }

    // Holds 50 until LoadRollupThreshold runs, so an earlier read gets the default.
    int threshold = kDefaultRollupThreshold;
    bool loaded = false;
};

CmdPanelInterface s_cmdPanel;

// The config manager's current section is shared: put the caller's back.
class SectionScope {
  public:
    // The initialisers run before the body, so m_saved holds the caller's section name before the
    // switch.
    explicit SectionScope(ConfigManager* config) : m_config(config), m_saved(config->getSection())
    {
        config->setSection(getResMgr()->getString(kIdsSection));
    }
    ~SectionScope() { m_config->setSection(m_saved.c_str()); }
    SectionScope(const SectionScope&) = delete;
    SectionScope& operator=(const SectionScope&) = delete;

  private:
    ConfigManager* m_config;
    std::string m_saved;
};

void WriteThreshold()
{
    ConfigManager* config = getCfgMgr();
    SectionScope scope(config);
    config->putInt(getResMgr()->getString(kIdsThreshold), s_cmdPanel.threshold);
}

} // namespace

int GetRollupThreshold()
{
    return s_cmdPanel.threshold;
}

void SetRollupThreshold(int threshold)
{
    // Must come before the write, since WriteThreshold takes its value from this member.
    s_cmdPanel.threshold = threshold;
    WriteThreshold();
}

void LoadRollupThreshold()
{
    if (s_cmdPanel.loaded)
        return;
    // Set before the outcome is known, so a failed read also counts as loaded and later calls
    // return early.
    s_cmdPanel.loaded = true;
    s_cmdPanel.threshold = kDefaultRollupThreshold;
    ConfigManager* config = getCfgMgr();
    bool read = false;
    {
        // The inner block ends this scope, restoring the caller's section, before WriteThreshold
        // opens its own.
        SectionScope scope(config);
        int value = kDefaultRollupThreshold;
        if (config->sectionExists(getResMgr()->getString(kIdsSection)) &&
            config->getInt(getResMgr()->getString(kIdsThreshold), &value)) {
            s_cmdPanel.threshold = value;
            read = true;
        }
    }
    // With no stored entry, 50 is written here, giving the next load a value to find.
    if (!read)
        WriteThreshold();
}

namespace cmdpanel_intern {

void ReloadRollupThreshold()
{
    // Without clearing the flag the load would return at once; the value in memory gives way to
    // the ini value or the default.
    s_cmdPanel.loaded = false;
    LoadRollupThreshold();
}

} // namespace cmdpanel_intern
