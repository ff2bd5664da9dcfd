// The environment's list of atmospherics: entry i is reference 12 + i.
// Adding and deleting are undoable: the core's reference records bring the
// references back, the list records below bring the list's order and
// length back, and the refresh records keep the effect list shown by the
// application up to date on either side of the step.
#include <render/RenderEnvironment.h>
#include <render/intern/EffectListRefreshRecord.h>

#include <services/AppShellServices.h>

#include <orvane/Hold.h>
#include <orvane/builtin/Mtl.h>
#include <orvane/services/SceneState.h>

#include <utility>

namespace {

// Enumerate the files of inactive effects as well.
constexpr DWORD kEnumInactiveToo = 0x1;

// Puts a copy of the list back on undo, and the list it replaced on redo.
class AtmosphericListRecord : public RestoreObj {
  public:
    AtmosphericListRecord(RenderEnvironment* environment, std::vector<Atmospheric*> saved)
        : m_environment(environment), m_saved(std::move(saved))
    {
    }
    void Restore(int) override
    {
        m_redo = m_environment->AtmosphericList();
        m_environment->AtmosphericList() = m_saved;
    }
    void Redo() override { m_environment->AtmosphericList() = m_redo; }

  private:
    RenderEnvironment* m_environment;
    std::vector<Atmospheric*> m_saved;
    std::vector<Atmospheric*> m_redo;
};

bool IsActive(Animatable* effect)
{
    return !effect->TestAFlag(kEffectDisabledFlag);
}

} // namespace

Atmospheric* RenderEnvironment::GetAtmospheric(int i)
{
    return i >= 0 && i < NumAtmospherics() ? m_atmospherics[static_cast<size_t>(i)] : nullptr;
}

void RenderEnvironment::SetAtmospheric(int i, Atmospheric* atmospheric)
{
    if (i < 0 || i >= NumAtmospherics())
        return;
    ReplaceReference(kEnvRefFirstAtmospheric + i, atmospheric);
    NotifyStructureChanged();
}

void RenderEnvironment::AppendAtmospheric(Atmospheric* atmospheric)
{
    // The entry exists before the reference is made, so the reference
    // count already covers the new slot.
    m_atmospherics.push_back(nullptr);
    ReplaceReference(kEnvRefFirstAtmospheric + NumAtmospherics() - 1, atmospheric);
    NotifyStructureChanged();
    SetSaveRequiredFlag(1);
}

void RenderEnvironment::AddAtmospheric(Atmospheric* atmospheric)
{
    const bool holding = theHold.Holding();
    if (holding) {
        theHold.Put(new EffectListRefreshRecord(true));
        theHold.Put(new AtmosphericListRecord(this, m_atmospherics));
    }
    m_atmospherics.push_back(nullptr);
    ReplaceReference(kEnvRefFirstAtmospheric + NumAtmospherics() - 1, atmospheric);
    if (holding)
        theHold.Put(new EffectListRefreshRecord(false));
    NotifyStructureChanged();
    SetSaveRequiredFlag(1);
}

void RenderEnvironment::DeleteAtmospheric(int i)
{
    if (i < 0 || i >= NumAtmospherics())
        return;
    const bool holding = theHold.Holding();
    if (holding)
        theHold.Put(new EffectListRefreshRecord(true));
    DeleteReference(kEnvRefFirstAtmospheric + i);
    if (holding)
        theHold.Put(new AtmosphericListRecord(this, m_atmospherics));
    m_atmospherics.erase(m_atmospherics.begin() + i);
    if (holding)
        theHold.Put(new EffectListRefreshRecord(false));
    NotifyStructureChanged();
    RefreshSceneEffectList();
}

void RenderEnvironment::EditAtmosphericGizmo(Atmospheric* atmospheric, INode* gizmo)
{
    if (!atmospheric)
        return;
    for (Atmospheric* entry : m_atmospherics)
        if (entry == atmospheric)
            entry->EditGizmo(gizmo);
}

void RenderEnvironment::Shade(ShadeContext& sc, const Point3& p0, const Point3& p1, Color& color, Color& trans,
                              BOOL isBackground)
{
    for (Atmospheric* atmospheric : m_atmospherics)
        if (atmospheric && IsActive(atmospheric))
            atmospheric->Shade(sc, p0, p1, color, trans, isBackground);
}

void RenderEnvironment::Update(TimeValue t, Interval& valid)
{
    for (Atmospheric* atmospheric : m_atmospherics)
        if (atmospheric && IsActive(atmospheric))
            atmospheric->Update(t, valid);
    if (m_radiosity && m_radiosity->ActiveAt(t))
        m_radiosity->Update(t, valid);
    if (m_exposure && m_exposure->ActiveAt(t))
        m_exposure->Update(t, valid);
}

void RenderEnvironment::EnumAuxFiles(AuxFileEnumCallback& callback, DWORD flags)
{
    const bool inactiveToo = (flags & kEnumInactiveToo) != 0;
    if (m_map && (inactiveToo || m_useMap))
        m_map->EnumAuxFiles(callback, flags);
    for (Atmospheric* atmospheric : m_atmospherics)
        if (atmospheric && (inactiveToo || IsActive(atmospheric)))
            atmospheric->EnumAuxFiles(callback, flags);
    if (m_radiosity && m_radiosity->ActiveAt(0))
        m_radiosity->EnumAuxFiles(callback, flags);
    if (m_exposure && m_exposure->ActiveAt(0))
        m_exposure->EnumAuxFiles(callback, flags);
}
