#pragma once
#include <cstdint>

// The positional streams a Project is stored as. Nothing in them names what
// a value is for: the loader's fixed order of reads gives each its meaning.
struct ProjectStreams {
    // Node types, output counts, kinds and curve bytes, then the string table
    // (NUL-terminated names) read through the same cursor.
    const int8_t* bytes;
    int32_t byteCount;
    // Per-node numbers, input counts, connections (stored plus one), counts.
    const int16_t* shorts;
    int32_t shortCount;
    // Constant inputs of every kind but Int, curve times and values, as
    // exact 32-bit patterns (resource constants are small integers stored as
    // denormal floats).
    const uint32_t* floats;
    int32_t floatCount;
    // Output indices of connected inputs, Int constants, system selectors.
    const uint32_t* words;
    int32_t wordCount;
};

struct Project {
    // Length of the show in beats.
    float length;
    int16_t nodeCount;
    // Node evaluated at the end of every frame; -1 for none.
    int16_t outputNode;
    ProjectStreams streams;
};

// The show built into the player.
extern const Project BuiltinProject;
