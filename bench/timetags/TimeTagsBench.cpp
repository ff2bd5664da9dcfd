// Costs of the time tags at the table's limit of 2,000 tags, each printed
// beside a baseline measured in the same run: the same number of tags, each
// at its own absolute time.
//   - the time-tag field's text for one frame of playback (the status panel
//     asks it on every time change), at a time no tag has, so every tag is
//     looked at;
//   - sorting the table by absolute time (after every add and edit).
// The measured table chains every tag to the one before it, each an offset
// from its base: a tag's absolute time follows the whole chain.  Prints
// milliseconds and the ratio to the baseline; asserts nothing.
//   timetags_bench [repeats]   (default 5)
#include <bench/BenchTiming.h>

#include <status/TimeTags.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr int kDefaultRepeats = 5;
constexpr int kFrames = 200;
constexpr int kSorts = 50;
constexpr int kTicksApart = 160;
// No tag stands here: the field looks at every tag.
constexpr int kUntaggedTime = -1;

// Tags 1 .. kMaxTimeTags, given in reverse order of time so that a sort
// has work; chained, tag i + 1 hangs on tag i.
void FillTable(bool chained)
{
    std::vector<TimeTag>& tags = TimeTags();
    tags.clear();
    for (int id = kMaxTimeTags; id >= 1; --id) {
        TimeTag tag;
        tag.id = id;
        tag.relativeTo = chained && id > 1 ? id - 1 : 0;
        tag.time = chained && id > 1 ? kTicksApart : id * kTicksApart;
        tag.name = "tag " + std::to_string(id);
        tags.push_back(tag);
    }
}

struct Costs {
    double field = 0.0;
    double sort = 0.0;
};

Costs Measure(bool chained)
{
    Costs costs;
    FillTable(chained);
    costs.field = TimeSteps(kFrames, [](int) { TimeTagFieldText(kUntaggedTime); });
    costs.sort = TimeSteps(kSorts, [&](int) {
        FillTable(chained);
        SortTimeTags();
    });
    const double filling = TimeSteps(kSorts, [&](int) { FillTable(chained); });
    costs.sort = std::max(0.0, costs.sort - filling);
    return costs;
}

} // namespace

int main(int argc, char** argv)
{
    const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : kDefaultRepeats;
    FillTable(true);
    SortTimeTags();
    const TimeTag& last = TimeTags().back();
    std::printf("Time tags, %d chained (milliseconds; the last, %s, stands at %d)\n", kMaxTimeTags, last.name.c_str(),
                TimeTagAbsoluteTime(last));
    if (TimeTagAbsoluteTime(last) != kMaxTimeTags * kTicksApart) {
        std::printf("the chain does not add up: the figures below would time nothing\n");
        return 1;
    }
    for (int r = 0; r < repeats; ++r) {
        const Costs flat = Measure(false);
        const Costs chained = Measure(true);
        std::printf("run %d: field text per frame %.3f (absolute tags %.3f, ratio %.2f)\n", r + 1, chained.field,
                    flat.field, chained.field / flat.field);
        std::printf("       sort %.3f (absolute tags %.3f, ratio %.2f)\n", chained.sort, flat.sort,
                    chained.sort / std::max(flat.sort, 1e-6));
    }
    ClearAllTimeTags();
    return 0;
}
