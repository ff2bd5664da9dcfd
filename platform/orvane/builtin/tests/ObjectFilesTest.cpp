// Scene-file chunks of the core's mesh and dummy objects and of the shadow
// map type: round trips through the in-memory chunk stream, and damaged
// chunks that must be refused without touching what was there.
#include <orvane/TriObject.h>
#include <orvane/builtin/SoundObj.h>
#include <orvane/testing/MemoryChunks.h>

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

// A failed save is only a non-fatal expectation here, so the caller still gets whatever bytes were
// written and fails later on its own checks.
std::vector<BYTE> SavedObject(ReferenceTarget* obj)
{
    MemorySave save;
    EXPECT_EQ(obj->Save(&save), IO_OK);
    return save.bytes;
}

// A strip of `quads` quads: 2 * (quads + 1) vertices, two faces per quad,
// each face with its own smoothing group and material id and the quad's
// diagonal hidden; `mapped`, with a map channel of a map vertex per vertex.
TriObject* Strip(int quads, bool mapped = false)
{
    TriObject* tri = CreateNewTriObject();
    Mesh& m = tri->GetMesh();
    // Sizes are set before any vertex or face is stored by index. A strip of 0 quads still gets
    // two vertices but no faces, and `mapped` has no effect on it.
    m.setNumVerts(2 * (quads + 1));
    m.setNumFaces(2 * quads);
    for (int i = 0; i <= quads; ++i) {
        // The two vertices of a column get different heights, so swapped or shifted records show
        // up as unequal points. Column 2 gives (2, 0, 1) and (2, 1, -0.5).
        m.setVert(2 * i, Point3(float(i), 0.0f, 0.5f * i));
        m.setVert(2 * i + 1, Point3(float(i), 1.0f, -0.25f * i));
    }
    for (int q = 0; q < quads; ++q) {
        for (int half = 0; half < 2; ++half) {
            Face f;
            // The quad's left column is a, a + 1 and its right column a + 2, a + 3. Quad 1 has a =
            // 2 and gives the faces (2, 4, 5) and (2, 5, 3), which share the diagonal 2-5.
            const DWORD a = 2 * q;
            if (half == 0)
                f.setVerts(a, a + 2, a + 3);
            else
                f.setVerts(a, a + 3, a + 1);
            // The remainder keeps the shift below the 32 bits of the mask, so quad 32 uses bit 0
            // again.
            f.smGroup = DWORD(1) << (q % 32);
            f.setMatID(static_cast<MtlID>(q % 7));
            // The diagonal is the closing edge (a + 3 back to a) of the first face but the opening
            // edge (a to a + 3) of the second, hence edge 2 for one and edge 0 for the other.
            f.setEdgeVis(half == 0 ? 2 : 0, FALSE);
            m.setFace(2 * q + half, f);
        }
    }
    // The `quads > 0` test also keeps the division by `quads` below from dividing by zero.
    if (mapped && quads > 0) {
        m.setNumMapVerts(m.getNumVerts());
        // Integer division i / 2 gives the column and i % 2 the side: with 2 quads, vertex 3 maps
        // to (0.5, 1, 0).
        for (int i = 0; i < m.getNumVerts(); ++i)
            m.setMapVert(i, Point3(float(i / 2) / quads, float(i % 2), 0.0f));
        for (int f = 0; f < m.getNumFaces(); ++f) {
            // There is one map vertex per vertex in the same order, so a map face can reuse the
            // corner indices of its face.
            const Face face = m.getFace(f);
            MapFace mapFace;
            mapFace.setMapVerts(face.v[0], face.v[1], face.v[2]);
            m.setMapFace(f, mapFace);
        }
    }
    return tri;
}

// The counts are asserted first so that the loops below index both meshes within range. A failed
// ASSERT leaves only this helper; the calling test goes on and still reaches its own clean-up.
void ExpectSameMesh(Mesh& a, Mesh& b)
{
    ASSERT_EQ(a.getNumVerts(), b.getNumVerts());
    ASSERT_EQ(a.getNumFaces(), b.getNumFaces());
    for (int i = 0; i < a.getNumVerts(); ++i)
        ASSERT_TRUE(a.getVert(i) == b.getVert(i)) << "vertex " << i;
    for (int f = 0; f < a.getNumFaces(); ++f) {
        const Face fa = a.getFace(f), fb = b.getFace(f);
        for (int k = 0; k < 3; ++k)
            ASSERT_EQ(fa.v[k], fb.v[k]) << "face " << f;
        ASSERT_EQ(fa.smGroup, fb.smGroup) << "face " << f;
        ASSERT_EQ(fa.flags, fb.flags) << "face " << f;
    }
    ASSERT_EQ(a.getNumMapVerts(), b.getNumMapVerts());
    for (int i = 0; i < a.getNumMapVerts(); ++i)
        ASSERT_TRUE(a.getMapVert(i) == b.getMapVert(i)) << "map vertex " << i;
    // The channel test is part of the loop condition, so no map face is read from a mesh without a
    // channel.
    for (int f = 0; a.hasMapChannel() && f < a.getNumFaces(); ++f) {
        for (int k = 0; k < 3; ++k)
            ASSERT_EQ(a.getMapFace(f).t[k], b.getMapFace(f).t[k]) << "map face " << f;
    }
}

TEST(MeshFiles, MeshesComeBackAcrossWriteBlocks)
{
    // 0 quads: an empty mesh; 3000 quads: more records than one write block;
    // with and without a map channel, loaded over a mesh that has one.
    for (bool mapped : {false, true}) {
        // The 3000 quads make 6002 vertices and 6000 faces.
        for (int quads : {0, 1, 3000}) {
            SCOPED_TRACE(std::to_string(quads) + (mapped ? " mapped" : ""));
            TriObject* tri = Strip(quads, mapped);
            // The target has 6 vertices and 4 faces, counts that no loaded strip shares, so
            // anything left over from it fails the comparison. In the unmapped cases the load must
            // also take its map channel away.
            TriObject* back = Strip(2, true); // replaced by the load
            MemoryLoad load(SavedObject(tri));
            ASSERT_EQ(back->Load(&load), IO_OK);
            ExpectSameMesh(tri->GetMesh(), back->GetMesh());
            tri->DeleteThis();
            back->DeleteThis();
        }
    }
}

// A file written before the map channel (its three mesh chunks alone)
// loads without one; one written now keeps the channel in chunks of its
// own after them, which earlier readers skip.
TEST(MeshFiles, TheMapChannelTakesChunksOfItsOwnAfterTheMesh)
{
    TriObject* tri = Strip(1, true);
    const Chunks chunks = ChunksIn(SavedObject(tri));
    // The order is counts, vertices, faces, then map count, map vertices, map faces. Taking the
    // first three therefore gives a complete mesh without a channel.
    ASSERT_EQ(6u, chunks.size());
    const Chunks older(chunks.begin(), chunks.begin() + 3);
    TriObject* back = Strip(2, true);
    MemoryLoad load(older);
    ASSERT_EQ(back->Load(&load), IO_OK);
    EXPECT_FALSE(back->GetMesh().hasMapChannel());
    // The target started with 6 vertices and a channel, so 4 vertices and no channel prove that
    // the load replaced it instead of merging into it.
    EXPECT_EQ(4, back->GetMesh().getNumVerts());
    EXPECT_FALSE(back->GetMesh().getFace(0).getEdgeVis(2));
    tri->DeleteThis();
    back->DeleteThis();
}

TEST(MeshFiles, AFailedWriteFailsTheSave)
{
    TriObject* tri = Strip(3000);
    // Each pass uses a fresh stream and lets the failure start at a different write. Whatever the
    // point of failure, the save must report it and still close each chunk it opened, or the depth
    // would not return to 0.
    for (int failFrom : {0, 1, 2, 3}) {
        MemorySave save;
        save.failFromWrite = failFrom;
        EXPECT_EQ(tri->Save(&save), IO_ERROR) << failFrom;
        EXPECT_EQ(save.ChunkDepth(), 0) << "chunks stay balanced";
    }
    tri->DeleteThis();
}

// Builds chunk data by hand, four bytes per value with the low byte first. U32s({4}) is thus 4
// bytes long, half of the two-value counts chunk it replaces in a case below.
std::vector<BYTE> U32s(std::initializer_list<DWORD> values)
{
    std::vector<BYTE> out;
    for (DWORD v : values)
        AppendU32LE(out, v);
    return out;
}

TEST(MeshFiles, DamagedMeshesAreRefusedAndTheMeshIsKept)
{
    TriObject* one = Strip(1, true); // 4 vertices, 2 faces, 4 map vertices
    // These valid chunks are the stock for the cases below, which damage copies of them, so a
    // refusal can be traced to the one thing that was changed.
    const Chunks good = ChunksIn(SavedObject(one));
    one->DeleteThis();
    ASSERT_EQ(good.size(), 6u);
    const Chunk counts = good[0], verts = good[1], faces = good[2];
    const Chunk mapCount = good[3], mapVerts = good[4], mapFaces = good[5];
    Chunk mapOutside = mapFaces;
    // Byte 4 is the low byte of the second 32-bit index, so the map face (0, 2, 3) becomes (0, 4,
    // 3) while the valid indices are 0 to 3.
    mapOutside.data[4] = 4; // the first map face's second corner: past the four
    Chunk shortMapVerts = mapVerts;
    // Twelve bytes are one point of three floats: three map vertices remain while the count chunk
    // still announces four.
    shortMapVerts.data.resize(shortMapVerts.data.size() - 12);
    Chunk faceOutside = faces;
    faceOutside.data[0] = 4; // the first face's first vertex: past the four
    Chunk shortVerts = verts;
    shortVerts.data.resize(shortVerts.data.size() - 12);

    // Order, presence, exact size and index range are each broken in turn. In the map channel
    // cases that begin with counts, vertices and faces, the mesh itself is sound, yet the whole
    // load must fail, not just the channel. The huge counts are the largest int: at 12 bytes a
    // vertex they ask for 25,769,803,764 bytes, which overflows a 32-bit size. A count of
    // 0x80000000 no longer fits an int at all.
    struct Case {
        const char* what;
        Chunks chunks;
    } cases[] = {
        {"counts chunk short", {{counts.id, U32s({4})}, verts, faces}},
        {"one vertex missing", {counts, shortVerts, faces}},
        {"one face byte too many",
         {counts,
          verts,
          {faces.id,
           [&faces] {
               // Works on a copy so that `faces` stays intact for the later cases. A surplus byte
               // must be refused just like a missing one.
               auto d = faces.data;
               d.push_back(0);
               return d;
           }()}}},
        {"a face names a vertex past the mesh", {counts, verts, faceOutside}},
        {"vertices before the counts", {verts, counts, faces}},
        {"counts twice", {counts, verts, counts, faces}},
        {"vertex table missing", {counts, faces}},
        {"face table missing", {counts, verts}},
        {"huge counts, few bytes", {{counts.id, U32s({0x7FFFFFFF, 0x7FFFFFFF})}, verts, faces}},
        {"counts past int", {{counts.id, U32s({0x80000000, 2})}, verts, faces}},
        {"a map face names a map vertex past the channel", {counts, verts, faces, mapCount, mapVerts, mapOutside}},
        {"map vertices missing", {counts, verts, faces, mapCount, mapFaces}},
        {"map faces missing", {counts, verts, faces, mapCount, mapVerts}},
        {"map vertices before their count", {counts, verts, faces, mapVerts, mapCount, mapFaces}},
        {"map count before the counts", {mapCount, counts, verts, faces, mapVerts, mapFaces}},
        {"one map vertex missing", {counts, verts, faces, mapCount, shortMapVerts, mapFaces}},
        {"huge map count, few bytes", {counts, verts, faces, {mapCount.id, U32s({0x7FFFFFFF})}, mapVerts, mapFaces}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Two identical strips are built for each case; only one goes through the load, and the
        // other shows what must be left afterwards, map channel included.
        TriObject* back = Strip(2, true);
        TriObject* expected = Strip(2, true);
        MemoryLoad load(c.chunks);
        EXPECT_EQ(back->Load(&load), IO_ERROR);
        ExpectSameMesh(back->GetMesh(), expected->GetMesh());
        back->DeleteThis();
        expected->DeleteThis();
    }
}

TEST(DummyFiles, BoxAndColourComeBackAndACloneKeepsThem)
{
    auto* dummy = new DummyObject;
    // Six different coordinates, like the three different colour components below, make a swapped
    // or repeated value visible.
    dummy->SetBox(Box3(Point3(-1.0f, -2.0f, -3.0f), Point3(4.0f, 5.0f, 6.0f)));
    dummy->SetColor(RGB(10, 200, 30));
    auto* back = new DummyObject;
    MemoryLoad load(SavedObject(dummy));
    ASSERT_EQ(back->Load(&load), IO_OK);
    EXPECT_TRUE(back->GetBox().pmin == dummy->GetBox().pmin);
    EXPECT_TRUE(back->GetBox().pmax == dummy->GetBox().pmax);
    EXPECT_EQ(back->GetColor(), dummy->GetColor());

    RemapDir* remap = NewRemapDir();
    auto* clone = static_cast<DummyObject*>(dummy->Clone(*remap));
    // The directory is released before the clone is looked at, so the clone must not depend on it.
    remap->DeleteThis();
    EXPECT_EQ(clone->GetColor(), dummy->GetColor());
    clone->DeleteThis();

    Chunks cut = ChunksIn(SavedObject(dummy));
    // One byte less must make the load fail before it changes anything: `kept` still has the
    // colour a new dummy starts with.
    cut[0].data.pop_back();
    auto* kept = new DummyObject;
    MemoryLoad bad(cut);
    EXPECT_EQ(kept->Load(&bad), IO_ERROR);
    EXPECT_EQ(kept->GetColor(), DWORD(DummyObject::kDummyNoColor));
    dummy->DeleteThis();
    back->DeleteThis();
    kept->DeleteThis();
}

TEST(ShadowMapFiles, SettingsComeBackAndStoredValuesAreKeptInRange)
{
    ShadowType* shadow = NewDefaultShadowMapType();
    shadow->SetMapSize(0, 1024);
    shadow->SetMapBias(0, 0.25f);
    shadow->SetMapRange(0, 7.5f);
    ShadowType* back = NewDefaultShadowMapType();
    MemoryLoad load(SavedObject(shadow));
    ASSERT_EQ(back->Load(&load), IO_OK);
    EXPECT_EQ(back->GetMapSize(0), 1024);
    // Exact comparison is right here because 0.25 and 7.5 have exact binary forms and are meant to
    // come back unchanged.
    EXPECT_EQ(back->GetMapBias(0), 0.25f);
    EXPECT_EQ(back->GetMapRange(0), 7.5f);

    // The id is taken from a real save, so the handmade chunks below are recognised by the loader.
    const USHORT id = ChunksIn(SavedObject(shadow)).at(0).id;
    std::vector<BYTE> wild;
    AppendU32LE(wild, 0x7FFFFFFF);
    const float negative = -3.0f;
    DWORD bits = 0;
    // Copies the bit pattern of the float, since a cast would convert the value instead, and -3
    // has no unsigned counterpart.
    std::memcpy(&bits, &negative, sizeof bits);
    AppendU32LE(wild, bits);
    AppendU32LE(wild, bits);
    MemoryLoad clamped(Chunks{{id, wild}});
    // Unlike a chunk of the wrong length, out-of-range values do not fail the load. The size
    // 0x7FFFFFFF is cut to 8192, and the bias and range of -3 are raised to 0.
    ASSERT_EQ(back->Load(&clamped), IO_OK);
    EXPECT_EQ(back->GetMapSize(0), 8192);
    EXPECT_EQ(back->GetMapBias(0), 0.0f);
    EXPECT_EQ(back->GetMapRange(0), 0.0f);

    // Leaves 11 of the 12 bytes that the three settings need.
    wild.pop_back();
    MemoryLoad cut(Chunks{{id, wild}});
    EXPECT_EQ(back->Load(&cut), IO_ERROR);
    EXPECT_EQ(back->GetMapSize(0), 8192);
    shadow->DeleteThis();
    back->DeleteThis();
}

} // namespace
