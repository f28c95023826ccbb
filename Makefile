# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Metrolle developers
# make run   installs what is missing, builds the game and starts it
# make test  installs what is missing, builds with sanitizers and runs every test
# make package  builds the Debian package build/default/metrolle_*.deb
# make bench installs what is missing, builds optimized and prints the benchmark table
# make windows  cross-builds the Windows game (and, once, its Qt) and packs
#               build/windows/metrolle-*-windows-x64.zip and .exe (installer)

.PHONY: run test deps build package bench format windows

deps:
	@bash scripts/install-deps.sh

build: deps
	cmake --preset default
	cmake --build --preset default

package: build
	cd build/default && cpack

run: build
	./build/default/app/metrolle

test: deps
	cmake --preset sanitize
	cmake --build --preset sanitize
	ctest --preset sanitize

bench: deps
	cmake --preset bench
	cmake --build --preset bench
	python3 bench/run.py build/bench

windows: deps
	qt=$$(bash scripts/build-windows-qt.sh) && \
		cmake --preset windows -DMETROLLE_WINDOWS_QT="$$qt"
	cmake --build --preset windows
	cd build/windows && cpack

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i
