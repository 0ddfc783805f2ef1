/*
 * Tests PrintShowValues by building a graph by hand, setting its node outputs directly and reading
 * back the JSON it writes. The graph holds a render target, a time node, an empty slot, a round
 * node, a switch with a texture output and a camera. The expected text shows how nodes are
 * indexed: by their position in the graph, with the empty slot still counted. The render target is
 * left out of the list. The other nodes are listed with outputs printed by kind: a float as a
 * number, an int as an integer, a texture as null and a NaN float as the string "nan".
 */
#include "tools/capture/ShowValues.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "graph/Evaluator.h"
#include "graph/Graph.h"
#include "graph/NodeFactory.h"
#include "render/NodeTypes.h"

namespace {

// Builds a node through the factory and sets how many outputs it has and the kind of each before
// pushing it, so its index in the JSON is its position in TheGraph. Needs RegisterNodeTypes and
// CreateGraph to have run first.
Node* AddNode(int32_t type, int32_t outputs, int32_t kind) {
    Node* node = CreateNode(type);
    node->outputCount = outputs;
    for (int32_t c = 0; c < outputs; ++c) node->outputs[c].kind = kind;
    TheGraph->nodes.push(node);
    return node;
}

// PrintShowValues writes to a FILE*, so the text goes through an unnamed temporary file; it is
// rewound, then read in 4096-byte chunks until fread returns 0.
std::string Print(uint32_t samples) {
    std::FILE* file = std::tmpfile();
    PrintShowValues(file, samples);
    std::rewind(file);
    std::string text;
    char chunk[4096];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) text.append(chunk, got);
    std::fclose(file);
    return text;
}

}  // namespace

TEST(ShowValues, ListsOnlyPlainValueNodesWithTheirOutputsByKind) {
    RegisterNodeTypes();
    CreateGraph();
    // With FrameNumber 8, the test expects "frame": 7 in the output.
    FrameNumber = 8;
    AddNode(RenderTargetNodeType, 3, Int)->setOutputInt(0, 5);
    Node* time = AddNode(TimeNodeType, 1, Float);
    time->setOutputFloat(0, 1.5f);
    TheGraph->nodes.push(nullptr);  // a node the factory could not make
    Node* round = AddNode(RoundNodeType, 1, Int);
    round->setOutputInt(0, -2);
    Node* cards = AddNode(SwitchNodeType, 1, Texture);
    cards->setOutputInt(0, 18);
    Node* camera = AddNode(CameraNodeType, 2, Float);
    camera->setOutputFloat(0, 0.25f);
    camera->setOutputFloat(1, std::nanf(""));

    // Printing must come before DestroyGraph, because the values are read from the live graph.
    std::string json = Print(37800);
    DestroyGraph();

    EXPECT_NE(json.find("\"samples\": 37800"), std::string::npos) << json;
    EXPECT_NE(json.find("\"beat\": 1.5"), std::string::npos) << json;
    EXPECT_NE(json.find("\"frame\": 7"), std::string::npos) << json;
    EXPECT_EQ(json.find("\"index\": 0"), std::string::npos) << json;  // the render target is not a value
    EXPECT_NE(json.find("{\"index\": 1, \"type\": \"TimeNode\", \"outputs\": [1.5]}"), std::string::npos) << json;
    EXPECT_NE(json.find("{\"index\": 3, \"type\": \"RoundNode\", \"outputs\": [-2]}"), std::string::npos) << json;
    EXPECT_NE(json.find("{\"index\": 4, \"type\": \"SwitchNode\", \"outputs\": [null]}"), std::string::npos) << json;
    EXPECT_NE(json.find("{\"index\": 5, \"type\": \"CameraNode\", \"outputs\": [0.25, \"nan\"]}"), std::string::npos)
        << json;
}
