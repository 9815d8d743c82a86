#pragma once

// The random source behind the generated rectangles.

#include <cstdint>

// A linear congruential generator with a fixed rule and a fixed start, so every
// run yields the same rectangles for the same clicks. Never seeded.
class RandomSource {
public:
    // A value in [0, n) for n >= 1, and 0 for n == 0. The state advances on every call.
    // n is taken as unsigned, so a negative n still gives a defined result.
    std::int32_t Random(std::int32_t n)
    {
        state = state * 134775813u + 1u;
        const std::uint64_t scaled = std::uint64_t{state} * static_cast<std::uint32_t>(n);
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(scaled >> 32));
    }

    std::uint32_t State() const { return state; }

private:
    std::uint32_t state = 0;
};
