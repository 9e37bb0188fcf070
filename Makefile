# The two commands a newcomer runs: `make play` and `make test`.
# Both install what is missing, configure and build first.
JOBS ?= $(shell nproc)
PRESET ?= default
BUILD := $(if $(filter sanitize,$(PRESET)),build-sanitize,build)

.PHONY: play test deps build bench sanitize clean install icons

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
	./$(BUILD)/bench/groundworks_bench

# PREFIX=/usr/local (the default) or PREFIX=$$HOME/.local: the game, its data, a menu entry and an icon.
install: build
	cmake --install $(BUILD) $(if $(PREFIX),--prefix $(PREFIX))

# Redraws the icon and the profile pictures (tools/); the outputs are committed.
icons:
	python3 tools/icon/make_icon.py
	python3 tools/pictures/make_profile_pictures.py

sanitize:
	$(MAKE) test PRESET=sanitize

clean:
	rm -rf build build-sanitize
