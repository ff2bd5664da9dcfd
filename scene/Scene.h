// The scene object: the root node, the scene-wide objects and the
// scene-wide flags, counters and tables.  One scene is embedded in the
// application object; the scene model reaches it through GetScene.
#pragma once

#include <windows.h>

class BaseNode;
class INode;

class Scene {
  public:
    // Views redraw only while this is set; initialisation lowers it while
    // it changes many settings at once.
    int sceneActive = 1;
    int waitCursorOnRedraw = 1;
    INode* rootNode = nullptr;
    BYTE redrawFlags = 0;
    int hideByCategory = 0;
    int displayWord = 2;
    int nextNodeHandle = 1;

    // Answers the next node handle and advances the counter.
    int TakeNextCount() { return nextNodeHandle++; }
    BaseNode* GetRootNode();
    int GetHideByCategoryFlags() const { return hideByCategory; }
};

// The scene the program works on; null before the application made it.
Scene* GetScene();
// Makes `scene` the one GetScene answers (the application's, or a test's).
void SetCurrentScene(Scene* scene);
