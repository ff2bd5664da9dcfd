/*
 * Exercises Mesh on small triangle strips: copying and resizing, bad indices and counts, the map
 * channel, and building normals under an interrupt callback. The file-level counters are shared by
 * the tests, so a test sets the ones it needs before the calls it measures. The assert hook is
 * swapped in and put back by hand; the checks in between are EXPECTs, so a failing one still
 * reaches the line that restores it.
 */
#include <vertane/Mesh.h>
#include <vertane/MeshDisplay.h>

#include <baskel/Assert.h>

#include <gtest/gtest.h>

namespace {

int s_asserts = 0;
int s_interruptPolls = 0;
int s_stopAfterPolls = 0;

void CountAssert(int, const char*)
{
    ++s_asserts;
}

BOOL StopAfterSomePolls()
{
    ++s_interruptPolls;
    // The count rises before the comparison: with s_stopAfterPolls at 1 the first poll answers
    // FALSE (1 > 1) and the second TRUE (2 > 1).
    return s_interruptPolls > s_stopAfterPolls;
}

// A strip of `faces` triangles in the z = 0 plane.
Mesh Strip(int faces)
{
    Mesh m;
    m.setNumVerts(faces + 2);
    for (int i = 0; i < faces + 2; ++i) {
        // Zigzags between y = 0 and y = 1; three faces give (0,0), (0,1), (1,0), (1,1), (2,0).
        m.setVert(i, Point3(float(i / 2), float(i % 2), 0.0f));
    }
    m.setNumFaces(faces);
    for (int f = 0; f < faces; ++f) {
        Face face;
        // Alternate the winding so every normal points along +z.
        f % 2 == 0 ? face.setVerts(f, f + 2, f + 1) : face.setVerts(f, f + 1, f + 2);
        m.setFace(f, face);
    }
    return m;
}

TEST(VertaneMesh, CopiesAreDeepAndKeepVerticesFacesAndMaterialIds)
{
    Mesh a = Strip(3);
    a.setFaceMtlIndex(1, 7);
    Mesh b;
    b = a;
    // Changes the source after the assignment, so storage shared with b would show up below.
    a.setVert(0, Point3(9.0f, 9.0f, 9.0f));
    a.setFaceMtlIndex(1, 2);
    EXPECT_EQ(5, b.getNumVerts());
    EXPECT_EQ(3, b.getNumFaces());
    EXPECT_EQ(0.0f, b.getVert(0).x);
    EXPECT_EQ(7, b.getFaceMtlIndex(1));
    EXPECT_EQ(2u, b.getFace(1).getVert(1));

    // Growing with keep preserves the old part and zeroes the new one.
    b.setNumVerts(7, TRUE);
    EXPECT_EQ(1.0f, b.getVert(2).x);
    EXPECT_EQ(0.0f, b.getVert(6).y);
    Mesh c(b);
    EXPECT_EQ(7, c.getNumVerts());
}

TEST(VertaneMesh, BadIndicesAndCountsAreReportedAndChangeNothing)
{
    AssertHook old = SetAssertHook(CountAssert);
    s_asserts = 0;
    Mesh m = Strip(2);
    m.setVert(4, Point3(1.0f, 1.0f, 1.0f));
    m.setVert(-1, Point3(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(0.0f, m.getVert(99).x);
    EXPECT_EQ(0, m.getFaceMtlIndex(2));
    EXPECT_FALSE(m.setNumFaces(-3));
    EXPECT_EQ(2, m.getNumFaces());
    // One report each from the two setVert calls, getVert, getFaceMtlIndex and setNumFaces.
    EXPECT_EQ(5, s_asserts);
    SetAssertHook(old);
}

// The map channel: made with its map vertices, a map face for each face
// that follows the faces' count, copied deeply, and removed with a count
// of 0; bad indices and counts are reported and change nothing.
TEST(VertaneMesh, TheMapChannelFollowsTheFacesAndIsCopiedDeeply)
{
    Mesh a = Strip(2);
    EXPECT_FALSE(a.hasMapChannel());
    EXPECT_EQ(nullptr, a.mapFaces());
    ASSERT_TRUE(a.setNumMapVerts(3));
    EXPECT_TRUE(a.hasMapChannel());
    a.setMapVert(2, Point3(0.25f, 0.75f, 0.0f));
    MapFace f;
    f.setMapVerts(2, 1, 0);
    a.setMapFace(1, f);
    // Face 0 was never set, so its zeros come from making the channel.
    EXPECT_EQ(0u, a.getMapFace(0).t[2]);

    Mesh b(a);
    a.setMapVert(2, Point3(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(0.75f, b.getMapVert(2).y);
    EXPECT_EQ(2u, b.getMapFace(1).t[0]);

    b.setNumFaces(4, TRUE);
    EXPECT_EQ(2u, b.getMapFace(1).t[0]);
    EXPECT_EQ(0u, b.getMapFace(3).t[0]);
    b.setNumMapVerts(5, TRUE);
    EXPECT_EQ(0.25f, b.getMapVert(2).x);

    AssertHook old = SetAssertHook(CountAssert);
    s_asserts = 0;
    EXPECT_FALSE(b.setNumMapVerts(-1));
    b.setMapVert(5, Point3(1.0f, 1.0f, 1.0f));
    b.setMapFace(4, f);
    EXPECT_EQ(0u, b.getMapFace(-1).t[0]);
    EXPECT_EQ(4, s_asserts);
    EXPECT_EQ(5, b.getNumMapVerts());

    EXPECT_TRUE(b.setNumMapVerts(0));
    EXPECT_FALSE(b.hasMapChannel());
    EXPECT_EQ(nullptr, b.mapFaces());
    b.setMapFace(0, f);
    // The count was not reset since the four reports above; without a channel even face 0 is a bad
    // index.
    EXPECT_EQ(5, s_asserts);
    SetAssertHook(old);
}

TEST(VertaneMesh, NormalsPollTheInterruptAndStopWhenAsked)
{
    Mesh m = Strip(200);
    setMeshIntrFunc(nullptr);
    ASSERT_TRUE(m.buildNormals());
    EXPECT_EQ(1.0f, m.getFaceNormal(0).z);
    EXPECT_EQ(1.0f, m.getFaceNormal(199).z);

    s_interruptPolls = 0;
    s_stopAfterPolls = 1000;
    setMeshIntrFunc(StopAfterSomePolls);
    EXPECT_TRUE(m.buildNormals());
    EXPECT_GT(s_interruptPolls, 1);

    s_interruptPolls = 0;
    s_stopAfterPolls = 1;
    EXPECT_FALSE(m.buildNormals());
    EXPECT_FALSE(m.normalsValid());
    // The second poll is the first to answer TRUE, and no poll may follow it.
    EXPECT_EQ(2, s_interruptPolls);
    setMeshIntrFunc(nullptr);
}

} // namespace
