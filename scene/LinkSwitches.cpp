// The switches that change what nodes draw, and the cache reduction pass.
#include <scene/LinkDisplay.h>

#include <scene/BaseNode.h>
#include <scene/Redraw.h>
#include <scene/Scene.h>
#include <scene/SceneStrings.h>
#include <scene/SceneWalks.h>
#include <services/ModeServices.h>

#include <orvane/AppServices.h>
#include <orvane/Object.h>
#include <orvane/ids.h>
#include <pravel/ConfigManager.h>

namespace {

// Main thread only.
BOOL s_displayLinksAll = FALSE;
BOOL s_reduceCaches = FALSE;
int s_zBufferWireframe = 0;

// The redraw kind that redraws at the current time.
constexpr int kRedrawNow = 2;

// Gives the node's referenced object, not its evaluated result. A null node or one of another
// class gives null, which both procs below pass over.
Object* ObjectRefOf(INode* node)
{
    BaseNode* base = dynamic_cast<BaseNode*>(node);
    return base ? base->m_object : nullptr;
}

class DerivedIntervalProc : public ITreeEnumProc {
  public:
    explicit DerivedIntervalProc(TimeValue t) : m_t(t) {}
    int callback(INode* node) override
    {
        Object* obj = ObjectRefOf(node);
        // The superclass is compared first, so the cast is tried only on objects that call
        // themselves derived.
        if (obj && obj->SuperClassID() == GEN_DERIVOB_CLASS_ID)
            if (auto* derived = dynamic_cast<DerivedObject*>(obj))
                derived->CompNoEvalInterval(m_t, FOREVER, 0, 0);
        return 0;
    }

  private:
    TimeValue m_t;
};

class FreeCachesProc : public ITreeEnumProc {
  public:
    int callback(INode* node) override
    {
        if (Object* obj = ObjectRefOf(node))
            obj->FreeCaches();
        return 0;
    }
};

} // namespace

void SetDisplayLinksAll(BOOL on)
{
    // Reduced to TRUE or FALSE before comparing, so passing 5 while the switch is already on
    // causes no redraw.
    const BOOL value = on ? TRUE : FALSE;
    if (value == s_displayLinksAll)
        return;
    // Stored before the redraw, because drawing reads the switch back through GetDisplayLinksAll.
    s_displayLinksAll = value;
    InvalidateAllViewports();
    RedrawSceneViews(CmdGetTime(), kRedrawNow);
}

BOOL GetDisplayLinksAll()
{
    return s_displayLinksAll;
}

BOOL GetDisplayLinksSwitch()
{
    return s_displayLinksAll;
}

void SetReduceCaches(BOOL on)
{
    s_reduceCaches = on ? TRUE : FALSE;
}

BOOL GetReduceCaches()
{
    return s_reduceCaches;
}

void SetZBufferWireframe(int on)
{
    // Takes effect even without a configuration manager; only the saving is skipped then. No
    // redraw is started here.
    s_zBufferWireframe = on;
    ConfigManager* config = getCfgMgr();
    if (!config)
        return;
    // The section has to be selected first, since the key is written to whichever section is
    // current.
    config->setSection(GetSceneString(IDS_PERFORMANCE_SECTION));
    config->putInt(GetSceneString(IDS_ZBUFFER_WIREFRAME_KEY), on);
}

int GetZBufferWireframe()
{
    return s_zBufferWireframe;
}

void ReadZBufferWireframe()
{
    ConfigManager* config = getCfgMgr();
    if (!config)
        return;
    config->setSection(GetSceneString(IDS_PERFORMANCE_SECTION));
    // Read into a local so that a missing key leaves the switch as it was.
    int value = 0;
    if (config->getInt(GetSceneString(IDS_ZBUFFER_WIREFRAME_KEY), &value))
        s_zBufferWireframe = value;
}

void ReduceCachesPass()
{
    Scene* scene = GetScene();
    if (!s_reduceCaches || !scene)
        return;
    DerivedIntervalProc intervals(CmdGetTime());
    EnumSceneNodes(scene, &intervals, FALSE, TRUE);
    // A second walk, so that no cache is freed until every derived object has worked out its
    // interval.
    FreeCachesProc freeing;
    EnumSceneNodes(scene, &freeing, FALSE, TRUE);
}
