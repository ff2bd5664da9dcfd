// The scene object: the root node, the scene-wide objects and the
// scene-wide flags, counters and tables.  One scene is embedded in the
// application object; the scene model reaches it through GetScene.
#pragma once

#include <baskel/Tab.h>

#include <windows.h>

class BaseNode;
class INode;
class SceneDisplayCallback;
class SceneRedrawHandler;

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

    // ---- redraw ----
    // The command mode's redraw handler, and the one the last complete
    // redraw split the scene for (a differing pair forces a complete redraw).
    SceneRedrawHandler* redrawHandler = nullptr;
    SceneRedrawHandler* lastRedrawHandler = nullptr;
    // Display callbacks run before and after the node tree.
    Tab<SceneDisplayCallback*> preSceneCallbacks;
    Tab<SceneDisplayCallback*> postSceneCallbacks;
};

// The scene the program works on; null before the application made it.
Scene* GetScene();
// Makes `scene` the one GetScene answers (the application's, or a test's).
void SetCurrentScene(Scene* scene);
