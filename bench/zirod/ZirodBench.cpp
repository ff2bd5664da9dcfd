// Costs of the material editor.  Slots: the 24 sample slots rendered at the
// largest zoom level's size through the default renderer (the test
// renderer stands for it), against the baseline of the renderer's own
// picture computed for as many pixels.  Scene materials: the list rebuilt
// from 10,000 boxes sharing 1,000 materials, and one material replaced in
// the scene (ten boxes use it), against the baseline of a walk reading every
// box's material.  Only the default renderer is timed, not the editor's
// quick sample renderer.  Prints milliseconds; asserts nothing.
//   zirod_bench [boxes] [materials]       (default 10000 and 1000)
#include <bench/EditorBenchScene.h>

#include <zirod/MtlEditor.h>
#include <zirod/MtlUsage.h>
#include <zirod/SceneMaterials.h>
#include <zirod/SlotRender.h>

#include <plugins/testrenderer/TestRenderer.h>
#include <services/testing/RecordingRenderServices.h>

#include <orvane/builtin/Mtl.h>

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr int kDefaultBoxes = 10000;
constexpr int kDefaultMaterials = 1000;
// A slot of the 6 x 4 level in the editor window's default size.
constexpr int kSlotSide = 48;
constexpr int kSlotRounds = 5;
constexpr int kListRounds = 10;
constexpr int kReplaceRounds = 20;
// The editor's sample renderer choices.
constexpr int kBenchQuickRenderer = 0;
constexpr int kBenchDefaultRenderer = 1;

void TimeSlots(MtlEditor* editor)
{
    std::vector<BYTE> image(static_cast<size_t>(ZirodDibRowBytes(kSlotSide)) * kSlotSide);
    auto renderSlots = [&](int) {
        for (int slot = 0; slot < kZirodSlots; ++slot) {
            MtlBase* mtl = editor->MtlEditorGetSlotMtl(slot);
            editor->MtlEditorRenderSample(mtl, mtl, 0, image.data(), kSlotSide, kSlotSide, 0, nullptr, 0);
        }
    };
    const int kind = editor->Options().sampleRenderer;
    editor->Options().sampleRenderer = kBenchDefaultRenderer;
    const double slots = TimeSteps(kSlotRounds, renderSlots);
    editor->Options().sampleRenderer = kBenchQuickRenderer;
    const double quick = TimeSteps(kSlotRounds, renderSlots);
    editor->Options().sampleRenderer = kind;
    double sum = 0.0;
    const double pixels = TimeSteps(kSlotRounds, [&](int) {
        for (int slot = 0; slot < kZirodSlots; ++slot) {
            for (int y = 0; y < kSlotSide; ++y) {
                for (int x = 0; x < kSlotSide; ++x)
                    sum += TestRendererPixel(x, y, kSlotSide, kSlotSide, 0).r;
            }
        }
    });
    std::printf("material editor: 24 slots of %d x %d pixels (milliseconds)\n", kSlotSide, kSlotSide);
    std::printf("  baseline: the renderer's picture alone  %10.3f\n", pixels);
    std::printf("  slots through the default renderer      %10.3f  (%.1f x)\n", slots,
                pixels > 0.0 ? slots / pixels : 0.0);
    std::printf("  slots through the quick sphere          %10.3f  (%.1f x)\n", quick,
                pixels > 0.0 ? quick / pixels : 0.0);
    if (sum < 0.0)
        std::printf("?");
}

void TimeSceneMaterials(std::vector<Mtl*>& mtls)
{
    int boxes = 0;
    const double walk = editorbench::MaterialWalkMilliseconds(kListRounds, &boxes);
    const double refresh = TimeSteps(kListRounds, [](int) { ZirodRefreshSceneMaterials(); });
    int next = 0;
    const double replace = TimeSteps(kReplaceRounds, [&](int) {
        Mtl* fresh = NewDefaultStdMat();
        ReplaceMtlInScene(mtls[next], fresh, true);
        mtls[next++] = fresh;
    });
    std::printf("material editor: %d boxes with %d materials, %d listed (milliseconds)\n", boxes,
                static_cast<int>(mtls.size()), GetTheSceneMaterials()->Count());
    std::printf("  baseline: a walk reading every material %10.3f\n", walk);
    std::printf("  the scene-material list rebuilt         %10.3f  (%.1f x)\n", refresh,
                walk > 0.0 ? refresh / walk : 0.0);
    std::printf("  one material replaced in the scene      %10.3f  (%.1f x)\n", replace,
                walk > 0.0 ? replace / walk : 0.0);
}

} // namespace

int main(int argc, char** argv)
{
    const int boxes = argc > 1 ? std::max(1, std::atoi(argv[1])) : kDefaultBoxes;
    const int count = argc > 2 ? std::max(kReplaceRounds, std::atoi(argv[2])) : kDefaultMaterials;
    editorbench::BenchScene scene;
    RecordingRenderServices render;
    TestRendererReset();
    render.defaultRenderer = TestRendererCreate();
    MtlEditor* editor = GetTheMtlEditor();
    editor->MtlEditorReset(1);

    std::vector<Mtl*> mtls;
    for (int i = 0; i < count; ++i)
        mtls.push_back(NewDefaultStdMat());
    scene.AddBoxes(boxes, mtls);
    TimeSlots(editor);
    TimeSceneMaterials(mtls);
    std::fflush(stdout);
    ExitProcess(0);
}
