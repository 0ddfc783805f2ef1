#pragma once
#include <cstdint>

#include "graph/Node.h"

// Loads a picture file into a texture; outputs the texture name.
class ImageNode : public Node {
public:
    ~ImageNode() override;
    void evaluate() override;

    uint8_t uploaded = 0;
    unsigned char* fileData = nullptr;
    uint32_t fileSize = 0;
    // Points into the Project's string table.
    const char* fileName = nullptr;
};
