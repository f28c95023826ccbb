# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Metrolle developers
# make run      installs what is missing, builds the game alone and starts it
# make test     installs what is missing, builds with sanitizers and runs every test
#               (the Windows ones only where the Windows Qt can be built: Debian 13)
# make test-debian13  runs the Linux tests again in a Debian 13 chroot (as root)
# make package  builds the Debian package build/package/metrolle_*.deb with
#               debhelper; METROLLE_INSTITUTION, METROLLE_CREDITS and
#               METROLLE_MAINTAINER set the school's captions and maintainer
# make bench    installs what is missing, builds optimized, prints the benchmark table
#               and names the guards that rose above bench/baseline.json
# make catalogue  brings translations/metrolle.ts, the catalogue of the game's texts, up to date
# make windows  cross-builds the Windows game (and, once, its Qt) on Debian 13
#               and packs build/windows/metrolle-*-windows-x64.zip, .exe
#               (installer) and .msi, with the source archive beside them and
#               in each, and the bundled parts' Debian sources in debian-sources/
#               (METROLLE_INSTITUTION and METROLLE_CREDITS as for make package)
# make dist     writes the source archive build/dist/metrolle-VERSION.tar.xz
#               of the last commit

.PHONY: run test test-debian13 deps build package bench format windows catalogue dist

# The school's texts, for the build's configuration and debian/rules, exactly
# as given: make would expand a $ in a value from its command line, and hand
# that command line on to the make of debian/rules to expand it again. Only a
# text given is exported, so that a build keeps the texts it was given before.
define pass_as_given
ifneq ($$(origin $(1)),undefined)
override $(1) := $$(value $(1))
export $(1)
endif
endef
$(foreach text,METROLLE_INSTITUTION METROLLE_CREDITS METROLLE_MAINTAINER,$(eval $(call pass_as_given,$(text))))
MAKEOVERRIDES =

deps:
	@bash scripts/install-deps.sh test

# The school's captions of the first two menu entries, when given (make run
# METROLLE_INSTITUTION=...), as they stand; once given, the build keeps them.
captions = $${METROLLE_INSTITUTION+"-DMETROLLE_INSTITUTION=$$METROLLE_INSTITUTION"} \
	$${METROLLE_CREDITS+"-DMETROLLE_CREDITS=$$METROLLE_CREDITS"}

build:
	@bash scripts/install-deps.sh run
	cmake --preset default $(captions)
	cmake --build --preset default

# The game is a window: without a desktop session Qt could only abort, so say
# so before building anything.
run:
	@if [ -z "$${DISPLAY:-}$${WAYLAND_DISPLAY:-}$${QT_QPA_PLATFORM:-}" ]; then \
	    echo "Metrolle is a desktop game: it needs a desktop session to show its"; \
	    echo "window, and there is none here (no DISPLAY or WAYLAND_DISPLAY)."; \
	    echo "Start 'make run' from a terminal on the computer's desktop."; \
	    echo "'make test' needs no desktop: it builds the game and runs every test"; \
	    echo "on a screen of its own."; \
	    exit 1; \
	fi
	@bash scripts/install-deps.sh run
	cmake --preset default $(captions)
	cmake --build --preset default --target metrolle
	./build/default/shell/metrolle

# dpkg-buildpackage in a copy of the tree (scripts/build-package.sh); the
# school's texts reach debian/rules through the environment.
package:
	@bash scripts/install-deps.sh package
	bash scripts/build-package.sh build/package

test:
	@bash scripts/install-deps.sh test
	cmake --preset sanitize
	cmake --build --preset sanitize
	@if bash scripts/build-windows-qt.sh --check-host 2>/dev/null; then \
	    echo "ctest --preset sanitize"; \
	    ctest --preset sanitize; \
	else \
	    echo "ctest --preset sanitize -LE windows"; \
	    ctest --preset sanitize -LE windows && status=0 || status=$$?; \
	    echo; \
	    echo "The Windows tests (label windows) did not run:"; \
	    bash scripts/build-windows-qt.sh --check-host 2>&1 | fold -s -w 78; \
	    exit $$status; \
	fi

test-debian13:
	@bash scripts/test-debian13.sh

bench:
	@bash scripts/install-deps.sh bench
	cmake --preset bench
	cmake --build --preset bench
	python3 bench/run.py build/bench

# The Windows build's host is Debian 13; elsewhere it runs in the Debian 13
# chroot of make test-debian13 (as root) and says so.
windows:
	@if bash scripts/build-windows-qt.sh --check-host 2>/dev/null; then \
	    bash scripts/install-deps.sh windows && \
	    bash windows/cross-build.sh "$$(pwd)" "$$(pwd)/build/windows"; \
	else \
	    bash scripts/build-windows-qt.sh --check-host 2>&1 | fold -s -w 78; \
	    echo "Building the Windows packages in the Debian 13 chroot."; \
	    bash scripts/test-debian13.sh windows; \
	fi

dist:
	@bash scripts/dist.sh

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

catalogue:
	@bash scripts/install-deps.sh test
	bash scripts/update-catalogue.sh
