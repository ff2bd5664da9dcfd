// The engine's data inside scene files, as opaque blocks: the scripted
// attribute definitions (their own stream) and the persistent globals
// (the Config chunk).  The scene-file code stores the bytes as they are;
// the round trip is exact.
#pragma once

#include <quenta/QuentaExport.h>

#include <windows.h>

#include <string>

// Modes of ReadScriptDataBlock.
enum ScriptDataLoadMode {
    kScriptDataSceneLoad = 0, // replaces the persistent globals
    kScriptDataOnlyRead = 1,  // adds to them (merge of render items)
};

QUENTA_API BOOL HaveScriptedCustAttribDefs();

namespace quenta {

// Block layouts (little-endian, field by field):
//   attribute definitions: "QCAD", u32 version 1, u32 count,
//       count x (u32 length, name bytes, u32 length, text bytes)
//   persistent globals:    "QPGL", u32 version 1, u32 count,
//       count x (u32 length, name bytes, u32 length, value as literal text)
QUENTA_API std::string WriteAttribDefsBlock();
// False, leaving the definitions unchanged, for a damaged block.
QUENTA_API bool ReadAttribDefsBlock(const std::string& block);

// Persistent globals are written and read only when the
// load/save-persistent-globals preference is set; otherwise the block is
// empty and reading ignores it.
QUENTA_API std::string WriteScriptDataBlock();
QUENTA_API bool ReadScriptDataBlock(const std::string& block, int mode);

} // namespace quenta
