#pragma once
#include <cstdint>

#include "graph/SlotWord.h"

// How a slot's word is read. 0 and 1 are plain values; every other kind
// names a GL object or a setting whose contents can change under the same
// word.
enum ValueKind : int32_t {
    Int = 0,
    Float = 1,
    Texture = 2,
    Image = 3,
    Buffer = 4,
    Program = 8,
    Framebuffer = 9,
    VertexArray = 10,
    Texture3D = 13,
    Image3D = 14,
};

// A GL object or setting rather than a plain number: its contents can change
// while its word stays, so the evaluator counts a redrawn source as a change.
constexpr bool IsResourceKind(int32_t kind) { return kind != Int && kind != Float; }

// The resources a program reads through a texture unit, an image unit or a
// buffer binding point, numbered in the order of the program's inputs.
constexpr bool IsUnitKind(int32_t kind) {
    return kind == Texture || kind == Texture3D || kind == Image || kind == Image3D || kind == Buffer;
}

// Input source meaning "no connection": the slot holds a constant.
constexpr int32_t ConstantSource = -1;
// Input source meaning "a value of the system": render width, render height,
// or for a framebuffer input the window (framebuffer 0).
constexpr int32_t SystemSource = -31337;
// System selectors of an input reading the system source.
constexpr int32_t SystemRenderWidth = 0;
constexpr int32_t SystemRenderHeight = 1;

// Upper bound on inputs and outputs of every node; slots live inside the node.
constexpr int32_t SlotCapacity = 1024;

struct InputSlot {
    // Source node index, ConstantSource or SystemSource.
    int32_t source;
    // Connected: output index of the source. Otherwise the constant (or the
    // system selector) itself.
    SlotWord value;
    int32_t kind;
};

struct OutputSlot {
    SlotWord value;
    int32_t kind;
    // Input of the same node whose word this output passes on; -1: none.
    int32_t passInput;
};
