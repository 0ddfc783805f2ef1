/*
 * Exercises the image node, which reads a PNG file into kept bytes and uploads it as an RGBA
 * texture, and the mesh node, which reads a file written by WriteMesh and outputs a vertex array
 * with a count. Each test writes its input through ScratchFile, evaluates the node, then rewrites
 * or deletes the file to see what a further evaluation reads again. A missing or truncated file is
 * tried again later, and undecodable image bytes are kept and decoded once more. A loaded image is
 * left as it is, and a mesh node deletes its vertex arrays when destroyed.
 */
#include "base/Runtime.h"
#include "render/ImageNode.h"
#include "render/Mesh.h"
#include "render/MeshNode.h"
#include "render/MeshWriter.h"
#include "tests/render/RenderNodeFixture.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// 2 x 1 PNGs: 8-bit grey (0x00, 0x80), and a palette of red and blue.
const std::vector<uint8_t> GreyPng = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00,
    0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x08, 0x00, 0x00, 0x00, 0x00, 0xd1, 0x49, 0x20, 0x56, 0x00,
    0x00, 0x00, 0x0b, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0x60, 0x68, 0x00, 0x00, 0x00, 0x83, 0x00,
    0x81, 0x87, 0xcf, 0xec, 0xa4, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};
const std::vector<uint8_t> PalettePng = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
    0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x08, 0x03, 0x00, 0x00, 0x00, 0xc3, 0xfc, 0x8f, 0xb8, 0x00, 0x00, 0x00,
    0x06, 0x50, 0x4c, 0x54, 0x45, 0xff, 0x00, 0x00, 0x00, 0x00, 0xff, 0x6c, 0xa1, 0xfd, 0x8e, 0x00, 0x00, 0x00,
    0x0b, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0x60, 0x60, 0x04, 0x00, 0x00, 0x04, 0x00, 0x02, 0xbf, 0x7a,
    0x3f, 0x4a, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

// A file in the test's working directory, removed again when the test ends.
class ScratchFile {
public:
    // Removes any file left by an earlier run, so each test starts with the file missing.
    explicit ScratchFile(const char* name) : path_(std::string("render_tests_") + name) { std::remove(path_.c_str()); }
    ~ScratchFile() { std::remove(path_.c_str()); }
    const char* path() const { return path_.c_str(); }
    // Opening with "wb" replaces the whole file, so a later write fully swaps the bytes under the
    // same path.
    void write(const std::vector<uint8_t>& bytes) const {
        std::FILE* file = std::fopen(path_.c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }

private:
    std::string path_;
};

// Reads count texels of level 0 converted to 8-bit RGBA, whatever format the texture holds, and
// leaves the 2D binding at 0.
std::vector<uint8_t> TexelsRgba8(GLuint texture, int count) {
    std::vector<uint8_t> texels(static_cast<size_t>(count) * 4);
    glBindTexture(GL_TEXTURE_2D, texture);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    return texels;
}

}  // namespace

class ImageNodeTest : public RenderNodeTest {
protected:
    ImageNode& image(const ScratchFile& file) {
        auto& node = add<ImageNode>(ImageNodeType, 1, 1);
        constantInt(node, 0, 0);
        node.fileName = file.path();
        return node;
    }
};

TEST_F(ImageNodeTest, GreyAndPalettePicturesBecomeRgbaTextures) {
    struct Case {
        const std::vector<uint8_t>& png;
        std::vector<uint8_t> texels;
    };
    const Case cases[] = {{GreyPng, {0x00, 0x00, 0x00, 0xff, 0x80, 0x80, 0x80, 0xff}},
                          {PalettePng, {0xff, 0x00, 0x00, 0xff, 0x00, 0x00, 0xff, 0xff}}};
    for (const Case& c : cases) {
        // Each case makes a fresh file under the same name, and the ScratchFile destructor removes
        // it before the next case.
        ScratchFile file("picture.png");
        file.write(c.png);
        ImageNode& node = image(file);
        node.evaluate();
        ASSERT_EQ(node.uploaded, 1);
        ASSERT_NE(node.outputs[0].value, 0u);
        // Grey samples are copied into all three colour channels and palette indices replaced by
        // their colours, both with alpha 0xff.
        EXPECT_EQ(TexelsRgba8(node.outputs[0].value, 2), c.texels);
        glBindTexture(GL_TEXTURE_2D, node.outputs[0].value);
        GLint wrap = 0, minFilter = 0;
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrap);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
        glBindTexture(GL_TEXTURE_2D, 0);
        // Uploads repeat and use a mipmapped linear minification filter.
        EXPECT_EQ(wrap, GL_REPEAT);
        EXPECT_EQ(minFilter, GL_LINEAR_MIPMAP_LINEAR);
    }
}

TEST_F(ImageNodeTest, ASecondEvaluationAfterSuccessReadsNothingAndMakesNoGlCall) {
    ScratchFile file("picture.png");
    file.write(GreyPng);
    ImageNode& node = image(file);
    node.evaluate();
    const SlotWord texture = node.outputs[0].value;
    // With the file gone, any second read would fail, so an unchanged output shows that nothing
    // was read.
    std::remove(file.path());

    GLuint other = 0;
    glGenTextures(1, &other);
    // Binding another texture first lets the check below see whether the node bound anything.
    glBindTexture(GL_TEXTURE_2D, other);
    node.evaluate();
    EXPECT_EQ(node.outputs[0].value, texture);
    EXPECT_EQ(GlInteger(GL_TEXTURE_BINDING_2D), static_cast<GLint>(other));
    glBindTexture(GL_TEXTURE_2D, 0);
    glDeleteTextures(1, &other);
}

TEST_F(ImageNodeTest, MissingFileIsReadAgainButUndecodableBytesAreKept) {
    ScratchFile file("picture.png");
    ImageNode& missing = image(file);
    missing.evaluate();
    // A missing file gives texture 0 and no kept bytes, so the next evaluation tries the file
    // again.
    EXPECT_EQ(missing.outputs[0].value, 0u);
    EXPECT_EQ(missing.fileData, nullptr);
    file.write(PalettePng);
    missing.evaluate();
    EXPECT_EQ(missing.uploaded, 1);

    file.write({'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'});
    ImageNode& broken = image(file);
    broken.evaluate();
    EXPECT_EQ(broken.outputs[0].value, 0u);
    // All nine bytes were kept even though decoding failed.
    EXPECT_EQ(broken.fileSize, 9u);
    file.write(GreyPng);  // not read again: the kept bytes are decoded once more
    broken.evaluate();
    // The kept bytes fail once more, so nothing is uploaded.
    EXPECT_EQ(broken.uploaded, 0);
}

class MeshNodeTest : public RenderNodeTest {};

TEST_F(MeshNodeTest, OffersTheFirstTopLevelPartAndRetriesAFailedLoad) {
    ScratchFile file("mesh.hgm");
    // Output 0 is the vertex array and output 1 an Int.
    auto& node = add<MeshNode>(MeshNodeType, 1, 2, Int);
    node.outputs[0].kind = VertexArray;
    constantInt(node, 0, 0);
    node.fileName = file.path();
    node.evaluate();
    EXPECT_EQ(node.meshLoaded, 0);
    EXPECT_EQ(node.outputs[0].value, 0u);
    EXPECT_EQ(node.outputs[1].value, 0u);

    Mesh source;
    source.partCount = 2;
    // Part 0 has one triangle and part 1 two, so output 1 can show which part is offered.
    for (uint32_t triangles : {1u, 2u}) {
        MeshPart part;
        part.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
        for (uint32_t t = 0; t < triangles; ++t) part.indices.insert(part.indices.end(), {0, 1, 2});
        source.parts.push_back(part);
    }
    std::vector<uint8_t> bytes = WriteMesh(source);
    // Dropping the last byte makes a file that fails to load.
    bytes.pop_back();
    file.write(bytes);  // truncated: fails like a missing file
    node.evaluate();
    EXPECT_EQ(node.meshLoaded, 0);
    EXPECT_EQ(node.outputs[1].value, 0u);

    file.write(WriteMesh(source));
    node.evaluate();
    EXPECT_EQ(node.meshLoaded, 1);
    EXPECT_EQ(node.outputs[0].value, node.mesh->parts[0].vertexArray);
    EXPECT_NE(node.outputs[0].value, 0u);
    // Output 1 is 1: part 0's triangle count, not part 1's 2 and not part 0's 3 indices.
    EXPECT_EQ(node.outputs[1].value, 1u);
}

// A tool that rebuilds its graph destroys mesh nodes while its GL context
// lives on: the vertex arrays they made go with them.
TEST_F(MeshNodeTest, ReleasesWhatItMadeWhenDestroyed) {
    ScratchFile file("mesh.hgm");
    Mesh source;
    source.partCount = 1;
    MeshPart part;
    part.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    part.indices = {0, 1, 2};
    source.parts.push_back(part);
    file.write(WriteMesh(source));
    // Made through CreateNode rather than the fixture, so the test destroys it itself.
    auto* node = static_cast<MeshNode*>(CreateNode(MeshNodeType));
    node->inputCount = 1;
    node->outputCount = 2;
    node->fileName = file.path();
    node->evaluate();
    const GLuint vertexArray = node->outputs[0].value;
    ASSERT_NE(vertexArray, 0u);
    DestroyZeroed(node);
    // Drains earlier errors so the next glGetError reports only the bind below.
    while (glGetError() != GL_NO_ERROR) {
    }
    // Binding a name that is no longer a vertex array is an error.
    glBindVertexArray(vertexArray);
    // An invalid-operation error shows that the node's destruction deleted the vertex array.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_INVALID_OPERATION));
    glBindVertexArray(0);
}
