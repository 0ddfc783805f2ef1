/*
 * Checks a Project against the limits the player's loader and evaluator rely on, and stops at the
 * first problem found. A Checker holds the project and the source name. run() tests the
 * project-wide counts and then passes every node to checkNode, which fans out to the input,
 * output, program and curve checks. Every failure goes through fail(), which builds one message
 * naming the source, the line and the node, then throws ProjectError. Nothing is collected, so the
 * first bad slot ends the whole check.
 */
#include "tools/project/ProjectChecks.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "tools/project/ProgramShapes.h"

namespace project {

namespace {

// Node classes that read their framebuffer from their last input: with no
// input at all they would read the slot before the first.
struct InputNeed {
    int32_t type;
    // Minimum input count; a node of this type with fewer inputs fails in checkNode.
    size_t least;
    const char* what;
};
// Only ClearNode (type 1) and AttachmentNode (type 9) are listed; other types have no minimum
// input count here.
const InputNeed InputNeeds[] = {
    {1, 1, "a framebuffer as its last input"},  // ClearNode
    {9, 1, "a framebuffer as its last input"},  // AttachmentNode
};

// In IEEE 754 single precision, a NaN or an infinity has all eight exponent bits set. Masking
// those bits tells finite values, zero and subnormals included, apart from the rest without
// reading the bits as a float.
bool FloatBitsFinite(uint32_t bits) { return (bits & 0x7f800000u) != 0x7f800000u; }

// Holds the project and the source name by reference only, so it must not outlive them;
// CheckProject builds it as a temporary and runs it at once.
class Checker {
public:
    Checker(const Project& project, const std::string& sourceName)
        : project_(project), sourceName_(sourceName) {}

    void run() {
        // The Streams store the node count in an int16, so more than 32767 nodes fails before any
        // node is looked at.
        if (project_.nodes.size() > 32767) fail(nullptr, "more than 32767 nodes");
        // Only an index at or past the node count fails here; -1 is the model's value for no
        // output node.
        if (project_.outputNode >= static_cast<int32_t>(project_.nodes.size())) {
            fail(nullptr, "the output node does not exist");
        }
        // Nodes are checked in order, so the message names the first bad node. A connection may
        // point to a node later in the list, because sources are looked up in the whole list.
        for (const Node& node : project_.nodes) checkNode(node);
    }

private:
    [[noreturn]] void fail(const Node* node, const std::string& message) const {
        std::string prefix = sourceName_;
        if (node && node->line > 0) prefix += ":" + std::to_string(node->line);
        prefix += ": ";
        if (node) prefix += "node '" + node->name + "': ";
        throw ProjectError{prefix + message};
    }

    // Names a slot by name and index, e.g. input 'color' at index 4 reads "input 'color' (4)".
    static std::string inputName(const Node& node, size_t k) {
        return "input '" + node.inputs[k].name + "' (" + std::to_string(k) + ")";
    }

    static std::string outputName(const Node& node, size_t c) {
        return "output '" + node.outputs[c].name + "' (" + std::to_string(c) + ")";
    }

    void checkNode(const Node& node) {
        // The type is range-checked first because the InputNeeds message below indexes
        // NodeClassNames by it.
        if (node.type < 0 || node.type >= NodeClassCount) fail(&node, "unknown node type " + std::to_string(node.type));
        if (node.tag < -32768 || node.tag > 32767) fail(&node, "tag outside a short");
        // SlotCapacity is 1024; a node with more inputs than that fails.
        if (node.inputs.size() > static_cast<size_t>(SlotCapacity)) {
            fail(&node, std::to_string(node.inputs.size()) + " inputs, more than the 1024 slots");
        }
        // The output count is stored in one signed byte.
        if (node.outputs.size() > 127) fail(&node, std::to_string(node.outputs.size()) + " outputs, more than a byte holds");
        for (const InputNeed& need : InputNeeds) {
            if (node.type == need.type && node.inputs.size() < need.least) {
                fail(&node, std::string(NodeClassNames[node.type]) + " needs " + need.what);
            }
        }
        // The order is inputs, outputs, program, curve, file; the first failure throws, so the
        // later checks on this node do not run.
        for (size_t k = 0; k < node.inputs.size(); ++k) checkInput(node, k);
        for (size_t c = 0; c < node.outputs.size(); ++c) checkOutput(node, c);
        checkProgram(node);
        checkCurve(node);
        // ImageNode and MeshNode must have a file, and every other type must have none. The NUL
        // test runs on every node, whether or not hasFile is set.
        bool needsFile = node.type == ImageNodeType || node.type == MeshNodeType;
        if (needsFile && !node.hasFile) fail(&node, "needs a file name");
        if (!needsFile && node.hasFile) fail(&node, "takes no file name");
        if (node.fileName.find('\0') != std::string::npos) fail(&node, "file name holds a NUL byte");
    }

    // Byte range first, then the kind table. A kind with no table entry, such as 5, fails as
    // unknown even though it fits the byte.
    void checkKind(const Node& node, int32_t kind, const std::string& slot) {
        if (kind < -128 || kind > 127) fail(&node, slot + ": kind outside a byte");
        if (!KindName(kind)) fail(&node, slot + ": unknown kind " + std::to_string(kind));
    }

    void checkInput(const Node& node, size_t k) {
        const Input& input = node.inputs[k];
        checkKind(node, input.kind, inputName(node, k));
        // A float input reads a system number's bits as they are: refused as
        // a NaN or infinity would be as a constant.
        if (input.source == SystemSource && input.kind == KindFloat && !FloatBitsFinite(input.value)) {
            fail(&node, inputName(node, k) + ": system " + std::to_string(input.value) +
                            " reads as a NaN or infinity in a float");
        }
        // Constants and system inputs have no source node, so the connection checks below apply
        // only to inputs read from another node.
        if (input.source == ConstantSource || input.source == SystemSource) return;
        if (input.source < 0 || input.source >= static_cast<int32_t>(project_.nodes.size())) {
            fail(&node, inputName(node, k) + ": connected to node " + std::to_string(input.source) +
                            ", which does not exist");
        }
        const Node& source = project_.nodes[input.source];
        // Here value is the source's output index. Because it is unsigned, any index at or past
        // the output count fails, however large.
        if (input.value >= source.outputs.size()) {
            fail(&node, inputName(node, k) + ": node '" + source.name + "' has no output " +
                            std::to_string(input.value));
        }
        // The kinds must match exactly. The source may come later in the list and not be checked
        // yet, so its kind can be unknown; the message then shows the number.
        int32_t sourceKind = source.outputs[input.value].kind;
        if (sourceKind != input.kind) {
            fail(&node, inputName(node, k) + ": kind " + KindName(input.kind) + " reads " +
                            outputName(source, input.value) + " of node '" + source.name + "' of kind " +
                            (KindName(sourceKind) ? KindName(sourceKind) : std::to_string(sourceKind)));
        }
    }

    void checkOutput(const Node& node, size_t c) {
        const Output& output = node.outputs[c];
        checkKind(node, output.kind, outputName(node, c));
        // -1 means no pass-through. Any other value must be an existing input index, the output
        // must sit at an index below the input count, and the input must be of the same kind.
        if (output.passInput == -1) return;
        if (output.passInput < 0 || output.passInput >= static_cast<int32_t>(node.inputs.size())) {
            fail(&node, outputName(node, c) + ": passes on input " + std::to_string(output.passInput) +
                            ", which does not exist");
        }
        // The format stores one pass-through per input slot number.
        if (c >= node.inputs.size()) {
            fail(&node, outputName(node, c) + ": only outputs below the input count can pass an input on");
        }
        if (node.inputs[output.passInput].kind != output.kind) {
            fail(&node, outputName(node, c) + ": passes on " + inputName(node, output.passInput) +
                            " of another kind");
        }
    }

    void checkProgram(const Node& node) {
        // Only types that run a program (FirstParamInput >= 0) are checked. Input 0 must hold the
        // program number as a constant's bits.
        int32_t first = FirstParamInput(node.type);
        if (first < 0) return;
        if (node.inputs.empty() || node.inputs[0].kind != KindProgram || node.inputs[0].source != ConstantSource) {
            fail(&node, "input 0 must be a constant of kind program");
        }
        int32_t program = static_cast<int32_t>(node.inputs[0].value);
        if (program < 0 || program >= ProgramCount) {
            fail(&node, "input '" + node.inputs[0].name + "' (0): no program " + std::to_string(program));
        }
        int32_t floats = 0;
        int32_t units = 0;
        // Example: a PassNode (first parameter input 3) running program 2 must hold exactly 4
        // float inputs and 1 texture, image or buffer input from input 3 on. Inputs 1 and 2 are
        // not counted. Only the totals are compared, not their order.
        for (size_t k = static_cast<size_t>(first); k < node.inputs.size(); ++k) {
            if (node.inputs[k].kind == KindFloat) ++floats;
            if (IsUnitKind(node.inputs[k].kind)) ++units;
        }
        if (floats != ProgramFloatComponents[program]) {
            fail(&node, "program " + std::to_string(program) + " takes " +
                            std::to_string(ProgramFloatComponents[program]) + " float inputs from input " +
                            std::to_string(first) + " on, the node gives " + std::to_string(floats));
        }
        if (units != ProgramUnits[program]) {
            fail(&node, "program " + std::to_string(program) + " takes " + std::to_string(ProgramUnits[program]) +
                            " texture or buffer inputs, the node gives " + std::to_string(units));
        }
    }

    void checkCurve(const Node& node) {
        // A node that is not a CurveNode must carry no segments at all.
        if (node.type != CurveNodeType) {
            if (!node.segments.empty()) fail(&node, "only a CurveNode has segments");
            return;
        }
        if (node.segments.size() > 32767) fail(&node, "more segments than a short holds");
        for (size_t s = 0; s < node.segments.size(); ++s) {
            const Segment& segment = node.segments[s];
            std::string where = "segment " + std::to_string(s);
            if (!InterpolationName(segment.interpolation)) fail(&node, where + ": unknown interpolation");
            if (!BlendName(segment.blend)) fail(&node, where + ": unknown blend");
            // Written as a negated >= so that a NaN duration, for which every comparison is false,
            // is refused as well as a negative one.
            if (!(segment.duration >= 0.0f)) fail(&node, where + ": negative duration");
            if (segment.tracks.size() > 32767) fail(&node, where + ": more tracks than a short holds");
            for (size_t t = 0; t < segment.tracks.size(); ++t) {
                const std::string trackWhere = where + " track " + std::to_string(t);
                checkTrack(node, segment.tracks[t], trackWhere);
                checkKeyGaps(node, segment.tracks[t], segment.interpolation, trackWhere);
                // Every track gets the layout and gap checks; only CatmullRom (interpolation 2)
                // also gets the value range check.
                if (segment.interpolation == 2) checkCatmullRomValues(node, segment.tracks[t], trackWhere);
            }
        }
    }

    void checkTrack(const Node& node, const Track& track, const std::string& where) {
        if (track.output < 0 || track.output > 127 || track.components < 0 || track.components > 127) {
            fail(&node, where + ": output and components must fit a byte");
        }
        // Example: a track at output 2 with 3 components writes outputs 2, 3 and 4, so the node
        // needs at least 5 outputs.
        if (track.output + track.components > static_cast<int32_t>(node.outputs.size())) {
            fail(&node, where + ": writes outputs " + std::to_string(track.output) + " to " +
                            std::to_string(track.output + track.components - 1) + ", the node has " +
                            std::to_string(node.outputs.size()));
        }
        for (int32_t j = 0; j < track.components; ++j) {
            if (node.outputs[track.output + j].kind != KindFloat) {
                fail(&node, where + ": writes " + outputName(node, track.output + j) + ", which is not a float");
            }
        }
        if (track.keys.size() > 127) fail(&node, where + ": more than 127 keys");
        for (size_t k = 0; k < track.keys.size(); ++k) {
            const Key& key = track.keys[k];
            std::string keyWhere = where + " key " + std::to_string(k);
            // Each key must carry exactly one value per component of its track.
            if (key.values.size() != static_cast<size_t>(track.components)) {
                fail(&node, keyWhere + ": " + std::to_string(key.values.size()) + " values, the track has " +
                                std::to_string(track.components) + " components");
            }
            if (key.flags < -128 || key.flags > 127) fail(&node, keyWhere + ": flags outside a byte");
            // The negated <= lets equal times pass, leaving them to checkKeyGaps, but refuses a
            // NaN time as well as a decrease.
            if (k > 0 && !(track.keys[k - 1].time <= key.time)) fail(&node, keyWhere + ": keys out of time order");
        }
    }

    // Two keys at one time leave no gap to divide by. Step never divides;
    // Linear and CatmullRom divide by the last gap past the last key;
    // CosineBlend divides by the gaps on both sides of the current one;
    // Hermite by the outer gaps where the keys' flags ask for their slope.
    void checkKeyGaps(const Node& node, const Track& track, int32_t interpolation, const std::string& where) {
        const size_t n = track.keys.size();
        // Only neighbouring keys with equal times are looked at; last is true when the pair ends
        // the track.
        for (size_t k = 1; k < n; ++k) {
            if (track.keys[k - 1].time != track.keys[k].time) continue;
            const bool last = k + 1 == n;
            bool noValue = false;
            // Example: Linear keys at times 0, 1, 1 fail on keys 1 and 2 because they end the
            // track, while 0, 0, 1 pass. CosineBlend refuses both. Step (0) and any other unlisted
            // number never fail here.
            switch (interpolation) {
                case 1:  // Linear
                case 2:  // CatmullRom
                    noValue = last;
                    break;
                case 3:  // CosineBlend
                    noValue = true;
                    break;
                case 4:  // Hermite
                    // Hermite fails on a pair at the end of the track, or when the later key has
                    // flag bit 2 or the earlier key has flag bit 1 set.
                    noValue = last || (track.keys[k].flags & 2) != 0 || (track.keys[k - 1].flags & 1) != 0;
                    break;
                default:
                    break;
            }
            if (noValue) {
                fail(&node, where + " keys " + std::to_string(k - 1) + " and " + std::to_string(k) +
                                ": at the same time, " + InterpolationName(interpolation) +
                                " gives no value between them");
            }
        }
    }

    // CatmullRom forms its cubic in floats from four neighbouring keys; the
    // coefficients and their sum reach twelve times the largest of them, so
    // keys near the float's limit (3e38, -3e38, 3e38) overflow to a NaN at
    // every time. Two keys or fewer are drawn as a line and never overflow.
    void checkCatmullRomValues(const Node& node, const Track& track, const std::string& where) {
        if (track.keys.size() < 3) return;
        // FLT_MAX / 12 is about 2.8e37; the message prints it with two significant digits, as
        // 2.8e+37.
        const float largest = std::numeric_limits<float>::max() / 12.0f;
        for (size_t k = 0; k < track.keys.size(); ++k) {
            for (float value : track.keys[k].values) {
                // fabs of a NaN is not <= largest either, so a NaN key value is refused for
                // CatmullRom as well.
                if (std::fabs(value) <= largest) continue;
                char limit[32];
                std::snprintf(limit, sizeof limit, "%.2g", static_cast<double>(largest));
                fail(&node, where + " key " + std::to_string(k) + ": CatmullRom needs values within +-" + limit +
                                " (its cubic would overflow a float)");
            }
        }
    }

    const Project& project_;
    const std::string& sourceName_;
};

}  // namespace

// Returns normally only when every check passes; any failure leaves as a thrown ProjectError.
void CheckProject(const Project& project, const std::string& sourceName) {
    Checker(project, sourceName).run();
}

}  // namespace project
