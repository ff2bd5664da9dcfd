// main() of every test program.  The modal seam is scripted for the whole
// run: a test that meets a question it queued no answer for fails at once
// instead of waiting for a click that never comes.
#include <gtest/gtest.h>

#include <modal/ModalQuestion.h>

#include <string>

namespace {

std::string Narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end());
}

INT_PTR FailOnUnexpectedQuestion(const ModalQuestion& question)
{
    ADD_FAILURE() << "unexpected modal question: caption \"" << Narrow(question.caption) << "\", text \""
                  << Narrow(question.text) << "\"";
    return question.kind == ModalKind::MessageBox ? IDCANCEL : 0;
}

class ModalSeamGuard : public testing::EmptyTestEventListener {
    void OnTestStart(const testing::TestInfo&) override
    {
        Modal::ClearAnswers();
        Modal::TakeTranscript();
    }
    void OnTestEnd(const testing::TestInfo&) override
    {
        if (Modal::PendingAnswers() != 0)
            ADD_FAILURE() << Modal::PendingAnswers() << " scripted modal answers were never asked for";
        Modal::ClearAnswers();
    }
};

} // namespace

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    Modal::SetScripted(true);
    Modal::SetUnexpectedHandler(FailOnUnexpectedQuestion);
    testing::UnitTest::GetInstance()->listeners().Append(new ModalSeamGuard);
    return RUN_ALL_TESTS();
}
