#pragma once
// Source of the random draws of task generation.

#include <random>

namespace fribo {

class TZufallsquelle {
public:
    virtual ~TZufallsquelle() = default;
    // Seeds the generator from the clock (at every Start).
    virtual void Initialisiere() = 0;
    // A uniformly distributed integer from 0 to n - 1; n is at least 1.
    virtual int ZieheUnter(int n) = 0;
};

// std::mt19937 seeded from the clock.
class TStandardZufall final : public TZufallsquelle {
public:
    void Initialisiere() override;
    int ZieheUnter(int n) override;

private:
    std::mt19937 Generator;
};

} // namespace fribo
