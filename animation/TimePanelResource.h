// Ids of the time panel's texts in the program's own string table
// (TimePanel.rc, included by app/lumo.rc).  A control's tooltip is the
// string with the control's id.
#pragma once

#define IDS_TP_STOP_ANIMATION 4
#define IDS_TP_ANIMATE_TIP 20598
#define IDS_TP_ANIMATE_TEXT 20616
#define IDS_TP_AUTO_KEY_LONG 30667
#define IDS_TP_AUTO_KEY_SHORT 30668
#define IDS_TP_SET_KEY_LONG 31218
#define IDS_TP_SET_KEY_SHORT 31219
#define IDS_TP_GO_TO_START 50019
#define IDS_TP_PREVIOUS_FRAME 50020
#define IDS_TP_PLAY_ANIMATION 50021
#define IDS_TP_NEXT_FRAME 50022
#define IDS_TP_GO_TO_END 50023
#define IDS_TP_NEXT_KEY 50024
#define IDS_TP_PREVIOUS_KEY 50026
#define IDS_TP_PLAY_SELECTED 50052
#define IDS_TP_KEY_MODE 60006
#define IDS_TP_TIME_CONFIG 60009
#define IDS_TP_SPEED_QUARTER 60029
#define IDS_TP_SPEED_HALF 60030
#define IDS_TP_SPEED_DOUBLE 60031
#define IDS_TP_SPEED_FOUR 60032
