// The arcball: sphere mapping, the drag's rotation, and the rotation carrying
// the press point's sphere vector onto the current one.
#include <services/Arcball.h>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Checks an arcball that turns two screen points into a rotation. Points are scaled about the
// centre by the radius and mapped to a unit sphere, and the rotation takes the first sphere vector
// to the second. CentredBall builds the ball, and Drag makes the calls in the order a drag needs:
// press point, begin, current point, rotation. ExpectPoint compares within 1e-5 and traces the
// caller's line, so a failure in a table names its row.
void ExpectPoint(const Point3& got, const Point3& want, int line)
{
    SCOPED_TRACE(line);
    EXPECT_NEAR(got.x, want.x, 1e-5f);
    EXPECT_NEAR(got.y, want.y, 1e-5f);
    EXPECT_NEAR(got.z, want.z, 1e-5f);
}

// ArcballInit sets the radius to 100, so with this centre the pixel (260, 150) scales to x = 0.6.
Arcball CentredBall()
{
    Arcball ball;
    ball.centre = Point3(200.0f, 150.0f, 0.0f);
    ball.ArcballInit();
    return ball;
}

Quat Drag(Arcball& ball, int x0, int y0, int x1, int y1)
{
    ball.ArcballSetPoint(x0, y0);
    ball.ArcballBeginDrag();
    ball.ArcballSetPoint(x1, y1);
    Quat q;
    ball.ArcballGetRotation(q);
    return q;
}

TEST(ArcballTest, InitKeepsTheCentreAndResetsTheRest)
{
    Arcball ball;
    ball.centre = Point3(5.0f, 6.0f, 0.0f);
    ball.radius = 40.0f;
    ball.rotation = Quat(0.0f, 1.0f, 0.0f, 0.0f);
    ball.dragging = 1;
    // The radius, rotation and dragging flag hold other values up to here, so the checks below
    // prove that the call resets them.
    ball.ArcballInit();
    ExpectPoint(ball.centre, Point3(5.0f, 6.0f, 0.0f), __LINE__);
    EXPECT_FLOAT_EQ(ball.radius, 100.0f);
    EXPECT_TRUE(ball.rotation.IsIdentity());
    EXPECT_TRUE(ball.secondRotation.IsIdentity());
    EXPECT_EQ(ball.dragging, 0);
}

TEST(ArcballTest, MapsPointsOntoTheSphereOrItsRim)
{
    const Point3 origin(0.0f, 0.0f, 0.0f);
    const struct {
        Point3 p;
        Point3 want;
        int line;
    } cases[] = {
        {Point3(0.0f, 0.0f, 7.0f), Point3(0.0f, 0.0f, 1.0f), __LINE__},   // third value ignored
        {Point3(0.6f, 0.0f, 0.0f), Point3(0.6f, 0.0f, 0.8f), __LINE__},   // inside: lifted onto the sphere
        {Point3(1.0f, 0.0f, 0.0f), Point3(1.0f, 0.0f, 0.0f), __LINE__},   // on the outline
        {Point3(3.0f, -4.0f, 0.0f), Point3(0.6f, -0.8f, 0.0f), __LINE__}, // outside: to the rim
    };
    for (const auto& c : cases)
        ExpectPoint(Arcball::ArcballMapToSphere(c.p, origin), c.want, c.line);
    // Mapping is relative to the second argument: 2.0 - 1.4 gives x = 0.6, and z = sqrt(1 - 0.36)
    // = 0.8.
    ExpectPoint(Arcball::ArcballMapToSphere(Point3(2.0f, 1.0f, 0.0f), Point3(1.4f, 1.0f, 0.0f)),
                Point3(0.6f, 0.0f, 0.8f), __LINE__);
}

TEST(ArcballTest, SetPointScalesByTheRadiusAboutTheCentre)
{
    Arcball ball;
    ball.centre = Point3(100.0f, 50.0f, 20.0f);
    ball.ArcballInit();
    // Set after ArcballInit, which would put the radius back to 100.
    ball.radius = 50.0f;
    ball.ArcballSetPoint(125, 25);
    // (125 - 100) / 50 = 0.5, (25 - 50) / 50 = -0.5 and (0 - 20) / 50 = -0.4: the centre's z
    // counts too.
    ExpectPoint(ball.current, Point3(0.5f, -0.5f, -0.4f), __LINE__);
}

TEST(ArcballTest, DragRotations)
{
    const struct {
        int x0, y0, x1, y1;
        float angle; // expected rotation angle in radians
        int line;
    } cases[] = {
        {230, 170, 230, 170, 0.0f, __LINE__},            // same point: identity
        {200, 150, 260, 150, std::asin(0.6f), __LINE__}, // centre to inside point
        {200, 150, 500, 150, 1.5707964f, __LINE__},      // centre to the rim
        {500, 150, 200, 450, 1.5707964f, __LINE__},      // along the outside: about the view axis
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        Arcball ball = CentredBall();
        const Quat q = Drag(ball, c.x0, c.y0, c.x1, c.y1);
        // A zero rotation has no meaningful axis, so w near 1 is the whole check.
        if (c.angle == 0.0f) {
            EXPECT_NEAR(q.w, 1.0f, 1e-6f);
            continue;
        }
        float angle = 0.0f;
        Point3 axis;
        AngAxisFromQ(q, &angle, axis);
        EXPECT_NEAR(angle, c.angle, 1e-4f);
        // The stored rotation is the one returned.
        EXPECT_FLOAT_EQ(ball.rotation.w, q.w);
    }
}

TEST(ArcballTest, EachRotationCarriesTheStartVectorOntoTheCurrentOne)
{
    // The first four points fall inside the ball's outline and the last three outside it, so both
    // mappings are covered.
    const int moves[][2] = {{260, 150}, {200, 90}, {240, 190}, {130, 100}, {500, 150}, {200, 20}, {-50, 400}};
    for (const auto& m : moves) {
        SCOPED_TRACE(testing::Message() << m[0] << "," << m[1]);
        Arcball ball = CentredBall();
        const Quat q = Drag(ball, 220, 160, m[0], m[1]);
        ExpectPoint(q.Rotate(ball.startVector), ball.currentVector, __LINE__);
    }
}

TEST(ArcballTest, AnOutsideMoveAlongTheRimTurnsAboutTheViewAxis)
{
    Arcball ball = CentredBall();
    const Quat q = Drag(ball, 500, 150, 200, 450);
    // A quarter turn stores sin(45 degrees) in the axis part; fabs leaves the direction of the
    // turn open.
    EXPECT_NEAR(std::fabs(q.z), std::sin(0.7853982f), 1e-5f);
    EXPECT_NEAR(q.x, 0.0f, 1e-6f);
    EXPECT_NEAR(q.y, 0.0f, 1e-6f);
}

TEST(ArcballTest, WithoutBeginDragTheRotationIsOnlyHalvedAgain)
{
    Arcball ball = CentredBall();
    // Without ArcballBeginDrag the new point does not reach the stored rotation, which is still
    // the identity.
    ball.ArcballSetPoint(260, 150);
    Quat q;
    ball.ArcballGetRotation(q);
    EXPECT_TRUE(q.IsIdentity());

    ball.rotation = QFromAngAxis(1.0f, Point3(0.0f, 1.0f, 0.0f));
    ball.ArcballGetRotation(q);
    float angle = 0.0f;
    Point3 axis;
    AngAxisFromQ(q, &angle, axis);
    EXPECT_NEAR(angle, 0.5f, 1e-5f);
    ExpectPoint(axis, Point3(0.0f, 1.0f, 0.0f), __LINE__);
}

} // namespace
