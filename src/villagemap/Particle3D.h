// The particles of the village's fireworks: a point in space with a velocity, an age and the
// envelope of its brightness, linked into the list that holds it; and that list, which keeps the
// live particles and a recycle bin of dead ones that are used again, so that a running effect
// allocates nothing once it has warmed up.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace villagemap {

struct Point3D {
  double x = 0, y = 0, z = 0;
  Point3D clone() const { return *this; }
};

struct Particle3D {
  Particle3D(double x0 = 0, double y0 = 0, double z0 = 0, double velX = 0, double velY = 0, double velZ = 0)
      : pos{x0, y0, z0}, vel{velX, velY, velZ} {}

  double size = 1;
  uint32_t color = 0xFFFFFF;
  Point3D pos, vel, accel;
  double airResistanceFactor = 0.03;
  /// In frames.
  double age = 0;
  double lifeSpan = 0;
  Particle3D* next = nullptr;
  Particle3D* prev = nullptr;
  double envelopeTime1 = 0, envelopeTime2 = 0, envelopeTime3 = 0;
  double paramInit = 0, paramHold = 0, paramLast = 0;
  bool dead = false;
};

class Particle3DList {
 public:
  Particle3DList() = default;
  Particle3DList(const Particle3DList&) = delete;
  Particle3DList& operator=(const Particle3DList&) = delete;

  /// A live particle at that place and speed, age 0: the head of the recycle bin (its other
  /// fields as they were, for the caller to set) or a new one; it joins the head of the list.
  Particle3D* addParticle(double x0, double y0, double z0, double velX, double velY, double velZ);
  /// Unlinks the particle from the live list and puts it at the head of the bin.
  void recycleParticle(Particle3D* particle);

  Particle3D* first = nullptr;
  Particle3D* recycleBinListFirst = nullptr;
  int numOnStage = 0;
  int numInRecycleBin = 0;

 private:
  std::vector<std::unique_ptr<Particle3D>> owned_;
};

}  // namespace villagemap
