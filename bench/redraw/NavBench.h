#pragma once

// Times the view navigation over the real viewport panel with headless
// graphics windows: a mouse move of a pan and of a zoom drag in the active
// view (the view changed, the panel redrawn), for 1,000 and 10,000 boxes,
// with the drag's degradation to the box level and without it; a
// perspective drag in a camera view at its first and hundredth move; and
// zoom extents of every view over 10,000 boxes.
void RunNavBench();
