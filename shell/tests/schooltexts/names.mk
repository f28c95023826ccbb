# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Metrolle developers
# The top Makefile's way with the school's texts, for the school-texts test:
# make run's configuration, and make package's hand-over to the make of
# debian/rules. Each configures the test's program in BUILD_DIR.
include $(SOURCE_DIR)/Makefile

run-names:
	cmake -S '$(PROGRAM_DIR)' -B '$(BUILD_DIR)' -G Ninja $(captions) >/dev/null

package-names:
	$(MAKE) -f '$(PROGRAM_DIR)/rules.mk' PROGRAM_DIR='$(PROGRAM_DIR)' BUILD_DIR='$(BUILD_DIR)'
