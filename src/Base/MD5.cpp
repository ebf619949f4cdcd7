/*
 * Computes an MD5 digest over input handed in piece by piece. One context carries the chaining
 * state, the bit count and the partial block, so MD5_Init must run first, then MD5_Update as often
 * as needed, then MD5_Final. The shared block framing buffers and pads, and calls Transform to mix
 * 64-byte blocks into the state.
 */
#include "Base/MD5.h"

#include <cstring>

#include "Base/Digest_Block.h"

namespace {
constexpr uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};
constexpr int kShift[16] = {7, 12, 17, 22, 5, 9, 14, 20, 4, 11, 16, 23, 6, 10, 15, 21};

// n must be 1 to 31, since a shift by 32 is undefined; kShift holds 4 to 23.
uint32_t Rotl(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

void Transform(uint32_t* state, const uint8_t block[64]) {
  uint32_t m[16];
  // Built byte by byte, lowest first, so the host's byte order doesn't matter.
  for (int i = 0; i < 16; ++i)
    m[i] = uint32_t(block[4 * i]) | uint32_t(block[4 * i + 1]) << 8 | uint32_t(block[4 * i + 2]) << 16 |
           uint32_t(block[4 * i + 3]) << 24;
  uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
  for (int i = 0; i < 64; ++i) {
    uint32_t f;
    int g;
    switch (i / 16) {
      case 0: f = (b & c) | (~b & d); g = i; break;
      case 1: f = (d & b) | (~d & c); g = (5 * i + 1) % 16; break;
      case 2: f = b ^ c ^ d; g = (3 * i + 5) % 16; break;
      default: f = c ^ (b | ~d); g = (7 * i) % 16; break;
    }
    // The round picks the row and the step the column: i = 21 gives kShift[5] = 9. Sums wrap
    // modulo 2^32.
    uint32_t rotated = Rotl(a + f + kSine[i] + m[g], kShift[(i / 16) * 4 + i % 4]);
    a = d;
    d = c;
    c = b;
    b += rotated;
  }
  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
}
}  // namespace

void MD5_Init(MD5Context* ctx) {
  std::memset(ctx, 0, sizeof *ctx);
  ctx->state[0] = 0x67452301;
  ctx->state[1] = 0xefcdab89;
  ctx->state[2] = 0x98badcfe;
  ctx->state[3] = 0x10325476;
}

void MD5_Update(MD5Context* ctx, const void* bytes, size_t length) {
  DigestBlock_Update(ctx->state, ctx->buffer, &ctx->bitCount, bytes, length, Transform);
}

void MD5_Final(MD5Context* ctx) {
  DigestBlock_Final(ctx->state, ctx->buffer, &ctx->bitCount, false, Transform);
  // Low byte first: digest[5] is bits 8 to 15 of state[1].
  for (int i = 0; i < 16; ++i) ctx->digest[i] = uint8_t(ctx->state[i / 4] >> (8 * (i % 4)));
}
