// The test library's particles and Euler transform controller, made by the
// library itself as the program makes them: what the mirror and snapshot
// tools ask of them.
#include "../TestClasses.h"

#include <orvane/ClassDesc.h>
#include <orvane/Control.h>
#include <orvane/Hold.h>
#include <orvane/Object.h>
#include <orvane/RenderView.h>
#include <orvane/ToolInterfaces.h>
#include <orvane/plugin.h>
#include <vertane/Mesh.h>

#include <testsupport/LumoTest.h>
#include <gtest/gtest.h>

#include <cmath>

namespace {

// Makes a particle object and a transform controller through the class list that the plug-in
// library exports, then checks what they answer. Both tests get their object from MadeByLibrary,
// and a null from it ends the test at its first assertion. The particle test judges the render
// mesh in the space of a turned view. The controller test sets a matrix inside a hold, reads it
// back as a matrix and as angles, then cancels the hold.
constexpr float kToolEps = 1e-4f;

// Walks the exported descriptors until class id and super class both match. A failed load or a
// missing export skips the loop and gives null. The library is not freed here, because the
// object's code lives in it.
template <class T> T* MadeByLibrary(SClass_ID superClass, const Class_ID& id)
{
    HMODULE library = LoadLibraryW((lumotest::BinDir() + L"\\TestPlugins.dlo").c_str());
    auto count = library ? GetPluginExport<OrvPluginClassCountFn>(library, ORVANE_EXPORT_CLASS_COUNT) : nullptr;
    auto classAt = library ? GetPluginExport<OrvPluginClassFn>(library, ORVANE_EXPORT_CLASS) : nullptr;
    for (int i = 0; count && classAt && i < count(); ++i) {
        ClassDesc* desc = classAt(i);
        if (desc->ClassID() == id && desc->SuperClassID() == superClass)
            return static_cast<T*>(static_cast<ReferenceTarget*>(desc->Create(FALSE)));
    }
    return nullptr;
}

class TurnedView : public RenderView {
  public:
    Point2 ViewToScreen(Point3 p) override { return Point2(p.x, p.y); }
};

TEST(TestToolPlugins, ParticlesMustBeCopiedAndRenderOneTriangleFacingTheViewEach)
{
    auto* particles = MadeByLibrary<Object>(GEOMOBJECT_CLASS_ID, TEST_PARTICLES_CLASS);
    ASSERT_NE(nullptr, particles);
    EXPECT_TRUE(particles->IsParticleSystem());
    EXPECT_NE(nullptr, particles->GetInterface(I_MUST_COPY_ON_CLONE));
    auto* source = static_cast<IRenderMeshSource*>(particles->GetInterface(I_RENDER_MESH));
    ASSERT_NE(nullptr, source);
    TurnedView view;
    // With two turns in the view, triangles that merely faced a world axis would fail the normal
    // checks.
    view.worldToView.RotateX(0.7f);
    view.worldToView.RotateZ(0.4f);
    BOOL needDelete = FALSE;
    Mesh* mesh = source->GetRenderMesh(0, nullptr, view, needDelete);
    ASSERT_NE(nullptr, mesh);
    EXPECT_TRUE(needDelete);
    // Three vertices per face, none shared: 4 triangles need 12.
    ASSERT_EQ(12, mesh->getNumVerts());
    ASSERT_EQ(4, mesh->getNumFaces());
    for (int f = 0; f < mesh->getNumFaces(); ++f) {
        const Face& face = mesh->faces()[f];
        const Point3 a = mesh->verts()[face.getVert(0)];
        const Point3 normal = view.worldToView.VectorTransform(
            CrossProd(mesh->verts()[face.getVert(1)] - a, mesh->verts()[face.getVert(2)] - a));
        EXPECT_NEAR(0.0f, normal.x, kToolEps) << f;
        EXPECT_NEAR(0.0f, normal.y, kToolEps) << f;
        // The cross product is twice the triangle's area, so this asks for an area above 0.5.
        // Either winding passes.
        EXPECT_GT(std::fabs(normal.z), 1.0f) << f;
    }
    delete mesh;
    particles->DeleteThis();
}

// An absolute set keeps the turn as Euler angles that rebuild it; the
// change is undoable; the controller hears of a mirror.
TEST(TestToolPlugins, TheEulerControlKeepsAnAbsoluteSetAsAnglesThatCancelPutsBack)
{
    auto* control = MadeByLibrary<Control>(CTRL_MATRIX3_CLASS_ID, TEST_EULER_CONTROL_CLASS);
    ASSERT_NE(nullptr, control);
    EXPECT_NE(nullptr, control->GetInterface(I_MIRROR_NOTICE));
    Control* rotation = control->GetRotationController();
    auto* euler = rotation ? static_cast<IEulerControl*>(rotation->GetInterface(I_ROT_EULER)) : nullptr;
    ASSERT_NE(nullptr, euler);
    Matrix3 tm;
    tm.RotateX(0.3f);
    tm.RotateY(-0.2f);
    tm.RotateZ(0.5f);
    tm.SetTrans(Point3(1.0f, 2.0f, 3.0f));

    // The hold has to be open before SetValue, or Cancel would have no recorded change to undo.
    theHold.Begin();
    control->SetValue(0, &tm, 1, CTRL_ABSOLUTE);
    Matrix3 now;
    Interval valid = FOREVER;
    control->GetValue(0, &now, valid, CTRL_ABSOLUTE);
    EXPECT_TRUE(now.Equals(tm, kToolEps));
    float angles[3] = {};
    euler->GetEulerAngles(0, angles);
    EXPECT_NEAR(0.3f, angles[0], kToolEps);
    EXPECT_NEAR(-0.2f, angles[1], kToolEps);
    EXPECT_NEAR(0.5f, angles[2], kToolEps);
    theHold.Cancel();
    // `now` still holds the turned matrix, so a GetValue that wrote nothing would fail the next
    // check.
    control->GetValue(0, &now, valid, CTRL_ABSOLUTE);
    EXPECT_TRUE(now.Equals(Matrix3(), kToolEps));
    control->DeleteThis();
}

} // namespace
