// The scene light list: the nodes whose object is a light, each with the
// interval over which its graphics-window light stays right, so that a
// redraw converts again only the lights that lapsed.  It also caches the
// validity of the environment's ambient colour, light tint and level and
// exposure, and pushes the ambient colour to the viewports.
//
// The list is a reference maker (reference i is the node of entry i);
// the scene embeds one and the free functions below work on the current
// scene's (doing nothing while there is no scene).
#pragma once

#include <orvane/Interval.h>
#include <orvane/Reference.h>

#include <baskel/Tab.h>
#include <tessal/Point3.h>

class INode;
class LightState;
struct Light;

constexpr SClass_ID kLightRefsSuperClassID = 0x101;

class LightRefs : public ReferenceMaker {
  public:
    struct Entry {
        INode* node;
        Interval valid;
    };

    LightRefs() = default;
    ~LightRefs() override;
    LightRefs(const LightRefs&) = delete;
    LightRefs& operator=(const LightRefs&) = delete;

    // ---- identity (embedded in the scene, never deleted) ----
    SClass_ID SuperClassID() override { return kLightRefsSuperClassID; }
    void GetClassName(CStr& name) override;
    void DeleteThis() override {}

    // ---- references: one per entry ----
    int NumRefs() override { return m_entries.Count(); }
    RefTargetHandle GetReference(int i) override;
    // Index i == the entry count appends an entry; beyond it nothing is kept.
    void SetReference(int i, RefTargetHandle target) override;
    // A light node deleted (32) leaves the list; one changed (80) is
    // converted again at the next build.
    RefResult NotifyRefChanged(Interval changeInt, RefTargetHandle target, PartID& partID, RefMessage message) override;

    // ---- the list ----
    // Lists the node when its object is a light; in every case every
    // entry is converted again at the next build.
    void AddLightReference(INode* node);
    int FindLightEntry(INode* node);
    void RemoveLightEntry(INode* node);
    void InvalidateLightEntry(INode* node);
    void ResetLightEntryValidity();
    // Lists again every light node of the scene, xref scenes included.
    void ResetSceneLightList();
    int Count() const { return m_entries.Count(); }
    // The entries whose node was not deleted since the last build.
    int LiveCount() const;
    const Entry& At(int i) const { return m_entries[i]; }
    void SetLightsChanged() { m_lightsChanged = 1; }
    int LightsChanged() const { return m_lightsChanged; }

    // ---- the viewports ----
    // Gives the viewports' graphics windows the lights of the list at t
    // (LightBuild.cpp).
    void BuildViewportLights(TimeValue t);
    // Invalidates every shown viewport whose display level is lit.
    void RedrawSceneLitViewports();
    // Hands the ambient colour to the four viewports of the layout.
    void SetViewportsAmbient(const Point3& colour);

    // ---- the environment caches ----
    void InvalidateAmbientCache() { m_ambientValid.SetEmpty(); }
    void InvalidateTintCache() { m_tintValid.SetEmpty(); }
    void InvalidateLevelCache() { m_levelValid.SetEmpty(); }
    const Interval& AmbientValidity() const { return m_ambientValid; }
    const Interval& TintValidity() const { return m_tintValid; }
    const Interval& LevelValidity() const { return m_levelValid; }

  private:
    void DropReference(int i);
    void DropReferences();
    void DropEmptyEntries();
    void SwitchOffSurplusSlots();
    bool RefreshEnvironment(TimeValue t);
    bool ConvertEntry(int j, TimeValue t);

    Tab<Entry> m_entries;
    int m_lightsChanged = 0;
    bool m_dropping = false;
    Interval m_ambientValid;
    Interval m_tintValid;
    Interval m_levelValid;
    Point3 m_tint{1.0f, 1.0f, 1.0f};
    float m_level = 1.0f;
};

// The graphics-window light for a light state under the environment's
// tint and level.
Light MakeGraphicsLight(const LightState& state, const Point3& tint, float level);
// Whether the node's world state (hidden nodes included) is a light.
bool IsLightNode(INode* node, TimeValue t);

// ---- the current scene's list ----
LightRefs* GetSceneLightRefs();
void AddLightReference(INode* node);
// A light left the scene: the next build switches surplus slots off.
void SetLightListChanged();
void BuildViewportLights(TimeValue t);
void ResetSceneLightList();
void ResetLightEntryValidity();
// The lights listed (deleted ones not counted).
int GetSceneLightCount();
// The render environment empties these when its values change.
void InvalidateAmbientLightCache();
void InvalidateLightTintCache();
void InvalidateLightLevelCache();
