#pragma once
// A recorded-like hammer hit: a half-sine force and the responses of a few lightly damped
// modes with a little noise (seeded), as full target blocks. The tests use it too.

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

struct BenchHit {
    std::vector<double> force;
    std::vector<std::vector<double>> responses;

    BenchHit(int n, int numResponses, int pre, unsigned seed = 7)
    {
        std::mt19937 rng(seed);
        std::normal_distribution<double> noise(0.0, 1e-3);
        force.assign(static_cast<std::size_t>(n), 0.0);
        for (int i = 0; i < 6; ++i)
            force[pre + i] = 100.0 * std::sin(std::numbers::pi * (i + 0.5) / 6);
        for (int r = 0; r < numResponses; ++r) {
            std::vector<double> y(static_cast<std::size_t>(n), 0.0);
            for (int i = pre; i < n; ++i) {
                const double t = (i - pre) / 40960.0;
                y[i] = 5.0 * std::exp(-20.0 * t) * std::sin(2 * std::numbers::pi * (300.0 + 100 * r) * t) +
                       2.0 * std::exp(-35.0 * t) * std::sin(2 * std::numbers::pi * 2100.0 * t);
            }
            for (double& v : y)
                v += noise(rng);
            responses.push_back(std::move(y));
        }
    }
};
