// --dump against the show's source: at a key's time the curve and the camera
// hold that key's values, and between two keys of a linear segment the values
// on the line between them.
#include "tests/capture/CaptureToolFixture.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/BeatTime.h"
#include "tools/project/SourceParser.h"

namespace {

std::string ReadSource(const std::string& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The outputs listed for node `index` in the tool's JSON.
std::vector<double> DumpedOutputs(const std::string& json, int index) {
    std::string marker = "{\"index\": " + std::to_string(index) + ", ";
    size_t at = json.find(marker);
    std::vector<double> values;
    if (at == std::string::npos) return values;
    size_t open = json.find('[', at), close = json.find(']', at);
    std::stringstream list(json.substr(open + 1, close - open - 1));
    std::string item;
    while (std::getline(list, item, ',')) values.push_back(std::strtod(item.c_str(), nullptr));
    return values;
}

struct KeyAt {
    double beat;
    std::vector<float> values;
};

bool IsCameraTrack(const project::Track& track) { return track.output == 0 && track.components == 10; }

bool HasCameraTrack(const project::Segment& segment) {
    for (const project::Track& track : segment.tracks)
        if (IsCameraTrack(track)) return true;
    return false;
}

// A beat strictly inside exactly one camera segment and at a whole sample, so
// that the clock lands on it exactly and no other segment has a say.
bool OnlyOneSegmentSays(const project::Node& curve, const project::Segment& segment, double beat) {
    if (beat <= segment.start || beat >= segment.start + segment.duration) return false;
    if (std::fmod(beat * SamplesPerBeat, 1.0) != 0.0) return false;
    int covering = 0;
    for (const project::Segment& other : curve.segments)
        covering += HasCameraTrack(other) && beat >= other.start && beat < other.start + other.duration;
    return covering == 1;
}

bool FindCameraKey(const project::Project& show, int curveIndex, KeyAt& found) {
    const project::Node& curve = show.nodes[curveIndex];
    for (const project::Segment& segment : curve.segments) {
        for (const project::Track& track : segment.tracks) {
            if (!IsCameraTrack(track)) continue;
            for (const project::Key& key : track.keys) {
                double beat = segment.start + key.time;
                if (!OnlyOneSegmentSays(curve, segment, beat)) continue;
                found = {beat, key.values};
                return true;
            }
        }
    }
    return false;
}

// A quarter of the way from one camera key to the next in a linear segment,
// with the values on the straight line between the two keys.
bool FindBetweenCameraKeys(const project::Project& show, int curveIndex, KeyAt& found) {
    const project::Node& curve = show.nodes[curveIndex];
    const int linear = project::InterpolationOf("Linear");
    for (const project::Segment& segment : curve.segments) {
        if (segment.interpolation != linear) continue;
        for (const project::Track& track : segment.tracks) {
            if (!IsCameraTrack(track)) continue;
            for (size_t k = 0; k + 1 < track.keys.size(); ++k) {
                const project::Key& left = track.keys[k];
                const project::Key& right = track.keys[k + 1];
                if (right.time <= left.time) continue;
                double beat = segment.start + left.time + 0.25 * (right.time - left.time);
                if (!OnlyOneSegmentSays(curve, segment, beat)) continue;
                found.beat = beat;
                found.values.clear();
                for (size_t j = 0; j < left.values.size(); ++j)
                    found.values.push_back(0.75f * left.values[j] + 0.25f * right.values[j]);
                return true;
            }
        }
    }
    return false;
}

struct ShowNodes {
    project::Project show;
    int curveIndex = -1;
    int cameraIndex = -1;
};

ShowNodes ReadShow() {
    std::string sourcePath = std::string(ZELVANE_SOURCE_DIR) + "/show/show.project";
    ShowNodes nodes{project::ParseSource(ReadSource(sourcePath), sourcePath)};
    for (size_t i = 0; i < nodes.show.nodes.size(); ++i) {
        int type = nodes.show.nodes[i].type;
        if (type == project::CurveNodeType && nodes.curveIndex < 0) nodes.curveIndex = static_cast<int>(i);
        if (type == 13 && nodes.cameraIndex < 0) nodes.cameraIndex = static_cast<int>(i);  // CameraNode
    }
    return nodes;
}

// The curve's ten camera outputs are the expected values; the camera passes
// the position and field of view on and makes the direction a unit vector.
void ExpectDumpedCamera(const std::filesystem::path& dir, const ShowNodes& nodes, const KeyAt& expected) {
    char beat[32];
    std::snprintf(beat, sizeof beat, "%.9g", expected.beat);
    SCOPED_TRACE(std::string("beat ") + beat);
    ToolResult result = RunCaptureTool(dir,
                                       std::string("--dump --warmup 0 --size 64x48 --beat ") + beat + ShowRoot());
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const std::vector<float>& values = expected.values;
    std::vector<double> curve = DumpedOutputs(result.out, nodes.curveIndex);
    ASSERT_GE(curve.size(), 10u) << result.out;
    for (int k = 0; k < 10; ++k) EXPECT_NEAR(curve[k], values[k], 1e-4 * (1 + std::fabs(values[k]))) << k;
    std::vector<double> camera = DumpedOutputs(result.out, nodes.cameraIndex);
    ASSERT_EQ(camera.size(), 10u) << result.out;
    for (int k : {0, 1, 2, 9}) EXPECT_NEAR(camera[k], values[k], 1e-4 * (1 + std::fabs(values[k]))) << k;
    double length = std::hypot(values[3], values[4], values[5]);
    for (int k = 3; k < 6; ++k) EXPECT_NEAR(camera[k], values[k] / length, 1e-5) << k;
}

}  // namespace

TEST_F(CaptureTool, DumpAtAKeyAndBetweenKeysOfTheShowSourceGivesTheCamera) {
    ShowNodes nodes = ReadShow();
    ASSERT_GE(nodes.curveIndex, 0);
    ASSERT_GE(nodes.cameraIndex, 0);
    KeyAt onKey, betweenKeys;
    ASSERT_TRUE(FindCameraKey(nodes.show, nodes.curveIndex, onKey)) << "no camera key strictly inside a segment";
    ASSERT_TRUE(FindBetweenCameraKeys(nodes.show, nodes.curveIndex, betweenKeys)) << "no linear camera pair";
    ExpectDumpedCamera(dir_, nodes, onKey);
    ExpectDumpedCamera(dir_, nodes, betweenKeys);
}

// Without --out only the value nodes are evaluated; they must come out as a
// fully rendered frame leaves them, the previous frame's camera included.
TEST_F(CaptureTool, DumpWithoutAPictureMatchesTheRenderedFrame) {
    std::string arguments = "--dump --beat 100.25 --fps 40 --warmup 0.05 --size 64x48 --scale 0.25" + ShowRoot();
    ToolResult valuesOnly = Run(arguments);
    ToolResult rendered = Run(arguments + " --out frame.png");
    ASSERT_EQ(valuesOnly.exitCode, 0) << valuesOnly.err;
    ASSERT_EQ(rendered.exitCode, 0) << rendered.err;
    EXPECT_NE(valuesOnly.out.find("\"DelayNode\""), std::string::npos) << valuesOnly.out;
    EXPECT_EQ(valuesOnly.out, rendered.out);
}

// A range's dump tells the frame count the same range writes, for scripts
// that split it (tools/video): past the show's end it stops there, and a
// piece counts from its first frame.
TEST_F(CaptureTool, RangeDumpTellsTheFramesTheRangeWrites) {
    const struct {
        const char* range;
        const char* frames;
    } cases[] = {
        {"--from 40 --to 42.1 --fps 10", "\"frames\": 12,"},
        {"--from 142.9 --to 9999 --fps 10", "\"frames\": 1,"},
        {"--from 40 --to 42.1 --fps 10 --first-frame 4", "\"frames\": 8,"},
        {"--from 40 --frames 5", "\"frames\": 5,"},
    };
    for (const auto& c : cases) {
        ToolResult result = Run(std::string("--dump --warmup 0 --size 64x48 ") + c.range);
        EXPECT_EQ(result.exitCode, 0) << c.range << ": " << result.err;
        EXPECT_NE(result.out.find(c.frames), std::string::npos) << c.range << ": " << result.out;
    }
}
