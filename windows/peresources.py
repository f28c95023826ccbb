#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Metrolle developers
"""Prints a resource of a Windows program, as Windows reads it.

Usage: peresources.py FILE manifest   the application manifest's XML
       peresources.py FILE version    the version resource: the fixed
                                      file and product versions, then
                                      each string as KEY=VALUE
"""
import struct
import sys

RT_VERSION = 16
RT_MANIFEST = 24


def resources(data):
    """The leaves of the resource tree: {(type, name, language): bytes}."""
    (pe,) = struct.unpack_from('<I', data, 0x3C)
    if data[pe:pe + 4] != b'PE\0\0':
        raise ValueError('not a PE file')
    sections, _, _, _, optional_size = struct.unpack_from('<HIIIH', data, pe + 6)
    optional = pe + 24
    (magic,) = struct.unpack_from('<H', data, optional)
    directories = optional + (112 if magic == 0x20B else 96)
    root_rva, _ = struct.unpack_from('<II', data, directories + 2 * 8)
    table = optional + optional_size

    def offset(rva):
        for index in range(sections):
            size, address, raw_size, raw = struct.unpack_from(
                '<IIII', data, table + 40 * index + 8)
            if address <= rva < address + max(size, raw_size):
                return raw + rva - address
        raise ValueError(f'address {rva:#x} in no section')

    root = offset(root_rva)
    found = {}

    def walk(directory, path):
        named, numbered = struct.unpack_from('<HH', data, directory + 12)
        for index in range(named + numbered):
            name, target = struct.unpack_from('<II', data, directory + 16 + 8 * index)
            key = path + (name if not name & 0x80000000 else f'#{name:#x}',)
            if target & 0x80000000:
                walk(root + (target & 0x7FFFFFFF), key)
            else:
                rva, size = struct.unpack_from('<II', data, root + target)
                found[key] = data[offset(rva):offset(rva) + size]

    walk(root, ())
    return found


def version_nodes(block, start=0):
    """The nodes of a VS_VERSIONINFO block: (key, value, children) each."""
    nodes = []
    position = start
    while position + 6 <= len(block):
        length, value_length, text = struct.unpack_from('<HHH', block, position)
        if length == 0:
            break
        end = position + length
        key_end = position + 6
        while block[key_end:key_end + 2] != b'\0\0':
            key_end += 2
        key = block[position + 6:key_end].decode('utf-16-le')
        value_start = (key_end + 2 + 3) & ~3
        value_size = value_length * 2 if text else value_length
        value = block[value_start:value_start + value_size]
        if text:
            value = value.decode('utf-16-le').rstrip('\0')
        children_start = (value_start + value_size + 3) & ~3
        children = version_nodes(block[:end], children_start) if children_start < end else []
        nodes.append((key, value, children))
        position = (end + 3) & ~3
    return nodes


def quad(high, low):
    return f'{high >> 16}.{high & 0xFFFF}.{low >> 16}.{low & 0xFFFF}'


def main():
    path, what = sys.argv[1:3]
    with open(path, 'rb') as program:
        found = resources(program.read())
    kind = {'manifest': RT_MANIFEST, 'version': RT_VERSION}[what]
    leaves = [value for key, value in sorted(found.items(), key=str) if key[0] == kind]
    if not leaves:
        sys.exit(f'{path}: no {what} resource')
    if what == 'manifest':
        sys.stdout.write(leaves[0].decode('utf-8'))
        return
    ((key, fixed, children),) = version_nodes(leaves[0])
    signature, _, file_ms, file_ls, product_ms, product_ls = struct.unpack_from('<6I', fixed)
    if key != 'VS_VERSION_INFO' or signature != 0xFEEF04BD:
        sys.exit(f'{path}: a damaged version resource')
    print(f'fixed FileVersion={quad(file_ms, file_ls)}')
    print(f'fixed ProductVersion={quad(product_ms, product_ls)}')
    for name, _, tables in children:
        if name == 'StringFileInfo':
            for language, _, strings in tables:
                print(f'language={language}')
                for string, value, _ in strings:
                    print(f'{string}={value}')


if __name__ == '__main__':
    main()
