// The shape of the view command table: every command has exactly one row,
// and the rows end their messages as the commands ask.
#include "ViewCommandDoubles.h"

#include <map>

namespace viewcmds {
namespace {

// Checks the view command table as data, without running any handler. The ids that should have
// rows are listed by hand in inclusive ranges, and the first test compares that list with
// kViewCommandRows in both directions, using RowsHolding to count. The other tests look at how
// rows end their messages and at their debounce and drop settings. A command added to or removed
// from the table therefore needs the same change in the list.
struct IdRange {
    int first;
    int last;
};

// Every command of the view, navigation, grid and snap, transform, time,
// Display task and rendering families.
const IdRange kViewCommandIds[] = {
    {40059, 40064}, {40182, 40183}, {40068, 40068}, {217, 217},     {160, 175},     {228, 243},     {40215, 40215},
    {40135, 40135}, {40315, 40320}, {40227, 40228}, {40104, 40104}, {40101, 40101}, {40249, 40249}, {40095, 40095},
    {40321, 40321}, {40337, 40337}, {342, 343},     {40105, 40105}, {401, 404},     {418, 419},     {40212, 40212},
    {40130, 40130}, {309, 309},     {375, 375},     {40184, 40184}, {272, 273},     {415, 416},     {335, 336},
    {326, 326},     {362, 371},     {59230, 59230}, {374, 374},     {376, 376},     {216, 216},     {299, 299},
    {40077, 40078}, {340, 340},     {40313, 40313}, {40126, 40126}, {306, 306},     {40196, 40196}, {40299, 40311},
    {40404, 40423}, {40701, 40702}, {50013, 50014}, {50016, 50018}, {153, 156},     {158, 159},     {40202, 40203},
    {1, 1},         {50100, 50100}, {310, 311},     {330, 331},     {50026, 50026}, {320, 324},     {297, 298},
    {350, 361},     {40197, 40197}, {40205, 40205}, {40083, 40084}, {40380, 40389}, {40391, 40395}, {40173, 40173},
    {40461, 40462}, {40244, 40244}, {60011, 60011}, {227, 227},     {271, 271},     {40225, 40226}, {40072, 40072},
    {50032, 50033}, {40074, 40074}, {40223, 40223}, {50051, 50051}, {40345, 40345}, {60157, 60157}, {280, 280},
    {20901, 20901}, {50001, 50007}, {278, 278},     {50027, 50027}, {50010, 50011}, {50036, 50036}, {59225, 59225},
    {59229, 59229}, {40065, 40065}, {40067, 40067}, {30101, 30101}, {50009, 50009}, {40235, 40235}, {50028, 50028},
    {325, 325},     {50019, 50025}, {225, 225},     {40204, 40204}, {329, 329},     {339, 339},     {341, 341},
    {59224, 59224}, {40338, 40339}, {40278, 40292}, {315, 315},     {318, 318},     {313, 313},     {279, 279},
    {295, 296},     {226, 226},     {223, 224},     {274, 277},     {281, 285},     {344, 347},     {327, 327},
    {332, 332},     {334, 334},     {372, 373},     {377, 377},     {40185, 40191}, {40276, 40276}, {40139, 40139},
    {40314, 40314}, {40222, 40222}, {40033, 40033}, {40170, 40171}, {40229, 40229}, {40026, 40026}, {40049, 40049},
    {60010, 60010}, {50030, 50031}, {319, 319},     {40029, 40029}, {40367, 40367}, {40028, 40028},
};

// Goes through the whole table instead of stopping at the first hit, so overlapping rows show up:
// rows 320 to 324 and 322 to 322 would give 2 for id 322.
int RowsHolding(const CommandRow* rows, std::size_t count, int id)
{
    int holding = 0;
    for (std::size_t i = 0; i < count; ++i) {
        // Both ends belong to the row, so a row for a single command has first equal to last.
        if (rows[i].first <= id && id <= rows[i].last)
            ++holding;
    }
    return holding;
}

TEST(ViewCommandTable, EveryCommandHasExactlyOneRowInBothTables)
{
    // Serves as a set: an id that two ranges mention is still checked once, and only the presence
    // of the key matters.
    std::map<int, bool> listed;
    for (const IdRange& range : kViewCommandIds) {
        for (int id = range.first; id <= range.last; ++id)
            listed[id] = true;
    }
    // First direction: each id a row covers must be in the list, so a row that is too wide fails
    // on the surplus ids.
    for (std::size_t i = 0; i < kViewCommandRowCount; ++i) {
        const CommandRow& row = kViewCommandRows[i];
        // A row with its ends swapped would make the inner loop run zero times and slip past the
        // check there.
        EXPECT_LE(row.first, row.last) << "row " << i;
        EXPECT_NE(row.run, nullptr) << "row " << i;
        for (int id = row.first; id <= row.last; ++id)
            EXPECT_TRUE(listed.count(id)) << id << " has a row but is no view command";
    }
    // Second direction: a count of 0 means a listed command lost its row, and 2 or more means rows
    // overlap. The application table must hold none of these ids, or a command would have a row in
    // both.
    for (const auto& entry : listed) {
        const int id = entry.first;
        EXPECT_EQ(1, RowsHolding(kViewCommandRows, kViewCommandRowCount, id)) << id;
        EXPECT_EQ(0, RowsHolding(kAppCommandRows, kAppCommandRowCount, id)) << id << " also has an application row";
    }
}

TEST(ViewCommandTable, RowsEndTheirMessagesAsTheCommandsAsk)
{
    struct TailCase {
        int id;
        CommandTail tail;
    };
    // A sample from each kind of ending, not the whole table. Ids that lie close together can end
    // differently: 50024 and 50025 end with Zero, 50027 with Default and 50030 with Zero, while
    // 50031 leaves it to its handler's result.
    const TailCase cases[] = {
        {40228, CommandTail::Redraw},
        {40104, CommandTail::Redraw},
        {50001, CommandTail::Redraw},
        {50003, CommandTail::Redraw},
        {278, CommandTail::Redraw},
        {223, CommandTail::Redraw},
        {40105, CommandTail::Redraw},
        {40249, CommandTail::Zero},
        {40130, CommandTail::Zero},
        {309, CommandTail::Zero},
        {374, CommandTail::Zero},
        {306, CommandTail::Zero},
        {50024, CommandTail::Zero},
        {50025, CommandTail::Zero},
        {40278, CommandTail::Zero},
        {40279, CommandTail::Zero},
        {40026, CommandTail::Zero},
        {40049, CommandTail::Zero},
        {60010, CommandTail::Zero},
        {50030, CommandTail::Zero},
        {372, CommandTail::ButtonRefresh},
        {40185, CommandTail::ButtonRefresh},
        {40139, CommandTail::ButtonRefresh},
        {40314, CommandTail::ButtonRefresh},
        {50031, CommandTail::HandlerResult},
        {50027, CommandTail::Default},
        {40059, CommandTail::Default},
    };
    for (const TailCase& c : cases) {
        const CommandRow* row = FindViewRow(c.id);
        // Has to be an ASSERT, since the next line reads through the pointer.
        ASSERT_NE(row, nullptr) << c.id;
        // The casts make a failure print both endings as plain numbers.
        EXPECT_EQ(static_cast<int>(c.tail), static_cast<int>(row->tail)) << c.id;
    }
}

TEST(ViewCommandTable, OnlyTheSingleViewToggleIsDebouncedAndNoRowDropsFiles)
{
    for (std::size_t i = 0; i < kViewCommandRowCount; ++i) {
        const CommandRow& row = kViewCommandRows[i];
        EXPECT_FALSE(row.dropBracket) << row.first;
        // The expected value is worked out for each row, so a debounce added elsewhere fails just
        // like one removed from 50026. The test goes by row.first, so that toggle has to be the
        // first id of its row.
        EXPECT_EQ(row.first == 50026 ? 100 : 0, row.debounceMs) << row.first;
    }
}

} // namespace
} // namespace viewcmds
