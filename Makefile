# The two commands a newcomer runs: `make play` and `make test`.
# Both install what is missing, configure and build first.
JOBS ?= $(shell nproc)
PRESET ?= default
BUILD := $(if $(filter sanitize,$(PRESET)),build-sanitize,build)

.PHONY: play test deps build bench sanitize clean

play: build
	./$(BUILD)/app/groundworks $(ARGS)

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

deps:
	bash scripts/install-deps.sh

build: deps
	cmake --preset $(PRESET) >/dev/null
	cmake --build --preset $(PRESET) -j $(JOBS)

bench: build
	bash bench/run.sh $(BUILD)

sanitize:
	$(MAKE) test PRESET=sanitize

clean:
	rm -rf build build-sanitize
