#!/usr/bin/env bash
# Builds the test configuration (AddressSanitizer + UndefinedBehaviorSanitizer)
# and runs every test through CTest. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh

# Fast checks of the tree, before the build: no include runs against the layer
# order of scripts/layers.txt, docs/README.md lists every note of docs/ and the
# notes name only files and identifiers the tree has (a table row's names in
# that row's own files), no code converts numbers by the locale, no command
# sees more than 1,000 lines of the view's headers, the list of the hooks
# tables' slots in docs/engine-startup.md is the one their headers give, and
# the C++ lines added since the recorded base revision are laid out as
# clang-format says. They work from the file tree where there is no git
# checkout.
python3 scripts/check_layers.py
python3 scripts/check_docs.py
python3 scripts/check_numbers.py
python3 scripts/check_view_headers.py
python3 scripts/list_hooks.py
python3 scripts/check_format.py

build=build/test
jobs=$(nproc)
# The compiler cache keys paths relative to the checkout, so every clone of the
# project on this machine shares one cache.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
export CCACHE_NOHASHDIR=1
# Benchmarks are built in Release by scripts/run.sh; the test build skips them.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DFERRO_SANITIZE=ON -DFERRO_BENCH=OFF
cmake --build "$build" -j "$jobs"

export QT_QPA_PLATFORM=offscreen
# LeakSanitizer's tracer reads the dynamic TLS blocks it learnt of through
# __tls_get_addr; a block of a library unloaded since can name memory that is
# gone, and the tracer crashes at exit ("Tracer caught signal 11"). Without
# that tracking every test still runs leak-checked (docs/building.md).
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:halt_on_error=1:intercept_tls_get_addr=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan-suppressions.txt${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
log="$build/ctest-output.log"

# The readers', writers', exports', file errors' and typed input's tests once more under a
# locale with a decimal comma: each test program takes LC_NUMERIC from the
# environment, so what follows the locale fails here. GTEST_FILTER keeps the
# pass to those suites (a few seconds).
comma_programs='^(dxf|support|entities|commands|api|view|environment|database|geometry|shell|charts|solid|tools|platform_grid|svg|tin)_tests/'
comma_suites='Dxf*:CNumbers*:TextForms*:HatchPattern*:LinetypePatternTest*:LinFileTest*:MTextTest*:MTextFormatTest*'
comma_suites+=':PointsSegments*:PointsFileTest*:PropText*:CurvePropText*:QuickSelectTest*:QuadGridTrans*:GridQuadTest*'
comma_suites+=':DrawingFileTest*:DrawingFileEntities*:EngineSettingsTest*:SvgTest*:BlockSvgPicture*:BlockExportApi*'
comma_suites+=':UnitText*:TypedInput*:NumberText*:DrawCommandsTest.LineTyped*:SettingsTest*:SelPropsTest*:PropWndTest*'
comma_suites+=':ImageMapTest*:MarkupTest*:ViewPortTest*:XYChartTest*:SolidKernel*:ResultGrids*:GridTest*:SvgRasterTest*'
comma_suites+=':OutputCommandsTest.TheRasterFile*:CadEventRunTest.PrintAndRasterExport*:FileSafety*:TinFilesTest*'
# LeakSanitizer's stop-the-world tracer now and then crashes at a process's exit
# after every test in it has passed ("Tracer caught signal 11"), a fault of the
# sanitizer runtime rather than of the code. Only then are the failed test
# programs run once more; any other failure stands. The log, then ctest's own
# arguments.
run_ctest() {
  local out=$1
  shift
  if ctest --test-dir "$build" --output-on-failure -j "$jobs" --timeout 300 "$@" 2>&1 | tee "$out"; then
    return 0
  fi
  if grep -q 'Tracer caught signal 11' "$out" && grep -q 'LeakSanitizer has encountered a fatal error' "$out" \
     && ! grep -qE 'ERROR: (Address|Leak|UndefinedBehavior)Sanitizer|runtime error:|\[  FAILED  \]' "$out"; then
    echo "LeakSanitizer's tracer crashed at exit: running the failed tests once more"
    ctest --test-dir "$build" --output-on-failure --rerun-failed --timeout 300
  else
    return 1
  fi
}
comma_locale() {
  if ! locale -a 2>/dev/null | grep -qiE '^de_DE\.utf-?8$'; then
    echo "no de_DE.UTF-8 locale: scripts/deps.sh makes it" >&2
    return 1
  fi
  echo "Readers, writers, exports and typed input under LC_ALL=de_DE.UTF-8"
  LC_ALL=de_DE.UTF-8 GTEST_FILTER="$comma_suites" run_ctest "$build/ctest-comma-output.log" -R "$comma_programs"
}

run_ctest "$log"
comma_locale
