// Numbers several of the editor's files share.
#pragma once

// The editor's caption on its boxes and window title.
constexpr int kIdsEditorCaption = 10313;
// The views' redraw mode after a material change.
constexpr int kRedrawAfterMaterialChange = 8;
