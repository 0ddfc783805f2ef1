/*
 * Turns a Project back into text in two forms. PrintTable gives one line per node, with
 * connections and constants grouped into runs, then the curves and the stream sizes. PrintSource
 * writes the line-based source form with every input, output, file and segment. Both build into an
 * ostringstream and share the helpers for kinds, constants and segments. FloatText writes a float
 * so that reading it back gives the same bits, or else writes the raw bits. Both printers index
 * NodeClassNames by node type, so they expect types CheckProject would accept.
 */
#include "tools/project/ProjectPrinter.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace project {

namespace {

// Reads the stored bit pattern as a float through memcpy rather than a pointer cast.
float BitsFloat(uint32_t bits) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::string KindText(int32_t kind) {
    const char* name = KindName(kind);
    return name ? name : std::to_string(kind);
}

// A float constant is shown as its value; every other kind, program numbers included, as its bit
// pattern read as a signed integer.
std::string ConstantText(const Input& input) {
    if (input.kind == KindFloat) return FloatText(BitsFloat(input.value));
    return std::to_string(static_cast<int32_t>(input.value));
}

std::string Range(size_t first, size_t last) {
    return last == first ? std::to_string(first) : std::to_string(first) + "-" + std::to_string(last);
}

// "in 6-15 <- 9.0-9": runs of inputs reading consecutive outputs of one node.
std::string Connections(const Node& node) {
    std::string text;
    for (size_t k = 0; k < node.inputs.size();) {
        const Input& input = node.inputs[k];
        // Constants are skipped here because Constants lists them.
        if (input.source == ConstantSource) {
            ++k;
            continue;
        }
        // A run grows while the next input reads the same node at the next output index. In the
        // example above, inputs 6 to 15 reading outputs 0 to 9 of node 9 make one entry. System
        // inputs are never merged, so each one gets its own entry.
        size_t end = k + 1;
        while (input.source != SystemSource && end < node.inputs.size() &&
               node.inputs[end].source == input.source &&
               node.inputs[end].value == input.value + (end - k)) {
            ++end;
        }
        if (!text.empty()) text += "; ";
        text += "in " + Range(k, end - 1) + " <- ";
        if (input.source == SystemSource) {
            text += "system " + std::to_string(input.value) + " (" + KindText(input.kind) + ")";
        } else {
            text += std::to_string(input.source) + "." + Range(input.value, input.value + (end - 1 - k));
        }
        k = end;
    }
    return text;
}

// Constant runs of one kind; long float runs are counted, short ones listed.
std::string Constants(const Node& node) {
    std::string text;
    // Program-running types keep their program in input 0, which the Program column shows, so
    // their constant scan starts at input 1.
    size_t first = FirstParamInput(node.type) >= 0 ? 1 : 0;
    for (size_t k = first; k < node.inputs.size();) {
        const Input& input = node.inputs[k];
        if (input.source != ConstantSource) {
            ++k;
            continue;
        }
        size_t end = k + 1;
        // A run ends at a connected input or where the kind changes.
        while (end < node.inputs.size() && node.inputs[end].source == ConstantSource &&
               node.inputs[end].kind == input.kind) {
            ++end;
        }
        if (!text.empty()) text += "; ";
        size_t n = end - k;
        // Example: 23 float constants at inputs 3 to 25 print as "in 3-25: 23 floats", while two
        // int constants 5 and 7 at inputs 1 and 2 print as "in 1-2 int = 5, 7".
        if (input.kind == KindFloat && n > 4) {
            text += "in " + Range(k, end - 1) + ": " + std::to_string(n) + " floats";
        } else {
            text += "in " + Range(k, end - 1) + " " + KindText(input.kind) + " =";
            for (size_t j = k; j < end; ++j) text += (j == k ? " " : ", ") + ConstantText(node.inputs[j]);
        }
        k = end;
    }
    return text;
}

std::string Outputs(const Node& node) {
    std::string text;
    for (size_t c = 0; c < node.outputs.size(); ++c) {
        const Output& output = node.outputs[c];
        if (c > 0) text += ", ";
        text += KindText(output.kind);
        if (output.passInput >= 0) text += " (passes in " + std::to_string(output.passInput) + ")";
    }
    if (node.hasFile) text += " \"" + node.fileName + "\"";
    return text;
}

std::string ProgramText(const Node& node) {
    if (FirstParamInput(node.type) < 0 || node.inputs.empty()) return "";
    const Input& input = node.inputs[0];
    // A program input that reads another node shows that node's index instead of a program number.
    if (input.source != ConstantSource) return "in 0 <- " + std::to_string(input.source);
    return std::to_string(static_cast<int32_t>(input.value));
}

std::string Pad(const std::string& text, size_t width) {
    // Text at or past the width still gets one trailing space, so the columns stay apart even when
    // they no longer line up.
    return text.size() >= width ? text + " " : text + std::string(width - text.size(), ' ');
}

void PrintSegments(std::ostringstream& out, const Node& node, const char* indent) {
    for (const Segment& segment : node.segments) {
        const char* interpolation = InterpolationName(segment.interpolation);
        const char* blend = BlendName(segment.blend);
        out << indent << "segment " << FloatText(segment.start) << ' ' << FloatText(segment.duration) << ' '
            << (interpolation ? interpolation : std::to_string(segment.interpolation)) << ' '
            << (blend ? blend : std::to_string(segment.blend)) << '\n';
        for (const Track& track : segment.tracks) {
            out << indent << "  track " << track.output << ' ' << track.components << '\n';
            for (const Key& key : track.keys) {
                out << indent << "    key " << FloatText(key.time);
                if (key.flags != 0) out << " flags " << key.flags;
                if (!key.values.empty()) out << " :";
                for (float value : key.values) out << ' ' << FloatText(value);
                out << '\n';
            }
        }
    }
}

}  // namespace

std::string FloatText(float value) {
    char text[48];
    // std::to_chars with no precision writes the shortest text that parses back to the same float.
    // The 48-byte buffer leaves room for the terminator written next.
    auto result = std::to_chars(text, text + sizeof text, value);
    *result.ptr = 0;
    // The read-back is compared bit by bit, so -0 and 0 stay distinct. Any float whose text does
    // not give back the same bits, such as a NaN whose bits strtof does not reproduce, is written
    // as "bits:" and eight hex digits.
    float back = std::strtof(text, nullptr);
    if (std::memcmp(&back, &value, sizeof value) == 0) return text;
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    std::snprintf(text, sizeof text, "bits:%08x", bits);
    return text;
}

std::string PrintTable(const Project& project, const Streams& streams) {
    std::ostringstream out;
    out << "Project: " << project.nodes.size() << " nodes, output node " << project.outputNode << ", length "
        << FloatText(project.length) << " beats\n\n";
    out << Pad("#", 4) << Pad("Class", 18) << Pad("In/Out", 8) << Pad("Program", 8) << Pad("Connections", 40)
        << Pad("Constants", 40) << "Outputs\n";
    for (size_t n = 0; n < project.nodes.size(); ++n) {
        const Node& node = project.nodes[n];
        std::string inOut = std::to_string(node.inputs.size()) + "/" + std::to_string(node.outputs.size());
        out << Pad(std::to_string(n), 4) << Pad(NodeClassNames[node.type], 18) << Pad(inOut, 8)
            << Pad(ProgramText(node), 8) << Pad(Connections(node), 40) << Pad(Constants(node), 40)
            << Outputs(node);
        if (node.tag != 0) out << " tag " << node.tag;
        out << '\n';
    }
    // Curves are listed after the whole table, and only for CurveNode.
    for (size_t n = 0; n < project.nodes.size(); ++n) {
        const Node& node = project.nodes[n];
        if (node.type != CurveNodeType) continue;
        out << "\nCurves of node " << n << " (" << node.segments.size() << " segments):\n";
        PrintSegments(out, node, "  ");
    }
    // The string table sits at the end of bytes, so it is subtracted to report the other bytes
    // apart from it.
    out << "\nStreams: " << streams.bytes.size() - static_cast<size_t>(streams.stringBytes) << " bytes + "
        << streams.stringBytes << " bytes of strings, " << streams.shorts.size() << " shorts, "
        << streams.floats.size() << " floats, " << streams.words.size() << " words\n";
    return out.str();
}

std::string PrintSource(const Project& project) {
    std::ostringstream out;
    out << "length " << FloatText(project.length) << '\n';
    // An output index that is neither a node nor -1 writes no output line at all.
    if (project.outputNode >= 0 && project.outputNode < static_cast<int32_t>(project.nodes.size())) {
        out << "output " << project.nodes[project.outputNode].name << '\n';
    } else if (project.outputNode == -1) {
        out << "output " << NoOutputName << '\n';
    }
    for (const Node& node : project.nodes) {
        // Every node's tag is written, 0 included, unlike the table, which shows only tags that
        // are not zero.
        out << "\nnode " << node.name << ' ' << NodeClassNames[node.type] << " tag " << node.tag << '\n';
        for (const Input& input : node.inputs) {
            out << "  in " << input.name << ' ' << KindText(input.kind) << ' ';
            if (input.source == ConstantSource) {
                out << ConstantText(input);
            } else if (input.source == SystemSource) {
                out << "<- system " << static_cast<int32_t>(input.value);
            } else {
                bool known = input.source >= 0 && input.source < static_cast<int32_t>(project.nodes.size());
                // A connection to a node that does not exist prints as n followed by its index, so
                // a project that fails the checks can still be printed.
                out << "<- " << (known ? project.nodes[input.source].name : "n" + std::to_string(input.source))
                    << "." << input.value;
            }
            out << '\n';
        }
        for (const Output& output : node.outputs) {
            out << "  out " << output.name << ' ' << KindText(output.kind);
            if (output.passInput >= 0) {
                // Likewise, a pass-through to an input that does not exist prints as i followed by
                // its index.
                bool known = output.passInput < static_cast<int32_t>(node.inputs.size());
                out << " pass " << (known ? node.inputs[output.passInput].name : "i" + std::to_string(output.passInput));
            }
            out << '\n';
        }
        if (node.hasFile) out << "  file \"" << node.fileName << "\"\n";
        // A node with no segments prints nothing here, which after a check is every node except a
        // CurveNode.
        PrintSegments(out, node, "  ");
    }
    return out.str();
}

}  // namespace project
