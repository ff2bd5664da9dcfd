// The scene's ordered list of render effects (reference 8 of the scene):
// post-processing plug-ins a renderer applies to each finished frame, one
// after the other.  An effect whose animatable flag 0x20 is set is off.
// The list is itself an effect: the renderer parameter record hands it to
// the renderer, which calls Apply after each frame.
#pragma once

#include <render/RenderEnvironment.h>

#include <orvane/services/Render.h>

#include <vector>

class ClassDesc;
class ILoad;
class INode;
class ISave;

constexpr const char* kRenderEffectsClassName = "RenderEffects";
const Class_ID kRenderEffectsClassID(0x17356912, 0);
// Sent to the list's dependents when its members change.
constexpr RefMessage kEffectsChangedMessage = 0x102;

class RenderEffects : public Effect {
  public:
    RenderEffects() = default;

    // ---- animatable and reference ----
    void GetClassName(CStr& name) override;
    Class_ID ClassID() override { return kRenderEffectsClassID; }
    SClass_ID SuperClassID() override { return RENDER_EFFECT_CLASS_ID; }
    void DeleteThis() override { delete this; }
    int NumSubs() override { return NumEffects(); }
    Animatable* SubAnim(int i) override;
    CStr SubAnimName(int i) override;
    int Save(ISave* isave) override;
    int Load(ILoad* iload) override;
    int NumRefs() override { return NumEffects(); }
    RefTargetHandle GetReference(int i) override;
    void SetReference(int i, RefTargetHandle target) override;
    RefResult NotifyRefChanged(Interval changeInt, RefTargetHandle target, PartID& partID, RefMessage message) override;

    // ---- special effect ----
    CStr GetName() override { return CStr(); }
    // True while at least one effect is on.
    BOOL Active(TimeValue t) override;
    void Update(TimeValue t, Interval& valid) override;
    DWORD GBufferChannelsRequired(TimeValue t) override;
    // The effects that are on, in list order, each on the previous one's
    // output.  Nothing while the list is disabled.  An abort the check
    // reports after an effect stops the rest.
    void Apply(TimeValue t, Bitmap* bitmap, float value, CheckAbortCallback* check) override;
    // Apply's answer: the list count, 0 while disabled, or the abort.
    int ApplyEffects(TimeValue t, Bitmap* bitmap, float value, CheckAbortCallback* check);

    // ---- the list ----
    int NumEffects() const { return static_cast<int>(m_effects.size()); }
    Effect* GetEffect(int i) const;
    void SetEffect(int i, Effect* effect);
    // Undoable append inside a hold.
    void AddEffect(Effect* effect);
    BOOL HasEffects() const { return !m_effects.empty(); }
    // Append without undo records.
    void AppendEffect(Effect* effect);
    // Undoable delete, recorded as "deleteEffect" with the 1-based index;
    // an index outside the list does nothing.  Answers the count.
    int DeleteEffect(int i);
    // The same without the script line (the dialog's Delete button).
    int RemoveEffect(int i);
    // Two entries trade places, with no undo and no change to the scene's
    // saved state (the dialog's Move buttons).
    void SwapEffects(int i, int j);
    // Removes every effect and switches the list back on; the preview
    // starts over.
    int ResetEffects();
    void EnableEffects() { m_enabled = 1; }
    void DisableEffects() { m_enabled = 0; }
    BOOL EffectsEnabled() const { return m_enabled; }

    // The list as it stood (for the undo record).
    const std::vector<Effect*>& Effects() const { return m_effects; }
    void PutEffects(const std::vector<Effect*>& effects) { m_effects = effects; }

    // ---- the dialog ----
    void ShowEffectsDialog(HWND parent);
    BOOL IsEffectsDialogOpen();
    void CloseEffectsDialog();
    // Opens the dialog with the effect selected and hands it the gizmo.
    void EditEffectGizmo(Effect* effect, INode* gizmo);

  protected:
    ~RenderEffects() override;

  private:
    std::vector<Effect*> m_effects;
    int m_enabled = 1;
};

// What the lists show for an effect: the name the user gave it, else its
// class's name for it.
CStr EffectDisplayName(Effect* effect);

ClassDesc* GetRenderEffectsClass();
// The scene's list (reference 8), or null.
RenderEffects* SceneRenderEffects();
// Largest effect count a scene file may give: a damaged count is refused
// rather than sizing a huge list.
constexpr int kMaxLoadedEffects = 65536;
