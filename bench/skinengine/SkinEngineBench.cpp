// MapPoint throughput of the skin engine: points with four influences on
// moving bones, the bones changed once per pass as a client does per frame.
// Prints million points per second; asserts nothing.
//   skinengine_bench [points]        (default 200000)
#include <windows.h>

#include "KIVComponentsIdl.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kDefaultPoints = 200000;
constexpr int kBones = 16;
constexpr int kInfluences = 4;
constexpr int kPasses = 10;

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

} // namespace

int main(int argc, char** argv)
{
    const int points = argc > 1 ? std::atoi(argv[1]) : kDefaultPoints;
    ISkinEngine* engine = CreateEngine();
    if (!engine || points <= 0) {
        std::fprintf(stderr, "cannot create the skin engine\n");
        return 1;
    }
    float identity[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    engine->SetInitTM(identity);
    engine->SetNumBones(kBones);
    for (int b = 0; b < kBones; ++b)
        engine->SetInitBoneTM(b, identity);

    std::vector<int> bones(static_cast<size_t>(points) * kInfluences);
    std::vector<float> weights(bones.size(), 1.0f / kInfluences);
    for (size_t i = 0; i < bones.size(); ++i)
        bones[i] = static_cast<int>((i * 7) % kBones);
    engine->SetNumPoints(points);
    for (int p = 0; p < points; ++p) {
        engine->SetPointData(p, kInfluences, sizeof(int), &bones[static_cast<size_t>(p) * kInfluences], sizeof(float),
                             &weights[static_cast<size_t>(p) * kInfluences], 0, nullptr, 0, nullptr, 0, nullptr, 0,
                             nullptr, 0, nullptr);
    }

    float sink = 0.0f;
    const auto start = std::chrono::steady_clock::now();
    for (int pass = 0; pass < kPasses; ++pass) {
        for (int b = 0; b < kBones; ++b) {
            float moved[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, static_cast<float>(pass + b), 0, 0};
            engine->SetBoneTM(b, moved);
        }
        for (int p = 0; p < points; ++p) {
            float in[3] = {static_cast<float>(p), 1.0f, 2.0f};
            float out[3];
            engine->MapPoint(p, in, out);
            sink += out[0];
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("%d points x %d influences x %d passes: %.2f million points/s (checksum %g)\n", points, kInfluences,
                kPasses, points * static_cast<double>(kPasses) / seconds / 1e6, sink);
    engine->Release();
    return 0;
}
