/*
 * Puts the time scale back to 1, then schedules its own object's removal after TimeToDestroy.
 */
#include "drive/DestroyAfterSomeTime.h"

namespace offroad {

void DestroyAfterSomeTime::start() {
  engine().time().time_scale = 1;
  engine().destroy(&game_object(), TimeToDestroy);
}

}  // namespace offroad
