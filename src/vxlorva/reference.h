// The reference browser's volume in memory: the reference buffer, the line table, the entry count,
// and the browser state through which the title screen, the index and the viewer hand the volume
// and the selection to each other.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "formats/line_table.h"
#include "platform/far_ptr.h"
#include "platform/services.h"
#include "vxlorva/program_state.h"

namespace vxlorva {

// Loads the volume `filen` whole into the reference buffer and builds the line table. Ends the
// program with the fatal error report when the file cannot be opened, does not fit into memory,
// or lies outside the limits of a volume.
void Init(std::string_view filen);
// Gives the reference buffer back to the heap (nothing when none is held).
void releaseReference();

// Reference buffer and line table (program_state.h).
inline platform::FarPtr& help = programState.help;
inline bool& helpHeld = programState.helpHeld;
inline std::int32_t& storelse = programState.storelse;
inline LineTable& ltab = programState.ltab;
inline std::uint16_t& maxln = programState.maxln;
inline std::uint16_t& subjects = programState.subjects;
// The line of each entry line, by entry number, for entries 0 to subjects (entryCount of them), so
// that an entry is reached without walking the lines above it.
inline EntryTable& etab = programState.etab;
inline std::uint16_t& entryCount = programState.entryCount;
inline platform::DosFile& f = programState.f;

// Byte `offset` of the reference buffer; 0 past its end (so that a walk never leaves the buffer).
std::uint8_t referenceByte(std::uint32_t offset);
// The first byte of line k.
std::uint8_t lineMarker(std::uint16_t k);
// True when `line` is one of the lines 0 to maxln - 1 and starts an entry of any kind.
bool isEntryLine(int line);
// The nearest entry line above `line` (the walk stops at line 0) and below it (it stops at the last
// line), each walk taking the reference's bytes once rather than at every line it passes.
std::int16_t entryLineAbove(std::int16_t line);
std::int16_t entryLineBelow(std::int16_t line);
// The text of line k from its byte `skip` on, up to the first CR or line feed, at most `limit` bytes;
// empty for a k that is no line.
std::string lineText(std::uint16_t k, std::uint16_t skip, std::uint16_t limit);
// The same text as a view into the reference buffer (valid until the buffer is given back).
std::string_view lineView(std::uint16_t k, std::uint16_t skip, std::uint16_t limit);

// Browser state (program_state.h).
inline std::uint16_t& choose = programState.choose;
inline std::int16_t& x = programState.x;
inline std::int16_t& y = programState.y;
inline bool& Newfile = programState.Newfile;
inline bool& slutt = programState.slutt;
inline std::uint16_t& tast = programState.tast;

inline constexpr std::uint16_t kNoVolumeOpened = 100;

}  // namespace vxlorva
