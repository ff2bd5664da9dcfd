// The test renderer: a renderer plug-in (super class 0xF00, class (1, 0), so
// the default renderer) whose picture the tests can compute.  Each pixel of
// a frame is
//   red   = x * 65535 / (width - 1)
//   green = y * 65535 / (height - 1)
//   blue  = (frame mod 16) * 4096
//   alpha = 65535
// (16-bit channels, integer division; a side of 1 gives 0).  A region
// render draws only inside the frame parameters' region and leaves the rest
// of the bitmap as it was.  The renderer reports progress once per row and
// stops when the callback answers 0.
//
// Each enabled render element of the record's element interface gets the
// picture with red and green exchanged in its bitmap, when it has one.
// With its effects knob on, the record's render effects run on each frame;
// ApplyRenderEffects runs them on the bitmap it is given, knob or not.
//
// With its interactive knob on, a renderer also answers the interactive
// render interface (0x12345678): each session start draws frame 0's
// picture into the bitmap it was given, reporting every row, and every
// setter is recorded.  With LUMO_TESTRENDERER_NODE=<name>, the interface
// finds that node of the scene under every pixel of its bitmap.
//
// With LUMO_TESTRENDERER_LOG naming a file, each open adds a line
// "open <scene node> faces=<n>" there (the faces of the node's object when
// it is a triangle mesh, else -1).
//
// Tests link the library and reach its knobs and its record of what it was
// given through TestRendererGetControl.
#pragma once

#include <orvane/services/Render.h>
#include <pixmor/Bitmap.h>
#include <tessal/Box2.h>

#include <windows.h>

#include <string>
#include <vector>

#ifdef TESTRENDERER_BUILD
#define TESTRENDERER_API __declspec(dllexport)
#else
#define TESTRENDERER_API __declspec(dllimport)
#endif

constexpr const char* kTestRendererLibrary = "TestRenderer.dlo";
constexpr const char* kTestRendererClassName = "Test Renderer";
// The library's second class: the same renderer under the
// global-illumination renderer's class id, not offered by any chooser.
constexpr const char* kTestGIRendererClassName = "Test GI Renderer";
constexpr int kTestRendererBlueStep = 4096;
constexpr int kTestRendererBlueCycle = 16;
// The renderer's parameter page template and its title.
constexpr int kTestRendererPage = 100;
constexpr const char* kTestRendererPageTitle = "Test Renderer Parameters";

struct TestRendererOpen {
    INode* scene;
    INode* viewNode;
    ViewParams* viewParams;
    const RendParams* record; // the record as handed over (the caller's)
    RendParams received;      // its fields at the open
    HWND window;
    int lightCount;
    int optionA, optionB; // the renderer's two options at the open
};

struct TestRendererFrame {
    TimeValue time;
    int frame; // time / ticks per frame
    FrameRendParams params;
    int width, height; // of the bitmap drawn into
    bool completed;    // false when the progress callback stopped it
};

// The interactive render interface's knobs and record.
struct TestRendererInteractive {
    // ---- knobs ----
    // Renderers answer the interface (a real run sets it with
    // LUMO_TESTRENDERER_INTERACTIVE=1).
    bool answerInterface = false;
    // IsRendering's answer.
    BOOL renderingNow = FALSE;
    // GetNodeHandle: the handle of the last area holding the pixel, 0 when
    // none does.
    struct NodeArea {
        RECT pixels; // right and bottom excluded
        ULONG handle;
    };
    std::vector<NodeArea> nodeAreas;
    // Where no area holds the pixel, every pixel of the bitmap holds the
    // scene's node of this name, when one is given (a real run gives it
    // with LUMO_TESTRENDERER_NODE=<name>).
    std::string nodeEverywhere;
    // GetScreenBBox: the box of a listed node.
    struct NodeBox {
        INode* node;
        Box2 box;
    };
    std::vector<NodeBox> nodeBoxes;
    ULONG actionTableId = 0;
    ActionCallback* actionCallback = nullptr;
    // QueryThrough's answer for any id.
    void* queryAnswer = nullptr;

    // ---- what the interface was given, in order ----
    // One entry per call: "BeginSession", "SetBitmap", "Render", ...
    std::vector<std::string> calls;
    HWND owner = nullptr;
    InteractiveRenderHost* host = nullptr;
    Bitmap* bitmap = nullptr;
    INode* scene = nullptr;
    BOOL useViewNode = TRUE;
    INode* viewNode = nullptr;
    void* view = nullptr;
    Box2 region;
    DefaultLight* lights = nullptr;
    int lightCount = -1;
    RendProgressCallback* progress = nullptr;
    // Rows reported by the last drawing, and whether the callback stopped it.
    int rowsReported = 0;
    bool stopped = false;
    int releases = 0;
};

struct TestRendererControl {
    // ---- knobs ----
    bool failOpen = false;
    bool failRender = false; // Render answers 0 after drawing
    // Non-null for 0xCAFEFACE (a real run sets it with
    // LUMO_TESTRENDERER_ELEMENTS=1).
    bool answerElementsInterface = false;
    BOOL displayElements = TRUE; // the element-display answer
    // Each frame gets the record's render effects (a real run sets it with
    // LUMO_TESTRENDERER_EFFECTS=1).
    bool applyEffects = false;
    // Called before the progress report of each row (frame number, row):
    // tests post their keys and messages here.
    void (*rowHook)(int frame, int row) = nullptr;
    // After drawing, a frame goes on reporting its last row until the
    // callback stops it: a render that lasts until it is cancelled.  A real
    // run sets it with LUMO_TESTRENDERER_UNTIL_STOPPED=1.
    bool untilStopped = false;
    TestRendererInteractive interactive;

    // ---- its parameter page ----
    // Each renderer's page in the render dialog: made, kept (accept),
    // dropped (reject) and freed, and the parameter resets.
    int pageCreations = 0;
    int pageAccepts = 0;
    int pageRejects = 0;
    int pageDeletes = 0;
    int resets = 0;
    HWND page = nullptr; // the last page made, while it lives

    // ---- what the renderers were given ----
    std::vector<TestRendererOpen> opens;
    std::vector<TestRendererFrame> frames;
    int closes = 0;
    int progressCalls = 0;
    int elementImages = 0;      // element bitmaps drawn
    int effectApplications = 0; // ApplyRenderEffects calls
};

extern "C" {
// The one control of the library; TestRendererReset puts every knob back
// and forgets the record.
TESTRENDERER_API TestRendererControl* __cdecl TestRendererGetControl();
TESTRENDERER_API void __cdecl TestRendererReset();
// A new renderer of the class, as the class directory would make it.
TESTRENDERER_API Renderer* __cdecl TestRendererCreate();
}

// The picture's pixel at (x, y) of a width x height frame.
inline BMM_Color_64 TestRendererPixel(int x, int y, int width, int height, int frame)
{
    const auto ramp = [](int i, int side) { return side > 1 ? static_cast<WORD>(i * 65535 / (side - 1)) : WORD(0); };
    const int cycle = ((frame % kTestRendererBlueCycle) + kTestRendererBlueCycle) % kTestRendererBlueCycle;
    return BMM_Color_64{ramp(x, width), ramp(y, height), static_cast<WORD>(cycle * kTestRendererBlueStep), 65535};
}
