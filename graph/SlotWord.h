#pragma once
#include <bit>
#include <cstdint>

// Every slot value is one 32-bit word, read as an integer, a float or a GL
// name according to its kind. Conversions go through the bit pattern so that
// denormals, -0.0 and NaN payloads survive untouched.
using SlotWord = uint32_t;

inline float WordToFloat(SlotWord word) { return std::bit_cast<float>(word); }
inline int32_t WordToInt(SlotWord word) { return static_cast<int32_t>(word); }
inline SlotWord FloatToWord(float value) { return std::bit_cast<SlotWord>(value); }
inline SlotWord IntToWord(int32_t value) { return static_cast<SlotWord>(value); }
