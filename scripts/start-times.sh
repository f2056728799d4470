#!/usr/bin/env bash
# Start-up figures of a built game: headless start to the first frame (wall and CPU, whole process),
# window start to the first presented frame (under Xvfb; Mesa's llvmpipe without a GPU) and the window's
# peak resident memory over a short game. Medians and ranges of RUNS runs each.
#
#   scripts/start-times.sh [BINARY] [RUNS] [CORE]
#
# The window is timed by a small preload that wraps SDL_GL_SwapWindow, so the game needs no flag of its
# own: it notes the time of the first swap against the moment before the process was started and ends
# the process after FRAMES swaps, reporting the peak resident memory so far.
set -euo pipefail

BIN=${1:-build/release/dummy-arena}
RUNS=${2:-7}
CORE=${3:-11}
FRAMES=${FRAMES:-60}    # the short window game: 60 drawn frames (1 s at 60 Hz; longer pinned to one core)
BIN=$(readlink -f "$BIN")
WORK=$(mktemp -d /tmp/start-times.XXXXXX)
trap 'rm -rf "$WORK"' EXIT

cat >"$WORK/swap.c" <<'C'
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

static double Now(void) {
    struct timespec t;
    clock_gettime(CLOCK_REALTIME, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

int SDL_GL_SwapWindow(void *window) {
    static int (*real)(void *);
    static int swaps;
    if (!real) real = (int (*)(void *))dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
    const int r = real(window);
    const char *out = getenv("START_TIMES_OUT");
    FILE *f = out ? fopen(out, "a") : NULL;
    if (++swaps == 1 && f) fprintf(f, "first %.6f\n", Now() - atof(getenv("START_TIMES_T0")));
    if (swaps >= atoi(getenv("START_TIMES_FRAMES"))) {
        struct rusage u;
        getrusage(RUSAGE_SELF, &u);
        if (f) fprintf(f, "rss_kb %ld\n", u.ru_maxrss), fclose(f);
        _exit(0);
    }
    if (f) fclose(f);
    return r;
}
C
cc -O2 -shared -fPIC -o "$WORK/swap.so" "$WORK/swap.c" -ldl

# median and range of the numbers on stdin
stats() { sort -g | awk '{v[NR]=$1} END {m = NR % 2 ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2; printf "%.3f (%.3f - %.3f, %d runs)", m, v[1], v[NR], NR}'; }

# Headless: a fresh data folder first (pictures drawn and stored), then later starts that find them.
mkdir -p "$WORK/data"
taskset -c "$CORE" "$BIN" --headless --frames 1 --data-dir "$WORK/data" >/dev/null 2>&1
: >"$WORK/headless"
# wall from fork to exit, CPU and peak RSS of the game itself (taskset execs it, so they are its own)
for _ in $(seq "$RUNS"); do
    python3 -c '
import os, sys, time
t = time.monotonic()
pid = os.fork()
if pid == 0:
    fd = os.open(os.devnull, os.O_WRONLY)
    os.dup2(fd, 1); os.dup2(fd, 2)
    os.execvp(sys.argv[1], sys.argv[1:])
_, _, ru = os.wait4(pid, 0)
print("%.4f %.4f %.1f" % (time.monotonic() - t, ru.ru_utime + ru.ru_stime, ru.ru_maxrss / 1024))
' taskset -c "$CORE" "$BIN" --headless --frames 1 --data-dir "$WORK/data" >>"$WORK/headless"
done
echo "headless start, wall s:    $(awk '{print $1}' "$WORK/headless" | stats)"
echo "headless start, CPU s:     $(awk '{print $2}' "$WORK/headless" | stats)"
echo "headless peak RSS, MB:     $(awk '{print $3}' "$WORK/headless" | stats)"

if ! command -v xvfb-run >/dev/null; then
    echo "window: no xvfb-run here"
    exit 0
fi
: >"$WORK/window"
for i in $(seq $((RUNS + 1))); do
    out="$WORK/window.$i"
    # Xvfb is started first, so its own start is not counted.
    xvfb-run -a -s "-screen 0 1280x720x24" bash -c '
        sleep 0.3
        export START_TIMES_OUT="$1" START_TIMES_FRAMES="$2" LD_PRELOAD="$3" START_TIMES_T0=$(date +%s.%N)
        exec taskset -c "$4" "$5" --window 1280x720 --data-dir "$6" >/dev/null 2>&1' _ \
        "$out" "$FRAMES" "$WORK/swap.so" "$CORE" "$BIN" "$WORK/data" || true
    [ "$i" -eq 1 ] && continue  # the first also stores the window's place
    cat "$out" >>"$WORK/window"
done
echo "window start, s:           $(awk '$1 == "first" {print $2}' "$WORK/window" | stats)"
echo "window peak RSS, MB:       $(awk '$1 == "rss_kb" {print $2 / 1024}' "$WORK/window" | stats) over $FRAMES frames"
