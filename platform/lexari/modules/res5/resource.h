// Resource ids of resource module 5 (LumoRes5.dll): report texts.
#pragma once

#define IDS_SUMMARY_HEADING 50201
#define IDS_USER_NAME 50190
#define IDS_COMPUTER_NAME 50188
