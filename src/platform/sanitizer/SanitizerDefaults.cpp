// Options of the sanitizer builds, linked into every program of such a build (the program, the
// tool, the tests and the benchmarks), so that they hold whoever starts the program.
// Allocations that system libraries keep for the life of the process are not ours to free.

#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfbclient\n"
           "leak:libtommath\n"
           "leak:libfontconfig\n"
           "leak:libdbus\n"
           "leak:libglib\n"
           "leak:libgobject\n"
           "leak:libxkbcommon\n"
           "leak:libQt6Gui\n"
           "leak:libQt6Core\n"
           "leak:libQt6Widgets\n"
           "leak:libQt6XcbQpa\n"
           "leak:libqxcb\n"
           "leak:libqoffscreen\n";
}

// intercept_tls_get_addr=0: up to GCC 13 the runtime's __tls_get_addr hook takes an ordinary
// dynamic TLS block that happens to sit at a certain page offset for an old glibc header and
// reads the words before it; at exit the leak checker's tracer then dies on that address
// ("Tracer caught signal 11") although the program has ended well. glibc allocates dynamic TLS
// with malloc, so the leak checker still finds what it holds.
extern "C" const char* __asan_default_options()
{
    return "detect_leaks=1:abort_on_error=0:intercept_tls_get_addr=0";
}
#endif

extern "C" const char* __ubsan_default_options()
{
    return "print_stacktrace=1:halt_on_error=1";
}
