// The one layer manager: the scene's layers as its references, the current
// layer, and the pick mode that makes a clicked node's layer current.
#include <scene/Layers.h>

#include <scene/BaseNode.h>
#include <scene/SceneStrings.h>
#include <services/AppShellServices.h>
#include <services/ModeServices.h>
#include <services/SelectServices.h>

#include <modal/ModalQuestion.h>
#include <orvane/ClassDesc.h>
#include <orvane/SceneFile.h>
#include <orvane/interact/ViewExp.h>

#include <cstdio>
#include <string>

// GetLayerManager builds the single manager on first use, and it starts with a default layer.
// Layers live in a table of reference slots that SetReference fills, grows and empties; an emptied
// slot stays as a null, so walks over the table skip nulls. The current layer is a pointer that
// SetReference keeps in step with its slot. On load, RemapRefOnLoad makes room for the saved slots
// and a callback then chooses the current layer. Pick mode and the selection both end in
// MakeLayerCurrent.
const Class_ID kLayerManagerClassID(0x0D7374FC, 0x51FF028E);

namespace {

// Main thread only; cleared by the manager's destructor.
LayerManager* s_layerManager = nullptr;

constexpr UINT kLayerWarningStyle = MB_OK | MB_ICONWARNING;
constexpr int kLayerNameMax = 256;
// More layers than a damaged file may ask the table to grow to.
constexpr int kLayerSlotsMax = 1 << 16;

// Case is ignored, so "Walls" and "WALLS" are one layer. A null name matches nothing, not even
// another null.
bool SameLayerName(const char* a, const char* b)
{
    return a && b && lstrcmpiA(a, b) == 0;
}

// After a load the first layer is current, whatever was current on save.
class LayerManagerPostLoad final : public PostLoadCallback {
  public:
    explicit LayerManagerPostLoad(LayerManager* manager) : m_manager(manager) {}
    void proc(ILoad*) override
    {
        if (LayerInterface* first = m_manager->FirstLayer())
            m_manager->MakeLayerCurrent(first->LayerName());
        delete this;
    }

  private:
    ~LayerManagerPostLoad() = default;
    LayerManager* m_manager;
};

class BaseLayerDesc : public ClassDesc {
  public:
    int IsPublic() override { return 0; }
    // A void pointer loses its type, so the cast settles which base it points to; whoever casts it
    // back must use LayerInterface.
    void* Create(BOOL) override { return static_cast<LayerInterface*>(new BaseLayer); }
    const char* ClassName() override { return "Base Layer"; }
    SClass_ID SuperClassID() override { return LAYER_CLASS_ID; }
    Class_ID ClassID() override { return kBaseLayerClassID; }
    const char* Category() override { return ""; }
};

class LayerManagerDesc : public ClassDesc {
  public:
    int IsPublic() override { return 0; }
    // Hands out the existing manager instead of a new object, so a loaded manager's layers go into
    // the one already in use.
    void* Create(BOOL) override { return static_cast<LayerManagerInterface*>(GetLayerManager()); }
    const char* ClassName() override { return "Layer Manager"; }
    SClass_ID SuperClassID() override { return 0; }
    Class_ID ClassID() override { return kLayerManagerClassID; }
    const char* Category() override { return ""; }
    void ResetClassParams(BOOL) override
    {
        if (LayerManagerInterface* manager = GetLayerManager())
            manager->ResetLayers(0);
    }
};

BaseLayerDesc s_baseLayerDesc;
LayerManagerDesc s_layerManagerDesc;

} // namespace

LayerManagerInterface* GetLayerManager()
{
    // The pointer is set only after the constructor returns. Code run by the constructor must not
    // call this function, or it would start a second manager.
    if (!s_layerManager)
        s_layerManager = new LayerManager;
    return s_layerManager;
}

// Zero gives the layer class and any other number the manager class. Both are static objects, not
// for the caller to delete.
ClassDesc* GetLayerClassDesc(int which)
{
    return which == 0 ? static_cast<ClassDesc*>(&s_baseLayerDesc) : &s_layerManagerDesc;
}

// Null for a null node and for a node without a layer, so callers need only one test.
LayerInterface* GetNodeLayer(BaseNode* node)
{
    return node ? dynamic_cast<LayerInterface*>(node->m_layer) : nullptr;
}

LayerManager::LayerManager()
{
    MakeDefaultLayer();
}

LayerManager::~LayerManager()
{
    // Once cleared, the next GetLayerManager call builds a fresh manager instead of returning a
    // dead pointer.
    if (s_layerManager == this)
        s_layerManager = nullptr;
}

void LayerManager::MakeDefaultLayer()
{
    auto* layer = new BaseLayer(GetSceneString(IDS_DEFAULT_LAYER_NAME));
    MakeRefByID(FOREVER, -1, layer);
    m_current = layer;
}

// The manager outlives this call while anything still refers to it.
void LayerManager::DeleteThis()
{
    if (!HasDependents())
        delete this;
}

int LayerManager::Load(ILoad* iload)
{
    // The choice waits until the file is read, because the layer references are not all in place
    // yet.
    iload->AddPostLoadCallback(new LayerManagerPostLoad(this));
    return IO_OK;
}

// The manager writes no count of its own: a file that names slot i makes
// room for it.
int LayerManager::RemapRefOnLoad(int savedIndex)
{
    if (savedIndex < 0 || savedIndex >= kLayerSlotsMax)
        return -1;
    LayerInterface* none = nullptr;
    // With one slot and savedIndex 3, three nulls are added, making four slots so that index 3
    // exists. An index out of range is turned away before the table grows.
    while (m_layers.Count() <= savedIndex)
        m_layers.Append(1, &none);
    return savedIndex;
}

RefTargetHandle LayerManager::GetReference(int i)
{
    return LayerAt(i);
}

void LayerManager::SetReference(int i, RefTargetHandle target)
{
    if (i < 0 || i >= kLayerSlotsMax)
        return;
    auto* layer = dynamic_cast<LayerInterface*>(target);
    // An object that is not a layer is ignored, while a null target goes on and empties the slot.
    if (target && !layer)
        return;
    LayerInterface* none = nullptr;
    while (m_layers.Count() <= i)
        m_layers.Append(1, &none);
    // Emptying the current layer's slot leaves no current layer, and replacing it makes the
    // newcomer current. When there is no current layer, null matches an empty slot, so a layer put
    // there becomes current.
    if (m_layers[i] == m_current)
        m_current = layer;
    m_layers[i] = layer;
}

int LayerManager::IndexOfLayer(const char* name)
{
    for (int i = 0; i < m_layers.Count(); ++i)
        if (m_layers[i] && SameLayerName(m_layers[i]->LayerName(), name))
            return i;
    return -1;
}

// FALSE means a null layer or a name already in use; LayerPostLoad relies on this to start
// merging.
BOOL LayerManager::InsertLayer(LayerInterface* layer)
{
    if (!layer || IndexOfLayer(layer->LayerName()) >= 0)
        return FALSE;
    MakeRefByID(FOREVER, -1, layer);
    return TRUE;
}

LayerInterface* LayerManager::NewLayer()
{
    char name[kLayerNameMax];
    // The number counts slots, emptied ones included, so removing a layer does not make it go
    // down.
    std::snprintf(name, sizeof name, "%s%i", GetSceneString(IDS_NEW_LAYER_PREFIX), m_layers.Count());
    auto* layer = new BaseLayer(name);
    MakeRefByID(FOREVER, -1, layer);
    return layer;
}

// An unknown name returns 0 silently. The first slot, the current layer and a layer with nodes are
// refused with a message.
int LayerManager::RemoveLayerByName(const char* name)
{
    const int index = IndexOfLayer(name);
    if (index < 0)
        return 0;
    LayerInterface* layer = m_layers[index];
    if (index == 0 || layer == m_current || layer->HasNodes()) {
        ModalMessageBoxA(GetActiveWindow(), GetSceneString(IDS_LAYER_NOT_DELETED), GetAppTitleText(),
                         kLayerWarningStyle);
        return 0;
    }
    // Only this slot is emptied; the other layers keep their indices.
    DeleteReference(index);
    return 1;
}

void LayerManager::CurrentLayerFromSelection()
{
    NodeSelection* selection = GetSelectionSet();
    const int count = NodeSelGetCount(selection);
    if (count <= 0)
        return;
    LayerInterface* first = GetNodeLayer(dynamic_cast<BaseNode*>(NodeSelGetNode(selection, 0)));
    // An empty string stands for "no common layer". A node without a layer, or one whose layer
    // name differs, clears it and ends the loop, so a mixed selection leaves the current layer
    // alone.
    std::string name = first ? first->LayerName().data() : "";
    for (int i = 1; i < count && !name.empty(); ++i) {
        LayerInterface* layer = GetNodeLayer(dynamic_cast<BaseNode*>(NodeSelGetNode(selection, i)));
        if (!layer || name != layer->LayerName().data())
            name.clear();
    }
    if (!name.empty())
        MakeLayerCurrent(name.c_str());
}

// An unknown name changes nothing.
void LayerManager::MakeLayerCurrent(const char* name)
{
    const int index = IndexOfLayer(name);
    if (index >= 0)
        m_current = m_layers[index];
}

// Counts filled slots only: five slots with two emptied give 3, where m_layers.Count() gives 5.
int LayerManager::CountLayers()
{
    int n = 0;
    for (int i = 0; i < m_layers.Count(); ++i)
        n += m_layers[i] ? 1 : 0;
    return n;
}

LayerInterface* LayerManager::LayerByName(const char* name)
{
    // A name that is not found reaches LayerAt as -1, so LayerAt has to cope with an index outside
    // the table.
    return LayerAt(IndexOfLayer(name));
}

void LayerManager::ResetLayers(int)
{
    // The references are dropped while their slots still exist, and only then is the table cut to
    // nothing. The new default layer thus enters an empty table and becomes current.
    DeleteAllRefsFromMe();
    m_layers.SetCount(0);
    m_current = nullptr;
    MakeDefaultLayer();
}

// A hit on any node counts, even one without a layer; Pick makes that check and returns FALSE for
// it.
BOOL LayerManager::HitTest(Interface*, HWND hwnd, ViewExp*, IPoint2 m, int flags)
{
    return HitNodeAtPoint(hwnd, CmdGetTime(), m.x, m.y, flags, nullptr) != nullptr;
}

BOOL LayerManager::Pick(Interface*, ViewExp* vpt)
{
    BaseNode* node = vpt ? dynamic_cast<BaseNode*>(vpt->GetCurrentNodeHit()) : nullptr;
    LayerInterface* layer = GetNodeLayer(node);
    if (!layer)
        return FALSE;
    MakeLayerCurrent(layer->LayerName());
    return TRUE;
}

// Undo is off in the menu for as long as the pick mode lasts, so each EnterMode needs its ExitMode
// to bring it back.
void LayerManager::EnterMode(Interface*)
{
    SetUndoMenuEnabled(FALSE);
}

void LayerManager::ExitMode(Interface*)
{
    SetUndoMenuEnabled(TRUE);
}
