#include "graph/ImageNode.h"

// Stand-in until the image node lands.
void ImageNode::evaluate() {}
