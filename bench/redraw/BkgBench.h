#pragma once

// Times a viewport background image: loading, resizing and gamma-packing a
// 1920 x 1080 frame beside reading the file alone, and whole passes over
// the real viewport panel with and without a background shown in each of
// its four viewports.
void RunBkgBench();
