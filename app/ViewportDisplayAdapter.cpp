/*
 * Wraps each registered display callback in an adapter that draws it and remembers the rectangle
 * it covered in each viewport panel. Two lists, one for drawing before the nodes and one for
 * after, own the adapters, while the scene is handed plain pointers to them. That is why an
 * adapter leaves the scene before it is destroyed. A change notice uses the remembered rectangles
 * to damage what was last drawn.
 */
#include <app/ViewportDisplayAdapter.h>

#include <app/ApplicationInterface.h>

#include <scene/Redraw.h>
#include <services/ViewExpAdapter.h>
#include <services/Viewport.h>
#include <services/ViewportServices.h>

#include <memory>
#include <vector>

namespace {

constexpr BYTE kAllViewportBits = 255;

// The scene's list of the flag: 0 before the nodes, 1 after.
int SceneDisplayListOf(BOOL preScene)
{
    return preScene ? 0 : 1;
}

// The adapters of the two lists, in the same order.
std::vector<std::unique_ptr<ViewportDisplayAdapter>> s_displayAdapters[2];

int PanelIndexOfView(ViewExp* view)
{
    // A null view or one without a viewport gives -1, which the range checks on the rectangles
    // turn away.
    Viewport* vp = view ? ViewportOfViewExp(view) : nullptr;
    return vp ? vp->panelSlot : -1;
}

// Adds the rectangle the adapter last drew in each viewport that has no
// redraw of it pending to that viewport's damage.
class DamageLastDrawn : public LayoutViewportCallback {
  public:
    explicit DamageLastDrawn(const ViewportDisplayAdapter& adapter) : m_adapter(adapter) {}
    int Proc(Viewport* vp) override
    {
        if (!m_adapter.DisplayCallbackTestRedraw(vp->maskBit))
            AddViewportDamageRect(vp, &m_adapter.LastRect(vp->panelSlot));
        return 1;
    }

  private:
    const ViewportDisplayAdapter& m_adapter;
};

} // namespace

int ViewportDisplayAdapter::CallbackDisplay(TimeValue t, ViewExp* view, int flags)
{
    Box2 rect;
    m_callback->GetViewportRect(t, view, &rect);
    const int index = PanelIndexOfView(view);
    // A view outside the range is still drawn; only its rectangle is not recorded.
    if (index >= 0 && index < kDisplayAdapterViewports)
        m_rects[index] = rect;
    m_callback->Display(t, view, static_cast<DWORD>(flags));
    return 0;
}

void ViewportDisplayAdapter::CallbackGetRect(TimeValue t, ViewExp* view, RECT* rect)
{
    m_callback->GetViewportRect(t, view, rect);
}

const Box2& ViewportDisplayAdapter::LastRect(int panelIndex) const
{
    // Static because a reference is returned, which must stay valid after the call.
    static const Box2 s_noRect;
    return panelIndex >= 0 && panelIndex < kDisplayAdapterViewports ? m_rects[panelIndex] : s_noRect;
}

ViewportDisplayAdapter* FindViewportDisplayAdapter(BOOL preScene, ViewportDisplayCallback* callback)
{
    const auto& adapters = s_displayAdapters[SceneDisplayListOf(preScene)];
    // Searches from the newest. A callback registered twice has two adapters, and each removal
    // takes the later one first.
    for (auto it = adapters.rbegin(); it != adapters.rend(); ++it) {
        if ((*it)->GetCallback() == callback)
            return it->get();
    }
    return nullptr;
}

int RegisterViewportDisplayAdapter(BOOL preScene, ViewportDisplayCallback* callback)
{
    if (!callback)
        return 0;
    auto adapter = std::make_unique<ViewportDisplayAdapter>(callback);
    // Without a scene there is no list to draw from: nothing is kept.
    if (!AddSceneDisplayCallback(SceneDisplayListOf(preScene), adapter.get()))
        return 0;
    // Moving the unique_ptr does not move the adapter, so the scene's pointer stays good even when
    // the vector reallocates.
    s_displayAdapters[SceneDisplayListOf(preScene)].push_back(std::move(adapter));
    return 1;
}

void UnregisterViewportDisplayAdapter(BOOL preScene, ViewportDisplayCallback* callback)
{
    ViewportDisplayAdapter* adapter = FindViewportDisplayAdapter(preScene, callback);
    if (!adapter)
        return;
    // Must come before the erase, which destroys the adapter the scene still points to.
    RemoveSceneDisplayCallback(SceneDisplayListOf(preScene), adapter);
    auto& adapters = s_displayAdapters[SceneDisplayListOf(preScene)];
    for (auto it = adapters.begin(); it != adapters.end(); ++it) {
        if (it->get() == adapter) {
            adapters.erase(it);
            // The erase has invalidated `it`, so the loop must not go on.
            return;
        }
    }
}

void NotifyViewportDisplayAdapterChanged(BOOL preScene, ViewportDisplayCallback* callback)
{
    // Runs before the lookup, so a redraw is requested even for a callback that is not registered.
    AddSceneRedrawFlags(kAllViewportBits);
    ViewportDisplayAdapter* adapter = FindViewportDisplayAdapter(preScene, callback);
    if (!adapter)
        return;
    DamageLastDrawn damage(*adapter);
    // Must precede the marking below: the pass skips viewports with a redraw pending, so marking
    // first would leave the old rectangles undamaged.
    EnumLayoutViewports(&damage);
    adapter->DisplayCallbackMarkRedraw(kAllViewportBits);
}

// ---- the application interface's positions 187-189 ----

int ApplicationInterface::RegisterViewportDisplayCallback(BOOL preScene, ViewportDisplayCallback* callback)
{
    // Gives 1 once registered, and 0 for a null callback or when there is no scene.
    return RegisterViewportDisplayAdapter(preScene, callback);
}

void ApplicationInterface::UnRegisterViewportDisplayCallback(BOOL preScene, ViewportDisplayCallback* callback)
{
    UnregisterViewportDisplayAdapter(preScene, callback);
}

void ApplicationInterface::NotifyViewportDisplayCallbackChanged(BOOL preScene, ViewportDisplayCallback* callback)
{
    NotifyViewportDisplayAdapterChanged(preScene, callback);
}
