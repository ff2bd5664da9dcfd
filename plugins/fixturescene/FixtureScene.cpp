// A global utility plug-in for the real-program tests.  The program starts
// it once the start-up scene (or the scene named on the command line) is
// open; it then does what its environment asks, and nothing otherwise:
//
//   LUMO_FIXTURE_BUILD=1      adds the nodes of the fixture scene (below);
//   LUMO_FIXTURE_MANY=<count> adds <count> nodes "Many00000" ... in a tree of
//                             ten children per parent (the first ten under
//                             the root), each with a core mesh object of
//                             its own (pyramids and quads by turns) and a
//                             transform of its own;
//   LUMO_SCENE_REPORT=<file>  writes one line per node of the open scene,
//                             parents before children:
//                             "<name> parent=<name|-> object=<class>
//                             [source=<class|->] (an xref object's)
//                             modifiers=<class,...|->[ bindings=<class,...>]
//                             mesh=<verts>/<faces>|-
//                             tm=<12 numbers, rows then translation>",
//                             then " hidden" and " frozen" when they are,
//                             and " base-of=<name>" when the base object
//                             is the one of an earlier line's node;
//                             with LUMO_SCENE_REPORT_WIRE=1 each line has
//                             " wire=<r>,<g>,<b>" before them, and with
//                             LUMO_SCENE_REPORT_SIZE=1 each test box's
//                             line " size=<size>", with
//                             LUMO_SCENE_REPORT_SELECTED=1 each selected
//                             node's line " selected", with
//                             LUMO_SCENE_REPORT_MTL=1 each line
//                             " mtl=<class>|-" and, when its map 1 is a
//                             bitmap, " map=<file>", and with
//                             LUMO_SCENE_REPORT_MTL_DIFFUSE=1 the
//                             material's diffuse colour at the current
//                             time, " diffuse=<r>,<g>,<b>" (0-255), with
//                             LUMO_SCENE_REPORT_MTL_SAMPLE=1 the
//                             material's flags word and whether the editor
//                             turned its sample, " sample=<hex> turned=<0|1>",
//                             and with
//                             LUMO_SCENE_REPORT_APPLIED=1 " applied=<0|1,...>"
//                             after the modifiers, 1 for each one whose
//                             application takes part in the evaluation;
//   LUMO_SCENE_REPORT_TIMES=<ticks>,...  adds to each line of the report
//                             " at<ticks>=<x y z>", the node's position at
//                             each of those times;
//   LUMO_FIXTURE_XREF=<file>  adds <file> as an xref scene of the scene
//                             root, updated automatically;
//                             the report then ends with a line per xref
//                             scene entry: "xref <file> flags=<hex>",
//                             each followed by a line per node the entry
//                             loaded, "xref-node " and the node's line;
//   LUMO_FIXTURE_PIVOT=<tool>:<node>  applies a pivot tool of the Hierarchy
//                             panel to the named node as one undo step
//                             (tools: kPivotTools below); the report then
//                             adds "otm=<12 numbers>" (the object transform)
//                             to each node whose object offset is not
//                             identity;
//   LUMO_FIXTURE_NAMES=<base>,...  adds a test box at the origin for each
//                             base, named as the program names new
//                             nodes (the application's MakeNameUnique);
//   LUMO_FIXTURE_MERGE=<file> merges every node of <file> into the scene
//                             through the interface (merged nodes selected);
//                             a name clash takes LUMO_FIXTURE_MERGE_CLASH
//                             (1 merge, 2 skip, 3 delete the old node;
//                             default 1); the report then ends with
//                             "merged=<result> selected=<count>";
//   LUMO_FIXTURE_LAYER=<layer>:<r>,<g>,<b>:<node>,...  adds a layer of
//                             that name, puts the named nodes on it, gives
//                             it that wire colour and makes it current;
//                             with LUMO_SCENE_REPORT_LAYERS=1 each line of
//                             the report has " layer=<name>" and the report
//                             ends with "layers=<name>,... current=<name>";
//   LUMO_FIXTURE_BONES=<node>[:<stretch>:<axis>],...  turns the named
//                             nodes into bones in that order (children
//                             first, so their parents find them), and
//                             gives a bone its stretch type (0 none, 1
//                             scale, 2 squash) and axis (0-2) when named;
//   LUMO_FIXTURE_PLACE=<node>:<x>,<y>,<z>  then moves the named node to
//                             that world place (its turn kept); with
//                             LUMO_SCENE_REPORT_BONES=1 each bone's line has
//                             " bone=<axis>,<stretch>,<auto-align><freeze
//                             length><flip> stretch=<12 numbers>
//                             otm=<12 numbers>" (its stretch and object
//                             transforms);
//   LUMO_FIXTURE_TRAJECTORY=<node>:<x>,<y>,<z>  keys the named node to
//                             move by that offset from the animation's
//                             start to its end, and selects it alone with
//                             a redraw, as a click does;
//   LUMO_FIXTURE_LIGHT=<r>,<g>,<b>  adds "Light01", a Test Light of that
//                             colour above and in front of the scene,
//                             handed to the scene's light list as a
//                             creation tool does, and "White01", a white
//                             test box in front of the scene that shows
//                             the light's colour, then redraws the views;
//   LUMO_FIXTURE_SPOT=1       with LUMO_FIXTURE_LIGHT, makes "Light01" a spot
//                             light (hotspot 43, falloff 45) looking
//                             straight down; LUMO_FIXTURE_SPOT=2 also adds
//                             "Light02", a like spot at (150, 150, 150),
//                             so that a spot view has two to choose from;
//   LUMO_FIXTURE_LAYOUT=<code>  gives the viewport panel that layout code
//                             (decimal) before the camera and background
//                             options below;
//   LUMO_FIXTURE_CAMERA=1     adds "Camera01", an orthographic Test Camera
//                             200 units above the origin looking straight
//                             down with a field of view of 90 degrees and
//                             a target distance of 200 (so it shows what
//                             the top view shows at zoom 1), and makes the
//                             active viewport look through it;
//   LUMO_FIXTURE_BACKGROUND=<file>  gives every viewport of the panel the
//                             image <file> as its background through the
//                             interface, shows it in the active viewport
//                             and redraws the views;
//   LUMO_FIXTURE_TRACKVIEW=<name>[/<word>:<hex>][,...]  from the message
//                             loop, opens the track view of each name
//                             through the application internals (a new one
//                             when none has it) and clears the filter bits
//                             <hex> of its filter word <word> (0 or 1) when
//                             given;
//   LUMO_FIXTURE_PICKTRACKS=<file>  from the message loop, after the
//                             track views above, lets the user pick several
//                             tracks in the interface's multiple track pick
//                             dialog ("Pick Fixture Tracks") and writes
//                             "picked=<answer>" to <file>;
//   LUMO_FIXTURE_MAXIMIZE=1   then shows the active viewport alone, as the
//                             maximize command does;
//   LUMO_FIXTURE_FREE_CAMERA=1  adds "Camera02", a perspective Test Camera
//                             without a target away from the other nodes,
//                             and selects it alone;
//   LUMO_FIXTURE_TARGET_CAMERA=1  adds "Camera03", a perspective Test
//                             Camera at (150, -150, 60) aimed by a look-at
//                             controller at "Camera03.Target", a test box
//                             at (150, 0, 0), and selects the camera alone;
//   LUMO_SCENE_REPORT_CAMERA=1  adds to each camera's line " fov=<radians>
//                             tdist=<distance>" and ends the report with
//                             "view persp=<0|1> fov=<radians>
//                             focal=<distance> camera=<12 numbers>", the
//                             active viewport's view and the transform of
//                             a camera looking through it;
//   LUMO_FIXTURE_WARP=1       adds "Warp01", a Test Space Warp at
//                             (0, 35, 0), between Box02 and Mesh02;
//   LUMO_FIXTURE_BIND=<node>  with LUMO_FIXTURE_WARP, binds the node to
//                             "Warp01" (its Test Warp Binding lifts it);
//   LUMO_SCENE_REPORT_WORLD=1  adds to the line of each node whose world
//                             state makes a mesh " world=<6 numbers>",
//                             the box of that mesh in the world (lowest
//                             corner, then highest);
//   LUMO_FIXTURE_SOUND=1      makes a Test Sound (a tone it adds to movies)
//                             the scene's sound object;
//   LUMO_FIXTURE_GRID=1       adds "Grid01", a Test Grid (a construction
//                             grid helper) at the origin, not active;
//   LUMO_FIXTURE_EDITOR_MTL=<slot>  puts a new Test Material into that
//                             sample slot of the material editor (0-23)
//                             through the interface;
//   LUMO_FIXTURE_EDITOR_MAP=<slot>  the same with a Test UV Map, coloured
//                             (u, v, 0);
//   LUMO_FIXTURE_EDITOR_SAMPLE=<slot>:<type>[,...]  puts a new standard
//                             material shown on sample object <type> (0
//                             sphere, 1 cylinder, 2 box) into each slot;
//   LUMO_FIXTURE_MULTI_MTL=<node>:<id>  gives the node (a test box) the
//                             multi-material "Multi01" of the standard
//                             materials "Sub0", "Sub1" and "Sub2" ("Sub1"
//                             holds the bitmap map "Map01" as its sub-map
//                             1), has the box answer the face material
//                             interface with id <id> for all its faces, and
//                             selects it alone;
//   LUMO_FIXTURE_CHECKER=<node>:<slot>:<file>  gives the node the standard
//                             material "Checker", its diffuse map a bitmap
//                             map of <file>, not shown in the viewports, and
//                             puts that material into sample slot <slot> of
//                             the material editor (0-23) through the
//                             interface;
//   LUMO_FIXTURE_MAP_ROW=<file>  with LUMO_FIXTURE_MULTI_MTL, from the
//                             message loop, opens a window of class
//                             "LumoFixtureTrackHost" holding a track view
//                             of the scene's root through the interface,
//                             shows materials and maps in it, zooms it on
//                             the row of "Map01" and writes "icon <x> <y>",
//                             the point of that row's icon in the view's
//                             label pane, to <file>;
//   LUMO_FIXTURE_MATLIB=<file>  from the message loop, opens a material
//                             library through the interface's File Open
//                             Material Library, then saves it through
//                             File Save Material Library As (both the real
//                             dialogs), then writes "matlib <path>" with
//                             the library path the program then keeps to
//                             <file>;
//   LUMO_FIXTURE_PROGRESS=<file>  from the message loop, runs a job in the
//                             interface's progress mode ("Fixture job"):
//                             it updates the percent until the user
//                             cancels (at most a minute), then writes
//                             "cancelled=<0|1>" to <file> and ends
//                             progress;
//   LUMO_FIXTURE_CRASH=1      marks the scene changed and, from the message
//                             loop, writes through a null pointer, so that
//                             the crash save writes the open scene.
//   LUMO_FIXTURE_SCREEN=<file>  opens a hidden window of class
//                             "LumoFixtureScreenWindow" that answers message
//                             WM_APP + 19 (wParam a viewport window, lParam
//                             the index of a node in kScreenNodeNames) with
//                             the window point of that node's pivot in that
//                             viewport, MAKELONG(x, y), or -1 when there is
//                             no such viewport or node (a test aims its
//                             posted mouse messages with it), and message
//                             WM_APP + 20 by writing the scene report (as
//                             LUMO_SCENE_REPORT) to <file> at that moment;
//                             it keeps the wParam of message WM_APP + 32
//                             posted to it and answers WM_APP + 33 with the
//                             last one kept (0 before any): a test that
//                             posts a mark behind its messages knows when
//                             the copy has handled them.
//   LUMO_FIXTURE_NAMED_SET=<name>  opens a hidden window of class
//                             "LumoFixtureFieldWindow" that, on message
//                             WM_APP + 22, tells the main window what the
//                             toolbar's named-selection field tells it:
//                             wParam 0 <name> typed and entered, wParam 1
//                             <name> picked from its list (the field's
//                             windows are stand-ins of this process).
//   LUMO_FIXTURE_WIRE=<r>,<g>,<b>:<node>,...  gives the named nodes that
//                             wire colour;
//   LUMO_FIXTURE_KEYS=<node>  gives the node position keys at frames 0, 50
//                             and 100 (where it is, then 30,20,30 and
//                             60,40,0 further) and selects it alone; the
//                             screen window then also answers message
//                             WM_APP + 23 (wParam a viewport window, lParam
//                             a frame) with the window point of that node's
//                             pivot at that frame, or -1;
//   LUMO_FIXTURE_CONTROL=<node>  gives the node (a child of the root) a
//                             Test Control where it is and selects it alone;
//   LUMO_FIXTURE_AXIS_POSITION=<node>  gives the node's transform a Test
//                             Axis Position (one float track per axis)
//                             where it is and selects it alone;
//   LUMO_FIXTURE_SHAPES=<node>,...  adds an editable spline of that name
//                             for each, a straight line 40 units along its
//                             x axis (the first at y = 60, each next 30
//                             further), and selects the last alone; the
//                             screen window then also answers message
//                             WM_APP + 24 with the active viewport's
//                             window;
//   LUMO_FIXTURE_SHAPE_GROUP=<node>  adds a Test Shape Group (an object made
//                             of three lines) of that name, its second
//                             line chosen, and selects it alone; the
//                             screen window then also answers message
//                             WM_APP + 28 (lParam a line, -1 none) by
//                             choosing that line of the group and
//                             redrawing the viewports, as the object's own
//                             sub-object selection would;
//   LUMO_FIXTURE_REPORT_OBJECTS=1  adds "Shape01", a Test Shape (a square
//                             curve of four vertices) that does not
//                             render, at (-60, -60, 0), and "Solid01", a
//                             Test Solid (geometry that cannot become a
//                             mesh, with two figures of its own), at
//                             (60, -60, 0), selected alone;
//   LUMO_FIXTURE_PARTICLES=1  adds "Spray01", Test Particles (a clone must
//                             copy them; they render as a mesh of one
//                             triangle a particle) at (0, 60, 0), turned by
//                             a Test Euler Control, selected alone;
//   LUMO_SCENE_REPORT_TRACKS=1  adds to each line " vis=<value>|-", the
//                             node's visibility at frame 0 (- without a
//                             visibility track), and to a test box's
//                             " spin=<value>|-", its first parameter's
//                             controller's value at frame 0 (- without
//                             one), followed by "=vis" when that
//                             controller is the node's visibility track;
//   LUMO_SCENE_REPORT_KEYS=1  adds to the report's line of each node with
//                             transform keys " keys=<frame>[*],...", each
//                             key's frame, "*" when it is selected;
//   LUMO_FIXTURE_EXCLUSION=<file>  from the message loop, runs the
//                             interface's include/exclude list dialog
//                             (with shadow options) over a list holding
//                             "Box01", then writes "result=<0|1>
//                             flags=<hex> nodes=<name>,..." to <file>.
//   LUMO_FIXTURE_DROP=<file>  opens a hidden window of class
//                             "LumoFixtureDropWindow" that, on message
//                             WM_APP + 24 (lParam a client point of the main
//                             window, MAKELONG(x, y)), posts the main window
//                             a shell drop of <file> at that point, its file
//                             list made in this process as the shell makes
//                             one.  On WM_APP + 25 (the same point) it
//                             drops a package carrying the drop script
//                             LUMO_FIXTURE_DROPSCRIPT ("<category>/<name>",
//                             a macro script) on the main window through
//                             the main window's first drop handler, as a
//                             dropped package with a drop script would
//                             arrive, answering 1 when the handler took
//                             it; on WM_APP + 26 it has the same handler
//                             meet the drag of a file holding that drop
//                             script there, answering the drag's effect.
//   LUMO_FIXTURE_VIEW_WINDOW=1  first of all, registers the view window kind
//                             "Fixture View" with the interface: its
//                             windows (class "LumoFixtureViewWindow") are
//                             filled with RGB 40, 200, 90;
//   LUMO_FIXTURE_OPEN=<file>  then opens the scene <file> through the
//                             interface's LoadFromFile, as a plug-in can.
//   LUMO_FIXTURE_UNITS=<type>  gives the unit display that type (0 generic,
//                             1 metric, 2 US, 3 custom);
//   LUMO_SCENE_REPORT_UNITS=1  ends the report with "units <type>", the
//                             unit display's type.
//   LUMO_SCENE_REPORT_UNDO=1  ends the report with "undo=<steps>
//                             changed=<0|1>": the steps the scene's undo
//                             list holds, and whether the scene asks to be
//                             saved.
//   LUMO_SCENE_REPORT_NODES=1  ends the report with "nodes alive=<n>": the
//                             nodes alive in the program, in the scene or
//                             kept only by its undo list (-1 when the
//                             program does not export the count);
//   LUMO_SCENE_REPORT_TOOLS=1  ends the report with "tools axis=<n>
//                             hide=<hex>": the transform's axis constraint
//                             and the hide-by-category mask, as the
//                             interface gives them;
//   LUMO_FIXTURE_MAGNIFIER=1  makes every graphics window report that it
//                             has a magnifier; the screen window then also
//                             answers message WM_APP + 27 (wParam a viewport
//                             window) with the world transform of that
//                             window's own device context, MAKELONG(the
//                             scale in thousandths, the x shift in pixels),
//                             or -1.
//
// Whatever it was asked, it ends its start by giving the main window the
// property "LumoFixtureStarted" (1): a probe reads it before it looks at
// the screen or posts commands that need what the options above made.
//
// The fixture scene: "Box01" and its child "Box02" (test boxes), "Bent01"
// (a test box under a Test Bend), "Mesh01" (a core mesh object, a small
// pyramid) and its child "Mesh02" (a core mesh object, one quad).  The
// tests' helper (testsupport/FixtureScene.h) names the same.
#include <plugins/testplugins/TestBox.h>
#include <plugins/testplugins/TestCamera.h>
#include <plugins/testplugins/TestClasses.h>
#include <plugins/testplugins/TestLight.h>
#include <plugins/testplugins/TestReportObjects.h>
#include <plugins/testplugins/TestShapeGroup.h>

#include <drawsy/GraphicsWindow.h>
#include <ombra/Ombra.h>
#include <orvane/ClassDesc.h>
#include <orvane/ClassDirectory.h>
#include <orvane/Control.h>
#include <orvane/CoreInterface.h>
#include <orvane/INodeTab.h>
#include <orvane/TimeUnits.h>
#include <orvane/DllDir.h>
#include <orvane/ExclList.h>
#include <orvane/ExtInterfaces.h>
#include <orvane/Hold.h>
#include <orvane/IAppInternal.h>
#include <orvane/INode.h>
#include <orvane/Interface.h>
#include <orvane/Object.h>
#include <orvane/TimeUnits.h>
#include <orvane/TriObject.h>
#include <orvane/builtin/CameraLight.h>
#include <orvane/builtin/ModApp.h>
#include <orvane/builtin/Mtl.h>
#include <orvane/builtin/Shape.h>
#include <orvane/builtin/SoundObj.h>
#include <orvane/ids.h>
#include <orvane/interact/DragAndDrop.h>
#include <orvane/interact/ViewExp.h>
#include <orvane/plugin.h>
#include <orvane/services/Layer.h>
#include <orvane/services/SceneState.h>
#include <orvane/services/TrackView.h>
#include <orvane/services/ViewWindow.h>

#include <revoka/UndoManager.h>
#include <tessal/BitArray.h>

#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

const Class_ID kFixtureClass(0x7E57F100, 0);
// The node classes of the program's class directory: the root node's
// descriptor answers the scene's root.
const Class_ID kNodeClass(1, 0);
const Class_ID kRootNodeClass(2, 0);
const char kWindowClass[] = "LumoFixtureSceneWindow";
const char kStartedProperty[] = "LumoFixtureStarted";
constexpr UINT kCrashMessage = WM_APP + 18;
constexpr float kQuarterTurn = 1.5707964f;

HINSTANCE g_instance = nullptr;

bool EnvironmentSet(const char* name, std::string* value = nullptr)
{
    char text[MAX_PATH] = {};
    const DWORD length = GetEnvironmentVariableA(name, text, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return false;
    if (value)
        *value = text;
    return true;
}

// A hidden window of its own class, for what runs from the message loop.
HWND MakeHiddenWindow(const char* className, WNDPROC procedure)
{
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = g_instance;
    windowClass.lpszClassName = className;
    RegisterClassA(&windowClass);
    return CreateWindowA(className, "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, g_instance, nullptr);
}

// The text written beside `path`, then put in its place: a test polling for
// the file never reads half of it.
void ReplaceReportFile(const std::string& path, const std::string& text)
{
    const std::string temp = path + ".part";
    FILE* file = fopen(temp.c_str(), "wb");
    if (!file)
        return;
    const bool written = fwrite(text.data(), 1, text.size(), file) == text.size();
    if (fclose(file) == 0 && written)
        MoveFileExA(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING);
}

// The program exports its count of live nodes under this name.
const char kLiveNodeCountExport[] = "_Z13NodeLiveCountv";

int LiveNodeCount()
{
    using CountFn = int (*)();
    FARPROC found = GetProcAddress(GetModuleHandleA(nullptr), kLiveNodeCountExport);
    if (!found)
        return -1;
    CountFn count = nullptr;
    static_assert(sizeof count == sizeof found, "a function pointer of each kind");
    std::memcpy(&count, &found, sizeof count);
    return count();
}

void* CreateOfClass(SClass_ID superClass, Class_ID id)
{
    DllDir* dir = GetCoreDllDir();
    ClassDesc* cd = dir ? dir->ClassDir().FindClass(superClass, id) : nullptr;
    return cd ? cd->Create(FALSE) : nullptr;
}

INode* SceneRoot()
{
    return static_cast<INode*>(static_cast<ReferenceTarget*>(CreateOfClass(NODE_CLASS_ID, kRootNodeClass)));
}

// The program's one layer manager (its class answers the one there is).
const Class_ID kLayerManagerClass(0x0D7374FC, 0x51FF028E);
constexpr SClass_ID kLayerManagerSuperClass = 0;

LayerManagerInterface* Layers()
{
    return static_cast<LayerManagerInterface*>(
        static_cast<ReferenceTarget*>(CreateOfClass(kLayerManagerSuperClass, kLayerManagerClass)));
}

// ---- LUMO_FIXTURE_BUILD ----

INode* AddNode(const char* name, INode* parent, Object* object, const Matrix3& world)
{
    INode* node = static_cast<INode*>(static_cast<ReferenceTarget*>(CreateOfClass(NODE_CLASS_ID, kNodeClass)));
    if (!node || !object)
        return nullptr;
    node->SetNodeNameRaw(name);
    node->SetObjectRef(object);
    parent->AttachChild(node, FALSE);
    // As the program's creation does, the node joins the current layer.
    LayerManagerInterface* layers = Layers();
    if (LayerInterface* layer = layers ? layers->CurrentLayer() : nullptr)
        layer->AttachNode(node);
    node->SetNodeTM(0, world);
    return node;
}

Object* NewTestBox()
{
    return static_cast<Object*>(static_cast<ReferenceTarget*>(CreateOfClass(GEOMOBJECT_CLASS_ID, TEST_BOX_CLASS)));
}

Object* NewBentBox()
{
    Object* box = NewTestBox();
    auto* bend = static_cast<Modifier*>(static_cast<ReferenceTarget*>(CreateOfClass(OSM_CLASS_ID, TEST_BEND_CLASS)));
    if (!box || !bend)
        return nullptr;
    DerivedObject* derived = CreateDerivedObject(box);
    derived->AddModifier(bend);
    return derived;
}

TriObject* NewMesh(const Point3* verts, int vertCount, const int (*faces)[3], int faceCount)
{
    TriObject* object = CreateNewTriObject();
    Mesh& mesh = object->GetMesh();
    mesh.setNumVerts(vertCount);
    mesh.setNumFaces(faceCount);
    for (int i = 0; i < vertCount; ++i)
        mesh.setVert(i, verts[i]);
    for (int i = 0; i < faceCount; ++i)
        mesh.faces()[i].setVerts(faces[i][0], faces[i][1], faces[i][2]);
    return object;
}

TriObject* NewPyramid()
{
    const Point3 verts[] = {{-10, -10, 0}, {10, -10, 0}, {10, 10, 0}, {-10, 10, 0}, {0, 0, 15}};
    const int faces[][3] = {{0, 2, 1}, {0, 3, 2}, {0, 1, 4}, {1, 2, 4}, {2, 3, 4}, {3, 0, 4}};
    return NewMesh(verts, 5, faces, 6);
}

TriObject* NewQuad()
{
    const Point3 verts[] = {{0, 0, 0}, {8, 0, 0}, {8, 8, 0}, {0, 8, 0}};
    const int faces[][3] = {{0, 1, 2}, {0, 2, 3}};
    return NewMesh(verts, 4, faces, 2);
}

Matrix3 At(const Point3& position, float turnZ = 0.0f)
{
    Matrix3 tm = RotateZMatrix(turnZ);
    tm.SetTrans(position);
    return tm;
}

void BuildFixture()
{
    INode* root = SceneRoot();
    if (!root)
        return;
    INode* box = AddNode("Box01", root, NewTestBox(), At(Point3(-40, 0, 0)));
    if (box)
        AddNode("Box02", box, NewTestBox(), At(Point3(-40, 35, 0), kQuarterTurn / 3));
    AddNode("Bent01", root, NewBentBox(), At(Point3(0, -35, 0)));
    INode* mesh = AddNode("Mesh01", root, NewPyramid(), At(Point3(40, 0, 0)));
    if (mesh) {
        Matrix3 scaled = ScaleMatrix(Point3(2, 2, 2));
        scaled.SetTrans(Point3(40, 35, 5));
        AddNode("Mesh02", mesh, NewQuad(), scaled);
    }
}

// ---- LUMO_FIXTURE_MANY ----

constexpr int kManyChildren = 10;
constexpr int kManyRowLength = 100;
constexpr float kManySpacing = 3.0f;
constexpr int kManyHeights = 7;

// Node i's parent is node i / 10 - 1, so every parent has ten children
// and comes before them.
void BuildMany(int count)
{
    INode* root = SceneRoot();
    if (!root || count <= 0)
        return;
    std::vector<INode*> nodes;
    nodes.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        char name[32];
        snprintf(name, sizeof name, "Many%05d", i);
        INode* parent = i < kManyChildren ? root : nodes[static_cast<size_t>(i / kManyChildren - 1)];
        const Point3 at(kManySpacing * static_cast<float>(i % kManyRowLength),
                        kManySpacing * static_cast<float>(i / kManyRowLength), static_cast<float>(i % kManyHeights));
        INode* node = AddNode(name, parent ? parent : root, i % 2 ? NewQuad() : NewPyramid(), At(at));
        nodes.push_back(node);
    }
}

// ---- LUMO_FIXTURE_XREF ----

constexpr DWORD kXRefAutoUpdate = 0x1;

void AddXRefScene(const std::string& path)
{
    INode* root = SceneRoot();
    if (!root || !root->AddNewXRefFile(path.c_str(), TRUE))
        return;
    root->SetXRefFlags(root->GetXRefFileCount() - 1, kXRefAutoUpdate, TRUE);
}

// ---- LUMO_FIXTURE_NAMES ----

void AddNamedBoxes(const std::string& bases)
{
    INode* root = SceneRoot();
    Interface* core = GetCOREInterface();
    size_t start = 0;
    while (root && core && start <= bases.size()) {
        const size_t comma = std::min(bases.find(',', start), bases.size());
        CStr name(bases.substr(start, comma - start).c_str());
        core->MakeNameUnique(name);
        AddNode(name.data(), root, NewTestBox(), At(Point3(0, 0, 0)));
        start = comma + 1;
    }
}

// ---- LUMO_FIXTURE_WIRE ----

void PaintWires(const std::string& request)
{
    const size_t colourEnd = request.find(':');
    int rgb[3] = {};
    Interface* core = GetCOREInterface();
    if (colourEnd == std::string::npos || !core ||
        std::sscanf(request.c_str(), "%d,%d,%d", &rgb[0], &rgb[1], &rgb[2]) != 3)
        return;
    const std::string nodes = request.substr(colourEnd + 1);
    for (size_t start = 0; start < nodes.size();) {
        const size_t comma = std::min(nodes.find(',', start), nodes.size());
        if (INode* node = core->GetINodeByName(nodes.substr(start, comma - start).c_str()))
            node->SetWireColour(RGB(rgb[0], rgb[1], rgb[2]));
        start = comma + 1;
    }
}

// ---- LUMO_FIXTURE_LAYER ----

void AddLayer(const std::string& request)
{
    const size_t nameEnd = request.find(':');
    const size_t colourEnd = request.find(':', nameEnd + 1);
    int rgb[3] = {};
    LayerManagerInterface* layers = Layers();
    Interface* core = GetCOREInterface();
    if (nameEnd == std::string::npos || colourEnd == std::string::npos || !layers || !core ||
        std::sscanf(request.c_str() + nameEnd + 1, "%d,%d,%d", &rgb[0], &rgb[1], &rgb[2]) != 3)
        return;
    LayerInterface* layer = layers->NewLayer();
    layer->SetLayerName(request.substr(0, nameEnd).c_str());
    const std::string nodes = request.substr(colourEnd + 1);
    for (size_t start = 0; start < nodes.size();) {
        const size_t comma = std::min(nodes.find(',', start), nodes.size());
        if (INode* node = core->GetINodeByName(nodes.substr(start, comma - start).c_str()))
            layer->AttachNode(node);
        start = comma + 1;
    }
    layer->SetLayerColor(RGB(rgb[0], rgb[1], rgb[2]));
    layers->MakeLayerCurrent(layer->LayerName());
}

// The name of the layer a node is on (its reference 6).
std::string LayerNameOf(INode* node)
{
    constexpr int kNodeLayerRef = 6;
    ReferenceTarget* target = node->GetReference(kNodeLayerRef);
    if (!target || target->SuperClassID() != LAYER_CLASS_ID)
        return "-";
    return static_cast<LayerInterface*>(target)->LayerName().data();
}

std::string LayersLine()
{
    LayerManagerInterface* layers = Layers();
    if (!layers)
        return "layers=- current=-\n";
    std::string names;
    LayerIterator* it = layers->NewLayerIterator();
    for (it->Start(); !it->AtEnd(); it->Next())
        names += (names.empty() ? "" : ",") + std::string(it->Current()->LayerName().data());
    delete it;
    LayerInterface* current = layers->CurrentLayer();
    return "layers=" + names + " current=" + (current ? current->LayerName().data() : "-") + "\n";
}

// ---- LUMO_FIXTURE_BONES, LUMO_FIXTURE_PLACE ----

void MakeBone(const std::string& request)
{
    const size_t nameEnd = request.find(':');
    Interface* core = GetCOREInterface();
    INode* node = core ? core->GetINodeByName(request.substr(0, nameEnd).c_str()) : nullptr;
    if (!node)
        return;
    node->SetBoneNodeOnOff(TRUE, 0);
    int stretch = 0;
    int axis = 0;
    if (nameEnd != std::string::npos && std::sscanf(request.c_str() + nameEnd + 1, "%d:%d", &stretch, &axis) == 2) {
        node->SetBoneScaleType(stretch);
        node->SetBoneAxis(axis);
    }
}

void MakeBones(const std::string& list)
{
    for (size_t start = 0; start < list.size();) {
        const size_t comma = std::min(list.find(',', start), list.size());
        MakeBone(list.substr(start, comma - start));
        start = comma + 1;
    }
}

void PlaceNode(const std::string& request)
{
    const size_t nameEnd = request.find(':');
    Interface* core = GetCOREInterface();
    Point3 at;
    if (nameEnd == std::string::npos || !core ||
        std::sscanf(request.c_str() + nameEnd + 1, "%f,%f,%f", &at.x, &at.y, &at.z) != 3)
        return;
    if (INode* node = core->GetINodeByName(request.substr(0, nameEnd).c_str())) {
        Matrix3 tm = node->GetNodeTM(0);
        tm.SetTrans(at);
        node->SetNodeTM(0, tm);
    }
}

// ---- LUMO_FIXTURE_TRAJECTORY ----

void AnimateAndSelect(const std::string& request)
{
    const size_t nameEnd = request.find(':');
    Interface* core = GetCOREInterface();
    Point3 offset;
    if (nameEnd == std::string::npos || !core ||
        std::sscanf(request.c_str() + nameEnd + 1, "%f,%f,%f", &offset.x, &offset.y, &offset.z) != 3)
        return;
    INode* node = core->GetINodeByName(request.substr(0, nameEnd).c_str());
    if (!node)
        return;
    AnimateOn();
    node->Move(GetAnimStart(), Matrix3(), Point3(0, 0, 0), FALSE, TRUE, 0, TRUE);
    node->Move(GetAnimEnd(), Matrix3(), offset, FALSE, TRUE, 0, TRUE);
    AnimateOff();
    INodeTab selection;
    selection.Append(1, &node);
    core->SelectNodeTab(selection, TRUE, TRUE);
}

// ---- LUMO_FIXTURE_KEYS ----

// The node LUMO_FIXTURE_KEYS keyed, looked up by name each time (the test
// may delete it).
std::string g_keyedNode;
constexpr int kKeyFrames[] = {0, 50, 100};
const Point3 kKeyOffsets[] = {Point3(0, 0, 0), Point3(30, 20, 30), Point3(60, 40, 0)};

void SelectAlone(INode* node)
{
    Interface* core = GetCOREInterface();
    core->ClearNodeSelection(FALSE);
    INodeTab selection;
    selection.Append(1, &node);
    core->SelectNodeTab(selection, TRUE, TRUE);
}

void KeyNode(const std::string& name)
{
    Interface* core = GetCOREInterface();
    INode* node = core ? core->GetINodeByName(name.c_str()) : nullptr;
    Control* transform = node ? node->GetTMController() : nullptr;
    Control* position = transform ? transform->GetPositionController() : nullptr;
    if (!position)
        return;
    g_keyedNode = name;
    Point3 start;
    Interval valid = FOREVER;
    position->GetValue(0, &start, valid, CTRL_ABSOLUTE);
    const BOOL animating = Animating();
    AnimateOn();
    for (size_t i = 0; i < std::size(kKeyFrames); ++i) {
        Point3 at = start + kKeyOffsets[i];
        position->SetValue(kKeyFrames[i] * GetTicksPerFrame(), &at, 1, CTRL_ABSOLUTE);
    }
    if (!animating)
        AnimateOff();
    SelectAlone(node);
}

// ---- LUMO_FIXTURE_AXIS_POSITION ----

void GiveAxisPosition(const std::string& name)
{
    Interface* core = GetCOREInterface();
    INode* node = core ? core->GetINodeByName(name.c_str()) : nullptr;
    Control* transform = node ? node->GetTMController() : nullptr;
    Control* position = transform ? transform->GetPositionController() : nullptr;
    auto* axes = static_cast<Control*>(
        static_cast<ReferenceTarget*>(CreateOfClass(CTRL_POSITION_CLASS_ID, TEST_AXIS_POSITION_CLASS)));
    if (!position || !axes)
        return;
    Point3 at(0, 0, 0);
    Interval valid = FOREVER;
    position->GetValue(0, &at, valid, CTRL_ABSOLUTE);
    axes->SetValue(0, &at, 1, CTRL_ABSOLUTE);
    transform->ReplaceReference(transform->SubNumToRefNum(0), axes);
    SelectAlone(node);
}

// ---- LUMO_FIXTURE_CONTROL ----

void GiveTestControl(const std::string& name)
{
    Interface* core = GetCOREInterface();
    INode* node = core ? core->GetINodeByName(name.c_str()) : nullptr;
    auto* control =
        static_cast<Control*>(static_cast<ReferenceTarget*>(CreateOfClass(CTRL_MATRIX3_CLASS_ID, TEST_CONTROL_CLASS)));
    if (!node || !control)
        return;
    Matrix3 tm = node->GetNodeTM(0);
    control->SetValue(0, &tm, 1, CTRL_ABSOLUTE);
    node->SetTMControllerRaw(control);
    SelectAlone(node);
}

// ---- LUMO_FIXTURE_SHAPES ----

constexpr float kShapeLength = 40.0f;
constexpr float kShapeFirstY = 60.0f;
constexpr float kShapeSpacing = 30.0f;

SplineShape* NewLineShape()
{
    auto* shape = new SplineShape;
    Spline3D* line = shape->shape.NewSpline();
    const Point3 ends[] = {Point3(0, 0, 0), Point3(kShapeLength, 0, 0)};
    for (const Point3& p : ends)
        line->AddKnot(SplineKnot(KTYPE_CORNER, LTYPE_LINE, p, p, p));
    line->ComputeBezPoints();
    return shape;
}

void AddShapes(const std::string& names)
{
    INode* root = SceneRoot();
    INode* last = nullptr;
    float y = kShapeFirstY;
    for (size_t start = 0; root && start < names.size();) {
        const size_t comma = std::min(names.find(',', start), names.size());
        const std::string name = names.substr(start, comma - start);
        if (INode* node = AddNode(name.c_str(), root, NewLineShape(), At(Point3(-kShapeLength / 2, y, 0))))
            last = node;
        y += kShapeSpacing;
        start = comma + 1;
    }
    if (last)
        SelectAlone(last);
}

// ---- LUMO_FIXTURE_SHAPE_GROUP ----

const Point3 kShapeGroupPlace(-20.0f, -90.0f, 0.0f);
std::string g_shapeGroupNode;

void AddShapeGroup(const std::string& name)
{
    auto* group =
        static_cast<Object*>(static_cast<ReferenceTarget*>(CreateOfClass(GEOMOBJECT_CLASS_ID, TEST_SHAPE_GROUP_CLASS)));
    INode* root = SceneRoot();
    if (!group || !root)
        return;
    static_cast<TestShapeGroup*>(group)->ChooseShape(1);
    if (INode* node = AddNode(name.c_str(), root, group, At(kShapeGroupPlace))) {
        g_shapeGroupNode = name;
        SelectAlone(node);
    }
}

// ---- LUMO_FIXTURE_REPORT_OBJECTS ----

void AddReportObjects()
{
    INode* root = SceneRoot();
    if (!root)
        return;
    if (auto* shape =
            static_cast<Object*>(static_cast<ReferenceTarget*>(CreateOfClass(SHAPE_CLASS_ID, TEST_SHAPE_CLASS))))
        AddNode("Shape01", root, shape, At(Point3(-60.0f, -60.0f, 0.0f)));
    auto* solid =
        static_cast<Object*>(static_cast<ReferenceTarget*>(CreateOfClass(GEOMOBJECT_CLASS_ID, TEST_SOLID_CLASS)));
    if (INode* node = solid ? AddNode("Solid01", root, solid, At(Point3(60.0f, -60.0f, 0.0f))) : nullptr)
        SelectAlone(node);
}

// ---- LUMO_FIXTURE_PARTICLES ----

const Point3 kParticlesPlace(0.0f, 60.0f, 0.0f);

void AddParticles()
{
    INode* root = SceneRoot();
    auto* particles =
        static_cast<Object*>(static_cast<ReferenceTarget*>(CreateOfClass(GEOMOBJECT_CLASS_ID, TEST_PARTICLES_CLASS)));
    auto* control = static_cast<Control*>(
        static_cast<ReferenceTarget*>(CreateOfClass(CTRL_MATRIX3_CLASS_ID, TEST_EULER_CONTROL_CLASS)));
    INode* node = root && particles && control ? AddNode("Spray01", root, particles, At(kParticlesPlace)) : nullptr;
    if (!node)
        return;
    Matrix3 tm = node->GetNodeTM(0);
    control->SetValue(0, &tm, 1, CTRL_ABSOLUTE);
    node->SetTMControllerRaw(control);
    SelectAlone(node);
}

// Chooses line `line` (-1: none) of the group and redraws: answers 1 when
// the group was found.
LRESULT ChooseGroupShape(LPARAM line)
{
    Interface* ip = GetCOREInterface();
    INode* node = ip && !g_shapeGroupNode.empty() ? ip->GetINodeByName(g_shapeGroupNode.c_str()) : nullptr;
    Object* object = node ? node->GetObjectRef() : nullptr;
    if (!object || object->ClassID() != TEST_SHAPE_GROUP_CLASS)
        return 0;
    static_cast<TestShapeGroup*>(object)->ChooseShape(static_cast<int>(line));
    ip->RedrawViewsAt(ip->GetTime(), 0, nullptr);
    return 1;
}

// " keys=<frame>[*],..." of the node's transform keys; nothing without keys.
std::string KeysOf(INode* node)
{
    Control* transform = node->GetTMController();
    Tab<TimeValue> times;
    if (!transform || !transform->GetKeyTimes(times, FOREVER, 0) || times.Count() == 0)
        return "";
    BitArray selected;
    selected.SetSize(times.Count());
    transform->GetKeySelState(selected, FOREVER, 0);
    selected.SetSize(times.Count(), 1);
    std::string out = " keys=";
    for (int i = 0; i < times.Count(); ++i) {
        out += (i ? "," : "") + std::to_string(times[i] / GetTicksPerFrame());
        if (selected[i])
            out += "*";
    }
    return out;
}

// LUMO_SCENE_REPORT_TRACKS: the node's visibility track and its test box's
// first parameter's controller.
std::string TracksOf(INode* node, Object* base)
{
    char text[64];
    auto valueAtStart = [&text](const char* name, Control* control) {
        float value = 0.0f;
        Interval valid = FOREVER;
        if (control)
            control->GetValue(0, &value, valid, CTRL_ABSOLUTE);
        if (control)
            snprintf(text, sizeof text, " %s=%.1f", name, value);
        else
            snprintf(text, sizeof text, " %s=-", name);
        return std::string(text);
    };
    Control* visibility = node->GetVisibilityController();
    std::string out = valueAtStart("vis", visibility);
    if (base && base->ClassID() == TEST_BOX_CLASS) {
        Animatable* block = base->NumSubs() > 0 ? base->SubAnim(0) : nullptr;
        Animatable* spin = block && block->NumSubs() > 0 ? block->SubAnim(0) : nullptr;
        // A parameter without a controller shows a stand-in of another
        // superclass.
        const bool controlled = spin && spin->SuperClassID() == CTRL_FLOAT_CLASS_ID;
        auto* control = controlled ? static_cast<Control*>(spin->GetInterface(I_CONTROL)) : nullptr;
        out += valueAtStart("spin", control);
        if (control && control == visibility)
            out += "=vis";
    }
    return out;
}

// ---- LUMO_FIXTURE_LIGHT ----

const Point3 kFixtureLightPlace(0.0f, -150.0f, 150.0f);
const Point3 kSecondSpotPlace(150.0f, 150.0f, 150.0f);
constexpr float kFixtureSpotHotspot = 43.0f;
constexpr float kFixtureSpotFalloff = 45.0f;
const Point3 kWhiteBoxPlace(0.0f, -60.0f, 0.0f);
constexpr DWORD kWhite = RGB(255, 255, 255);

LightObject* NewFixtureLight(const Point3& colour)
{
    auto* light =
        static_cast<LightObject*>(static_cast<ReferenceTarget*>(CreateOfClass(LIGHT_CLASS_ID, TEST_LIGHT_CLASS)));
    if (light)
        light->SetRGBColor(0, colour);
    return light;
}

void MakeFixtureSpot(LightObject* light)
{
    static_cast<TestLight*>(light)->state.type = SPOT_LIGHT;
    light->SetHotspot(0, kFixtureSpotHotspot);
    light->SetFallsize(0, kFixtureSpotFalloff);
}

void AddSecondSpot(const Point3& colour)
{
    LightObject* light = NewFixtureLight(colour);
    INode* root = SceneRoot();
    if (!light || !root)
        return;
    MakeFixtureSpot(light);
    if (INode* node = AddNode("Light02", root, light, At(kSecondSpotPlace)))
        GetCOREInterface()->AddLightToScene(node);
}

void AddColouredLight(const std::string& colour)
{
    float rgb[3] = {1.0f, 1.0f, 1.0f};
    if (std::sscanf(colour.c_str(), "%f,%f,%f", &rgb[0], &rgb[1], &rgb[2]) != 3)
        return;
    LightObject* light = NewFixtureLight(Point3(rgb[0], rgb[1], rgb[2]));
    INode* root = SceneRoot();
    Interface* core = GetCOREInterface();
    if (!light || !root || !core)
        return;
    if (EnvironmentSet("LUMO_FIXTURE_SPOT"))
        MakeFixtureSpot(light);
    if (INode* box = AddNode("White01", root, NewTestBox(), At(kWhiteBoxPlace)))
        box->SetWireColour(kWhite);
    INode* node = AddNode("Light01", root, light, At(kFixtureLightPlace));
    if (node)
        core->AddLightToScene(node);
    std::string spots;
    if (EnvironmentSet("LUMO_FIXTURE_SPOT", &spots) && spots == "2")
        AddSecondSpot(Point3(rgb[0], rgb[1], rgb[2]));
    core->ForceCompleteRedraw(FALSE);
}

// ---- LUMO_FIXTURE_CAMERA ----

TestCamera* NewTestCamera()
{
    return static_cast<TestCamera*>(static_cast<ReferenceTarget*>(CreateOfClass(CAMERA_CLASS_ID, TEST_CAMERA_CLASS)));
}

constexpr float kTopCameraHeight = 200.0f;

void AddTopCamera()
{
    TestCamera* camera = NewTestCamera();
    INode* root = SceneRoot();
    Interface* core = GetCOREInterface();
    if (!camera || !root || !core)
        return;
    camera->state.isOrtho = TRUE;
    camera->state.fov = kQuarterTurn;
    camera->state.tdist = kTopCameraHeight;
    INode* node = AddNode("Camera01", root, camera, At(Point3(0.0f, 0.0f, kTopCameraHeight)));
    ViewExp* view = node ? core->GetActiveViewExp() : nullptr;
    if (!view)
        return;
    view->SetViewCamera(node);
    core->ReleaseViewExp(view);
    core->ForceCompleteRedraw(FALSE);
}

// ---- LUMO_FIXTURE_FREE_CAMERA ----

void AddFreeCamera()
{
    TestCamera* camera = NewTestCamera();
    INode* root = SceneRoot();
    if (!camera || !root || !GetCOREInterface())
        return;
    camera->state.fov = 1.2f;
    camera->state.tdist = 40.0f;
    if (INode* node = AddNode("Camera02", root, camera, At(Point3(150.0f, -150.0f, 60.0f))))
        SelectAlone(node);
}

// ---- LUMO_FIXTURE_TARGET_CAMERA ----

void AddTargetCamera()
{
    TestCamera* camera = NewTestCamera();
    INode* root = SceneRoot();
    Interface* core = GetCOREInterface();
    if (!camera || !root || !core)
        return;
    INode* target = AddNode("Camera03.Target", root, NewTestBox(), At(Point3(150.0f, 0.0f, 0.0f)));
    INode* node = AddNode("Camera03", root, camera, At(Point3(150.0f, -150.0f, 60.0f)));
    if (!target || !node || !core->BindToTarget(node, target))
        return;
    SelectAlone(node);
}

// ---- LUMO_FIXTURE_BACKGROUND ----

void ShowBackground(const std::string& file)
{
    Interface* core = GetCOREInterface();
    if (!core)
        return;
    core->SetBkgImageName(file.c_str());
    ViewExp* view = core->GetActiveViewExp();
    if (!view)
        return;
    view->SetBkgDisplay(TRUE);
    core->ReleaseViewExp(view);
    core->ForceCompleteRedraw(FALSE);
}

// ---- LUMO_FIXTURE_WARP ----

const Point3 kFixtureWarpPlace(0.0f, 35.0f, 0.0f);

void AddSpaceWarp()
{
    Object* warp =
        static_cast<Object*>(static_cast<ReferenceTarget*>(CreateOfClass(WSM_OBJECT_CLASS_ID, TEST_WARP_CLASS)));
    INode* root = SceneRoot();
    if (!warp || !root)
        return;
    AddNode("Warp01", root, warp, At(kFixtureWarpPlace));
    if (Interface* core = GetCOREInterface())
        core->ForceCompleteRedraw(FALSE);
}

// Binds the named node to "Warp01", as the bind mode does.
void BindToSpaceWarp(const std::string& name)
{
    Interface* core = GetCOREInterface();
    INode* warpNode = core ? core->GetINodeByName("Warp01") : nullptr;
    INode* node = core ? core->GetINodeByName(name.c_str()) : nullptr;
    Object* warp = warpNode ? warpNode->EvalWorldState(0).obj : nullptr;
    auto* maker = warp ? static_cast<ISpaceWarpModifierMaker*>(warp->GetInterface(I_SPACEWARP_MODIFIER)) : nullptr;
    auto* bindings = node ? dynamic_cast<DerivedObject*>(node->GetOrCreateWSMDerivedObject()) : nullptr;
    Modifier* binding = maker && bindings ? maker->CreateWSMMod(warpNode) : nullptr;
    if (!binding)
        return;
    bindings->AddModifier(binding);
    core->ForceCompleteRedraw(FALSE);
}

// ---- LUMO_FIXTURE_SOUND ----

void GiveTestSound()
{
    auto* sound =
        static_cast<SoundObj*>(static_cast<ReferenceTarget*>(CreateOfClass(SOUNDOBJ_CLASS_ID, TEST_SOUND_CLASS)));
    if (sound && GetCOREInterface())
        GetCOREInterface()->SetSoundObject(sound);
}

// ---- LUMO_FIXTURE_GRID ----

void AddGrid()
{
    Object* grid = static_cast<Object*>(static_cast<ReferenceTarget*>(CreateOfClass(HELPER_CLASS_ID, TEST_GRID_CLASS)));
    INode* root = SceneRoot();
    if (!grid || !root)
        return;
    AddNode("Grid01", root, grid, At(Point3(0.0f, 0.0f, 0.0f)));
}

// ---- LUMO_FIXTURE_PIVOT ----

struct PivotTool {
    const char* name;
    void (*apply)(INode* node);
};

const PivotTool kPivotTools[] = {
    {"center-pivot", [](INode* n) { n->CenterPivot(0, FALSE); }},
    {"center-object", [](INode* n) { n->CenterPivot(0, TRUE); }},
    {"align-pivot", [](INode* n) { n->AlignPivot(0, FALSE); }},
    {"align-object", [](INode* n) { n->AlignPivot(0, TRUE); }},
    {"world-pivot", [](INode* n) { n->WorldAlignPivot(0, FALSE); }},
    {"world-object", [](INode* n) { n->WorldAlignPivot(0, TRUE); }},
    {"align-parent", [](INode* n) { n->AlignToParent(0); }},
    {"align-world", [](INode* n) { n->AlignToWorld(0); }},
    {"reset-transform", [](INode* n) { n->ResetTransform(0, FALSE); }},
    {"reset-scale", [](INode* n) { n->ResetTransform(0, TRUE); }},
    {"reset-pivot", [](INode* n) { n->ResetPivot(0); }},
};

INode* FindNamed(INode* parent, const std::string& name)
{
    for (int i = 0; parent && i < parent->NumberOfChildren(); ++i) {
        INode* child = parent->GetChildNode(i);
        if (!child)
            continue;
        if (name == child->GetNodeName())
            return child;
        if (INode* found = FindNamed(child, name))
            return found;
    }
    return nullptr;
}

void ApplyPivotTool(const std::string& request)
{
    const size_t colon = request.find(':');
    INode* node = colon == std::string::npos ? nullptr : FindNamed(SceneRoot(), request.substr(colon + 1));
    if (!node)
        return;
    for (const PivotTool& tool : kPivotTools) {
        if (request.compare(0, colon, tool.name) != 0)
            continue;
        theHold.Begin();
        tool.apply(node);
        theHold.Accept("Pivot");
    }
}

// ---- LUMO_FIXTURE_MERGE ----

constexpr int kMergeClashDefault = 1;
int g_mergeResult = -1;

void MergeFile(const std::string& path)
{
    std::string clash;
    const int action = EnvironmentSet("LUMO_FIXTURE_MERGE_CLASH", &clash) ? atoi(clash.c_str()) : kMergeClashDefault;
    Interface* ip = GetCOREInterface();
    if (ip)
        g_mergeResult = ip->MergeFromFile(path.c_str(), TRUE, TRUE, FALSE, action, nullptr);
}

// ---- LUMO_SCENE_REPORT ----

// The name the class directory gives the object's class, as scene files
// store it.
// The program's xref object, whose reference 0 is the object it shows.
const Class_ID kXRefObjectClass(0x92aab38c, 0);

std::string ClassNameOf(Animatable* object)
{
    if (!object)
        return "-";
    DllDir* dir = GetCoreDllDir();
    ClassDesc* cd = dir ? dir->ClassDir().FindClass(object->SuperClassID(), object->ClassID()) : nullptr;
    if (cd)
        return cd->ClassName();
    CStr name;
    object->GetClassName(name);
    return name.data();
}

std::string Numbers(const Matrix3& tm)
{
    std::string out;
    char text[64];
    for (int row = 0; row < 4; ++row) {
        // Adding zero turns a negative zero into zero, so that equal
        // transforms print alike.
        const Point3 p = tm.GetRow(row);
        snprintf(text, sizeof text, "%s%.3f %.3f %.3f", row ? " " : "", p.x + 0.0f, p.y + 0.0f, p.z + 0.0f);
        out += text;
    }
    return out;
}

bool HasObjectOffset(INode* node)
{
    const Point3 p = node->GetObjOffsetPos();
    const Quat q = node->GetObjOffsetRot();
    const Point3 s = node->GetObjOffsetScale().s;
    return p != Point3(0, 0, 0) || q.x != 0.0f || q.y != 0.0f || q.z != 0.0f || s != Point3(1, 1, 1);
}

// The node's position at each time of LUMO_SCENE_REPORT_TIMES.
std::string PositionsAtReportTimes(INode* node)
{
    std::string times;
    if (!EnvironmentSet("LUMO_SCENE_REPORT_TIMES", &times))
        return std::string();
    std::string out;
    for (size_t start = 0; start < times.size();) {
        size_t comma = times.find(',', start);
        if (comma == std::string::npos)
            comma = times.size();
        const std::string ticks = times.substr(start, comma - start);
        const Point3 p = node->GetNodeTM(atoi(ticks.c_str())).GetTrans();
        char text[128];
        snprintf(text, sizeof text, " at%s=%.3f %.3f %.3f", ticks.c_str(), p.x + 0.0f, p.y + 0.0f, p.z + 0.0f);
        out += text;
        start = comma + 1;
    }
    return out;
}

// The box in the world of the mesh the node's world state makes, placed by
// the world state's transform; empty when it makes none.
std::string WorldBoxOf(INode* node)
{
    Object* evaluated = node->EvalWorldState(0).obj;
    if (!evaluated || !evaluated->CanConvertToType(triObjectClassID))
        return "";
    Object* converted = evaluated->ConvertToType(0, triObjectClassID);
    auto* tri = dynamic_cast<TriObject*>(converted);
    std::string out;
    if (tri && tri->GetMesh().getNumVerts() > 0) {
        const Matrix3 tm = node->GetObjectTransform(0);
        Box3 box;
        for (int i = 0; i < tri->GetMesh().getNumVerts(); ++i)
            box += tm.PointTransform(tri->GetMesh().getVert(i));
        char text[160];
        snprintf(text, sizeof text, " world=%.3f %.3f %.3f %.3f %.3f %.3f", box.pmin.x + 0.0f, box.pmin.y + 0.0f,
                 box.pmin.z + 0.0f, box.pmax.x + 0.0f, box.pmax.y + 0.0f, box.pmax.z + 0.0f);
        out = text;
    }
    if (converted && converted != evaluated)
        converted->DeleteThis();
    return out;
}

// The first node of the report that showed each base object.
std::map<Object*, std::string> s_baseShownBy;

// The bone settings, stretch and object transform of a bone; nothing else.
std::string BoneReport(INode* node)
{
    if (!node->GetBoneNodeOnOff())
        return "";
    char text[64];
    snprintf(text, sizeof text, " bone=%d,%d,%d%d%d", node->GetBoneAxis(), node->GetBoneScaleType(),
             node->GetBoneAutoAlign() ? 1 : 0, node->GetBoneFreezeLen() ? 1 : 0, node->GetBoneAxisFlip() ? 1 : 0);
    return text + std::string(" stretch=") + Numbers(node->GetStretchTM(0)) + " otm=" + Numbers(node->GetObjectTM(0));
}

// The node's material and the file of its first map when that is a bitmap.
std::string MaterialOf(INode* node)
{
    Mtl* mtl = node->GetNodeMaterial();
    if (!mtl)
        return " mtl=-";
    std::string text = " mtl=" + ClassNameOf(mtl);
    Texmap* map = mtl->NumSubTexmaps() > 1 ? mtl->GetSubTexmap(1) : nullptr;
    if (map && map->ClassID() == bitmapTexClassID) {
        const char* file = static_cast<BitmapTexBase*>(map)->GetMapName();
        text += std::string(" map=") + (file ? file : "");
    }
    return text;
}

std::string ActiveViewLine()
{
    Interface* core = GetCOREInterface();
    ViewExp* view = core ? core->GetActiveViewExp() : nullptr;
    if (!view)
        return "view -\n";
    Matrix3 tm;
    view->GetAffineTM(tm);
    char text[128];
    snprintf(text, sizeof text, "view persp=%d fov=%.4f focal=%.3f camera=", view->IsPerspView() ? 1 : 0,
             view->GetFOV(), view->GetFocalDist());
    core->ReleaseViewExp(view);
    return text + Numbers(Inverse(tm)) + "\n";
}

std::string Describe(INode* node)
{
    INode* parent = node->GetParentNode();
    std::string line = node->GetNodeName();
    line += " parent=";
    line += parent && !parent->IsRootNode() ? parent->GetNodeName() : "-";
    Object* object = node->GetObjectRef();
    Object* base = object ? object->FindBaseObject() : nullptr;
    line += " object=" + ClassNameOf(base);
    if (base && base->ClassID() == kXRefObjectClass && base->NumRefs() > 0)
        line += " source=" + ClassNameOf(base->GetReference(0));
    std::string modifiers;
    auto* derived =
        object && object->SuperClassID() == GEN_DERIVOB_CLASS_ID ? static_cast<DerivedObject*>(object) : nullptr;
    for (int i = 0; derived && i < derived->NumModifiers(); ++i)
        modifiers += (modifiers.empty() ? "" : ",") + ClassNameOf(derived->GetModifier(i));
    line += " modifiers=" + (modifiers.empty() ? std::string("-") : modifiers);
    if (EnvironmentSet("LUMO_SCENE_REPORT_APPLIED", nullptr) && derived && derived->NumModifiers() > 0) {
        std::string applied;
        for (int i = 0; i < derived->NumModifiers(); ++i) {
            const ModApp* app = derived->GetModApp(i);
            applied += (i ? "," : "") + std::string(app && !app->IsEnabled() ? "0" : "1");
        }
        line += " applied=" + applied;
    }
    std::string bindings;
    auto* warps = dynamic_cast<DerivedObject*>(node->GetWSMDerivedObject());
    for (int i = 0; warps && i < warps->NumModifiers(); ++i)
        bindings += (bindings.empty() ? "" : ",") + ClassNameOf(warps->GetModifier(i));
    if (!bindings.empty())
        line += " bindings=" + bindings;
    char text[256];
    if (base && base->ClassID() == triObjectClassID) {
        Mesh& mesh = static_cast<TriObject*>(base)->GetMesh();
        snprintf(text, sizeof text, " mesh=%d/%d", mesh.getNumVerts(), mesh.getNumFaces());
    } else {
        snprintf(text, sizeof text, " mesh=-");
    }
    line += text;
    line += " tm=" + Numbers(node->GetNodeTM(0));
    line += PositionsAtReportTimes(node);
    if (HasObjectOffset(node))
        line += " otm=" + Numbers(node->GetObjectTM(0));
    if (EnvironmentSet("LUMO_SCENE_REPORT_SIZE", nullptr) && base && base->ClassID() == TEST_BOX_CLASS) {
        snprintf(text, sizeof text, " size=%.1f", static_cast<TestBox*>(base)->GetSize());
        line += text;
    }
    if (EnvironmentSet("LUMO_SCENE_REPORT_CAMERA", nullptr) && base && base->SuperClassID() == CAMERA_CLASS_ID) {
        auto* camera = static_cast<CameraObject*>(base);
        snprintf(text, sizeof text, " fov=%.4f tdist=%.3f", camera->GetFOV(0), camera->GetTDist(0));
        line += text;
    }
    if (EnvironmentSet("LUMO_SCENE_REPORT_WIRE", nullptr)) {
        const DWORD wire = node->GetWireColour();
        snprintf(text, sizeof text, " wire=%d,%d,%d", GetRValue(wire), GetGValue(wire), GetBValue(wire));
        line += text;
    }
    if (EnvironmentSet("LUMO_SCENE_REPORT_LAYERS", nullptr))
        line += " layer=" + LayerNameOf(node);
    if (EnvironmentSet("LUMO_SCENE_REPORT_SELECTED", nullptr) && node->Selected())
        line += " selected";
    if (EnvironmentSet("LUMO_SCENE_REPORT_MTL", nullptr))
        line += MaterialOf(node);
    if (EnvironmentSet("LUMO_SCENE_REPORT_MTL_NAME", nullptr)) {
        Mtl* mtl = node->GetNodeMaterial();
        line += std::string(" mtlname=") + (mtl ? mtl->GetName().data() : "-");
    }
    if (EnvironmentSet("LUMO_SCENE_REPORT_MTL_DIFFUSE", nullptr)) {
        if (Mtl* mtl = node->GetNodeMaterial()) {
            Interval valid = FOREVER;
            mtl->Update(GetCOREInterface()->GetTime(), valid);
            const Color c = mtl->GetDiffuse();
            char text[64];
            snprintf(text, sizeof text, " diffuse=%d,%d,%d", static_cast<int>(std::lround(c.r * 255.0f)),
                     static_cast<int>(std::lround(c.g * 255.0f)), static_cast<int>(std::lround(c.b * 255.0f)));
            line += text;
        }
    }
    if (EnvironmentSet("LUMO_SCENE_REPORT_MTL_SAMPLE", nullptr)) {
        if (Mtl* mtl = node->GetNodeMaterial()) {
            const Quat q = mtl->GetSampleRotation();
            char text[128];
            snprintf(text, sizeof text, " sample=%lx turned=%d", mtl->GetMtlFlags(), std::fabs(q.w) < 0.9999f ? 1 : 0);
            line += text;
        }
    }
    if (EnvironmentSet("LUMO_SCENE_REPORT_BONES", nullptr))
        line += BoneReport(node);
    if (EnvironmentSet("LUMO_SCENE_REPORT_WORLD", nullptr))
        line += WorldBoxOf(node);
    if (EnvironmentSet("LUMO_SCENE_REPORT_KEYS", nullptr))
        line += KeysOf(node);
    if (EnvironmentSet("LUMO_SCENE_REPORT_TRACKS", nullptr))
        line += TracksOf(node, base);
    if (node->IsNodeHidden(0, FALSE))
        line += " hidden";
    if (node->IsNodeFrozen())
        line += " frozen";
    if (base) {
        auto shown = s_baseShownBy.emplace(base, node->GetNodeName());
        if (!shown.second)
            line += " base-of=" + shown.first->second;
    }
    return line + "\n";
}

void DescribeTree(INode* node, std::string& out)
{
    for (int i = 0; i < node->NumberOfChildren(); ++i) {
        INode* child = node->GetChildNode(i);
        if (!child)
            continue;
        out += Describe(child);
        DescribeTree(child, out);
    }
}

int CountSelected(INode* node)
{
    int count = 0;
    for (int i = 0; i < node->NumberOfChildren(); ++i) {
        if (INode* child = node->GetChildNode(i))
            count += (child->Selected() ? 1 : 0) + CountSelected(child);
    }
    return count;
}

// Written under a temporary name and renamed, so that a waiting test never
// reads half a report.
void WriteReport(const std::string& path)
{
    std::string text;
    if (INode* root = SceneRoot()) {
        s_baseShownBy.clear();
        DescribeTree(root, text);
        for (int i = 0; i < root->GetXRefFileCount(); ++i) {
            char flags[32];
            snprintf(flags, sizeof flags, " flags=0x%lx\n", static_cast<unsigned long>(root->GetXRefFlags(i)));
            text += std::string("xref ") + root->GetXRefFileName(i) + flags;
            std::string nodes;
            if (INode* tree = root->GetXRefTree(i))
                DescribeTree(tree, nodes);
            for (size_t at = 0; at < nodes.size(); at = nodes.find('\n', at) + 1)
                text += "xref-node " + nodes.substr(at, nodes.find('\n', at) + 1 - at);
        }
        if (EnvironmentSet("LUMO_SCENE_REPORT_LAYERS", nullptr))
            text += LayersLine();
        if (EnvironmentSet("LUMO_SCENE_REPORT_UNITS", nullptr))
            text += "units " + std::to_string(GetUnitDisplayType()) + "\n";
        if (EnvironmentSet("LUMO_SCENE_REPORT_CAMERA", nullptr))
            text += ActiveViewLine();
        if (EnvironmentSet("LUMO_SCENE_REPORT_UNDO", nullptr)) {
            UndoManager* undo = getUndoMgr();
            text += "undo=" + std::to_string(undo ? undo->undoCount() : -1) +
                    " changed=" + std::to_string(IsSaveRequired() ? 1 : 0) + "\n";
        }
        if (EnvironmentSet("LUMO_SCENE_REPORT_NODES", nullptr))
            text += "nodes alive=" + std::to_string(LiveNodeCount()) + "\n";
        if (EnvironmentSet("LUMO_SCENE_REPORT_TOOLS", nullptr)) {
            if (Interface* core = GetCOREInterface()) {
                char line[64] = "";
                snprintf(line, sizeof line, "tools axis=%d hide=%lx\n", core->GetAxisConstraints(),
                         static_cast<unsigned long>(core->GetHideByCategoryMask()));
                text += line;
            }
        }
        if (g_mergeResult >= 0)
            text +=
                "merged=" + std::to_string(g_mergeResult) + " selected=" + std::to_string(CountSelected(root)) + "\n";
    }
    ReplaceReportFile(path, text);
}

// ---- LUMO_FIXTURE_SCREEN ----

const char kScreenWindowClass[] = "LumoFixtureScreenWindow";
constexpr UINT kScreenPointMessage = WM_APP + 19;
constexpr UINT kScreenReportMessage = WM_APP + 20;
constexpr UINT kScreenKeyedPointMessage = WM_APP + 23;
constexpr UINT kScreenActiveViewportMessage = WM_APP + 24;
constexpr UINT kScreenMagnifierMessage = WM_APP + 27;
constexpr UINT kScreenChooseShapeMessage = WM_APP + 28;
constexpr UINT kScreenMarkMessage = WM_APP + 32;
constexpr UINT kScreenLastMarkMessage = WM_APP + 33;
std::string g_screenReport;
WPARAM g_lastScreenMark = 0;
const char* const kScreenNodeNames[] = {"Box01", "Box02", "Bent01", "Mesh01", "Mesh02", "Warp01"};

constexpr LRESULT kNoPoint = -1;

// The window point of the node's pivot at time t in the viewport.
LRESULT WindowPointOf(HWND viewport, INode* node, TimeValue t)
{
    Interface* ip = GetCOREInterface();
    ViewExp* view = node && ip ? ip->GetViewExp(viewport) : nullptr;
    if (!view)
        return kNoPoint;
    LRESULT answer = kNoPoint;
    if (GraphicsWindow* gw = view->getGW()) {
        const Point3 pivot = node->GetNodeTM(t).GetTrans();
        IPoint3 out;
        gw->setTransform(Matrix3());
        gw->wTransPoint(&pivot, &out);
        answer = static_cast<LRESULT>(static_cast<DWORD>(MAKELONG(out.x, out.y)));
    }
    ip->ReleaseViewExp(view);
    return answer;
}

LRESULT ScreenPointOf(HWND viewport, LPARAM index)
{
    const LPARAM count = static_cast<LPARAM>(sizeof kScreenNodeNames / sizeof kScreenNodeNames[0]);
    Interface* ip = GetCOREInterface();
    if (!ip || index < 0 || index >= count)
        return kNoPoint;
    return WindowPointOf(viewport, ip->GetINodeByName(kScreenNodeNames[index]), ip->GetTime());
}

LRESULT KeyedPointOf(HWND viewport, LPARAM frame)
{
    Interface* ip = GetCOREInterface();
    if (!ip || g_keyedNode.empty())
        return kNoPoint;
    return WindowPointOf(viewport, ip->GetINodeByName(g_keyedNode.c_str()),
                         static_cast<TimeValue>(frame) * GetTicksPerFrame());
}

LRESULT ActiveViewportWindow()
{
    Interface* ip = GetCOREInterface();
    ViewExp* view = ip ? ip->GetActiveViewExp() : nullptr;
    GraphicsWindow* gw = view ? view->getGW() : nullptr;
    return gw ? reinterpret_cast<LRESULT>(gw->getHWnd()) : 0;
}

// The world transform the viewport window's own device context draws
// with (the magnifier sets it).
LRESULT MagnifierTransformOf(HWND viewport)
{
    HDC dc = viewport ? GetDC(viewport) : nullptr;
    if (!dc)
        return kNoPoint;
    XFORM xf{};
    const BOOL read = GetWorldTransform(dc, &xf);
    ReleaseDC(viewport, dc);
    if (!read)
        return kNoPoint;
    const int scale = static_cast<int>(std::lround(xf.eM11 * 1000.0f));
    const int shift = static_cast<int>(std::lround(xf.eDx));
    return static_cast<LRESULT>(static_cast<DWORD>(MAKELONG(scale, shift)));
}

LRESULT CALLBACK ScreenWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kScreenMagnifierMessage)
        return MagnifierTransformOf(reinterpret_cast<HWND>(wParam));
    if (message == kScreenActiveViewportMessage)
        return ActiveViewportWindow();
    if (message == kScreenChooseShapeMessage)
        return ChooseGroupShape(lParam);
    if (message == kScreenPointMessage)
        return ScreenPointOf(reinterpret_cast<HWND>(wParam), lParam);
    if (message == kScreenKeyedPointMessage)
        return KeyedPointOf(reinterpret_cast<HWND>(wParam), lParam);
    if (message == kScreenReportMessage) {
        WriteReport(g_screenReport);
        return 1;
    }
    if (message == kScreenMarkMessage) {
        g_lastScreenMark = wParam;
        return 0;
    }
    if (message == kScreenLastMarkMessage)
        return static_cast<LRESULT>(g_lastScreenMark);
    return DefWindowProcA(window, message, wParam, lParam);
}

void OpenScreenWindow(const std::string& reportFile)
{
    g_screenReport = reportFile;
    MakeHiddenWindow(kScreenWindowClass, ScreenWindowProc);
}

// ---- LUMO_FIXTURE_EDITOR_MTL ----

// The interface's slot call carries maps too: the program passes the
// pointer on as the common material base, the start of both kinds.
void PutTestClassToEditor(int slot, SClass_ID superClass, const Class_ID& classId)
{
    Interface* ip = GetCOREInterface();
    if (!ip || slot < 0 || slot > 23)
        return;
    auto* made = static_cast<MtlBase*>(static_cast<ReferenceTarget*>(ip->CreateInstance(superClass, classId)));
    if (made)
        ip->PutMtlToMtlEditor(reinterpret_cast<Mtl*>(made), slot);
}

// ---- LUMO_FIXTURE_EDITOR_SAMPLE ----

void PutSampleTypesToEditor(const std::string& specs)
{
    Interface* ip = GetCOREInterface();
    size_t at = 0;
    while (ip && at < specs.size()) {
        const size_t end = std::min(specs.find(',', at), specs.size());
        const std::string spec = specs.substr(at, end - at);
        at = end + 1;
        const size_t colon = spec.find(':');
        const int slot = std::atoi(spec.c_str());
        if (colon == std::string::npos || slot < 0 || slot > 23)
            continue;
        const auto type = static_cast<ULONG>(std::atoi(spec.c_str() + colon + 1));
        Mtl* mtl = NewDefaultStdMat();
        mtl->SetMtlFlag(MTL_SAMPLE_OBJECT_MASK, FALSE);
        mtl->SetMtlFlag((type << MTL_SAMPLE_OBJECT_SHIFT) & MTL_SAMPLE_OBJECT_MASK, TRUE);
        ip->PutMtlToMtlEditor(mtl, slot);
    }
}

// ---- LUMO_FIXTURE_MULTI_MTL ----

void GiveMultiMaterial(const std::string& spec)
{
    const size_t colon = spec.find(':');
    Interface* core = GetCOREInterface();
    INode* node = core && colon != std::string::npos ? core->GetINodeByName(spec.substr(0, colon).c_str()) : nullptr;
    Object* object = node ? node->GetObjectRef() : nullptr;
    if (!object || !(object->ClassID() == TEST_BOX_CLASS))
        return;
    static_cast<TestBox*>(object)->SetSelFaceMtlID(static_cast<MtlID>(std::atoi(spec.c_str() + colon + 1)));
    Mtl* multi = NewDefaultMultiMtl(3);
    multi->SetName("Multi01");
    for (int i = 0; i < 3; ++i) {
        Mtl* sub = NewDefaultStdMat();
        sub->SetName(("Sub" + std::to_string(i)).c_str());
        multi->SetSubMtl(i, sub);
    }
    Texmap* map = NewDefaultBitmapTex();
    map->SetName("Map01");
    multi->GetSubMtl(1)->SetSubTexmap(1, map);
    node->SetNodeMaterial(multi);
    SelectAlone(node);
}

// ---- LUMO_FIXTURE_CHECKER ----

void GiveCheckerMaterial(const std::string& spec)
{
    const size_t first = spec.find(':');
    const size_t second = first == std::string::npos ? first : spec.find(':', first + 1);
    Interface* ip = GetCOREInterface();
    if (!ip || second == std::string::npos)
        return;
    INode* node = ip->GetINodeByName(spec.substr(0, first).c_str());
    const int slot = std::atoi(spec.c_str() + first + 1);
    if (!node || slot < 0 || slot > 23)
        return;
    Mtl* mtl = NewDefaultStdMat();
    mtl->SetName("Checker");
    mtl->ClearMtlFlag(MTL_TEX_DISPLAY_ENABLED | MTL_SUB_DISPLAY_ENABLED);
    auto* map = static_cast<BitmapTexBase*>(NewDefaultBitmapTex());
    map->SetName("Checker Map");
    map->SetMapName(spec.substr(second + 1).c_str());
    mtl->SetSubTexmap(STD_MAP_DIFFUSE, map);
    node->SetNodeMaterial(mtl);
    ip->PutMtlToMtlEditor(mtl, slot);
}

// ---- LUMO_FIXTURE_MAP_ROW ----

const char kTrackHostClass[] = "LumoFixtureTrackHost";
constexpr UINT kMapRowMessage = WM_APP + 31;
constexpr DWORD kShowMaterialsAndMaps = 0x400000;
constexpr DWORD kHierarchyFilter = 0x4000;
// A track view's rows are 16 pixels high and indented 16 per level; the
// icon follows a 9-pixel open box and a gap of 2, and a zoomed row sits
// three rows below the top.
constexpr int kTrackRowPixels = 16;
constexpr int kIconLeft = 4 + 9 + 2;
constexpr int kZoomRowsAbove = 3;
std::string g_mapRowReport;
ITrackView* g_mapRowView = nullptr;

LRESULT CALLBACK MapRowWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY) {
        // The view goes with its host, before the program lets the scene go.
        delete g_mapRowView;
        g_mapRowView = nullptr;
        return 0;
    }
    if (message != kMapRowMessage)
        return DefWindowProcA(window, message, wParam, lParam);
    Interface* ip = GetCOREInterface();
    INode* box = ip ? ip->GetINodeByName("Box01") : nullptr;
    Mtl* multi = box ? box->GetNodeMaterial() : nullptr;
    Mtl* sub = multi && multi->NumSubMtls() > 1 ? multi->GetSubMtl(1) : nullptr;
    Texmap* map = sub ? sub->GetSubTexmap(1) : nullptr;
    if (!map)
        return 0;
    g_mapRowView = ip->CreateTreeViewChild(SceneRoot(), window, 0, 0, 0);
    if (!g_mapRowView)
        return 0;
    g_mapRowView->MoveWindow(0, 0, 600, 500);
    g_mapRowView->SetFilterBits(kShowMaterialsAndMaps, 0, TRUE);
    int subNum = 0;
    while (subNum < sub->NumSubs() && sub->SubAnim(subNum) != map)
        ++subNum;
    g_mapRowView->ZoomOnTrack(sub, subNum);
    const int row = g_mapRowView->GetIndex(map);
    int depth = 0;
    for (int at = g_mapRowView->GetParentRow(row); at >= 0 && depth <= row; at = g_mapRowView->GetParentRow(at))
        ++depth;
    if (!g_mapRowView->TestFilterBits(kHierarchyFilter, 1))
        depth = 0;
    const int line = std::min(row, kZoomRowsAbove);
    const std::string text = "icon " + std::to_string(depth * kTrackRowPixels + kIconLeft + 8) + " " +
                             std::to_string(line * kTrackRowPixels + kTrackRowPixels / 2) + "\n";
    ReplaceReportFile(g_mapRowReport, row >= 0 ? text : "icon none\n");
    return 0;
}

void ShowMapRowFromTheMessageLoop(const std::string& reportFile)
{
    g_mapRowReport = reportFile;
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = MapRowWindowProc;
    windowClass.hInstance = g_instance;
    windowClass.lpszClassName = kTrackHostClass;
    RegisterClassA(&windowClass);
    Interface* ip = GetCOREInterface();
    HWND window = CreateWindowA(kTrackHostClass, "Fixture tracks", WS_POPUP | WS_VISIBLE, 0, 0, 600, 500,
                                ip ? ip->GetMainWindow() : nullptr, nullptr, g_instance, nullptr);
    PostMessageA(window, kMapRowMessage, 0, 0);
}

// ---- LUMO_FIXTURE_MATLIB ----

const char kLibraryWindowClass[] = "LumoFixtureLibraryWindow";
constexpr UINT kLibraryMessage = WM_APP + 21;
std::string g_libraryReport;

LRESULT CALLBACK LibraryWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != kLibraryMessage)
        return DefWindowProcA(window, message, wParam, lParam);
    Interface* ip = GetCOREInterface();
    if (!ip)
        return 0;
    ip->FileOpenMatLib(ip->GetMainWindow());
    ip->FileSaveMatLibAs(ip->GetMainWindow());
    const char* path = ip->GetMatLibFileName();
    const std::string text = std::string("matlib ") + (path ? path : "") + "\n";
    ReplaceReportFile(g_libraryReport, text);
    DestroyWindow(window);
    return 0;
}

void OpenAndSaveLibraryFromTheMessageLoop(const std::string& reportFile)
{
    g_libraryReport = reportFile;
    HWND window = MakeHiddenWindow(kLibraryWindowClass, LibraryWindowProc);
    PostMessageA(window, kLibraryMessage, 0, 0);
}

// ---- LUMO_FIXTURE_NAMED_SET ----

const char kFieldWindowClass[] = "LumoFixtureFieldWindow";
constexpr UINT kFieldMessage = WM_APP + 22;
constexpr WORD kNamedSelectionField = 50037;
constexpr WORD kFieldNameEntered = 10000;
std::string g_fieldName;

LRESULT TellFieldCommand(bool picked)
{
    Interface* ip = GetCOREInterface();
    if (!ip)
        return 0;
    HWND standIn =
        picked ? CreateWindowA("COMBOBOX", "", CBS_DROPDOWNLIST, 0, 0, 100, 100, nullptr, nullptr, g_instance, nullptr)
               : CreateWindowA("STATIC", g_fieldName.c_str(), 0, 0, 0, 10, 10, nullptr, nullptr, g_instance, nullptr);
    if (picked) {
        SendMessageA(standIn, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(g_fieldName.c_str()));
        SendMessageA(standIn, CB_SETCURSEL, 0, 0);
    }
    const WORD code = picked ? static_cast<WORD>(CBN_SELCHANGE) : kFieldNameEntered;
    SendMessageA(ip->GetMainWindow(), WM_COMMAND, MAKEWPARAM(kNamedSelectionField, code),
                 reinterpret_cast<LPARAM>(standIn));
    DestroyWindow(standIn);
    return 1;
}

LRESULT CALLBACK FieldWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kFieldMessage)
        return TellFieldCommand(wParam != 0);
    return DefWindowProcA(window, message, wParam, lParam);
}

void OpenFieldWindow(const std::string& name)
{
    g_fieldName = name;
    MakeHiddenWindow(kFieldWindowClass, FieldWindowProc);
}

// ---- LUMO_FIXTURE_PROGRESS ----

const char kProgressWindowClass[] = "LumoFixtureProgressWindow";
constexpr UINT kProgressMessage = WM_APP + 23;
constexpr DWORD kProgressLimitMs = 60000;
constexpr DWORD kProgressStepMs = 20;
std::string g_progressReport;

DWORD WINAPI FixtureProgressJob(LPVOID)
{
    Interface* ip = GetCOREInterface();
    const DWORD start = GetTickCount();
    int step = 0;
    while (!ip->GetCancel() && GetTickCount() - start < kProgressLimitMs) {
        if (!ip->ProgressUpdate(static_cast<float>(step++ % 100), TRUE, nullptr))
            break;
        Sleep(kProgressStepMs);
    }
    const std::string text = std::string("cancelled=") + (ip->GetCancel() ? "1" : "0") + "\n";
    ReplaceReportFile(g_progressReport, text);
    ip->ProgressEnd();
    return 0;
}

LRESULT CALLBACK ProgressWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != kProgressMessage)
        return DefWindowProcA(window, message, wParam, lParam);
    DestroyWindow(window);
    if (Interface* ip = GetCOREInterface())
        ip->ProgressStart("Fixture job", TRUE, FixtureProgressJob, nullptr);
    return 0;
}

void RunProgressJobFromTheMessageLoop(const std::string& reportFile)
{
    g_progressReport = reportFile;
    HWND window = MakeHiddenWindow(kProgressWindowClass, ProgressWindowProc);
    PostMessageA(window, kProgressMessage, 0, 0);
}

// ---- LUMO_FIXTURE_TRACKVIEW ----

const char kTrackViewWindowClass[] = "LumoFixtureTrackViewWindow";
constexpr UINT kTrackViewMessage = WM_APP + 29;
std::string g_trackViewName;

LRESULT CALLBACK TrackViewWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != kTrackViewMessage)
        return DefWindowProcA(window, message, wParam, lParam);
    if (IAppInternal* internals = GetIAppInternal()) {
        size_t start = 0;
        while (start <= g_trackViewName.size()) {
            size_t comma = g_trackViewName.find(',', start);
            if (comma == std::string::npos)
                comma = g_trackViewName.size();
            const std::string entry = g_trackViewName.substr(start, comma - start);
            const size_t slash = entry.find('/');
            const std::string name = entry.substr(0, slash);
            internals->OpenTrackViewByName(name.c_str());
            int word = 0;
            unsigned bits = 0;
            if (slash != std::string::npos && std::sscanf(entry.c_str() + slash + 1, "%d:%x", &word, &bits) == 2)
                internals->ClearTrackViewFilter(name.c_str(), static_cast<int>(bits), word != 0, TRUE);
            start = comma + 1;
        }
    }
    DestroyWindow(window);
    return 0;
}

void OpenTrackViewFromTheMessageLoop(const std::string& name)
{
    g_trackViewName = name;
    HWND window = MakeHiddenWindow(kTrackViewWindowClass, TrackViewWindowProc);
    PostMessageA(window, kTrackViewMessage, 0, 0);
}

// ---- LUMO_FIXTURE_PICKTRACKS ----

const char kPickTracksWindowClass[] = "LumoFixturePickTracksWindow";
constexpr UINT kPickTracksMessage = WM_APP + 30;
std::string g_pickTracksReport;

LRESULT CALLBACK PickTracksWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != kPickTracksMessage)
        return DefWindowProcA(window, message, wParam, lParam);
    Interface* core = GetCOREInterface();
    const int picked =
        core ? core->DoTrackPickMultiDialog(core->GetMainWindow(), nullptr, "Pick Fixture Tracks", 0) : -1;
    const std::string text = "picked=" + std::to_string(picked) + "\n";
    ReplaceReportFile(g_pickTracksReport, text);
    DestroyWindow(window);
    return 0;
}

void PickTracksFromTheMessageLoop(const std::string& reportFile)
{
    g_pickTracksReport = reportFile;
    HWND window = MakeHiddenWindow(kPickTracksWindowClass, PickTracksWindowProc);
    PostMessageA(window, kPickTracksMessage, 0, 0);
}

// ---- LUMO_FIXTURE_EXCLUSION ----

const char kExclusionWindowClass[] = "LumoFixtureExclusionWindow";
constexpr UINT kExclusionMessage = WM_APP + 23;
std::string g_exclusionReport;

LRESULT CALLBACK ExclusionWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != kExclusionMessage)
        return DefWindowProcA(window, message, wParam, lParam);
    Interface* core = GetCOREInterface();
    if (!core)
        return 0;
    ExclList list;
    if (INode* box = core->GetINodeByName("Box01"))
        list.AddNode(box);
    const int result = core->DoExclusionListDialog(list, TRUE);
    std::string names;
    for (int i = 0; i < list.Count(); ++i) {
        const char* name = list[i] ? list[i]->GetNodeName() : "<null>";
        names += (names.empty() ? "" : ",") + std::string(name ? name : "");
    }
    char line[64];
    std::snprintf(line, sizeof line, "result=%d flags=%lx nodes=", result, static_cast<unsigned long>(list.Flags()));
    const std::string text = line + names + "\n";
    ReplaceReportFile(g_exclusionReport, text);
    DestroyWindow(window);
    return 0;
}

void RunExclusionDialogFromTheMessageLoop(const std::string& reportFile)
{
    g_exclusionReport = reportFile;
    HWND window = MakeHiddenWindow(kExclusionWindowClass, ExclusionWindowProc);
    PostMessageA(window, kExclusionMessage, 0, 0);
}

// ---- LUMO_FIXTURE_DROP ----

const char kDropWindowClass[] = "LumoFixtureDropWindow";
constexpr UINT kDropMessage = WM_APP + 24;
constexpr UINT kDropScriptMessage = WM_APP + 25;
constexpr UINT kDragScriptMessage = WM_APP + 26;
std::string g_dropFile;

// A dropped package or file whose drop script is the macro script named
// by LUMO_FIXTURE_DROPSCRIPT.
class FixtureScriptDrop : public DropScriptDropType {
  public:
    explicit FixtureScriptDrop(int code) : m_code(code) {}
    int TypeCode() override { return m_code; }
    bool Load(bool) override
    {
        current_dropscript = &script;
        loaded = true;
        return true;
    }
    DropScriptMacro script{"", ""};

  private:
    int m_code;
};

std::string g_dropScriptCategory;
std::string g_dropScriptName;

// A drop (or, with `enter`, a drag enter) of the drop script on the main
// window at a client point, through the main window's first handler.  The
// drop answers 1 when the handler took it; the drag enter answers the
// effect the handler gave.
LRESULT DropScriptOnMain(LPARAM lParam, int code, bool enter)
{
    Interface* core = GetCOREInterface();
    HWND main = core ? core->GetMainWindow() : nullptr;
    auto* manager = static_cast<IDragAndDropMgr*>(GetCOREInterface(DRAG_AND_DROP_INTERFACE_ID));
    DragAndDropHandler* handler = manager && main ? manager->GetHandler(main, 0) : nullptr;
    if (!handler)
        return 0;
    FixtureScriptDrop type(code);
    type.script = {g_dropScriptCategory.c_str(), g_dropScriptName.c_str()};
    POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    ClientToScreen(main, &at);
    DWORD effect = 0;
    LRESULT answer = 0;
    if (enter) {
        handler->DragEnter(main, &type, 0, at, &effect);
        handler->DragLeave(main);
        answer = static_cast<LRESULT>(effect);
    } else {
        answer = handler->Drop(main, &type, 0, at, &effect) == S_OK ? 1 : 0;
    }
    DropScriptDropType::current_dropscript = nullptr;
    return answer;
}

LRESULT CALLBACK DropWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kDropScriptMessage)
        return DropScriptOnMain(lParam, PACKAGEFILE_DROPTYPE, false);
    if (message == kDragScriptMessage)
        return DropScriptOnMain(lParam, DROPSCRIPTFILE_DROPTYPE, true);
    if (message != kDropMessage)
        return DefWindowProcA(window, message, wParam, lParam);
    Interface* core = GetCOREInterface();
    HWND main = core ? core->GetMainWindow() : nullptr;
    if (!main)
        return 0;
    // DROPFILES, the name, and the list's closing empty name.
    const size_t bytes = sizeof(DROPFILES) + g_dropFile.size() + 2;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
    if (!block)
        return 0;
    auto* header = static_cast<DROPFILES*>(GlobalLock(block));
    header->pFiles = sizeof(DROPFILES);
    header->pt = POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
    std::copy(g_dropFile.begin(), g_dropFile.end(), reinterpret_cast<char*>(header + 1));
    GlobalUnlock(block);
    if (!PostMessageA(main, WM_DROPFILES, reinterpret_cast<WPARAM>(block), 0))
        GlobalFree(block);
    return 1;
}

void OpenDropWindow(const std::string& file)
{
    g_dropFile = file;
    MakeHiddenWindow(kDropWindowClass, DropWindowProc);
}

// ---- LUMO_FIXTURE_VIEW_WINDOW ----

const char kViewWindowClass[] = "LumoFixtureViewWindow";
const COLORREF kViewWindowColour = RGB(40, 200, 90);

LRESULT CALLBACK FixtureViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_ERASEBKGND) {
        RECT client;
        GetClientRect(window, &client);
        HBRUSH brush = CreateSolidBrush(kViewWindowColour);
        FillRect(reinterpret_cast<HDC>(wParam), &client, brush);
        DeleteObject(brush);
        return 1;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

class FixtureViewKind : public ViewWindow {
  public:
    const char* GetName() override { return "Fixture View"; }
    HWND CreateViewWindow(HWND parent, int x, int y, int width, int height) override
    {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = FixtureViewProc;
        windowClass.hInstance = g_instance;
        windowClass.lpszClassName = kViewWindowClass;
        RegisterClassA(&windowClass);
        return CreateWindowA(kViewWindowClass, "", WS_CHILD | WS_VISIBLE, x, y, width, height, parent, nullptr,
                             g_instance, nullptr);
    }
    void DestroyViewWindow(HWND window) override { DestroyWindow(window); }
};

FixtureViewKind g_fixtureView;

// ---- LUMO_FIXTURE_CRASH ----

LRESULT CALLBACK CrashWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == kCrashMessage) {
        SetSaveRequiredFlag(TRUE);
        // A store through a literal null pointer would be removed.
        int* volatile target = nullptr;
        *target = 1;
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

void CrashFromTheMessageLoop()
{
    HWND window = MakeHiddenWindow(kWindowClass, CrashWindowProc);
    PostMessageA(window, kCrashMessage, 0, 0);
}

// Tells probes in other processes that the fixture is in place: a window
// property of the main window, which they read before they look or post.
void MarkStarted()
{
    Interface* core = GetCOREInterface();
    if (HWND main = core ? core->GetMainWindow() : nullptr)
        SetPropA(main, kStartedProperty, reinterpret_cast<HANDLE>(1));
}

class FixtureUtility final : public GUP {
  public:
    DWORD Start() override
    {
        std::string report;
        if (EnvironmentSet("LUMO_FIXTURE_VIEW_WINDOW") && GetCOREInterface())
            GetCOREInterface()->RegisterViewWindow(&g_fixtureView);
        std::string opened;
        if (EnvironmentSet("LUMO_FIXTURE_OPEN", &opened) && GetCOREInterface())
            GetCOREInterface()->LoadFromFile(opened.c_str(), TRUE);
        if (EnvironmentSet("LUMO_FIXTURE_BUILD"))
            BuildFixture();
        std::string many;
        if (EnvironmentSet("LUMO_FIXTURE_MANY", &many))
            BuildMany(std::atoi(many.c_str()));
        std::string xref;
        if (EnvironmentSet("LUMO_FIXTURE_XREF", &xref))
            AddXRefScene(xref);
        std::string names;
        if (EnvironmentSet("LUMO_FIXTURE_NAMES", &names))
            AddNamedBoxes(names);
        std::string layer;
        if (EnvironmentSet("LUMO_FIXTURE_LAYER", &layer))
            AddLayer(layer);
        std::string wires;
        if (EnvironmentSet("LUMO_FIXTURE_WIRE", &wires))
            PaintWires(wires);
        std::string bones;
        if (EnvironmentSet("LUMO_FIXTURE_BONES", &bones))
            MakeBones(bones);
        std::string place;
        if (EnvironmentSet("LUMO_FIXTURE_PLACE", &place))
            PlaceNode(place);
        std::string trajectory;
        if (EnvironmentSet("LUMO_FIXTURE_TRAJECTORY", &trajectory))
            AnimateAndSelect(trajectory);
        std::string keyed;
        if (EnvironmentSet("LUMO_FIXTURE_KEYS", &keyed))
            KeyNode(keyed);
        std::string controlled;
        if (EnvironmentSet("LUMO_FIXTURE_CONTROL", &controlled))
            GiveTestControl(controlled);
        std::string axisPosition;
        if (EnvironmentSet("LUMO_FIXTURE_AXIS_POSITION", &axisPosition))
            GiveAxisPosition(axisPosition);
        std::string shapes;
        if (EnvironmentSet("LUMO_FIXTURE_SHAPES", &shapes))
            AddShapes(shapes);
        std::string shapeGroup;
        if (EnvironmentSet("LUMO_FIXTURE_SHAPE_GROUP", &shapeGroup))
            AddShapeGroup(shapeGroup);
        if (EnvironmentSet("LUMO_FIXTURE_REPORT_OBJECTS"))
            AddReportObjects();
        if (EnvironmentSet("LUMO_FIXTURE_PARTICLES"))
            AddParticles();
        std::string light;
        if (EnvironmentSet("LUMO_FIXTURE_LIGHT", &light))
            AddColouredLight(light);
        std::string units;
        if (EnvironmentSet("LUMO_FIXTURE_UNITS", &units)) {
            DispInfo display;
            GetUnitDisplayInfo(&display);
            display.dispType = std::atoi(units.c_str());
            SetUnitDisplayInfo(&display);
        }
        std::string layout;
        if (EnvironmentSet("LUMO_FIXTURE_LAYOUT", &layout) && GetCOREInterface())
            GetCOREInterface()->SetViewLayoutCode(std::atoi(layout.c_str()));
        if (EnvironmentSet("LUMO_FIXTURE_CAMERA"))
            AddTopCamera();
        if (EnvironmentSet("LUMO_FIXTURE_WARP"))
            AddSpaceWarp();
        std::string bound;
        if (EnvironmentSet("LUMO_FIXTURE_BIND", &bound))
            BindToSpaceWarp(bound);
        if (EnvironmentSet("LUMO_FIXTURE_GRID"))
            AddGrid();
        if (EnvironmentSet("LUMO_FIXTURE_SOUND"))
            GiveTestSound();
        if (EnvironmentSet("LUMO_FIXTURE_FREE_CAMERA"))
            AddFreeCamera();
        if (EnvironmentSet("LUMO_FIXTURE_TARGET_CAMERA"))
            AddTargetCamera();
        std::string background;
        if (EnvironmentSet("LUMO_FIXTURE_BACKGROUND", &background))
            ShowBackground(background);
        if (EnvironmentSet("LUMO_FIXTURE_MAGNIFIER"))
            SetGWSupportOverride(kGWCapMagnifier, 1);
        std::string multiMtl;
        if (EnvironmentSet("LUMO_FIXTURE_MULTI_MTL", &multiMtl))
            GiveMultiMaterial(multiMtl);
        std::string checker;
        if (EnvironmentSet("LUMO_FIXTURE_CHECKER", &checker))
            GiveCheckerMaterial(checker);
        std::string editorSlot;
        if (EnvironmentSet("LUMO_FIXTURE_EDITOR_MTL", &editorSlot))
            PutTestClassToEditor(std::atoi(editorSlot.c_str()), MATERIAL_CLASS_ID, TEST_MATERIAL_CLASS);
        if (EnvironmentSet("LUMO_FIXTURE_EDITOR_MAP", &editorSlot))
            PutTestClassToEditor(std::atoi(editorSlot.c_str()), TEXMAP_CLASS_ID, TEST_UV_MAP_CLASS);
        if (EnvironmentSet("LUMO_FIXTURE_EDITOR_SAMPLE", &editorSlot))
            PutSampleTypesToEditor(editorSlot);
        if (EnvironmentSet("LUMO_FIXTURE_MAXIMIZE") && GetCOREInterface())
            GetCOREInterface()->SetSingleViewShown(TRUE);
        std::string pivot;
        if (EnvironmentSet("LUMO_FIXTURE_PIVOT", &pivot))
            ApplyPivotTool(pivot);
        std::string merged;
        if (EnvironmentSet("LUMO_FIXTURE_MERGE", &merged))
            MergeFile(merged);
        if (EnvironmentSet("LUMO_SCENE_REPORT", &report))
            WriteReport(report);
        std::string screen;
        if (EnvironmentSet("LUMO_FIXTURE_SCREEN", &screen))
            OpenScreenWindow(screen);
        std::string namedSet;
        if (EnvironmentSet("LUMO_FIXTURE_NAMED_SET", &namedSet))
            OpenFieldWindow(namedSet);
        std::string library;
        if (EnvironmentSet("LUMO_FIXTURE_MATLIB", &library))
            OpenAndSaveLibraryFromTheMessageLoop(library);
        std::string progress;
        if (EnvironmentSet("LUMO_FIXTURE_PROGRESS", &progress))
            RunProgressJobFromTheMessageLoop(progress);
        std::string trackView;
        if (EnvironmentSet("LUMO_FIXTURE_TRACKVIEW", &trackView))
            OpenTrackViewFromTheMessageLoop(trackView);
        std::string mapRow;
        if (EnvironmentSet("LUMO_FIXTURE_MAP_ROW", &mapRow))
            ShowMapRowFromTheMessageLoop(mapRow);
        std::string pickTracks;
        if (EnvironmentSet("LUMO_FIXTURE_PICKTRACKS", &pickTracks))
            PickTracksFromTheMessageLoop(pickTracks);
        std::string exclusion;
        if (EnvironmentSet("LUMO_FIXTURE_EXCLUSION", &exclusion))
            RunExclusionDialogFromTheMessageLoop(exclusion);
        std::string drop;
        std::string dropScript;
        if (EnvironmentSet("LUMO_FIXTURE_DROPSCRIPT", &dropScript)) {
            const size_t slash = dropScript.find('/');
            g_dropScriptCategory = dropScript.substr(0, slash);
            g_dropScriptName = slash == std::string::npos ? "" : dropScript.substr(slash + 1);
        }
        if (EnvironmentSet("LUMO_FIXTURE_DROP", &drop))
            OpenDropWindow(drop);
        if (EnvironmentSet("LUMO_FIXTURE_CRASH"))
            CrashFromTheMessageLoop();
        MarkStarted();
        return kGUPNoKeep;
    }
    void Stop() override {}
    DWORD_PTR Control(DWORD) override { return 0; }
    void DeleteThis() override { delete this; }
    bool SaveData(std::vector<BYTE>& out) override
    {
        out.clear();
        return true;
    }
    bool LoadData(const BYTE*, size_t) override { return true; }
};

class FixtureDesc : public ClassDesc {
  public:
    int IsPublic() override { return 0; }
    void* Create(BOOL) override { return static_cast<GUP*>(new FixtureUtility); }
    const char* ClassName() override { return "Fixture Scene"; }
    SClass_ID SuperClassID() override { return kGUPSuperClassId; }
    Class_ID ClassID() override { return kFixtureClass; }
    const char* Category() override { return ""; }
};

FixtureDesc g_fixture;

} // namespace

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH)
        g_instance = instance;
    return TRUE;
}

extern "C" {

__declspec(dllexport) const char* __cdecl orv_plugin_description()
{
    return "The real-program tests' fixture scene";
}

__declspec(dllexport) int __cdecl orv_plugin_class_count()
{
    return 1;
}

__declspec(dllexport) ClassDesc* __cdecl orv_plugin_class(int i)
{
    return i == 0 ? &g_fixture : nullptr;
}

__declspec(dllexport) unsigned long __cdecl orv_plugin_api_version()
{
    return ORVANE_PLUGIN_API_VERSION;
}
}
