// The assertion report: source and line, counted, never aborting, no box in
// scripted or batch runs.
#include <gtest/gtest.h>

#include <baskel/Assert.h>
#include <baskel/StandinModal.h>

#include <modal/ModalQuestion.h>

#include <string>

namespace {

int g_line = 0;
std::string g_file;
void CaptureAssert(int line, const char* file)
{
    g_line = line;
    g_file = file;
}

TEST(BaskelAssert, ReportsSiteAndGoesOn)
{
    AssertHook old = SetAssertHook(CaptureAssert);
    ResetAssertCount();
    assert1(596, "basenode");
    EXPECT_EQ(596, g_line);
    EXPECT_EQ("basenode", g_file);
    const int failingLine = __LINE__ + 1;
    DbgAssert(1 == 2);
    EXPECT_EQ(failingLine, g_line);
    EXPECT_EQ("AssertTest.cpp", g_file);
    DbgAssert(1 == 1);
    EXPECT_EQ(2, GetAssertCount());
    EXPECT_EQ(CaptureAssert, SetAssertHook(old));
}

TEST(BaskelAssert, ShowsNoBoxWhenScriptedOrBatch)
{
    // Without a hook the report would reach the modal seam outside test
    // mode; here the seam is scripted, so an unexpected question would fail
    // the test.
    ResetAssertCount();
    assert1(1449, "APP");
    SetStandinBatchMode(true);
    assert1(2232, "APP");
    SetStandinBatchMode(false);
    EXPECT_EQ(2, GetAssertCount());
    EXPECT_TRUE(Modal::TakeTranscript().empty());
}

TEST(BaskelStandinModal, GoesThroughTheSeamOrAnswersTheDefaultInBatch)
{
    StandinModalArgs args;
    args.text = "Overwrite?";
    args.caption = "Stand-in";
    args.style = MB_YESNO;
    BaskelSetTestAnswer(StandinModalKind::MessageBox, IDNO);
    EXPECT_EQ(IDNO, StandinModal(StandinModalKind::MessageBox, args));
    const auto transcript = Modal::TakeTranscript();
    ASSERT_EQ(1u, transcript.size());
    EXPECT_EQ(L"Overwrite?", transcript[0].text);

    SetStandinBatchMode(true);
    EXPECT_EQ(IDYES, StandinModal(StandinModalKind::MessageBox, args));
    SetStandinBatchMode(false);
    EXPECT_TRUE(Modal::TakeTranscript().empty());
}

} // namespace
