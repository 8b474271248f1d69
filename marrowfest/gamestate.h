// The game's state: the sprite definitions and the sprite table, the room being played,
// the world, the progress of a game, the hero and the particle pool, in fixed-size arrays
// allocated once. GameState also holds the rules that need no window (placement, sorting,
// world and room building, movement); what they set off in sound, pages and particles
// goes out through GameHooks.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

namespace zindle {
class FontMap;
}

namespace my2dApp {

inline constexpr int SPRITE_MAX = 128;
inline constexpr int PARTICLE_MAX = 128;
inline constexpr int ROOM_CELLS = 10;   // a room is 10 x 10 cells
inline constexpr int CELL_UNITS = 16;   // world units per cell
inline constexpr int WORLD_ROOMS = 16;  // the world is 16 x 16 rooms
inline constexpr int RAIN_DROPS = 64;
inline constexpr int RUNE_COUNT = 5;
inline constexpr int ALTAR_ROOM_X = 4, ALTAR_ROOM_Y = 7;

// Where the runes laid on the altar stand (world position and sprite type), rune 0..4.
struct AltarRune {
  int x, y, type;
};
inline constexpr auto ALTAR_RUNES =
    std::to_array<AltarRune>({{75, 115, 200}, {110, 105, 201}, {110, 65, 202}, {75, 55, 203}, {45, 80, 204}});
static_assert(ALTAR_RUNES.size() == RUNE_COUNT);

// The rooms the key lies in, one picked at random by a new game, by the key's pickup and by
// a key left waiting too long (GameState::RandomKey).
struct KeyRoom {
  int x, y;
};
inline constexpr auto KEY_ROOMS = std::to_array<KeyRoom>({{14, 12}, {15, 12}, {13, 14}, {14, 15}, {15, 15}});

// A step of one unit by direction code: 0 right (+x), 1 down (+y), 2 left, 3 up. A sprite's
// direction outside the table names none.
struct DirStepRow {
  int dx, dy;
};
inline constexpr auto DIR_STEPS = std::to_array<DirStepRow>({{1, 0}, {0, 1}, {-1, 0}, {0, -1}});
inline constexpr bool DirNamed(int dir) { return dir >= 0 && dir < int(DIR_STEPS.size()); }

// Sprite classes.
inline constexpr int ClassFree = -1;
inline constexpr int ClassPlayer = 0;
inline constexpr int ClassFurniture = 1;
inline constexpr int ClassWall = 2;
inline constexpr int ClassMonster = 3;
inline constexpr int ClassSpare = 4;
inline constexpr int ClassPickup = 5;
inline constexpr int ClassShot = 6;
inline constexpr int ClassSolid = 7;
inline constexpr int ClassDecor = 8;

// World-map layers.
inline constexpr int LAYER_PRISTINE = 2;
inline constexpr int LAYER_WORLD = 5;
inline constexpr int LAYER_CONTENT = 6;
inline constexpr int LAYER_EXTRAS = 7;
inline constexpr int MAP_LAYERS_NEEDED = 8;

struct SpriteDefs {
  std::array<int, SPRITE_MAX> DefGlyph{}, DefCellsW{}, DefCellsH{}, DefPixelW{}, DefPixelH{};
  std::array<float, SPRITE_MAX> DefFootW{}, DefFootD{}, DefFootX{}, DefFootY{};
  int DefLast = -1;
  int DefBig = 0, DefBlock = 1, DefSmall = 2, DefFlapLeft = 3, DefFlapRight = 4, DefTall = 5, DefWide = 6,
      DefTiny = 7;

  // Appends a definition and returns its index (-1 once the table is full).
  int CreateSprite(int glyph, int cellsW, int cellsH, int footW, int footD);
  // The eight definitions the game uses, in their fixed order.
  void CreateStandard();
};

struct SpriteTable {
  std::array<int, SPRITE_MAX> SpriteDef{}, SpritePhase{}, SpriteType{}, SpriteClass{}, SpriteDir{},
      SpriteDX{}, SpriteDY{};
  std::array<float, SPRITE_MAX> SpriteX{}, SpriteY{};
  std::array<int, SPRITE_MAX> SpriteHeight{};
  std::array<float, SPRITE_MAX> SpriteScreenX{}, SpriteScreenY{};
  std::array<int, SPRITE_MAX> SpriteBoxX1{}, SpriteBoxY1{}, SpriteBoxX2{}, SpriteBoxY2{};
  std::array<int, SPRITE_MAX> SpriteOrder{};
  int SpriteLast = -1;
  int HeroSlot = 0;
  int ShotSlot = -1;
  int PinataSlot = -1;
  int FlapSlotLeft = -1, FlapSlotRight = -1;
  int MonsterCount = 0;

  static bool InTable(int slot) { return slot >= 0 && slot < SPRITE_MAX; }
  // A live sprite in 0..SpriteLast.
  bool Live(int slot) const { return slot >= 0 && slot <= SpriteLast && SpriteClass[slot] > ClassFree; }
};

// A 16 x 16 world of flags, indexed [room x, room y].
struct WorldFlags {
  std::array<bool, WORLD_ROOMS * WORLD_ROOMS> cells{};
  static bool InWorld(int x, int y) { return x >= 0 && x < WORLD_ROOMS && y >= 0 && y < WORLD_ROOMS; }
  bool Get(int x, int y) const { return InWorld(x, y) && cells[x + y * WORLD_ROOMS]; }
  void Set(int x, int y, bool v) {
    if (InWorld(x, y)) cells[x + y * WORLD_ROOMS] = v;
  }
  void Fill(bool v) { cells.fill(v); }
};

struct RoomState {
  // Cell grids of the room being played, indexed [cell x, cell y] at i + j * 10.
  std::array<uint8_t, ROOM_CELLS * ROOM_CELLS> BlockGrid{};
  std::array<int16_t, ROOM_CELLS * ROOM_CELLS> FloorGrid{};
  int ProbeX1 = 0, ProbeX2 = 0, ProbeY1 = 0, ProbeY2 = 0;

  WorldFlags RoomVisited, RoomUnseen;
  int ManStartX = 24, ManStartY = 16;
  int SafeRoomX = 0, SafeRoomY = 0;
  int TemplateLayer = 0, TemplateX = 0, TemplateY = 0;
  int RoomX = 0, RoomY = 0;
  int MapX = 0, MapY = 0;
  int RoomKind = 0, RoomColor = 0, RoomShade = 0;
  bool Raining = false;
  std::array<float, RAIN_DROPS> RainX{}, RainY{};
  int FlashFrames = 0;
  int TrapTicks = 0;

  static bool InRoom(int i, int j) { return i >= 0 && i < ROOM_CELLS && j >= 0 && j < ROOM_CELLS; }
  // Outside the room nothing can enter and the floor is flat.
  int Block(int i, int j) const { return InRoom(i, j) ? BlockGrid[i + j * ROOM_CELLS] : 255; }
  void SetBlock(int i, int j, int v) {
    if (InRoom(i, j)) BlockGrid[i + j * ROOM_CELLS] = uint8_t(v);
  }
  int Floor(int i, int j) const { return InRoom(i, j) ? FloorGrid[i + j * ROOM_CELLS] : 0; }
  void SetFloor(int i, int j, int v) {
    if (InRoom(i, j)) FloorGrid[i + j * ROOM_CELLS] = int16_t(v);
  }
};

struct ProgressState {
  static constexpr float START_TIME = 30710.0f;
  static constexpr int START_HEALTH = 1000;

  float TimeLeft = START_TIME;
  int Health = 0;
  int LastHealth = 0;
  int RuneTaken = 0;
  int RuneDrop = 0, RuneAltarY = 0, RuneAltarX = 0;
  int RunesLeft = 0;
  std::array<int, 6> RuneOnAltar{}, RuneRoomX{}, RuneRoomY{};
  float KeyTimer = -1.0f;
  int KeyRoomX = 0, KeyRoomY = 0;
  int EventCode = 1;
  int FiestaRooms = -1;
  int PinataTicks = -1;
  int FallDepth = 0;
  int JawOffset = 0;
  int ShakeAmount = 0;
  int BorderColor = 0;
  bool BorderStripes = true;

  // The clock, health, border, shake, fall and pinata as a new game starts them; a game
  // continued after game over starts from them too.
  void StartValues() {
    TimeLeft = START_TIME;
    Health = START_HEALTH;
    LastHealth = START_HEALTH;
    BorderColor = 0;
    ShakeAmount = 0;
    FallDepth = -1;
    PinataTicks = 0;
  }
};

struct HeroState {
  int HeroSpeed = 2;
  int WalkFrame = 0;
  bool HeroWading = false;
  int FootNote = 60;
  bool HeroMoving = false;
};

struct ParticleState {
  int ParticlesAlive = 0;
  int ParticleCount = 0;
  float ParticleGravity = 1.8f;
  std::array<float, PARTICLE_MAX> ParticleDrag{}, ParticleX{}, ParticleY{};
  std::array<int, PARTICLE_MAX> ParticleLife{};
  std::array<float, PARTICLE_MAX> ParticleAngle{}, ParticleSize{};
  std::array<int, PARTICLE_MAX> ParticleChar{};
  std::array<float, PARTICLE_MAX> ParticleDX{}, ParticleDY{}, ParticleSpin{}, ParticleGrow{};
};

// What the rules set off outside the state. An empty hook is skipped, as every sound
// operation is skipped when the game runs without sound.
struct GameHooks {
  std::function<void()> StopSection;   // the playing song section stops (fiesta over)
  std::function<void()> RoomSound;     // a room has been built
  std::function<void()> PickupSound;   // the hero takes something
  std::function<void()> HurtSound;     // a monster hurts the hero
  std::function<void()> ShotSoundOff;  // the shot's sound ends with it
  std::function<void()> RuneScene;     // a rune was taken: the rune scene starts
  std::function<void()> PinataScene;   // the pinata burst: its scene starts
  std::function<void(int count, int life, int kind, int glyph)> SetupParticles;
  std::function<int64_t()> PageTicks;  // ticks since the page was entered (0 without)
};

struct GameState {
  SpriteDefs Defs;
  SpriteTable Sprites;
  RoomState Room;
  ProgressState Progress;
  HeroState Hero;
  ParticleState Particles;
  std::shared_ptr<zindle::FontMap> WorldMap;
  GameHooks Hooks;

  // The definitions and the hero (slot 0); run once, after the random generator is seeded.
  void Setup();

  // --- sprite table ------------------------------------------------------------------
  // Adds a sprite and returns its slot, or -1 (second live flap of a kind, full table).
  int AddSprite(int x, int y, int cls, int def, int type, int dx, int dy);
  // Projection and footprint of a sprite from its position and definition.
  void PlaceSprite(int slot);
  void SortSprites();

  // --- world map cells, checked: outside the map they read 0 and ignore writes --------
  int MapCode(int layer, int x, int y) const;
  int MapColor(int layer, int x, int y) const;
  void SetMapCode(int layer, int x, int y, int code);
  void SetMapColor(int layer, int x, int y, int colour);
  bool MapUsable() const;

  // --- world and room building -------------------------------------------------------
  void GameInit(bool startRoom);
  void GetStart();
  void RandomKey();
  void CreateMap(int x, int y, bool placeHero);
  // The template code of a cell of the built room (0 outside the room).
  int TemplateCode(int i, int j) const;

  // --- movement, collisions and pickups ------------------------------------------------
  bool CheckMove(int dx, int dy, int slot);
  void CheckSkullMove(int slot);
  bool CheckMapPos(int slot);
  bool MoveSpriteDir(int dx, int dy, int slot);
  bool MoveSprite(int slot);
  bool MoveSprite(int x, int y, int slot);
  bool MoveMonsterDir(int dx, int dy, int slot);
  bool MoveMonsterSprite(int slot);
  bool CheckMonsterCanMove(int x, int y, int slot);
  void SpriteRandomDir(int slot);
  void SpriteAttractDir(int slot, int target);
  // The probe box meets a sprite's box (inclusive at both ends).
  bool ProbeMeets(int slot) const;

 private:
  void PlaceRunes(bool startRoom);
  // Leaving the room at (x, y) would cross the world's edge.
  bool LeavesWorld(float x, float y) const;
  void ClearContent();
  bool BuildCell(int i, int j, bool placeHero);  // false: the hero left for another room
};

}  // namespace my2dApp
