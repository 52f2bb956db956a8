# Every target wraps a CMake preset; `make test` and `make run` also install what is missing.
.PHONY: deps build release test test-asan run demo bench format clean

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

run: release
	@bash scripts/run build/release

demo: release
	@bash scripts/run build/release --demo

bench: release
	./build/release/bench/quelmar_bench

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf build
