# Sourced by the benchmark scripts that run the built program on a virtual X
# desktop: sets tree, build, program, sim and title, and checks that each
# program (program, sim and the paths given as arguments, relative to the
# build directory) is built and that xvfb-run is there. Exits 1 when
# something is not built, 77 when the benchmark cannot run here.
here="$(cd "$(dirname "$0")" && pwd)"
tree="$(cd "$here/.." && pwd)"
build="${VEK_BUILD:-$tree/build}"
program="$build/app/Test_ModBUS_Vek523"
sim="$build/tests/sim/vek523_sim"
title="Test ModBUS VEK523"

extra=()
for f in "$@"; do extra+=("$build/$f"); done
for f in "$program" "$sim" "${extra[@]}"; do
  [ -x "$f" ] || { echo "$(basename "$0"): $f is not built (set VEK_BUILD to the build directory)" >&2; exit 1; }
done
command -v xvfb-run >/dev/null || { echo "SKIPPED: no xvfb-run" >&2; exit 77; }
unset QT_QPA_PLATFORM
