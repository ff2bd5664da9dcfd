// What a scene file gives a material library: the walk over the records of
// its Scene stream that finds the materials and maps its nodes and its
// scene object use, and the tops of the material trees loaded from them.
#pragma once

#include <files/SceneLoader.h>

#include <vector>

namespace SceneFiles {

// The material and map records reached from the scene object and the
// nodes, in the order first reached; the material editor's own record is
// not entered.  Each record is walked once (damaged reference data may
// hold cycles) and ids outside the table are skipped.
std::vector<int> SceneMaterialRecords(const std::vector<ObjectRecord>& records,
                                      const std::vector<LoaderClassRecord>& classes);

// The loaded material and map records no other loaded record refers to, in
// file order: the tops of the material trees.
std::vector<int> TopMaterialRecords(const std::vector<ObjectRecord>& records,
                                    const std::vector<LoaderClassRecord>& classes);

} // namespace SceneFiles
