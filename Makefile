# make run   installs what is missing, builds and starts the program
# make test  installs what is missing, builds the test build and runs every test
# make format applies .clang-format; make bench builds and runs the benchmarks (the shared-mode
#            ones on a private MariaDB server when one can be started)
# make fuzz  builds the fuzz harnesses of the file readers with clang and runs
#            each for FUZZ_SECONDS (default 60) from seeds the program writes

JOBS ?= $(shell nproc)
RELEASE_DIR := build/release
TEST_DIR := build/test

.PHONY: run test deps build build-test format check bench fuzz clean

deps:
	bash scripts/install-deps.sh

build: deps
	cmake -S . -B $(RELEASE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVYR_TESTS=OFF
	cmake --build $(RELEASE_DIR) -j $(JOBS)

run: build
	$(RELEASE_DIR)/src/vyr

build-test: deps
	cmake -S . -B $(TEST_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVYR_SANITIZE=ON
	cmake --build $(TEST_DIR) -j $(JOBS)

# The fuzz build's sources are compiled with clang too (syntax and meaning
# only, JOBS at once), so that make fuzz does not break unseen; every source
# and test file is compiled on its own, outside its unity batch.
check:
	bash scripts/check-unity-names.sh
	python3 scripts/check-type-names.py
	bash scripts/check-layers.sh
	bash scripts/check-format.sh
	bash scripts/install-deps.sh fuzz
	JOBS=$(JOBS) bash scripts/check-fuzz-compile.sh
	JOBS=$(JOBS) bash scripts/check-standalone.sh

# Prints the wall and CPU time of its build and test phases at the end.
test: deps
	bash scripts/install-deps.sh test
	bash scripts/test-suite.sh $(TEST_DIR) $(JOBS)

format:
	git ls-files -co --exclude-standard -- '*.cpp' '*.h' | xargs -r clang-format -i

bench: deps
	cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DVYR_TESTS=OFF
	cmake --build build/bench --target vyr_bench -j $(JOBS)
	bash scripts/mariadb-test-server.sh run -- build/bench/bench/vyr_bench

FUZZ_DIR := build/fuzz
FUZZ_SECONDS ?= 60
# The harnesses write every input to a scratch folder; in memory they run several times faster.
FUZZ_TMPDIR ?= $(if $(wildcard /dev/shm),/dev/shm,/tmp)

# Each harness grows its corpus in $(FUZZ_DIR)/corpus/<harness> from the seeds;
# the first crash stops the run and leaves its input in $(FUZZ_DIR)/crashes/<harness>.
fuzz:
	bash scripts/install-deps.sh fuzz
	cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DVYR_FUZZ=ON -DVYR_TESTS=OFF \
	  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
	cmake --build $(FUZZ_DIR) --target vyr_fuzz -j $(JOBS)
	rm -rf $(FUZZ_DIR)/seeds
	$(FUZZ_DIR)/fuzz/vyr-fuzz-seeds $(FUZZ_DIR)/seeds
	@for name in $$(cat $(FUZZ_DIR)/fuzz/harnesses.txt); do \
	  mkdir -p $(FUZZ_DIR)/corpus/$$name $(FUZZ_DIR)/crashes/$$name; \
	  echo "== $$name: $(FUZZ_SECONDS) seconds"; \
	  TMPDIR=$(FUZZ_TMPDIR) UBSAN_OPTIONS=print_stacktrace=1 $(FUZZ_DIR)/fuzz/$$name \
	    -max_total_time=$(FUZZ_SECONDS) -timeout=30 -print_final_stats=1 \
	    -artifact_prefix=$(FUZZ_DIR)/crashes/$$name/ $(FUZZ_DIR)/corpus/$$name $(FUZZ_DIR)/seeds/$$name \
	    || { echo "make fuzz: $$name crashed; its input is in $(FUZZ_DIR)/crashes/$$name"; exit 1; }; \
	done

clean:
	rm -rf build
