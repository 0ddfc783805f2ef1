/*
 * Converts a Project to and from Streams: four typed element arrays (bytes, shorts, floats, words)
 * plus a few header fields. One template, Walk, visits the fields in format order. Writer appends
 * each value to its stream, while Reader takes the next one and sizes vectors from the stored
 * counts, so encoding and decoding share the one order. Values are grouped by kind across all
 * nodes rather than node by node, with curve data only for curve nodes and file names last.
 * Decoding then gives nodes and slots generated names and refuses streams with elements left
 * unread or a mismatched string size.
 */
#include "tools/project/StreamCodec.h"

#include <cstring>

namespace project {

namespace {

// memcpy moves the bits unchanged, so NaN payloads and negative zero survive the round trip.
uint32_t FloatBits(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

float BitsFloat(uint32_t bits) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Constants of any kind but KindInt go to the float stream, keeping their integer bits;
// connections, system sources and int constants go to the word stream.
bool StoredAsFloat(const Input& input) {
    return input.kind != KindInt && input.source == ConstantSource;
}

template <typename Action>
void EachTrack(std::vector<Segment>& segments, Action action) {
    for (Segment& segment : segments) {
        for (Track& track : segment.tracks) action(track);
    }
}

template <typename Action>
void EachKey(std::vector<Segment>& segments, Action action) {
    EachTrack(segments, [&](Track& track) {
        for (Key& key : track.keys) action(track, key);
    });
}

// Writes and reads share one walk over the format, so the two can never
// disagree on the order. The writer pushes, the reader pops.
template <typename Io>
void Walk(Project& project, Io& io) {
    std::vector<Node>& nodes = project.nodes;
    // Types come first, so the Reader's nodesCreated can check them before any other value is
    // read.
    for (Node& node : nodes) io.byte(node.type);
    io.nodesCreated(nodes);
    for (Node& node : nodes) io.shortValue(node.tag);
    // shortCount writes or reads the stored count; slots then sizes the vector on read and does
    // nothing on write.
    for (Node& node : nodes) io.slots(node.inputs, io.shortCount(node.inputs.size()));
    for (Node& node : nodes) io.slots(node.outputs, io.byteCount(node.outputs.size()));
    for (Node& node : nodes) {
        for (Input& input : node.inputs) io.byte(input.kind);
    }
    for (Node& node : nodes) {
        for (Output& output : node.outputs) io.byte(output.kind);
    }
    for (Node& node : nodes) {
        // Each source is stored one higher, so a source of -1 becomes 0 in the short.
        for (Input& input : node.inputs) io.plusOne(input.source);
    }
    for (Node& node : nodes) {
        // One pass-through entry per input slot, not per output: slot k maps onto output k, or
        // onto passesPastOutputs once k is past the outputs.
        for (size_t k = 0; k < node.inputs.size(); ++k) io.passInput(node, k);
    }
    for (Node& node : nodes) {
        for (Input& input : node.inputs) {
            if (StoredAsFloat(input)) {
                io.floatWord(input.value);
            } else {
                io.word(input.value);
            }
        }
    }
    for (Node& node : nodes) {
        // Only curve nodes carry segment data; other nodes' segments are neither written nor read.
        if (node.type != CurveNodeType) continue;
        std::vector<Segment>& segments = node.segments;
        io.count(segments, io.shortCount(segments.size()));
        for (Segment& segment : segments) io.floatValue(segment.start);
        for (Segment& segment : segments) io.floatValue(segment.duration);
        for (Segment& segment : segments) io.byte(segment.interpolation);
        for (Segment& segment : segments) io.byte(segment.blend);
        for (Segment& segment : segments) io.count(segment.tracks, io.shortCount(segment.tracks.size()));
        EachTrack(segments, [&](Track& track) { io.byte(track.output); });
        EachTrack(segments, [&](Track& track) { io.byte(track.components); });
        EachTrack(segments, [&](Track& track) { io.count(track.keys, io.byteCount(track.keys.size())); });
        EachKey(segments, [&](Track&, Key& key) { io.floatValue(key.time); });
        EachKey(segments, [&](Track&, Key& key) { io.byte(key.flags); });
        EachKey(segments, [&](Track& track, Key& key) {
            // A key's value count is not stored on its own: on read it is the track's components,
            // read two passes earlier.
            io.count(key.values, track.components);
            for (float& value : key.values) io.floatValue(value);
        });
    }
    // Marks where the file names begin, so their byte total can be stored and checked.
    io.stringsStart();
    for (Node& node : nodes) {
        // Image nodes' names come first, then mesh nodes', each group in node order.
        if (node.type == ImageNodeType) io.string(node);
    }
    for (Node& node : nodes) {
        if (node.type == MeshNodeType) io.string(node);
    }
}

class Writer {
public:
    Streams streams;

    // Values are narrowed to 8 or 16 bits and wrap when larger.
    void byte(int32_t value) { streams.bytes.push_back(static_cast<int8_t>(value)); }
    void shortValue(int32_t value) { streams.shorts.push_back(static_cast<int16_t>(value)); }
    void plusOne(int32_t source) { shortValue(source + 1); }
    void word(uint32_t value) { streams.words.push_back(value); }
    void floatWord(uint32_t bits) { streams.floats.push_back(bits); }
    void floatValue(float value) { streams.floats.push_back(FloatBits(value)); }
    // Nothing to check on write.
    void nodesCreated(std::vector<Node>&) {}
    int32_t shortCount(size_t size) {
        shortValue(static_cast<int32_t>(size));
        return static_cast<int32_t>(size);
    }
    int32_t byteCount(size_t size) {
        byte(static_cast<int32_t>(size));
        return static_cast<int32_t>(size);
    }
    template <typename T>
    void count(std::vector<T>&, int32_t) {}
    template <typename T>
    void slots(std::vector<T>&, int32_t) {}
    // Slot k past the outputs writes the entry kept from a decoded stream, or 0 (no pass) when
    // there is none.
    void passInput(Node& node, size_t k) {
        int32_t pass = -1;
        if (k < node.outputs.size()) {
            pass = node.outputs[k].passInput;
        } else if (k - node.outputs.size() < node.passesPastOutputs.size()) {
            pass = node.passesPastOutputs[k - node.outputs.size()];
        }
        shortValue(pass + 1);
    }
    void stringsStart() { stringsAt_ = streams.bytes.size(); }
    void string(Node& node) {
        for (char c : node.fileName) byte(c);
        byte(0);
        // Recomputed after each name, so it ends as the bytes of all names with their 0
        // terminators.
        streams.stringBytes = static_cast<int32_t>(streams.bytes.size() - stringsAt_);
    }

private:
    size_t stringsAt_ = 0;
};

class Reader {
public:
    // elements_ totals every element in the four streams, the bound count checks against.
    explicit Reader(const Streams& streams)
        : streams_(streams),
          elements_(streams.bytes.size() + streams.shorts.size() + streams.floats.size() + streams.words.size()) {}

    void byte(int32_t& value) { value = take(streams_.bytes, bytes_, "byte"); }
    void shortValue(int32_t& value) { value = take(streams_.shorts, shorts_, "short"); }
    // Undoes the +1 the writer added.
    void plusOne(int32_t& source) { source = take(streams_.shorts, shorts_, "short") - 1; }
    void word(uint32_t& value) { value = take(streams_.words, words_, "word"); }
    void floatWord(uint32_t& bits) { bits = take(streams_.floats, floats_, "float"); }
    void floatValue(float& value) { value = BitsFloat(take(streams_.floats, floats_, "float")); }
    void nodesCreated(std::vector<Node>& nodes) {
        for (size_t n = 0; n < nodes.size(); ++n) {
            // Types are checked once all have been read, before any count is trusted.
            if (nodes[n].type < 0 || nodes[n].type >= NodeClassCount) {
                throw ProjectError{"node " + std::to_string(n) + ": unknown node type " +
                                   std::to_string(nodes[n].type)};
            }
        }
    }
    // The size argument is ignored on read; the stored count drives what follows.
    int32_t shortCount(size_t) { return take(streams_.shorts, shorts_, "short"); }
    int32_t byteCount(size_t) { return take(streams_.bytes, bytes_, "byte"); }
    // Counts of 0 or less mean none. Every item read takes at least one
    // element of its own from the streams, so counts that add up to more than
    // the streams hold are refused before anything is made for them: a few
    // bytes of counts could otherwise ask for gigabytes.
    template <typename T>
    void count(std::vector<T>& items, int32_t stored) {
        // With 100 elements in all, counts of 60 and then 50 reach 110, and the second one throws
        // before anything is resized.
        const size_t wanted = stored > 0 ? static_cast<size_t>(stored) : 0;
        promised_ += wanted;
        if (promised_ > elements_) {
            throw ProjectError{"the streams end early: their counts ask for more items than the " +
                               std::to_string(elements_) + " elements they hold"};
        }
        items.resize(wanted);
    }
    // Slot counts beyond the node's slots are cut to them, as the player's
    // loader does: it reads the elements of that many slots and no more.
    template <typename T>
    void slots(std::vector<T>& items, int32_t stored) {
        // A stored count above SlotCapacity sizes the vector to SlotCapacity.
        count(items, stored < SlotCapacity ? stored : SlotCapacity);
    }
    // The player keeps an entry for every input slot, also past the outputs.
    void passInput(Node& node, size_t k) {
        // Every input slot takes one short, used or not.
        int32_t pass = take(streams_.shorts, shorts_, "short") - 1;
        if (k < node.outputs.size()) {
            node.outputs[k].passInput = pass;
        } else if (pass != -1) {
            node.passesPastOutputs.resize(k - node.outputs.size() + 1, -1);
            node.passesPastOutputs.back() = pass;
        }
    }
    // Records the byte position where names begin, for the check in finish.
    void stringsStart() { stringsAt_ = bytes_; }
    void string(Node& node) {
        // A name ends at the first 0 byte; without one, take throws once the bytes run out.
        node.hasFile = true;
        node.fileName.clear();
        for (;;) {
            int8_t c = take(streams_.bytes, bytes_, "string byte");
            if (c == 0) break;
            node.fileName.push_back(static_cast<char>(c));
        }
    }

    void finish(Project& project) {
        for (size_t n = 0; n < project.nodes.size(); ++n) {
            Node& node = project.nodes[n];
            // Streams carry no names, so nodes become n0, n1..., inputs i0... and outputs o0...
            // within each node.
            node.name = "n" + std::to_string(n);
            for (size_t k = 0; k < node.inputs.size(); ++k) node.inputs[k].name = "i" + std::to_string(k);
            for (size_t c = 0; c < node.outputs.size(); ++c) node.outputs[c].name = "o" + std::to_string(c);
        }
        // Only the first stream with elements left over is named.
        const char* leftOver = bytes_ != streams_.bytes.size() ? "bytes"
                             : shorts_ != streams_.shorts.size() ? "shorts"
                             : floats_ != streams_.floats.size() ? "floats"
                             : words_ != streams_.words.size() ? "words"
                                                               : nullptr;
        if (leftOver) throw ProjectError{std::string("the streams hold more ") + leftOver + " than the nodes use"};
        // Every byte after stringsAt_ belongs to names, so the bytes read since then must equal
        // stringBytes.
        if (static_cast<int32_t>(bytes_ - stringsAt_) != streams_.stringBytes) {
            throw ProjectError{"the string table does not match its stated size"};
        }
    }

private:
    template <typename T>
    T take(const std::vector<T>& items, size_t& position, const char* what) {
        // Every read is bounds-checked, so a short stream throws instead of reading past its end.
        if (position >= items.size()) {
            throw ProjectError{std::string("the streams end early: no ") + what + " left at element " +
                               std::to_string(position)};
        }
        return items[position++];
    }

    const Streams& streams_;
    const size_t elements_;
    // The sum of all counts seen so far, compared against elements_.
    size_t promised_ = 0;
    size_t bytes_ = 0, shorts_ = 0, floats_ = 0, words_ = 0;
    size_t stringsAt_ = 0;
};

}  // namespace

Streams EncodeProject(const Project& project) {
    // Walk takes a mutable Project, so it runs on a copy; the header fields are set outside the
    // walk.
    Project copy = project;
    Writer writer;
    Walk(copy, writer);
    writer.streams.lengthBits = FloatBits(project.length);
    // The node count and output node are narrowed to 16 bits.
    writer.streams.nodeCount = static_cast<int16_t>(project.nodes.size());
    writer.streams.outputNode = static_cast<int16_t>(project.outputNode);
    return writer.streams;
}

Project DecodeProject(const Streams& streams) {
    Project project;
    project.length = BitsFloat(streams.lengthBits);
    project.outputNode = streams.outputNode;
    // A node count of 0 or below gives no nodes.
    project.nodes.resize(streams.nodeCount > 0 ? static_cast<size_t>(streams.nodeCount) : 0);
    Reader reader(streams);
    Walk(project, reader);
    // Runs after the walk, once every stream position is final.
    reader.finish(project);
    return project;
}

}  // namespace project
