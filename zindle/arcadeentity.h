// Value records of arcade actors: Entity (position, value, health and an armour buffer that
// absorbs attacks) and the lighter SmallEntity. Library classes; nothing in the game uses them.
#pragma once

namespace zindle {

class Entity {
 public:
  Entity() = default;
  // Stores its arguments shifted: the Int is not used, the third argument (truncated) is the
  // Id, and x, y, z, value follow; Param stays 0. Add stores the same seven in order.
  Entity(float code, int ignored, float id, float x, float y, float z, float value);
  void Add(float code, int id, float x, float y, float z, float value, float param);

  void ModifyHealth(float amount) { Health += amount; }
  // Damage is taken from the armour first; once the armour reaches -1 or below, the overflow
  // comes off the health and the armour is 0 again.
  void Attack(float damage);
  // Copies X, Y, Z and every field from Param to Id.
  void Copy(const Entity& other);

  float X = 0, Y = 0, Z = 0;
  float ReserveA = 0, ReserveB = 0, ReserveC = 0;
  float Param = 0;
  float ReserveD = 0;
  float Value = 0;
  float Factor = 0;
  int Code = 0;
  int Counter = 0;
  int Link = 0;
  float ReserveE = 0, ReserveF = 0;
  float Health = 0;
  float Armour = 0;
  int Id = 0;
};

class SmallEntity {
 public:
  SmallEntity() = default;
  SmallEntity(float x, float y, float z, float w1, float w2, float w3);
  // As the constructor, but the Reserve fields are left as they are.
  void Add(float x, float y, float z, float w1, float w2, float w3);
  void Copy(const SmallEntity& other);

  float X = 0, Y = 0, Z = 0;
  float ReserveA = 0, ReserveB = 0, ReserveC = 0;
  float W3 = 0, W2 = 0, W1 = 0;
};

// Kept for the toolkit's callers that name it; it holds nothing.
class AcradeEntity {};

}  // namespace zindle
