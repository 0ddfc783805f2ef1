/*
 * Times each node's evaluation through the evaluator's observer, which is called with finished
 * false before a node runs and true after it. Start decides between GL timestamp queries and wall
 * time and points a file-level pointer at this object, because the observer is a plain static
 * function. Stop unhooks it. With queries, each node gets a pair of timestamps whose results
 * FinishFrame reads back after the frame. Without them, glFinish brackets each node and the
 * elapsed wall time is stored at once.
 */
#include "tools/studio/PassTimes.h"

#include <chrono>
#include <cstring>

#include "graph/Evaluator.h"
#include "render/GlEntryTable.h"

namespace {

// Only one PassTimes observes at a time; Observe dereferences this pointer, so it holds only
// between Start and Stop.
PassTimes* active = nullptr;

double NowMilliseconds() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

bool SoftwareRenderer() {
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // A missing renderer string counts as software too, so timing falls back to wall time.
    return renderer == nullptr || std::strstr(renderer, "llvmpipe") || std::strstr(renderer, "softpipe");
}

}  // namespace

void PassTimes::Start() {
    useQueries_ = !SoftwareRenderer();
    active = this;
    SetEvaluateObserver(&PassTimes::Observe);
}

void PassTimes::Stop() {
    SetEvaluateObserver(nullptr);
    active = nullptr;
}

void PassTimes::Observe(int32_t index, bool finished) {
    PassTimes& self = *active;
    // The table grows on first sight of an index, and new slots get -1 for not yet timed.
    if (static_cast<size_t>(index) >= self.milliseconds_.size()) self.milliseconds_.resize(index + 1, -1.0);
    if (!self.useQueries_) {
        glFinish();
        if (!finished) {
            self.wallStart_ = NowMilliseconds();
        } else {
            self.milliseconds_[index] = NowMilliseconds() - self.wallStart_;
        }
        return;
    }
    if (!finished) {
        // Query objects are created two at a time only when this frame uses more pairs than any
        // earlier frame, and are reused after that; queryNodes_ grows along with them.
        if (static_cast<size_t>(self.usedPairs_ * 2 + 2) > self.queries_.size()) {
            const size_t first = self.queries_.size();
            self.queries_.resize(first + 2);
            glGenQueries(2, &self.queries_[first]);
            self.queryNodes_.push_back(-1);
        }
        self.queryNodes_[self.usedPairs_] = index;
    }
    // The start stamp goes into the pair's even slot and the finish stamp into the odd one; a pair
    // counts as used only once its finish stamp is issued.
    glQueryCounter(self.queries_[self.usedPairs_ * 2 + (finished ? 1 : 0)], GL_TIMESTAMP);
    if (finished) ++self.usedPairs_;
}

void PassTimes::FinishFrame() {
    for (int32_t pair = 0; pair < usedPairs_; ++pair) {
        GLuint64 begin = 0, end = 0;
        // GL_QUERY_RESULT waits until the GPU has reached each stamp; the difference is in
        // nanoseconds, so dividing by 1e6 gives milliseconds.
        glGetQueryObjectui64v(queries_[pair * 2], GL_QUERY_RESULT, &begin);
        glGetQueryObjectui64v(queries_[pair * 2 + 1], GL_QUERY_RESULT, &end);
        milliseconds_[queryNodes_[pair]] = static_cast<double>(end - begin) / 1e6;
    }
    usedPairs_ = 0;
}
