#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/Runtime.h"
#include "graph/Evaluator.h"
#include "graph/Graph.h"
#include "graph/ProjectLoader.h"

// A node that records when it recomputes, so tests can see the order.
class RecordingNode : public Node {
public:
    void evaluate() override;

    std::string name;
    std::vector<std::string>* log = nullptr;
    int32_t evaluations = 0;
    // Copied to output 0 on every recomputation.
    SlotWord nextOutput = 0;
    bool keepDirty = false;
};

// A fresh Graph per test, with helpers to wire nodes by hand.
class GraphFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Appends a node to the Graph and returns its index.
    int32_t addNode(Node* node, int32_t inputs, int32_t outputs);
    // A RecordingNode named name with inputs and outputs of the given kinds.
    int32_t addRecorder(const std::string& name, int32_t inputs, int32_t outputs,
                        int32_t kind = Float);
    RecordingNode& recorder(int32_t index);
    Node& node(int32_t index) { return *TheGraph->nodes[index]; }

    void connect(int32_t consumer, int32_t input, int32_t source, int32_t output, int32_t kind);
    void setConstant(int32_t consumer, int32_t input, SlotWord value, int32_t kind);
    // Output c of consumer passes input k on.
    void passThrough(int32_t consumer, int32_t c, int32_t k) {
        node(consumer).outputs[c].passInput = k;
    }
    // Runs n frames.
    void frames(int32_t n);

    std::vector<std::string> log;
};
