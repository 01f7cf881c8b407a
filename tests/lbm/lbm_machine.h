// A fresh modelled PC for one graphics test, with its own current directory in a temporary folder,
// and the graphics module put back to its start state.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "host/recording/recording_host.h"
#include "lbm/lbm.h"
#include "pbm_fixture.h"
#include "platform/program_exit.h"
#include "platform/services.h"
#include "support/exit_code.h"
#include "support/file_contents.h"
#include "support/scratch_folder.h"

namespace lbm_fixture {

class LbmMachine : public ::testing::Test {
 public:
  LbmMachine() { useHeap(platform::Heap::kDefaultBytes); }
  ~LbmMachine() override { machine_.reset(); }

  // A new machine whose heap holds `bytes` in one free block.
  void useHeap(std::uint32_t bytes) {
    machine_.reset();
    machine_ = std::make_unique<testing_support::TestMachine>(
        platform::PcConfig{.currentDirectory = folder_, .arguments = {}, .heapBytes = bytes});
    lbm::resetModule();
  }

  platform::Pc& pc() { return machine_->pc; }
  testing_support::RecordingHost& host() { return machine_->host; }
  const std::filesystem::path& folder() const { return folder_; }

  // Writes a file under its DOS name ("lbm\\A.LBM") into the machine's current directory.
  void put(std::string dosName, const Bytes& bytes) {
    std::replace(dosName.begin(), dosName.end(), '\\', '/');
    testing_support::writeFile(folder_ / dosName, bytes);
  }

  std::uint8_t pixel(int column, int row) const {
    return machine_->pc.memory.frameBuffer()[static_cast<std::size_t>(row) * 320 + column];
  }
  // Graphics mode with every pixel set, so that pixels a picture does not reach can be told apart.
  void paintScreen(std::uint8_t colour) {
    lbm::Setmode(lbm::kGraphicsMode);
    auto frame = pc().memory.bytes(platform::Memory::kVideoBase, platform::Memory::kVideoBytes);
    std::fill(frame.begin(), frame.end(), colour);
  }
  // Every colour black, through the DAC's ports.
  void blackPalette() {
    platform::portOut(0x3C8, 0);
    for (int i = 0; i < 768; ++i) platform::portOut(0x3C9, 0);
  }
  // Fills the bottom 64 KB of the heap, where the first block taken lies, with `value`: a loader
  // that read a byte the file never held would find this there.
  void poisonHeap(std::uint8_t value) {
    auto heap = pc().memory.bytes(platform::Heap::kStart, std::min<std::uint32_t>(pc().heap.size(), 0x10000));
    std::fill(heap.begin(), heap.end(), value);
  }

 private:
  testing_support::ScratchFolder scratch_{"lbm"};
  std::filesystem::path folder_ = scratch_.path();
  std::unique_ptr<testing_support::TestMachine> machine_;
};

}  // namespace lbm_fixture
