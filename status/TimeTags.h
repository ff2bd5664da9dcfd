// Time tags: named points in animation time the user jumps back to.  A
// tag's time is absolute, or an offset from another tag, so moving one
// moves those that hang on it.  One process-wide table, kept in order of
// absolute time, saved with the time configuration and following time
// rescaling; the status panel's time-tag field shows the tag at the
// current time and its menu adds tags and jumps to them.
#pragma once

#include <orvane/SceneFile.h>

#include <windows.h>

#include <string>
#include <vector>

class TimeMap;

struct TimeTag {
    int id = 0;         // the smallest positive id free when it was made
    int time = 0;       // ticks: absolute, or the offset from `relativeTo`
    int relativeTo = 0; // the id of the tag it hangs on, 0 for none
    int followsRescale = 0;
    std::string name;
};

constexpr int kMaxTimeTags = 2000;
constexpr int kFirstTimeTagCommand = 7000;
constexpr int kAddTimeTagCommand = 41005;
constexpr int kEditTimeTagCommand = 41006;

std::vector<TimeTag>& TimeTags();
// The absolute time: its time plus the absolute time of the tag it hangs
// on, followed at most as many links as there are tags (a circle read from
// a file ends there); a link to no tag counts 0.
int TimeTagAbsoluteTime(const TimeTag& tag);
// Answers the new tag's id, or 0 when 2000 exist.
int AddTimeTag(const char* name, int time, int relativeTo, int followsRescale);
// True when a is b or b is reached along a's relative-to links.
bool TimeTagIsRelated(int a, int b);
void SortTimeTags();
void ClearAllTimeTags();
IOResult SaveAllTimeTags(ISave* isave);
IOResult LoadAllTimeTags(ILoad* iload);
void RemapAllTimeTags(TimeMap* map);
// The name of the first tag at that time, or the field's "Add Time Tag".
std::string TimeTagFieldText(int time);
// Shows the current time's tag in the status panel's field (nothing
// while there is no panel).
void ShowTimeTagField();
// The time-tag field's menu (add, edit, one entry per tag) and its commands.
void TimeTagPopupMenu(HWND owner, HWND field);
void TimeTagMenuCommand(int id);
// The Add Time Tag dialog (through the modal seam); nothing with 2000 tags.
void TimeTagAddDialog(HWND owner);
// The Edit Time Tag dialog (through the modal seam): it edits the table in
// place and Cancel puts back the table it opened on.
void TimeTagEditDialog(HWND owner);
// Clicks on the status panel's time-tag field open the menu.
void TimeTagBindField(HWND field);
