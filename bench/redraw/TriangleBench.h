// Triangles per second of the software graphics window.
#pragma once

// Draws `frames` frames of flat and of smooth lit triangles covering an
// 800 x 600 batch window and prints triangles per second beside a plain
// fill of the same pixels, measured in the same run.
void RunTriangleBench(int frames);
