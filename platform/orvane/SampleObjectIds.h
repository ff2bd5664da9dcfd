// The primitives the material editor shows its samples on (class ids
// (16, 0), (17, 0) and (18, 0), geometric objects), and their parameters:
// each one's index in the primitive's parameter block (the older form,
// addressed by index).  A primitive of another maker may fill these
// classes: the editor sets its parameters by these numbers.
#pragma once

#define SAMPLE_BOX_CLASS_A 16
#define SAMPLE_SPHERE_CLASS_A 17
#define SAMPLE_CYLINDER_CLASS_A 18

const int SAMPLE_SPHERE_RADIUS = 0;
const int SAMPLE_SPHERE_SEGMENTS = 1;
const int SAMPLE_SPHERE_SMOOTH = 2;
const int SAMPLE_SPHERE_HEMISPHERE = 3;
const int SAMPLE_SPHERE_SQUASH = 4;
const int SAMPLE_SPHERE_RECENTER = 5;
const int SAMPLE_SPHERE_MAPPING = 6;
const int SAMPLE_SPHERE_PARAMS = 7;

const int SAMPLE_CYLINDER_RADIUS = 0;
const int SAMPLE_CYLINDER_HEIGHT = 1;
const int SAMPLE_CYLINDER_HEIGHT_SEGMENTS = 2;
const int SAMPLE_CYLINDER_CAP_SEGMENTS = 3;
const int SAMPLE_CYLINDER_SIDES = 4;
const int SAMPLE_CYLINDER_SMOOTH = 5;
const int SAMPLE_CYLINDER_SLICE = 6;
const int SAMPLE_CYLINDER_SLICE_FROM = 7;
const int SAMPLE_CYLINDER_SLICE_TO = 8;
const int SAMPLE_CYLINDER_MAPPING = 9;
const int SAMPLE_CYLINDER_PARAMS = 10;

const int SAMPLE_BOX_LENGTH = 0;
const int SAMPLE_BOX_WIDTH = 1;
const int SAMPLE_BOX_HEIGHT = 2;
const int SAMPLE_BOX_WIDTH_SEGMENTS = 3;
const int SAMPLE_BOX_LENGTH_SEGMENTS = 4;
const int SAMPLE_BOX_HEIGHT_SEGMENTS = 5;
const int SAMPLE_BOX_MAPPING = 6;
const int SAMPLE_BOX_PARAMS = 7;
