/*
 * Words the refusals of overlong input from a byte count alone, so a caller can ask before doing
 * any work on the text.
 */
#include "catalogue/input_limits.h"

#include "formats/thousands.h"

namespace catalogue {

std::string addressLengthRefusal(std::size_t bytes) {
  if (bytes <= kLongestAddress) return {};
  return "the address is " + formats::withThousands(bytes) + " bytes long, longer than any address can be (" +
         formats::withThousands(kLongestAddress) + " bytes: the longest name a volume can hold, written as escapes)";
}

std::string queryLengthRefusal(std::size_t bytes) {
  // The limit itself is allowed: 1024 bytes give an empty string, 1025 the refusal.
  if (bytes <= kLongestQuery) return {};
  return "the query is " + formats::withThousands(bytes) + " bytes long, longer than the " +
         formats::withThousands(kLongestQuery) + " a query may be";
}

}  // namespace catalogue
