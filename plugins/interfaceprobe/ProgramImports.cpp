// A class-less plug-in library that imports the NURBS trim point's and
// texture channel's inline methods from the program, as a plug-in built
// with a compiler that does not inline them does.  The declarations below
// have no bodies, so every call goes through the program's export table:
// when one is missing the library does not load.  When the loader asks for
// its class count, it writes what the imported methods answered to the file
// LUMO_PROGRAM_IMPORTS_LOG names:
//   "trim 0.25 1 channel 3 surface embedded"
#include <orvane/plugin.h>

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <new>

enum NURBSTrimDirection : int;

class __declspec(dllimport) NURBSTrimPoint {
  public:
    NURBSTrimPoint(double parameter, NURBSTrimDirection direction);
    double GetParameter();
    NURBSTrimDirection GetDirection();

  private:
    double m_parameter;
    NURBSTrimDirection m_direction;
};

struct NURBSTextureSurface;

class __declspec(dllimport) NURBSTextureChannel {
  public:
    int GetChannel();
    NURBSTextureSurface& GetTextureSurface();
};

namespace {

void WriteReport()
{
    char path[MAX_PATH] = {};
    DWORD length = GetEnvironmentVariableA("LUMO_PROGRAM_IMPORTS_LOG", path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return;
    alignas(16) unsigned char trimBytes[64] = {};
    NURBSTrimPoint* trim = new (trimBytes) NURBSTrimPoint(0.25, static_cast<NURBSTrimDirection>(1));
    // A channel as the program lays it out: the channel number first, the
    // embedded surface after it.
    alignas(16) unsigned char channelBytes[64] = {};
    const int channelNumber = 3;
    memcpy(channelBytes, &channelNumber, sizeof channelNumber);
    auto* channel = reinterpret_cast<NURBSTextureChannel*>(channelBytes);
    const auto* surface = reinterpret_cast<const unsigned char*>(&channel->GetTextureSurface());
    const bool embedded = surface > channelBytes && surface < channelBytes + sizeof channelBytes;
    if (FILE* log = fopen(path, "wb")) {
        fprintf(log, "trim %.2f %d channel %d surface %s\n", trim->GetParameter(),
                static_cast<int>(trim->GetDirection()), channel->GetChannel(), embedded ? "embedded" : "elsewhere");
        fclose(log);
    }
}

} // namespace

extern "C" {

__declspec(dllexport) const char* __cdecl orv_plugin_description()
{
    return "imports the program's inline methods";
}

__declspec(dllexport) int __cdecl orv_plugin_class_count()
{
    WriteReport();
    return 0;
}

__declspec(dllexport) ClassDesc* __cdecl orv_plugin_class(int)
{
    return nullptr;
}

__declspec(dllexport) unsigned long __cdecl orv_plugin_api_version()
{
    return ORVANE_PLUGIN_API_VERSION;
}
}
