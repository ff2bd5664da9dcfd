// Date arithmetic of the log's trimming by age.
#pragma once

#include <windows.h>

// 365 x year + the days of the months before `month` + `day`: a day count
// without leap days, so that two dates a calendar year apart are always 365
// apart.  A month outside 1-12 counts no month days.
int LogDayNumber(int year, int month, int day);
int LogDayNumber(const SYSTEMTIME& time);

// A dated line begins with a digit and reads "YYYY/MM/DD ...".  False for
// any other line.
bool ParseLogLineDate(const char* line, int* dayNumber);
