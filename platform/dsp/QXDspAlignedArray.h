#pragma once
// QXDsp::AlignedArray: a fixed-size array of trivially copyable values on a 64-byte boundary,
// zero-filled when sized, so transforms run their aligned SIMD code on it and loops over it use
// whole cache lines. Sized once (Resize), then only read and written.

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>

namespace QXDsp {

template <class T>
class AlignedArray {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    static constexpr std::size_t k_nAlignment = 64;

    AlignedArray() = default;
    explicit AlignedArray(std::size_t n) { Resize(n); }

    // Drops the contents; n zero-filled values.
    void Resize(std::size_t n)
    {
        m_data.reset();
        m_nSize = 0;
        if (n == 0)
            return;
        const std::size_t bytes = (n * sizeof(T) + k_nAlignment - 1) / k_nAlignment * k_nAlignment;
        void* p = std::aligned_alloc(k_nAlignment, bytes);
        if (!p)
            throw std::bad_alloc();
        std::memset(p, 0, bytes);
        m_data.reset(static_cast<T*>(p));
        m_nSize = n;
    }

    std::size_t size() const { return m_nSize; }
    T* data() { return m_data.get(); }
    const T* data() const { return m_data.get(); }
    T& operator[](std::size_t i) { return m_data.get()[i]; }
    const T& operator[](std::size_t i) const { return m_data.get()[i]; }

private:
    struct Free {
        void operator()(T* p) const { std::free(p); }
    };
    std::unique_ptr<T, Free> m_data;
    std::size_t m_nSize = 0;
};

} // namespace QXDsp
