// The scene's one texture-handle maker: what shows a map on a node asks it
// for the map's viewport texture.  The material editor makes it on first use.
#pragma once

class NodeTexHandleMaker;

// Null while the material editor offers none.
NodeTexHandleMaker* GetNodeTexHandleMaker();
