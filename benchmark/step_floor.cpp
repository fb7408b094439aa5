// The least a step on foot costs a terminal program, for ./bench to set the
// game beside: for each key, a poll that waits for it, its read, one write of
// the 10 bytes the game sends for that step, and a sleep to the end of the
// step's pause. The terminal is put in raw mode once, before "ready".
//
//   step_floor [PAUSE_MILLISECONDS]    (50, the pause of a step on foot)
#include <poll.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace {

// What the game writes for a step right and a step left along the surface.
constexpr char stepRight[] = "\x1b[2D  \xe2\x99\xa6 ";
constexpr char stepLeft[] = "\x1b[4D\xe2\x99\xa6   ";
constexpr char ready[] = "ready\r\n";

timespec after(long nanoseconds) {
  timespec end{};
  clock_gettime(CLOCK_MONOTONIC, &end);
  end.tv_nsec += nanoseconds;
  end.tv_sec += end.tv_nsec / 1'000'000'000L;
  end.tv_nsec %= 1'000'000'000L;
  return end;
}

}  // namespace

int main(int argc, char** argv) {
  static_assert(sizeof stepRight - 1 == 10 && sizeof stepLeft - 1 == 10);
  const long pause = (argc > 1 ? std::atol(argv[1]) : 50) * 1'000'000L;
  termios saved{};
  tcgetattr(STDIN_FILENO, &saved);
  termios raw = saved;
  cfmakeraw(&raw);
  tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  if (write(STDOUT_FILENO, ready, std::strlen(ready)) < 0) return 1;
  char key[64];
  for (;;) {
    pollfd input{STDIN_FILENO, POLLIN, 0};
    if (poll(&input, 1, -1) < 0) continue;
    const ssize_t count = read(STDIN_FILENO, key, sizeof key);
    if (count <= 0) break;
    const char* step = key[count - 1] == 'D' ? stepLeft : stepRight;
    const timespec end = after(pause);
    if (write(STDOUT_FILENO, step, 10) != 10) break;
    clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &end, nullptr);
  }
  tcsetattr(STDIN_FILENO, TCSANOW, &saved);
  return 0;
}
