// One 3D viewport of the viewport panel, as far as the scene's node walk
// and the redraw read and write it.  The viewport panel fills these fields;
// until it exists, tests build viewports themselves around a recording
// graphics window.
#pragma once

#include <drawsy/GraphicsWindow.h>

#include <tessal/Box2.h>
#include <tessal/Matrix3.h>

#include <windows.h>

class INode;

// The viewport panel's layout slots, each showing one viewport.
constexpr int kViewportSlotCount = 4;

// Bits of Viewport::transparencyState.
constexpr int kVPTransparencyBlocking = 0x1;
constexpr int kVPTransparencySecondPass = 0x2;
constexpr int kVPTransparency4 = 0x4;
constexpr int kVPTransparency8 = 0x8;

// The viewport panel's ghosting settings, read and written by the scene's
// redraw; node display reads ghostSide.
struct ViewPanelGhosting {
    int ghostingOn = 0;
    int ghostBits = 0;   // 1 ghosts before the current frame, 2 after it
    int ghostFrames = 0; // ghosts on each side
    int ghostStep = 1;   // frames between ghosts
    int ghostSide = 0;   // -1 while before-ghosts draw, 1 after-ghosts, 0 otherwise
};
constexpr int kGhostBefore = 0x1;
constexpr int kGhostAfter = 0x2;

class Viewport {
  public:
    BYTE maskBit = 0;   // the bit of this viewport in node redraw bits
    int panelSlot = -1; // layout slot 0-3, -1 when not in the panel
    GraphicsWindow* gw = nullptr;
    int showSelection = 1; // draws selection brackets
    int transparencyState = 0;
    Box2 damageRect;           // foreground damage
    Box2 bkgDamageRect;        // background damage
    Box2 updateRect;           // the rectangle of the current update
    Box2 foregroundRect;       // stored by the redraw
    INode* viewNode = nullptr; // the camera or light looked through
    int perspective = 0;       // 1 for a perspective view
    int projection = 1;        // 0 perspective, 1 parallel
    Matrix3 worldToView;
    int useDefaultLights = 1;
    int edgesOnShaded = 0;   // edged faces for all nodes
    int edgesOnSelected = 0; // edged faces for selected nodes
    int suppressBrackets = 0;
    int displayLevel = 0;
    int enabled = 1;
    int active = 0;
    int width = 0;
    int height = 0;
};
