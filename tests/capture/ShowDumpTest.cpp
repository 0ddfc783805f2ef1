// --dump against the show's source: at a key's time the curve and the camera
// hold that key's values.
#include "tests/capture/CaptureToolFixture.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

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

// A camera key inside exactly one camera segment and at a whole sample, so
// that the clock lands on it exactly and no other segment has a say.
bool FindCameraKey(const project::Project& show, int curveIndex, KeyAt& found) {
    const project::Node& curve = show.nodes[curveIndex];
    for (const project::Segment& segment : curve.segments) {
        for (const project::Track& track : segment.tracks) {
            if (!IsCameraTrack(track)) continue;
            for (const project::Key& key : track.keys) {
                double beat = segment.start + key.time;
                if (beat <= segment.start || beat >= segment.start + segment.duration) continue;
                if (std::fmod(beat * 25200.0, 1.0) != 0.0) continue;
                int covering = 0;
                for (const project::Segment& other : curve.segments)
                    covering += HasCameraTrack(other) && beat >= other.start && beat < other.start + other.duration;
                if (covering != 1) continue;
                found = {beat, key.values};
                return true;
            }
        }
    }
    return false;
}

}  // namespace

TEST_F(CaptureTool, DumpAtAKeyOfTheShowSourceGivesTheKeysCamera) {
    if (!HaveDisplay()) GTEST_SKIP() << "no display";
    std::string sourcePath = std::string(ZELVANE_SOURCE_DIR) + "/show/show.project";
    project::Project show = project::ParseSource(ReadSource(sourcePath), sourcePath);
    int curveIndex = -1, cameraIndex = -1;
    for (size_t i = 0; i < show.nodes.size(); ++i) {
        if (show.nodes[i].type == 17 && curveIndex < 0) curveIndex = static_cast<int>(i);  // CurveNode
        if (show.nodes[i].type == 13 && cameraIndex < 0) cameraIndex = static_cast<int>(i);  // CameraNode
    }
    ASSERT_GE(curveIndex, 0);
    ASSERT_GE(cameraIndex, 0);
    KeyAt key;
    ASSERT_TRUE(FindCameraKey(show, curveIndex, key)) << "no camera key strictly inside a segment";

    char beat[32];
    std::snprintf(beat, sizeof beat, "%.9g", key.beat);
    ToolResult result = Run(std::string("--dump --warmup 0 --size 64x48 --beat ") + beat + ShowRoot());
    ASSERT_EQ(result.exitCode, 0) << result.err;

    std::vector<double> curve = DumpedOutputs(result.out, curveIndex);
    ASSERT_GE(curve.size(), 10u) << result.out;
    for (int k = 0; k < 10; ++k) EXPECT_NEAR(curve[k], key.values[k], 1e-4 * (1 + std::fabs(key.values[k]))) << k;

    // The camera passes the position and field of view on and makes the direction a unit vector.
    std::vector<double> camera = DumpedOutputs(result.out, cameraIndex);
    ASSERT_EQ(camera.size(), 10u) << result.out;
    for (int k : {0, 1, 2, 9}) EXPECT_NEAR(camera[k], key.values[k], 1e-4 * (1 + std::fabs(key.values[k]))) << k;
    double length = std::hypot(key.values[3], key.values[4], key.values[5]);
    for (int k = 3; k < 6; ++k) EXPECT_NEAR(camera[k], key.values[k] / length, 1e-5) << k;
}

// Without --out only the value nodes are evaluated; they must come out as a
// fully rendered frame leaves them, the previous frame's camera included.
TEST_F(CaptureTool, DumpWithoutAPictureMatchesTheRenderedFrame) {
    if (!HaveDisplay()) GTEST_SKIP() << "no display";
    std::string arguments = "--dump --beat 100.25 --fps 40 --warmup 0.05 --size 64x48" + ShowRoot();
    ToolResult valuesOnly = Run(arguments);
    ToolResult rendered = Run(arguments + " --out frame.png");
    ASSERT_EQ(valuesOnly.exitCode, 0) << valuesOnly.err;
    ASSERT_EQ(rendered.exitCode, 0) << rendered.err;
    EXPECT_NE(valuesOnly.out.find("\"DelayNode\""), std::string::npos) << valuesOnly.out;
    EXPECT_EQ(valuesOnly.out, rendered.out);
}
