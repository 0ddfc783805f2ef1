/*
 * Tests the project compiler. ParseSource turns show source text into a project::Project,
 * CheckProject refuses what the player could not run, and EncodeProject packs the result into
 * byte, short, float and word streams. The decisive check loads those streams with the player's
 * own LoadProject and compares the resulting Graph with the tool's Project, node by node and slot
 * by slot. Other tests round-trip streams through the file, the printed table and the printed
 * source. They also pin the one-line message for each refused source, and feed hand-built streams
 * to DecodeProject to check that it reads counts as the loader does and refuses streams that end
 * early.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <typeinfo>

#include "base/Runtime.h"
#include "graph/CurveNode.h"
#include "graph/Graph.h"
#include "graph/NodeFactory.h"
#include "graph/Project.h"
#include "graph/ProjectLoader.h"
#include "render/ImageNode.h"
#include "render/MeshNode.h"
#include "render/NodeTypes.h"
#include "tools/project/ProjectChecks.h"
#include "tools/project/ProjectPrinter.h"
#include "tools/project/SourceParser.h"
#include "tools/project/StreamCodec.h"
#include "tools/project/StreamFile.h"

namespace {

std::string ShowSource() {
    std::ifstream file(ZELVANE_SHOW_SOURCE);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Takes the same steps as the tool. Any refusal surfaces as a thrown project::ProjectError, which
// ErrorOf below turns into its message. The name "show.project" is the prefix that the expected
// messages carry.
project::Streams Compile(const std::string& source) {
    project::Project parsed = project::ParseSource(source, "show.project");
    project::CheckProject(parsed, "show.project");
    return project::EncodeProject(parsed);
}

// Creates a fresh node of the tool's type id through the factory and compares dynamic types with
// typeid. A null sample gives false. The sample is destroyed in either case.
bool HasType(Node& node, int32_t type) {
    Node* sample = CreateNode(type);
    bool same = sample && typeid(node) == typeid(*sample);
    DestroyZeroed(sample);
    return same;
}

// What the tool holds for output slot c: an output's own entry, an entry past
// the outputs, or none.
int32_t PassEntry(const project::Node& node, size_t c) {
    // For example, with one output and passesPastOutputs {2, 1}, slot 0 uses the output's own
    // passInput, slot 1 gives 2, slot 2 gives 1, and slot 3 or later gives -1.
    if (c < node.outputs.size()) return node.outputs[c].passInput;
    size_t past = c - node.outputs.size();
    return past < node.passesPastOutputs.size() ? node.passesPastOutputs[past] : -1;
}

// Walks segments, tracks, keys and key values in the same order on both sides. Each ASSERT on a
// count returns before either side could be indexed past its end.
void ExpectSameCurves(CurveNode& loaded, const project::Node& node) {
    ASSERT_EQ(loaded.segments.count, static_cast<int32_t>(node.segments.size()));
    for (size_t s = 0; s < node.segments.size(); ++s) {
        const project::Segment& segment = node.segments[s];
        CurveSegment& got = loaded.segments[static_cast<int32_t>(s)];
        EXPECT_EQ(got.start, segment.start);
        EXPECT_EQ(got.duration, segment.duration);
        EXPECT_EQ(got.interpolation, segment.interpolation);
        EXPECT_EQ(got.blend, segment.blend);
        ASSERT_EQ(got.tracks.count, static_cast<int32_t>(segment.tracks.size()));
        for (size_t r = 0; r < segment.tracks.size(); ++r) {
            const project::Track& track = segment.tracks[r];
            CurveTrack& gotTrack = got.tracks[static_cast<int32_t>(r)];
            EXPECT_EQ(gotTrack.output, track.output);
            EXPECT_EQ(gotTrack.components, track.components);
            ASSERT_EQ(gotTrack.keys.count, static_cast<int32_t>(track.keys.size()));
            for (size_t k = 0; k < track.keys.size(); ++k) {
                CurveKey& key = gotTrack.keys[static_cast<int32_t>(k)];
                EXPECT_EQ(key.time, track.keys[k].time);
                EXPECT_EQ(key.flags, track.keys[k].flags);
                ASSERT_EQ(key.values.count, static_cast<int32_t>(track.keys[k].values.size()));
                for (size_t j = 0; j < track.keys[k].values.size(); ++j) {
                    EXPECT_EQ(key.values[static_cast<int32_t>(j)], track.keys[k].values[j]);
                }
            }
        }
    }
}

// Loads streams with the player's own loader and expects the Graph to hold
// exactly what the tool's Project says, slot by slot.
void ExpectPlayerLoads(const project::Streams& streams, const project::Project& expected) {
    // Registers the node types and creates the global graph before loading, and destroys it on
    // every exit from this function, including an ASSERT's early return, so each call starts from
    // a new graph.
    struct GraphScope {
        GraphScope() {
            RegisterNodeTypes();
            CreateGraph();
        }
        ~GraphScope() { DestroyGraph(); }
    } graph;
    float length;
    // The tool keeps the length as raw bits, and memcpy reinterprets them unchanged as the float
    // the player's Project takes.
    std::memcpy(&length, &streams.lengthBits, sizeof length);
    // Each stream is handed over as its data pointer and its element count as int32_t, in the
    // order bytes, shorts, floats, words.
    Project player{length, streams.nodeCount, streams.outputNode,
                   {streams.bytes.data(), static_cast<int32_t>(streams.bytes.size()), streams.shorts.data(),
                    static_cast<int32_t>(streams.shorts.size()), streams.floats.data(),
                    static_cast<int32_t>(streams.floats.size()), streams.words.data(),
                    static_cast<int32_t>(streams.words.size())}};
    ASSERT_TRUE(LoadProject(player));
    EXPECT_EQ(ProjectLength, expected.length);
    EXPECT_EQ(OutputNode, expected.outputNode);
    ASSERT_EQ(TheGraph->nodes.count, static_cast<int32_t>(expected.nodes.size()));
    for (size_t n = 0; n < expected.nodes.size(); ++n) {
        SCOPED_TRACE("node " + std::to_string(n));
        const project::Node& node = expected.nodes[n];
        Node& loaded = *TheGraph->nodes[static_cast<int32_t>(n)];
        EXPECT_TRUE(HasType(loaded, node.type));
        EXPECT_EQ(loaded.tag, node.tag);
        ASSERT_EQ(loaded.inputCount, static_cast<int32_t>(node.inputs.size()));
        ASSERT_EQ(loaded.outputCount, static_cast<int32_t>(node.outputs.size()));
        for (size_t k = 0; k < node.inputs.size(); ++k) {
            const InputSlot& slot = loaded.inputs[k];
            const project::Input& input = node.inputs[k];
            // Stops at the first input that differs, so a shifted slot order is reported once
            // rather than once per slot.
            if (slot.kind != input.kind || slot.source != input.source || slot.value != input.value) {
                ADD_FAILURE() << "input " << k << ": the player holds kind " << slot.kind << " source "
                              << slot.source << " value " << slot.value << ", the tool kind " << input.kind
                              << " source " << input.source << " value " << input.value;
                break;
            }
        }
        for (size_t c = 0; c < node.outputs.size(); ++c) EXPECT_EQ(loaded.outputs[c].kind, node.outputs[c].kind) << c;
        // Every one of the SlotCapacity output slots is compared, not just the declared outputs,
        // because pass-through entries can sit past the outputs. PassEntry gives -1 wherever the
        // tool holds none.
        for (size_t c = 0; c < static_cast<size_t>(SlotCapacity); ++c) {
            if (loaded.outputs[c].passInput != PassEntry(node, c)) {
                ADD_FAILURE() << "output slot " << c << ": the player passes in " << loaded.outputs[c].passInput
                              << ", the tool in " << PassEntry(node, c);
                break;
            }
        }
        // If the type check above failed, this reference dynamic_cast would throw std::bad_cast
        // rather than compare the contents.
        if (node.type == CurveNodeType) ExpectSameCurves(dynamic_cast<CurveNode&>(loaded), node);
        if (node.type == ImageNodeType) {
            EXPECT_EQ(dynamic_cast<ImageNode&>(loaded).fileName, node.fileName);
        }
        if (node.type == MeshNodeType) {
            EXPECT_EQ(dynamic_cast<MeshNode&>(loaded).fileName, node.fileName);
        }
    }
}

// The message the compiler gives for source, or "" when it accepts it.
std::string ErrorOf(const std::string& source) {
    // Only ProjectError is caught, so any other exception escapes and fails the test.
    try {
        Compile(source);
    } catch (const project::ProjectError& error) {
        return error.message;
    }
    return "";
}

const char SmallProject[] = R"(length 10
output draw
node clock TimeNode
  out beats float
node target RenderTargetNode
  in size int 16 16 1 0
  out target framebuffer
node draw DrawNode
  in program program 5
  in picture texture 0
  in target framebuffer <- target.target
  out target framebuffer pass target
)";

// Replaces only the first occurrence. A pattern that is not found is reported as a failure, and
// the text is returned unchanged.
std::string Edit(std::string text, const std::string& from, const std::string& to) {
    size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

}  // namespace

// The compiler and the player's loader must agree on the order of every
// element; the show is checked against its source, not against streams the
// same compiler wrote earlier.
TEST(ProjectTool, ThePlayerLoadsWhatTheSourceSays) {
    // Covers a node tag, a curve with key flags and values, a key without values, a segment with
    // no tracks, and an ImageNode file name, beside the show and SmallProject.
    const std::string curve = R"(length 4
output path
node clock TimeNode tag 3
  out beats float
node path CurveNode
  in time float <- clock.beats
  in period float 2.5
  out position float x3
  segment 0 4 Hermite Add
    track 0 2
      key 0 flags -90 : 1 2
      key 2 flags 1 : 4 5
    track 2 0
      key 1
  segment 1 1 Step Replace
node card ImageNode
  in unused int 0
  out picture texture
  file "data/card.png"
)";
    for (const std::string& source : {ShowSource(), std::string(SmallProject), curve}) {
        // Labels any failure with the first 40 characters of the source that caused it.
        SCOPED_TRACE(source.substr(0, 40));
        project::Project parsed = project::ParseSource(source, "show.project");
        project::CheckProject(parsed, "show.project");
        // The expected side is the parsed Project itself, not a decode of the streams, so a fault
        // in the encoder cannot hide behind a matching fault in the decoder.
        ExpectPlayerLoads(project::EncodeProject(parsed), parsed);
    }
    project::Streams show = Compile(ShowSource());
    EXPECT_EQ(show.stringBytes, 152);
    // The show's 152 string bytes are counted within the byte stream, so 960 node bytes plus 152
    // give 1112 elements.
    EXPECT_EQ(show.bytes.size(), 960u + 152u);
}

// Streams the compiler never writes, read by the tool as the player reads
// them: slot counts stop at the slots, and every input slot's pass-through
// entry is kept, also past the outputs.
TEST(ProjectTool, DecoderReadsStreamsAsThePlayersLoaderDoes) {
    const int8_t valueNode = 2;
    project::Streams tooManyInputs;
    tooManyInputs.nodeCount = 1;
    tooManyInputs.outputNode = 0;
    // 1030 Int inputs stored, elements for the 1024 slots the loader reads.
    tooManyInputs.bytes = {valueNode, 1};
    tooManyInputs.shorts = {0, 1030};
    tooManyInputs.bytes.insert(tooManyInputs.bytes.end(), SlotCapacity, 0);
    tooManyInputs.bytes.push_back(0);
    tooManyInputs.shorts.insert(tooManyInputs.shorts.end(), 2 * SlotCapacity, 0);
    for (int32_t k = 0; k < SlotCapacity; ++k) tooManyInputs.words.push_back(static_cast<uint32_t>(k));

    project::Streams passesPastOutputs;
    passesPastOutputs.nodeCount = 1;
    passesPastOutputs.outputNode = 0;
    // Three Int inputs, one output; slot 1 passes in 2 and slot 2 in 1.
    passesPastOutputs.bytes = {valueNode, 1, 0, 0, 0, 0};
    passesPastOutputs.shorts = {0, 3, 0, 0, 0, 0, 3, 2};
    passesPastOutputs.words = {5, 6, 7};

    // Each hand-built stream is decoded by the tool and then loaded by the player, and the two
    // results are compared. A decode failure is reported, and the loop moves on to the next
    // stream.
    for (const project::Streams* streams : {&tooManyInputs, &passesPastOutputs}) {
        project::Project decoded;
        try {
            decoded = project::DecodeProject(*streams);
        } catch (const project::ProjectError& error) {
            ADD_FAILURE() << error.message;
            continue;
        }
        ExpectPlayerLoads(*streams, decoded);
    }
    // What is kept is written back: the streams survive a round trip.
    project::Streams again = project::EncodeProject(project::DecodeProject(passesPastOutputs));
    EXPECT_EQ(again.shorts, passesPastOutputs.shorts);
}

TEST(ProjectTool, StreamsRoundTripThroughTheFileTheTableAndTheSource) {
    project::Streams streams = Compile(ShowSource());
    // The chain runs from streams to file bytes and back, decodes them, prints source and compiles
    // that source again. Every stream must come out equal, so no step may lose or reorder an
    // element.
    project::Streams fromFile = project::StreamsFromFile(project::StreamsToFile(streams));
    project::Project decoded = project::DecodeProject(fromFile);
    project::Streams again = Compile(project::PrintSource(decoded));
    EXPECT_EQ(again.bytes, streams.bytes);
    EXPECT_EQ(again.shorts, streams.shorts);
    EXPECT_EQ(again.floats, streams.floats);
    EXPECT_EQ(again.words, streams.words);
    EXPECT_EQ(again.lengthBits, streams.lengthBits);
    EXPECT_EQ(again.outputNode, 1);

    // Each row only needs to appear somewhere in the table text. On failure, the whole table is
    // printed beside the missing row.
    std::string table = project::PrintTable(decoded, fromFile);
    for (const char* row : {
             "0   ClearNode         5/1             in 4 <- system 0 (framebuffer)",
             "9   CameraNode        10/10           in 0-9 <- 37.0-9",
             "37  CurveNode         2/12            in 0 <- 36.0",
             "texture \"data/endcard.png\"",
             "Streams: 960 bytes + 152 bytes of strings, 1202 shorts, 875 floats, 213 words",
         }) {
        EXPECT_NE(table.find(row), std::string::npos) << row << "\n" << table;
    }
}

TEST(ProjectTool, StreamsWithoutAnOutputNodeRoundTripThroughTheSource) {
    project::Streams streams = Compile(ShowSource());
    // -1 stands for no output node. PrintSource writes it as "output none", and compiling that
    // line gives -1 again.
    streams.outputNode = -1;
    std::string source = project::PrintSource(project::DecodeProject(streams));
    EXPECT_NE(source.find("\noutput none\n"), std::string::npos) << source;
    project::Streams again = Compile(source);
    EXPECT_EQ(again.outputNode, -1);
    EXPECT_EQ(again.bytes, streams.bytes);
    EXPECT_EQ(again.shorts, streams.shorts);
    EXPECT_EQ(again.floats, streams.floats);
    EXPECT_EQ(again.words, streams.words);
    // A node of that name is still named by it.
    project::Project named = project::ParseSource("length 1\noutput none\nnode none ValueNode\n", "show.project");
    EXPECT_EQ(named.outputNode, 0);
}

TEST(ProjectTool, FloatsKeepTheirExactBits) {
    const uint32_t patterns[] = {0x00000001u, 0x80000000u, 0x807fffffu, 0x3dcccccdu, 0x7f7fffffu};
    for (uint32_t bits : patterns) {
        float value;
        std::memcpy(&value, &bits, sizeof value);
        // Each pattern's float is written with FloatText as an extra float input. Compiling it
        // must put exactly the same bits into the float stream.
        std::string source = Edit(SmallProject, "in picture texture 0",
                                     "in picture texture 0\n  in extra float " + project::FloatText(value));
        source = Edit(source, "program 5", "program 6");
        // These edits switch to program 6 and add the texture and float inputs it asks for, so the
        // source passes CheckProject. The extra float is then the sixth and last element of the
        // float stream.
        source = Edit(source, "in picture texture 0", "in picture texture 0\n  in glow texture 0\n  in more float 0 0");
        project::Streams streams = Compile(source);
        ASSERT_EQ(streams.floats.size(), 6u);
        EXPECT_EQ(streams.floats[5], bits) << project::FloatText(value);
    }
}

TEST(ProjectTool, RejectsWhatThePlayerWouldTrustWithOneLine) {
    struct Case {
        const char* change;
        std::string source;
        const char* expected;
    } cases[] = {
        {"unknown class", Edit(SmallProject, "TimeNode", "ClockNode"), "show.project:3: node 'clock': unknown class"},
        {"missing node", Edit(SmallProject, "<- target.target", "<- nowhere.target"),
         "node 'draw' input 'target': no node 'nowhere'"},
        {"missing output", Edit(SmallProject, "<- target.target", "<- target.picture"),
         "node 'draw' input 'target': node 'target' has no output 'picture'"},
        {"output out of range", Edit(SmallProject, "<- target.target", "<- target.3"),
         "node 'draw': input 'target' (2): node 'target' has no output 3"},
        {"kinds differ", Edit(SmallProject, "in target framebuffer <- target.target", "in target framebuffer <- clock.beats"),
         "node 'draw': input 'target' (2): kind framebuffer reads output 'beats' (0) of node 'clock' of kind float"},
        {"too few floats", Edit(SmallProject, "program 5", "program 6"),
         "node 'draw': program 6 takes 3 float inputs from input 1 on, the node gives 0"},
        {"too many units", Edit(SmallProject, "in picture texture 0", "in picture texture 0 0"),
         "node 'draw': program 5 takes 1 texture or buffer inputs, the node gives 2"},
        {"program out of range", Edit(SmallProject, "program 5", "program 11"), "node 'draw': input 'program' (0): no program 11"},
        {"too many outputs", Edit(SmallProject, "out beats float", "out beats float x128"),
         "node 'clock': 128 outputs, more than a byte holds"},
        {"too many inputs", Edit(SmallProject, "node target RenderTargetNode", "node value ValueNode\n  in many int <- clock.beats x1024\n  in one int 0\nnode target RenderTargetNode"),
         "node 'value': 1025 inputs, more than the 1024 slots"},
        {"pass of another kind", Edit(SmallProject, "pass target", "pass picture"),
         "node 'draw': output 'target' (0): passes on input 'picture' (1) of another kind"},
        {"missing file", Edit(SmallProject, "node clock TimeNode\n  out beats float", "node picture ImageNode\n  out texture texture"),
         "node 'picture': needs a file name"},
        {"unknown output node", Edit(SmallProject, "output draw", "output drew"), "show.project:2: output node 'drew' does not exist"},
        {"duplicate node", Edit(SmallProject, "node target", "node clock"), "node 'clock': defined twice"},
    };
    // Each case changes one line of SmallProject and must be refused with a single line that
    // contains the expected text; find allows a file:line prefix before it. For example, x1024
    // plus one more input gives 1025, one past the 1024 slots.
    for (const Case& c : cases) {
        std::string message = ErrorOf(c.source);
        EXPECT_NE(message.find(c.expected), std::string::npos) << c.change << ": " << message;
        EXPECT_EQ(message.find('\n'), std::string::npos) << c.change;
    }
    // The unedited source compiles, so each refusal above comes from its edit alone.
    EXPECT_EQ(ErrorOf(SmallProject), "");
}

// Sources that compiled before and then broke the show in the player: each
// refused with one "file:line:" line (or "file:" where no line is at fault)
// naming the node that holds the fault.
TEST(ProjectTool, RefusesSourcesThatWouldBreakTheShow) {
    const std::string withMesh = std::string(SmallProject) +
                                 "node glimmora MeshNode\n  in x int 0\n  out mesh vertexarray\n  out count int\n"
                                 "  file \"data/glimmora.hgm\"\n";
    EXPECT_EQ(ErrorOf(withMesh), "");
    struct Case {
        const char* change;
        std::string source;
        const char* expected;  // the whole message starts with this
    } cases[] = {
        {"unterminated quote", Edit(withMesh, "\"data/glimmora.hgm\"", "\"data/glimmora.hgm"),
         "show.project:17: node 'glimmora': file: unterminated quote in \"data/glimmora.hgm"},
        {"closing quote only", Edit(withMesh, "\"data/glimmora.hgm\"", "data/glimmora.hgm\""),
         "show.project:17: node 'glimmora': file: unterminated quote"},
        {"path with a space", Edit(withMesh, "\"data/glimmora.hgm\"", "\"data/my mesh.hgm\""),
         "show.project:17: node 'glimmora': file: expected one path without spaces"},
        {"negative length", Edit(SmallProject, "length 10", "length -5"),
         "show.project:1: length: expected a number of beats above 0, got '-5'"},
        {"zero length", Edit(SmallProject, "length 10", "length 0"),
         "show.project:1: length: expected a number of beats above 0, got '0'"},
        {"length beyond a float", Edit(SmallProject, "length 10", "length 1e40"),
         "show.project:1: length: expected a finite number, got '1e40'"},
        {"length nan", Edit(SmallProject, "length 10", "length nan"),
         "show.project:1: length: expected a finite number, got 'nan'"},
        {"no length", Edit(SmallProject, "length 10\n", ""), "show.project: no 'length BEATS' line"},
        {"nan constant", Edit(SmallProject, "in picture texture 0", "in picture texture 0\n  in gain float nan"),
         "show.project:11: node 'draw': input 'gain': expected a finite number, got 'nan'"},
        {"infinite constant", Edit(SmallProject, "in picture texture 0", "in picture texture 0\n  in gain float -inf"),
         "show.project:11: node 'draw': input 'gain': expected a finite number, got '-inf'"},
        {"nan as bits", Edit(SmallProject, "in picture texture 0", "in picture texture 0\n  in gain float bits:7fc00001"),
         "show.project:11: node 'draw': input 'gain': expected a finite number, got 'bits:7fc00001'"},
        {"empty source", "", "show.project: holds no node"},
        {"only comments", "# nothing yet\n\n", "show.project: holds no node"},
        {"no output line", Edit(SmallProject, "output draw\n", ""),
         "show.project: no 'output NODE' line: the player would draw nothing"},
        {"missing output of an earlier node", Edit(withMesh, "<- target.target", "<- target.pictureX"),
         "show.project:11: node 'draw' input 'target': node 'target' has no output 'pictureX'"},
        {"unknown system source", Edit(SmallProject, "<- target.target", "<- system monitor"),
         "show.project:11: node 'draw': input 'target': unknown system source 'monitor': width, height, window"},
        {"system number that is a NaN", Edit(SmallProject, "in picture texture 0", "in picture texture 0\n  in gain float <- system 2143289344"),
         "show.project:8: node 'draw': input 'gain' (2): system 2143289344 reads as a NaN or infinity"},
        {"system number that is infinite", Edit(SmallProject, "in picture texture 0", "in picture texture 0\n  in gain float <- system 2139095040"),
         "show.project:8: node 'draw': input 'gain' (2): system 2139095040 reads as a NaN or infinity"},
        {"length the clock never reaches", Edit(SmallProject, "length 10", "length 200000"),
         "show.project:1: length: at most 170435 beats, got '200000'"},
        {"length far past the clock", Edit(SmallProject, "length 10", "length 1e30"),
         "show.project:1: length: at most 170435 beats, got '1e30'"},
        {"clear without a framebuffer", Edit(SmallProject, "node clock", "node wipe ClearNode\nnode clock"),
         "show.project:3: node 'wipe': ClearNode needs a framebuffer as its last input"},
        {"attachment without a framebuffer", Edit(SmallProject, "node clock", "node look AttachmentNode\n  out colour texture\nnode clock"),
         "show.project:3: node 'look': AttachmentNode needs a framebuffer as its last input"},
        {"output number past 32 bits", Edit(SmallProject, "<- target.target", "<- target.2147483647+2147483647+2"),
         "show.project:11: node 'draw' input 'target': output number out of range in '2147483647+2147483647+2'"},
        {"output number past 32 bits with a repeat", Edit(SmallProject, "<- target.target", "<- target.2147483647 x2"),
         "show.project:11: node 'draw' input 'target+1': output number out of range"},
    };
    // rfind at position 0 checks for a prefix, so the whole message, file and line included, must
    // start with the expected text. Messages naming an input as 'name' (index) carry the node's
    // line, 8 for draw. The others carry the line of the input itself, 11 here.
    for (const Case& c : cases) {
        std::string message = ErrorOf(c.source);
        EXPECT_EQ(message.rfind(c.expected, 0), 0u) << c.change << ": " << message;
        EXPECT_EQ(message.find('\n'), std::string::npos) << c.change;
    }
}

// Each +k of an output reference once cost a stack frame and a copy of the
// rest of the line.
TEST(ProjectTool, LongOutputOffsetChainsCompileInOnePass) {
    std::string chain = "<- target.target";
    for (int i = 0; i < 60000; ++i) chain += "+0";
    // Sixty thousand "+0" offsets still name output 0, so the edited source must compile without
    // any error.
    EXPECT_EQ(ErrorOf(Edit(SmallProject, "<- target.target", chain)), "");
}

TEST(ProjectTool, RejectsCurvesThePlayerWouldMisread) {
    // The node has four outputs, position x3 and index, numbered 0 to 3. "track position 3" writes
    // three components to outputs 0 to 2. So "4" reaches output 3, an int, and "5" writes 0 to 4,
    // past the four outputs.
    const std::string curve = R"(length 8
output path
node clock TimeNode
  out beats float
node path CurveNode
  in time float <- clock.beats
  in period float 0
  out position float x3
  out index int
  segment 0 4 Linear Replace
    track position 3
      key 0 : 1 2 3
      key 2 : 4 5 6
)";
    EXPECT_EQ(ErrorOf(curve), "");
    struct Case {
        std::string source;
        const char* expected;
    } cases[] = {
        {Edit(curve, "key 2 : 4 5 6", "key 2 : 4 5"), "segment 0 track 0 key 1: 2 values, the track has 3 components"},
        {Edit(curve, "track position 3", "track position 4"), "segment 0 track 0: writes output 'index' (3), which is not a float"},
        {Edit(curve, "track position 3", "track position 5"), "segment 0 track 0: writes outputs 0 to 4, the node has 4"},
        {Edit(curve, "key 0 : 1 2 3", "key 3 : 1 2 3"), "segment 0 track 0 key 1: keys out of time order"},
        {Edit(curve, "Linear Replace", "Linear Overlay"), "blend: expected an integer, got 'Overlay'"},
        {Edit(curve, "Linear Replace", "Linear 3"), "segment 0: unknown blend"},
        {Edit(curve, "key 2 : 4 5 6", "key 2 : 4 nan 6"), "key value: expected a finite number, got 'nan'"},
        {Edit(curve, "segment 0 4", "segment 0 inf"), "segment duration: expected a finite number, got 'inf'"},
        {Edit(curve, "key 2 : 4 5 6", "key 0 : 4 5 6"),
         "segment 0 track 0 keys 0 and 1: at the same time, Linear gives no value between them"},
        {Edit(Edit(curve, "Linear", "CosineBlend"), "key 2 : 4 5 6", "key 2 : 4 5 6\n      key 2 : 7 8 9\n      key 3 : 1 1 1"),
         "segment 0 track 0 keys 1 and 2: at the same time, CosineBlend gives no value between them"},
        {Edit(Edit(curve, "Linear", "Hermite"), "key 2 : 4 5 6", "key 2 : 4 5 6\n      key 2 flags 2 : 7 8 9\n      key 3 : 1 1 1"),
         "segment 0 track 0 keys 1 and 2: at the same time, Hermite gives no value between them"},
        {Edit(Edit(curve, "Linear", "CatmullRom"), "key 2 : 4 5 6", "key 2 : 4 -3e38 6\n      key 3 : 1 3e38 1"),
         "segment 0 track 0 key 1: CatmullRom needs values within +-2.8e+37 (its cubic would overflow a float)"},
    };
    for (const Case& c : cases) {
        std::string message = ErrorOf(c.source);
        // Each message only needs to contain the expected text, so any file, line or node prefix
        // is allowed.
        EXPECT_NE(message.find(c.expected), std::string::npos) << message;
    }
    // A jump, two keys at one time between others, has a value on each side
    // under Linear, and Step never interpolates.
    const std::string jump = Edit(curve, "key 2 : 4 5 6", "key 2 : 4 5 6\n      key 2 : 7 8 9\n      key 3 : 1 1 1");
    EXPECT_EQ(ErrorOf(jump), "");
    EXPECT_EQ(ErrorOf(Edit(Edit(curve, "Linear", "Step"), "key 2 : 4 5 6", "key 0 : 4 5 6")), "");
    // Large values drawn as a line do not overflow.
    EXPECT_EQ(ErrorOf(Edit(Edit(curve, "Linear", "CatmullRom"), "key 2 : 4 5 6", "key 2 : 4 3e38 6")), "");
}

TEST(ProjectTool, StreamsFilesThatEndEarlyAreRefused) {
    project::Streams streams = Compile(SmallProject);
    std::string file = project::StreamsToFile(streams);
    // Cuts the file at zero bytes, at 3 and 10 bytes, and one byte short of its end. Each cut must
    // throw ProjectError rather than return partial streams.
    for (size_t cut : {size_t{0}, size_t{3}, size_t{10}, file.size() - 1}) {
        EXPECT_THROW(project::StreamsFromFile(file.substr(0, cut)), project::ProjectError) << cut;
    }
    // Streams that hold fewer elements than their nodes read are refused too.
    streams.words.clear();
    // With the word stream cleared, the nodes that read words have none left, and decoding must
    // throw.
    EXPECT_THROW(project::DecodeProject(streams), project::ProjectError);
}

// A few bytes of counts must not make the reader allocate for items the
// streams cannot hold, and a connection to a node that does not exist must
// print as a number.
TEST(ProjectTool, StreamsAreReadWithinWhatTheyHold) {
    project::Streams curve;
    curve.nodeCount = 1;
    // The counts ask for 32767 segments of 32767 tracks, while the streams hold six elements, two
    // bytes and four shorts. The decoder must compare the counts with what is held before
    // allocating anything.
    curve.bytes = {17, 0};               // a CurveNode with no outputs
    curve.shorts = {0, 0, 32767, 32767};  // tag, no inputs, segments, tracks
    try {
        project::DecodeProject(curve);
        ADD_FAILURE() << "accepted";
    } catch (const project::ProjectError& error) {
        EXPECT_NE(error.message.find("counts ask for more items than the 6 elements they hold"), std::string::npos)
            << error.message;
    }
    project::Streams streams = Compile(SmallProject);
    project::Project decoded = project::DecodeProject(streams);
    decoded.nodes[2].inputs[2].source = -2562;
    // A source index that no node has prints as "n" followed by the number and the output, here
    // "n-2562.0". The table shows the bare number.
    EXPECT_NE(project::PrintSource(decoded).find("<- n-2562.0"), std::string::npos);
    EXPECT_NE(project::PrintTable(decoded, streams).find("-2562"), std::string::npos);
}
