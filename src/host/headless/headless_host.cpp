#include "host/headless/headless_host.h"

#include <zlib.h>

#include <cstdio>

#include "formats/standard_error.h"
#include "formats/standard_streams.h"
#include "host/core/local_time/local_time.h"
#include "host/core/overlay/overlay.h"
#include "host/core/runner/host_failure.h"
#include "host/core/runner/interrupt_signal.h"
#include "host/headless/port_log.h"
#include "host/headless/screenshot.h"
#include "host/terminal/console_choice.h"
#include "platform/pc.h"
#include "platform/program_exit.h"

namespace host {

HeadlessHost::HeadlessHost(ScriptTokens script, platform::TimeOfDay start, const std::string& soundLogPath,
                           const std::string& debugLogPath, std::unique_ptr<ConsoleOutput> console,
                           const std::string& portLogPath, SessionSettings session)
    : script_(std::move(script)),
      startMilliseconds_(((start.hour * 60U + start.minute) * 60U + start.second) * 1000U + start.hundredths * 10U),
      soundLog_{"the sound log", soundLogPath, nullptr},
      debugLog_{"the debug log", debugLogPath, nullptr},
      portLog_{"the port log", portLogPath, nullptr},
      console_(std::move(console)),
      session_(std::move(session), []() -> std::ostream& { return formats::standardError(); }) {
  for (Log* log : {&soundLog_, &debugLog_, &portLog_}) {
    if (!log->path.empty()) log->file = std::make_unique<formats::OutputFile>(log->path);
  }
  recordPortsOnArrival_ = session_.travelling() && portLog_.file;
}

// A host ended without the program's end (a test's) still puts its logs in place.
HeadlessHost::~HeadlessHost() {
  for (Log* log : {&soundLog_, &debugLog_, &portLog_}) {
    if (log->file && !log->file->failed()) log->file->commit();
  }
}

std::string HeadlessHost::logFailure() const {
  for (const Log* log : {&soundLog_, &debugLog_, &portLog_}) {
    if (log->file && log->file->failed()) return log->failure();
  }
  return {};
}

void HeadlessHost::commitLogs() {
  std::string first;
  for (Log* log : {&soundLog_, &debugLog_, &portLog_}) {
    if (!log->file) continue;
    if (!log->file->failed()) log->file->commit();
    if (log->file->failed() && first.empty()) first = log->failure();
    log->file.reset();
  }
  if (!first.empty()) throw HostFailure{first};
}

void HeadlessHost::debugLine(std::string_view line) {
  if (!debugLog_.file) return;
  if (!debugLog_.file->write("t=" + std::to_string(now_) + ' ' + std::string(line) + '\n')) {
    throw HostFailure{debugLog_.failure()};
  }
}

void HeadlessHost::wait(platform::Pc& pc, platform::WaitPoint point, std::uint32_t milliseconds) {
  if (takeInterrupt()) pc.keyboard.pressBreak();
  // On the way to an address time passes as it would for the same keys typed by a script.
  if (session_.onTheWay(pc, point)) {
    if (point == platform::WaitPoint::delay) now_ += milliseconds;
    return;
  }
  if (recordPortsOnArrival_) {
    pc.ports.startRecording();
    recordPortsOnArrival_ = false;
  }
  console_->show(pc);
  if (point == platform::WaitPoint::delay) {
    now_ += milliseconds;  // the key test after it takes what has come due
    return;
  }
  takeTokens(pc, point == platform::WaitPoint::keyRead);
}

// A wait holds back every later token, shots included: a shot after one is written at the first
// key test or key read at which its time has come, so that "wait:20 shot:..." steps through the pulse.
bool HeadlessHost::takeTimedTokens(platform::Pc& pc) {
  while (!script_.empty() && now_ >= holdUntil_) {
    ScriptToken& next = script_.front();
    if (next.kind == ScriptToken::Kind::wait) {
      // A wait right after another starts when that one ends, however late a key point notices.
      holdUntil_ = (afterWait_ ? holdUntil_ : now_) + next.milliseconds;
      afterWait_ = true;
    } else if (next.kind == ScriptToken::Kind::shot) {
      std::string error;
      if (!writeScreenshot(pc, next.path, error)) throw HostFailure{error};
    } else if (next.kind == ScriptToken::Kind::view) {
      std::string error;
      const Overlay* overlay = pc.vga.graphics() ? session_.overlay(pc) : nullptr;
      const bool written = overlay != nullptr
                               ? writePng(next.path, compositeRgb(pc.memory.frameBuffer(), pc.vga.dac(), *overlay),
                                          kFrameWidth, kFrameHeight, error)
                               : writeScreenshot(pc, next.path, error);
      if (!written) throw HostFailure{error};
    } else if (next.kind == ScriptToken::Kind::text) {
      // A test reading the file would take an old one, or none, for this screen's text.
      std::string error;
      if (!writeScreenText(pc, next.path, error)) throw HostFailure{error};
    } else {
      return true;
    }
    script_.pop_front();
  }
  return now_ >= holdUntil_;
}

// While the session holds the program (its panel is open) every token goes to it, at a key test
// too, until the panel lets the program go.
void HeadlessHost::takeTokens(platform::Pc& pc, bool blocking) {
  while (!pc.keyboard.keyWaiting()) {
    const bool held = session_.holdsProgram();
    if (!takeTimedTokens(pc)) {
      if (!blocking && !held) return;
      now_ = holdUntil_;  // a key read waits until the token's time comes
      continue;
    }
    if (script_.empty()) {
      // A script that forgets to leave ends the program as Ctrl-Break does, never hangs it.
      session_.breakPressed();
      pc.keyboard.pressBreak();
      return;
    }
    const ScriptToken next = script_.front();
    script_.pop_front();
    afterWait_ = false;
    if (next.kind == ScriptToken::Kind::key) {
      typeKey(pc, next.key);
    } else if (next.kind == ScriptToken::Kind::click) {
      session_.click(pc, next.x, next.y);
    } else {
      session_.breakPressed();
      pc.keyboard.pressBreak();
    }
    // One token a key point, as a key typed then; the session's panel takes them all.
    if (!session_.holdsProgram() || pc.keyboard.keyWaiting()) return;
  }
}

void HeadlessHost::typeKey(platform::Pc& pc, platform::KeyStroke key) {
  if (!session_.takeKey(pc, key)) pc.keyboard.type(key);
}

platform::TimeOfDay HeadlessHost::timeOfDay() { return timeOfDayAt(startMilliseconds_ + now_); }

void HeadlessHost::playSamples(std::span<const std::uint8_t> samples, std::uint32_t samplesPerSecond,
                               std::uint8_t volume) {
  if (!soundLog_.file || session_.travelling()) return;
  const auto crc = crc32(crc32(0L, Z_NULL, 0), samples.data(), static_cast<uInt>(samples.size()));
  char line[128];
  std::snprintf(line, sizeof line, "t=%llu rate=%u volume=0x%02X bytes=%zu crc32=%08lx\n",
                static_cast<unsigned long long>(now_), samplesPerSecond, volume, samples.size(),
                static_cast<unsigned long>(crc));
  if (!soundLog_.file->write(std::string_view(line))) throw HostFailure{soundLog_.failure()};
}

void HeadlessHost::consoleWrite(std::string_view text, std::uint8_t attribute) { console_->write(text, attribute); }

void HeadlessHost::programEnded(platform::Pc& pc, int) {
  console_->end();
  session_.programEnded();
  if (portLog_.file && !portLog_.file->write(portLogText(pc.ports.recorded()))) {
    throw HostFailure{portLog_.failure()};
  }
  commitLogs();
}

std::unique_ptr<platform::Host> makeHeadlessHost(const HostOptions& options) {
  ScriptTokens tokens;
  if (!options.keysFile.empty()) {
    std::string error;
    std::optional<ScriptTokens> fromFile = ScriptTokens::fromFile(options.keysFile, error);
    if (!fromFile) {
      formats::sayOnStandardError("vxlorva: " + error);
      return nullptr;
    }
    tokens = std::move(*fromFile);
  } else {
    ParsedScript script = parseKeyScript(options.keys);
    // A token typed on the command line is a usage error; one in a file is that file's fault.
    if (!script.error.empty()) throw OptionRefused{script.error};
    tokens = std::move(script.tokens);
  }
  // A headless run keeps a state file only where --state-dir says: tests and scripts never read or
  // write the reader's own.
  SessionSettings session{std::nullopt, options.resume, options.openingKeys, options.catalogue};
  if (!options.stateDir.empty()) session.stateFile = stateFilePath(options.stateDir, nullptr, nullptr);
  auto host = std::make_unique<HeadlessHost>(
      std::move(tokens), options.clock.value_or(platform::TimeOfDay{12, 0, 0, 0}), options.soundLog, options.debugLog,
      makeConsoleOutput(), options.portLog, std::move(session));
  // A log that cannot be written would make a test read silence as "no clip played".
  if (const std::string failure = host->logFailure(); !failure.empty()) {
    formats::sayOnStandardError("vxlorva: " + failure);
    return nullptr;
  }
  catchInterrupts();
  return host;
}

}  // namespace host
