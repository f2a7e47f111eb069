# Cross-builds the 32-bit Windows engine (pbrain-kelo.exe) with Debian's mingw-w64 posix compilers.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)
set(KELO_MINGW_TRIPLE i686-w64-mingw32)
# SSE2, as every 64-bit x86 has it: Windows 8 and later require it, the tournaments Windows 10.
# The engine then takes its SSE2 code (core/simd.h), with the same results in 10 % less time on the
# bench (README, "Windows executables"); floating point in SSE registers computes the time shares
# as the 64-bit engine does. The scalar twins stay tested by the KELO_SIMD=OFF build.
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)
