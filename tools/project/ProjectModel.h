#pragma once
#include <cstdint>
#include <string>
#include <vector>

// The Project as the authoring tool sees it: the same content as the four
// streams, with names kept for error messages.
namespace project {

constexpr int32_t ConstantSource = -1;
constexpr int32_t SystemSource = -31337;
constexpr int32_t SlotCapacity = 1024;
constexpr int32_t KindInt = 0;
constexpr int32_t KindFloat = 1;
constexpr int32_t KindProgram = 8;

struct Input {
    std::string name;
    int32_t kind = KindFloat;
    // Node index, ConstantSource or SystemSource.
    int32_t source = ConstantSource;
    // Output index when connected; else the constant's bit pattern or the
    // system selector.
    uint32_t value = 0;
};

struct Output {
    std::string name;
    int32_t kind = KindFloat;
    // Input index this output passes on; -1: none.
    int32_t passInput = -1;
};

struct Key {
    float time = 0.0f;
    int32_t flags = 0;
    std::vector<float> values;
};

struct Track {
    int32_t output = 0;
    int32_t components = 0;
    std::vector<Key> keys;
};

struct Segment {
    float start = 0.0f;
    float duration = 0.0f;
    int32_t interpolation = 1;
    int32_t blend = 0;
    std::vector<Track> tracks;
};

struct Node {
    std::string name;
    int32_t line = 0;  // source line, 0 when read from streams
    int32_t type = 0;
    int32_t tag = 0;
    std::vector<Input> inputs;
    std::vector<Output> outputs;
    std::vector<Segment> segments;
    std::string fileName;
    bool hasFile = false;
    // Pass-through entries stored for input slots from the output count on,
    // first for slot outputs.size(); -1: none. Source never writes them, but
    // the player loads them into output slots it does not use, so streams
    // read back keep them.
    std::vector<int32_t> passesPastOutputs;
};

// What a source's output line names for "no output node" (outputNode -1).
constexpr const char* NoOutputName = "none";

struct Project {
    float length = 0.0f;
    int32_t outputNode = -1;
    std::vector<Node> nodes;
};

// The four streams and the three scalars, as stored in the player.
struct Streams {
    uint32_t lengthBits = 0;
    int16_t nodeCount = 0;
    int16_t outputNode = -1;
    std::vector<int8_t> bytes;  // including the string table at the end
    int32_t stringBytes = 0;    // how many of `bytes` are the string table
    std::vector<int16_t> shorts;
    std::vector<uint32_t> floats;
    std::vector<uint32_t> words;
};

// Class names by node type; the index is the type stored in the Project.
extern const char* const NodeClassNames[18];
constexpr int32_t NodeClassCount = 18;
constexpr int32_t ImageNodeType = 16;
constexpr int32_t MeshNodeType = 10;
constexpr int32_t CurveNodeType = 17;

// The node type of a class name, or -1.
int32_t NodeTypeOf(const std::string& className);
// The first shader parameter input of a program-running type, or -1 when the
// type runs no program.
int32_t FirstParamInput(int32_t type);

// Kind names as the source spells them; -1 for an unknown name.
int32_t KindOf(const std::string& name);
const char* KindName(int32_t kind);
// Kinds bound to texture, image or buffer units.
bool IsUnitKind(int32_t kind);

// By their number in the Project: Step, Linear, CatmullRom, CosineBlend, Hermite.
constexpr int32_t InterpolationCount = 5;
extern const char* const InterpolationNames[InterpolationCount];
// The name of an interpolation number, or null.
const char* InterpolationName(int32_t interpolation);
const char* BlendName(int32_t blend);
int32_t InterpolationOf(const std::string& name);
int32_t BlendOf(const std::string& name);

}  // namespace project
