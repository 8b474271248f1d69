// The names of the CMI Series III mpcmd vocabulary: command ids, entities, voice and subvoice
// effects and patch kinds, built once on the first voice import, and controller names.
#pragma once
#include <array>
#include <optional>
#include <string>

namespace audio {

// Command ids, stored as the id of the rows InitCMI1 builds. They are sparse: 2, 12, 21 and 23 to
// 32 have no constant here, so an id read from a file may have no row.
inline constexpr int CMI3_MPCMDID_VCEFF = 1;
inline constexpr int CMI3_MPCMDID_WAVE = 3;
inline constexpr int CMI3_MPCMDID_CREATE = 4;
inline constexpr int CMI3_MPCMDID_CURRENT = 5;
inline constexpr int CMI3_MPCMDID_SVMAP = 6;
inline constexpr int CMI3_MPCMDID_NAME = 7;
inline constexpr int CMI3_MPCMDID_LOAD = 8;
inline constexpr int CMI3_MPCMDID_SVEFF = 9;
inline constexpr int CMI3_MPCMDID_TUNE = 10;
inline constexpr int CMI3_MPCMDID_RESET = 11;
inline constexpr int CMI3_MPCMDID_SVLOOPA = 13;
inline constexpr int CMI3_MPCMDID_DELETE = 14;
inline constexpr int CMI3_MPCMDID_NPHONY = 15;
inline constexpr int CMI3_MPCMDID_CHMASK = 16;
inline constexpr int CMI3_MPCMDID_SWAP = 17;
inline constexpr int CMI3_MPCMDID_SVLOOPB = 18;
inline constexpr int CMI3_MPCMDID_SAVE = 19;
inline constexpr int CMI3_MPCMDID_UPDATE = 20;
inline constexpr int CMI3_MPCMDID_SWAP2 = 22;
// The numbering jumps from 22 to 33 here, one reason why an id cannot serve as an index into the
// 33-slot table.
inline constexpr int CMI3_MPCMDID_MIDIOUTM = 33;
inline constexpr int CMI3_MPCMDID_MIDIINM = 34;
inline constexpr int CMI3_MPCMDID_CCCMD = 35;
inline constexpr int CMI3_MPCMDID_COPYSV = 36;
inline constexpr int CMI3_MPCMDID_GETNAME = 37;
inline constexpr int CMI3_MPCMDID_MATCHNAME = 38;
inline constexpr int CMI3_MPCMDID_LDCCPROG = 39;
inline constexpr int CMI3_MPCMDID_CHMASK2 = 40;
inline constexpr int CMI3_MPCMDID_PATH = 41;
inline constexpr int CMI3_MPCMDID_DRCCMASK = 42;
inline constexpr int CMI3_MPCMDID_SYNC = 43;
inline constexpr int CMI3_MPCMDID_MIDICTRLM = 44;
inline constexpr int CMI3_MPCMDID_CHLEVELS = 45;

// Entity ids, a number space of their own: 5 is "system w/o voices" here but "current" as a
// command id. 13 is not assigned.
inline constexpr int CMI3_MPCMDENT_IN = 1;
inline constexpr int CMI3_MPCMDENT_VC = 2;
inline constexpr int CMI3_MPCMDENT_SV = 3;
inline constexpr int CMI3_MPCMDENT_SY = 4;
inline constexpr int CMI3_MPCMDENT_SYWOVC = 5;
inline constexpr int CMI3_MPCMDENT_FNCT = 6;
inline constexpr int CMI3_MPCMDENT_STEREOVC = 7;
inline constexpr int CMI3_MPCMDENT_SVNAMES = 8;
inline constexpr int CMI3_MPCMDENT_DEFVC = 9;
inline constexpr int CMI3_MPCMDENT_DEFSV = 10;
inline constexpr int CMI3_MPCMDENT_CCPAGE = 11;
inline constexpr int CMI3_MPCMDENT_FNCTIDX = 12;
inline constexpr int CMI3_MPCMDENT_EXVC = 14;
inline constexpr int CMI3_MPCMDENT_KBDSPLIT = 15;
inline constexpr int CMI3_MPCMDENT_CURRENT = 16;
inline constexpr int CMI3_MPCMDENT_SYANYVC = 17;

// Voice effect ids, to be looked up only in the table InitCMI3 fills.
inline constexpr int CMI3_VCEFF_VIBRATE = 1;
inline constexpr int CMI3_VCEFF_VIBDEPTH = 2;
inline constexpr int CMI3_VCEFF_VIBDELAY = 3;
inline constexpr int CMI3_VCEFF_VIBATTACK = 4;
inline constexpr int CMI3_VCEFF_ATTACK = 5;
inline constexpr int CMI3_VCEFF_LEVEL = 9;
inline constexpr int CMI3_VCEFF_RELEASE = 10;
inline constexpr int CMI3_VCEFF_RESONANCE = 14;
inline constexpr int CMI3_VCEFF_FILTER0 = 15;
inline constexpr int CMI3_VCEFF_TREMRATE = 18;
inline constexpr int CMI3_VCEFF_TREMDEPTH = 19;
inline constexpr int CMI3_VCEFF_TREMDELAY = 20;
inline constexpr int CMI3_VCEFF_TREMATTACK = 21;
inline constexpr int CMI3_VCEFF_PITCHBEND = 22;
inline constexpr int CMI3_VCEFF_TUNOCTSTFINE = 24;
inline constexpr int CMI3_VCEFF_FILTER = 25;
inline constexpr int CMI3_VCEFF_KBDMAPSW = 30;
inline constexpr int CMI3_VCEFF_VIBSW = 31;
inline constexpr int CMI3_VCEFF_TREMSW = 32;
inline constexpr int CMI3_VCEFF_LEVEL2 = 34;
inline constexpr int CMI3_VCEFF_TUNPU = 35;
inline constexpr int CMI3_VCEFF_FILTER2 = 36;
inline constexpr int CMI3_VCEFF_PORTA = 37;
inline constexpr int CMI3_VCEFF_BALANCE = 38;
inline constexpr int CMI3_VCEFF_PORTASW = 39;
inline constexpr int CMI3_VCEFF_GLISSSW = 40;
inline constexpr int CMI3_VCEFF_RATETIMESW = 41;

// Subvoice effect ids overlap the voice ones. 9, 14, 15, 24 and 25 carry the same name in both
// sets, while 10 is "release" for a voice and "fast release" for a subvoice, so the command type
// must decide which set applies.
inline constexpr int CMI3_SVEFF_FASTATT = 5;
inline constexpr int CMI3_SVEFF_HOLDTIME = 6;
inline constexpr int CMI3_SVEFF_DECAY = 7;
inline constexpr int CMI3_SVEFF_SUSLEVEL = 8;
inline constexpr int CMI3_SVEFF_LEVEL = 9;
inline constexpr int CMI3_SVEFF_FASTREL = 10;
inline constexpr int CMI3_SVEFF_KEYLEVEL = 11;
inline constexpr int CMI3_SVEFF_KEYATT = 12;
inline constexpr int CMI3_SVEFF_KEYREL = 13;
inline constexpr int CMI3_SVEFF_RESONANCE = 14;
inline constexpr int CMI3_SVEFF_FILTER0 = 15;
inline constexpr int CMI3_SVEFF_SLOWATT = 16;
inline constexpr int CMI3_SVEFF_SLOWREL = 17;
inline constexpr int CMI3_SVEFF_LOOPDECAY = 23;
inline constexpr int CMI3_SVEFF_TUNOCTSTFINE = 24;
inline constexpr int CMI3_SVEFF_FILTER = 25;
inline constexpr int CMI3_SVEFF_LINATTSW = 26;
inline constexpr int CMI3_SVEFF_ATTSW = 27;
inline constexpr int CMI3_SVEFF_RELSW = 28;
inline constexpr int CMI3_SVEFF_LOOPSW = 29;
inline constexpr int CMI3_SVEFF_SLURSW = 33;
inline constexpr int CMI3_SVEFF_RELLOOPSW = 42;
inline constexpr int CMI3_SVEFF_ALTLOOPSW = 43;

// Patch kinds must stay 1 to 4 in this order as long as InitCMI5 puts each at slot kind minus 1.
inline constexpr int CMI3_PATCH_CONST = 1;
inline constexpr int CMI3_PATCH_CONTROL = 2;
inline constexpr int CMI3_PATCH_SWITCH = 3;
inline constexpr int CMI3_PATCH_FUNC = 4;

// One command: its id, the type of its argument and its display name. The type tells which other
// table, if any, explains the argument.
class cmi3_mpcmdid_s {
 public:
  // The name is taken by value and moved into the member, so a row owns its text; there is no
  // default constructor, hence the optional slots.
  cmi3_mpcmdid_s(int id_, int type_, std::string name_) : id(id_), type(type_), name(std::move(name_)) {}
  int id;
  // One of the CMI3_MPCMDTYPE values from cmi3format.h. They combine a bit mask and a low part:
  // 260 is 256 (entity) + 4.
  int type;
  std::string name;
};

// Names the entity a command acts on, for command types with the entity bit.
class cmi3_mpcmdentity_s {
 public:
  cmi3_mpcmdentity_s(int id_, std::string name_) : id(id_), name(std::move(name_)) {}
  int id;
  std::string name;
};

// Used for both effect tables; the row itself does not record whether it belongs to a voice or a
// subvoice, so that follows from the table it came from.
class cmi3_mpcmdeffect_s {
 public:
  cmi3_mpcmdeffect_s(int id_, std::string name_) : id(id_), name(std::move(name_)) {}
  int id;
  // Holds the text as given; the padding to 21 characters is done by the InitCMI functions, not by
  // the constructor.
  std::string name;
};

// Unlike the other rows this one has no name, only a kind and the size that goes with it.
class cmi3_mpcmdpatch_s {
 public:
  cmi3_mpcmdpatch_s(int kind_, int size_) : kind(kind_), size(size_) {}
  int kind;
  int size;
};

// Empty slots stay empty; each InitCMI fills its table once.
extern std::array<std::optional<cmi3_mpcmdid_s>, 33> cmi3_mpcmdid_list;
// Rows lie in ascending id order from slot 0, and the empty slot comes last, so a search may stop
// at the first empty slot.
extern std::array<std::optional<cmi3_mpcmdentity_s>, 17> cmi3_mpcmdentity_list;
extern std::array<std::optional<cmi3_mpcmdeffect_s>, 33> cmi3_mpcmdvceffect_list;
extern std::array<std::optional<cmi3_mpcmdeffect_s>, 33> cmi3_mpcmdsveffect_list;
// Once built, this table has no empty slot, so a search has to stop at the array's end.
extern std::array<std::optional<cmi3_mpcmdpatch_s>, 4> cmi3_mpcmdpatch_list;

// Builds the command table. Repeated calls are cheap, as each InitCMI function returns when its
// first slot is filled.
void InitCMI1();
// Builds the entity table.
void InitCMI2();
// Builds the voice effect table; the subvoice one needs InitCMI4 as well.
void InitCMI3();
void InitCMI4();
// Builds the patch kind table, the only one filled by fixed slot numbers.
void InitCMI5();

// Prints one line naming a controller number.
void cmi3_printcontroller(int ctrl);

}  // namespace audio
