/*
 * Checks that derived objects and track view nodes come back from their saved chunks as they were,
 * and that damaged chunks are refused without changing the object. A test saves into a MemorySave
 * and feeds its bytes, or an altered copy of its chunks, to a MemoryLoad. References are not part
 * of the chunks: the derived object gets them as a separate list, and a loaded track view node
 * starts with empty slots. Polygon counting and the wrapping of an object in a derived object are
 * covered as well.
 */
#include <orvane/TriObject.h>
#include <orvane/builtin/DefaultControls.h>
#include <orvane/builtin/TrackViewNode.h>
#include <orvane/testing/MemoryChunks.h>

#include <gtest/gtest.h>

namespace {

// Changes nothing, so a modifier is recognised here by its address alone.
class NoOpModifier : public Modifier {
  public:
    void ModifyObject(TimeValue, ModContext&, ObjectState*, INode*) override {}
    RefTargetHandle Clone(RemapDir&) override { return new NoOpModifier; }
};

// A derived object of a mesh with two modifiers, the top one with a
// transform and box in its context.
DerivedObject* TwoModifierStack(Modifier** top, Modifier** bottom)
{
    DerivedObject* d = CreateDerivedObject(CreateNewTriObject());
    *bottom = new NoOpModifier;
    *top = new NoOpModifier;
    // Each AddModifier puts its modifier on top, so this one ends at index 1 and the next at index
    // 0. It is given no context data, which the tests use to tell the two contexts apart.
    d->AddModifier(*bottom);
    Matrix3 tm;
    tm.SetTrans(Point3(1.0f, 2.0f, 3.0f));
    d->AddModifier(*top, new ModContext(new Matrix3(tm), new Box3(Point3(-1, -1, -1), Point3(1, 1, 1))));
    return d;
}

TEST(DerivedObjectFiles, ModifiersAndContextsComeBackInStackOrder)
{
    Modifier *top, *bottom;
    DerivedObject* d = TwoModifierStack(&top, &bottom);
    std::vector<RefTargetHandle> refs;
    d->SaveGetRefs(refs);
    // The list runs from the base object through the modifiers, top to bottom, and the load needs
    // it in the same order.
    ASSERT_EQ(refs.size(), 3u);
    EXPECT_EQ(refs[0], d->GetObjRef());
    EXPECT_EQ(refs[1], top);
    EXPECT_EQ(refs[2], bottom);
    MemorySave save;
    ASSERT_EQ(d->Save(&save), IO_OK);

    auto* back = new GenDerivedObject;
    MemoryLoad load(save.bytes);
    // The saved list is handed straight back, so both objects share the same mesh and modifiers
    // and can be compared by pointer.
    ASSERT_EQ(back->LoadAndSetRefs(&load, refs), IO_OK);
    ASSERT_EQ(back->NumModifiers(), 2);
    EXPECT_EQ(back->GetModifier(0), top);
    EXPECT_EQ(back->GetModifier(1), bottom);
    ASSERT_NE(back->GetModContext(0)->tm, nullptr);
    EXPECT_TRUE(back->GetModContext(0)->tm->GetTrans() == Point3(1.0f, 2.0f, 3.0f));
    EXPECT_TRUE(back->GetModContext(0)->box->pmax == Point3(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(back->GetModContext(1)->tm, nullptr);
    EXPECT_EQ(back->GetObjRef(), d->GetObjRef());

    // A modifier the file could not give yet is left out with its context.
    auto* partial = new GenDerivedObject;
    MemoryLoad again(save.bytes);
    // With the top modifier missing, the bottom one moves up to index 0. It has to bring its own
    // empty context along, not the matrix saved for the top one.
    ASSERT_EQ(partial->LoadAndSetRefs(&again, {refs[0], nullptr, refs[2]}), IO_OK);
    ASSERT_EQ(partial->NumModifiers(), 1);
    EXPECT_EQ(partial->GetModifier(0), bottom);
    EXPECT_EQ(partial->GetModContext(0)->tm, nullptr);

    // A context chunk cut short fails the load and sets nothing.
    Chunks cut = save.TopChunks();
    cut[0].data.resize(10);
    auto* damaged = new GenDerivedObject;
    MemoryLoad bad(cut);
    EXPECT_EQ(damaged->LoadAndSetRefs(&bad, refs), IO_ERROR);
    EXPECT_EQ(damaged->NumModifiers(), 0);
    EXPECT_EQ(damaged->GetObjRef(), nullptr);

    for (ReferenceTarget* t : {static_cast<ReferenceTarget*>(damaged), static_cast<ReferenceTarget*>(partial),
                               static_cast<ReferenceTarget*>(back), static_cast<ReferenceTarget*>(d)}) {
        // The objects share their references, so each lets go of its own before it is deleted.
        t->DeleteAllRefsFromMe();
        t->DeleteThis();
    }
}

TEST(DerivedObjectFiles, PolygonCountsAndWrapping)
{
    TriObject* tri = CreateNewTriObject();
    tri->GetMesh().setNumVerts(8);
    tri->GetMesh().setNumFaces(12);
    DerivedObject* d = MakeObjectDerivedObject(tri);
    // An object that is already derived is returned as it is, not wrapped a second time.
    EXPECT_EQ(MakeObjectDerivedObject(d), d);
    // Starting at -1 shows that the counts were really written.
    int faces = -1, verts = -1;
    GetPolygonCount(0, d, faces, verts);
    EXPECT_EQ(faces, 12);
    EXPECT_EQ(verts, 8);

    auto* dummy = new DummyObject;
    GetPolygonCount(0, dummy, faces, verts);
    EXPECT_EQ(faces, 0);
    EXPECT_EQ(verts, 0);
    GetPolygonCount(0, nullptr, faces, verts);
    EXPECT_EQ(faces, 0);
    dummy->DeleteThis();
    d->DeleteAllRefsFromMe();
    d->DeleteThis();
}

TEST(TrackViewNodes, EntriesByIdSaveTheirNamesAndRefuseDamage)
{
    ITrackViewNode* root = CreateITrackViewNode(TRUE);
    ITrackViewNode* sub = CreateITrackViewNode();
    const Class_ID subId(0xB27E9F2A, 0x73FAD370);
    EXPECT_EQ(root->AddNode(sub, "Particles", subId), 0);
    EXPECT_EQ(sub->AddController(NewDefaultFloatController(), "Speed", Class_ID(1, 0)), 0);
    Control* refused = NewDefaultPoint3Controller();
    EXPECT_EQ(sub->AddController(refused, "Spin", Class_ID(1, 0)), -1) << "ids are unique";
    refused->DeleteThis(); // a refused entry stays the caller's
    // The last argument inserts at the front, so "Speed" moves from index 0 to 1.
    EXPECT_EQ(sub->AddController(NewDefaultPositionController(), "Place", Class_ID(2, 0), 0), 0);
    EXPECT_EQ(root->FindItem(subId), 0);
    EXPECT_EQ(root->GetNode(0), sub);
    EXPECT_EQ(root->GetController(0), nullptr);
    EXPECT_STREQ(sub->GetName(1), "Speed");
    EXPECT_STREQ(sub->SubAnimName(0).data(), "Place");

    MemorySave save;
    ASSERT_EQ(sub->Save(&save), IO_OK);
    ITrackViewNode* back = CreateITrackViewNode();
    MemoryLoad load(save.bytes);
    ASSERT_EQ(back->Load(&load), IO_OK);
    ASSERT_EQ(back->NumItems(), 2);
    EXPECT_EQ(back->FindItem(Class_ID(1, 0)), 1);
    EXPECT_STREQ(back->GetName(0), "Place");
    EXPECT_EQ(back->GetReference(0), nullptr) << "the loader fills the slots";

    Chunks lying = save.TopChunks();
    lying[0].data[4] = 0xFF; // entry count far beyond the chunk
    MemoryLoad bad(lying);
    EXPECT_EQ(back->Load(&bad), IO_ERROR);
    // The refused load leaves the two entries of the earlier one in place.
    EXPECT_EQ(back->NumItems(), 2);

    // Entry and reference slot go together, so the two counts stay equal.
    sub->RemoveItem(Class_ID(1, 0));
    EXPECT_EQ(sub->NumItems(), 1);
    EXPECT_EQ(sub->NumRefs(), 1);
    back->DeleteThis();
    root->DeleteAllRefsFromMe(); // takes the sub-node and its controllers along
    root->DeleteThis();
}

} // namespace
