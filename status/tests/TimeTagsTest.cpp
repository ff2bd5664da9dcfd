// Time tags: relations, rescaling, ids, the cap and the scene-file chunks,
// damaged ones included.
#include <status/TimeTags.h>

#include <modal/ModalQuestion.h>

#include <orvane/builtin/TimeMap.h>
#include <orvane/controls/CustCtrl.h>
#include <orvane/testing/MemoryChunks.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Doubling gives every flagged time a new value the checks can tell apart from the old one: 15
// becomes 30 and an offset of 20 becomes 40, while an unflagged 50 stays 50.
class DoubleTimes : public TimeMap {
  public:
    TimeValue map(TimeValue t) override { return t * 2; }
};

// Returns the first match, or null when no tag has the name. The pointer leads into the table
// itself, so look the tag up again after anything that adds, removes or sorts tags.
const TimeTag* TagNamed(const char* name)
{
    for (const TimeTag& tag : TimeTags()) {
        if (tag.name == name)
            return &tag;
    }
    return nullptr;
}

// The table is shared by the whole process, so it is emptied on both sides of each test; the tests
// count on ids starting again at 1.
class TimeTagsTest : public ::testing::Test {
  protected:
    void SetUp() override { ClearAllTimeTags(); }
    void TearDown() override { ClearAllTimeTags(); }
};

TEST_F(TimeTagsTest, RelativeTagsFollowTheirBaseAndRescaleMovesOnlyFlaggedTimes)
{
    // The arguments after the name are the absolute time, the id of the base (0 for none) and the
    // rescale flag. A tag given at 30 on a base at 10 is stored as 20.
    const int first = AddTimeTag("first", 10, 0, 1);
    const int second = AddTimeTag("second", 30, first, 1);
    const int fixed = AddTimeTag("fixed", 50, 0, 0);
    EXPECT_EQ(TagNamed("second")->time, 20) << "kept as the offset from its base";
    // Only the base is written here. The stored 20 of its dependant stays, and its absolute time
    // becomes 15 + 20 = 35.
    for (TimeTag& tag : TimeTags()) {
        if (tag.id == first)
            tag.time = 15;
    }
    EXPECT_EQ(TimeTagAbsoluteTime(*TagNamed("second")), 35);
    // The order of the arguments matters: the links are followed from the first tag in search of
    // the second, and a tag counts as related to itself.
    EXPECT_TRUE(TimeTagIsRelated(second, first));
    EXPECT_TRUE(TimeTagIsRelated(first, first));
    EXPECT_FALSE(TimeTagIsRelated(first, second)) << "making the base hang on its dependant is a circle";

    DoubleTimes twice;
    RemapAllTimeTags(&twice);
    EXPECT_EQ(TagNamed("first")->time, 30);
    EXPECT_EQ(TagNamed("second")->time, 40) << "the offset is doubled too";
    EXPECT_EQ(TagNamed("fixed")->time, 50);
    EXPECT_EQ(TimeTags().front().id, first) << "kept in order of absolute time";
    // The absolute times are now 30, 50 and 30 + 40 = 70. Sorting by the stored 30, 40 and 50
    // would wrongly put the unflagged tag last.
    EXPECT_EQ(TimeTags().back().id, second);
    (void)fixed;
}

TEST_F(TimeTagsTest, IdsAreReusedAndTheTableStopsAt2000)
{
    AddTimeTag("a", 0, 0, 1);
    AddTimeTag("b", 5, 0, 1);
    // Removes "a" and so frees id 1, which the next tag takes although "b" is still in the table.
    TimeTags().erase(TimeTags().begin());
    EXPECT_EQ(AddTimeTag("c", 9, 0, 1), 1);
    while (static_cast<int>(TimeTags().size()) < kMaxTimeTags)
        AddTimeTag("n", 1, 0, 0);
    // 0 can report a refused tag because no tag has that id; in relativeTo it means no base.
    EXPECT_EQ(AddTimeTag("over", 1, 0, 0), 0);
    EXPECT_EQ(static_cast<int>(TimeTags().size()), kMaxTimeTags);
}

TEST_F(TimeTagsTest, ARoundTripKeepsIdsRelationsFlagsNamesAndOrder)
{
    const int base = AddTimeTag("base", 100, 0, 1);
    // Added second but earliest in time, so ids and time order differ and the round trip has to
    // keep both.
    AddTimeTag("late", 40, 0, 0);
    AddTimeTag("hangs", 130, base, 1);
    // This has to be a copy, as the table is emptied before loading.
    const std::vector<TimeTag> saved = TimeTags();
    MemorySave out;
    ASSERT_EQ(SaveAllTimeTags(&out), IO_OK);
    ClearAllTimeTags();
    MemoryLoad in(out.bytes);
    ASSERT_EQ(LoadAllTimeTags(&in), IO_OK);
    ASSERT_EQ(TimeTags().size(), saved.size());
    for (size_t i = 0; i < saved.size(); ++i) {
        const TimeTag& a = saved[i];
        const TimeTag& b = TimeTags()[i];
        EXPECT_EQ(std::vector<int>({a.id, a.time, a.relativeTo, a.followsRescale}),
                  std::vector<int>({b.id, b.time, b.relativeTo, b.followsRescale}));
        EXPECT_EQ(a.name, b.name);
    }
}

// The table's limit of tags, each hanging on the one before it and given
// in reverse order: every absolute time follows the whole chain, and the
// sort and the field find them all.
TEST_F(TimeTagsTest, AChainOfTheMostTagsSortsAndShowsByAbsoluteTime)
{
    // The tags go straight into the table because each comes before its base, and the stored times
    // are already offsets. Tag 1 gets relativeTo 0 and ends the chain, so tag n lies at 10 * n,
    // tag 700 at 7000.
    for (int id = kMaxTimeTags; id >= 1; --id) {
        TimeTag tag;
        tag.id = id;
        tag.relativeTo = id - 1;
        tag.time = 10;
        tag.name = "tag " + std::to_string(id);
        TimeTags().push_back(tag);
    }
    SortTimeTags();
    ASSERT_EQ(static_cast<int>(TimeTags().size()), kMaxTimeTags);
    EXPECT_EQ(TimeTags().front().id, 1);
    EXPECT_EQ(TimeTags().back().id, kMaxTimeTags);
    EXPECT_EQ(TimeTagAbsoluteTime(TimeTags().back()), 10 * kMaxTimeTags);
    EXPECT_EQ(TimeTagFieldText(10 * kMaxTimeTags), "tag " + std::to_string(kMaxTimeTags));
    EXPECT_EQ(TimeTagFieldText(10 * 700), "tag 700");
    EXPECT_TRUE(TimeTagIsRelated(kMaxTimeTags, 1));
}

// A count below 0 or beyond the records, records past the count, missing
// fields and a circle of relations: the table stays within what was read.
TEST_F(TimeTagsTest, DamagedChunksGiveABoundedTableAndACircleEnds)
{
    struct Case {
        const char* what;
        Chunks chunks;
        size_t tags;
    };
    // 0x90 carries the count and 0x100 starts a record with its id; 0x110 and 0x120 carry that
    // record's time and base. The count sets the table's size: two announced with one record give
    // two tags, and one announced with two records gives one.
    const std::vector<Case> cases = {
        {"negative count", {{0x90, Int32Bytes(-5)}, {0x100, Int32Bytes(1)}}, 0},
        {"extra records", {{0x90, Int32Bytes(1)}, {0x100, Int32Bytes(1)}, {0x100, Int32Bytes(2)}}, 1},
        {"missing fields", {{0x90, Int32Bytes(2)}, {0x100, Int32Bytes(4)}}, 2},
        {"no count", {{0x100, Int32Bytes(1)}, {0x110, Int32Bytes(7)}}, 0},
    };
    for (const Case& c : cases) {
        ClearAllTimeTags();
        MemoryLoad in(c.chunks);
        EXPECT_EQ(LoadAllTimeTags(&in), IO_OK) << c.what;
        EXPECT_EQ(TimeTags().size(), c.tags) << c.what;
        for (const TimeTag& tag : TimeTags())
            EXPECT_TRUE(tag.name.empty()) << c.what;
    }

    ClearAllTimeTags();
    // Tag 1 at 5 hangs on tag 2, and tag 2 at 7 hangs on tag 1.
    MemoryLoad circle(Chunks{{0x90, Int32Bytes(2)},
                             {0x100, Int32Bytes(1)},
                             {0x110, Int32Bytes(5)},
                             {0x120, Int32Bytes(2)},
                             {0x100, Int32Bytes(2)},
                             {0x110, Int32Bytes(7)},
                             {0x120, Int32Bytes(1)}});
    ASSERT_EQ(LoadAllTimeTags(&circle), IO_OK);
    ASSERT_EQ(TimeTags().size(), 2u);
    EXPECT_EQ(TimeTagAbsoluteTime(TimeTags()[0]), 5 + 7 + 5) << "at most as many links as tags";
    EXPECT_TRUE(TimeTagIsRelated(1, 2));

    // A tag hanging on the circle ends where the bound on links ends it, in
    // the field as in its own absolute time.
    TimeTag hanging;
    hanging.id = 3;
    hanging.time = 1;
    hanging.relativeTo = 2;
    hanging.name = "hanging";
    // A third tag raises the bound to three links, so its own sum is 1 + 7 + 5 + 7 = 20. The two
    // in the circle now both come to 24, which leaves 20 to this tag alone.
    TimeTags().push_back(hanging);
    EXPECT_EQ(TimeTagAbsoluteTime(TimeTags()[2]), 1 + 7 + 5 + 7);
    EXPECT_EQ(TimeTagFieldText(1 + 7 + 5 + 7), "hanging");
}

// The Edit Time Tag dialog on tags at 10 and 30 (the second hanging on the
// first): moving the first to 15 moves the second to 35, hanging the first
// on its dependant is refused with an error box, and deleting the first
// leaves the second absolute at 35.  Cancel puts back the table the dialog
// opened on.
TEST_F(TimeTagsTest, TheEditDialogMovesDependantsRefusesACircleAndDeletesToAbsolute)
{
    const int base = AddTimeTag("base", 10, 0, 1);
    const int hang = AddTimeTag("hang", 30, base, 1);
    constexpr int kList = 1601, kSpinner = 1603, kRelative = 1600, kDelete = 1604, kName = 1597;
    InitCustomControls(GetModuleHandleA(nullptr)); // the time field and its spinner
    Modal::SetScripted(true);
    ModalAnswer edit;
    edit.drive = [&](HWND dialog) {
        // LB_SETCURSEL sends no notification, so the dialog learns of the selection only through
        // the LBN_SELCHANGE sent after it. The combo box below needs the same.
        SendDlgItemMessageA(dialog, kList, LB_SETCURSEL, 0, 0);
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(kList, LBN_SELCHANGE), 0);
        ISpinnerControl* spinner = GetISpinner(GetDlgItem(dialog, kSpinner));
        ASSERT_TRUE(spinner);
        EXPECT_EQ(spinner->GetIVal(), 10);
        spinner->SetValue(15, TRUE);
        ReleaseISpinner(spinner);
        EXPECT_EQ(TimeTagAbsoluteTime(*TagNamed("hang")), 35);

        // Entry 0 stands for no base. The error box opens while the next message is being handled
        // and takes the second queued answer.
        SendDlgItemMessageA(dialog, kRelative, CB_SETCURSEL, 2, 0); // "hang"
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(kRelative, CBN_SELCHANGE), 0);
        EXPECT_EQ(TagNamed("base")->relativeTo, 0) << "a circle is refused";
        EXPECT_EQ(SendDlgItemMessageA(dialog, kRelative, CB_GETCURSEL, 0, 0), 0) << "the fields show it again";

        // The base is at 15 when it goes, so the offset of 20 is turned into 15 + 20 = 35 with no
        // base.
        SendMessageA(dialog, WM_COMMAND, kDelete, 0);
        ASSERT_EQ(TimeTags().size(), 1u);
        EXPECT_EQ(TimeTags()[0].relativeTo, 0);
        EXPECT_EQ(TimeTags()[0].time, 35);
        char shown[64] = {};
        GetDlgItemTextA(dialog, kName, shown, sizeof shown);
        EXPECT_STREQ(shown, "hang") << "the place in the list keeps its selection";
        SendMessageA(dialog, WM_COMMAND, IDOK, 0);
    };
    // Answers are used in the order the windows open, so the dialog's has to come before the one
    // for the box it raises.
    Modal::QueueAnswer(edit);
    Modal::QueueAnswer(IDOK); // the error box
    // Drops what was recorded before, so the search below sees only this dialog's questions.
    Modal::TakeTranscript();
    TimeTagEditDialog(nullptr);
    const std::vector<ModalQuestion> asked = Modal::TakeTranscript();
    EXPECT_TRUE(std::any_of(asked.begin(), asked.end(), [](const ModalQuestion& q) {
        return q.text == L"Cannot create circular dependencies" && q.caption == L"Edit Time Tag";
    }));
    ASSERT_EQ(TimeTags().size(), 1u);
    EXPECT_EQ(TimeTags()[0].id, hang);

    ModalAnswer cancel;
    cancel.drive = [&](HWND dialog) {
        SendDlgItemMessageA(dialog, kList, LB_SETCURSEL, 0, 0);
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(kList, LBN_SELCHANGE), 0);
        SetDlgItemTextA(dialog, kName, "renamed");
        EXPECT_EQ(TimeTags()[0].name, "renamed") << "the table is edited in place";
        // Deleting after renaming makes Cancel bring back a removed tag as well as its old name.
        SendMessageA(dialog, WM_COMMAND, kDelete, 0);
        SendMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    };
    Modal::QueueAnswer(cancel);
    TimeTagEditDialog(nullptr);
    Modal::SetScripted(false);
    ASSERT_EQ(TimeTags().size(), 1u);
    EXPECT_EQ(TimeTags()[0].name, "hang");
    EXPECT_EQ(TimeTags()[0].time, 35);
}

} // namespace
