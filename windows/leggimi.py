#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: the Metrolle developers
"""Writes the teacher's guide LEGGIMI.md as LEGGIMI.txt for Windows' Notepad.

Usage: leggimi.py LEGGIMI.md LEGGIMI.txt

Plain text, not Markdown: headings underlined, no emphasis marks, no code
quotes, links as their text. The parts about Windows come first: of the
sections under one heading, and of the items of one list, those that name
Windows lead. UTF-8 with a byte order mark and CR LF line ends, which every
Windows 10 Notepad opens by double-click.
"""
import re
import sys

UNDERLINE = {1: '=', 2: '-', 3: '~'}


def heading_level(line):
    match = re.match(r'(#{1,6}) ', line)
    return len(match.group(1)) if match else 0


def about_windows(first_line):
    return 'Windows' in first_line


def windows_first(blocks, is_about):
    """Stable: the blocks about Windows first, the others after, in order."""
    return ([b for b in blocks if is_about(b)]
            + [b for b in blocks if not is_about(b)])


def split_sections(lines, level):
    """The lines before the first heading of LEVEL, then each section."""
    head, sections = [], []
    for line in lines:
        if heading_level(line) == level:
            sections.append([line])
        elif sections:
            sections.append(sections.pop() + [line])
        else:
            head.append(line)
    return head, sections


def reorder_sections(lines, level=2):
    if level > 6:
        return reorder_lists(lines)
    head, sections = split_sections(lines, level)
    head = reorder_sections(head, level + 1) if not sections else reorder_lists(head)
    sections = [[s[0]] + reorder_sections(s[1:], level + 1) for s in sections]
    if level >= 3:
        sections = windows_first(sections, lambda s: about_windows(s[0]))
    return head + [line for s in sections for line in s]


def reorder_lists(lines):
    """Within each run of top-level list items ('- ' at the margin and their
    indented continuation lines), the items about Windows first."""
    out, items = [], []

    def flush():
        nonlocal items
        # The blank lines after the last item stay after the list.
        trailing = []
        while items and items[-1][-1] == '':
            trailing.append(items[-1].pop())
        out.extend(line for item in windows_first(
            items, lambda i: re.match(r'- \*\*[^*]*Windows', i[0]) is not None)
            for line in item)
        out.extend(trailing)
        items = []

    for line in lines:
        if line.startswith('- '):
            items.append([line])
        elif items and (line.startswith('  ') or line == ''):
            items[-1].append(line)
        else:
            flush()
            out.append(line)
    flush()
    return out


def plain(line):
    line = re.sub(r'\[([^\]]+)\]\([^)]+\)', r'\1', line)
    line = line.replace('**', '')
    line = re.sub(r'`([^`]*)`', r'\1', line)
    return line


def convert(markdown):
    lines = markdown.split('\n')
    if lines and lines[-1] == '':
        lines.pop()
    text = []
    for line in reorder_sections(lines):
        level = heading_level(line)
        if level:
            title = plain(line[level + 1:])
            text += [title, UNDERLINE.get(level, '-') * len(title)]
        else:
            text.append(plain(line))
    return '\r\n'.join(text) + '\r\n'


def main():
    source, target = sys.argv[1:3]
    with open(source, encoding='utf-8') as markdown:
        text = convert(markdown.read())
    with open(target, 'w', encoding='utf-8-sig', newline='') as out:
        out.write(text)


if __name__ == '__main__':
    main()
