// The libraries SDL loads and unloads at run time (X11, D-Bus, Mesa) keep
// allocations LeakSanitizer cannot attribute once they are unloaded; the game
// code itself is leak-checked by the headless tests.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }
