# make run   installs what is missing, builds and starts the program
# make test  installs what is missing, builds the test build and runs every test
# make format applies .clang-format; make bench builds and runs the benchmarks

JOBS ?= $(shell nproc)
RELEASE_DIR := build/release
TEST_DIR := build/test

.PHONY: run test deps build build-test format check bench clean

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

check:
	bash scripts/check-layers.sh
	bash scripts/check-format.sh

# Prints the wall and CPU time of its build and test phases at the end.
test: deps
	bash scripts/test-suite.sh $(TEST_DIR) $(JOBS)

format:
	git ls-files -co --exclude-standard -- '*.cpp' '*.h' | xargs -r clang-format -i

bench: deps
	cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DVYR_TESTS=OFF
	cmake --build build/bench --target vyr_bench -j $(JOBS)
	build/bench/bench/vyr_bench

clean:
	rm -rf build
