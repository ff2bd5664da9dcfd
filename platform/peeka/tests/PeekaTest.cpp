/*
 * Tests the viewer's formatting directly and its whole run without a user. For a whole run the
 * answers are queued before View is called, in the order it asks: first the file, then the dialog.
 * The dialog's answer works on the window itself, copying title and text out and then sending OK
 * so that View can return.
 */
#include <peeka/Peeka.h>

#include "../resource.h"

#include <modal/ModalQuestion.h>

#include <gtest/gtest.h>

#include <testsupport/LumoTest.h>

#include <string>

namespace {

TEST(Peeka, TextStaysTextAndAnythingElseBecomesAHexDump)
{
    EXPECT_EQ("one\r\ntwo\r\n\tthree", ViewFile::Format("one\ntwo\r\n\tthree"));
    EXPECT_EQ("", ViewFile::Format(""));
    // The explicit length keeps the bytes from the NUL on.
    std::string binary("AB\0\x01\xff", 5);
    // Five bytes leave 11 of the 16 cells empty, at three blanks each.
    EXPECT_EQ("00000000  41 42 00 01 FF" + std::string(11 * 3, ' ') + "  AB...\r\n", ViewFile::Format(binary));
    // One byte more than a line holds, so a second line starts at offset 0x10.
    std::string twoLines(17, '\x02');
    std::string dump = ViewFile::Format(twoLines);
    EXPECT_EQ(0u, dump.find("00000000 "));
    EXPECT_NE(std::string::npos, dump.find("\r\n00000010  02"));
}

// Answers the viewer's dialog: reads what it shows, then closes it.
struct ShownText {
    std::string title;
    std::string text;
};

ModalAnswer ReadAndClose(ShownText* shown)
{
    ModalAnswer answer;
    // Runs later, inside View, so the ShownText must still exist then.
    answer.drive = [shown](HWND dialog) {
        char title[MAX_PATH];
        GetWindowTextA(dialog, title, sizeof title);
        shown->title = title;
        HWND edit = GetDlgItem(dialog, IDC_PEEKA_TEXT);
        // One character extra for the terminator GetWindowTextA writes, cut off again below.
        std::string text(GetWindowTextLengthA(edit) + 1, '\0');
        GetWindowTextA(edit, &text[0], static_cast<int>(text.size()));
        text.resize(text.size() - 1);
        shown->text = text;
        SendMessageW(dialog, WM_COMMAND, IDOK, 0);
    };
    return answer;
}

ModalAnswer ChooseFile(const std::wstring& path)
{
    ModalAnswer answer;
    answer.result = 1;
    answer.text = path;
    return answer;
}

TEST(Peeka, ViewShowsTheChosenFileUpToOneMegabyte)
{
    lumotest::TempDir dir;
    std::wstring small = dir.File(L"notes.txt");
    ASSERT_TRUE(lumotest::WriteFileBytes(small, "hello\nworld"));
    std::wstring big = dir.File(L"big.txt");
    // Without line ends no CR is added, so the length shown equals the bytes read.
    ASSERT_TRUE(lumotest::WriteFileBytes(big, std::string(kPeekaMaxBytes + 100, 'a')));

    ViewFile* viewer = ViewFileCreate();
    ASSERT_NE(nullptr, viewer);
    ShownText shown;
    Modal::QueueAnswer(ChooseFile(small));
    Modal::QueueAnswer(ReadAndClose(&shown));
    viewer->View(nullptr);
    EXPECT_EQ("hello\r\nworld", shown.text);
    EXPECT_EQ(lumotest::Narrow(small), shown.title);

    Modal::QueueAnswer(ChooseFile(big));
    Modal::QueueAnswer(ReadAndClose(&shown));
    viewer->View(nullptr);
    EXPECT_EQ(kPeekaMaxBytes, shown.text.size());
    ViewFileDestroy(viewer);
}

TEST(Peeka, CancellingTheFileQuestionShowsNothing)
{
    ViewFile* viewer = ViewFileCreate();
    Modal::QueueAnswer(ModalAnswer{0, L"", nullptr});
    viewer->View(nullptr); // a dialog now would be an unexpected question
    // Nothing left in the queue shows that the file question was asked.
    EXPECT_EQ(0u, Modal::PendingAnswers());
    ViewFileDestroy(viewer);
    ViewFileDestroy(nullptr);
}

} // namespace
