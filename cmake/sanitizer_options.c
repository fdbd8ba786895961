/* Built into every program of the sanitizer build.
 *
 * The leak check at exit walks each thread's dynamic TLS blocks as AddressSanitizer recorded
 * them from __tls_get_addr. With GL drivers and toolkits loaded and unloaded at run time those
 * records go stale, and the walk faults inside the leak checker ("Tracer caught signal 11"),
 * failing a run that leaked nothing. Without the interception the blocks are still found as
 * ordinary heap memory. */
const char* __asan_default_options(void) { return "intercept_tls_get_addr=0"; }
