// Ids of the program's own string table and resources.
#pragma once

#define IDS_MAIN_WINDOW_CLASS 1
#define IDS_LANGUAGE 28
#define IDS_PRODUCT_NAME 458
