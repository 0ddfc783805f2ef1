#pragma once
// A panel showing one pass's output as the running graph holds it: any
// texture output (the G-buffer's attachments, bloom, bokeh ...), picked from
// a list by node and output name.
#include <cstdint>

#include "tools/project/ProjectModel.h"

class PassView {
public:
    void Draw(const project::Project& show, float x, float y, float width, float height);

private:
    int32_t node_ = -1, output_ = -1;
};
