/*
 * Checks the list of class descriptors that RegisterBuiltinClasses hands, one at a time, to a
 * callback. The callbacks here take only the descriptor, so what they collect goes through
 * file-level globals: a vector for the tests that walk the list, a directory pointer for the one
 * that looks classes up. The tests go from the list itself, to the objects its descriptors create,
 * to lookup by superclass and class id.
 */
#include <orvane/ClassDirectory.h>
#include <orvane/DllDir.h>
#include <orvane/Object.h>
#include <orvane/builtin/Mtl.h>
#include <orvane/builtin/Shape.h>
#include <orvane/builtin/SoundObj.h>
#include <orvane/builtin/StandIn.h>
#include <orvane/builtin/TrackViewNode.h>
#include <orvane/controls/ColorPick.h>

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace {

std::vector<ClassDesc*> g_handed;

void Take(ClassDesc* cd)
{
    g_handed.push_back(cd);
}

// Clears the shared vector before registering, so each call gives one registration's worth;
// without that, a second call in the same process would show every class twice. The caller gets a
// copy.
std::vector<ClassDesc*> HandedClasses()
{
    g_handed.clear();
    RegisterBuiltinClasses(Take);
    return g_handed;
}

// Must point at a live directory while AddToDirectory is in use, which dereferences it unchecked.
ClassDirectory* g_dir = nullptr;

void AddToDirectory(ClassDesc* cd)
{
    g_dir->AddClass(cd, BUILTIN_DLL_INDEX, 0);
}

// Both ids have to match, because one class id can stand under several superclasses, as
// standinClassID does.
bool Has(const std::vector<ClassDesc*>& list, SClass_ID sclass, Class_ID cid)
{
    for (ClassDesc* cd : list) {
        if (cd->SuperClassID() == sclass && cd->ClassID() == cid)
            return true;
    }
    return false;
}

TEST(BuiltinClasses, EveryClassTheCoreMakesIsHandedOnce)
{
    std::vector<ClassDesc*> list = HandedClasses();
    struct Expected {
        SClass_ID sclass;
        Class_ID cid;
    };
    // A lower bound, not the whole list: a handed class missing here, such as a colour picker,
    // does not fail the test.
    const Expected expected[] = {
        {GEN_DERIVOB_CLASS_ID, derivObjClassID},
        {GEN_DERIVOB_CLASS_ID, WSMDerivObjClassID},
        {GEOMOBJECT_CLASS_ID, triObjectClassID},
        {HELPER_CLASS_ID, dummyClassID},
        {SHAPE_CLASS_ID, splineShapeClassID},
        {CTRL_FLOAT_CLASS_ID, Class_ID(LININTERP_FLOAT_CLASS_A, 0)},
        {CTRL_POINT3_CLASS_ID, Class_ID(LININTERP_POINT3_CLASS_A, 0)},
        {CTRL_POSITION_CLASS_ID, Class_ID(LININTERP_POSITION_CLASS_A, 0)},
        {CTRL_ROTATION_CLASS_ID, Class_ID(LININTERP_ROTATION_CLASS_A, 0)},
        {CTRL_SCALE_CLASS_ID, Class_ID(LININTERP_SCALE_CLASS_A, 0)},
        {CTRL_MATRIX3_CLASS_ID, Class_ID(PRS_CONTROL_CLASS_A, 0)},
        {CTRL_COLOR_CLASS_ID, Class_ID(LININTERP_COLOR_CLASS_A, 0)},
        {CTRL_FLOAT_CLASS_ID, Class_ID(ONOFF_CONTROL_CLASS_A, 0)},
        {CTRL_MATRIX3_CLASS_ID, Class_ID(LOOKAT_CONTROL_CLASS_A, 0)},
        {SOUNDOBJ_CLASS_ID, defaultSoundObjClassID},
        {SHADOW_TYPE_CLASS_ID, shadowMapClassID},
        {MATERIAL_CLASS_ID, stdMtlClassID},
        {MATERIAL_CLASS_ID, multiMtlClassID},
        {TEXMAP_CLASS_ID, bitmapTexClassID},
        {REF_TARGET_CLASS_ID, Class_ID(MTLBASELIB_CLASS_A, 0)},
        {REF_TARGET_CLASS_ID, Class_ID(MTLLIB_CLASS_A, 0)},
        {REF_TARGET_CLASS_ID, trackViewNodeClassID},
        {GEOMOBJECT_CLASS_ID, standinClassID},
        {OSM_CLASS_ID, standinClassID},
        {CTRL_POSITION_CLASS_ID, standinClassID},
        {MATERIAL_CLASS_ID, standinClassID},
        {TEXMAP_CLASS_ID, standinClassID},
    };
    for (const Expected& e : expected)
        EXPECT_TRUE(Has(list, e.sclass, e.cid)) << std::hex << e.sclass << " " << e.cid.PartA();

    std::set<std::pair<SClass_ID, std::pair<ULONG, ULONG>>> seen;
    for (ClassDesc* cd : list) {
        auto key = std::make_pair(cd->SuperClassID(), std::make_pair(cd->ClassID().PartA(), cd->ClassID().PartB()));
        EXPECT_TRUE(seen.insert(key).second) << cd->ClassName() << " is handed twice";
    }
}

// Every instance answers the identity of the descriptor that made it and
// goes away through the usual protocol (drop references, then delete).  A
// colour picker class makes pickers, which are no reference targets.
TEST(BuiltinClasses, EachDescriptorCreatesItsOwnClassAndDeletesCleanly)
{
    for (ClassDesc* cd : HandedClasses()) {
        // Pickers are finished here and skipped, since the cast to ReferenceTarget below would be
        // wrong for them.
        if (cd->SuperClassID() == COLPICK_CLASS_ID) {
            auto* picker = static_cast<ColPick*>(cd->Create(FALSE));
            ASSERT_NE(picker, nullptr) << cd->ClassName();
            EXPECT_TRUE(picker->ClassID() == cd->ClassID()) << cd->ClassName();
            EXPECT_TRUE(picker->ClassID() == CORE_COLPICK_CLASS_ID);
            picker->DeleteThis();
            continue;
        }
        // Each descriptor makes two objects, one per value of the loading flag, so both ways of
        // creating are checked.
        for (BOOL loading : {FALSE, TRUE}) {
            auto* made = static_cast<ReferenceTarget*>(cd->Create(loading));
            ASSERT_NE(made, nullptr) << cd->ClassName();
            EXPECT_EQ(made->SuperClassID(), cd->SuperClassID()) << cd->ClassName();
            EXPECT_TRUE(made->ClassID() == cd->ClassID()) << cd->ClassName();
            made->DeleteAllRefsFromMe();
            made->DeleteThis();
        }
    }
}

TEST(BuiltinClasses, TheDirectoryFindsAStandInForEveryStoredSuperclass)
{
    ClassDirectory dir;
    g_dir = &dir;
    RegisterBuiltinClasses(AddToDirectory);
    // The directory is a local of this test, so the global is reset before it could dangle.
    g_dir = nullptr;
    for (SClass_ID sclass : {GEOMOBJECT_CLASS_ID, LIGHT_CLASS_ID, OSM_CLASS_ID, WSM_CLASS_ID, MATERIAL_CLASS_ID,
                             TEXMAP_CLASS_ID, CTRL_FLOAT_CLASS_ID, CTRL_MATRIX3_CLASS_ID, REF_TARGET_CLASS_ID}) {
        ClassDesc* cd = dir.FindClass(sclass, standinClassID);
        ASSERT_NE(cd, nullptr) << std::hex << sclass;
        EXPECT_FALSE(cd->IsPublic());
        auto* standIn = static_cast<ReferenceTarget*>(cd->Create(TRUE));
        EXPECT_NE(GetStandInInterface(standIn), nullptr);
        standIn->DeleteThis();
    }
    // The class id is registered under other superclasses, so a null here shows that the lookup
    // honours the superclass too.
    EXPECT_EQ(dir.FindClass(NODE_CLASS_ID, standinClassID), nullptr);
}

} // namespace
