/*
 * Converts text to a 32-bit number and ASCII letters to capitals, without keeping state between
 * calls.
 */
#include "platform/text_rules.h"

namespace platform {

std::int32_t textToNumber(std::string_view text) {
  std::size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  if (i == text.size()) return 0;
  std::int64_t value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return 0;
    value = value * 10 + (text[i] - '0');
    // Stopping here keeps the 64-bit value from overflowing; 2147483648 itself passes, since with
    // a minus sign it still fits.
    if (value > 0x80000000LL) return 0;
  }
  if (negative) value = -value;
  if (value > 0x7FFFFFFFLL) return 0;
  return static_cast<std::int32_t>(value);
}

std::string upperCase(std::string_view text) {
  std::string result(text);
  for (char& c : result) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return result;
}

}  // namespace platform
