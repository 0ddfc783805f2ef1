/*
 * Parses Wavefront OBJ text, line by line, into a single MeshPart. ObjParser::Parse passes each
 * line to ParseLine, which appends to the position, uv and normal lists, or turns a face into
 * corners resolved against the counts read so far. VertexFor gives each distinct (position, uv,
 * normal) triple one shared vertex index, and each polygon is split into a triangle fan. Build
 * writes the part only after every line has parsed and at least one triangle exists. The first bad
 * line stops parsing, and its message is prefixed with its 1-based line number.
 */
#include "tools/mesh/ObjReader.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>
#include <tuple>

namespace {

// One corner of a face: indices into the position, uv and normal lists, -1 when absent.
using Corner = std::tuple<long, long, long>;

bool ParseFloat(const std::string& word, float& value) {
    // An empty word must be rejected here: strtof would leave end at the start of the string,
    // which is also its end, so the check below would pass.
    if (word.empty()) return false;
    char* end = nullptr;
    value = std::strtof(word.c_str(), &end);
    return end == word.c_str() + word.size();
}

// Malformed means the word is not a whole number; Outside means it is a number that names none of
// the elements.
enum class IndexResult { Found, Malformed, Outside };

// Resolves an OBJ index (1-based, or negative counting back from the end) against
// the `count` elements defined so far.
IndexResult ResolveIndex(const std::string& word, size_t count, long& index) {
    long value = 0;
    const auto [end, status] = std::from_chars(word.data(), word.data() + word.size(), value);
    // An overflowing but otherwise well-formed number, such as "99999999999999999999", is reported
    // as naming nothing rather than as malformed.
    if (status == std::errc::result_out_of_range && end == word.data() + word.size()) return IndexResult::Outside;
    // from_chars rejects a leading '+', an empty word and trailing characters, so "+1", "" and
    // "2x" are all Malformed.
    if (status != std::errc() || end != word.data() + word.size()) return IndexResult::Malformed;
    if (value == 0) return IndexResult::Outside;
    // With count 5: 2 gives 1, -1 gives 4 (the last one defined so far), and -6 gives -1, which
    // the range check reports as Outside.
    index = value > 0 ? value - 1 : static_cast<long>(count) + value;
    return index >= 0 && index < static_cast<long>(count) ? IndexResult::Found : IndexResult::Outside;
}

class ObjParser {
public:
    // `part` is written only on success; on failure it keeps its previous contents and `error` is
    // set.
    bool Parse(const std::string& text, MeshPart& part, std::string& error) {
        std::istringstream lines(text);
        std::string line;
        while (std::getline(lines, line)) {
            ++lineNumber_;
            if (!ParseLine(line)) {
                error = "line " + std::to_string(lineNumber_) + ": " + error_;
                return false;
            }
        }
        // Empty text, or text with vertices but no faces, is rejected.
        if (triangles_.empty()) {
            error = "no faces";
            return false;
        }
        Build(part);
        return true;
    }

private:
    bool Fail(const std::string& message) {
        error_ = message;
        return false;
    }

    // Reads between `required` and `allowed` numbers into `values`, which must hold `allowed`
    // floats. An extra number fails before it is stored.
    bool ReadFloats(std::istringstream& words, float* values, int required, int allowed) {
        std::string word;
        int count = 0;
        while (words >> word) {
            if (count == allowed) return Fail("too many numbers");
            if (!ParseFloat(word, values[count])) return Fail("not a number: \"" + word + "\"");
            // The player would draw NaN and infinite vertices as garbage or not at all.
            if (!std::isfinite(values[count])) return Fail("not a finite number: \"" + word + "\"");
            ++count;
        }
        if (count < required) return Fail("expected " + std::to_string(required) + " numbers");
        return true;
    }

    bool ParseLine(const std::string& line) {
        // Everything from '#' on is dropped; when there is no '#', find gives npos and the whole
        // line is kept.
        std::istringstream words(line.substr(0, line.find('#')));
        std::string keyword;
        // Blank and comment-only lines are accepted.
        if (!(words >> keyword)) return true;
        // Zeroed so that "vt 0.5" stores v = 0. A fourth "v" value (w) is read but then dropped.
        float values[4] = {};
        if (keyword == "v") {
            if (!ReadFloats(words, values, 3, 4)) return false;
            positions_.push_back({values[0], values[1], values[2]});
        } else if (keyword == "vt") {
            if (!ReadFloats(words, values, 1, 3)) return false;
            uvs_.push_back({values[0], values[1]});
        } else if (keyword == "vn") {
            if (!ReadFloats(words, values, 3, 3)) return false;
            normals_.push_back({values[0], values[1], values[2]});
        } else if (keyword == "f") {
            return ParseFace(words);
        }
        // Groups, objects, materials, smoothing, lines and points carry nothing the format keeps.
        return true;
    }

    // Splits at slashes: "3" gives a position only, "3//5" a position and a normal, and a third
    // slash fails. Missing uv and normal fields stay -1. An empty position field, as in "/2",
    // fails as not a whole number.
    bool ParseCorner(const std::string& word, Corner& corner) {
        std::string fields[3];
        size_t field = 0;
        for (char c : word) {
            if (c == '/') {
                if (++field == 3) return Fail("bad face corner \"" + word + "\"");
            } else {
                fields[field] += c;
            }
        }
        long v = -1, t = -1, n = -1;
        if (!Resolve("position index", fields[0], positions_.size(), " positions so far", v)) return false;
        if (!fields[1].empty() && !Resolve("texture coordinate index", fields[1], uvs_.size(), " so far", t))
            return false;
        if (!fields[2].empty() && !Resolve("normal index", fields[2], normals_.size(), " so far", n)) return false;
        corner = {v, t, n};
        return true;
    }

    // `counted` completes the message, e.g. "names none of the 4 positions so far".
    bool Resolve(const char* what, const std::string& word, size_t count, const char* counted, long& index) {
        switch (ResolveIndex(word, count, index)) {
            case IndexResult::Found:
                return true;
            case IndexResult::Malformed:
                return Fail(std::string(what) + " \"" + word + "\" is not a whole number");
            case IndexResult::Outside:
                break;
        }
        return Fail(std::string(what) + " \"" + word + "\" names none of the " + std::to_string(count) + counted);
    }

    bool ParseFace(std::istringstream& words) {
        std::vector<uint32_t> polygon;
        std::string word;
        while (words >> word) {
            Corner corner;
            if (!ParseCorner(word, corner)) return false;
            polygon.push_back(VertexFor(corner));
        }
        if (polygon.size() < 3) return Fail("a face needs at least three corners");
        // A fan from the first corner: corners a b c d e give (a,b,c), (a,c,d), (a,d,e), so n
        // corners make n-2 triangles.
        for (size_t i = 1; i + 1 < polygon.size(); ++i)
            triangles_.insert(triangles_.end(), {polygon[0], polygon[i], polygon[i + 1]});
        return true;
    }

    // Every distinct corner becomes one vertex, since all attributes share one index.
    uint32_t VertexFor(const Corner& corner) {
        // A new corner takes the next index, corners_.size(); a repeated one gets its stored
        // index. The same position with a different normal becomes a separate vertex.
        const auto [it, added] = vertices_.try_emplace(corner, static_cast<uint32_t>(corners_.size()));
        if (added) corners_.push_back(corner);
        return it->second;
    }

    // Emits uvs for every vertex if any corner has one, filling missing ones with (0,0). Normals
    // are emitted only when every corner has one.
    void Build(MeshPart& part) const {
        bool anyUv = false, allNormals = true;
        for (const Corner& c : corners_) {
            anyUv = anyUv || std::get<1>(c) >= 0;
            allNormals = allNormals && std::get<2>(c) >= 0;
        }
        // Cleared first so nothing from the caller's part is carried over.
        part = MeshPart{};
        for (const Corner& c : corners_) {
            const auto [v, t, n] = c;
            part.positions.push_back(positions_[static_cast<size_t>(v)]);
            if (anyUv) part.uvs.push_back(t >= 0 ? uvs_[static_cast<size_t>(t)] : Vec2{0.0f, 0.0f});
            // Partial normals are dropped: the player computes all of them instead.
            if (allNormals) part.normals.push_back(normals_[static_cast<size_t>(n)]);
        }
        part.indices = triangles_;
        // indices holds three entries per triangle.
        part.triangleCount = static_cast<int32_t>(triangles_.size() / 3);
    }

    size_t lineNumber_ = 0;
    std::string error_;
    std::vector<Vec3> positions_;
    std::vector<Vec2> uvs_;
    std::vector<Vec3> normals_;
    // Maps a corner to its vertex index; corners_[i] is the corner of vertex i.
    std::map<Corner, uint32_t> vertices_;
    std::vector<Corner> corners_;
    // Three vertex indices per triangle, in fan order.
    std::vector<uint32_t> triangles_;
};

}  // namespace

bool ReadObj(const std::string& text, MeshPart& part, std::string& error) {
    // A fresh parser on each call, since its lists and line counter are never reset.
    return ObjParser().Parse(text, part, error);
}
