// The plug-in library ABI.
//
// Every plug-in library exports, extern "C" and __cdecl:
//   const char*   orv_plugin_description();
//   int           orv_plugin_class_count();
//   ClassDesc*    orv_plugin_class(int i);          // 0 <= i < count
//   unsigned long orv_plugin_api_version();         // == ORVANE_PLUGIN_API_VERSION
// and carries its class list as an RT_RCDATA resource with the integer id
// ORVANE_CLASS_LIST_RESOURCE, all numbers little-endian:
//   header  {u32 magic 0x4C50524F, u32 api version, u32 class count}
//   records {u32 superclass id, u32 class id A, u32 class id B,
//            u32 flags (bit 0 public, bit 1 deferrable), u32 options mask,
//            u32 input type class id A, u32 input type class id B,
//            four zero-terminated 8-bit texts: class name, category,
//            extension list, description}, each record padded with zero
//           bytes to a multiple of 4.
// The list must agree with the exported descriptors, in descriptor order.
#pragma once

#include <orvane/BaseTypes.h>
#include <orvane/PluginApiVersion.h>

#include <string>
#include <vector>

class ClassDesc;

const int ORVANE_CLASS_LIST_RESOURCE = 7001;
const DWORD ORVANE_CLASS_LIST_MAGIC = 0x4C50524F;
const DWORD ORVANE_CLASS_PUBLIC = 1;
// A library may be described from its class list without being loaded
// (deferred loading) only when every class of the list carries this bit:
// it says that loading the library does nothing the program relies on
// before one of its classes is used (no interfaces published at load).
const DWORD ORVANE_CLASS_DEFERRABLE = 2;

#define ORVANE_EXPORT_DESCRIPTION "orv_plugin_description"
#define ORVANE_EXPORT_CLASS_COUNT "orv_plugin_class_count"
#define ORVANE_EXPORT_CLASS "orv_plugin_class"
#define ORVANE_EXPORT_API_VERSION "orv_plugin_api_version"

typedef const char*(__cdecl* OrvPluginDescriptionFn)();
typedef int(__cdecl* OrvPluginClassCountFn)();
typedef ClassDesc*(__cdecl* OrvPluginClassFn)(int i);
typedef unsigned long(__cdecl* OrvPluginApiVersionFn)();

// Looks up an export as the given function type (through void(*)(), the
// cast the compiler accepts between unrelated function types).
template <typename Fn> Fn GetPluginExport(HMODULE library, const char* name)
{
    return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(GetProcAddress(library, name)));
}

// One class as the class list resource describes it.
struct PluginClassRecord {
    SClass_ID superClassId = 0;
    Class_ID classId;
    DWORD flags = 0;
    DWORD options = 0;
    Class_ID inputType;
    std::string name;
    std::string category;
    std::string extensions;
    std::string description;
};

struct PluginClassList {
    DWORD version = 0;
    std::vector<PluginClassRecord> classes;
};

// Parses a class list resource; false when it is malformed (bad magic,
// counts or lengths beyond the data, unterminated texts).
ORVANE_API bool ParsePluginClassList(const void* data, size_t size, PluginClassList& out);
// Reads and parses the class list resource of a loaded library.
ORVANE_API bool ReadPluginClassList(HMODULE library, PluginClassList& out);
