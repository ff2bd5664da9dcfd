// Scene-file chunks of the core's mesh and dummy objects and of the shadow
// map type: round trips through the in-memory chunk stream, and damaged
// chunks that must be refused without touching what was there.
#include <orvane/TriObject.h>
#include <orvane/builtin/SoundObj.h>
#include <orvane/testing/MemoryChunks.h>

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <vector>

namespace {

std::vector<BYTE> SavedObject(ReferenceTarget* obj)
{
    MemorySave save;
    EXPECT_EQ(obj->Save(&save), IO_OK);
    return save.bytes;
}

// A strip of `quads` quads: 2 * (quads + 1) vertices, two faces per quad,
// each face with its own smoothing group and material id.
TriObject* Strip(int quads)
{
    TriObject* tri = CreateNewTriObject();
    Mesh& m = tri->GetMesh();
    m.setNumVerts(2 * (quads + 1));
    m.setNumFaces(2 * quads);
    for (int i = 0; i <= quads; ++i) {
        m.setVert(2 * i, Point3(float(i), 0.0f, 0.5f * i));
        m.setVert(2 * i + 1, Point3(float(i), 1.0f, -0.25f * i));
    }
    for (int q = 0; q < quads; ++q) {
        for (int half = 0; half < 2; ++half) {
            Face f;
            const DWORD a = 2 * q;
            if (half == 0)
                f.setVerts(a, a + 2, a + 3);
            else
                f.setVerts(a, a + 3, a + 1);
            f.smGroup = DWORD(1) << (q % 32);
            f.setMatID(static_cast<MtlID>(q % 7));
            m.setFace(2 * q + half, f);
        }
    }
    return tri;
}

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
}

TEST(MeshFiles, MeshesComeBackAcrossWriteBlocks)
{
    // 0 quads: an empty mesh; 3000 quads: more records than one write block.
    for (int quads : {0, 1, 3000}) {
        SCOPED_TRACE(quads);
        TriObject* tri = Strip(quads);
        TriObject* back = Strip(2); // replaced by the load
        MemoryLoad load(SavedObject(tri));
        ASSERT_EQ(back->Load(&load), IO_OK);
        ExpectSameMesh(tri->GetMesh(), back->GetMesh());
        tri->DeleteThis();
        back->DeleteThis();
    }
}

TEST(MeshFiles, AFailedWriteFailsTheSave)
{
    TriObject* tri = Strip(3000);
    for (int failFrom : {0, 1, 2, 3}) {
        MemorySave save;
        save.failFromWrite = failFrom;
        EXPECT_EQ(tri->Save(&save), IO_ERROR) << failFrom;
        EXPECT_EQ(save.ChunkDepth(), 0) << "chunks stay balanced";
    }
    tri->DeleteThis();
}

std::vector<BYTE> U32s(std::initializer_list<DWORD> values)
{
    std::vector<BYTE> out;
    for (DWORD v : values)
        AppendU32LE(out, v);
    return out;
}

TEST(MeshFiles, DamagedMeshesAreRefusedAndTheMeshIsKept)
{
    TriObject* one = Strip(1); // 4 vertices, 2 faces
    const Chunks good = ChunksIn(SavedObject(one));
    one->DeleteThis();
    ASSERT_EQ(good.size(), 3u);
    const Chunk counts = good[0], verts = good[1], faces = good[2];
    Chunk faceOutside = faces;
    faceOutside.data[0] = 4; // the first face's first vertex: past the four
    Chunk shortVerts = verts;
    shortVerts.data.resize(shortVerts.data.size() - 12);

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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TriObject* back = Strip(2);
        TriObject* expected = Strip(2);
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
    remap->DeleteThis();
    EXPECT_EQ(clone->GetColor(), dummy->GetColor());
    clone->DeleteThis();

    Chunks cut = ChunksIn(SavedObject(dummy));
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
    EXPECT_EQ(back->GetMapBias(0), 0.25f);
    EXPECT_EQ(back->GetMapRange(0), 7.5f);

    const USHORT id = ChunksIn(SavedObject(shadow)).at(0).id;
    std::vector<BYTE> wild;
    AppendU32LE(wild, 0x7FFFFFFF);
    const float negative = -3.0f;
    DWORD bits = 0;
    std::memcpy(&bits, &negative, sizeof bits);
    AppendU32LE(wild, bits);
    AppendU32LE(wild, bits);
    MemoryLoad clamped(Chunks{{id, wild}});
    ASSERT_EQ(back->Load(&clamped), IO_OK);
    EXPECT_EQ(back->GetMapSize(0), 8192);
    EXPECT_EQ(back->GetMapBias(0), 0.0f);
    EXPECT_EQ(back->GetMapRange(0), 0.0f);

    wild.pop_back();
    MemoryLoad cut(Chunks{{id, wild}});
    EXPECT_EQ(back->Load(&cut), IO_ERROR);
    EXPECT_EQ(back->GetMapSize(0), 8192);
    shadow->DeleteThis();
    back->DeleteThis();
}

} // namespace
