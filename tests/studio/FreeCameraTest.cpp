// "Key from view": the free camera's view, flown away from the show's path,
// stored as a key at the playhead, is exactly the view the show's camera
// then has at that time, in a smooth segment, a straight one, on a key that
// is already there and in a segment of a single key.
#include "tools/studio/CurveSample.h"
#include "tools/studio/FreeCamera.h"
#include "tools/studio/ShowEdits.h"
#include "tools/studio/SourceEdit.h"
#include "tools/studio/StudioEditor.h"
#include "tools/project/ProjectChecks.h"
#include "tools/project/SourceParser.h"

#include <gtest/gtest.h>

namespace {

TEST(FreeCamera, KeyFromViewReproducesTheView) {
    std::string text;
    ASSERT_TRUE(ReadWholeFile(ZELVANE_SOURCE_DIR "/show/show.project", text));
    const project::Project show = project::ParseSource(text, "show.project");
    int32_t path = -1, output = -1;
    ASSERT_GE(FindCameraNode(show, path, output), 0);
    ASSERT_GE(path, 0);
    struct Case {
        const char* name;
        double beat;
    };
    for (const Case& c : {Case{"Hermite orbit", 88.3}, Case{"linear run", 20.5}, Case{"on a key", 16.0},
                          Case{"a single key", 129.0}}) {
        SCOPED_TRACE(c.name);
        const float time = ShowTimeAt(std::llround(c.beat * 25200));
        const std::vector<float> shown = SampleCurveOutputs(show.nodes[path], time, {});
        CameraView start{};
        std::copy(shown.begin() + output, shown.begin() + output + 10, start.begin());
        FreeCamera camera;
        camera.Take(start);
        EXPECT_EQ(camera.view(), start);  // taking over does not move the picture
        camera.Look(37.0f, -12.0f);
        camera.Move(1.0f, 0.5f, 0.2f, 0.7f);
        camera.Zoom(-4.0f);
        const CameraView view = camera.view();
        ASSERT_NE(view, start);

        const std::optional<SourceEdit> edit = KeyFromViewEdit(show, time, view);
        ASSERT_TRUE(edit);
        std::string keyed, error;
        ASSERT_TRUE(ApplySourceEdit(text, *edit, keyed, error)) << error;
        const project::Project edited = project::ParseSource(keyed, "show.project");
        project::CheckProject(edited, "show.project");
        const std::vector<float> now = SampleCurveOutputs(edited.nodes[path], time, {});
        for (size_t j = 0; j < view.size(); ++j) EXPECT_EQ(now[output + j], view[j]) << "component " << j;
    }
}

}  // namespace
