// The Scene Info report: sections only for categories with nodes, "-" for
// geometry that is not a mesh, the file's summary, and the file name it
// offers.
#include <status/SceneInfo.h>

#include <services/neutral/NeutralSelectServices.h>

#include <orvane/CoreInterface.h>
#include <orvane/INode.h>
#include <orvane/Interface.h>
#include <orvane/Object.h>
#include <orvane/ClassDesc.h>
#include <orvane/ClassDirectory.h>
#include <orvane/DllDir.h>
#include <orvane/builtin/CameraLight.h>
#include <orvane/builtin/Mtl.h>
#include <orvane/builtin/Shape.h>
#include <orvane/services/Render.h>
#include <orvane/testing/PipelineNode.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// A scene node whose children, material and object are set by the test, enough for the report to
// walk a tree.
class TreeNode : public PipelineNode {
  public:
    // A null object is allowed and is what the root nodes pass, which keeps them out of the
    // counted categories.
    TreeNode(const char* name, Object* object) : m_name(name), m_state(object) {}
    const ObjectState& EvalWorldStateAt(TimeValue, BOOL) override { return m_state; }
    const char* GetNodeName() override { return m_name.c_str(); }
    int CountChildren() override { return static_cast<int>(children.size()); }
    INode* ChildAt(int i) override { return children[i]; }
    Mtl* GetNodeMaterial() override { return mtl; }
    // The object, the material and one further reference.
    int NumRefs() override { return 3; }
    // Index 0 is the object, 1 the material and anything else the further reference, matching the
    // 3 of NumRefs. Unset ones come back as null, so whoever walks the references must accept
    // null.
    RefTargetHandle GetReference(int i) override
    {
        return i == 0 ? static_cast<RefTargetHandle>(m_state.obj) : i == 1 ? mtl : other;
    }

    // Borrowed pointers; the children are locals of the test and ChildAt does not check its index.
    std::vector<INode*> children;
    Mtl* mtl = nullptr;
    ReferenceTarget* other = nullptr;

  private:
    std::string m_name;
    ObjectState m_state;
};

// Geometry that cannot become a mesh.
class SolidObject : public Object {
  public:
    SClass_ID SuperClassID() override { return GEOMOBJECT_CLASS_ID; }
    // Refuses conversion to any class, which is why the report puts dashes where a mesh would have
    // counts.
    int CanConvertToType(Class_ID) override { return FALSE; }
};

class InfoCamera : public CameraObject {};

// Geometry that cannot become a mesh and uses a file of its own.
class FiledSolid : public SolidObject {
  public:
    // Names one file twice in different case. The report is expected to list it once, spelled as
    // it was first recorded: maps\Rock.png.
    void EnumAuxFiles(AuxFileEnumCallback& callback, DWORD) override
    {
        callback.RecordName("maps\\Rock.png");
        callback.RecordName("MAPS\\ROCK.PNG");
    }
};

// An atmospheric with a class name and one file, for the Atmospherics section: "Fog" and below it
// mist.png.
class InfoFog : public Atmospheric {
  public:
    SClass_ID SuperClassID() override { return 0x1010; }
    void GetClassName(CStr& name) override { name = "Fog"; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
    void EnumAuxFiles(AuxFileEnumCallback& callback, DWORD) override { callback.RecordName("mist.png"); }
};

// A shape of two curves and seven vertices that does not render.
class InfoShape : public ShapeObject {
  public:
    int NumberOfCurves() override { return 2; }
    // Curve -1 asks for the whole shape and gets 7; a single curve gets 0. The 7 in the report
    // therefore shows that the total was asked for.
    int NumberOfVertices(TimeValue, int curve) override { return curve == -1 ? 7 : 0; }
};

// The core interface as the report sees it: the tree, the environment map, the atmospherics and
// the plug-in directory. It registers itself for its lifetime, so a test makes it before running a
// report.
class InfoCore : public Interface {
  public:
    InfoCore() { SetCOREInterface(this); }
    ~InfoCore() { SetCOREInterface(nullptr); }
    BitmapInfo& GetRendFileBI() override { return *reinterpret_cast<BitmapInfo*>(m_bitmapInfo); }
    BitmapInfo& GetRendDeviceBI() override { return *reinterpret_cast<BitmapInfo*>(m_bitmapInfo); }
    INode* GetRootNode() override { return root; }
    Texmap* GetEnvironmentMap() override { return environment; }
    int NumAtmospheric() override { return static_cast<int>(atmospherics.size()); }
    Atmospheric* GetAtmospheric(int i) override { return atmospherics[i]; }
    DllDir* GetDllDir() override { return &plugins; }

    // Null until the test sets it; the environment and the atmospherics may stay empty, the root
    // is set before each report.
    INode* root = nullptr;
    Texmap* environment = nullptr;
    std::vector<Atmospheric*> atmospherics;
    // Belongs to this core, so a class added by one test is not seen by the next.
    DllDir plugins;

  private:
    alignas(8) char m_bitmapInfo[8] = {};
};

class ClassNames : public NeutralSelectServices {
  public:
    ClassNames() { InstallSelectServices(this); }
    ~ClassNames() override { InstallSelectServices(nullptr); }
    // Whatever is neither geometry nor a shape answers "Cameras", which is enough as the tests'
    // nodes come from just these three categories.
    const char* GetSuperClassDisplayName(ULONG superClass, int) override
    {
        return superClass == GEOMOBJECT_CLASS_ID ? "Objects" : superClass == SHAPE_CLASS_ID ? "Shapes" : "Cameras";
    }
};

class Lines : public SceneInfoSink {
  public:
    // Copies the text at once, so the report may reuse its buffer for the next line.
    void Line(const char* text) override { lines.push_back(text); }
    // Compares whole lines, so "  Total: 3" does not match a longer line that merely contains it.
    bool Has(const std::string& line) const
    {
        for (const std::string& l : lines) {
            if (l == line)
                return true;
        }
        return false;
    }
    std::vector<std::string> lines;
};

TEST(SceneInfoReport, ListsEachCategoryWithNodesAndCountsOnlyMeshes)
{
    InfoCore core;
    ClassNames names;
    SolidObject solid;
    InfoCamera camera;
    InfoShape wire;
    // The root has no object of its own, so three nodes are counted and not four.
    TreeNode root("root", nullptr), rock("Rock", &solid), cam("Cam", &camera), outline("Outline", &wire);
    root.children = {&rock, &cam, &outline};
    core.root = &root;

    Lines list;
    const SceneInfoTotals totals = FillSceneInfoReport(list);
    // None of the three nodes is a mesh. The shape's 7 vertices appear on its own line but do not
    // enter the totals.
    EXPECT_EQ(0, totals.vertices);
    EXPECT_EQ(0, totals.faces);
    EXPECT_TRUE(list.Has("Objects:"));
    EXPECT_TRUE(list.Has("Cameras:"));
    bool rockLine = false;
    // rfind with position 0 tests for a prefix without searching further. The node must be found
    // at the start of the line, with the two dashes side by side in it.
    for (const std::string& line : list.lines)
        rockLine = rockLine || (line.rfind("  Rock\t", 0) == 0 && line.find("\t-\t-\t") != std::string::npos);
    EXPECT_TRUE(rockLine) << "a solid that is not a mesh shows no counts";
    bool outlineLine = false;
    // Read in order: 7 vertices, 2 curves, "No" for rendering, then N/A for the three flags that
    // mean something only on a shape that renders.
    for (const std::string& line : list.lines)
        outlineLine = outlineLine || (line.rfind("  Outline\t", 0) == 0 &&
                                      line.find("\t7\t2\tNo\tN/A\tN/A\tN/A\t") != std::string::npos);
    EXPECT_TRUE(outlineLine) << "a shape shows its vertices and curves, and no render flags when it does not render";

    // A fresh sink for the written report, so the counts below cannot be met by lines of the list
    // filled above.
    Lines file;
    WriteSceneInfoReport(file);
    EXPECT_TRUE(file.Has("  Objects: 1"));
    EXPECT_TRUE(file.Has("  Cameras: 1"));
    EXPECT_TRUE(file.Has("  Shapes: 1"));
    EXPECT_TRUE(file.Has("  Total: 3"));
}

// The number of tab-separated fields of the first line starting `start`;
// 0 without one.
size_t FieldsOf(const Lines& sink, const std::string& start)
{
    for (const std::string& line : sink.lines) {
        // Fields are separated and not ended by tabs, so there is one more field than tabs: three
        // tabs make the 4 fields of a camera line.
        if (line.rfind(start, 0) == 0)
            return static_cast<size_t>(std::count(line.begin(), line.end(), '\t')) + 1;
    }
    return 0;
}

// Only its identity matters: the renderer super class together with the illumination renderer's
// class id. Create answers null because no test makes an instance.
class GIRendererClass : public ClassDesc {
  public:
    int IsPublic() override { return 0; }
    void* Create(BOOL) override { return nullptr; }
    const char* ClassName() override { return "GI"; }
    SClass_ID SuperClassID() override { return RENDERER_CLASS_ID; }
    Class_ID ClassID() override { return globalIllumRendererClassID; }
    const char* Category() override { return ""; }
};

// The illumination renderer, once installed, adds four flag columns after
// Frozen to the geometry and shape lines and to their titles.
TEST(SceneInfoReport, TheIlluminationRendererAddsFourColumnsToGeometryAndShapes)
{
    InfoCore core;
    ClassNames names;
    SolidObject solid;
    InfoShape wire;
    InfoCamera camera;
    TreeNode root("root", nullptr), rock("Rock", &solid), outline("Outline", &wire), cam("Cam", &camera);
    root.children = {&rock, &outline, &cam};
    core.root = &root;

    // The base line without the renderer: 10 fields for geometry and shapes, 4 for cameras.
    Lines before;
    FillSceneInfoReport(before);
    EXPECT_EQ(10u, FieldsOf(before, "  Rock\t"));
    EXPECT_EQ(10u, FieldsOf(before, "  Outline\t"));
    EXPECT_EQ(4u, FieldsOf(before, "  Cam\t"));

    GIRendererClass gi;
    ClassDirectory& classes = core.plugins.ClassDir();
    // Has to succeed before the second report, or the counts below would only repeat the first
    // one.
    ASSERT_EQ(1, classes.AddClass(&gi, -1, 0, false));
    Lines after;
    FillSceneInfoReport(after);
    // Taken out right after the report and before the checks. `gi` is declared after the core and
    // so is destroyed first; the core's directory must not be left pointing at it.
    classes.DeleteClass(&gi);
    // 10 fields and four new ones make 14, while the camera line keeps its 4.
    EXPECT_EQ(14u, FieldsOf(after, "  Rock\t"));
    EXPECT_EQ(14u, FieldsOf(after, "  Outline\t"));
    EXPECT_EQ(4u, FieldsOf(after, "  Cam\t"));
    // Both title rows and the dashes of each section match its lines.
    size_t titleRows = 0;
    for (const std::string& line : after.lines) {
        // Picks out the heading rows by their first field, either the title "Name" or the dashes
        // beneath it.
        if (line.rfind("  Name\t", 0) == 0 || line.rfind("  ------------------------\t", 0) == 0) {
            const size_t fields = static_cast<size_t>(std::count(line.begin(), line.end(), '\t')) + 1;
            EXPECT_TRUE(fields == 14u || fields == 4u) << line;
            ++titleRows;
        }
    }
    // Three sections, for objects, shapes and cameras, with two such rows each.
    EXPECT_EQ(6u, titleRows);
}

// Materials list their sub-materials indented, each with the files it uses
// once whatever their case; the environment map, the atmospherics and the
// files the nodes use elsewhere follow in their own sections.
TEST(SceneInfoReport, MaterialsTheEnvironmentAndOtherMapsNameTheirFiles)
{
    InfoCore core;
    ClassNames names;
    FiledSolid solid;
    // Two slots, of which the test fills only the first.
    Mtl* multi = NewDefaultMultiMtl(2);
    multi->SetName("Stones");
    Mtl* granite = NewDefaultStdMat();
    granite->SetName("Granite");
    Texmap* grain = NewDefaultBitmapTex();
    static_cast<BitmapTexBase*>(grain)->SetMapName("maps\\grain.bmp");
    // Hangs the bitmap below Granite, so its file has to be listed under Granite and not under
    // Stones.
    granite->SetSubTexmap(STD_MAP_DIFFUSE, grain);
    multi->SetSubMtl(0, granite);
    Texmap* sky = NewDefaultBitmapTex();
    sky->SetName("Sky");
    static_cast<BitmapTexBase*>(sky)->SetMapName("sky.jpg");
    InfoFog fog;
    TreeNode root("root", nullptr), rock("Rock", &solid);
    // The material enters the report only through the node that uses it.
    rock.mtl = multi;
    root.children = {&rock};
    core.root = &root;
    core.environment = sky;
    core.atmospherics = {&fog};

    Lines file;
    WriteSceneInfoReport(file);
    // A file stands seven columns deeper than its owner: Granite at 6 has its file at 13, Sky and
    // Fog at 2 have theirs at 9. Under Other Maps the names are not indented. Rock.png appears
    // once although the solid records it twice, and grain.bmp is not repeated there because its
    // material already lists it.
    const std::vector<std::string> expected = {"  Stones",
                                               "      Granite",
                                               "             maps\\grain.bmp",
                                               "",
                                               "",
                                               "Environment Map:",
                                               "  Sky",
                                               "         sky.jpg",
                                               "",
                                               "Atmospherics:",
                                               "  Fog",
                                               "         mist.png",
                                               "",
                                               "Other Maps:",
                                               "maps\\Rock.png",
                                               ""};
    // The comparison starts at the first material and runs to the end of the report, so the lines
    // before it are free to change.
    auto at = std::find(file.lines.begin(), file.lines.end(), "  Stones");
    // Without the line, the range below would be empty and say nothing useful, so the test stops
    // here.
    ASSERT_NE(file.lines.end(), at);
    // The second sub-material is empty; nothing of it is listed.
    EXPECT_EQ(expected, std::vector<std::string>(at, file.lines.end()));

    // The nodes and the core only borrow these, so the test disposes of them. References go first,
    // while the object still exists; after DeleteThis the pointer must not be used. Granite and
    // its bitmap are not listed because they hang below `multi`.
    for (ReferenceTarget* tree : {static_cast<ReferenceTarget*>(multi), static_cast<ReferenceTarget*>(sky)}) {
        tree->DeleteAllRefsFromMe();
        tree->DeleteThis();
    }
}

TEST(SceneInfoReport, TheOfferedFileNameNeverReachesBeforeTheName)
{
    // The extension after the last dot is replaced, so "a.b.max" becomes "a.b.txt". A name without
    // a dot just gains ".txt", even one as short as "ab". An empty name becomes "Untitled.txt",
    // and ".lumo" is kept whole because cutting at its dot would leave nothing.
    const struct {
        const char* scene;
        const char* offered;
    } cases[] = {{"scene.lumo", "scene.txt"},
                 {"ab", "ab.txt"},
                 {"a.b.max", "a.b.txt"},
                 {"", "Untitled.txt"},
                 {".lumo", ".lumo.txt"}};
    for (const auto& c : cases)
        EXPECT_EQ(c.offered, DefaultSceneInfoFileName(c.scene)) << c.scene;
}

} // namespace
