// Resource ids of resource module 3 (LumoRes3.dll): command panel and
// track view resources.
#pragma once

#define IDD_CLASS_DEFAULTS 194
#define IDD_CLASS_CHOOSER 195
#define IDD_ROLLUP_PAGE 209
#define IDD_XREF_REPORT 224

#define IDC_CHOOSER_LIST 1531
#define IDC_DEFAULTS_LIST 1530
#define IDC_MAKE_DEFAULT 1532
#define IDC_XREF_REPORT_TEXT 1725
#define IDC_XREF_PATHS 1726

#define IDS_COLLAPSE_ALL 63119
#define IDS_TRACKVIEW_TABLE 60009
