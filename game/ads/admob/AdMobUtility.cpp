/*
 * Turns the device's secure-settings id into an upper-case MD5 string. GetTestDeviceId runs the
 * chain: the id's text becomes one byte per UTF-16 unit, the bytes go through the local Md5 class,
 * and the digest is written as hex and then capitalised. An Md5 object serves one message: Update
 * may be called repeatedly, but Final pads the state in place, so nothing may be added or read
 * again after it.
 */
#include "game/ads/admob/AdMobUtility.h"

#include <array>
#include <cctype>
#include <cstring>

#include "engine/platform/DeviceInfo.h"

namespace {
// MD5 as RFC 1321 gives it.
class Md5 {
 public:
  // Collects bytes until 64 are held, then digests them as one block, so the input may arrive in
  // pieces of any size. The length counts message bytes and is needed again by the padding.
  void Update(const uint8_t* data, size_t n) {
    for (size_t i = 0; i < n; ++i) {
      buffer_[used_++] = data[i];
      if (used_ == 64) {
        Block(buffer_.data());
        used_ = 0;
      }
    }
    length_ += n;
  }
  std::array<uint8_t, 16> Final() {
    // Taken before the padding, because the Update calls below raise length_ as well.
    const uint64_t bits = length_ * 8;
    const uint8_t one = 0x80, zero = 0;
    // The marker byte is followed by zeros until 8 bytes of the block remain for the length. A
    // 60-byte message has no room left: the marker and 3 zeros finish that block, and 56 more
    // zeros open another.
    Update(&one, 1);
    while (used_ != 56) Update(&zero, 1);
    uint8_t len[8];
    // Low byte first, as MD5 wants it; these 8 bytes complete the block, so Update digests it and
    // nothing stays pending.
    for (int i = 0; i < 8; ++i) len[i] = static_cast<uint8_t>(bits >> (8 * i));
    Update(len, 8);
    std::array<uint8_t, 16> out{};
    for (int i = 0; i < 4; ++i)
      for (int b = 0; b < 4; ++b) out[static_cast<size_t>(i * 4 + b)] = static_cast<uint8_t>(h_[i] >> (8 * b));
    return out;
  }

 private:
  static uint32_t Rotl(uint32_t x, int c) { return (x << c) | (x >> (32 - c)); }
  void Block(const uint8_t* p) {
    static const uint32_t K[64] = {
        0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
        0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
        0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
        0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
        0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
        0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
        0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
        0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};
    static const int R[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 5, 9,  14, 20, 5, 9,
                              14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                              4, 11, 16, 23, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};
    uint32_t m[16];
    for (int i = 0; i < 16; ++i)
      m[i] = static_cast<uint32_t>(p[i * 4]) | static_cast<uint32_t>(p[i * 4 + 1]) << 8 | static_cast<uint32_t>(p[i * 4 + 2]) << 16 |
             static_cast<uint32_t>(p[i * 4 + 3]) << 24;
    uint32_t a = h_[0], b = h_[1], c = h_[2], d = h_[3];
    for (int i = 0; i < 64; ++i) {
      uint32_t f;
      int g;
      if (i < 16) {
        f = (b & c) | (~b & d);
        g = i;
      } else if (i < 32) {
        f = (d & b) | (~d & c);
        g = (5 * i + 1) % 16;
      } else if (i < 48) {
        f = b ^ c ^ d;
        g = (3 * i + 5) % 16;
      } else {
        f = c ^ (b | ~d);
        g = (7 * i) % 16;
      }
      const uint32_t t = d;
      d = c;
      c = b;
      // Still uses the old a and b: c already holds the old b, and t keeps the old d for a.
      // Reordering these lines changes the digest.
      b = b + Rotl(a + f + K[i] + m[g], R[i]);
      a = t;
    }
    h_[0] += a;
    h_[1] += b;
    h_[2] += c;
    h_[3] += d;
  }
  uint32_t h_[4] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
  std::array<uint8_t, 64> buffer_{};
  size_t used_ = 0;
  uint64_t length_ = 0;
};
}  // namespace

std::string AdMobUtility::GetAndroidId() { return DeviceInfo::SecureId(); }

std::vector<uint8_t> AdMobUtility::GetASCIIBytes(const std::string& str) {
  std::vector<uint8_t> out;
  out.reserve(str.size());
  const auto* s = reinterpret_cast<const unsigned char*>(str.data());
  const size_t n = str.size();
  for (size_t i = 0; i < n;) {
    const unsigned char c = s[i];
    if (c < 0x80) {
      out.push_back(c);
      ++i;
      continue;
    }
    // A multi-byte sequence: one unit below U+10000, two (a surrogate pair) above; all are "?".
    int len = (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
    // The length is checked before the following bytes are read, so a sequence cut off at the end
    // of the text is never read past it.
    bool valid = len > 0 && i + static_cast<size_t>(len) <= n;
    for (int k = 1; valid && k < len; ++k) valid = (s[i + static_cast<size_t>(k)] & 0xC0) == 0x80;
    if (!valid) {
      out.push_back('?');
      // Moves on by one byte, not by the presumed length, so a plain character after a stray lead
      // byte is kept: C3 41 gives "?A".
      ++i;
      continue;
    }
    out.push_back('?');
    if (len == 4) out.push_back('?');
    i += static_cast<size_t>(len);
  }
  return out;
}

std::string AdMobUtility::CalculateMD5Hash(const std::vector<uint8_t>& input) {
  Md5 md5;
  md5.Update(input.data(), input.size());
  static const char* hex = "0123456789abcdef";
  std::string out;
  for (uint8_t b : md5.Final()) {
    out.push_back(hex[b >> 4]);
    out.push_back(hex[b & 15]);
  }
  return out;
}

std::string AdMobUtility::CalculateMD5Hash(const std::string& input) { return CalculateMD5Hash(GetASCIIBytes(input)); }

std::string AdMobUtility::GetTestDeviceId() {
  std::string id = CalculateMD5Hash(GetASCIIBytes(GetAndroidId()));
  for (char& c : id) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return id;
}
