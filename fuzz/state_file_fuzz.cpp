// The window's state file as any bytes a disk, a crash or a hand can leave: the reader answers
// read, damaged or newer and never more; what it reads keeps to the limits, holds only addresses
// and is written back as text that reads the same.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "catalogue/address.h"
#include "fuzz_support.h"
#include "host/session/reader_state.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const host::StateReading reading = host::parseReaderState(text);
  if (reading.outcome != host::StateReading::Outcome::read) {
    if (reading.why.empty()) fuzzing::broken("a refusal without its reason");
    if (reading.state != host::ReaderState{}) fuzzing::broken("a refused file gave a state");
    return 0;
  }
  const host::ReaderState& state = reading.state;
  if (state.readingList.size() > host::kMostKept || state.readLast.size() > host::kMostReadLast) {
    fuzzing::broken("a list past its limit");
  }
  const auto isAddress = [](const std::string& address) { return catalogue::parseAddress(address).parts.has_value(); };
  if (!state.lastAddress.empty() && !isAddress(state.lastAddress)) fuzzing::broken("a last address that is none");
  for (const auto* list : {&state.readingList, &state.readLast}) {
    for (const std::string& address : *list) {
      if (!isAddress(address)) fuzzing::broken("a listed address that is none");
    }
  }
  if (host::parseReaderState(host::readerStateText(state)).state != state) {
    fuzzing::broken("a state not read back as written");
  }
  return 0;
}
