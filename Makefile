# The two commands a newcomer runs: `make play` and `make test`.
# Both install what is missing, configure and build first.
JOBS ?= $(shell nproc)
PRESET ?= default
BUILD := $(if $(filter sanitize,$(PRESET)),build-sanitize,build)

.PHONY: play test deps build bench killtest fuzz soak sanitize clean install icons art sounds textures models model-previews art-tools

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

# The saved data killed 10,000 times while writing and saving (the test suite kills it 30).
KILLS ?= 10000
killtest: build
	GW_KILL_ROUNDS=$(KILLS) ./$(BUILD)/tests/store/test_store --gtest_filter='SaveStoreCrash.*'

# PREFIX=/usr/local (the default) or PREFIX=$$HOME/.local: the game, its data, a menu entry and an icon.
install: build
	cmake --install $(BUILD) $(if $(PREFIX),--prefix $(PREFIX))

# Redraws the icon, the profile pictures, the joystick, the levels' plans and the map's markers (tools/); the outputs are committed.
icons:
	python3 tools/icon/make_icon.py
	python3 tools/pictures/make_profile_pictures.py
	python3 tools/pictures/make_level_pictures.py
	python3 tools/pictures/make_control_pictures.py

# Each fuzz target under fuzz/ for FUZZ_SECONDS (default 120) with clang's libFuzzer.
fuzz:
	JOBS=$(JOBS) bash scripts/fuzz.sh

# The soak player for SOAK_SECONDS of game time (default an hour) under ASan and UBSan.
SOAK_SECONDS ?= 3600
SEED ?= 1
soak:
	$(MAKE) build PRESET=sanitize
	./build-sanitize/tests/soak/groundworks_soak --game-seconds $(SOAK_SECONDS) --seed $(SEED)

sanitize:
	$(MAKE) test PRESET=sanitize

clean:
	rm -rf build build-sanitize build-fuzz

# The art (see "Art" in README.md): rebuilds what is committed under Resources/.
# Needs the art tools (Blender, NumPy), which tools/install-tools.sh installs.
ART_PYTHON := /usr/bin/python3
BLENDER := blender -b --factory-startup -P tools/models/build.py --

art: sounds textures models

art-tools:
	bash tools/install-tools.sh

sounds: art-tools
	$(ART_PYTHON) tools/sounds/make_sounds.py

textures: art-tools
	$(ART_PYTHON) tools/textures/make_textures.py

models: art-tools
	$(BLENDER)

model-previews: art-tools
	$(BLENDER) --out $(BUILD)/model-previews --preview $(BUILD)/model-previews
