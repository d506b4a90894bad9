// Mesa's drivers keep allocations until the process ends and are unloaded by
// eglTerminate, so LeakSanitizer reports them from an unknown module with no
// frame that a suppression could name. Leak checking is off in this binary
// only; the drawing code itself allocates nothing.
extern "C" const char* __asan_default_options();
extern "C" const char* __asan_default_options() {
    return "detect_leaks=0";
}
