#pragma once

#include <cstdint>

namespace Engine {

// Rounding is half to even everywhere. Every float-to-integer helper is defined for every input: NaN,
// infinities and values outside the target range all give the smallest value of the target type.
namespace Numbers {

float RoundToEven(float value);
double RoundToEven(double value);

int32_t ToInt(float value);    ///< Truncates toward zero.
int32_t ToInt(double value);   ///< Truncates toward zero.
int64_t ToLong(double value);  ///< Truncates toward zero.

int32_t RoundToInt(float value);  ///< Half to even.
int32_t RoundToInt(double value);
int32_t FloorToInt(float value);
int32_t CeilToInt(float value);

}  // namespace Numbers

}  // namespace Engine
