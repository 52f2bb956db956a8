# Every target wraps a CMake preset; `make test` and `make run` also install what is missing.
.PHONY: deps web-deps build release test test-asan test-kill soak run demo bench fuzz fuzz-replay format format-check \
        clean web serve-web test-web

deps:
	@bash scripts/install-deps

# The web build's font and picture libraries, built for WebAssembly from Debian's sources once per machine
# (about a minute; the prefix's path is the script's last line of output).
web-deps:
	@bash scripts/web-deps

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

# Kills the headless app mid-save a few hundred times; every data file must stay whole (about three minutes).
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

# The page (build/web/): the app compiled to WebAssembly with Debian's emscripten.
web: deps
	@bash scripts/web-build

# Serves build/web/ on 127.0.0.1 (PORT, 8080 by default) with a plain static server.
PORT ?= 8080
serve-web: web
	@echo "serve-web: http://127.0.0.1:$(PORT)/"
	cd build/web && python3 -m http.server $(PORT) --bind 127.0.0.1

# The page in Debian's chromium, headless, with a phone's viewport and touch (tests/web); it builds the
# native program and trace checker it compares with.
test-web: web
	@bash scripts/test-web

# Builds every libFuzzer target with clang; with FUZZ_SECONDS=N it then runs them all for N seconds in
# parallel and prints each one's runs and crashes (scripts/fuzz). fuzz-replay runs each over its kept inputs.
FUZZ_SECONDS ?=
fuzz: deps
	@if [ -n "$(FUZZ_SECONDS)" ]; then bash scripts/fuzz "$(FUZZ_SECONDS)"; else bash scripts/fuzz --build; fi

fuzz-replay: deps
	@bash scripts/fuzz --replay

# The house style is .clang-format, applied by Debian's clang-format (version 14).
CLANG_FORMAT ?= clang-format
# format-check looks at the C++ files changed since FORMAT_BASE (a commit or branch), or at every tracked
# C++ file when FORMAT_BASE is empty; it changes nothing and fails on the first file out of style.
FORMAT_BASE ?=

format:
	git ls-files '*.cpp' '*.h' | xargs $(CLANG_FORMAT) -i

format-check:
	@if [ -n "$(FORMAT_BASE)" ]; then \
	  files=$$(git diff --name-only --diff-filter=ACMR $(FORMAT_BASE) -- '*.cpp' '*.h'); \
	else \
	  files=$$(git ls-files '*.cpp' '*.h'); \
	fi; \
	if [ -z "$$files" ]; then echo "format-check: no C++ files to check"; exit 0; fi; \
	echo "$$files" | xargs $(CLANG_FORMAT) --dry-run --Werror && echo "format-check: every file is in the house style"

clean:
	rm -rf build
