# Wraps CMake. `make play` plays, `make test` runs the tests (with ASan and UBSan).
JOBS ?= $(shell nproc)
BUILD ?= build
TEST_BUILD ?= build-test
BENCH_BUILD ?= build-bench

.PHONY: deps build play test bench demo clean

deps:
	@bash scripts/install-deps.sh

build: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLOOTRUN_TESTS=OFF >/dev/null
	@cmake --build $(BUILD) -j$(JOBS)

# Until the home screen lands, play opens the tutorial map straight away.
PLAY_ARGS ?= --map 0
play: build
	./$(BUILD)/lootrun $(PLAY_ARGS) $(ARGS)

test: deps
	@cmake -S . -B $(TEST_BUILD) -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" -DLOOTRUN_SANITIZE=ON >/dev/null
	@cmake --build $(TEST_BUILD) -j$(JOBS)
	@cd $(TEST_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure

bench: deps
	@cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DLOOTRUN_TESTS=OFF -DLOOTRUN_BENCH=ON >/dev/null
	@cmake --build $(BENCH_BUILD) -j$(JOBS)
	@for b in $(BENCH_BUILD)/bench_*; do echo "== $$b"; $$b --benchmark_counters_tabular=true || exit 1; done

demo: build
	@mkdir -p demo
	@for m in 0 1 2 3 4 5 6; do \
	  ./$(BUILD)/lootrun --headless --seconds 1 --map $$m --save-dir demo/save --log demo/demo.log \
	    --screenshot demo/map_$$m.png --dump-state demo/map_$$m.json >/dev/null || exit 1; \
	  echo "demo/map_$$m.png"; \
	done
	@./$(BUILD)/lootrun --headless --scene sandbox --seconds 1 --save-dir demo/save --screenshot demo/sandbox.png >/dev/null && echo demo/sandbox.png

clean:
	rm -rf $(BUILD) $(TEST_BUILD) $(BENCH_BUILD)
