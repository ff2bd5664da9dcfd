// Default lights: a scene without lights, or a viewport whose "Default
// Lighting" option is on, is lit by two lights far away on opposite sides
// of the scene (a key and a fill light), or by one directional light at
// the viewer when the viewport asks for one light.
#pragma once

#include <services/Viewport.h>

class DefaultLight;

// One default light: its light state and its transform.
struct DefaultLightDesc {
    int type = kGWLightOmni; // kGWLightOmni with two lights, kGWLightDirectional with one
    Point3 color{1.0f, 1.0f, 1.0f};
    float intensity = 1.0f;
    int shape = 1;
    float aspect = 1.0f;
    int overshoot = 0; // 1 with one light
    int switches[3] = {1, 1, 1};
    Matrix3 tm;
};

constexpr int kMaxDefaultLights = 2;

// Fills one or two descriptors and answers how many; out must hold at
// least two (an assertion report and 0 otherwise).  One light when a
// viewport is given and its one-light flag is set: it sits at the viewer
// and looks along the view (all zeros with zeroMatrix).  useEnvironment
// asks for the render environment's light tint and level.
int GetDefaultLights(DefaultLightDesc out[], int count, int useEnvironment, Viewport* vp, int zeroMatrix);
// The same as the records a renderer is given (light state and place).
int GetRendererDefaultLights(DefaultLight out[], int count, int useEnvironment, Viewport* vp, int zeroMatrix);

// Lights the viewport's graphics window with the default lights, unless
// the scene has lights and the viewport's default lighting is off.  Runs
// before every redraw.
void ApplyViewportDefaultLights(Viewport* vp);
