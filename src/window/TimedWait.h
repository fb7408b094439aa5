#pragma once

#include <chrono>

namespace morvidan {

// How long SDL's event wait may block of the time left in a timed wait, in
// milliseconds; 0 once the rest is to be slept. SDL counts whole milliseconds
// on a millisecond clock and may end a wait up to one early or late, and the
// kernel lets it run later in proportion to its length, so it stops a margin
// short of the deadline; the next look takes most of what is left again.
int eventWaitMilliseconds(std::chrono::nanoseconds left);

}  // namespace morvidan
