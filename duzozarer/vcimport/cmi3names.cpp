/*
 * Fills five global lookup tables that give readable names, argument types or sizes for the
 * numeric codes in a voice's parameter commands, and prints controller numbers as text. Each
 * InitCMI function owns one table: it returns at once if slot 0 is filled, otherwise it emplaces
 * its rows from slot 0 up. The five do not depend on each other, so they can run in any order, but
 * a table holds nothing until its own function has run. cmi3_printcontroller uses none of these
 * tables and needs no set-up.
 */
#include "duzozarer/vcimport/cmi3names.h"

#include <iterator>

#include "duzozarer/vcimport/cmi3format.h"
#include "platform/strings.h"

namespace audio {

// The row types have no default constructor, so a slot is an optional that starts empty and is
// filled in place. InitCMI1 has 32 rows for slots 0 to 31; slot 32 stays empty, so a reader has to
// test a slot before using it.
std::array<std::optional<cmi3_mpcmdid_s>, 33> cmi3_mpcmdid_list;
std::array<std::optional<cmi3_mpcmdentity_s>, 17> cmi3_mpcmdentity_list;
// InitCMI3 fills slots 0 to 26 here, and InitCMI4 fills slots 0 to 22 of the subvoice table below;
// the tails stay empty.
std::array<std::optional<cmi3_mpcmdeffect_s>, 33> cmi3_mpcmdvceffect_list;
std::array<std::optional<cmi3_mpcmdeffect_s>, 33> cmi3_mpcmdsveffect_list;
// The one table without a spare slot: four patch kinds, four slots.
std::array<std::optional<cmi3_mpcmdpatch_s>, 4> cmi3_mpcmdpatch_list;

namespace {

// Effect names are kept in 21-character columns.
std::string Pad21(const char* name) {
  std::string s(name);
  // The size test must come first, as the unsigned subtraction would wrap for a longer name.
  // "tuning(oct,st,fine)" has 19 characters and gains 2 spaces, "alternate loop switch" has
  // exactly 21 and gains none; a longer name would come back uncut.
  if (s.size() < 21) s.append(21 - s.size(), ' ');
  return s;
}

}  // namespace

void InitCMI1() {
  // Slot 0 doubles as the "already built" flag, which is why rows must start there. The check
  // takes no lock, so calls must not overlap.
  if (cmi3_mpcmdid_list[0]) return;
  // r is the next free slot, not the command id: ids have gaps, so slot 1 holds id 3. A new row
  // must keep r within the array, since operator[] does not check the range.
  int r = 0;
  auto& l = cmi3_mpcmdid_list;
  // Type 518 is 512 + 6, so it has the effect bit set and the entity bit (256) clear; the argument
  // is an effect id, to be named from the voice effect table.
  l[r++].emplace(CMI3_MPCMDID_VCEFF, CMI3_MPCMDTYPE_VCEFF, "voice effect");
  l[r++].emplace(CMI3_MPCMDID_WAVE, CMI3_MPCMDTYPE_ENT, "wave");
  l[r++].emplace(CMI3_MPCMDID_CREATE, CMI3_MPCMDTYPE_ENT, "create");
  l[r++].emplace(CMI3_MPCMDID_CURRENT, CMI3_MPCMDTYPE_ENT, "current");
  l[r++].emplace(CMI3_MPCMDID_SVMAP, CMI3_MPCMDTYPE_SVMAP, "subvoice map");
  // Type 257 is 256 + 1: the entity bit is set, and the low part tells it apart from a plain
  // entity argument (256).
  l[r++].emplace(CMI3_MPCMDID_NAME, CMI3_MPCMDTYPE_NAMENT, "name");
  l[r++].emplace(CMI3_MPCMDID_LOAD, CMI3_MPCMDTYPE_NAMENT, "load");
  l[r++].emplace(CMI3_MPCMDID_SVEFF, CMI3_MPCMDTYPE_SVEFF, "subvoice effect");
  l[r++].emplace(CMI3_MPCMDID_TUNE, CMI3_MPCMDTYPE_TUNENT, "tune");
  l[r++].emplace(CMI3_MPCMDID_RESET, CMI3_MPCMDTYPE_ENT, "reset");
  l[r++].emplace(CMI3_MPCMDID_SVLOOPA, CMI3_MPCMDTYPE_LOOPPT, "subvoice loop A-side");
  l[r++].emplace(CMI3_MPCMDID_DELETE, CMI3_MPCMDTYPE_ENT, "delete");
  l[r++].emplace(CMI3_MPCMDID_NPHONY, CMI3_MPCMDTYPE_NUMBER, "nphony");
  l[r++].emplace(CMI3_MPCMDID_CHMASK, CMI3_MPCMDTYPE_CHMASK, "channel mask");
  l[r++].emplace(CMI3_MPCMDID_SWAP, CMI3_MPCMDTYPE_ENT, "swap");
  l[r++].emplace(CMI3_MPCMDID_SVLOOPB, CMI3_MPCMDTYPE_LOOPPT, "subvoice loop B-side");
  l[r++].emplace(CMI3_MPCMDID_SAVE, CMI3_MPCMDTYPE_ENT, "save");
  l[r++].emplace(CMI3_MPCMDID_UPDATE, CMI3_MPCMDTYPE_ENT, "update");
  // Same text as the row for id 17, so a name does not identify a command; only the id does.
  l[r++].emplace(CMI3_MPCMDID_SWAP2, CMI3_MPCMDTYPE_ENT, "swap");
  l[r++].emplace(CMI3_MPCMDID_MIDIOUTM, CMI3_MPCMDTYPE_MIDIP, "MIDI out map");
  l[r++].emplace(CMI3_MPCMDID_MIDIINM, CMI3_MPCMDTYPE_MIDIP, "MIDI in map");
  l[r++].emplace(CMI3_MPCMDID_CCCMD, CMI3_MPCMDTYPE_NUMBER, "CC command");
  l[r++].emplace(CMI3_MPCMDID_COPYSV, CMI3_MPCMDTYPE_NUMBER, "copy subvoice");
  l[r++].emplace(CMI3_MPCMDID_GETNAME, CMI3_MPCMDTYPE_ENT, "get name");
  l[r++].emplace(CMI3_MPCMDID_MATCHNAME, CMI3_MPCMDTYPE_ENT, "match name");
  l[r++].emplace(CMI3_MPCMDID_LDCCPROG, CMI3_MPCMDTYPE_NUMBER, "load CC prog");
  // Shares its name with id 16 but not its type: this one is a plain number (5), the other a
  // channel mask (9).
  l[r++].emplace(CMI3_MPCMDID_CHMASK2, CMI3_MPCMDTYPE_NUMBER, "channel mask");
  l[r++].emplace(CMI3_MPCMDID_PATH, CMI3_MPCMDTYPE_NUMBER, "path");
  l[r++].emplace(CMI3_MPCMDID_DRCCMASK, CMI3_MPCMDTYPE_NUMBER, "disk recorder CC mask");
  l[r++].emplace(CMI3_MPCMDID_SYNC, CMI3_MPCMDTYPE_NUMBER, "sync");
  l[r++].emplace(CMI3_MPCMDID_MIDICTRLM, CMI3_MPCMDTYPE_CTRLMAP, "MIDI control map");
  l[r++].emplace(CMI3_MPCMDID_CHLEVELS, CMI3_MPCMDTYPE_NUMBER, "channel levels");
}

void InitCMI2() {
  // Same guard as in InitCMI1, but on this table's own slot 0, so one table being built says
  // nothing about the others.
  if (cmi3_mpcmdentity_list[0]) return;
  int r = 0;
  auto& l = cmi3_mpcmdentity_list;
  l[r++].emplace(CMI3_MPCMDENT_IN, "instrument");
  l[r++].emplace(CMI3_MPCMDENT_VC, "voice");
  l[r++].emplace(CMI3_MPCMDENT_SV, "subvoice");
  l[r++].emplace(CMI3_MPCMDENT_SY, "system");
  l[r++].emplace(CMI3_MPCMDENT_SYWOVC, "system w/o voices");
  l[r++].emplace(CMI3_MPCMDENT_FNCT, "function");
  l[r++].emplace(CMI3_MPCMDENT_STEREOVC, "stereo voice");
  l[r++].emplace(CMI3_MPCMDENT_SVNAMES, "subvoice names");
  l[r++].emplace(CMI3_MPCMDENT_DEFVC, "default voice");
  l[r++].emplace(CMI3_MPCMDENT_DEFSV, "default subvoice");
  l[r++].emplace(CMI3_MPCMDENT_CCPAGE, "CC page");
  l[r++].emplace(CMI3_MPCMDENT_FNCTIDX, "function index");
  // Id 13 has no row, so from here on the slot is the id minus 2: id 14 sits in slot 12. Up to id
  // 12 it is the id minus 1.
  l[r++].emplace(CMI3_MPCMDENT_EXVC, "external voice");
  l[r++].emplace(CMI3_MPCMDENT_KBDSPLIT, "keyboard split");
  l[r++].emplace(CMI3_MPCMDENT_CURRENT, "current");
  l[r++].emplace(CMI3_MPCMDENT_SYANYVC, "system with any voices");
}

void InitCMI3() {
  if (cmi3_mpcmdvceffect_list[0]) return;
  int r = 0;
  auto& l = cmi3_mpcmdvceffect_list;
  // Every effect name passes through Pad21, so the stored text includes trailing spaces; a
  // comparison with plain "vibrato rate" would fail.
  l[r++].emplace(CMI3_VCEFF_VIBRATE, Pad21("vibrato rate"));
  l[r++].emplace(CMI3_VCEFF_VIBDEPTH, Pad21("vibrato depth"));
  l[r++].emplace(CMI3_VCEFF_VIBDELAY, Pad21("vibrato delay"));
  l[r++].emplace(CMI3_VCEFF_VIBATTACK, Pad21("vibrato attack"));
  l[r++].emplace(CMI3_VCEFF_ATTACK, Pad21("attack"));
  l[r++].emplace(CMI3_VCEFF_LEVEL, Pad21("level"));
  l[r++].emplace(CMI3_VCEFF_RELEASE, Pad21("release"));
  l[r++].emplace(CMI3_VCEFF_RESONANCE, Pad21("resonance"));
  l[r++].emplace(CMI3_VCEFF_FILTER0, Pad21("filter0"));
  l[r++].emplace(CMI3_VCEFF_TREMRATE, Pad21("tremolo rate"));
  l[r++].emplace(CMI3_VCEFF_TREMDEPTH, Pad21("tremolo depth"));
  l[r++].emplace(CMI3_VCEFF_TREMDELAY, Pad21("tremolo delay"));
  l[r++].emplace(CMI3_VCEFF_TREMATTACK, Pad21("tremolo attack"));
  l[r++].emplace(CMI3_VCEFF_PITCHBEND, Pad21("pitch bend"));
  l[r++].emplace(CMI3_VCEFF_TUNOCTSTFINE, Pad21("tuning(oct,st,fine)"));
  l[r++].emplace(CMI3_VCEFF_FILTER, Pad21("filter"));
  l[r++].emplace(CMI3_VCEFF_KBDMAPSW, Pad21("kbd map switch"));
  l[r++].emplace(CMI3_VCEFF_VIBSW, Pad21("vibrato switch"));
  l[r++].emplace(CMI3_VCEFF_TREMSW, Pad21("tremolo switch"));
  // Id 34 is a separate effect from "level" (id 9), just as "filter0", "filter" and "filter2" are
  // three ids.
  l[r++].emplace(CMI3_VCEFF_LEVEL2, Pad21("level2"));
  l[r++].emplace(CMI3_VCEFF_TUNPU, Pad21("tuning(pu)"));
  l[r++].emplace(CMI3_VCEFF_FILTER2, Pad21("filter2"));
  l[r++].emplace(CMI3_VCEFF_PORTA, Pad21("portamento"));
  l[r++].emplace(CMI3_VCEFF_BALANCE, Pad21("balance"));
  l[r++].emplace(CMI3_VCEFF_PORTASW, Pad21("portamento switch"));
  l[r++].emplace(CMI3_VCEFF_GLISSSW, Pad21("glissando switch"));
  l[r++].emplace(CMI3_VCEFF_RATETIMESW, Pad21("rate/time switch"));
}

void InitCMI4() {
  if (cmi3_mpcmdsveffect_list[0]) return;
  int r = 0;
  auto& l = cmi3_mpcmdsveffect_list;
  // Voice and subvoice effects number some of the same ids differently: id 5 is "fast attack" here
  // but "attack" in the voice table. That is why the two are kept in separate tables.
  l[r++].emplace(CMI3_SVEFF_FASTATT, Pad21("fast attack"));
  l[r++].emplace(CMI3_SVEFF_HOLDTIME, Pad21("hold time"));
  l[r++].emplace(CMI3_SVEFF_DECAY, Pad21("decay"));
  l[r++].emplace(CMI3_SVEFF_SUSLEVEL, Pad21("sustain level"));
  l[r++].emplace(CMI3_SVEFF_LEVEL, Pad21("level"));
  l[r++].emplace(CMI3_SVEFF_FASTREL, Pad21("fast release"));
  l[r++].emplace(CMI3_SVEFF_KEYLEVEL, Pad21("key level"));
  l[r++].emplace(CMI3_SVEFF_KEYATT, Pad21("key attack"));
  l[r++].emplace(CMI3_SVEFF_KEYREL, Pad21("key release"));
  l[r++].emplace(CMI3_SVEFF_RESONANCE, Pad21("resonance"));
  l[r++].emplace(CMI3_SVEFF_FILTER0, Pad21("filter0"));
  l[r++].emplace(CMI3_SVEFF_SLOWATT, Pad21("slow attack"));
  l[r++].emplace(CMI3_SVEFF_SLOWREL, Pad21("slow release"));
  l[r++].emplace(CMI3_SVEFF_LOOPDECAY, Pad21("loop decay"));
  l[r++].emplace(CMI3_SVEFF_TUNOCTSTFINE, Pad21("tuning(oct,st,fine)"));
  l[r++].emplace(CMI3_SVEFF_FILTER, Pad21("filter"));
  l[r++].emplace(CMI3_SVEFF_LINATTSW, Pad21("linear attack switch"));
  l[r++].emplace(CMI3_SVEFF_ATTSW, Pad21("attack switch"));
  l[r++].emplace(CMI3_SVEFF_RELSW, Pad21("release switch"));
  l[r++].emplace(CMI3_SVEFF_LOOPSW, Pad21("loop switch"));
  l[r++].emplace(CMI3_SVEFF_SLURSW, Pad21("slur switch"));
  l[r++].emplace(CMI3_SVEFF_RELLOOPSW, Pad21("release loop switch"));
  l[r++].emplace(CMI3_SVEFF_ALTLOOPSW, Pad21("alternate loop switch"));
}

void InitCMI5() {
  if (cmi3_mpcmdpatch_list[0]) return;
  // Here the slot is the kind minus 1, because the kinds run from 1 to 4 without a gap. The second
  // argument is the size kept with the kind: 1 for a constant, 3 for a controller or switch, 2 for
  // a function.
  cmi3_mpcmdpatch_list[0].emplace(CMI3_PATCH_CONST, 1);
  cmi3_mpcmdpatch_list[1].emplace(CMI3_PATCH_CONTROL, 3);
  cmi3_mpcmdpatch_list[2].emplace(CMI3_PATCH_SWITCH, 3);
  cmi3_mpcmdpatch_list[3].emplace(CMI3_PATCH_FUNC, 2);
}

// Looks the number up in a short fixed list and falls back to the number itself, so every int
// gives some text.
void cmi3_printcontroller(int ctrl) {
  struct Named {
    int ctrl;
    const char* name;
  };
  // The list has gaps, such as 116 and 118 to 124; those numbers take the fallback below.
  static constexpr Named kNames[] = {{112, "KEY NUM"},          {113, "KEY VEL"},     {114, "KEY PRESS"},
                                     {115, "CONTROLLER PRESS"}, {117, "KEY RELEASE"}, {125, "TIME"}};
  // The first match prints and leaves the function, so the fallback runs only when no row matched:
  // 113 gives "KEY VEL".
  for (const Named& n : kNames)
    if (n.ctrl == ctrl) return mojo::Print(n.name);
  // For example, 116 prints "CT 116"; a negative number is printed with its sign.
  mojo::Print("CT " + std::to_string(ctrl));
}

}  // namespace audio
