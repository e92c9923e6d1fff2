// Under AddressSanitizer a request for more memory than it can give aborts
// the program by default; the writer's tests check that such a request fails
// with std::bad_alloc and a reason, as it does without the sanitizer. The
// environment's ASAN_OPTIONS still override this default.
#if defined(__SANITIZE_ADDRESS__)
extern "C" const char* __asan_default_options() {
    return "allocator_may_return_null=1";
}
#endif
