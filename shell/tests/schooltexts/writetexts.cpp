// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: the Metrolle developers

// Writes the school's texts as the build gave them to the two files named,
// byte for byte.

#include "buildinfo.h"

#include <fstream>

int main(int argc, char **argv)
{
    if (argc != 3)
        return 2;
    std::ofstream(argv[1], std::ios::binary) << metrolle::buildinfo::institution;
    std::ofstream(argv[2], std::ios::binary) << metrolle::buildinfo::credits;
    return 0;
}
