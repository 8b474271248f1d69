# The limits every fuzz run holds a target to (sourced by tools/run_fuzz.sh and
# tools/fuzz_explore.sh): an input that takes longer, or a process that grows past them, fails.
FUZZ_LIMITS=(-timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=512 -print_final_stats=0)
