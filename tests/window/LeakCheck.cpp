// The window tests open real windows on an X server in this process, and the
// system's X, D-Bus and GL libraries keep memory until exit by design; the games
// these tests start run without the leak check for the same reason. Memory errors
// are still caught: only the leak report at exit is off.
extern "C" int __lsan_is_turned_off() { return 1; }
