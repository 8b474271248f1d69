// The attributes of clang's thread-safety analysis (-Wthread-safety): which lock guards a
// member, which a function needs held, which a type is. Other compilers see nothing.
#pragma once

#if defined(__clang__)
#define MOJO_TSA(x) __attribute__((x))
#else
#define MOJO_TSA(x)
#endif

#define CAPABILITY(name) MOJO_TSA(capability(name))
#define SCOPED_CAPABILITY MOJO_TSA(scoped_lockable)
#define GUARDED_BY(lock) MOJO_TSA(guarded_by(lock))
#define PT_GUARDED_BY(lock) MOJO_TSA(pt_guarded_by(lock))
#define REQUIRES(...) MOJO_TSA(requires_capability(__VA_ARGS__))
#define ACQUIRE(...) MOJO_TSA(acquire_capability(__VA_ARGS__))
#define RELEASE(...) MOJO_TSA(release_capability(__VA_ARGS__))
#define TRY_ACQUIRE(...) MOJO_TSA(try_acquire_capability(__VA_ARGS__))
#define EXCLUDES(...) MOJO_TSA(locks_excluded(__VA_ARGS__))
#define ASSERT_CAPABILITY(lock) MOJO_TSA(assert_capability(lock))
#define RETURN_CAPABILITY(lock) MOJO_TSA(lock_returned(lock))
#define NO_THREAD_SAFETY_ANALYSIS MOJO_TSA(no_thread_safety_analysis)
