/*
 * Checks the standard and multi materials, the bitmap map and the material libraries: saving and
 * loading, refusal of damaged chunks, undo, animation, the parameter page and the choice of a
 * sub-material. Materials are saved to chunks in memory and loaded into a fresh object, sometimes
 * after the chunks have been altered. Undo works on the steps theHold hands to a sink, kept by a
 * test or by the Steps class. Steps are dropped before the materials they act on, and DeleteTree
 * then releases an object together with what it alone refers to.
 */
#include <orvane/Control.h>
#include <orvane/controls/CustCtrl.h>
#include <orvane/services/MtlParamHost.h>
#include <orvane/Hold.h>
#include <orvane/builtin/MtlLib.h>
#include <orvane/testing/MemoryChunks.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The references go first, so that whatever the object was the last to hold is let go before the
// object itself is deleted.
void DeleteTree(ReferenceTarget* t)
{
    t->DeleteAllRefsFromMe();
    t->DeleteThis();
}

Chunks SavedMaterial(ReferenceTarget* t)
{
    MemorySave save;
    // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function with a
    // result does not allow.
    EXPECT_EQ(t->Save(&save), IO_OK);
    return save.TopChunks();
}

TEST(StandardMaterial, SavesAndLoadsItsNameFlagsAndColours)
{
    Mtl* m = NewDefaultStdMat();
    m->SetName("Brick");
    m->SetMtlFlag(MTL_TEX_DISPLAY_ENABLED);
    m->SetGBufID(3);
    m->SetDiffuse(Color(0.1f, 0.2f, 0.3f), 0);
    m->SetShininess(0.75f, 0);

    Mtl* back = NewDefaultStdMat();
    MemoryLoad load(SavedMaterial(m));
    ASSERT_EQ(back->Load(&load), IO_OK);
    EXPECT_STREQ(back->GetName().data(), "Brick");
    EXPECT_TRUE(back->TestMtlFlag(MTL_TEX_DISPLAY_ENABLED));
    EXPECT_EQ(back->GetGBufID(), 3);
    EXPECT_TRUE(back->GetDiffuse() == Color(0.1f, 0.2f, 0.3f));
    // Compared exactly, since saving and loading must not alter the float.
    EXPECT_EQ(back->GetShininess(), 0.75f);
    DeleteTree(m);
    DeleteTree(back);
}

// Every chunk cut short (or a name longer than its chunk) is refused
// without touching what the material had.
TEST(StandardMaterial, DamagedChunksAreRefused)
{
    Mtl* m = NewDefaultStdMat();
    m->SetName("Stone");
    Chunks good = SavedMaterial(m);
    for (size_t which = 0; which < good.size(); ++which) {
        Chunks cut = good;
        // One byte less is enough to be refused. Each top chunk must hold at least one byte for
        // this to work.
        cut[which].data.pop_back();
        Mtl* back = NewDefaultStdMat();
        // Name and colour differ from the saved ones, so a load that applied some chunks before
        // failing would show.
        back->SetName("Before");
        back->SetDiffuse(Color(1.0f, 0.0f, 0.0f), 0);
        MemoryLoad load(cut);
        EXPECT_EQ(back->Load(&load), IO_ERROR) << which;
        EXPECT_STREQ(back->GetName().data(), "Before");
        EXPECT_TRUE(back->GetDiffuse() == Color(1.0f, 0.0f, 0.0f));
        DeleteTree(back);
    }
    DeleteTree(m);
}

TEST(StandardMaterial, ColourChangesUndoAndRedo)
{
    Mtl* m = NewDefaultStdMat();
    Color before = m->GetDiffuse();
    std::unique_ptr<HoldStep> step;
    theHold.SetStepSink(
        [](HoldStep* s, const char*, void* ctx) { static_cast<std::unique_ptr<HoldStep>*>(ctx)->reset(s); }, &step);
    theHold.Begin();
    m->SetDiffuse(Color(0.0f, 1.0f, 0.0f), 0);
    theHold.Accept("colour");
    theHold.SetStepSink(nullptr, nullptr);
    ASSERT_TRUE(step);
    step->Undo();
    EXPECT_TRUE(m->GetDiffuse() == before);
    step->Redo();
    EXPECT_TRUE(m->GetDiffuse() == Color(0.0f, 1.0f, 0.0f));
    // The step is released before the material whose change it records.
    step.reset();
    DeleteTree(m);
}

// The steps a test's holds make, kept for undo and redo.
class Steps {
  public:
    // The sink is given this object's address, so a Steps must stay where it was made until its
    // destructor clears the sink.
    Steps() { theHold.SetStepSink(&Steps::Take, this); }
    ~Steps() { theHold.SetStepSink(nullptr, nullptr); }
    std::vector<std::unique_ptr<HoldStep>> taken;

  private:
    static void Take(HoldStep* step, const char*, void* context)
    {
        // The new unique_ptr takes ownership of the step; clearing the vector deletes it.
        static_cast<Steps*>(context)->taken.emplace_back(step);
    }
};

// The index lies beyond the map slots, and the material names it "Diffuse Color".
constexpr int kDiffuseControllerRef = STD_NUM_MAPS + 1;

// In animate mode the first change gives the parameter the core's colour
// controller, keyed at the time of the change over the old value at the
// start; the values follow the time of the update; undo takes the
// controller away again.
TEST(StandardMaterial, AnAnimatedChangeKeysTheParameterAndUndoTakesTheControllerBack)
{
    Mtl* m = NewDefaultStdMat();
    const Color before = m->GetDiffuse();
    const TimeValue late = 100 * 160;
    Steps steps;
    AnimateOn();
    theHold.Begin();
    m->SetDiffuse(Color(1.0f, 0.0f, 0.0f), late);
    theHold.Accept("animated colour");
    AnimateOff();
    ASSERT_EQ(1u, steps.taken.size());
    Animatable* track = m->SubAnim(kDiffuseControllerRef);
    ASSERT_NE(nullptr, track);
    EXPECT_EQ(CTRL_COLOR_CLASS_ID, track->SuperClassID());
    EXPECT_STREQ("Diffuse Color", m->SubAnimName(kDiffuseControllerRef).data());
    Interval valid = FOREVER;
    // GetDiffuse answers with the values of the last Update, so each check at another time, and
    // each check after undo or redo, needs an Update first.
    m->Update(0, valid);
    EXPECT_TRUE(m->GetDiffuse() == before);
    EXPECT_FALSE(valid == FOREVER) << "an animated material is valid for less than all time";
    // Update narrows the interval it is given, so it is opened again before the next time is asked
    // for.
    valid = FOREVER;
    m->Update(late, valid);
    EXPECT_TRUE(m->GetDiffuse() == Color(1.0f, 0.0f, 0.0f));

    steps.taken[0]->Undo();
    EXPECT_EQ(nullptr, m->SubAnim(kDiffuseControllerRef));
    m->Update(late, valid);
    EXPECT_TRUE(m->GetDiffuse() == before);
    steps.taken[0]->Redo();
    m->Update(late, valid);
    EXPECT_TRUE(m->GetDiffuse() == Color(1.0f, 0.0f, 0.0f));

    // A copy animates alike, with a controller of its own.
    RefTargetHandle copy = CloneRefHierarchy(m);
    auto* copied = static_cast<Mtl*>(copy);
    ASSERT_NE(nullptr, copied->SubAnim(kDiffuseControllerRef));
    // A shared controller would let a change to one material animate the other.
    EXPECT_NE(m->SubAnim(kDiffuseControllerRef), copied->SubAnim(kDiffuseControllerRef));
    copied->Update(0, valid);
    EXPECT_TRUE(copied->GetDiffuse() == before);
    // The steps still refer to the original material and its controller, so they go before either
    // is deleted.
    steps.taken.clear();
    DeleteTree(copied);
    DeleteTree(m);
}

// A host that shows the page as a child of a window of its own.
class PageHost : public MtlParamHost {
  public:
    PageHost()
    {
        // Never made visible; it only serves as the parent the page is created in.
        parent = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 400, 200, nullptr, nullptr, nullptr, nullptr);
    }
    ~PageHost() { DestroyWindow(parent); }
    HWND AddRollupPage(HINSTANCE instance, const char* dlgTemplate, DLGPROC proc, const char*, LPARAM param, DWORD,
                       int) override
    {
        // The last argument reaches the dialog procedure with WM_INITDIALOG, which is how the
        // procedure finds the object it belongs to.
        page = CreateDialogParamA(instance, dlgTemplate, parent, proc, param);
        return page;
    }
    void DeleteRollupPage(HWND window) override
    {
        DestroyWindow(window);
        page = nullptr;
    }
    HWND parent = nullptr;
    HWND page = nullptr;
};

// These ids have to match the controls in the page's dialog template.
constexpr int kDiffuseSwatch = 3142;
constexpr int kOpacitySpinner = 3149;

// The page shows the material's values; a finished swatch change and a
// typed percentage are one undo step each, and undo shows on the page.
TEST(StandardMaterial, ThePageSetsColoursAndPercentagesAsUndoSteps)
{
    // The template uses custom window classes, which must be registered before a dialog containing
    // them can be created.
    InitCustomControls(GetModuleHandleA(nullptr));
    Mtl* m = NewDefaultStdMat();
    PageHost host;
    ParamDlg* page = m->CreateParamDlg(nullptr, &host);
    ASSERT_NE(nullptr, page);
    ASSERT_NE(nullptr, host.page);
    EXPECT_EQ(m, page->GetThing());
    IColorSwatch* swatch = GetIColorSwatch(GetDlgItem(host.page, kDiffuseSwatch));
    ASSERT_NE(nullptr, swatch);
    EXPECT_EQ(RGB(150, 150, 150), swatch->GetColor());

    Steps steps;
    // TRUE sends the notification a user's finished change would send, so the page passes the
    // colour on to the material.
    swatch->SetColor(RGB(255, 0, 0), TRUE);
    ASSERT_EQ(1u, steps.taken.size());
    EXPECT_TRUE(m->GetDiffuse() == Color(1.0f, 0.0f, 0.0f));
    ISpinnerControl* opacity = GetISpinner(GetDlgItem(host.page, kOpacitySpinner));
    ASSERT_NE(nullptr, opacity);
    EXPECT_EQ(100, opacity->GetIVal());
    opacity->SetValue(40, TRUE);
    ASSERT_EQ(2u, steps.taken.size());
    // The page shows opacity while the material keeps transparency: 40 percent opaque is 1 - 0.4 =
    // 0.6.
    EXPECT_FLOAT_EQ(0.6f, m->GetXParency());

    // Steps are undone newest first, as the user would do it.
    steps.taken[1]->Undo();
    EXPECT_FLOAT_EQ(0.0f, m->GetXParency());
    EXPECT_EQ(100, opacity->GetIVal()) << "the page shows the undone value";
    steps.taken[0]->Undo();
    EXPECT_EQ(RGB(150, 150, 150), swatch->GetColor());
    steps.taken.clear();

    // The page removes itself through the host's DeleteRollupPage, so the host has to be alive at
    // this point.
    page->DeleteThis();
    EXPECT_EQ(nullptr, host.page);
    DeleteTree(m);
}

// A material that shades in its own flat colour.
class FlatMtl : public Mtl {
  public:
    explicit FlatMtl(float v) : m_v(v) {}
    Class_ID ClassID() override { return Class_ID(0x51, 0); }
    RefResult NotifyRefChanged(Interval, RefTargetHandle, PartID&, RefMessage) override { return REF_SUCCEED; }
    void Update(TimeValue, Interval&) override {}
    void Reset() override {}
    Interval Validity(TimeValue) override { return FOREVER; }
    void Shade(ShadeContext& sc) override { sc.out.c = Color(m_v, m_v, m_v); }
    // Depends on the shade, so the multi material's answer tells which sub-materials it asked: 0.1
    // gives wire, 0.9 gives two-sided.
    ULONG Requirements(int) override { return m_v > 0.5f ? MTLREQ_2SIDE : MTLREQ_WIRE; }

  private:
    float m_v;
};

class TestShadeContext : public ShadeContext {};

TEST(MultiMaterial, ShadesWithTheSubMaterialOfTheFaceId)
{
    auto* multi = static_cast<MultiMtlBase*>(NewDefaultMultiMtl(3));
    ASSERT_TRUE(multi->IsMultiMtl());
    multi->SetSubMtl(0, new FlatMtl(0.1f));
    multi->SetSubMtl(2, new FlatMtl(0.9f));
    struct Case {
        int mtlNum;
        float shaded;
    };
    // The face id wraps around the three slots: 3 gives slot 0 and 5 gives slot 2. An id of -1
    // also wraps to slot 2, where C++'s own -1 % 3 would be -1. Slot 1 is empty and must shade
    // black.
    const Case cases[] = {{0, 0.1f}, {2, 0.9f}, {3, 0.1f}, {5, 0.9f}, {-1, 0.9f}, {1, 0.0f}};
    for (const Case& k : cases) {
        TestShadeContext sc;
        sc.mtlNum = k.mtlNum;
        // Grey matches none of the expected results, so an empty slot that left the colour alone
        // would be noticed.
        sc.out.c = Color(0.5f, 0.5f, 0.5f);
        multi->Shade(sc);
        EXPECT_EQ(sc.out.c.r, k.shaded) << k.mtlNum;
    }
    // An index of -1 joins the requirements of all the sub-materials; a slot number asks that one
    // only.
    EXPECT_EQ(multi->Requirements(-1), MTLREQ_2SIDE | MTLREQ_WIRE);
    EXPECT_EQ(multi->Requirements(2), MTLREQ_2SIDE);

    // Shrinking drops the references of the slots that go.
    multi->SetNumSubMtls(1);
    EXPECT_EQ(multi->NumSubMtls(), 1);
    EXPECT_EQ(multi->NumRefs(), 1);
    DeleteTree(multi);
}

TEST(MultiMaterial, LoadSizesTheTableAndRefusesAnAbsurdCount)
{
    Mtl* multi = NewDefaultMultiMtl(4);
    Mtl* back = NewDefaultMultiMtl();
    MemoryLoad load(SavedMaterial(multi));
    ASSERT_EQ(back->Load(&load), IO_OK);
    EXPECT_EQ(back->NumSubMtls(), 4);

    Chunks huge = SavedMaterial(multi);
    for (auto& chunk : huge) {
        // The count is found by its size: every four-byte chunk is overwritten, and read as a
        // little-endian int it now holds the largest positive value. The load must refuse it
        // before sizing the table.
        if (chunk.data.size() == 4)
            chunk.data = {0xFF, 0xFF, 0xFF, 0x7F};
    }
    MemoryLoad bad(huge);
    EXPECT_EQ(back->Load(&bad), IO_ERROR);
    EXPECT_EQ(back->NumSubMtls(), 4);
    DeleteTree(multi);
    DeleteTree(back);
}

TEST(Materials, DeactivatingATreeTurnsOffEveryMapBelow)
{
    auto* multi = static_cast<MultiMtlBase*>(NewDefaultMultiMtl(2));
    Mtl* std = NewDefaultStdMat();
    Texmap* map = NewDefaultBitmapTex();
    std->SetSubTexmap(STD_MAP_DIFFUSE, map);
    std->SetActiveTexmap(map);
    std->SetMtlFlag(MTL_TEX_DISPLAY_ENABLED);
    map->SetMtlFlag(MTL_TEX_DISPLAY_ENABLED);
    multi->SetSubMtl(0, std);
    multi->SetSubMtl(1, std); // reached twice
    // The walk marks what it has visited, so the material in both slots is handled once, and it
    // must take the marks off again at the end.
    DeactivateMapsInTree(multi);
    EXPECT_FALSE(std->TestMtlFlag(MTL_TEX_DISPLAY_ENABLED));
    EXPECT_FALSE(map->TestMtlFlag(MTL_TEX_DISPLAY_ENABLED));
    EXPECT_EQ(std->GetActiveTexmap(), nullptr);
    EXPECT_FALSE(std->TestAFlag(A_WORK4)) << "walk marks are cleared";
    // The multi material holds the only references to the tree, so this releases the standard
    // material and its map too.
    DeleteTree(multi);
}

class FileNames : public AuxFileEnumCallback {
  public:
    void RecordName(const char* name) override { names.push_back(name); }
    std::vector<std::string> names;
};

// A bitmap map names its file to whoever gathers a scene's files (archives,
// reports, the missing-file check); without a file it names nothing.
TEST(BitmapMap, NamesItsFileWhenItHasOne)
{
    auto* map = static_cast<BitmapTexBase*>(NewDefaultBitmapTex());
    FileNames none;
    map->EnumAuxFiles(none, 0);
    EXPECT_TRUE(none.names.empty());
    map->SetMapName("maps\\wood.bmp");
    FileNames named;
    map->EnumAuxFiles(named, 0);
    EXPECT_EQ(std::vector<std::string>{"maps\\wood.bmp"}, named.names);
    DeleteTree(map);
}

TEST(MaterialLibraries, MaterialsLoadedMeanwhileGoIntoTheLoadingLibraries)
{
    auto* all = new MtlBaseLib;
    auto* mtls = new MtlLib;
    Mtl* m = NewDefaultStdMat();
    auto* map = static_cast<BitmapTexBase*>(NewDefaultBitmapTex());
    map->SetMapName("wood.bmp");
    Chunks mChunks = SavedMaterial(m);
    Chunks mapChunks = SavedMaterial(map);

    // While these are set, each material or map that loads adds itself to them. They are global,
    // so they are set just before the loads and cleared right after.
    SetLoadingMtlBaseLib(all);
    SetLoadingMtlLib(mtls);
    Mtl* m2 = NewDefaultStdMat();
    auto* map2 = static_cast<BitmapTexBase*>(NewDefaultBitmapTex());
    MemoryLoad l1(mChunks), l2(mapChunks);
    EXPECT_EQ(m2->Load(&l1), IO_OK);
    EXPECT_EQ(map2->Load(&l2), IO_OK);
    SetLoadingMtlBaseLib(nullptr);
    SetLoadingMtlLib(nullptr);

    EXPECT_STREQ(map2->GetMapName(), "wood.bmp");
    ASSERT_EQ(all->Count(), 2);
    EXPECT_EQ((*all)[0], m2);
    EXPECT_EQ((*all)[1], map2);
    // The map went into the general library only; a MtlLib takes materials alone, and its Add
    // answers -1 for the map.
    ASSERT_EQ(mtls->Count(), 1);
    EXPECT_EQ(mtls->GetMtl(0), m2);
    EXPECT_EQ(mtls->Add(map2), -1);

    DeleteTree(m);
    DeleteTree(map);
    DeleteTree(mtls);
    DeleteTree(all); // the last library lets the loaded materials go
}

TEST(MaterialLibraries, RemoveUndoesAndRedoesWithTheReferences)
{
    auto* lib = new MtlBaseLib;
    Mtl* a = NewDefaultStdMat();
    a->SetName("b-second");
    Mtl* b = NewDefaultStdMat();
    b->SetName("a-first");
    lib->Add(a);
    lib->Add(b);
    // Added twice on purpose, so the list is a, b, a until RemoveDuplicates leaves a, b.
    lib->Add(a);
    EXPECT_EQ(lib->FindMtlByName("a-first"), 1);
    lib->RemoveDuplicates();
    ASSERT_EQ(lib->Count(), 2);

    std::unique_ptr<HoldStep> step;
    theHold.SetStepSink(
        [](HoldStep* s, const char*, void* ctx) { static_cast<std::unique_ptr<HoldStep>*>(ctx)->reset(s); }, &step);
    theHold.Begin();
    lib->Remove(a);
    theHold.Accept("remove");
    theHold.SetStepSink(nullptr, nullptr);
    ASSERT_TRUE(step);
    // The entries, the references and the dependents of the removed material have to move together
    // through each undo and redo. While it is out of the library, a has no dependents but still
    // exists, so that undo can put it back.
    auto check = [&](int count, MtlBase* first, int aDependents) {
        EXPECT_EQ(lib->Count(), count);
        EXPECT_EQ(lib->NumRefs(), count);
        EXPECT_EQ((*lib)[0], first);
        EXPECT_EQ(a->NumDependents(), aDependents);
    };
    check(1, b, 0);
    step->Undo();
    check(2, a, 1);
    EXPECT_EQ(lib->GetReference(1), b);
    step->Redo();
    check(1, b, 0);
    // Brings a back, so that the sort below has two entries to order and the library releases both
    // at the end.
    step->Undo();

    lib->Sort();
    // Sorted by name, so "a-first", held by b, comes before "b-second".
    EXPECT_EQ((*lib)[0], b);
    EXPECT_EQ((*lib)[1], a);
    step.reset();
    DeleteTree(lib);
}

} // namespace
