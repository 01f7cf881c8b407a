// The headless host: no window and no sleeping. Keys come from a script, time is virtual (a delay
// only moves the clock on), screenshots are written where the script asks, and every clip the
// card starts can be logged. A screenshot or log line that cannot be written ends the run there
// (a HostFailure). Every log holds this run's lines only: written beside its file as the run goes,
// it takes the file's place when the run ends, however it ends (a device, a FIFO or standard output
// takes the lines as they come).
// The reader's session (the search panel, history, the reading list) takes the script's keys as
// the window's session takes the keyboard's, and view: shots show its drawing.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "formats/output_file.h"
#include "host/core/console/console_output.h"
#include "host/core/options/host_options.h"
#include "host/headless/key_script.h"
#include "host/headless/script_tokens.h"
#include "host/session/reader_session.h"
#include "platform/host.h"

namespace host {

class HeadlessHost : public platform::Host {
 public:
  HeadlessHost(ScriptTokens script, platform::TimeOfDay start, const std::string& soundLogPath,
               const std::string& debugLogPath = {},
               std::unique_ptr<ConsoleOutput> console = std::make_unique<PlainConsole>(),
               const std::string& portLogPath = {}, SessionSettings session = {});

  void wait(platform::Pc& pc, platform::WaitPoint point, std::uint32_t milliseconds) override;
  platform::TimeOfDay timeOfDay() override;
  void playSamples(std::span<const std::uint8_t> samples, std::uint32_t samplesPerSecond, std::uint8_t volume) override;
  void consoleWrite(std::string_view text, std::uint8_t attribute) override;
  void programEnded(platform::Pc& pc, int exitCode) override;
  void debugLine(std::string_view line) override;
  void readerAt(const formats::ReaderPlace& place) override { session_.readerAt(place); }

  ~HeadlessHost() override;
  HeadlessHost(const HeadlessHost&) = delete;
  HeadlessHost& operator=(const HeadlessHost&) = delete;

  std::uint64_t virtualMilliseconds() const { return now_; }
  // Why a log named for the run cannot be written ("cannot write the sound log s.log: no such
  // folder"); empty when every one can.
  std::string logFailure() const;

 private:
  // Takes script tokens until a key has been typed or the next token is held back by a wait.
  void takeTokens(platform::Pc& pc, bool blocking);
  // Takes the waits and shots whose time has come; true when the next token (a key, or none)
  // is not held back.
  bool takeTimedTokens(platform::Pc& pc);
  // A key of the script: the session's, or else the program's.
  void typeKey(platform::Pc& pc, platform::KeyStroke key);

  ScriptTokens script_;
  std::uint32_t startMilliseconds_;
  std::uint64_t now_ = 0;
  std::uint64_t holdUntil_ = 0;
  bool afterWait_ = false;  // no key since the last wait: a wait now starts where that one ends
  // Puts every log in its place; the first that cannot be written, said as a HostFailure.
  void commitLogs();

  struct Log {
    std::string what;  // "the sound log"
    std::string path;
    std::unique_ptr<formats::OutputFile> file;  // nothing when the run has no such log
    std::string failure() const { return "cannot write " + what + " " + file->shownName() + ": " + file->reason(); }
  };
  Log soundLog_;
  Log debugLog_;
  Log portLog_;
  std::unique_ptr<ConsoleOutput> console_;
  // The way to --open's address (the sound and port logs begin where it leads) and every later one.
  ReaderSession session_;
  bool recordPortsOnArrival_ = false;
};

// A headless host from the options, or nothing with the reason on stderr.
std::unique_ptr<platform::Host> makeHeadlessHost(const HostOptions& options);

}  // namespace host
