// The renderer the program ships under the default renderer class (super
// class 0xF00, class (1, 0)), so that Render works in a fresh installation.
// It draws the scene's renderable meshes through the graphics window
// library's software rasterizer (the one the shaded viewports use) into a
// headless window of the frame's size, lit by the scene's lights or, when
// the scene has none, by the default lights it was opened with, and copies
// the picture into the frame's bitmap.  Pixels no mesh covers take the
// frame's background colour with alpha 0.
//
// Tests reach a renderer of the class without the class directory through
// DefaultRendererCreate.
#pragma once

#include <orvane/services/Render.h>

#ifdef DEFAULTRENDERER_BUILD
#define DEFAULTRENDERER_API __declspec(dllexport)
#else
#define DEFAULTRENDERER_API __declspec(dllimport)
#endif

constexpr const char* kDefaultRendererLibrary = "DefaultRenderer.dlo";
constexpr const char* kDefaultRendererClassName = "Mesh Renderer";

extern "C" {
// A new renderer of the class, as the class directory would make it.
DEFAULTRENDERER_API Renderer* __cdecl DefaultRendererCreate();
}
