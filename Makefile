# Every target wraps a CMake preset; `make test` and `make run` also install what is missing.
.PHONY: deps build release test test-asan test-kill soak run demo bench fuzz format clean

deps:
	@bash scripts/install-deps

build: deps
	cmake --preset debug >/dev/null
	cmake --build --preset debug

release: deps
	cmake --preset release >/dev/null
	cmake --build --preset release

test: build
	ctest --preset debug

test-asan: deps
	cmake --preset asan >/dev/null
	cmake --build --preset asan
	ctest --preset asan

# Kills the headless app mid-save a few hundred times; every data file must stay whole (about two minutes).
test-kill: build
	@bash scripts/test-kill build/debug 300

# A simulated day of headless use; memory must stay flat and the log free of errors (a few minutes).
soak: release
	@bash scripts/soak build/release

run: release
	@bash scripts/run build/release

demo: release
	@bash scripts/run build/release --demo

bench: release
	./build/release/bench/quelmar_bench

# Builds every libFuzzer target with clang (scripts/fuzz SECONDS runs them).
fuzz: deps
	@bash scripts/fuzz --build

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build
