// Class ids of the test plug-in library (the team's own numbers; the two
// required start-up classes have fixed ids).
#pragma once

#include <orvane/BaseTypes.h>

const Class_ID REQUIRED_MTL_SIDE_CLASS(0x100, 0);
const Class_ID REQUIRED_SERVICE_CLASS(0x25773211, 0);
const Class_ID TEST_BOX_CLASS(0x7E570001, 0);
const Class_ID TEST_BEND_CLASS(0x7E570002, 0);
const Class_ID TEST_MATERIAL_CLASS(0x7E570003, 0);
const Class_ID TEST_LIGHT_CLASS(0x7E570004, 0);
// The omni light class the viewports' default lights are made of: the test
// light under that id.
const Class_ID TEST_OMNI_LIGHT_CLASS(0x1011, 0);
const Class_ID TEST_CAMERA_CLASS(0x7E570005, 0);
// The test camera's multi-pass effect (TestCamera.h).
const Class_ID TEST_MULTIPASS_EFFECT_CLASS(0x7E57000F, 0);
// The manipulator class offering a size handle for every test box.
const Class_ID TEST_MANIP_CLASS(0x7E570006, 0);
const Class_ID TEST_WARP_CLASS(0x7E570007, 0);
// An object snap with two types (TestSnap.h).
const Class_ID TEST_SNAP_CLASS(0x7E570008, 0);
// A transform controller with a motion page and a sub-object level
// (TestControl.h).
const Class_ID TEST_CONTROL_CLASS(0x7E570009, 0);
// The world-space modifier of a node bound to the test space warp
// (TestWarp.h).
const Class_ID TEST_WARP_BINDING_CLASS(0x7E57000C, 0);
// An object made of shapes, for the shape view (TestShapeGroup.h).
const Class_ID TEST_SHAPE_GROUP_CLASS(0x7E57000D, 0);
// The colour picker (superclass 0x10C0) the preferences can choose.
const Class_ID TEST_COLOR_PICKER_CLASS(0x7E57000E, 0);
// The grid helper class the program makes for AutoGrid.
const Class_ID TEST_GRID_CLASS(0x2010, 0);
// A render effect raising red (TestEffect.h).
const Class_ID TEST_EFFECT_CLASS(0x7E57000F, 0);
// A shape and a geometric object that cannot become a mesh, for the scene
// reports (TestReportObjects.h).
const Class_ID TEST_SHAPE_CLASS(0x7E570020, 0);
const Class_ID TEST_SOLID_CLASS(0x7E570021, 0);
// A render element (TestElement.h).
const Class_ID TEST_ELEMENT_CLASS(0x7E570014, 0);
// Particles a clone must copy, rendered as a mesh facing the view
// (TestToolObjects.h).
const Class_ID TEST_PARTICLES_CLASS(0x7E570022, 0);
// The Euler transform controller: the class id the transform tools know
// it by (TestToolObjects.h).
const Class_ID TEST_EULER_CONTROL_CLASS(0x0e6f5815, 0x717f99a4);
// A map coloured (u, v, 0, 1) at each shading point (TestMaterial.h).
const Class_ID TEST_UV_MAP_CLASS(0x7E570030, 0);
// A radiosity and an exposure control (TestGlobalIllum.h).
const Class_ID TEST_RADIOSITY_CLASS(0x7E570024, 0);
const Class_ID TEST_EXPOSURE_CLASS(0x7E570025, 0);
// Float tracks that leave part of their track view painting to others
// (TestControl.h).
const Class_ID TEST_RANGE_FLOAT_CLASS(0x7E570060, 0);
const Class_ID TEST_CLIENT_FLOAT_CLASS(0x7E570061, 0);
// A position of one float track per axis (TestControl.h).
const Class_ID TEST_AXIS_POSITION_CLASS(0x7E570062, 0);
// A sound object with a tone to add to movies (TestSound.h).
const Class_ID TEST_SOUND_CLASS(0x7E570063, 0);
// A map the viewports can show, holding a known bitmap (TestMaterial.h).
const Class_ID TEST_DISPLAY_MAP_CLASS(0x7E570064, 0);
