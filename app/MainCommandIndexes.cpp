// The main command index maps: the small numbers scripts and the macro
// recorder know main-window commands by.
#include <app/MainCommandIndexes.h>

#include <baskel/Assert.h>

namespace {

// Command ids by index; -1 where an index names no command.
constexpr int kMainCommandIds[kMainCommandIndexCount] = {
    40005, 329,   327,   326,   325,   324,   323,   320,   321,   322,   319,   318,   315,   313,   40212, 40109,
    310,   311,   300,   301,   302,   303,   304,   305,   306,   297,   298,   299,   40215, 40146, 40144, 295,
    296,   286,   40086, 284,   285,   280,   281,   282,   283,   272,   273,   274,   275,   276,   277,   278,
    279,   -1,    -1,    -1,    227,   271,   226,   223,   224,   -1,    40210, -1,    40114, 40113, 40211, 40087,
    40088, 220,   219,   40195, 50020, 50022, 50021, 40130, 40025, 40098, 40078, 40083, 40084, 40173, 40095, 40105,
    40174, 40023, -1,    -1,    -1,    -1,    216,   50010, 50011, 50036, 50027, 50001, 50002, 50003, 50025, 50048,
    50017, 153,   155,   158,   159,   154,   156,   40074, 40016, 40101, 40196, 40063, 40205, 40068, 217,   40185,
    40126, 40060, 40135, 40077, 50029, 40187, 40183, 40064, 40061, 40186, 50024, 40004, 40184, 40003, 40190, 40182,
    40202, 40191, 40062, 40203, 40072, 40006, 40007, 40010, 60222, 40189, 40059, 40020, 40021, 40043, 40044, 40092,
    40093, 40022, 40140, 40142, 40143, 40141, 50023, 60220, 50004, 50006, 50007, 50005, 50019, 40194, 40193, 59231,
    50026, 50014, 40188, 40235, 50013, 1,     40015, 50016, 40104, 50100, 40204, 40065, -1,    40209, 40244, 333,
    332,   40223, 40224, 40029, 40227, 40228, 40139, 40011, 40219, 40220, 202,   40047, -1,    40145, 40008, 40376,
    40368, 40245, 40340, 40373, 40085, 40265, 40266, 413,   414,   40312, 30,    40370, 40372, 40483, 40484, 40485,
    40276, -1,    30761, 412,   408,   410,   411,   -1,    -1,    -1,    -1,    -1,    -1,    -1,    40631,
};

// Command ids that share the index of another command (the toolbar's undo
// and redo buttons, a second id of one command).
struct SharedIndex {
    int command;
    int index;
};
constexpr SharedIndex kSharedIndexes[] = {{50018, 131}, {50034, 166}, {50035, 104}};

// Commands that have an index scripts can run but that no recording names.
constexpr int kUnrecordedCommands[] = {219, 40631};

bool IsUnrecorded(int command)
{
    for (int unrecorded : kUnrecordedCommands) {
        if (unrecorded == command)
            return true;
    }
    return false;
}

} // namespace

int MainCommandIdFromIndex(int index)
{
    const int command = index >= 0 && index < kMainCommandIndexCount ? kMainCommandIds[index] : -1;
    if (command < 0)
        DbgAssert(!"no main command has this index");
    return command;
}

int FindMainCommandIndex(int command)
{
    if (command < 0 || IsUnrecorded(command))
        return -1;
    for (const SharedIndex& shared : kSharedIndexes) {
        if (shared.command == command)
            return shared.index;
    }
    for (int index = 0; index < kMainCommandIndexCount; ++index) {
        if (kMainCommandIds[index] == command)
            return index;
    }
    return -1;
}
