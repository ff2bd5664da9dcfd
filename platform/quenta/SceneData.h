// The engine's data inside scene files, as opaque blocks: the scripted
// attribute definitions (their own stream) and the persistent globals
// (the Config chunk).  The scene-file code stores the bytes as they are;
// the round trip is exact.
#pragma once

#include <quenta/QuentaExport.h>

#include <orvane/SceneFile.h>

#include <windows.h>

#include <string>

// Modes of ReadScriptDataBlock.
enum ScriptDataLoadMode {
    kScriptDataSceneLoad = 0, // replaces the persistent globals
    kScriptDataOnlyRead = 1,  // adds to them (merge of render items)
};

QUENTA_API BOOL HaveScriptedCustAttribDefs();

// The "ScriptedCustAttribDefs" stream: one data chunk holding the
// attribute definitions block.  Non-zero results fail the save or load.
QUENTA_API IOResult SaveScriptedCustAttribDefs(ISave* isave);
QUENTA_API IOResult LoadScriptedCustAttribDefs(ILoad* iload);

// Inside the Config stream's scripting chunk (opened by the caller, an
// opaque block): the persistent globals block as the chunk's data.
// `mode` is a ScriptDataLoadMode.
QUENTA_API IOResult SaveKIVScriptData(ISave* isave);
QUENTA_API IOResult LoadKIVScriptData(ILoad* iload, int mode);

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
