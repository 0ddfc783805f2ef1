#pragma once
// How long each node of the graph took the last time it recomputed. With a
// GPU, GL timestamp queries around each node measure the GPU's own time. On a
// software renderer (llvmpipe) those stamps are taken when the commands are
// queued, not run, so there the wall time of each node's finished draw is
// taken instead (glFinish before and after).
#include <cstdint>
#include <vector>

class PassTimes {
public:
    // Starts timing every recomputation (needs the GL context).
    void Start();
    // Stops timing; the times taken so far stay.
    void Stop();
    // Forgets every time taken, for a graph made anew.
    void Clear() { milliseconds_.clear(); }
    // Collects this frame's query results; call after the frame was drawn.
    void FinishFrame();

    bool usesQueries() const { return useQueries_; }
    // Milliseconds per node index; negative: not recomputed since Start.
    const std::vector<double>& milliseconds() const { return milliseconds_; }

private:
    static void Observe(int32_t index, bool finished);

    bool useQueries_ = false;
    std::vector<double> milliseconds_;
    // Query pairs of this frame, with the node each belongs to.
    std::vector<uint32_t> queries_;
    std::vector<int32_t> queryNodes_;
    int32_t usedPairs_ = 0;
    double wallStart_ = 0.0;
};
