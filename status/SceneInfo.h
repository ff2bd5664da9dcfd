// Scene Info: counts of the scene's nodes by category, mesh totals, memory
// use, the scene's comments and a tab-separated report of every node and
// material, shown in a list and saved as text.
#pragma once

#include <windows.h>

#include <string>

class DllDir;

// The report's lines go to a sink: the dialog's list or a text file.
class SceneInfoSink {
  public:
    virtual void Line(const char* text) = 0;

  protected:
    ~SceneInfoSink() = default;
};

struct SceneInfoTotals {
    int vertices = 0;
    int faces = 0;
};

// The report as the dialog's list shows it.
SceneInfoTotals FillSceneInfoReport(SceneInfoSink& sink);
// The report as a file holds it: a header, the comments, the sections, the
// summary and the mesh totals.
SceneInfoTotals WriteSceneInfoReport(SceneInfoSink& sink);

// The file name offered for the scene's report: the scene's name with
// ".txt" in place of its extension, or added where it has none.
std::string DefaultSceneInfoFileName(const char* sceneName);

void RunSceneInfoDialog(HWND owner, HINSTANCE instance);

// The program's plug-in libraries and their classes.
DllDir* PluginDirectory();

// Sets every class's use count to the number of objects of that class the
// scene's nodes and the scene itself reach, each object counted once.
void CountUsedClasses();
// The plug-in libraries, by description: used ones marked with '*', their
// description and version, and with `details` their classes.
void FillPluginInfoReport(SceneInfoSink& sink, bool usedOnly, bool details);
void RunPluginInfoDialog(HWND owner, HINSTANCE instance);

constexpr int kSceneInfoDialog = 431;
constexpr int kPluginInfoDialog = 272;

enum SceneInfoControl : int {
    kInfoSaveToFile = 3,
    kInfoComments = 1066,
    kInfoPluginInfo = 1286,
    kInfoObjects = 1307,
    kInfoShapes = 1308,
    kInfoLights = 1309,
    kInfoCameras = 1310,
    kInfoHelpers = 1311,
    kInfoTotal = 1313,
    kInfoPhysicalMemory = 1315,
    kInfoList = 1318,
    kInfoVertices = 1319,
    kInfoFaces = 1320,
    kInfoTitle = 1321,
    kInfoPageFile = 1322,
};

enum PluginInfoControl : int {
    kPluginShowUsedOnly = 1002,
    kPluginList = 1104,
    kPluginShowDetails = 1324,
};
