/*
 * Reads a picture file once, decodes it to four-channel pixels with stb_image and uploads it as a
 * mipmapped, repeating 2D texture, whose name becomes the node's first output. The file bytes stay
 * in fileData after the first read, so later evaluations skip reading. The uploaded flag marks the
 * texture as made; after that, evaluation does nothing and the destructor deletes the texture.
 */
#include "render/GlEntryTable.h"
#include "base/Runtime.h"
#include "platform/Platform.h"
#include "render/ImageNode.h"

#include <stb_image.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The whole file in a heap block; null and 0 when it cannot be read.
unsigned char* ReadFileBytes(const char* path, uint32_t& size) {
    size = 0;
    std::vector<uint8_t> contents;
    if (!path) return nullptr;
    std::string why;
    if (!platform::ReadWholeFile(path, contents, &why)) {
        platform::ReportUnusableDataFile(path, why);
        return nullptr;
    }
    // The byte count must fit the uint32_t size out-parameter; a larger file is dropped without a
    // report.
    if (contents.size() > UINT32_MAX) return nullptr;
    auto* bytes = static_cast<unsigned char*>(Allocate(contents.size()));
    if (!bytes) return nullptr;
    if (!contents.empty()) std::memcpy(bytes, contents.data(), contents.size());
    size = static_cast<uint32_t>(contents.size());
    return bytes;
}

}  // namespace

ImageNode::~ImageNode() {
    if (uploaded) glDeleteTextures(1, &outputs[0].value);
    Release(fileData);
}

void ImageNode::evaluate() {
    if (!fileData) fileData = ReadFileBytes(fileName, fileSize);
    // Stops if the read failed or a texture already exists; a size over INT_MAX cannot be passed
    // as stb_image's int length.
    if (!fileData || uploaded || fileSize > INT_MAX) return;

    int width = 0, height = 0, channels = 0;
    // Undecodable bytes are kept, so a later evaluation decodes again without reading.
    stbi_uc* pixels = stbi_load_from_memory(fileData, static_cast<int>(fileSize), &width, &height, &channels, 4);
    if (!pixels) {
        platform::ReportUnusableDataFile(fileName, "not a picture that can be decoded");
        return;
    }

    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Because 4 channels were requested, even a three-channel picture arrives as width × height ×
    // 4 bytes, matching this GL_RGBA upload.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    stbi_image_free(pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glGenerateMipmap(GL_TEXTURE_2D);
    outputs[0].value = texture;
    uploaded = 1;
}
