// Where materials and maps are used: the scene-use value behind the slots'
// corner marks, the count of real scene users, the walks over material
// trees, and the replacement of a material everywhere in the scene.
#pragma once

#include <orvane/builtin/Mtl.h>

class INode;

constexpr int kSceneUseNone = 0;
constexpr int kSceneUseUsed = 1;
// Bit value 2: a selected node uses it (a white corner mark).
constexpr int kSceneUseSelected = 3;

// 0, 1 or 3 for what `holder` makes of its references in the scene.
int SceneUseOfRef(ReferenceMaker* holder);
// True for the editor's own holders and for anything not leading to the
// scene: they do not count as users.
bool IsEditorSideUser(ReferenceMaker* holder);
int CountMtlSceneUsers(MtlBase* mtl);
// Whether `mtl` is a slot's top material or reachable from one.
bool SlotTreeReaches(MtlBase* mtl);

// Sub-maps counting those the custom attributes offer after the own ones.
int NumSubTexmapsCA(MtlBase* mtl);
Texmap* GetSubTexmapCA(MtlBase* mtl, int i);
void SetSubTexmapCA(MtlBase* mtl, int i, Texmap* map);
// The slot name of sub-map i; "???" beyond all sub-maps.
CStr SubTexmapSlotNameCA(MtlBase* mtl, int i);
// Whether `wanted` is in the reference tree below `from`.
bool ZirodReaches(ReferenceMaker* from, ReferenceMaker* wanted);

bool MtlTreeHasMtl(Mtl* tree, Mtl* mtl);
bool MtlTreeHasMap(MtlBase* tree, MtlBase* map);
bool NodeUsesMtl(Mtl* nodeMtl, MtlBase* mtl);

// Makes every scene reference to `oldMtl` refer to `newMtl`; `excluded` is
// left alone.  Slots' paths follow; `oldMtl` is deleted when nothing the
// editor holds needs it and `deleteOld` is set.
void ReplaceMtlInScene(MtlBase* oldMtl, MtlBase* newMtl, bool deleteOld, ReferenceMaker* excluded = nullptr);

// Drops duplicates from the scene-material list, then gives every slot
// holding a listed material its provisional mark.
void MarkSlotsBySceneUse();

// Whether a node (not a group head) uses `mtl`, or a group head one of
// whose members does: what Select By Material highlights.
bool HighlightNodeForMtl(INode* node, MtlBase* mtl);
