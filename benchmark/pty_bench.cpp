// Drives a program on a pseudo-terminal of its own and measures it from
// outside: the time and CPU it takes to its first field, its CPU while it
// waits for a key (beside a busy-polling program), and its CPU per step on
// foot beside the floor program's, both stepping at the same time, with the
// time from a key to the first byte of the picture that answers it. Prints
// "name value" lines.
//
//   pty_bench start IDLE_SECONDS GAME BASELINE
//   pty_bench beside ROUNDS STEPS GAME FLOOR
//   pty_bench run PROGRAM [ARGUMENTS...]    (runs it to its end, output dropped)
#include <poll.h>
#include <sched.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

[[noreturn]] void die(const std::string& why) {
  std::fprintf(stderr, "pty_bench: %s\n", why.c_str());
  std::exit(2);
}

struct Child {
  pid_t pid = -1;
  int terminal = -1;
  std::string output;
  Clock::time_point started;
};

Child launch(char** argv) {
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  Child child;
  child.started = Clock::now();
  child.pid = forkpty(&child.terminal, nullptr, nullptr, &size);
  if (child.pid < 0) die("forkpty failed");
  if (child.pid == 0) {
    setenv("TERM", "xterm-256color", 1);
    setenv("LANG", "C.UTF-8", 1);
    execvp(argv[0], argv);
    std::perror(argv[0]);
    _exit(127);
  }
  return child;
}

// Reads what the program writes until it has been quiet for quietMs; false
// when it ended.
bool drain(Child& child, int quietMs) {
  for (;;) {
    pollfd watched{child.terminal, POLLIN, 0};
    if (poll(&watched, 1, quietMs) == 0) return true;
    char bytes[65536];
    const ssize_t got = read(child.terminal, bytes, sizeof bytes);
    if (got <= 0) return false;
    child.output.append(bytes, static_cast<std::size_t>(got));
  }
}

// The printable text of a terminal byte stream: escape sequences, control
// codes and blanks left out, so that text drawn in pieces reads as one word.
std::string visibleText(const std::string& bytes) {
  std::string text;
  for (std::size_t at = 0; at < bytes.size(); ++at) {
    const unsigned char byte = static_cast<unsigned char>(bytes[at]);
    if (byte == 0x1b && at + 1 < bytes.size()) {
      const char kind = bytes[++at];
      if (kind == '[') {
        while (at + 1 < bytes.size() && !(bytes[at + 1] >= 0x40 && bytes[at + 1] <= 0x7e)) ++at;
        ++at;
      } else if (kind == ']') {
        while (at + 1 < bytes.size() && bytes[at + 1] != '\a' && bytes[at + 1] != 0x1b) ++at;
        ++at;
      } else if (kind == '(' || kind == ')' || kind == '#') {
        ++at;
      }
      continue;
    }
    if (byte > 0x20) text += static_cast<char>(byte);
  }
  return text;
}

// Reads until the text shows up; the time it took.
double readUntilShown(Child& child, const std::string& text, double timeoutSeconds) {
  const auto start = Clock::now();
  while (visibleText(child.output).find(text) == std::string::npos) {
    if (secondsSince(start) > timeoutSeconds) die("no \"" + text + "\" within the time");
    if (!drain(child, 50) && visibleText(child.output).find(text) == std::string::npos) die("the program ended");
  }
  return secondsSince(start);
}

// CPU time of every thread of the process as the scheduler counts it.
double cpuSeconds(pid_t pid) {
  double nanoseconds = 0;
  std::error_code ignored;
  for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task", ignored)) {
    std::ifstream stat(task.path() / "schedstat");
    double taskNanoseconds = 0;
    if (stat >> taskNanoseconds) nanoseconds += taskNanoseconds;
  }
  return nanoseconds / 1e9;
}

void stop(Child& child) {
  kill(child.pid, SIGTERM);
  while (drain(child, 100)) {
  }
  waitpid(child.pid, nullptr, 0);
  close(child.terminal);
}

void send(Child& child, const std::string& key) {
  if (write(child.terminal, key.data(), key.size()) != static_cast<ssize_t>(key.size())) die("cannot type");
}

// The field is up once the money line shows.
constexpr const char* fieldShown = "PENIZE$500";
const std::string right = "\x1bOC";
const std::string left = "\x1bOD";

int startFigures(double idleSeconds, char* game, char* baseline) {
  char* gameArgs[] = {game, nullptr};
  Child child = launch(gameArgs);
  readUntilShown(child, fieldShown, 60);
  const double wall = secondsSince(child.started);
  const double cpu = cpuSeconds(child.pid);
  drain(child, 300);
  std::printf("calibration_wall_s %.3f\ncalibration_cpu_s %.4f\n", wall, cpu);

  char* baselineArgs[] = {baseline, nullptr};
  Child busy = launch(baselineArgs);
  const auto start = Clock::now();
  const double gameBefore = cpuSeconds(child.pid);
  const double busyBefore = cpuSeconds(busy.pid);
  while (secondsSince(start) < idleSeconds) {
    drain(child, 100);
    drain(busy, 100);
  }
  const double elapsed = secondsSince(start);
  std::printf("idle_seconds %.3f\nidle_game_cpu_s %.6f\nidle_baseline_cpu_s %.6f\n", elapsed,
              cpuSeconds(child.pid) - gameBefore, cpuSeconds(busy.pid) - busyBefore);
  std::ifstream status("/proc/" + std::to_string(child.pid) + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmRSS:", 0) == 0) std::printf("rss_kb %ld\n", std::atol(line.c_str() + 6));
  }
  stop(busy);
  stop(child);
  return 0;
}

// The processors to pin the driver and the two programs to: the last three
// this process may use, or none when it may use fewer.
std::vector<int> processors() {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  std::vector<int> usable;
  if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return usable;
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
    if (CPU_ISSET(cpu, &allowed)) usable.push_back(cpu);
  }
  if (usable.size() < 3) return {};
  return {usable.end() - 3, usable.end()};
}

void pin(pid_t pid, int cpu) {
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(cpu, &one);
  sched_setaffinity(pid, sizeof one, &one);
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void printSpread(const char* name, std::vector<double> values) {
  std::sort(values.begin(), values.end());
  std::printf("%s_min %.4f\n%s_median %.4f\n%s_max %.4f\n", name, values.front(), name, median(values), name,
              values.back());
}

// Both programs step at the same time, each pinned to a processor of its
// own (swapped every round), a key every gap after the last answer, so that
// each waits for the key as a player's program does. Per round: the CPU per
// step of each and their ratio.
int stepsBeside(int rounds, int steps, char* game, char* floor) {
  using namespace std::chrono_literals;
  char* gameArgs[] = {game, nullptr};
  char* floorArgs[] = {floor, nullptr};
  Child player = launch(gameArgs);
  Child bare = launch(floorArgs);
  readUntilShown(player, fieldShown, 60);
  readUntilShown(bare, "ready", 10);
  send(player, right);  // out of the bank onto the surface row
  drain(player, 200);
  const std::vector<int> cpus = processors();
  if (!cpus.empty()) pin(0, cpus[0]);
  constexpr auto gap = 70ms;  // the pause of a step on foot is 50 ms
  std::vector<double> gameSteps, floorSteps, ratios, latencies;
  std::size_t bytes = 0;
  for (int round = 0; round < rounds; ++round) {
    if (!cpus.empty()) {
      pin(player.pid, cpus[1 + round % 2]);
      pin(bare.pid, cpus[2 - round % 2]);
    }
    drain(player, 100);
    drain(bare, 100);
    const double gameBefore = cpuSeconds(player.pid);
    const double floorBefore = cpuSeconds(bare.pid);
    for (int step = 0; step < steps; ++step) {
      const std::string& key = step % 2 == 0 ? right : left;
      const std::size_t before = player.output.size();
      const auto typed = Clock::now();
      send(player, key);
      send(bare, key);
      for (Child* child : {&player, &bare}) {
        pollfd watched{child->terminal, POLLIN, 0};
        if (poll(&watched, 1, 5000) != 1) die("no answer to a step");
        if (child == &player) latencies.push_back(secondsSince(typed));
      }
      while (Clock::now() < typed + gap) {
        drain(player, 5);
        drain(bare, 5);
      }
      bytes += player.output.size() - before;
    }
    const double gameStep = (cpuSeconds(player.pid) - gameBefore) / steps * 1e6;
    const double floorStep = (cpuSeconds(bare.pid) - floorBefore) / steps * 1e6;
    gameSteps.push_back(gameStep);
    floorSteps.push_back(floorStep);
    ratios.push_back(gameStep / floorStep);
  }
  std::printf("step_rounds %d\nstep_steps %d\nstep_pinned %d\n", rounds, steps, cpus.empty() ? 0 : 1);
  printSpread("step_game_us", gameSteps);
  printSpread("step_floor_us", floorSteps);
  printSpread("step_ratio", ratios);
  std::sort(latencies.begin(), latencies.end());
  std::printf("step_latency_median_ms %.3f\nstep_latency_max_ms %.3f\nstep_bytes %.1f\n",
              latencies[latencies.size() / 2] * 1e3, latencies.back() * 1e3,
              static_cast<double>(bytes) / (static_cast<double>(rounds) * steps));
  stop(bare);
  stop(player);
  return 0;
}

int runToEnd(char** argv) {
  Child child = launch(argv);
  while (drain(child, 1000)) {
  }
  int status = 0;
  waitpid(child.pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

}  // namespace

int main(int argc, char** argv) {
  signal(SIGPIPE, SIG_IGN);
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "start" && argc == 5) return startFigures(std::atof(argv[2]), argv[3], argv[4]);
  if (command == "beside" && argc == 6) return stepsBeside(std::atoi(argv[2]), std::atoi(argv[3]), argv[4], argv[5]);
  if (command == "run" && argc >= 3) return runToEnd(argv + 2);
  std::fprintf(stderr, "usage: pty_bench start IDLE_SECONDS GAME BASELINE | beside ROUNDS STEPS GAME FLOOR | run PROGRAM...\n");
  return 2;
}
