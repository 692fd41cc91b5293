// The page's own module: the program's pixels turned into the canvas's byte order with vector
// instructions, over the program's memory, for the engines that have them.
// It keeps nothing in memory of its own, no stack and no data: what the linker would give it
// would lie in the program's memory.
#include <wasm_simd128.h>

#include <cstdint>
#include <cstring>

// 0xFFRRGGBB lies in memory as B, G, R, A; the canvas takes R, G, B, A. Rows of w pixels from
// at, stride bytes apart, four pixels at an instruction and the rest one at a time.
extern "C" void turn(std::uint8_t* at, int stride, int w, int h) {
    const v128_t order = wasm_i8x16_const(2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15);
    for (; h > 0; --h, at += stride) {
        std::uint8_t* p = at;
        std::uint8_t* const end = at + 4 * w;
        for (; end - p >= 16; p += 16)
            wasm_v128_store(p, wasm_i8x16_swizzle(wasm_v128_load(p), order));
        for (; p < end; p += 4) {
            std::uint32_t v;
            std::memcpy(&v, p, sizeof v);
            v = (v & 0xFF00FF00u) | (((v << 16) | (v >> 16)) & 0x00FF00FFu);
            std::memcpy(p, &v, sizeof v);
        }
    }
}
