/*
 * Tests LoadProject on the built-in Project and on small hand-made ones. A Project carries four
 * streams, of bytes, shorts, float bits and words, and the loader reports through ProjectStreamUse
 * how many entries it took from each, so tests check both the Graph built and exactly how far each
 * stream was read. StreamsBuilder assembles the streams, HasType compares a loaded node's dynamic
 * type with that of a freshly made node, and the memory test runs a load in a child process under
 * an address-space cap.
 */
#include <gtest/gtest.h>

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <typeinfo>
#include <vector>

#include "base/DisplaySize.h"
#include "graph/CurveNode.h"
#include "graph/NodeFactory.h"
#include "graph/NodeType.h"
#include "graph/ProgramNode.h"
#include "render/ImageNode.h"
#include "render/MeshNode.h"
#include "render/ValueNodes.h"
#include "tests/graph/GraphFixture.h"

namespace {

// Hand-made streams for one small Project.
struct StreamsBuilder {
    std::vector<int8_t> bytes;
    std::vector<int16_t> shorts;
    std::vector<uint32_t> floats;
    std::vector<uint32_t> words;

    // Appends text plus a terminating zero to the byte stream; file names are read back from
    // there.
    void string(const char* text) {
        for (const char* c = text; *c; ++c) bytes.push_back(static_cast<int8_t>(*c));
        bytes.push_back(0);
    }

    // The Project points into the vectors' storage, so the builder must outlive the load and keep
    // its vectors unchanged until then.
    Project project(int16_t nodeCount, int16_t outputNode = -1) const {
        return {143.0f, nodeCount, outputNode,
                {bytes.data(), static_cast<int32_t>(bytes.size()), shorts.data(),
                 static_cast<int32_t>(shorts.size()), floats.data(), static_cast<int32_t>(floats.size()),
                 words.data(), static_cast<int32_t>(words.size())}};
    }
};

bool HasType(Node& node, int32_t type) {
    // A throwaway node of the requested type supplies the typeid; an unknown type gives null and
    // counts as no match.
    Node* sample = CreateNode(type);
    bool same = sample && typeid(node) == typeid(*sample);
    DestroyZeroed(sample);
    return same;
}

uint32_t Bits(float value) {
    uint32_t bits;
    // Copies the float's bits unchanged, the form in which the float stream holds them.
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Bytes of address space the process holds now.
size_t AddressSpaceInUse() {
    std::ifstream statm("/proc/self/statm");
    size_t pages = 0;
    // The first field of statm is the total program size in pages, turned into bytes with the page
    // size.
    statm >> pages;
    return pages * static_cast<size_t>(sysconf(_SC_PAGESIZE));
}

// Caps the address space 16 MB above its use and loads project: 0 when the
// load failed and left the Graph empty.
int LoadWithLittleMemory(const Project& project) {
    // The cap is the current use plus 16 << 20 = 16777216 bytes; soft and hard limits are both
    // set, so the load cannot raise it.
    rlim_t cap = AddressSpaceInUse() + (16u << 20);
    rlimit limit{cap, cap};
    // Exit code 2 marks a cap that could not be set, apart from 1 for a load that succeeded or
    // left nodes behind.
    if (setrlimit(RLIMIT_AS, &limit) != 0) return 2;
    bool loaded = LoadProject(project);
    // Only a failed load that leaves zero nodes returns 0, the code the exit check expects.
    return !loaded && TheGraph->nodes.count == 0 ? 0 : 1;
}

}  // namespace

class ProjectLoaderTest : public GraphFixture {
protected:
    ProjectStreamUse load(const Project& project) {
        ProjectStreamUse used{};
        // The load must succeed, and the returned counts let a test prove how far each stream was
        // read.
        EXPECT_TRUE(LoadProject(project, &used));
        return used;
    }
};

TEST_F(ProjectLoaderTest, BuiltinProjectStreamsHaveTheirExactTotals) {
    // The load must consume every entry of each built-in stream, no more and no fewer.
    EXPECT_EQ(BuiltinProject.streams.byteCount, 960 + 152);
    EXPECT_EQ(BuiltinProject.streams.shortCount, 1202);
    EXPECT_EQ(BuiltinProject.streams.floatCount, 875);
    EXPECT_EQ(BuiltinProject.streams.wordCount, 213);
    EXPECT_EQ(BuiltinProject.nodeCount, 42);
    ProjectStreamUse used = load(BuiltinProject);
    EXPECT_EQ(used.bytes, 960 + 152);
    EXPECT_EQ(used.shorts, 1202);
    EXPECT_EQ(used.floats, 875);
    EXPECT_EQ(used.words, 213);
}

TEST_F(ProjectLoaderTest, BuiltinProjectIsWiredAsTheShowNeeds) {
    RenderWidth = 1440;
    RenderHeight = 1080;
    LoadProject();
    ASSERT_EQ(TheGraph->nodes.count, 42);
    EXPECT_EQ(OutputNode, 1);
    EXPECT_EQ(ProjectLength, 143.0f);
    // Expected type and input/output counts for each node, in node order.
    const int32_t types[42] = {1, 6, 5, 1, 6, 9, 9, 7, 9, 13, 2, 0, 7, 15, 7, 7, 2, 2, 7, 7, 3,
                               7, 16, 12, 5, 1, 9, 8, 16, 16, 16, 16, 16, 12, 8, 16, 14, 17, 9, 4, 11, 10};
    const int32_t inOut[42][2] = {{5, 1},  {35, 1}, {4, 1},   {5, 1},  {136, 1}, {2, 2},  {2, 2},  {137, 4},
                                  {2, 2},  {10, 10}, {8, 8},  {4, 1},  {25, 1},  {25, 2}, {8, 2},  {10, 1},
                                  {1, 1},  {1, 1},  {8, 1},   {28, 1}, {10, 10}, {8, 1},  {1, 1},  {10, 1},
                                  {4, 1},  {5, 1},  {2, 2},   {1, 1},  {1, 1},   {1, 1},  {1, 1},  {1, 1},
                                  {1, 1},  {4, 1},  {1, 1},   {1, 1},  {0, 1},   {2, 12}, {2, 2},  {1, 0},
                                  {27, 1}, {1, 2}};
    for (int32_t n = 0; n < 42; ++n) {
        SCOPED_TRACE(n);
        Node& loaded = node(n);
        EXPECT_TRUE(HasType(loaded, types[n]));
        EXPECT_EQ(loaded.inputCount, inOut[n][0]);
        EXPECT_EQ(loaded.outputCount, inOut[n][1]);
        // Loading sets tag to 0, unlike the -1 of a freshly made node.
        EXPECT_EQ(loaded.tag, 0);
        // Output slots past the count keep passInput -1.
        for (int32_t c = loaded.outputCount; c < SlotCapacity; ++c) ASSERT_EQ(loaded.outputs[c].passInput, -1);
    }
    // Node 0 clears the window: colour 0, 0, 0, depth flag 1, system source 0.
    Node& clear = node(0);
    const int32_t kinds[5] = {Float, Float, Float, Int, Framebuffer};
    for (int32_t k = 0; k < 5; ++k) EXPECT_EQ(clear.inputs[k].kind, kinds[k]);
    EXPECT_EQ(clear.inputs[3].value, 1u);
    EXPECT_EQ(clear.inputs[4].source, SystemSource);
    EXPECT_EQ(clear.inputs[4].value, 0u);
    EXPECT_EQ(clear.outputs[0].kind, Framebuffer);
    EXPECT_EQ(clear.outputs[0].passInput, 4);
    // The program index survives as the bit pattern of a denormal float.
    EXPECT_EQ(dynamic_cast<ProgramNode&>(node(1)).program(), 9);
    EXPECT_EQ(dynamic_cast<ProgramNode&>(node(4)).program(), 10);
    // An input's source is a node index: node 1 reads node 18 on input 1 and node 0 on input 34,
    // and node 13 reads its own output 1 on input 4.
    EXPECT_EQ(node(1).inputs[1].source, 18);
    EXPECT_EQ(node(1).inputs[34].source, 0);
    EXPECT_EQ(node(13).inputs[4].source, 13);
    EXPECT_EQ(node(13).inputs[4].value, 1u);
    EXPECT_EQ(node(27).inputs[0].source, 37);
    EXPECT_EQ(node(27).inputs[0].value, 10u);
    EXPECT_EQ(node(40).inputs[1].kind, VertexArray);
    const char* files[8] = {"data/titlecard.png",  "data/demoscener.png", "data/capitalcity.png",
                            "data/education.png",  "data/democrity.png",  "data/cutmarker.png",
                            "data/endcard.png",    "data/glimmora.hgm"};
    const int32_t fileNodes[8] = {22, 28, 29, 30, 31, 32, 35, 41};
    // Only the first seven names belong to image nodes; the eighth is the mesh node 41's and is
    // checked on its own.
    for (int32_t f = 0; f < 7; ++f) {
        EXPECT_STREQ(dynamic_cast<ImageNode&>(node(fileNodes[f])).fileName, files[f]);
    }
    EXPECT_STREQ(dynamic_cast<MeshNode&>(node(41)).fileName, files[7]);
    CurveNode& curve = dynamic_cast<CurveNode&>(node(37));
    ASSERT_EQ(curve.segments.count, 35);
    int32_t byInterpolation[5] = {};
    // Every built-in curve segment has one track and Replace blending; the counts by interpolation
    // add up to 25 + 6 + 4 = 35.
    for (int32_t s = 0; s < curve.segments.count; ++s) {
        ASSERT_EQ(curve.segments[s].tracks.count, 1);
        EXPECT_EQ(curve.segments[s].blend, Replace);
        ++byInterpolation[curve.segments[s].interpolation];
    }
    EXPECT_EQ(byInterpolation[Linear], 25);
    EXPECT_EQ(byInterpolation[Step], 6);
    EXPECT_EQ(byInterpolation[Hermite], 4);
}

// Each input consumes from the stream its kind and connection say.
TEST_F(ProjectLoaderTest, InputsConsumeFromTheirStreams) {
    StreamsBuilder s;
    // Node 0: in 0 Float constant, in 1 Program 9, in 2 Float from node 1
    // output 0, in 3 Int system selector 7, in 4 Float constant denormal.
    s.bytes = {ValueNodeType, TimeNodeType, 1, 1, Float, Program, Float, Int, Float, Float, Float};
    s.shorts = {0, 0, 5, 0, 0, 0, 2, -31336, 0, 0, 0, 0, 0, 0};
    // The float stream supplies input 0's 1.5, the Program word 9 and a denormal whose bits must
    // survive.
    s.floats = {Bits(1.5f), 9u, 0x00000001u};
    s.words = {0, 7};
    ProjectStreamUse used = load(s.project(2));
    // Three floats for inputs 0, 1 and 4, two words, and every byte and short: each entry is
    // consumed.
    EXPECT_EQ(used.floats, 3);
    EXPECT_EQ(used.words, 2);
    EXPECT_EQ(used.shorts, 14);
    EXPECT_EQ(used.bytes, 11);
    Node& value = node(0);
    EXPECT_EQ(value.inputs[0].value, Bits(1.5f));
    EXPECT_EQ(value.inputs[1].value, 9u);
    EXPECT_EQ(value.inputs[2].source, 1);
    EXPECT_EQ(value.inputs[2].value, 0u);
    EXPECT_EQ(value.inputs[3].source, SystemSource);
    EXPECT_EQ(value.inputs[3].value, 7u);
    // Denormal bits are kept exactly as stored, not flushed to zero.
    EXPECT_EQ(value.inputs[4].value, 0x00000001u);
    EXPECT_EQ(node(1).inputCount, 0);
    EXPECT_EQ(node(1).outputCount, 1);
}

TEST_F(ProjectLoaderTest, CurveDataIsReadSegmentByTrackByKey) {
    StreamsBuilder s;
    // Two curve nodes without inputs: the first has no segments, the second
    // one segment with a valueless track and a two-component track.
    s.bytes = {CurveNodeType, CurveNodeType, 0, 3,
               Float, Float, Float,
               Hermite, Add,
               0, 1, 0, 2, 1, 2,
               0, -90, 5};
    s.shorts = {0, 0, 0, 0, 0, 1, 2};
    s.floats = {Bits(2.0f), Bits(4.0f), Bits(0.0f), Bits(1.0f), Bits(0.5f),
                Bits(10.0f), Bits(20.0f), Bits(30.0f), Bits(40.0f)};
    // Every entry of each stream is consumed: 7 shorts, 9 floats and 18 bytes.
    ProjectStreamUse used = load(s.project(2));
    EXPECT_EQ(used.shorts, 7);
    EXPECT_EQ(used.floats, 9);
    EXPECT_EQ(used.bytes, 18);
    EXPECT_EQ(dynamic_cast<CurveNode&>(node(0)).segments.count, 0);
    CurveNode& curve = dynamic_cast<CurveNode&>(node(1));
    ASSERT_EQ(curve.segments.count, 1);
    const CurveSegment& segment = curve.segments[0];
    // The float stream holds start 2 and duration 4, then the key times 0, 1 and 0.5, then the
    // values 10, 20 for key 0 and 30, 40 for key 1 of the second track.
    EXPECT_EQ(segment.start, 2.0f);
    EXPECT_EQ(segment.duration, 4.0f);
    EXPECT_EQ(segment.interpolation, Hermite);
    EXPECT_EQ(segment.blend, Add);
    ASSERT_EQ(segment.tracks.count, 2);
    EXPECT_EQ(segment.tracks[0].components, 0);
    ASSERT_EQ(segment.tracks[0].keys.count, 1);
    EXPECT_EQ(segment.tracks[0].keys[0].values.count, 0);
    EXPECT_EQ(segment.tracks[1].output, 1);
    ASSERT_EQ(segment.tracks[1].keys.count, 2);
    EXPECT_EQ(segment.tracks[1].keys[0].time, 1.0f);
    // Key flags come from the byte stream as signed bytes, so -90 keeps its sign.
    EXPECT_EQ(segment.tracks[1].keys[0].flags, -90);
    EXPECT_EQ(segment.tracks[1].keys[1].flags, 5);
    EXPECT_EQ(segment.tracks[1].keys[1].time, 0.5f);
    EXPECT_EQ(segment.tracks[1].keys[0].values[0], 10.0f);
    EXPECT_EQ(segment.tracks[1].keys[0].values[1], 20.0f);
    EXPECT_EQ(segment.tracks[1].keys[1].values[1], 40.0f);
}

TEST_F(ProjectLoaderTest, FileNamesGoToImagesThenMeshesInNodeOrder) {
    StreamsBuilder s;
    s.bytes = {MeshNodeType, ImageNodeType, ImageNodeType, 0, 0, 0};
    s.string("first");
    s.string("second");
    s.string("third");
    s.shorts = {0, 0, 0, 0, 0, 0};
    // Image nodes take names first, in node order, then meshes: nodes 1 and 2 get the first two
    // names and mesh node 0 the third.
    load(s.project(3));
    EXPECT_STREQ(dynamic_cast<ImageNode&>(node(1)).fileName, "first");
    EXPECT_STREQ(dynamic_cast<ImageNode&>(node(2)).fileName, "second");
    EXPECT_STREQ(dynamic_cast<MeshNode&>(node(0)).fileName, "third");
}

TEST_F(ProjectLoaderTest, UnknownNodeTypeLeavesTheGraphEmpty) {
    StreamsBuilder s;
    s.bytes = {ValueNodeType, 18};
    // The unknown type in the second entry fails the load, and the node already made for the first
    // entry is discarded.
    EXPECT_FALSE(LoadProject(s.project(2)));
    EXPECT_EQ(TheGraph->nodes.count, 0);
}

TEST_F(ProjectLoaderTest, ShortStreamsReadAsZeroWithoutOverrun) {
    StreamsBuilder s;
    s.bytes = {ValueNodeType};
    s.shorts = {0, 3};
    // Streams shorter than the load needs read as zeros without overrun, so byte use passes the
    // single real byte and all three inputs still load as Int.
    ProjectStreamUse used = load(s.project(1));
    EXPECT_GT(used.bytes, 1);
    EXPECT_EQ(node(0).inputCount, 3);
    EXPECT_EQ(node(0).inputs[2].kind, Int);
}

// A count beyond the slots would write past the node's slot arrays.
TEST_F(ProjectLoaderTest, InputCountsStopAtTheSlots) {
    // Six more inputs than slots are stored; the loader keeps SlotCapacity of them and must not
    // consume the surplus bytes, shorts or words.
    const int32_t stored = SlotCapacity + 6;
    StreamsBuilder s;
    s.bytes = {ValueNodeType, 0};
    s.shorts = {0, static_cast<int16_t>(stored)};
    s.bytes.insert(s.bytes.end(), stored, Int);
    s.shorts.insert(s.shorts.end(), 2 * stored, 0);
    for (int32_t k = 0; k < stored; ++k) s.words.push_back(static_cast<uint32_t>(k));
    ProjectStreamUse used = load(s.project(1));
    Node& value = node(0);
    EXPECT_EQ(value.inputCount, SlotCapacity);
    EXPECT_EQ(used.bytes, 2 + SlotCapacity);
    EXPECT_EQ(used.shorts, 2 + 2 * SlotCapacity);
    EXPECT_EQ(used.words, SlotCapacity);
    EXPECT_EQ(value.inputs[SlotCapacity - 1].value, static_cast<uint32_t>(SlotCapacity - 1));
    // Loading leaves every lastInputs slot zero.
    for (int32_t k = 0; k < SlotCapacity; ++k) ASSERT_EQ(value.lastInputs[k], 0u) << k;
}

// The section holds one entry per input slot; those from the output count on
// are loaded too, and the evaluator never copies through them.
TEST_F(ProjectLoaderTest, PassThroughEntriesFillEveryInputSlot) {
    StreamsBuilder s;
    s.bytes = {ValueNodeType, 1, Int, Int, Int, Int};
    s.shorts = {0, 3, 0, 0, 0, 0, 3, 2};  // slot 1 passes in 2, slot 2 in 1
    s.words = {5, 6, 7};
    ProjectStreamUse used = load(s.project(1, 0));
    EXPECT_EQ(used.shorts, 8);
    Node& value = node(0);
    // Slots past the single output still get their pass entries, while slots 0 and 3 have none.
    EXPECT_EQ(value.outputs[0].passInput, -1);
    EXPECT_EQ(value.outputs[1].passInput, 2);
    EXPECT_EQ(value.outputs[2].passInput, 1);
    EXPECT_EQ(value.outputs[3].passInput, -1);
    // After two frames output 0 holds input 0's word 5, while outputs 1 and 2 stay zero because
    // they lie beyond the output count.
    frames(2);
    EXPECT_EQ(WordToInt(value.outputs[0].value), 5);
    EXPECT_EQ(value.outputs[1].value, 0u);
    EXPECT_EQ(value.outputs[2].value, 0u);
}

// Memory runs out part way through the nodes: nothing is written into a node
// that could not be made, and no half-loaded Graph is left behind. Runs in a
// child process whose address space is capped a little above its use.
TEST_F(ProjectLoaderTest, FailedAllocationLeavesTheGraphEmpty) {
    // Enough nodes to outgrow the cap even when blocks freed by earlier tests,
    // which count as in use, could hold many of them.
    size_t room = mallinfo2().fordblks + (32u << 20);
    // room is the free heap bytes plus 32 << 20; one node more than fits in it, capped at
    // INT16_MAX because the Project counts nodes in an int16_t.
    const int16_t nodeCount = static_cast<int16_t>(std::min<size_t>(INT16_MAX, room / sizeof(ValueNode) + 1));
    StreamsBuilder s;
    // Two bytes and two shorts per node, all zero apart from the leading type bytes.
    s.bytes.assign(2 * nodeCount, 0);
    for (int16_t n = 0; n < nodeCount; ++n) s.bytes[n] = ValueNodeType;
    s.shorts.assign(2 * nodeCount, 0);
    Project project = s.project(nodeCount);
    // Only the nodes themselves allocate while loading.
    TheGraph->nodes.reserve(nodeCount);
    // EXPECT_EXIT runs the load in a child process, and _Exit passes the helper's code as the exit
    // status without running destructors or atexit handlers.
    EXPECT_EXIT(std::_Exit(LoadWithLittleMemory(project)), ::testing::ExitedWithCode(0), "");
}
