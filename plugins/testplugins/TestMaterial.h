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

using TestMaterialDialogsCreated = int(__cdecl*)();
constexpr const char* kTestMaterialDialogsCreated = "test_material_dialogs_created";
class ReferenceTarget;
using TestMaterialAddAttribute = int(__cdecl*)(ReferenceTarget*);
constexpr const char* kTestMaterialAddAttribute = "test_material_add_attribute";
