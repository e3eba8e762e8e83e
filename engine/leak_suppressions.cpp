// The one list of leaks the sanitizer build excuses: memory that libraries below the engine lose
// once a process, where no shutdown call frees it. The fast unwinder cannot see past a library's
// own frames, so each library is excused whole; a leak of the game's or the engine's own is still
// reported. Every program is linked with this file (see CMakeLists.txt).
//
// - fontconfig 2.14 loses a few bytes while parsing its configuration files, whatever the caller
//   does (the patterns engine/fonts.cpp makes are destroyed on every path).
// - libdbus loses a buffer (1032 bytes) when SDL looks for the session bus and none can be started,
//   as on a machine without a desktop session; SDL 2.26 calls no dbus_shutdown when it quits.

#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n"
           "leak:libdbus-1.so\n";
}
#endif
