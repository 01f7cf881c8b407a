#include "catalogue/input_limits.h"

namespace catalogue {
namespace {

std::string withThousands(std::size_t value) {
  std::string digits = std::to_string(value);
  for (auto at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3) {
    digits.insert(static_cast<std::size_t>(at), ",");
  }
  return digits;
}

}  // namespace

std::string addressLengthRefusal(std::size_t bytes) {
  if (bytes <= kLongestAddress) return {};
  return "the address is " + withThousands(bytes) + " bytes long, longer than any address can be (" +
         withThousands(kLongestAddress) + " bytes: the longest name a volume can hold, written as escapes)";
}

std::string queryLengthRefusal(std::size_t bytes) {
  if (bytes <= kLongestQuery) return {};
  return "the query is " + withThousands(bytes) + " bytes long, longer than the " + withThousands(kLongestQuery) +
         " a query may be";
}

}  // namespace catalogue
