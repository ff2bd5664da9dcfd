// The default controller classes and the factories that make them.
//
// Each factory creates an instance of the class set with
// SetDefaultController for the controller's superclass; without one (or
// when that class fails to make a controller of the superclass) it makes
// the core's built-in class.
#pragma once

#include <orvane/ClassDesc.h>
#include <orvane/Control.h>

// Sets the class the factories make for a controller superclass; null goes
// back to the built-in class.  The descriptor is not owned.
ORVANE_API void SetDefaultController(SClass_ID sclass, ClassDesc* desc);
// The class set for the superclass, or null when the built-in class is used.
ORVANE_API ClassDesc* GetDefaultController(SClass_ID sclass);

// An on/off track: a float controller whose value steps between 0 and 1 at
// its keys (no blending between keys).
ORVANE_API Control* NewDefaultBoolController();
// Colours as Point3 (red, green, blue), linear keys.
ORVANE_API Control* NewDefaultColorController();
// A transform controller that keeps its node's -Z axis aimed at a target
// node (see Control::GetTarget / SetTarget).
ORVANE_API Control* CreateLookatControl();
