#pragma once
// QXLib::Ilk: an interlocked counter shared between threads; starts at 0.

#include <atomic>
#include <cstdint>

namespace QXLib {

class Ilk {
public:
    explicit Ilk(std::int32_t value = 0) : m_nValue(value) {}
    Ilk(const Ilk&) = delete;
    Ilk& operator=(const Ilk&) = delete;

    // Each returns the new value.
    std::int32_t Increment() { return ++m_nValue; }
    std::int32_t Decrement() { return --m_nValue; }
    std::int32_t operator++() { return Increment(); }
    std::int32_t operator--() { return Decrement(); }
    // Returns the old value.
    std::int32_t Exchange(std::int32_t value) { return m_nValue.exchange(value); }
    std::int32_t Get() const { return m_nValue.load(); }
    operator std::int32_t() const { return Get(); }

private:
    std::atomic<std::int32_t> m_nValue;
};

} // namespace QXLib
