// Ids the browser's sources share: dialog 123's controls and timers.
#pragma once

#include <windows.h>

constexpr int kBrowserApplyButton = 10524;
constexpr int kBrowserScriptedEditorButton = 10525;
constexpr int kBrowserNameControl = 1386;
constexpr int kBrowserToolbar = 1412;
// Repaints the list and preview once after a change (and while another
// render keeps stamps from being made).
constexpr UINT_PTR kBrowserChangeTimer = 2000;
// Repaints the preview once after a selection change.
constexpr UINT_PTR kBrowserPreviewTimer = 2001;
