#pragma once
// The device id that AdMob uses for test devices, derived from the secure-settings id: the MD5
// digest of its characters (one byte each, "?" for those of 128 and above) in upper-case hex.
// The event server sends it as the device id.
#include <cstdint>
#include <string>
#include <vector>

class AdMobUtility {
 public:
  /// The secure-settings id of the device (on the desktop, the one kept in the save folder).
  static std::string GetAndroidId();
  /// One byte per UTF-16 code unit of `str` (UTF-8 text): the code when below 128, else 63 ("?").
  /// Bytes that are not valid UTF-8 count as one unit each, so they become "?" too.
  static std::vector<uint8_t> GetASCIIBytes(const std::string& str);
  /// MD5 of the bytes as 32 lower-case hexadecimal digits.
  static std::string CalculateMD5Hash(const std::vector<uint8_t>& input);
  static std::string CalculateMD5Hash(const std::string& input);
  /// CalculateMD5Hash(GetASCIIBytes(GetAndroidId())) in upper case.
  static std::string GetTestDeviceId();
};
