# Wraps CMake. `make play` plays, `make test` runs the tests (with ASan and UBSan).
JOBS ?= $(shell nproc)
BUILD ?= build
TEST_BUILD ?= build-test
CLANG_BUILD ?= build-clang
BENCH_BUILD ?= build-bench

.PHONY: deps build play test test-clang fuzz crash-sweep soak bench demo events clean

deps:
	@bash scripts/install-deps.sh

build: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLOOTRUN_TESTS=OFF >/dev/null
	@cmake --build $(BUILD) -j$(JOBS)

# Opens on the home screen; PLAY_ARGS or ARGS add flags (--map N starts a map straight away).
PLAY_ARGS ?=
play: build
	./$(BUILD)/lootrun $(PLAY_ARGS) $(ARGS)

# The sanitizer build of the tests in folder $(1), configured with the extra CMake flags $(2).
define sanitized_tests
	@cmake -S . -B $(1) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" -DLOOTRUN_SANITIZE=ON $(2) >/dev/null
	@cmake --build $(1) -j$(JOBS)
	@cd $(1) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j$(JOBS)
endef

test: deps
	$(call sanitized_tests,$(TEST_BUILD),)

# The same tests built with clang (the Android toolchain's compiler), then a smoke run of every
# fuzz target (fuzz/) over its seeds from data/. The headers' layer check is the same for both
# compilers, so only `make test` builds it.
CLANG_FLAGS = -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DLOOTRUN_HEADER_CHECK=OFF -DLOOTRUN_FUZZ=ON
test-clang: deps
	$(call sanitized_tests,$(CLANG_BUILD),$(CLANG_FLAGS))
	@bash fuzz/run.sh $(CLANG_BUILD) 10000

# The fuzz targets for FUZZ_RUNS executions each (FUZZ_TARGETS: some of them); a crash input is
# left in $(CLANG_BUILD)/fuzz/crashes/.
FUZZ_RUNS ?= 1000000
FUZZ_TARGETS ?=
fuzz: deps
	@cmake -S . -B $(CLANG_BUILD) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" -DLOOTRUN_SANITIZE=ON $(CLANG_FLAGS) >/dev/null
	@cmake --build $(CLANG_BUILD) -j$(JOBS)
	@bash fuzz/run.sh $(CLANG_BUILD) $(FUZZ_RUNS) $(FUZZ_TARGETS)

# A record that saves on every sale and win, its process killed with SIGKILL at 100 random moments
# and restarted each time: the record must always load and never lose coins or won maps.
crash-sweep: build
	@./$(BUILD)/crashsweep --runs 100 --data data

# Ten hours of game time headless: the bot plays every map in turn with the sandbox ad networks on,
# events go to the loopback receiver, the network drops out at random moments. It prints resident
# memory (first minute and end, within SOAK_GROWTH percent), the error lines (none) and the frame
# times; the session's save and log stay in soak/.
SOAK_HOURS ?= 10
SOAK_GROWTH ?= 10
SOAK_ARGS ?=
soak: build
	@./$(BUILD)/soak --hours $(SOAK_HOURS) --max-growth $(SOAK_GROWTH) --dir soak $(SOAK_ARGS)

bench: deps
	@cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DLOOTRUN_TESTS=OFF -DLOOTRUN_BENCH=ON >/dev/null
	@cmake --build $(BENCH_BUILD) -j$(JOBS)
	@rm -rf $(BENCH_BUILD)/results && mkdir -p $(BENCH_BUILD)/results
	@for b in $(BENCH_BUILD)/bench_*; do echo "== $$b"; \
	  $$b --benchmark_counters_tabular=true --benchmark_out=$(BENCH_BUILD)/results/$$(basename $$b).json \
	    --benchmark_out_format=json || exit 1; done
	@python3 bench/summary.py $(BENCH_BUILD)/results

# The bot plays map 1 headless from a save where the tutorial is done, and writes screenshots of
# the home screen, the booster popup, play, the door and the win popup into demo/; then a script
# from a fresh save adds the loading bar, the shop with a skin in its preview and the offline
# layer (scripts/demo-screens.script).
DEMO_SECONDS ?= 400
demo: build
	@rm -rf demo && mkdir -p demo/save demo/fresh && cp tests/data/saves/tutorial_done/prefs.json demo/save/
	@./$(BUILD)/lootrun --headless --autoplay --autoplay-runs 1 --seconds $(DEMO_SECONDS) --seed 1 --save-dir demo/save \
	  --shots demo --log demo/demo.log --dump-state demo/end.json >/dev/null 2>demo/stderr.txt || { tail -3 demo/stderr.txt; exit 1; }
	@grep "autoplay: run" demo/demo.log || true
	@./$(BUILD)/lootrun --headless --seed 1 --save-dir demo/fresh --script scripts/demo-screens.script \
	  --log demo/screens.log >/dev/null 2>demo/stderr.txt || { tail -3 demo/stderr.txt; exit 1; }
	@ls demo/*.png

# A loopback event receiver on the settings' event server address: run `make play` in another
# terminal and watch the game's events arrive, one JSON line each (docs/EVENTS.md).
EVENTS_PORT ?= 8790
EVENTS_ARGS ?=
events: build
	./$(BUILD)/eventreceiver --port $(EVENTS_PORT) $(EVENTS_ARGS)

clean:
	rm -rf $(BUILD) $(TEST_BUILD) $(CLANG_BUILD) $(BENCH_BUILD)
