#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "graph/Project.h"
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

project::Streams Compile(const std::string& source) {
    project::Project parsed = project::ParseSource(source, "show.project");
    project::CheckProject(parsed, "show.project");
    return project::EncodeProject(parsed);
}

template <typename T>
bool SameElements(const std::vector<T>& compiled, const T* built, int32_t count) {
    return compiled.size() == static_cast<size_t>(count) &&
           std::memcmp(compiled.data(), built, compiled.size() * sizeof(T)) == 0;
}

// The message the compiler gives for source, or "" when it accepts it.
std::string ErrorOf(const std::string& source) {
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

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

}  // namespace

TEST(ProjectTool, CompilesTheShowIntoTheBuiltInStreams) {
    project::Streams streams = Compile(ShowSource());
    const ProjectStreams& built = BuiltinProject.streams;
    EXPECT_TRUE(SameElements(streams.bytes, built.bytes, built.byteCount));
    EXPECT_TRUE(SameElements(streams.shorts, built.shorts, built.shortCount));
    EXPECT_TRUE(SameElements(streams.floats, built.floats, built.floatCount));
    EXPECT_TRUE(SameElements(streams.words, built.words, built.wordCount));
    EXPECT_EQ(streams.stringBytes, 152);
    EXPECT_EQ(streams.bytes.size(), 946u + 152u);
}

TEST(ProjectTool, StreamsRoundTripThroughTheFileTheTableAndTheSource) {
    project::Streams streams = Compile(ShowSource());
    project::Streams fromFile = project::StreamsFromFile(project::StreamsToFile(streams));
    project::Project decoded = project::DecodeProject(fromFile);
    project::Streams again = Compile(project::PrintSource(decoded));
    EXPECT_EQ(again.bytes, streams.bytes);
    EXPECT_EQ(again.shorts, streams.shorts);
    EXPECT_EQ(again.floats, streams.floats);
    EXPECT_EQ(again.words, streams.words);
    EXPECT_EQ(again.lengthBits, streams.lengthBits);
    EXPECT_EQ(again.outputNode, 1);

    std::string table = project::PrintTable(decoded, fromFile);
    for (const char* row : {
             "0   ClearNode         5/1             in 4 <- system 0 (framebuffer)",
             "9   CameraNode        10/10           in 0-9 <- 37.0-9",
             "37  CurveNode         2/12            in 0 <- 36.0",
             "texture \"data/endcard.png\"",
             "Streams: 946 bytes + 152 bytes of strings, 1201 shorts, 774 floats, 213 words",
         }) {
        EXPECT_NE(table.find(row), std::string::npos) << row << "\n" << table;
    }
}

TEST(ProjectTool, FloatsKeepTheirExactBits) {
    const uint32_t patterns[] = {0x00000001u, 0x80000000u, 0x807fffffu, 0x3dcccccdu, 0x7f7fffffu};
    for (uint32_t bits : patterns) {
        float value;
        std::memcpy(&value, &bits, sizeof value);
        std::string source = Replace(SmallProject, "in picture texture 0",
                                     "in picture texture 0\n  in extra float " + project::FloatText(value));
        source = Replace(source, "program 5", "program 6");
        source = Replace(source, "in picture texture 0", "in picture texture 0\n  in glow texture 0\n  in more float 0 0");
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
        {"unknown class", Replace(SmallProject, "TimeNode", "ClockNode"), "show.project:3: node 'clock': unknown class"},
        {"missing node", Replace(SmallProject, "<- target.target", "<- nowhere.target"),
         "node 'draw' input 'target': no node 'nowhere'"},
        {"missing output", Replace(SmallProject, "<- target.target", "<- target.picture"),
         "node 'draw' input 'target': node 'target' has no output 'picture'"},
        {"output out of range", Replace(SmallProject, "<- target.target", "<- target.3"),
         "node 'draw': input 'target' (2): node 'target' has no output 3"},
        {"kinds differ", Replace(SmallProject, "in target framebuffer <- target.target", "in target framebuffer <- clock.beats"),
         "node 'draw': input 'target' (2): kind framebuffer reads output 'beats' (0) of node 'clock' of kind float"},
        {"too few floats", Replace(SmallProject, "program 5", "program 6"),
         "node 'draw': program 6 takes 3 float inputs from input 1 on, the node gives 0"},
        {"too many units", Replace(SmallProject, "in picture texture 0", "in picture texture 0 0"),
         "node 'draw': program 5 takes 1 texture or buffer inputs, the node gives 2"},
        {"program out of range", Replace(SmallProject, "program 5", "program 11"), "node 'draw': input 'program' (0): no program 11"},
        {"too many outputs", Replace(SmallProject, "out beats float", "out beats float x128"),
         "node 'clock': 128 outputs, more than a byte holds"},
        {"too many inputs", Replace(SmallProject, "node target RenderTargetNode", "node value ValueNode\n  in many int <- clock.beats x1024\n  in one int 0\nnode target RenderTargetNode"),
         "node 'value': 1025 inputs, more than the 1024 slots"},
        {"pass of another kind", Replace(SmallProject, "pass target", "pass picture"),
         "node 'draw': output 'target' (0): passes on input 'picture' (1) of another kind"},
        {"missing file", Replace(SmallProject, "node clock TimeNode\n  out beats float", "node picture ImageNode\n  out texture texture"),
         "node 'picture': needs a file name"},
        {"unknown output node", Replace(SmallProject, "output draw", "output drew"), "show.project:2: output node 'drew' does not exist"},
        {"duplicate node", Replace(SmallProject, "node target", "node clock"), "node 'clock': defined twice"},
    };
    for (const Case& c : cases) {
        std::string message = ErrorOf(c.source);
        EXPECT_NE(message.find(c.expected), std::string::npos) << c.change << ": " << message;
        EXPECT_EQ(message.find('\n'), std::string::npos) << c.change;
    }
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
        {"unterminated quote", Replace(withMesh, "\"data/glimmora.hgm\"", "\"data/glimmora.hgm"),
         "show.project:17: node 'glimmora': file: unterminated quote in \"data/glimmora.hgm"},
        {"closing quote only", Replace(withMesh, "\"data/glimmora.hgm\"", "data/glimmora.hgm\""),
         "show.project:17: node 'glimmora': file: unterminated quote"},
        {"path with a space", Replace(withMesh, "\"data/glimmora.hgm\"", "\"data/my mesh.hgm\""),
         "show.project:17: node 'glimmora': file: expected one path without spaces"},
        {"negative length", Replace(SmallProject, "length 10", "length -5"),
         "show.project:1: length: expected a number of beats above 0, got '-5'"},
        {"zero length", Replace(SmallProject, "length 10", "length 0"),
         "show.project:1: length: expected a number of beats above 0, got '0'"},
        {"length beyond a float", Replace(SmallProject, "length 10", "length 1e40"),
         "show.project:1: length: expected a finite number, got '1e40'"},
        {"length nan", Replace(SmallProject, "length 10", "length nan"),
         "show.project:1: length: expected a finite number, got 'nan'"},
        {"no length", Replace(SmallProject, "length 10\n", ""), "show.project: no 'length BEATS' line"},
        {"nan constant", Replace(SmallProject, "in picture texture 0", "in picture texture 0\n  in gain float nan"),
         "show.project:11: node 'draw': input 'gain': expected a finite number, got 'nan'"},
        {"infinite constant", Replace(SmallProject, "in picture texture 0", "in picture texture 0\n  in gain float -inf"),
         "show.project:11: node 'draw': input 'gain': expected a finite number, got '-inf'"},
        {"nan as bits", Replace(SmallProject, "in picture texture 0", "in picture texture 0\n  in gain float bits:7fc00001"),
         "show.project:11: node 'draw': input 'gain': expected a finite number, got 'bits:7fc00001'"},
        {"empty source", "", "show.project: holds no node"},
        {"only comments", "# nothing yet\n\n", "show.project: holds no node"},
        {"no output line", Replace(SmallProject, "output draw\n", ""),
         "show.project: no 'output NODE' line: the player would draw nothing"},
        {"missing output of an earlier node", Replace(withMesh, "<- target.target", "<- target.pictureX"),
         "show.project:11: node 'draw' input 'target': node 'target' has no output 'pictureX'"},
        {"unknown system source", Replace(SmallProject, "<- target.target", "<- system monitor"),
         "show.project:11: node 'draw': input 'target': unknown system source 'monitor': width, height, window"},
    };
    for (const Case& c : cases) {
        std::string message = ErrorOf(c.source);
        EXPECT_EQ(message.rfind(c.expected, 0), 0u) << c.change << ": " << message;
        EXPECT_EQ(message.find('\n'), std::string::npos) << c.change;
    }
}

TEST(ProjectTool, RejectsCurvesThePlayerWouldMisread) {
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
        {Replace(curve, "key 2 : 4 5 6", "key 2 : 4 5"), "segment 0 track 0 key 1: 2 values, the track has 3 components"},
        {Replace(curve, "track position 3", "track position 4"), "segment 0 track 0: writes output 'index' (3), which is not a float"},
        {Replace(curve, "track position 3", "track position 5"), "segment 0 track 0: writes outputs 0 to 4, the node has 4"},
        {Replace(curve, "key 0 : 1 2 3", "key 3 : 1 2 3"), "segment 0 track 0 key 1: keys out of time order"},
        {Replace(curve, "Linear Replace", "Linear Overlay"), "blend: expected an integer, got 'Overlay'"},
        {Replace(curve, "Linear Replace", "Linear 3"), "segment 0: unknown blend"},
        {Replace(curve, "key 2 : 4 5 6", "key 2 : 4 nan 6"), "key value: expected a finite number, got 'nan'"},
        {Replace(curve, "segment 0 4", "segment 0 inf"), "segment duration: expected a finite number, got 'inf'"},
    };
    for (const Case& c : cases) {
        std::string message = ErrorOf(c.source);
        EXPECT_NE(message.find(c.expected), std::string::npos) << message;
    }
}

TEST(ProjectTool, StreamsFilesThatEndEarlyAreRefused) {
    project::Streams streams = Compile(SmallProject);
    std::string file = project::StreamsToFile(streams);
    for (size_t cut : {size_t{0}, size_t{3}, size_t{10}, file.size() - 1}) {
        EXPECT_THROW(project::StreamsFromFile(file.substr(0, cut)), project::ProjectError) << cut;
    }
    // Streams that hold fewer elements than their nodes read are refused too.
    streams.words.clear();
    EXPECT_THROW(project::DecodeProject(streams), project::ProjectError);
}
