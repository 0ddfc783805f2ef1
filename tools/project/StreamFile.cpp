/*
 * Turns the four streams into a flat little-endian file and back, and into C++ source for the
 * player. StreamsToFile writes the mark, then a 28-byte header of three scalars and five counts,
 * then the bytes, shorts, floats and words in that order. StreamsFromFile reads the same layout
 * through FileReader, whose every read checks the bytes left, and it refuses files whose counts do
 * not add up to their size. StreamsToCpp prints each stream as an array through CppArray and then
 * the Project initializer that refers to those arrays.
 */
#include "tools/project/StreamFile.h"

#include <cstdio>

#include "tools/project/SourceParser.h"

namespace project {

namespace {

// Only its four letters go into the file; the terminating zero is never written or compared.
constexpr char Magic[] = "ZPRJ";

// Least significant byte first: 0x01020304 goes out as 04 03 02 01.
void PutU32(std::string& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

void PutU16(std::string& out, uint16_t value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>(value >> 8));
}

// Reads little-endian values from a string it only refers to, so the string must outlive the
// reader; a read that would run past the end throws ProjectError instead.
class FileReader {
public:
    explicit FileReader(const std::string& data) : data_(data) {}

    uint32_t u32() {
        need(4);
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i) value |= static_cast<uint32_t>(static_cast<uint8_t>(data_[position_++])) << (8 * i);
        return value;
    }

    uint16_t u16() {
        need(2);
        uint16_t value = static_cast<uint8_t>(data_[position_]);
        value = static_cast<uint16_t>(value | (static_cast<uint8_t>(data_[position_ + 1]) << 8));
        position_ += 2;
        return value;
    }

    int8_t s8() {
        need(1);
        return static_cast<int8_t>(data_[position_++]);
    }

    void expectEnd() const {
        if (position_ != data_.size()) throw ProjectError{"streams file: bytes after the last stream"};
    }

private:
    // Comparing the bytes left, rather than position_ + n, keeps the test from wrapping; position_
    // never passes the size, so the subtraction cannot wrap either.
    void need(size_t n) {
        if (data_.size() - position_ < n) throw ProjectError{"streams file: ends early"};
    }

    const std::string& data_;
    size_t position_ = 0;
};

template <typename T>
std::string CppArray(const char* type, const char* name, const std::vector<T>& items, const char* format) {
    std::string out = std::string("const ") + type + " " + name + "[] = {";
    for (size_t i = 0; i < items.size(); ++i) {
        char element[32];
        std::snprintf(element, sizeof element, format, items[i]);
        // Twelve elements to a line: elements 0, 12, 24 and so on start a new indented line, and
        // the rest follow a single space.
        out += (i % 12 == 0 ? "\n    " : " ") + std::string(element) + ",";
    }
    // An empty stream still needs one element to be a valid array.
    if (items.empty()) out += "0";
    return out + "\n};\n";
}

}  // namespace

// stringBytes is a length inside the byte stream, not a stream of its own, so only four runs of
// elements follow the header.
std::string StreamsToFile(const Streams& streams) {
    std::string out(Magic, 4);
    PutU32(out, streams.lengthBits);
    PutU16(out, static_cast<uint16_t>(streams.nodeCount));
    PutU16(out, static_cast<uint16_t>(streams.outputNode));
    PutU32(out, static_cast<uint32_t>(streams.bytes.size()));
    PutU32(out, static_cast<uint32_t>(streams.stringBytes));
    PutU32(out, static_cast<uint32_t>(streams.shorts.size()));
    PutU32(out, static_cast<uint32_t>(streams.floats.size()));
    PutU32(out, static_cast<uint32_t>(streams.words.size()));
    for (int8_t byte : streams.bytes) out.push_back(static_cast<char>(byte));
    for (int16_t value : streams.shorts) PutU16(out, static_cast<uint16_t>(value));
    for (uint32_t value : streams.floats) PutU32(out, value);
    for (uint32_t value : streams.words) PutU32(out, value);
    return out;
}

Streams StreamsFromFile(const std::string& data) {
    // The mark is checked on the raw data, and everything after it is read as the body.
    if (data.size() < 4 || data.compare(0, 4, Magic, 4) != 0) throw ProjectError{"not a streams file (no ZPRJ mark)"};
    std::string body = data.substr(4);
    FileReader in(body);
    Streams streams;
    streams.lengthBits = in.u32();
    streams.nodeCount = static_cast<int16_t>(in.u16());
    streams.outputNode = static_cast<int16_t>(in.u16());
    uint32_t byteCount = in.u32();
    uint32_t stringBytes = in.u32();
    // The string table lies inside the byte stream, so it can be at most that stream's length.
    if (stringBytes > byteCount) throw ProjectError{"streams file: string table larger than the byte stream"};
    streams.stringBytes = static_cast<int32_t>(stringBytes);
    uint32_t shortCount = in.u32();
    uint32_t floatCount = in.u32();
    uint32_t wordCount = in.u32();
    // Summed in 64 bits so that large counts cannot wrap into a false match; all 28 header bytes
    // have been read by now, so body.size() - 28 cannot go below zero. Example: 10 bytes, 3
    // shorts, 1 float and 2 words need 10 + 6 + 4 + 8 = 28 bytes after the header.
    uint64_t needed = byteCount + 2ull * shortCount + 4ull * floatCount + 4ull * wordCount;
    if (needed != body.size() - 28) throw ProjectError{"streams file: stream sizes do not match the file size"};
    for (uint32_t i = 0; i < byteCount; ++i) streams.bytes.push_back(in.s8());
    for (uint32_t i = 0; i < shortCount; ++i) streams.shorts.push_back(static_cast<int16_t>(in.u16()));
    for (uint32_t i = 0; i < floatCount; ++i) streams.floats.push_back(in.u32());
    for (uint32_t i = 0; i < wordCount; ++i) streams.words.push_back(in.u32());
    in.expectEnd();
    return streams;
}

// The length goes in as its bit pattern through std::bit_cast, so the float comes back exactly,
// and each array pointer is followed by its element count in the initializer.
std::string StreamsToCpp(const Streams& streams) {
    std::string out =
        "// Generated from the show's Project source; edit the source instead.\n"
        "#include <bit>\n#include <cstdint>\n\n#include \"graph/Project.h\"\n\nnamespace {\n\n";
    out += CppArray("int8_t", "bytes", streams.bytes, "%d");
    out += CppArray("int16_t", "shorts", streams.shorts, "%d");
    // Floats are printed as their raw bits, for example 0x3f800000u, so no decimal rounding enters
    // the source.
    out += CppArray("uint32_t", "floats", streams.floats, "0x%08xu");
    out += CppArray("uint32_t", "words", streams.words, "0x%08xu");
    char scalars[160];
    std::snprintf(scalars, sizeof scalars,
                  "\n}  // namespace\n\nextern const Project BuiltinProject = {\n"
                  "    std::bit_cast<float>(0x%08xu), %d, %d,\n",
                  streams.lengthBits, streams.nodeCount, streams.outputNode);
    out += scalars;
    out += "    {bytes, " + std::to_string(streams.bytes.size()) + ", shorts, " + std::to_string(streams.shorts.size()) +
           ", floats, " + std::to_string(streams.floats.size()) + ", words, " + std::to_string(streams.words.size()) +
           "},\n};\n";
    return out;
}

}  // namespace project
