/*
 * Cuts text in place at single spaces, so "a", two spaces and "b" give three pieces, the middle
 * one empty.
 */
#include <services/SplitAtSpaces.h>

int SplitAtSpaces(char* text, char** pieces, int max)
{
    if (!text)
        return 0;
    int count = 0;
    char* start = text;
    for (char* c = text;; ++c) {
        const bool end = *c == '\0';
        if (!end && *c != ' ')
            continue;
        // Pieces beyond max are still counted, but neither stored nor terminated.
        if (count < max) {
            pieces[count] = start;
            *c = '\0';
        }
        ++count;
        if (end)
            return count;
        start = c + 1;
    }
}
