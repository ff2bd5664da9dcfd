// The stream names and chunk ids of the scene file's object, directory and
// Config streams, shared by their writers and readers.  Part of the file format: never
// change a value.
#pragma once

#include <windows.h>

namespace scenechunks {

// ---- streams ----
constexpr wchar_t kScriptedDefsStream[] = L"ScriptedCustAttribDefs";
constexpr wchar_t kLibraryDirectoryStream[] = L"DllDirectory";
constexpr wchar_t kClassDirectoryStream[] = L"ClassDirectory3";
// Older builds' class directories, read only.
constexpr wchar_t kPreviousClassDirectoryStream[] = L"ClassDirectory2";
constexpr wchar_t kFirstClassDirectoryStream[] = L"ClassDirectory";
constexpr wchar_t kClassDataStream[] = L"ClassData";
constexpr wchar_t kConfigStream[] = L"Config";

// The header bit of a chunk holding chunks; the rest of the word is the length.
constexpr DWORD kContainerBit = 0x80000000;

// The log entry for an object that left a chunk open.
constexpr const char* kUnbalancedBeginChunk = "Unbalanced BeginChunk in %s";

// ---- Scene stream ----
constexpr USHORT kSceneChunk = 0x2000;
// An object written by a build that had no node class of its own.
constexpr USHORT kOldNodeChunk = 0x2030;
// Object chunks of derived objects, which have no class record.
constexpr USHORT kDerivedObjectChunk = 0x2032;
constexpr USHORT kSpaceWarpDerivedObjectChunk = 0x2033;
constexpr USHORT kDenseReferencesChunk = 0x2034;
constexpr USHORT kSparseReferencesChunk = 0x2035;
constexpr USHORT kSkippedObjectChunk = 0x2300;
constexpr USHORT kCustomAttributesChunk = 0x21B0;
constexpr USHORT kVersionChunk = 0x21C0;

// ---- library and class directories, class data ----
constexpr USHORT kLibraryChunk = 0x2038;
constexpr USHORT kLibraryDescriptionChunk = 0x2039;
constexpr USHORT kLibraryFileChunk = 0x2037;
constexpr USHORT kClassChunk = 0x2040;
constexpr USHORT kClassHeaderChunk = 0x2060;
constexpr USHORT kClassNameChunk = 0x2042;
constexpr USHORT kClassDataChunk = 0x2100;
constexpr USHORT kClassDataHeaderChunk = 0x2110;
constexpr USHORT kClassDataBodyChunk = 0x2120;

// ---- Config stream ----
constexpr USHORT kViewportChunk = 0x2080;
constexpr USHORT kHideByCategoryChunk = 0x2090;
constexpr USHORT kTrackViewLayoutsChunk = 0x20A0;
constexpr USHORT kTimeConfigurationChunk = 0x20B0;
constexpr USHORT kCommentsChunk = 0x20C0;
constexpr USHORT kSnapChunk = 0x20E0;
constexpr USHORT kHierarchyTaskChunk = 0x2130;
constexpr USHORT kRenderSettingsChunk = 0x2160;
constexpr USHORT kScriptDataChunk = 0x2180;

} // namespace scenechunks
