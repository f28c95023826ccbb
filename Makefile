# make run   installs what is missing, builds the game and starts it
# make test  installs what is missing, builds with sanitizers and runs every test

.PHONY: run test deps build format

deps:
	@bash scripts/install-deps.sh

build: deps
	cmake --preset default
	cmake --build --preset default

run: build
	./build/default/app/metrolle

test: deps
	cmake --preset sanitize
	cmake --build --preset sanitize
	ctest --preset sanitize

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i
