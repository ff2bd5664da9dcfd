// The "Test Material" of the test plug-in library: a material that counts
// the parameter dialogs it and its custom attributes create, for the
// material editor's tests.  The library exports, by name:
//   test_material_dialogs_created   int(): dialogs made since load
//   test_material_add_attribute     int(ReferenceTarget*): gives the
//                                   material a custom attribute offering
//                                   three sub-maps ("Attribute Map 1" ..
//                                   "3"); 1 on success
#pragma once

class ClassDesc;

ClassDesc* GetTestMaterialDesc();
// "Test UV Map": a map coloured (u, v, 0, 1), so that a picture of it can be
// checked against the formula.
ClassDesc* GetTestUVMapDesc();

// "Test Display Map": a map the viewports can show, holding a 300 x 100
// bitmap whose pixel (x, y) has red x * 65535 / 299, green y * 65535 / 99,
// blue 0 and full alpha.  The library exports, by name:
//   test_display_map_bitmap   Bitmap*(ReferenceTarget*): that bitmap of a
//                             display map, null for anything else
ClassDesc* GetTestDisplayMapDesc();
class Bitmap;
class ReferenceTarget;
using TestDisplayMapBitmap = Bitmap*(__cdecl*)(ReferenceTarget*);
constexpr const char* kTestDisplayMapBitmap = "test_display_map_bitmap";
constexpr int kTestDisplayMapWidth = 300;
constexpr int kTestDisplayMapHeight = 100;

using TestMaterialDialogsCreated = int(__cdecl*)();
constexpr const char* kTestMaterialDialogsCreated = "test_material_dialogs_created";
using TestMaterialAddAttribute = int(__cdecl*)(ReferenceTarget*);
constexpr const char* kTestMaterialAddAttribute = "test_material_add_attribute";
