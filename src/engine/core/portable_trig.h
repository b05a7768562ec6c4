// The float trigonometry of the whole program, the same bits on every
// platform. glibc's and the browser's C library both round sinf, cosf,
// sincosf, tanf, atan2f, asinf and acosf well, but not alike in the last
// bit, and one bit in a body's pose is enough to part a recorded run from its
// replay or the browser's game from the native one. portable_trig.cpp
// defines these functions for the program, Bullet's calls included, from
// IEEE double arithmetic and square roots only, so every build computes
// them alike (to within half a float ulp of the true value).
#pragma once

namespace eg {

// Does nothing; calling it keeps the definitions in every program that runs
// the simulation, whatever else the linker leaves out.
void usePortableTrig();

}  // namespace eg
