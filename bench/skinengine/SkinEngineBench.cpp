// MapPoint throughput of the skin engine beside a straight loop that does
// the same weighted blend over the same points, bones and weights in this
// process: points with four influences on moving bones, the bones changed
// once per pass as a client does per frame; both read the same points from
// memory.  Each round times both and prints million points per second and
// their ratio (engine / loop); the summary gives the median rates, the
// median ratio and its spread, and the ratio by processor time.  At the
// end both map every point once more and the results are compared.
// Asserts nothing.
//   skinengine_bench [points] [rounds]        (defaults 200000 and 9)
#include <windows.h>

#include "KIVComponentsIdl.h"

#include <bench/BenchTiming.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kDefaultPoints = 200000;
constexpr int kDefaultRounds = 9;
constexpr int kBones = 16;
constexpr int kInfluences = 4;
constexpr int kPasses = 10;
// The engine's threshold: a smaller total weight leaves the point unmoved.
constexpr double kMinTotalWeight = 1e-5;

typedef HRESULT(STDAPICALLTYPE* GetClassObjectFn)(REFCLSID, REFIID, void**);

ISkinEngine* CreateEngine()
{
    HMODULE server = LoadLibraryW(L"KIVComponents.dll");
    auto get =
        server
            ? reinterpret_cast<GetClassObjectFn>(reinterpret_cast<void*>(GetProcAddress(server, "DllGetClassObject")))
            : nullptr;
    if (!get)
        return nullptr;
    IClassFactory* factory = nullptr;
    if (FAILED(get(CLSID_SkinEngine, IID_IClassFactory, reinterpret_cast<void**>(&factory))))
        return nullptr;
    ISkinEngine* engine = nullptr;
    factory->CreateInstance(nullptr, IID_ISkinEngine, reinterpret_cast<void**>(&engine));
    factory->Release();
    return engine;
}

// A bone matrix as it crosses the interface: four rows of three floats,
// row vectors (p * M).
struct Rows {
    float m[12];
};

// Bone b's current matrix in a pass: a turn about z and a shift.
Rows BoneMatrix(int pass, int b)
{
    const float angle = 0.1f * static_cast<float>(pass + b);
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return Rows{{c, s, 0, -s, c, 0, 0, 0, 1, static_cast<float>(pass + b), 0.5f * static_cast<float>(b), 0}};
}

struct Workload {
    int points;
    // Read from memory by both: a loop that computed them in place would
    // let the compiler fold the constant coordinates into its arithmetic,
    // which the engine, given them through a pointer, cannot do.
    std::vector<float> inputs;  // three floats per point
    std::vector<int> bones;     // kInfluences per point
    std::vector<float> weights; // kInfluences per point
    std::vector<float> results; // three floats per point
};

void Input(int p, float in[3])
{
    in[0] = static_cast<float>(p);
    in[1] = 1.0f;
    in[2] = 2.0f;
}

void MapThroughEngine(ISkinEngine* engine, Workload& work, int pass)
{
    for (int b = 0; b < kBones; ++b) {
        Rows moved = BoneMatrix(pass, b);
        engine->SetBoneTM(b, moved.m);
    }
    for (int p = 0; p < work.points; ++p)
        engine->MapPoint(p, &work.inputs[static_cast<size_t>(p) * 3], &work.results[static_cast<size_t>(p) * 3]);
}

// The blend the engine must do, written out: InitTM and every bind matrix
// are the identity, so a bone's combined matrix is its current matrix.
// Same order of operations as the engine: q = p * M (the three axis terms,
// then the translation), sum += q * w, the total weight in double.
__attribute__((noinline)) void MapStraight(Workload& work, int pass)
{
    Rows matrices[kBones];
    for (int b = 0; b < kBones; ++b)
        matrices[b] = BoneMatrix(pass, b);
    const int* bones = work.bones.data();
    const float* weights = work.weights.data();
    const float* inputs = work.inputs.data();
    float* results = work.results.data();
    for (int p = 0; p < work.points; ++p) {
        // Read once, as the engine does: the results might share the array.
        const float* source = inputs + static_cast<size_t>(p) * 3;
        const float in[3] = {source[0], source[1], source[2]};
        float sum[3] = {0.0f, 0.0f, 0.0f};
        double total = 0.0;
        for (int j = 0; j < kInfluences; ++j) {
            const int k = p * kInfluences + j;
            const float w = weights[k];
            if (w == 0.0f)
                continue;
            const float* m = matrices[bones[k]].m;
            // Each step rounded to float as the engine's does, also where
            // x87 would keep more bits.
            for (int c = 0; c < 3; ++c) {
                const float axes = in[0] * m[c] + in[1] * m[3 + c] + in[2] * m[6 + c];
                const float moved = axes + m[9 + c];
                const float weighted = moved * w;
                sum[c] += weighted;
            }
            total += w;
        }
        const float* out = total > kMinTotalWeight ? sum : in;
        for (int c = 0; c < 3; ++c)
            results[static_cast<size_t>(p) * 3 + c] = out[c];
    }
}

// Million points per second over the passes; the processor time they took
// is added to `processor`, which unlike the clock leaves out the time other
// programs on a loaded machine took.
template <class Run> double MillionPointsPerSecond(int points, double& processor, Run run)
{
    const double cpuStart = ProcessCpuMilliseconds();
    const auto start = std::chrono::steady_clock::now();
    for (int pass = 0; pass < kPasses; ++pass)
        run(pass);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    processor += (ProcessCpuMilliseconds() - cpuStart) / 1000.0;
    return points * static_cast<double>(kPasses) / seconds / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    const int points = argc > 1 ? std::atoi(argv[1]) : kDefaultPoints;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : kDefaultRounds;
    ISkinEngine* engine = CreateEngine();
    if (!engine || points <= 0 || rounds <= 0) {
        std::fprintf(stderr, "usage: skinengine_bench [points > 0] [rounds > 0] (and the engine must load)\n");
        return 1;
    }
    float identity[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    engine->SetInitTM(identity);
    engine->SetNumBones(kBones);
    for (int b = 0; b < kBones; ++b)
        engine->SetInitBoneTM(b, identity);

    Workload work;
    work.points = points;
    work.bones.resize(static_cast<size_t>(points) * kInfluences);
    work.weights.assign(work.bones.size(), 1.0f / kInfluences);
    work.results.assign(static_cast<size_t>(points) * 3, 0.0f);
    work.inputs.resize(work.results.size());
    for (int p = 0; p < points; ++p)
        Input(p, &work.inputs[static_cast<size_t>(p) * 3]);
    for (size_t i = 0; i < work.bones.size(); ++i)
        work.bones[i] = static_cast<int>((i * 7) % kBones);
    engine->SetNumPoints(points);
    for (int p = 0; p < points; ++p) {
        engine->SetPointData(p, kInfluences, sizeof(int), &work.bones[static_cast<size_t>(p) * kInfluences],
                             sizeof(float), &work.weights[static_cast<size_t>(p) * kInfluences], 0, nullptr, 0, nullptr,
                             0, nullptr, 0, nullptr, 0, nullptr);
    }

    std::printf("%d points x %d influences x %d passes per timing (million points/s)\n", points, kInfluences, kPasses);
    std::vector<double> engineRates;
    std::vector<double> straightRates;
    std::vector<double> ratios;
    double engineSeconds = 0.0;
    double straightSeconds = 0.0;
    for (int round = 0; round < rounds; ++round) {
        // Alternate which goes first, so neither always meets a cold cache.
        double viaEngine = 0.0;
        double straight = 0.0;
        auto timeEngine = [&] {
            viaEngine =
                MillionPointsPerSecond(points, engineSeconds, [&](int pass) { MapThroughEngine(engine, work, pass); });
        };
        auto timeStraight = [&] {
            straight = MillionPointsPerSecond(points, straightSeconds, [&](int pass) { MapStraight(work, pass); });
        };
        if (round % 2 == 0) {
            timeEngine();
            timeStraight();
        } else {
            timeStraight();
            timeEngine();
        }
        engineRates.push_back(viaEngine);
        straightRates.push_back(straight);
        ratios.push_back(viaEngine / straight);
        std::printf("  round %d: engine %7.2f  straight loop %7.2f  ratio %.3f\n", round + 1, viaEngine, straight,
                    ratios.back());
    }
    for (std::vector<double>* figures : {&engineRates, &straightRates, &ratios})
        std::sort(figures->begin(), figures->end());
    const size_t middle = ratios.size() / 2;
    std::printf("median rates: engine %.2f, straight loop %.2f million points/s\n", engineRates[middle],
                straightRates[middle]);
    std::printf("ratio engine / straight loop: median %.3f, min %.3f, max %.3f over %d rounds\n", ratios[middle],
                ratios.front(), ratios.back(), rounds);
    const double mapped = static_cast<double>(points) * kPasses * rounds / 1e6;
    std::printf("by processor time over all rounds: engine %.2f, straight loop %.2f million points/s, ratio %.3f\n",
                engineSeconds > 0.0 ? mapped / engineSeconds : 0.0,
                straightSeconds > 0.0 ? mapped / straightSeconds : 0.0,
                engineSeconds > 0.0 ? straightSeconds / engineSeconds : 0.0);

    // Both map the last pass once more; the loop must give the engine's points.
    MapThroughEngine(engine, work, kPasses);
    const std::vector<float> fromEngine = work.results;
    MapStraight(work, kPasses);
    // Where x87 keeps more bits than a float, the two may round apart; the
    // difference is also given relative to the input point's largest
    // coordinate, the size of the terms that are rounded.
    int differing = 0;
    float largest = 0.0f;
    double largestRelative = 0.0;
    for (size_t i = 0; i < fromEngine.size(); ++i) {
        if (fromEngine[i] != work.results[i]) {
            ++differing;
            float in[3];
            Input(static_cast<int>(i / 3), in);
            const float size = std::max({std::fabs(in[0]), std::fabs(in[1]), std::fabs(in[2])});
            const float difference = std::fabs(fromEngine[i] - work.results[i]);
            largest = std::max(largest, difference);
            largestRelative = std::max(largestRelative, static_cast<double>(difference) / size);
        }
    }
    std::printf("results: %d of %d coordinates differ (largest difference %g, relative to the point %g)\n", differing,
                static_cast<int>(fromEngine.size()), static_cast<double>(largest), largestRelative);
    engine->Release();
    return 0;
}
