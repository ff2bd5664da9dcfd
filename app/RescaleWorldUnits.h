// Scales the scene's world units by a factor: a scene opened or merged in
// other units, or a plug-in's rescale.  Each object scales once, however
// many nodes share it: the work bit of every hierarchy is cleared first.
#pragma once

#include <windows.h>

class INodeTab;

// With a table, its nodes; else with `selectedOnly` the selected nodes;
// else the scene object and every scene node.
void RescaleSceneWorldUnits(float factor, BOOL selectedOnly, INodeTab* nodes);
