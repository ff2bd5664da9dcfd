// The instance query: who counts as a user of an object, through the C++
// entry and through the published core interface.
#include <orvane/CoreInterface.h>
#include <orvane/FunctionPublishing.h>
#include <orvane/Reference.h>
#include <orvane/services/InstanceQuery.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

// A reference maker and target in one, with its superclass and slot count set per object, so a
// single class can play the shared object, a node, a holder or a derived object.
class Thing : public ReferenceTarget {
  public:
    explicit Thing(SClass_ID sclass = GEOMOBJECT_CLASS_ID, int slots = 2) : m_sclass(sclass), m_refs(slots, nullptr) {}
    SClass_ID SuperClassID() override { return m_sclass; }
    int NumRefs() override { return static_cast<int>(m_refs.size()); }
    RefTargetHandle GetReference(int i) override { return m_refs[i]; }
    void SetReference(int i, RefTargetHandle t) override { m_refs[i] = t; }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
    // One switch for all references this object makes: FALSE turns it into a weak user.
    BOOL IsRealDependency(ReferenceTarget*) override { return m_real; }
    void DeleteThis() override { delete this; }
    // The scene below deletes every object itself.
    void MaybeAutoDelete() override {}

    BOOL m_real = TRUE;

  private:
    SClass_ID m_sclass;
    std::vector<RefTargetHandle> m_refs;
};

// Owns the makers and the target; drops every reference at the end.
struct Scene {
    // Two passes are needed. The shared object is made first, so a single loop would delete it
    // while later makers still refer to it.
    ~Scene()
    {
        for (Thing* maker : makers)
            maker->DeleteAllRefsFromMe();
        for (Thing* maker : makers)
            maker->DeleteThis();
    }
    // The scene keeps ownership. The returned pointer stays valid as more makers are added,
    // because the vector stores pointers and not the objects.
    Thing* Maker(SClass_ID sclass = NODE_CLASS_ID)
    {
        makers.push_back(new Thing(sclass));
        return makers.back();
    }
    std::vector<Thing*> makers;
};

TEST(InstanceQuery, CountsDistinctRealUsers)
{
    InstanceQuery* query = GetInstanceQuery();
    ASSERT_NE(query, nullptr);
    EXPECT_FALSE(query->IsInstanced(nullptr));

    Scene scene;
    Thing* shared = scene.Maker(GEOMOBJECT_CLASS_ID);
    Thing* first = scene.Maker();
    EXPECT_FALSE(query->IsInstanced(shared)) << "no user";
    first->MakeRefByID(FOREVER, 0, shared);
    // A second reference from the same maker: counting references would give 2 here, counting
    // distinct makers gives 1.
    first->MakeRefByID(FOREVER, 1, shared);
    EXPECT_FALSE(query->IsInstanced(shared)) << "one maker in two slots is one user";

    Thing* holder = scene.Maker(SYSTEM_HOLDER_CLASS_ID);
    holder->MakeRefByID(FOREVER, 0, shared);
    Thing* weak = scene.Maker();
    weak->m_real = FALSE;
    weak->MakeRefByID(FOREVER, 0, shared);
    EXPECT_FALSE(query->IsInstanced(shared)) << "holders and weak references do not count";

    Thing* second = scene.Maker();
    // Now two real users exist, first and second, and the answer turns true. Dropping this
    // reference brings the count back to one, so the query follows the current references.
    second->MakeRefByID(FOREVER, 0, shared);
    EXPECT_TRUE(query->IsInstanced(shared));
    second->DeleteReference(0);
    EXPECT_FALSE(query->IsInstanced(shared));
}

TEST(InstanceQuery, PublishedUnderItsCoreId)
{
    FPInterface* fpi = GetCOREInterface(INSTANCE_QUERY_INTERFACE_ID);
    ASSERT_NE(fpi, nullptr);

    Scene scene;
    Thing* shared = scene.Maker(OSM_CLASS_ID);
    scene.Maker(GEN_DERIVOB_CLASS_ID)->MakeRefByID(FOREVER, 0, shared);
    // Two separate derived objects share the modifier, so the expected answer is TRUE with users
    // that are not nodes.
    scene.Maker(GEN_DERIVOB_CLASS_ID)->MakeRefByID(FOREVER, 0, shared);

    FunctionID fid = fpi->FindFn("isInstanced");
    ASSERT_EQ(fid, INSTANCE_QUERY_FN_IS_INSTANCED);
    FPParams params;
    FPValue arg;
    // The cast passes the base pointer that the TYPE_REFTARG tag announces, not a Thing pointer.
    arg.Load(TYPE_REFTARG, static_cast<ReferenceTarget*>(shared));
    params.Add(arg);
    FPValue result;
    EXPECT_EQ(fpi->Invoke(fid, result, &params), FPS_OK);
    EXPECT_EQ(result.AsInt(), TRUE);

    // A missing argument asks about nothing: false, never a crash.
    FPParams none;
    // result still holds TRUE from the call before, so reading FALSE shows that Invoke writes an
    // answer even with no argument.
    EXPECT_EQ(fpi->Invoke(fid, result, &none), FPS_OK);
    EXPECT_EQ(result.AsInt(), FALSE);
}

} // namespace
