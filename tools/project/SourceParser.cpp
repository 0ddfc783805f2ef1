/*
 * Turns the readable Project source into a Project in two stages. parse cuts the text into lines
 * and each line into white-space words up to a '#', then dispatches on the first word. A node line
 * starts a node, and the in, out, file, segment, track and key lines that follow only ever extend
 * the last node. Connections and pass-throughs may name nodes or inputs not yet read, so they are
 * queued and settled by resolve once all text is in; checkWhole then demands a node, a length and
 * an output line. Every fault throws ProjectError naming the source and line, while places_
 * records where each statement and word stood.
 */
#include "tools/project/SourceParser.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <map>
#include <string_view>
#include <vector>

#include "base/BeatTime.h"

namespace project {

namespace {

// The longest show the player's 32-bit sample clock can reach, in whole beats.
constexpr int32_t MaxLengthBeats = 170435;

// A connection waiting for every node to be known.
struct PendingConnection {
    // Index of the node in project_.nodes and of the input slot in that node; the slot already
    // exists with a placeholder source and value.
    int32_t node;
    int32_t input;
    // Line of the in statement, so failures found during resolve still point at it.
    int32_t line;
    // The text before the first dot of NODE.OUTPUT.
    std::string sourceNode;
    // The text after that dot: an output name, a name+k chain or a bare output number.
    std::string sourceOutput;
    // Position k within an xN repeat, added to the resolved output number so the repeated slots
    // connect to consecutive outputs.
    int32_t offset;
};

// An output's pass-through waiting for the node's inputs to be known.
struct PendingPass {
    // The node and the output the pass-through belongs to.
    int32_t node;
    int32_t output;
    int32_t line;
    // The input name as written, matched in resolve so it may name an input declared after the out
    // line.
    std::string input;
};

// The white space between words: what the C library's isspace() says in
// the "C" locale.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Keeps its state from line to line and never resets it, so ParseSource builds a fresh one for
// each text.
class Parser {
public:
    Parser(const std::string& sourceName) : sourceName_(sourceName) {}

    // line_ is bumped before each line is split, so lines count from 1. Empty text reads no line
    // and then fails in checkWhole for holding no node.
    Project parse(const std::string& text, SourcePlaces* places) {
        for (size_t begin = 0; begin < text.size();) {
            const size_t found = text.find('\n', begin);
            const size_t end = found == std::string::npos ? text.size() : found;
            ++line_;
            split(text, begin, end);
            // A blank or comment-only line yields no words and is skipped, though it still counts
            // as a line.
            if (!words_.empty()) statement();
            // Past the last line without a break, begin becomes size+1 and ends the loop; a final
            // '\n' leaves begin at size, so no empty last line is read.
            begin = end + 1;
        }
        // resolve needs every node and input defined, so it runs only after the whole text is
        // read.
        resolve();
        checkWhole();
        // Places are handed over only when the caller asked for them.
        if (places) *places = std::move(places_);
        return std::move(project_);
    }

private:
    // The words of the line text[begin, end), up to a comment, and where each stands.
    void split(const std::string& text, size_t begin, size_t end) {
        words_.clear();
        // The statement's line place covers the whole line from column 1, without its line break;
        // its word list is rebuilt below.
        statement_ = {{line_, 1, begin, end}, {}};
        // Everything from the first '#' on is comment, also a '#' standing inside a quoted file
        // name.
        const size_t stop = static_cast<size_t>(std::find(text.begin() + begin, text.begin() + end, '#') - text.begin());
        // '\r' counts as white space, so a line ending in "\r\n" leaves no stray character in its
        // last word.
        for (size_t at = begin; at < stop;) {
            while (at < stop && IsSpace(text[at])) ++at;
            if (at == stop) break;
            const size_t from = at;
            while (at < stop && !IsSpace(text[at])) ++at;
            words_.emplace_back(text, from, at - from);
            // A word's column is its byte offset from the line start plus one: a word at begin+4
            // stands in column 5.
            statement_.words.push_back({line_, static_cast<int32_t>(from - begin + 1), from, at});
        }
    }

    // Marked noreturn so callers such as currentNode and outputIndex need no return value after a
    // failure.
    [[noreturn]] void fail(const std::string& message) const { failAt(line_, message); }

    [[noreturn]] void failAt(int32_t line, const std::string& message) const {
        // Messages read "name:line: text".
        throw ProjectError{sourceName_ + ":" + std::to_string(line) + ": " + message};
    }

    // Prefixes messages with the last node's name while reading. It stays empty before the first
    // node and during resolve, whose messages name their node themselves.
    std::string where() const {
        if (project_.nodes.empty() || resolving_) return "";
        return "node '" + project_.nodes.back().name + "': ";
    }

    Node& currentNode() {
        // Any node-body statement that comes before the first node statement is refused here.
        if (project_.nodes.empty()) fail("'" + words_[0] + "' outside a node");
        return project_.nodes.back();
    }

    // Checks only a lower bound; extra words are left to each statement, and length and output
    // simply ignore them.
    void expectWords(size_t least, const char* form) {
        if (words_.size() < least) fail(where() + "expected: " + form);
    }

    void statement() {
        const std::string& verb = words_[0];
        if (verb == "length") {
            expectWords(2, "length BEATS");
            // parseFloat has already refused NaN and infinity; the two checks below bound the
            // rest.
            project_.length = parseFloat(words_[1], "length");
            // The player ends the show once the clock reaches the length: at
            // 0 or below it quits at once.
            if (!(project_.length > 0.0f)) fail("length: expected a number of beats above 0, got '" + words_[1] + "'");
            // The player's clock counts 25200 samples a beat in 32 bits: a
            // longer show would never reach its end.
            if (static_cast<double>(project_.length) * SamplesPerBeat > 4294967295.0) {
                fail("length: at most " + std::to_string(MaxLengthBeats) + " beats, got '" + words_[1] + "'");
            }
            // A nonzero lengthLine_ tells checkWhole a length was read; a later length line
            // replaces the earlier value.
            lengthLine_ = line_;
        } else if (verb == "output") {
            expectWords(2, "output NODE");
            // A later output line replaces an earlier one. The name is looked up only in resolve,
            // so it may name a node defined further down.
            outputName_ = words_[1];
            outputLine_ = line_;
        } else if (verb == "node") {
            node();
        } else if (verb == "in") {
            input();
        } else if (verb == "out") {
            output();
        } else if (verb == "file") {
            file();
        } else if (verb == "segment") {
            segment();
        } else if (verb == "track") {
            track();
        } else if (verb == "key") {
            key();
        } else {
            fail(where() + "unknown statement '" + verb + "'");
        }
    }

    void node() {
        expectWords(3, "node NAME CLASS [tag N]");
        Node node;
        node.name = words_[1];
        node.line = line_;
        // NodeTypeOf answers below 0 for a class name it does not know.
        node.type = NodeTypeOf(words_[2]);
        if (node.type < 0) fail("node '" + node.name + "': unknown class '" + words_[2] + "'");
        // Names must be unique across the source, since connections find their node by name
        // through nodeIndex_.
        if (nodeIndex_.count(node.name)) fail("node '" + node.name + "': defined twice");
        // Only exactly "node NAME CLASS" or "node NAME CLASS tag N" is accepted.
        if (words_.size() == 5 && words_[3] == "tag") {
            node.tag = parseInt(words_[4], "tag");
        } else if (words_.size() != 3) {
            fail("node '" + node.name + "': expected: node NAME CLASS [tag N]");
        }
        // The index is taken before the push, so it equals the node's position in project_.nodes.
        nodeIndex_[node.name] = static_cast<int32_t>(project_.nodes.size());
        project_.nodes.push_back(node);
        // places_.nodes stays parallel to project_.nodes; its inputs and segments are filled by
        // the lines that follow.
        places_.nodes.push_back({statement_, {}, {}});
    }

    int32_t kind(const std::string& word, const std::string& slot) {
        // A kind is a known name or a plain integer. A negative integer still fails, since it
        // looks the same as the not-found answer.
        int32_t kind = KindOf(word);
        if (kind < 0 && isInteger(word)) kind = parseInt(word, slot);
        if (kind < 0) fail(where() + slot + ": unknown kind '" + word + "'");
        return kind;
    }

    // Repeat count of a multi-slot line: "x3".
    int32_t repeat(const std::string& word, const std::string& slot) {
        // Accepts 'x' followed by an optional sign and digits: x-1 passes this test and is then
        // refused by the range check.
        if (word.size() < 2 || word[0] != 'x' || !isInteger(word.substr(1))) {
            fail(where() + slot + ": expected a count like x3, got '" + word + "'");
        }
        int32_t count = parseInt(word.substr(1), slot);
        // No repeat may exceed SlotCapacity, the most slots counted for one node.
        if (count < 1 || count > SlotCapacity) fail(where() + slot + ": count out of range");
        return count;
    }

    std::string slotName(const std::string& base, int32_t offset) {
        // Slot k of a repeated name: the base itself for 0 and base+k after, so x3 on "col" gives
        // col, col+1, col+2, the same form outputIndex peels apart.
        return offset == 0 ? base : base + "+" + std::to_string(offset);
    }

    // `valueWord`: the word holding a constant's value; 0 for a connection or a system source.
    void addInput(Node& node, Input input, size_t valueWord = 0) {
        // Duplicates are checked after expansion, so "in a ... x2" followed by "in a+1 ..."
        // collides.
        for (const Input& other : node.inputs) {
            if (other.name == input.name) fail(where() + "input '" + input.name + "' defined twice");
        }
        node.inputs.push_back(input);
        InputPlace place{statement_.line, std::nullopt};
        // 0 can mean "no value word" because word 0 is always the verb.
        if (valueWord > 0) place.value = statement_.words[valueWord];
        places_.nodes.back().inputs.push_back(place);
    }

    void input() {
        Node& node = currentNode();
        expectWords(3, "in NAME KIND VALUE... | in NAME KIND <- NODE.OUTPUT [xN] | in NAME KIND <- system SELECTOR");
        std::string name = words_[1];
        std::string slot = "input '" + name + "'";
        int32_t inputKind = kind(words_[2], slot);
        // The current node is the last one pushed, so its index is size - 1.
        int32_t nodeIndex = static_cast<int32_t>(project_.nodes.size()) - 1;
        if (words_.size() >= 4 && words_[3] == "<-") {
            expectWords(5, "in NAME KIND <- NODE.OUTPUT [xN]");
            // A system source goes into value as its selector, with SystemSource as the source.
            if (words_[4] == "system") {
                expectWords(6, "in NAME KIND <- system SELECTOR");
                Input input{name, inputKind, SystemSource, systemSelector(words_[5], slot)};
                addInput(node, input);
                return;
            }
            size_t dot = words_[4].find('.');
            // Both sides of the dot must be non-empty; only the first dot splits, so anything
            // after it, dots included, is the output reference.
            if (dot == std::string::npos || dot == 0 || dot + 1 == words_[4].size()) {
                fail(where() + slot + ": expected NODE.OUTPUT, got '" + words_[4] + "'");
            }
            // A word after NODE.OUTPUT must be a count; words after that one are not read.
            int32_t count = words_.size() >= 6 ? repeat(words_[5], slot) : 1;
            for (int32_t k = 0; k < count; ++k) {
                // Source and value stay placeholders until resolve fills them.
                addInput(node, Input{slotName(name, k), inputKind, 0, 0});
                // The input index is taken after addInput pushed the slot, so it points at the new
                // slot.
                pendingConnections_.push_back({nodeIndex, static_cast<int32_t>(node.inputs.size()) - 1,
                                               line_, words_[4].substr(0, dot),
                                               words_[4].substr(dot + 1), k});
            }
            return;
        }
        // Each value word makes its own slot of the one kind: "in c float 1 2 3" gives c, c+1 and
        // c+2. With no value words no slot is made.
        for (size_t v = 3; v < words_.size(); ++v) {
            Input input{slotName(name, static_cast<int32_t>(v - 3)), inputKind, ConstantSource, 0};
            input.value = constant(words_[v], inputKind, slot);
            addInput(node, input, v);
        }
    }

    uint32_t systemSelector(const std::string& word, const std::string& slot) {
        // width and window both give selector 0.
        if (word == "width" || word == "window") return 0;
        if (word == "height") return 1;
        if (!isInteger(word)) {
            fail(where() + slot + ": unknown system source '" + word +
                 "': width, height, window, or a number the input reads as it is");
        }
        // Any other integer goes in unchanged, a negative one as its two's-complement bits.
        return static_cast<uint32_t>(parseInt(word, slot));
    }

    uint32_t constant(const std::string& word, int32_t inputKind, const std::string& slot) {
        // A float constant is stored as the bit pattern of the float.
        if (inputKind == KindFloat) {
            float value = parseFloat(word, slot);
            uint32_t bits;
            std::memcpy(&bits, &value, sizeof bits);
            // A bits: word yields exactly the bits written.
            if (word.rfind("bits:", 0) == 0) bits = parseBits(word, slot);
            return bits;
        }
        // Integers of every other kind keep their bit pattern, also where the
        // stream stores them among the floats.
        return static_cast<uint32_t>(parseInt(word, slot));
    }

    void output() {
        Node& node = currentNode();
        expectWords(3, "out NAME KIND [xN] [pass INPUT]");
        std::string name = words_[1];
        std::string slot = "output '" + name + "'";
        int32_t outputKind = kind(words_[2], slot);
        size_t next = 3;
        int32_t count = 1;
        // The word after the kind is a repeat count unless it is "pass".
        if (next < words_.size() && words_[next] != "pass") count = repeat(words_[next++], slot);
        std::string pass;
        if (next < words_.size()) {
            // "pass" must be followed by exactly one word and end the line.
            if (words_[next] != "pass" || next + 2 != words_.size()) {
                fail(where() + slot + ": expected: out NAME KIND [xN] [pass INPUT]");
            }
            if (count != 1) fail(where() + slot + ": a pass-through output stands alone");
            pass = words_[next + 1];
        }
        for (int32_t k = 0; k < count; ++k) {
            std::string outputName = slotName(name, k);
            for (const Output& other : node.outputs) {
                if (other.name == outputName) fail(where() + "output '" + outputName + "' defined twice");
            }
            // passInput -1 means no pass-through; resolve overwrites it for a queued pass.
            node.outputs.push_back(Output{outputName, outputKind, -1});
        }
        if (!pass.empty()) {
            // Points at the last output pushed, the single output of this line.
            pendingPasses_.push_back({static_cast<int32_t>(project_.nodes.size()) - 1,
                                      static_cast<int32_t>(node.outputs.size()) - 1, line_, pass});
        }
    }

    void file() {
        Node& node = currentNode();
        expectWords(2, "file PATH");
        if (words_.size() > 2) fail(where() + "file: expected one path without spaces");
        std::string path = words_[1];
        // A path may be wrapped in one pair of quotes, which are stripped. Words split on white
        // space, so quoting does not let a path hold spaces.
        bool opens = path.front() == '"', closes = path.size() >= 2 && path.back() == '"';
        // A quote kept in the name would make the player look for a file that is not there.
        if (opens != closes) fail(where() + "file: unterminated quote in " + path);
        if (opens) path = path.substr(1, path.size() - 2);
        if (path.find('"') != std::string::npos) fail(where() + "file: a quote inside the path " + words_[1]);
        // At most one file per node; hasFile records it, so even an empty quoted path counts as
        // the node's file.
        if (node.hasFile) fail(where() + "second file");
        node.fileName = path;
        node.hasFile = true;
    }

    void segment() {
        Node& node = currentNode();
        expectWords(5, "segment START DURATION INTERPOLATION BLEND");
        Segment segment;
        segment.start = parseFloat(words_[1], "segment start");
        segment.duration = parseFloat(words_[2], "segment duration");
        // Interpolation and blend take a known name or a raw integer, as kinds do.
        segment.interpolation = InterpolationOf(words_[3]);
        if (segment.interpolation < 0) segment.interpolation = parseInt(words_[3], "interpolation");
        segment.blend = BlendOf(words_[4]);
        if (segment.blend < 0) segment.blend = parseInt(words_[4], "blend");
        node.segments.push_back(segment);
        // The segment's place is pushed in step with node.segments, so track and key lines reach
        // the same segment through back().
        places_.nodes.back().segments.push_back({statement_, {}});
    }

    void track() {
        Node& node = currentNode();
        expectWords(3, "track OUTPUT COMPONENTS");
        if (node.segments.empty()) fail(where() + "track outside a segment");
        Track track;
        // The output is looked up at once against the outputs declared above in this node, unlike
        // connections, which wait for resolve.
        track.output = outputIndex(node, words_[1], "track");
        track.components = parseInt(words_[2], "track components");
        node.segments.back().tracks.push_back(track);
        places_.nodes.back().segments.back().tracks.push_back({statement_, {}});
    }

    void key() {
        Node& node = currentNode();
        expectWords(2, "key TIME [flags F] [: VALUE...]");
        // A key belongs to the last track of the last segment, so both must exist.
        if (node.segments.empty() || node.segments.back().tracks.empty()) {
            fail(where() + "key outside a track");
        }
        Key key;
        key.time = parseFloat(words_[1], "key time");
        size_t next = 2;
        // "flags" needs a value word after it; a lone "flags" falls through to the ':' check and
        // fails there.
        if (next + 1 < words_.size() && words_[next] == "flags") {
            key.flags = parseInt(words_[next + 1], "key flags");
            next += 2;
        }
        if (next < words_.size()) {
            if (words_[next] != ":") fail(where() + "key: expected ':' before the values");
            // A ':' with nothing after it gives a key without values.
            for (++next; next < words_.size(); ++next) key.values.push_back(parseFloat(words_[next], "key value"));
        }
        node.segments.back().tracks.back().keys.push_back(key);
        places_.nodes.back().segments.back().tracks.back().keys.push_back(statement_);
    }

    // An output named name (or name+k+j...), or a bare output number. The
    // offsets are peeled off from the right in one pass: a long chain of them
    // must cost neither a stack frame nor a copy of the rest each.
    int32_t outputIndex(const Node& node, const std::string& reference, const std::string& slot) {
        // With outputs col, col+1, col+2 and col+3, the reference "col+1+2" first fails as a whole
        // name. It then peels 2, finds "col+1" at index 1 and returns 3. A bare number also ends
        // the chain: "2+1" gives 3.
        std::string_view base = reference;
        int64_t offset = 0;
        for (;;) {
            if (isInteger(base)) return checkedIndex(parseInt(std::string(base), slot) + offset, reference, slot);
            for (size_t c = 0; c < node.outputs.size(); ++c) {
                if (node.outputs[c].name == base) return checkedIndex(static_cast<int64_t>(c) + offset, reference, slot);
            }
            size_t plus = base.rfind('+');
            // Stops at no '+', a '+' in first place, or a non-integer after the last '+'; the
            // whole reference is then unknown.
            if (plus == std::string_view::npos || plus == 0 || !isInteger(base.substr(plus + 1))) break;
            offset += parseInt(std::string(base.substr(plus + 1)), slot);
            // Called only to fail early once the running sum leaves 32 bits; each peeled number is
            // itself within 32 bits, so the 64-bit sum cannot overflow.
            if (offset > INT32_MAX || offset < INT32_MIN) checkedIndex(offset, reference, slot);
            base = base.substr(0, plus);
        }
        fail(where() + slot + ": node '" + node.name + "' has no output '" + reference + "'");
    }

    // Output numbers are stored in 32 bits; a sum past them would wrap to a
    // small, valid-looking output.
    int32_t checkedIndex(int64_t index, const std::string& reference, const std::string& slot) {
        // The sum of a base and offsets is checked in 64 bits before being narrowed.
        if (index < INT32_MIN || index > INT32_MAX) fail(where() + slot + ": output number out of range in '" + reference + "'");
        return static_cast<int32_t>(index);
    }

    // What only the whole source can show.
    void checkWhole() const {
        // These faults belong to the whole text, so their messages carry no line number.
        if (project_.nodes.empty()) throw ProjectError{sourceName_ + ": holds no node"};
        // A bad length line would already have thrown, so lengthLine_ 0 means no length line was
        // read.
        if (lengthLine_ == 0) throw ProjectError{sourceName_ + ": no 'length BEATS' line"};
        if (outputName_.empty()) {
            throw ProjectError{sourceName_ + ": no 'output NODE' line: the player would draw nothing"};
        }
    }

    void resolve() {
        // Messages from here on name their node themselves.
        resolving_ = true;
        // An empty name is left to checkWhole, which runs next.
        if (!outputName_.empty()) {
            auto found = nodeIndex_.find(outputName_);
            // "output none" keeps the format's "no output node" (-1), which the
            // source printer writes for such streams; a node of that name wins.
            if (found == nodeIndex_.end() && outputName_ == NoOutputName) {
                project_.outputNode = -1;
            } else if (found == nodeIndex_.end()) {
                failAt(outputLine_, "output node '" + outputName_ + "' does not exist");
            } else {
                project_.outputNode = found->second;
            }
        }
        for (const PendingConnection& pending : pendingConnections_) {
            Node& node = project_.nodes[pending.node];
            Input& input = node.inputs[pending.input];
            auto found = nodeIndex_.find(pending.sourceNode);
            if (found == nodeIndex_.end()) {
                failAt(pending.line, "node '" + node.name + "' input '" + input.name +
                                         "': no node '" + pending.sourceNode + "'");
            }
            // fail reports line_, so setting it here makes failures inside outputIndex and
            // checkedIndex name the connection's own line.
            line_ = pending.line;
            const Node& source = project_.nodes[found->second];
            std::string slot = "node '" + node.name + "' input '" + input.name + "'";
            input.source = found->second;
            // Offset k of a repeated connection is added to the resolved output, so "a.col x2"
            // feeds the outputs at col's index and the next one.
            const int64_t index = static_cast<int64_t>(outputIndex(source, pending.sourceOutput, slot)) + pending.offset;
            // The output number goes into value; the source node's index went into source above.
            input.value = static_cast<uint32_t>(checkedIndex(index, pending.sourceOutput, slot));
        }
        for (const PendingPass& pending : pendingPasses_) {
            Node& node = project_.nodes[pending.node];
            Output& output = node.outputs[pending.output];
            // Input names are unique per node, so at most one input matches.
            for (size_t k = 0; k < node.inputs.size(); ++k) {
                if (node.inputs[k].name == pending.input) output.passInput = static_cast<int32_t>(k);
            }
            if (output.passInput < 0) {
                failAt(pending.line, "node '" + node.name + "' output '" + output.name +
                                         "': no input '" + pending.input + "' to pass on");
            }
        }
    }

    static bool isInteger(std::string_view word) {
        // An optional sign followed by at least one decimal digit; a lone sign, spaces and hex are
        // refused.
        if (word.empty()) return false;
        size_t i = word[0] == '-' || word[0] == '+' ? 1 : 0;
        if (i == word.size()) return false;
        for (; i < word.size(); ++i) {
            if (word[i] < '0' || word[i] > '9') return false;
        }
        return true;
    }

    int32_t parseInt(const std::string& word, const std::string& what) {
        if (!isInteger(word)) fail(where() + what + ": expected an integer, got '" + word + "'");
        errno = 0;
        // isInteger allows digit strings of any length; strtoll sets ERANGE for those, which the
        // next line catches.
        long long value = std::strtoll(word.c_str(), nullptr, 10);
        if (errno != 0 || value < INT32_MIN || value > INT32_MAX) fail(where() + what + ": integer out of range");
        return static_cast<int32_t>(value);
    }

    uint32_t parseBits(const std::string& word, const std::string& what) {
        // Called only for words that start with "bits:", so the substring from 5 is in range;
        // bits:1 yields 1.
        std::string digits = word.substr(5);
        char* end = nullptr;
        unsigned long long value = std::strtoull(digits.c_str(), &end, 16);
        if (digits.empty() || *end != 0 || value > UINT32_MAX) {
            fail(where() + what + ": expected bits:XXXXXXXX, got '" + word + "'");
        }
        return static_cast<uint32_t>(value);
    }

    float parseFloat(const std::string& word, const std::string& what) {
        float value;
        if (word.rfind("bits:", 0) == 0) {
            uint32_t bits = parseBits(word, what);
            std::memcpy(&value, &bits, sizeof value);
        } else {
            char* end = nullptr;
            // strtof must consume the whole word. An empty word is tested on its own, because
            // strtof then leaves end on the terminating 0 and *end alone would pass it.
            value = std::strtof(word.c_str(), &end);
            if (word.empty() || *end != 0) fail(where() + what + ": expected a number, got '" + word + "'");
        }
        // One NaN or infinity in a uniform or a curve spreads over the whole
        // picture; a number too large for a float ends up here as infinity.
        if (!std::isfinite(value)) fail(where() + what + ": expected a finite number, got '" + word + "'");
        return value;
    }

    std::string sourceName_;
    // The line being read, from 1; resolve sets it again for each connection.
    int32_t line_ = 0;
    std::vector<std::string> words_;
    StatementPlace statement_;  // of the line being read
    Project project_;
    SourcePlaces places_;
    // Node name to its index in project_.nodes, filled as node lines are read.
    std::map<std::string, int32_t> nodeIndex_;
    // The name from the last output line; empty until one is read.
    std::string outputName_;
    int32_t outputLine_ = 0;
    // 0 until a length line is read.
    int32_t lengthLine_ = 0;
    // Set by resolve so where() stops prefixing the last node's name.
    bool resolving_ = false;
    std::vector<PendingConnection> pendingConnections_;
    std::vector<PendingPass> pendingPasses_;
};

}  // namespace

Project ParseSource(const std::string& text, const std::string& sourceName, SourcePlaces* places) {
    // A fresh Parser for each call, since its state is never reset.
    return Parser(sourceName).parse(text, places);
}

}  // namespace project
