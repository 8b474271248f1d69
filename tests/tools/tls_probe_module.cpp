// A loaded library with a thread-local of its own: glibc gives each thread's copy a 16-byte
// heap block on its first use.
extern "C" {
thread_local long tlsProbe[2];
long* TouchTlsProbe() {
  ++tlsProbe[0];
  return tlsProbe;
}
}
