/*
 * Holds the Project model's name tables and the lookups between names and numbers. Class,
 * interpolation and blend names are found by their position in a fixed array, while kinds use a
 * sparse table of number and name pairs. Every lookup returns -1 or null for a name or number it
 * does not list.
 */
#include "tools/project/ProjectModel.h"

namespace project {

const char* const NodeClassNames[18] = {
    "BlurPyramidNode", "ClearNode",    "ValueNode",        "DelayNode",    "CaptureNode",
    "RenderTargetNode", "DrawNode",    "PassNode",         "RoundNode",    "AttachmentNode",
    "MeshNode",        "MeshDrawNode", "SwitchNode",       "CameraNode",   "TimeNode",
    "FeedbackPassNode", "ImageNode",   "CurveNode",
};

const char* const InterpolationNames[InterpolationCount] = {"Step", "Linear", "CatmullRom", "CosineBlend", "Hermite"};

namespace {

struct KindEntry {
    int32_t kind;
    const char* name;
};

// Kind numbers are sparse: 5, 6, 7, 11 and 12 have no entry, so KindName returns null for them and
// CheckProject refuses them.
const KindEntry KindNames[] = {
    {0, "int"},          {1, "float"},        {2, "texture"},      {3, "image"},
    {4, "buffer"},       {8, "program"},      {9, "framebuffer"},  {10, "vertexarray"},
    {13, "texture3d"},   {14, "image3d"},
};

const char* const BlendNames[] = {"Replace", "Add", "Multiply"};

// Linear search for an exact match; the first equal name wins, and -1 means none.
template <size_t N>
int32_t IndexOf(const char* const (&names)[N], const std::string& name) {
    for (size_t i = 0; i < N; ++i) {
        if (name == names[i]) return static_cast<int32_t>(i);
    }
    return -1;
}

}  // namespace

int32_t NodeTypeOf(const std::string& className) { return IndexOf(NodeClassNames, className); }

// Input 0 of these types holds the program, as CheckProject requires. Parameters start right after
// it for the draw types and after two further inputs for the pass-like types.
int32_t FirstParamInput(int32_t type) {
    switch (type) {
        case 6:   // DrawNode
        case 11:  // MeshDrawNode
            return 1;
        case 0:   // BlurPyramidNode
        case 7:   // PassNode
        case 15:  // FeedbackPassNode
            return 3;
        default:
            return -1;
    }
}

int32_t KindOf(const std::string& name) {
    for (const KindEntry& entry : KindNames) {
        if (name == entry.name) return entry.kind;
    }
    return -1;
}

const char* KindName(int32_t kind) {
    for (const KindEntry& entry : KindNames) {
        if (kind == entry.kind) return entry.name;
    }
    return nullptr;
}

// The texture, image, buffer, texture3d and image3d kinds; CheckProject counts these against a
// program's units.
bool IsUnitKind(int32_t kind) {
    return kind == 2 || kind == 3 || kind == 4 || kind == 13 || kind == 14;
}

const char* InterpolationName(int32_t interpolation) {
    return interpolation >= 0 && interpolation < InterpolationCount ? InterpolationNames[interpolation] : nullptr;
}

const char* BlendName(int32_t blend) { return blend >= 0 && blend < 3 ? BlendNames[blend] : nullptr; }

int32_t InterpolationOf(const std::string& name) { return IndexOf(InterpolationNames, name); }

int32_t BlendOf(const std::string& name) { return IndexOf(BlendNames, name); }

}  // namespace project
