#pragma once
#include <deque>
#include <initializer_list>
#include <random>

namespace kap {

// Every random integer of the program comes through draw(lo, hi): uniform
// over the closed range lo..hi.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual int draw(int lo, int hi) = 0;
};

// The program's generator, seeded once.
class RealRandom : public RandomSource {
public:
    RealRandom();
    explicit RealRandom(unsigned seed) : engine_(seed) {}
    int draw(int lo, int hi) override;

private:
    std::mt19937 engine_;
};

// Returns the given values in order; tests use it to ask for a known
// question. A value outside the asked range, or running out of values, is a
// fault of the test script and throws std::logic_error.
class ScriptedRandom : public RandomSource {
public:
    ScriptedRandom() = default;
    ScriptedRandom(std::initializer_list<int> values) : values_(values) {}
    void push(int v) { values_.push_back(v); }
    void push(std::initializer_list<int> vs) { values_.insert(values_.end(), vs); }
    int draw(int lo, int hi) override;
    bool empty() const { return values_.empty(); }
    size_t remaining() const { return values_.size(); }

private:
    std::deque<int> values_;
};

} // namespace kap
