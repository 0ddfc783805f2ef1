#pragma once
// A fresh Graph per test with helpers to wire render nodes by hand, and a
// check after every test that the nodes left the GL state as they found it.
#include "graph/Graph.h"
#include "graph/NodeFactory.h"
#include "render/GlEntryTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class RenderNodeTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Appends a node of the type with the given slot counts; every output gets `outputKind`.
    template <typename T>
    T& add(NodeType type, int32_t inputs, int32_t outputs, int32_t outputKind = Texture) {
        Node* node = CreateNode(type);
        node->inputCount = inputs;
        node->outputCount = outputs;
        for (int32_t c = 0; c < outputs; ++c) node->outputs[c].kind = outputKind;
        TheGraph->nodes.push(node);
        return *static_cast<T*>(node);
    }
    static int32_t indexOf(const Node& node);

    static void constant(Node& node, int32_t k, SlotWord word, int32_t kind) {
        node.inputs[k] = {ConstantSource, word, kind};
    }
    static void constantFloat(Node& node, int32_t k, float value) { constant(node, k, FloatToWord(value), Float); }
    static void constantInt(Node& node, int32_t k, int32_t value) { constant(node, k, IntToWord(value), Int); }
    static void program(Node& node, int32_t k, int32_t index) { constant(node, k, IntToWord(index), Program); }
    static void window(Node& node, int32_t k) { node.inputs[k] = {SystemSource, 0, Framebuffer}; }
    static void connect(Node& node, int32_t k, const Node& source, int32_t output, int32_t kind) {
        node.inputs[k] = {indexOf(source), static_cast<SlotWord>(output), kind};
    }

    // Puts a test program (fullscreen vertex stage unless one is given) at a
    // program index and records its active uniforms.
    void install(int32_t index, const std::string& fragmentText, const char* vertexText = nullptr);

    // The hidden window stands for a 64 x 64 display with a 48 x 36 picture
    // centred in it at (8, 14).
    static constexpr GLint WindowViewport[4] = {8, 14, 48, 36};

private:
    std::vector<int32_t> installed_;
};

GLint GlInteger(GLenum name);
