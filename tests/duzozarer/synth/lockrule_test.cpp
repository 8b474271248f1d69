// The lock rule's entries, each called without the lock beside a running producer.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "duzozarer/synth/synth.h"
#include "platform/canvas.h"
#include "platform/image.h"
#include "platform/stream.h"
#include "render_support.h"

using namespace audio;

// The entries of the lock rule assert it while a producer runs (debug builds). A new entry
// asserts the rule first (Synth::AssertHeld, or the main voice through Synth::Main) and
// joins the table with a call that reaches it.
TEST(ProducerDeathTest, EntriesOfTheLockRuleAssertIt) {
#ifdef NDEBUG
  GTEST_SKIP() << "the lock rule is asserted in debug builds";
#else
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto owned = audio_test::DeviceSynth();
  if (!owned) GTEST_SKIP() << "no audio device";
  Synth& synth = *owned;
  ASSERT_TRUE(audio_test::StartProducer(synth));
  auto image = std::make_shared<mojo::Image>(64, 64, mojo::TextureFlags::Dynamic);
  mojo::Canvas canvas{image};
  mojo::MemoryStream stream(std::string(64, 'T'));
  const struct {
    const char* entry;
    std::function<void()> call;
  } entries[] = {
      {"SetTorvoSwitch", [&] { synth.SetTorvoSwitch(3, true); }},
      {"SetTorvoControl", [&] { synth.SetTorvoControl(130, 5); }},
      {"AddWire", [&] { synth.AddWire(1, 2); }},
      {"SetKontrolInput", [&] { synth.SetKontrolInput(1, 1, 0.5); }},
      {"GetLFO", [&] { synth.GetLFO(1); }},
      {"DrawOut", [&] { synth.DrawOut(canvas, 0, 0, 32, 32); }},
      {"DrawIcon", [&] { synth.DrawIcon(canvas, 34, 0, 0, 88, 64); }},
      {"LoadVCCore", [&] { synth.LoadVCCore(2, &stream); }},
      {"LoadIN(stream)", [&] { synth.LoadIN(stream); }},
      {"LoadRS(stream)", [&] { synth.LoadRS(stream); }},
  };
  for (const auto& e : entries) EXPECT_DEATH(e.call(), "LockHeld") << e.entry;
  synth.CloseAudio();
#endif
}
