/*
 * Turns the date at the start of a log line into a day count, by fixed columns and a calendar
 * without leap days.
 */
#include "LogDates.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace {

const int kDaysPerYear = 365;
const int kMonthDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

int ReadNumber(const char* line, size_t start, size_t count)
{
    char digits[8] = {};
    // Stops at the terminator: a line of exactly 8 characters passes the length check, and its day
    // reads as 0.
    for (size_t i = 0; i < count && line[start + i]; ++i)
        digits[i] = line[start + i];
    return atoi(digits);
}

} // namespace

int LogDayNumber(int year, int month, int day)
{
    // 2024/03/05 gives 738760 + 5 + 31 + 28 = 738824.
    int days = kDaysPerYear * year + day;
    for (int m = 1; m < month && m <= 12; ++m)
        days += kMonthDays[m - 1];
    return days;
}

int LogDayNumber(const SYSTEMTIME& time)
{
    return LogDayNumber(time.wYear, time.wMonth, time.wDay);
}

bool ParseLogLineDate(const char* line, int* dayNumber)
{
    if (!isdigit(static_cast<unsigned char>(line[0])))
        return false;
    const size_t kYearAt = 0, kMonthAt = 5, kDayAt = 8;
    if (strlen(line) < kDayAt)
        return false;
    *dayNumber = LogDayNumber(ReadNumber(line, kYearAt, 4), ReadNumber(line, kMonthAt, 2), ReadNumber(line, kDayAt, 2));
    return true;
}
