// The picture loader: an IFF "PBM " picture of 320 x 200, 8 planes, ByteRun1, read whole into the
// picture buffer, its colour map sent to the DAC and its body decoded straight into the frame
// buffer. With show 2 the file stays in the buffer, so show 3 can paint it again from memory.
#pragma once

#include <cstdint>
#include <string_view>

#include "lbm/lbm_state.h"
#include "platform/far_ptr.h"

namespace lbm {

inline constexpr std::uint16_t kPictureBufferBytes = 0xFF00;  // 65,280
inline constexpr std::uint16_t kNoChunk = 0xFFFF;

// The show codes of loadlbm (1 acts as 0).
inline constexpr std::int16_t kShowOnce = 0;     // load, paint, release
inline constexpr std::int16_t kShowAndKeep = 2;  // load, paint, keep the file in the buffer
inline constexpr std::int16_t kShowKept = 3;     // paint the kept picture again; the name is not used

// Loads the picture file s and shows it as `show` says; false when it is not shown.
bool loadlbm(std::string_view s, std::int16_t show);
// Releases the kept picture buffer; nothing when no picture is held.
void lbmfreemem();
// Byte w of the picture buffer.
std::uint8_t m(std::uint16_t w);
// Offset of the data of the first chunk with id s, or kNoChunk.
std::uint16_t findhunk(std::string_view s);
// The next decoded pixel at the decode cursor.
void plotneste(std::uint8_t c);

// The loader's state (lbm_state.h) by its members' names.
inline platform::FarPtr& p = moduleState.p;
inline bool& pictureHeld = moduleState.pictureHeld;
inline std::int32_t& fs = moduleState.fs;
inline std::uint16_t& x = moduleState.x;
inline std::uint16_t& y = moduleState.y;
inline std::unique_ptr<DecodedPicture>& decodedPicture = moduleState.decodedPicture;

}  // namespace lbm
