# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Metrolle developers
# Configures the school-texts test's program as debian/rules configures the
# game: a make of its own, the texts from its environment.
configure:
	cmake -S '$(PROGRAM_DIR)' -B '$(BUILD_DIR)' -G Ninja \
		"-DMETROLLE_INSTITUTION=$$METROLLE_INSTITUTION" "-DMETROLLE_CREDITS=$$METROLLE_CREDITS" >/dev/null
