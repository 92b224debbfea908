/* Linked into the sanitizer build's programs only (make sanitize): libraries are never unloaded.
 * The GL stack is closed at exit before LeakSanitizer looks, which leaves its leaks without a
 * library name to match in scripts/sanitize-leaks.supp. */
int dlclose(void* handle) {
    (void)handle;
    return 0;
}
