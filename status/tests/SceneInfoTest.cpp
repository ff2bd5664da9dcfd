// The Scene Info report: sections only for categories with nodes, "-" for
// geometry that is not a mesh, the file's summary, and the file name it
// offers.
#include <status/SceneInfo.h>

#include <services/SelectServices.h>

#include <orvane/CoreInterface.h>
#include <orvane/INode.h>
#include <orvane/Interface.h>
#include <orvane/Object.h>
#include <orvane/builtin/CameraLight.h>
#include <orvane/builtin/Shape.h>
#include <orvane/testing/PipelineNode.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class TreeNode : public PipelineNode {
  public:
    TreeNode(const char* name, Object* object) : m_name(name), m_state(object) {}
    const ObjectState& EvalWorldStateAt(TimeValue, BOOL) override { return m_state; }
    const char* GetNodeName() override { return m_name.c_str(); }
    int CountChildren() override { return static_cast<int>(children.size()); }
    INode* ChildAt(int i) override { return children[i]; }

    std::vector<INode*> children;

  private:
    std::string m_name;
    ObjectState m_state;
};

// Geometry that cannot become a mesh.
class SolidObject : public Object {
  public:
    SClass_ID SuperClassID() override { return GEOMOBJECT_CLASS_ID; }
    int CanConvertToType(Class_ID) override { return FALSE; }
};

class InfoCamera : public CameraObject {};

// A shape of two curves and seven vertices that does not render.
class InfoShape : public ShapeObject {
  public:
    int NumberOfCurves() override { return 2; }
    int NumberOfVertices(TimeValue, int curve) override { return curve == -1 ? 7 : 0; }
};

class InfoCore : public Interface {
  public:
    InfoCore() { SetCOREInterface(this); }
    ~InfoCore() { SetCOREInterface(nullptr); }
    BitmapInfo& GetRendFileBI() override { return *reinterpret_cast<BitmapInfo*>(m_bitmapInfo); }
    BitmapInfo& GetRendDeviceBI() override { return *reinterpret_cast<BitmapInfo*>(m_bitmapInfo); }
    INode* GetRootNode() override { return root; }

    INode* root = nullptr;

  private:
    alignas(8) char m_bitmapInfo[8] = {};
};

class ClassNames : public SelectServices {
  public:
    ClassNames() { InstallSelectServices(this); }
    ~ClassNames() override { InstallSelectServices(nullptr); }
    const char* GetSuperClassDisplayName(ULONG superClass, int) override
    {
        return superClass == GEOMOBJECT_CLASS_ID ? "Objects" : superClass == SHAPE_CLASS_ID ? "Shapes" : "Cameras";
    }
};

class Lines : public SceneInfoSink {
  public:
    void Line(const char* text) override { lines.push_back(text); }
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
    TreeNode root("root", nullptr), rock("Rock", &solid), cam("Cam", &camera), outline("Outline", &wire);
    root.children = {&rock, &cam, &outline};
    core.root = &root;

    Lines list;
    const SceneInfoTotals totals = FillSceneInfoReport(list);
    EXPECT_EQ(0, totals.vertices);
    EXPECT_EQ(0, totals.faces);
    EXPECT_TRUE(list.Has("Objects:"));
    EXPECT_TRUE(list.Has("Cameras:"));
    bool rockLine = false;
    for (const std::string& line : list.lines)
        rockLine = rockLine || (line.rfind("  Rock\t", 0) == 0 && line.find("\t-\t-\t") != std::string::npos);
    EXPECT_TRUE(rockLine) << "a solid that is not a mesh shows no counts";
    bool outlineLine = false;
    for (const std::string& line : list.lines)
        outlineLine = outlineLine || (line.rfind("  Outline\t", 0) == 0 &&
                                      line.find("\t7\t2\tNo\tN/A\tN/A\tN/A\t") != std::string::npos);
    EXPECT_TRUE(outlineLine) << "a shape shows its vertices and curves, and no render flags when it does not render";

    Lines file;
    WriteSceneInfoReport(file);
    EXPECT_TRUE(file.Has("  Objects: 1"));
    EXPECT_TRUE(file.Has("  Cameras: 1"));
    EXPECT_TRUE(file.Has("  Shapes: 1"));
    EXPECT_TRUE(file.Has("  Total: 3"));
}

TEST(SceneInfoReport, TheOfferedFileNameNeverReachesBeforeTheName)
{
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
