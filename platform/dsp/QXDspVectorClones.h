#pragma once
// QX_VECTOR_CLONES on a hot loop's function compiles it for the x86-64 baseline and for the
// AVX2 and AVX-512 levels; the loader picks the widest the processor has, so one Release build
// runs on any x86-64 and uses the wider units where they exist. Floating-point contraction
// stays off (ISO mode), so every version computes bit-identical results.

#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && defined(__linux__)
#define QX_VECTOR_CLONES __attribute__((target_clones("default", "arch=x86-64-v3", "arch=x86-64-v4")))
#else
#define QX_VECTOR_CLONES
#endif
