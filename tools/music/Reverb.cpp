#include "tools/music/Reverb.h"

namespace {

constexpr float Feedback = 0.84f;  // how long the room rings (a little over a second)
constexpr float Damping = 0.35f;  // how fast the tail loses its top
constexpr float InputGain = 0.015f;
constexpr int Spread = 23;  // extra frames a delay of the right channel has

class Comb {
public:
    explicit Comb(int frames) : line_(frames, 0.0f) {}
    float Next(float input) {
        const float out = line_[at_];
        stored_ = out * (1.0f - Damping) + stored_ * Damping;
        line_[at_] = input + stored_ * Feedback;
        at_ = (at_ + 1) % line_.size();
        return out;
    }

private:
    std::vector<float> line_;
    size_t at_ = 0;
    float stored_ = 0.0f;
};

class AllPass {
public:
    explicit AllPass(int frames) : line_(frames, 0.0f) {}
    float Next(float input) {
        const float delayed = line_[at_];
        line_[at_] = input + delayed * 0.5f;
        at_ = (at_ + 1) % line_.size();
        return delayed - input;
    }

private:
    std::vector<float> line_;
    size_t at_ = 0;
};

// One channel's room; `extra` lengthens every delay a little.
class Room {
public:
    explicit Room(int extra) {
        for (int frames : {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617}) combs_.emplace_back(frames + extra);
        for (int frames : {556, 441, 341, 225}) allPasses_.emplace_back(frames + extra);
    }
    float Next(float input) {
        float sum = 0.0f;
        for (Comb& comb : combs_) sum += comb.Next(input * InputGain);
        for (AllPass& allPass : allPasses_) sum = allPass.Next(sum);
        return sum;
    }

private:
    std::vector<Comb> combs_;
    std::vector<AllPass> allPasses_;
};

}  // namespace

void AddReverb(const StereoBuffer& in, StereoBuffer& out, float wet) {
    Room left(0), right(Spread);
    for (size_t i = 0; i < in.left.size(); ++i) {
        const float mono = in.left[i] + in.right[i];
        out.left[i] += wet * left.Next(mono);
        out.right[i] += wet * right.Next(mono);
    }
}
