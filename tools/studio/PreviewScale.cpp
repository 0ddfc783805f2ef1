#include "tools/studio/PreviewScale.h"

// Until the shared preview scale arrives the graph keeps its written sizes.
void ApplyStudioScale(float) {}
