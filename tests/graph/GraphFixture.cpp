/*
 * Builds Graphs by hand for tests and drives frames. SetUp registers node types and creates a
 * fresh Graph with the frame counter at zero and no output node. Tests append nodes through
 * addNode or addRecorder, wire them with connect or setConstant, and then call frames, which runs
 * EvaluateFrame once per frame. Each RecordingNode pushes its name to the fixture's shared log
 * when it recomputes, so tests can read back which nodes ran and in what order.
 */
#include "tests/graph/GraphFixture.h"
#include "render/NodeTypes.h"

// Each call counts one recomputation, logs the name when a log is attached and copies nextOutput
// to output 0; with keepDirty the node is marked dirty again after it runs.
void RecordingNode::evaluate() {
    ++evaluations;
    if (log) log->push_back(name);
    outputs[0].value = nextOutput;
    if (keepDirty) dirty = 1;
}

void GraphFixture::SetUp() {
    RegisterNodeTypes();
    CreateGraph();
    // Resetting these makes every test start at frame zero with no output node chosen.
    FrameNumber = 0;
    OutputNode = -1;
}

void GraphFixture::TearDown() { DestroyGraph(); }

int32_t GraphFixture::addNode(Node* node, int32_t inputs, int32_t outputs) {
    node->inputCount = inputs;
    node->outputCount = outputs;
    TheGraph->nodes.push(node);
    // The returned index is the node's position in TheGraph->nodes, the same number that node,
    // recorder and connect take.
    return TheGraph->nodes.count - 1;
}

int32_t GraphFixture::addRecorder(const std::string& name, int32_t inputs, int32_t outputs,
                                  int32_t kind) {
    RecordingNode* node = CreateZeroed<RecordingNode>();
    node->name = name;
    node->log = &log;
    // Every input starts as a constant zero of the given kind, so an unconnected recorder reads
    // zero.
    for (int32_t k = 0; k < inputs; ++k) node->inputs[k] = {ConstantSource, 0, kind};
    for (int32_t c = 0; c < outputs; ++c) node->outputs[c].kind = kind;
    return addNode(node, inputs, outputs);
}

RecordingNode& GraphFixture::recorder(int32_t index) {
    return *static_cast<RecordingNode*>(TheGraph->nodes[index]);
}

void GraphFixture::connect(int32_t consumer, int32_t input, int32_t source, int32_t output,
                           int32_t kind) {
    // The source output index is stored in the input's value word, the same word setConstant fills
    // with a constant.
    node(consumer).inputs[input] = {source, static_cast<SlotWord>(output), kind};
}

void GraphFixture::setConstant(int32_t consumer, int32_t input, SlotWord value, int32_t kind) {
    node(consumer).inputs[input] = {ConstantSource, value, kind};
}

void GraphFixture::frames(int32_t n) {
    for (int32_t i = 0; i < n; ++i) EvaluateFrame();
}
