/*
 * Takes the screen out of the machine as pixels or text and writes it to a file. The graphics flag
 * picks the form: in graphics mode writeScreenshot makes a PNG and writeScreenText lists the drawn
 * runs, while in text mode both write the text screen. An empty error string means success, so the
 * writers set it afresh on every call.
 */
#include "host/headless/screenshot.h"

#include <vector>

#include "formats/code_page_437.h"
#include "formats/output_file.h"
#include "formats/png_encoding.h"
#include "formats/quoted.h"
#include "host/core/console/screen_text.h"

namespace host {

std::vector<std::uint8_t> frameRgb(const platform::Pc& pc) {
  const auto frame = pc.memory.frameBuffer();
  const std::array<Rgb, 256> colours = dacColours(pc.vga.dac());
  std::vector<std::uint8_t> rgb(frame.size() * 3);
  for (std::size_t i = 0; i < frame.size(); ++i) {
    // A frame byte is an index from 0 to 255, so it cannot run past the 256 colours.
    const Rgb& colour = colours[frame[i]];
    rgb[i * 3] = colour.red;
    rgb[i * 3 + 1] = colour.green;
    rgb[i * 3 + 2] = colour.blue;
  }
  return rgb;
}

std::string textScreenUtf8(const platform::Pc& pc) {
  const auto cells = pc.memory.textScreen();
  std::string text;
  for (std::size_t row = 0; row < 25; ++row) {
    // A cell is two bytes with the character first, so row 1, column 0 is read at byte 160; the
    // second byte is skipped.
    for (std::size_t column = 0; column < 80; ++column) text += cp437ToUtf8(cells[(row * 80 + column) * 2]);
    text += '\n';
  }
  return text;
}

bool writePng(const std::string& path, std::span<const std::uint8_t> rgb, int width, int height, std::string& error) {
  const formats::PngBytes png = formats::encodeRgbPng(rgb, width, height);
  // No bytes from the encoder means failure, and then the file is not touched.
  error = png.bytes.empty() ? "cannot make the PNG for " + formats::quoted(path) + ": " + png.error
                            : formats::writeWholeFile(path, png.bytes);
  return error.empty();
}

namespace {

bool writeText(const std::string& text, const std::string& path, std::string& error) {
  error = formats::writeWholeFile(path, text);
  return error.empty();
}

}  // namespace

bool writeScreenshot(const platform::Pc& pc, const std::string& path, std::string& error) {
  if (pc.vga.graphics()) return writePng(path, frameRgb(pc), 320, 200, error);
  return writeText(textScreenUtf8(pc), path, error);
}

bool writeScreenText(const platform::Pc& pc, const std::string& path, std::string& error) {
  return writeText(pc.vga.graphics() ? textRunLines(pc.screenText.runs()) : textScreenUtf8(pc), path, error);
}

}  // namespace host
