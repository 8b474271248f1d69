/*
 * Fills, copies and damages plain actor records whose fields are all public.
 */
#include "zindle/arcadeentity.h"

#include "platform/maths.h"

namespace zindle {

Entity::Entity(float code, int /*ignored*/, float id, float x, float y, float z, float value)
    : X(x), Y(y), Z(z), Value(value), Factor(1.0f), Code(mojo::Trunc(code)), Link(-1), Id(mojo::Trunc(id)) {}

// Resets the record for reuse but leaves Health, Armour and the remaining Reserve fields as they
// were.
void Entity::Add(float code, int id, float x, float y, float z, float value, float param) {
  X = x;
  Y = y;
  Z = z;
  Param = param;
  ReserveD = 0;
  Value = value;
  Factor = 1.0f;
  Code = mojo::Trunc(code);
  Counter = 0;
  Link = -1;
  Id = id;
}

void Entity::Attack(float damage) {
  Armour -= damage;
  // With armour 2 and health 10, damage 5 leaves armour -3, so health drops to 7. Damage 2.5
  // leaves armour at -0.5 and health untouched.
  if (Armour <= -1.0f) {
    Health += Armour;
    Armour = 0;
  }
}

// ReserveA, ReserveB and ReserveC are not copied and keep the target's values.
void Entity::Copy(const Entity& other) {
  X = other.X;
  Y = other.Y;
  Z = other.Z;
  Param = other.Param;
  ReserveD = other.ReserveD;
  Value = other.Value;
  Factor = other.Factor;
  Code = other.Code;
  Counter = other.Counter;
  Link = other.Link;
  ReserveE = other.ReserveE;
  ReserveF = other.ReserveF;
  Health = other.Health;
  Armour = other.Armour;
  Id = other.Id;
}

SmallEntity::SmallEntity(float x, float y, float z, float w1, float w2, float w3)
    : X(x), Y(y), Z(z), W3(w3), W2(w2), W1(w1) {}

void SmallEntity::Add(float x, float y, float z, float w1, float w2, float w3) {
  X = x;
  Y = y;
  Z = z;
  W1 = w1;
  W2 = w2;
  W3 = w3;
}

void SmallEntity::Copy(const SmallEntity& other) {
  X = other.X;
  Y = other.Y;
  Z = other.Z;
  W1 = other.W1;
  W2 = other.W2;
  W3 = other.W3;
}

}  // namespace zindle
