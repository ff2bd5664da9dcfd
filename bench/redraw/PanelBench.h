#pragma once

// Times whole RedrawViews passes over the real viewport panel with headless
// graphics windows, for 100, 1,000 and 10,000 boxes at the wireframe and the
// smooth display level, beside a plain fill of the same pixels; then the
// 10,000 shaded boxes all selected beside none selected, `selectedRounds`
// times by turns.  `selectedOnly` skips the passes before (for a profiler).
void RunPanelBench(int selectedRounds, bool selectedOnly);
