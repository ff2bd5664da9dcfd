// The session's render element outputs: files beside the main output, the
// elements the renderer draws, disabled elements, the retry of a failed
// element output on its device and what a failed open undoes.
#include "SessionFixture.h"

#include <render/RenderElementMgr.h>
#include <render/testing/EnvironmentFakes.h>

#include <holdra/PBBitmap.h>
#include <pixmor/testing/RecordingDevice.h>

#include <string>

namespace sessiontest {
namespace {

class SessionElementsTest : public SessionTest {
  protected:
    SessionElementsTest() : m_manager(new RenderElementMgr(kRenderModeProduction))
    {
        m_settings.SetElementManager(m_manager.get());
        Renderer().answerElementsInterface = true;
        m_manager->SetDisplayElements(FALSE);
    }
    ~SessionElementsTest() override { m_settings.SetElementManager(nullptr); }

    rendertest::FakeElement* Add(const char* name)
    {
        auto* element = new rendertest::FakeElement(name);
        m_manager->AddRenderElement(element);
        return element;
    }

    rendertest::ManagerPtr m_manager;
};

TEST_F(SessionElementsTest, EachFrameWritesTheEnabledElementsBesideTheMainOutput)
{
    rendertest::FakeElement* drawn = Add("TestElement");
    rendertest::FakeElement* off = Add("Off");
    off->enabled = FALSE;
    SaveTo("shot.bmp");
    Range(0, 3);
    ASSERT_EQ(1, Run());
    for (int frame = 0; frame <= 3; ++frame) {
        char name[32];
        std::snprintf(name, sizeof name, "shot%04d.bmp", frame);
        EXPECT_TRUE(Exists(File(name))) << name;
        std::snprintf(name, sizeof name, "shot_TestElement%04d.bmp", frame);
        EXPECT_TRUE(Exists(File(name))) << name;
        std::snprintf(name, sizeof name, "shot_Off%04d.bmp", frame);
        EXPECT_FALSE(Exists(File(name))) << "a disabled element writes nothing";
    }
    EXPECT_EQ(File("shot_TestElement.bmp"), drawn->OutputName());
    ASSERT_TRUE(drawn->Image() != nullptr);
    BMM_Color_64 pixel{};
    drawn->Image()->GetPixels(kWidth - 1, 0, 1, &pixel);
    EXPECT_EQ(0, pixel.r) << "the renderer drew the element's own picture";
    EXPECT_EQ(65535, pixel.g);
    EXPECT_EQ(nullptr, off->Image());
}

TEST_F(SessionElementsTest, ARendererWithoutElementsWritesNoElementFiles)
{
    Renderer().answerElementsInterface = false;
    Add("TestElement");
    SaveTo("shot.bmp");
    ASSERT_EQ(1, Run());
    EXPECT_TRUE(Exists(File("shot.bmp")));
    EXPECT_FALSE(Exists(File("shot_TestElement.bmp")));
}

TEST_F(SessionElementsTest, AnElementOutputThatFailsOnItsFileIsWrittenToItsDevice)
{
    pixmortest::RecordingDevice device("Element Recorder", kBmmDevWrite | kBmmDevMultiFrame);
    TheManager->AddDevice(&device);
    rendertest::FakeElement* element = Add("Z");
    // A bitmap kept from the last render keeps its record's device; a new
    // one starts without.
    BitmapInfo kept;
    kept.SetWidth(kWidth);
    kept.SetHeight(kHeight);
    kept.SetType(kBitmapTypeRGBA64);
    kept.SetFlags(kBitmapFlagAlpha);
    element->SetPBBitmap(new PBBitmap(kept));
    PBBitmap* output = nullptr;
    element->GetPBBitmap(output);
    output->SetBitmap(TheManager->Create(&kept));
    output->bi.SetName(File("z.unknownformat").c_str());
    output->bi.SetDevice("Element Recorder");
    Range(0, 1);
    // An element output is a saved output: no question about an unsaved
    // animation.
    EXPECT_EQ(1, Run()) << "the retry on the device opened the output: the render goes on";
    TheManager->RemoveDevice(&device);
    EXPECT_TRUE(m_shell.lines.empty());
    EXPECT_EQ(2u, device.frames.size());
    EXPECT_EQ(1, device.closed);

    // Without a device the open fails, saying so, and undoes the outputs
    // it opened before.
    TestRendererReset();
    Renderer().answerElementsInterface = true;
    rendertest::FakeElement* first = Add("First");
    m_manager->RemoveRenderElement(element);
    rendertest::FakeElement* broken = Add("Broken");
    broken->SetPBBitmap(new PBBitmap());
    broken->GetPBBitmap(output);
    output->bi.SetName(File("broken.unknownformat").c_str());
    SaveTo("shot.bmp");
    EXPECT_EQ(0, Run());
    ASSERT_EQ(1u, m_shell.lines.size());
    EXPECT_TRUE(m_shell.lines[0].shown);
    EXPECT_TRUE(Renderer().opens.empty());
    ASSERT_TRUE(first->Image() != nullptr);
    PBBitmap* firstOutput = nullptr;
    first->GetPBBitmap(firstOutput);
    EXPECT_FALSE(first->Image()->FindOutput(&firstOutput->bi)) << "the first element's output was closed again";
}

} // namespace
} // namespace sessiontest
