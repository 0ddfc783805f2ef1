#pragma once
#include <cstdint>

#include "graph/FileNode.h"

// Loads a picture file into a texture; outputs the texture name.
class ImageNode : public FileNode {
public:
    ~ImageNode() override;
    void evaluate() override;

    uint8_t uploaded = 0;
    unsigned char* fileData = nullptr;
    uint32_t fileSize = 0;
};
