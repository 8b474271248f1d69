// The synthesizer's lock rule is the compiler's (clang's thread-safety analysis, as the
// sanitizer build compiles the program): copies of the program's sources, each with one
// unlocked reach planted, do not build, and the same copies unplanted do.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/scratch.h"

namespace fs = std::filesystem;

namespace {

std::string ReadSource(const std::string& path) {
  std::ifstream in(std::string(MARROW_SOURCE_DIR) + "/" + path);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Compiles `text` as a file of the program with the analysis' flags: whether it built, and
// what the compiler said.
bool Compiles(const std::string& name, const std::string& text, std::string& said) {
  const fs::path dir = marrow_test::SaveScratchDir("lockrule_build");
  const fs::path source = dir / name, log = dir / (name + ".log");
  std::ofstream(source) << text;
  const std::string command = std::string("\"") + MARROW_CXX + "\" -std=c++20 -fsyntax-only -Werror " +
                              MARROW_THREAD_SAFETY_FLAGS + " -I\"" + MARROW_SOURCE_DIR + "\" \"" +
                              source.string() + "\" >\"" + log.string() + "\" 2>&1";
  const int status = std::system(command.c_str());
  said = marrow_test::ReadScratch(log.string());
  return status == 0;
}

// `text` with `plant` put in after `at`, which it holds once.
std::string Planted(const std::string& text, const std::string& at, const std::string& plant) {
  const size_t where = text.find(at);
  EXPECT_NE(where, std::string::npos) << at;
  EXPECT_EQ(text.find(at, where + 1), std::string::npos) << at;
  std::string out = text;
  if (where != std::string::npos) out.insert(where + at.size(), plant);
  return out;
}

}  // namespace

TEST(LockRuleBuild, AnUnlockedReachOfTheSynthesizerDoesNotBuild) {
  if (std::string(MARROW_THREAD_SAFETY_FLAGS).empty()) GTEST_SKIP() << "the analysis is clang's";
  const std::string input = ReadSource("marrowfest/input.cpp"),
                    synth = ReadSource("duzozarer/synth/synth.cpp"),
                    window = ReadSource("marrowfest/mywindow.cpp");
  const std::string entries =
      "#include \"duzozarer/synth/synth.h\"\n"
      "void Reach(audio::Synth& s) {\n"
      "  audio::StateHold hold(s.Capability());\n"
      "  s.SetTorvoSwitch(3, true);\n"
      "  s.Switches[0] = 1;\n"
      "}\n";
  struct Case {
    const char* what;
    std::string name, clean, planted;
  };
  const Case cases[] = {
      {"the menu's fullscreen spot reaching the synthesizer before the click's hold", "input.cpp", input,
       Planted(input, "  if (Input.FullscreenHover) {\n",
               "    if (audio::SynthFront* s = SynthOn()) s->SectionPlay(false);\n")},
      {"a member of the synthesizer mixing without the lock", "synth.cpp", synth,
       Planted(synth, "bool Synth::FillFragment() {\n", "  MixNextFragment();\n")},
      {"a caller of an entry and of guarded state without a hold", "entries.cpp", entries,
       Planted(entries, "void Reach(audio::Synth& s) {\n",
               "  s.SetTorvoSwitch(2, true);\n  s.Switches[1] = 0;\n")},
      // What the producer reads at each step: the sequencer's play state, the song, the slots.
      {"the game moving the sequencer's play state without a hold", "mywindow.cpp", window,
       Planted(window, "namespace my2dApp {\n",
               "void ProbeSection(audio::Synth* s) { s->CurrentSection = 2; s->PatternStep = 0; s->Playing = "
               "true; }\n")},
      {"the game reading a sound slot without a hold", "mywindow.cpp", window,
       Planted(window, "namespace my2dApp {\n", "bool ProbeSlot() { return audio::sound[1] != nullptr; }\n")},
      {"the game reaching the song without a hold", "mywindow.cpp", window,
       Planted(window, "namespace my2dApp {\n",
               "int ProbeSong(audio::Synth& s) { return s.BlockRef[0] + s.GetSectionPos(1); }\n")},
      {"the producer's step writing state inside a let-go of the lock", "synth.cpp", synth,
       Planted(synth, "void Synth::RunDueSteps() {\n",
               "  { StateUnlock off(stateLock_); Paused = false; }\n")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string said;
    EXPECT_TRUE(Compiles("clean_" + c.name, c.clean, said)) << said;
    EXPECT_FALSE(Compiles("planted_" + c.name, c.planted, said));
    EXPECT_NE(said.find("requires holding mutex"), std::string::npos) << said;
  }
}
