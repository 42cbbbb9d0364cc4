/*
 * Moves particles between the live list and the recycle bin by relinking their next and prev
 * fields, while owned_ keeps them allocated, so pointers stay valid until the list is destroyed.
 */
#include "villagemap/Particle3D.h"

namespace villagemap {

Particle3D* Particle3DList::addParticle(double x0, double y0, double z0, double velX, double velY, double velZ) {
  Particle3D* p = recycleBinListFirst;
  if (p) {
    recycleBinListFirst = p->next;
    if (recycleBinListFirst) recycleBinListFirst->prev = nullptr;
    --numInRecycleBin;
    p->pos = {x0, y0, z0};
    p->vel = {velX, velY, velZ};
  } else {
    owned_.push_back(std::make_unique<Particle3D>(x0, y0, z0, velX, velY, velZ));
    p = owned_.back().get();
  }
  p->age = 0;
  p->dead = false;
  p->prev = nullptr;
  p->next = first;
  if (first) first->prev = p;
  first = p;
  ++numOnStage;
  return p;
}

void Particle3DList::recycleParticle(Particle3D* p) {
  if (p->prev)
    p->prev->next = p->next;
  else
    first = p->next;
  if (p->next) p->next->prev = p->prev;
  --numOnStage;
  // From here next leads into the bin, so a loop over the live particles must read next before
  // recycling one.
  p->prev = nullptr;
  p->next = recycleBinListFirst;
  if (recycleBinListFirst) recycleBinListFirst->prev = p;
  recycleBinListFirst = p;
  ++numInRecycleBin;
}

}  // namespace villagemap
