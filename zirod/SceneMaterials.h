// The material containers beside the editor: the list of the materials the
// scene uses (the scene's reference 1), the current material library the
// user loads and saves, and the plain library an older file's material list
// is read into.  Each lives for the whole program run.
#pragma once

#include <orvane/builtin/MtlLib.h>

class ClassDesc;

class SceneMaterials : public MtlBaseLib {
  public:
    int Add(MtlBase* mtl) override;
    void Remove(MtlBase* mtl) override;
    RefResult NotifyRefChanged(Interval changeInt, RefTargetHandle target, PartID& partID, RefMessage message) override;
    // Dropped by the scene on a reset, never deleted.
    void MaybeAutoDelete() override {}
    void DeleteThis() override {}

    bool Adding() const { return m_adding; }

  private:
    bool m_adding = false;
};

SceneMaterials* GetTheSceneMaterials();
MtlBaseLib* GetTheMaterialLibrary();
MtlLib* GetTheZirodMtlLib();
// The class of the material list older scene files hold, (4369, 0).
ClassDesc* GetOldSceneMtlLibClassDesc();

// Rebuilds the list from the scene's nodes (after a load or a merge).
void ZirodRefreshSceneMaterials();

// The first material (or map) of that name in the list or in its entries'
// trees, depth first.
Mtl* FindSceneMtlByName(const char* name);
Texmap* FindSceneMapByName(const char* name);
bool HasSceneNamesake(MtlBase* mtl);

// The map of `tree` shown in viewports, or null.
MtlBase* ZirodFindShownMap(MtlBase* tree);
// Stops the viewport display of the map `tree` shows for `owner` and the
// materials above it that show it.
void ZirodSwitchOffViewportMap(MtlBase* owner, MtlBase* tree);
// Asks, then stops every viewport map of the scene's materials.
void ZirodDeactivateAllViewportMaps();
