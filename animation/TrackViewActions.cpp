// The track view's action table: its 70 actions, described by texts of
// resource module 3, with the default keys of accelerator table 347; the
// one callback that runs them in the track view made active last; and the
// Delete key the main window's Delete hands to the active track view.
#include <animation/intern/AnimationServicesImpl.h>
#include <animation/intern/TrackList.h>

#include <lexari/ResourceManager.h>
#include <orvane/CoreInterface.h>
#include <orvane/interact/ActionManager.h>
#include <orvane/interact/KeyRouters.h>

#include <iterator>

namespace {

constexpr ActionTableId kTrackViewTableId = 1;
constexpr ActionContextId kTrackViewContextId = 1;
constexpr int kTrackViewTableName = 60009;
constexpr int kTrackViewAccelerators = 347;
// A key's command reaches the view as an accelerator's would.
constexpr WORD kTrackViewKeyNotification = 1;

class TrackViewKeysCallback : public ActionCallback {
  public:
    BOOL ExecuteAction(int id) override
    {
        // A view gone without telling leaves the key to the older tables.
        if (!window || !IsWindow(window))
            return FALSE;
        SendMessageA(window, WM_COMMAND, MAKEWPARAM(id, kTrackViewKeyNotification), 0);
        return TRUE;
    }
    HWND window = nullptr;
};

TrackViewKeysCallback& KeysCallback()
{
    static TrackViewKeysCallback s_callback;
    return s_callback;
}

// The main window's Delete (the menu's or its key) goes through the scene
// core's delete router first: a track view that took it deletes its
// selected keys instead of the selected objects.
constexpr int kDeleteKeysCommand = 40327;

class TrackViewDeleteKey final : public EventUser {
  public:
    void Notify() override
    {
        if (window && IsWindow(window))
            SendMessageA(window, WM_COMMAND, kDeleteKeysCommand, 0);
    }
    HWND window = nullptr;
};

TrackViewDeleteKey& DeleteKey()
{
    static TrackViewDeleteKey s_deleteKey;
    return s_deleteKey;
}

ActionManager* TrackViewActionManager()
{
    return dynamic_cast<ActionManager*>(GetCOREInterface(ACTION_MANAGER_INTERFACE));
}

struct ActionText {
    int command;
    int text;
};

// In table order.
constexpr ActionText kActions[] = {
    {330, 30070},   {610, 30244},   {620, 63119},   {440, 30084},   {450, 30236},   {460, 30087},   {580, 30183},
    {590, 30184},   {40322, 30756}, {40323, 30757}, {40324, 30758}, {40325, 30759}, {40326, 30760}, {2000, 30058},
    {40328, 30116}, {640, 30267},   {650, 30268},   {270, 30065},   {2020, 30055},  {2030, 30726},  {2040, 30725},
    {2050, 30727},  {2060, 30728},  {2070, 30729},  {2080, 30730},  {2090, 30731},  {2100, 30732},  {2110, 30733},
    {2120, 30734},  {2130, 30735},  {2140, 30736},  {2150, 30737},  {2160, 30738},  {2170, 30739},  {2180, 30740},
    {2190, 30741},  {2200, 30742},  {2210, 30743},  {2220, 30744},  {40329, 30745}, {40330, 30746}, {40331, 30747},
    {40332, 30748}, {40334, 30749}, {40333, 30750}, {380, 30075},   {230, 30724},   {480, 30096},   {280, 30064},
    {340, 30071},   {520, 30140},   {670, 30712},   {350, 30673},   {360, 30674},   {370, 30675},   {400, 30079},
    {630, 30258},   {540, 30144},   {550, 30755},   {560, 30181},   {570, 30182},   {2290, 30089},  {1120, 30711},
    {1030, 30092},  {1040, 30088},  {1020, 30093},  {40335, 30751}, {40336, 30752}, {2300, 30775},  {2310, 30776},
};

} // namespace

ActionTable* AnimationServicesImpl::CreateTrackViewActionTable()
{
    ResourceManager* resources = getResMgr();
    HINSTANCE module = resources->getHInst(kTrackViewResourceModule);
    const char* name = resources->getString(kTrackViewTableName, kTrackViewResourceModule);
    ActionDescription descriptions[std::size(kActions)];
    for (size_t i = 0; i < std::size(kActions); ++i)
        descriptions[i] = {kActions[i].command, kActions[i].text, kActions[i].text, kTrackViewTableName};
    auto* table = new ActionTable(kTrackViewTableId, kTrackViewContextId, name,
                                  resources->getAccel(kTrackViewAccelerators, module),
                                  static_cast<int>(std::size(kActions)), descriptions, module);
    if (ActionManager* manager = TrackViewActionManager())
        manager->RegisterActionContext(kTrackViewContextId, name);
    return table;
}

void ActivateTrackViewKeys(HWND view)
{
    KeysCallback().window = view;
    if (ActionManager* manager = TrackViewActionManager())
        manager->ActivateActionTable(&KeysCallback(), kTrackViewTableId);
}

void DeactivateTrackViewKeys(HWND view)
{
    // A view may lose the activation after another took the keys (a frame
    // is deactivated once a pick dialog whose view took them shows): only
    // the view that has them gives them up.
    if (view && view != KeysCallback().window)
        return;
    KeysCallback().window = nullptr;
    if (ActionManager* manager = TrackViewActionManager())
        manager->DeactivateActionTable(&KeysCallback(), kTrackViewTableId);
}

HWND GetTrackViewKeysWindow()
{
    return KeysCallback().window;
}

void TakeTrackViewDeleteKey(HWND view)
{
    DeleteKey().window = view;
    deleteRouter.Register(&DeleteKey());
}

void ReleaseTrackViewDeleteKey(HWND view)
{
    // Only the view that has the key lets it go, as with the keys above.
    if (view && view != DeleteKey().window)
        return;
    DeleteKey().window = nullptr;
    deleteRouter.UnRegister(&DeleteKey());
}

HWND GetTrackViewDeleteKeyWindow()
{
    return DeleteKey().window;
}
