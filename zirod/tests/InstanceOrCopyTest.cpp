#include <zirod/InstanceOrCopy.h>

#include <modal/ModalQuestion.h>

#include <gtest/gtest.h>

namespace {

// Answers the question: checks which radio button the dialog shows, clicks
// `click` (0 for none), then ends it with `end`.
ModalAnswer Answer(int* shown, int click, int end)
{
    ModalAnswer answer;
    answer.drive = [shown, click, end](HWND dialog) {
        *shown = IsDlgButtonChecked(dialog, 1060) == BST_CHECKED   ? 1060
                 : IsDlgButtonChecked(dialog, 1059) == BST_CHECKED ? 1059
                                                                   : 0;
        if (click)
            SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(click, BN_CLICKED),
                         reinterpret_cast<LPARAM>(GetDlgItem(dialog, click)));
        SendMessageW(dialog, WM_COMMAND, end, 0);
    };
    return answer;
}

TEST(InstanceOrCopyTest, TheChoiceIsRememberedAcrossQuestionsAndCancels)
{
    // One run of questions in order: the remembered choice carries over.
    const struct {
        int click;
        int end;
        int expectShown;
        int expectAnswer;
    } steps[] = {
        {0, IDOK, 1060, kAnswerInstance},         // the program starts on instance
        {1059, IDCANCEL, 1060, kAnswerCancelled}, // a click before cancel is kept
        {0, IDOK, 1059, kAnswerCopy},             // ... and shows next time
        {1060, IDOK, 1059, kAnswerInstance},
        {0, IDCANCEL, 1060, kAnswerCancelled},
    };
    for (const auto& step : steps) {
        int shown = -1;
        Modal::QueueAnswer(Answer(&shown, step.click, step.end));
        EXPECT_EQ(step.expectAnswer, AskInstanceOrCopy(nullptr)) << step.click << "/" << step.end;
        EXPECT_EQ(step.expectShown, shown) << step.click << "/" << step.end;
    }
    EXPECT_EQ(0u, Modal::PendingAnswers());
}

} // namespace
