/*
 * Builds the Graph's nodes from a Project's four positional streams, each read by its own cursor
 * in one fixed order: node types, per-node fields, curve data, then file names. Values carry no
 * labels, so reordering any read changes what every later value means. A failed node creation
 * drops every node and returns false.
 */
#include "graph/ProjectLoader.h"

#include "base/Runtime.h"
#include "graph/CurveNode.h"
#include "graph/FileNode.h"
#include "graph/Graph.h"
#include "graph/NodeFactory.h"
#include "graph/NodeType.h"
#include "graph/StreamCursor.h"

float ProjectLength = 0.0f;
int32_t OutputNode = -1;

namespace {

struct Readers {
    StreamCursor<int8_t> bytes;
    StreamCursor<int16_t> shorts;
    StreamCursor<uint32_t> floats;
    StreamCursor<uint32_t> words;
};

// Counts are signed; none when 0 or less. Slots live inside the node, so a
// count beyond their capacity is cut to it rather than written past them.
int32_t SlotCount(int32_t stored) {
    if (stored < 0) return 0;
    return stored > SlotCapacity ? SlotCapacity : stored;
}

// No upper bound here: these counts size GrowArrays, not fixed slots.
int32_t ElementCount(int32_t stored) { return stored < 0 ? 0 : stored; }

void LoadCurve(CurveNode& node, Readers& in) {
    GrowArray<CurveSegment>& segments = node.segments;
    int32_t first = segments.count;
    int32_t segmentCount = ElementCount(in.shorts.next());
    for (int32_t s = 0; s < segmentCount; ++s) segments.push(CurveSegment());
    int32_t end = segments.count;
    // Fields are column-ordered, one field for every segment before the next, so two segments read
    // start0 start1 duration0 duration1.
    for (int32_t s = first; s < end; ++s) segments[s].start = WordToFloat(in.floats.next());
    for (int32_t s = first; s < end; ++s) segments[s].duration = WordToFloat(in.floats.next());
    for (int32_t s = first; s < end; ++s) segments[s].interpolation = in.bytes.next();
    for (int32_t s = first; s < end; ++s) segments[s].blend = in.bytes.next();
    for (int32_t s = first; s < end; ++s) {
        int32_t trackCount = ElementCount(in.shorts.next());
        for (int32_t r = 0; r < trackCount; ++r) segments[s].tracks.push(CurveTrack());
    }
    auto eachTrack = [&](auto action) {
        for (int32_t s = first; s < end; ++s) {
            GrowArray<CurveTrack>& tracks = segments[s].tracks;
            for (int32_t r = 0; r < tracks.count; ++r) action(tracks[r]);
        }
    };
    auto eachKey = [&](auto action) {
        eachTrack([&](CurveTrack& track) {
            for (int32_t k = 0; k < track.keys.count; ++k) action(track, track.keys[k]);
        });
    };
    // Track and key fields follow the same column order.
    eachTrack([&](CurveTrack& track) { track.output = in.bytes.next(); });
    eachTrack([&](CurveTrack& track) { track.components = in.bytes.next(); });
    eachTrack([&](CurveTrack& track) {
        // The key count is one signed byte, so a track holds at most 127 keys.
        int32_t keyCount = ElementCount(in.bytes.next());
        for (int32_t k = 0; k < keyCount; ++k) track.keys.push(CurveKey());
    });
    eachKey([&](CurveTrack&, CurveKey& key) { key.time = WordToFloat(in.floats.next()); });
    eachKey([&](CurveTrack&, CurveKey& key) { key.flags = in.bytes.next(); });
    eachKey([&](CurveTrack& track, CurveKey& key) {
        // Values run key by key: 3 components and 2 keys take 6 floats, key 0's three first.
        for (int32_t j = 0; j < track.components; ++j) key.values.push(WordToFloat(in.floats.next()));
    });
}

void ReleaseNodes() {
    GrowArray<Node*>& nodes = TheGraph->nodes;
    for (int32_t i = 0; i < nodes.count; ++i) DestroyZeroed(nodes[i]);
    nodes.reset();
}

}  // namespace

bool LoadProject(const Project& project, ProjectStreamUse* used) {
    const ProjectStreams& streams = project.streams;
    Readers in{{streams.bytes, streams.byteCount},
               {streams.shorts, streams.shortCount},
               {streams.floats, streams.floatCount},
               {streams.words, streams.wordCount}};
    ProjectLength = project.length;
    // Taken as stored; EvaluateFrame sets it to -1 when it is not below the node count.
    OutputNode = project.outputNode;

    GrowArray<Node*>& nodes = TheGraph->nodes;
    int32_t first = nodes.count;
    int32_t nodeCount = ElementCount(project.nodeCount);
    // The types, read again below to hand out the file names.
    StreamCursor<int8_t> types = in.bytes;
    for (int32_t n = 0; n < nodeCount; ++n) {
        // An unknown or unregistered type also yields null and aborts the load.
        Node* node = CreateNode(in.bytes.next());
        if (!node) {
            ReleaseNodes();
            return false;
        }
        nodes.push(node);
    }
    int32_t end = nodes.count;
    auto eachNode = [&](auto action) {
        for (int32_t n = first; n < end; ++n) action(*nodes[n]);
    };
    eachNode([&](Node& node) { node.tag = in.shorts.next(); });
    eachNode([&](Node& node) { node.inputCount = SlotCount(in.shorts.next()); });
    eachNode([&](Node& node) { node.outputCount = SlotCount(in.bytes.next()); });
    eachNode([&](Node& node) {
        for (int32_t k = 0; k < node.inputCount; ++k) node.inputs[k].kind = in.bytes.next();
    });
    eachNode([&](Node& node) {
        for (int32_t k = 0; k < node.outputCount; ++k) node.outputs[k].kind = in.bytes.next();
    });
    eachNode([&](Node& node) {
        // Stored plus one: 0 becomes ConstantSource and 1 becomes node 0.
        for (int32_t k = 0; k < node.inputCount; ++k) node.inputs[k].source = in.shorts.next() - 1;
    });
    // One short per input slot, filling the output slots of the same numbers.
    eachNode([&](Node& node) {
        // Also stored plus one, 0 meaning none; outputs from inputCount on keep the constructor's
        // -1.
        for (int32_t k = 0; k < node.inputCount; ++k) node.outputs[k].passInput = in.shorts.next() - 1;
    });
    eachNode([&](Node& node) {
        for (int32_t k = 0; k < node.inputCount; ++k) {
            InputSlot& slot = node.inputs[k];
            // Int constants and connected or system inputs take a word; other constant kinds take
            // a float pattern, so those two streams advance separately.
            bool floatConstant = slot.kind != Int && slot.source == ConstantSource;
            slot.value = floatConstant ? in.floats.next() : in.words.next();
        }
    });
    for (int32_t n = first; n < end; ++n) {
        // Curve nodes are picked by class, after all node fields, in node order.
        if (CurveNode* curve = dynamic_cast<CurveNode*>(nodes[n])) LoadCurve(*curve, in);
    }
    // Every image node's file name, then every mesh node's.
    auto takeFileNames = [&](StreamCursor<int8_t> type, int32_t fileNodeType) {
        for (int32_t n = first; n < end; ++n) {
            // Each pass gets its own copy of types, so both walk the type bytes from the first
            // node.
            if (type.next() != fileNodeType) continue;
            if (FileNode* file = dynamic_cast<FileNode*>(nodes[n])) file->fileName = in.bytes.nextString();
        }
    };
    takeFileNames(types, ImageNodeType);
    takeFileNames(types, MeshNodeType);
    // Positions count reads past a stream's end, so a use above the stream's count shows an
    // overrun.
    if (used) {
        *used = {in.bytes.position(), in.shorts.position(), in.floats.position(), in.words.position()};
    }
    return true;
}

// The built-in show; the result and stream use go unused.
void LoadProject() { LoadProject(BuiltinProject); }
