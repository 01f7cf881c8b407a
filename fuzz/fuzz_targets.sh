# Sourced by the fuzzing scripts: builds the libFuzzer targets into build-fuzz/ (clang, with
# AddressSanitizer and UndefinedBehaviorSanitizer) and reads fuzz/targets.txt into
# `fuzz_targets` (the names, in order) and `fuzz_max_len` (each target's largest input).
vxl_build_fuzz_targets() {
  if [[ ! -f build-fuzz/build.ninja ]]; then
    CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DVXL_FUZZ=ON -DVXL_WITH_SDL=OFF >&2
  fi
  cmake --build build-fuzz --target fuzz_targets >&2
}

declare -a fuzz_targets=()
declare -A fuzz_max_len=()
while read -r name max_len _; do
  [[ -z "$name" || "$name" == \#* ]] && continue
  fuzz_targets+=("$name")
  fuzz_max_len[$name]=$max_len
done < fuzz/targets.txt

export VXL_FUZZ_DATA_PACK="$PWD/build/run"
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
