// Which vector code the engine takes. KELO_SSE2 is defined when the target has SSE2 and the build
// allows vector code (the CMake option KELO_SIMD, ON by default; OFF defines KELO_NO_SIMD). Every
// SSE2 site has a scalar twin that gives the same results, taken without it: on targets without
// SSE2, and in the KELO_SIMD=OFF build that keeps the twin tested on any machine.
#pragma once

#if defined(__SSE2__) && !defined(KELO_NO_SIMD)
#define KELO_SSE2 1
#include <emmintrin.h>
#endif
