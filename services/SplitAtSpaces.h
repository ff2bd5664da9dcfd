// Splitting a line of blank-separated words in place.
#pragma once

// Ends each piece of `text` at its blank and stores the start of each of
// the first `max` pieces in `pieces`; the text after the last stored piece
// is left as it is.  Answers the number of pieces the text holds (its
// blanks plus one), which may exceed `max`: a caller that wants a given
// count compares.
int SplitAtSpaces(char* text, char** pieces, int max);
