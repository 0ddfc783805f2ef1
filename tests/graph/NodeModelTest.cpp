/*
 * Checks the shared node model and its array type. Every registered factory must make a node in
 * the same default state, only the switch type reports isSwitch, types outside the table make no
 * node, and draw and pass nodes read their program and parameter layout from fixed inputs. The
 * GrowArray tests pin down its capacity rule and its deep copies, including pushing one of its own
 * elements. The SystemSource tests check how FetchInput resolves system-selected inputs and
 * negative input indices.
 */
#include <gtest/gtest.h>

#include "base/DisplaySize.h"
#include "graph/NodeFactory.h"
#include "graph/ProgramNode.h"
#include "render/NodeTypes.h"
#include "tests/graph/GraphFixture.h"

TEST(NodeModel, EveryFactoryEntryMakesAFreshNode) {
    RegisterNodeTypes();
    for (int32_t type = 0; type < NodeTypeCount; ++type) {
        SCOPED_TRACE(type);
        // The factory table is called directly, so each entry is checked on its own.
        Node* node = NodeFactory[type]();
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->inputCount, 0);
        EXPECT_EQ(node->outputCount, 0);
        EXPECT_EQ(node->dirty, 1);
        EXPECT_EQ(node->visiting, 0);
        EXPECT_EQ(node->tag, -1);
        // Both frame histories begin with one entry holding frame 0, not empty.
        ASSERT_EQ(node->evaluatedFrames.count, 1);
        ASSERT_EQ(node->changedFrames.count, 1);
        EXPECT_EQ(node->evaluatedFrames[0], 0);
        EXPECT_EQ(node->changedFrames[0], 0);
        // Every slot up to SlotCapacity must be cleared, not only the counted ones; passInput -1
        // means the output copies no input.
        for (int32_t k = 0; k < SlotCapacity; ++k) {
            ASSERT_EQ(node->outputs[k].passInput, -1) << "output " << k;
            ASSERT_EQ(node->outputs[k].value, 0u);
            ASSERT_EQ(node->inputs[k].source, 0);
            ASSERT_EQ(node->lastInputs[k], 0u);
        }
        DestroyZeroed(node);
    }
}

TEST(NodeModel, OnlyTheSwitchIsASwitch) {
    RegisterNodeTypes();
    for (int32_t type = 0; type < NodeTypeCount; ++type) {
        Node* node = CreateNode(type);
        EXPECT_EQ(node->isSwitch(), type == SwitchNodeType) << type;
        DestroyZeroed(node);
    }
}

TEST(NodeModel, UnknownTypeMakesNoNode) {
    // Types just below 0 and at NodeTypeCount lie outside the table and must give null.
    EXPECT_EQ(CreateNode(-1), nullptr);
    EXPECT_EQ(CreateNode(NodeTypeCount), nullptr);
}

TEST(NodeModel, ProgramNodesReadTheirProgramFromInputZero) {
    RegisterNodeTypes();
    Node* draw = CreateNode(DrawNodeType);
    Node* pass = CreateNode(PassNodeType);
    for (Node* node : {draw, pass}) {
        // The input count is set by hand because a fresh node has none, and program() reads input
        // 0.
        node->inputCount = 4;
        // A program index is stored as the float whose bit pattern is 9.
        node->inputs[0] = {ConstantSource, 9u, Program};
    }
    auto* drawProgram = dynamic_cast<ProgramNode*>(draw);
    auto* passProgram = dynamic_cast<TargetProgramNode*>(pass);
    ASSERT_NE(drawProgram, nullptr);
    ASSERT_NE(passProgram, nullptr);
    EXPECT_EQ(drawProgram->program(), 9);
    EXPECT_EQ(drawProgram->firstParamInput(), 1);
    EXPECT_EQ(passProgram->program(), 9);
    // Draw parameters follow the program directly; pass nodes keep inputs 1 and 2 for width and
    // height, so their parameters start at 3.
    EXPECT_EQ(passProgram->firstParamInput(), 3);
    EXPECT_EQ(passProgram->widthInput(), 1);
    EXPECT_EQ(passProgram->heightInput(), 2);
    EXPECT_EQ(passProgram->target, nullptr);
    DestroyZeroed(draw);
    DestroyZeroed(pass);
}

TEST(GrowArray, GrowsKeepingAFreeElement) {
    GrowArray<int32_t> array;
    EXPECT_EQ(array.count, 0);
    // Capacity stays above the count: 0 elements in capacity 1, 1 in 2, 3 in 4.
    EXPECT_EQ(array.capacity, 1);
    array.push(7);
    EXPECT_EQ(array.capacity, 2);
    array.push(8);
    array.push(9);
    EXPECT_EQ(array.count, 3);
    EXPECT_EQ(array.capacity, 4);
    EXPECT_EQ(array[0], 7);
    EXPECT_EQ(array[2], 9);
    // Reserving less than the current capacity leaves the array unchanged.
    array.reserve(2);
    EXPECT_EQ(array.capacity, 4);
    // reset returns the array to its empty state, capacity 1 included.
    array.reset();
    EXPECT_EQ(array.count, 0);
    EXPECT_EQ(array.capacity, 1);
}

TEST(GrowArray, PushingOwnElementSurvivesGrowth) {
    GrowArray<GrowArray<int32_t>> outer;
    GrowArray<int32_t> inner;
    inner.push(5);
    outer.push(inner);
    // outer[0] lives in the storage that growth replaces, so push must take the value before the
    // old block goes; the copy is read back afterwards.
    outer.push(outer[0]);  // grows from capacity 2 to 4 while copying
    ASSERT_EQ(outer.count, 2);
    ASSERT_EQ(outer[1].count, 1);
    EXPECT_EQ(outer[1][0], 5);
}

TEST(GrowArray, CopiesNestedArraysDeeply) {
    GrowArray<GrowArray<int32_t>> outer;
    GrowArray<int32_t> inner;
    inner.push(1);
    outer.push(inner);
    inner.push(2);
    outer.push(inner);
    outer.push(inner);  // grows, moving both earlier elements
    ASSERT_EQ(outer.count, 3);
    EXPECT_EQ(outer[0].count, 1);
    EXPECT_EQ(outer[1].count, 2);
    // The stored copy owns separate items, so later pushes to inner do not reach it.
    EXPECT_NE(outer[1].items, inner.items);
    EXPECT_EQ(outer[1][1], 2);
}

class SystemSourceTest : public GraphFixture {};

TEST_F(SystemSourceTest, ReadsRenderSizesOrItsOwnWord) {
    RenderWidth = 1440;
    RenderHeight = 1080;
    struct Case {
        int32_t kind;
        SlotWord selector;
        int32_t expected;
    } cases[] = {
        {Int, 0, 1440}, {Int, 1, 1080}, {Float, 1, 1080}, {Int, 5, 5},
        {Framebuffer, 1, 1}, {Framebuffer, 0, 0},
    };
    int32_t consumer = addRecorder("consumer", 1, 1);
    for (const Case& c : cases) {
        // For Int and Float, selectors 0 and 1 give the render width and height while other
        // selectors, such as 5, come back as the selector itself; Framebuffer inputs also return
        // their selector word.
        node(consumer).inputs[0] = {SystemSource, c.selector, c.kind};
        EXPECT_EQ(WordToInt(FetchInput(node(consumer), 0)), c.expected)
            << "kind " << c.kind << " selector " << c.selector;
    }
}

TEST_F(SystemSourceTest, NegativeIndexCountsFromTheEnd) {
    int32_t consumer = addRecorder("consumer", 3, 1, Int);
    setConstant(consumer, 2, 42, Int);
    // With 3 inputs, -1 names input 2 and -3 input 0; comparing addresses shows FetchInput hands
    // back the slot itself.
    EXPECT_EQ(WordToInt(FetchInput(node(consumer), -1)), 42);
    EXPECT_EQ(&FetchInput(node(consumer), -3), &FetchInput(node(consumer), 0));
}
