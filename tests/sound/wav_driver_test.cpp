// The card driver as port writes, with nothing but the program's own ports in the way.
#include <gtest/gtest.h>

#include "clip_fixture.h"
#include "platform/program_exit.h"
#include "support/recording_host.h"
#include "vxlorva/vxlorva.h"
#include "wav/wav.h"

namespace {

using testing_support::TestMachine;


TEST(WavDriver, NoCardAtTheBaseEndsNothingAndHangsNothing) {
  sound_testing::ClipFolder folder;
  folder.write("WAVS/A.WAV", sound_testing::clipBytes(100));
  TestMachine machine({.currentDirectory = folder.path()});
  vxlorva::resetProgram();
  wav::startUp();
  wav::SetBase(0x300);  // nothing answers there: the status port reads as an open bus
  for (int i = 0; i < 50; ++i) wav::Playwav("WAVS\\A.WAV");
  EXPECT_TRUE(wav::CardSilent);
  EXPECT_TRUE(machine.host.clips.empty());
}

}  // namespace
