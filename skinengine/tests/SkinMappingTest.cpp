// Point mapping by weighted bones, checked against hand-computed values.
#include "SkinTestSupport.h"

#include <cmath>
#include <vector>

using namespace skintest;

namespace {

// The per-point arrays a client keeps alive while it maps.
struct PointArrays {
    // Entry j of a point is spread over all these vectors at index j.
    std::vector<int> bones;
    std::vector<float> weights;
    std::vector<int> curves;
    std::vector<int> segments;
    std::vector<float> distances;
    std::vector<float> tangents;    // three floats per entry
    std::vector<float> curvePoints; // three floats per entry

    // The sizes are taken from the member bones, not from b, which has been moved from by then.
    // This relies on bones being declared first, since members are initialised in order of
    // declaration.
    explicit PointArrays(std::vector<int> b, std::vector<float> w)
        : bones(std::move(b)), weights(std::move(w)), curves(bones.size(), 0), segments(bones.size(), 0),
          distances(bones.size(), 0.0f), tangents(bones.size() * 3, 0.0f), curvePoints(bones.size() * 3, 0.0f)
    {
    }

    // The engine gets pointers into the vectors, so this object must outlive the mapping and its
    // vectors must not grow. numData is passed separately so that tests can give counts that
    // differ from the array sizes.
    void Apply(ISkinEngine* engine, int numData, int pointIdx = 0)
    {
        engine->SetPointData(pointIdx, numData, sizeof(int), bones.data(), sizeof(float), weights.data(), sizeof(int),
                             curves.data(), sizeof(int), segments.data(), sizeof(float), distances.data(),
                             3 * sizeof(float), tangents.data(), 3 * sizeof(float), curvePoints.data());
    }
};

// Points are row vectors, so the rows are the images of the axes: (x, y, z) goes to (-y, x, z).
const Floats12 kQuarterTurn = {0, 1, 0, -1, 0, 0, 0, 0, 1, 0, 0, 0};

struct MappingCase {
    const char* name;
    Floats12 initTM;
    std::vector<Floats12> current; // per bone; bind matrices are the identity
    std::vector<float> weights;    // entry j uses bone j
    int numData;                   // -2: the number of weights
    std::array<float, 3> p;
    std::array<float, 3> expected;
};

// In the first case the bone takes (1, 2, 3) to (11, 2, 3), and weight 0.5 goes half the way, to
// (6, 2, 3). In the second the origin is shifted to (1, 0, 0), turned to (0, 1, 0) and shifted
// back to (-1, 1, 0).
TEST(SkinMapping, WorkedExamples)
{
    const Floats12 moved = Translation12(10, 0, 0);
    const Floats12 still = Identity12();
    // The threshold cases carry a second entry because a point with a single entry takes another
    // path, which has no minimum total. As a float 1e-5 lies just below the double constant, so
    // that total leaves the point unmoved; 2e-5 passes and scales the point, 2 * 2e-5 = 4e-5.
    const MappingCase cases[] = {
        {"half weight on a moved bone", Identity12(), {moved}, {0.5f}, -2, {1, 2, 3}, {6, 2, 3}},
        {"InitTM and a turned bone", Translation12(1, 0, 0), {kQuarterTurn}, {1.0f}, -2, {0, 0, 0}, {-1, 1, 0}},
        {"two unmoved bones, weights add to 1", Identity12(), {still, still}, {0.5f, 0.5f}, -2, {2, 4, 6}, {2, 4, 6}},
        {"no normalisation", Identity12(), {still, still}, {0.25f, 0.25f}, -2, {2, 4, 6}, {1, 2, 3}},
        {"all weights zero", Identity12(), {moved, moved}, {0.0f, 0.0f}, -2, {2, 4, 6}, {2, 4, 6}},
        {"total of exactly 1e-5", Identity12(), {moved, moved}, {1e-5f, 0.0f}, -2, {2, 4, 6}, {2, 4, 6}},
        {"weights that cancel", Identity12(), {moved, moved}, {1e-5f, -1e-5f}, -2, {2, 4, 6}, {2, 4, 6}},
        {"total just above the threshold",
         Identity12(),
         {still, still},
         {2e-5f, 0.0f},
         -2,
         {2, 4, 6},
         {4e-5f, 8e-5f, 1.2e-4f}},
        {"numData 0", Identity12(), {moved}, {1.0f}, 0, {1, 2, 3}, {1, 2, 3}},
        {"numData -1", Identity12(), {moved}, {1.0f}, -1, {1, 2, 3}, {1, 2, 3}},
    };
    for (const MappingCase& c : cases) {
        SCOPED_TRACE(c.name);
        Ref<ISkinEngine> engine(NewEngine());
        ASSERT_TRUE(engine.Get());
        SetUpBones(engine.Get(), c.current);
        Floats12 init = c.initTM;
        // Set after the bones but still effective, as a bone's combined matrix is computed only at
        // its first mapping.
        engine->SetInitTM(init.data());
        std::vector<int> bones;
        for (size_t j = 0; j < c.weights.size(); ++j)
            bones.push_back(static_cast<int>(j));
        PointArrays arrays(bones, c.weights);
        engine->SetNumPoints(1);
        // The marker is -2 because 0 and -1 are themselves counts under test.
        arrays.Apply(engine.Get(), c.numData == -2 ? static_cast<int>(c.weights.size()) : c.numData);
        ExpectNear3(c.expected, Map(engine.Get(), c.p));
    }
}

TEST(SkinMapping, SameBoneCountKeepsBonesAndNewCountResizes)
{
    Ref<ISkinEngine> engine(NewEngine());
    SetUpBones(engine.Get(), {kQuarterTurn});
    PointArrays arrays({0}, {1.0f});
    engine->SetNumPoints(1);
    arrays.Apply(engine.Get(), 1);
    ExpectNear3({-2, 1, 0}, Map(engine.Get(), {1, 2, 0}));

    // The cache of bone 0 holds the identity InitTM; a resize to the same
    // count must not drop it, nor the bone's matrices.
    Floats12 shifted = Translation12(1, 0, 0);
    engine->SetInitTM(shifted.data());
    engine->SetNumBones(1);
    // Had the cache been dropped, the shifted InitTM would give (-3, 2, 0) instead.
    ExpectNear3({-2, 1, 0}, Map(engine.Get(), {1, 2, 0}));

    // Bone 1 does not exist yet: the entry is skipped.  After growing the
    // table it moves the point, and bone 0 is still there.
    PointArrays second({0, 1}, {0.5f, 0.5f});
    second.Apply(engine.Get(), 2);
    // Only bone 0 contributes: 0.5 * (-2, 1, 0), not divided by the total of 0.5.
    ExpectNear3({-1, 0.5f, 0}, Map(engine.Get(), {1, 2, 0}));
    engine->SetNumBones(2);
    Floats12 identity = Identity12();
    Floats12 moved = Translation12(10, 0, 0);
    engine->SetInitBoneTM(1, identity.data());
    // Bone 1 is computed with the shifted InitTM, but the shift cancels around a pure translation
    // and leaves a move by 10.
    engine->SetBoneTM(1, moved.data());
    // 0.5 * (-2, 1, 0) + 0.5 * (11, 2, 0)
    ExpectNear3({4.5f, 1.5f, 0}, Map(engine.Get(), {1, 2, 0}));
}

TEST(SkinMapping, InitTMReachesCachedBonesOnlyAfterTheirNextChange)
{
    Ref<ISkinEngine> engine(NewEngine());
    SetUpBones(engine.Get(), {kQuarterTurn});
    PointArrays arrays({0}, {1.0f});
    engine->SetNumPoints(1);
    arrays.Apply(engine.Get(), 1);
    // Fills the bone's cache while InitTM is still the identity.
    ExpectNear3({0, 0, 0}, Map(engine.Get(), {0, 0, 0}));

    Floats12 shifted = Translation12(1, 0, 0);
    engine->SetInitTM(shifted.data());
    ExpectNear3({0, 0, 0}, Map(engine.Get(), {0, 0, 0}));

    Floats12 turn = kQuarterTurn;
    // The same matrix is written again: the call itself drops the cache, whether or not the value
    // changed.
    engine->SetBoneTM(0, turn.data());
    ExpectNear3({-1, 1, 0}, Map(engine.Get(), {0, 0, 0}));
}

TEST(SkinMapping, InPlaceInterleavedAndLiveArrays)
{
    Ref<ISkinEngine> engine(NewEngine());
    SetUpBones(engine.Get(), {Translation12(10, 0, 0), Translation12(0, 20, 0)});

    // One client record per entry: stride 20 for both arrays.
    struct Entry {
        int bone;
        float weight;
        float extra[3];
    };
    static_assert(sizeof(Entry) == 20, "the interleaved record is 20 bytes");
    // The bones take (1, 2, 3) to (11, 2, 3) and (1, 22, 3), and the halves add up to (6, 12, 3).
    Entry entries[2] = {{0, 0.5f, {9, 9, 9}}, {1, 0.5f, {9, 9, 9}}};
    engine->SetNumPoints(1);
    // The curve arrays may be null here because neither bone is flagged as a curve bone, so the
    // blend has no curve pass to make.
    engine->SetPointData(0, 2, sizeof(Entry), &entries[0].bone, sizeof(Entry), &entries[0].weight, 0, nullptr, 0,
                         nullptr, 0, nullptr, 0, nullptr, 0, nullptr);
    ExpectNear3({6, 12, 3}, Map(engine.Get(), {1, 2, 3}));

    std::array<float, 3> inOut{1, 2, 3};
    // Input and output are one array, so the engine must have read all three coordinates before it
    // writes the first.
    engine->MapPoint(0, inOut.data(), inOut.data());
    ExpectNear3({6, 12, 3}, inOut);

    // Read at mapping time: no new SetPointData needed.
    entries[1].weight = 0.0f;
    // Only 0.5 * (11, 2, 3) is left, and since the total is not normalised, y and z shrink too.
    ExpectNear3({5.5f, 1, 1.5f}, Map(engine.Get(), {1, 2, 3}));
}

} // namespace
