// Throughput of the fixed-point Sin, Cos and Sqrt, next to libm's float functions for scale.
#include <cmath>
#include <cstdint>

#include <benchmark/benchmark.h>

#include "math/Fixed.h"
#include "math/Trig.h"

namespace {

// Angles step through several turns, negative ones included, so every reduction and fold path
// is taken; the float forms see the same values.
constexpr int32_t kAngleStart = -1000000;
constexpr int32_t kAngleStep = 977;
constexpr int32_t kAngleEnd = 1000000;

template <typename Function>
void RunFixed(benchmark::State& state, Function function) {
    int32_t iRaw = kAngleStart;
    for (auto _ : state) {
        benchmark::DoNotOptimize(function(math::Fixed::FromRaw(iRaw)));
        iRaw = iRaw >= kAngleEnd ? kAngleStart : iRaw + kAngleStep;
    }
}

template <typename Function>
void RunFloat(benchmark::State& state, Function function) {
    int32_t iRaw = kAngleStart;
    for (auto _ : state) {
        float fValue = static_cast<float>(iRaw) / 65536.0f;
        benchmark::DoNotOptimize(fValue);
        benchmark::DoNotOptimize(function(fValue));
        iRaw = iRaw >= kAngleEnd ? kAngleStart : iRaw + kAngleStep;
    }
}

void FixedSin(benchmark::State& state) {
    RunFixed(state, [](math::Fixed f) { return math::Sin(f); });
}

void FixedCos(benchmark::State& state) {
    RunFixed(state, [](math::Fixed f) { return math::Cos(f); });
}

void FloatSin(benchmark::State& state) {
    RunFloat(state, [](float f) { return std::sin(f); });
}

void FloatCos(benchmark::State& state) {
    RunFloat(state, [](float f) { return std::cos(f); });
}

// Square roots of values spread over the whole unsigned range.
void FixedSqrt(benchmark::State& state) {
    uint32_t uiRaw = 1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(math::Fixed::FromRaw(static_cast<int32_t>(uiRaw)).Sqrt());
        uiRaw = uiRaw * 1664525u + 1013904223u;
    }
}

void FloatSqrt(benchmark::State& state) {
    uint32_t uiRaw = 1;
    for (auto _ : state) {
        float fValue = static_cast<float>(uiRaw) / 65536.0f;
        benchmark::DoNotOptimize(fValue);
        benchmark::DoNotOptimize(std::sqrt(fValue));
        uiRaw = uiRaw * 1664525u + 1013904223u;
    }
}

}  // namespace

BENCHMARK(FixedSin);
BENCHMARK(FloatSin);
BENCHMARK(FixedCos);
BENCHMARK(FloatCos);
BENCHMARK(FixedSqrt);
BENCHMARK(FloatSqrt);
